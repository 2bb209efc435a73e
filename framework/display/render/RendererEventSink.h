#pragma once
// Listener interface of a renderer's frame and state events.

namespace vux {

class Renderer;

class RendererEventSink {
public:
    virtual ~RendererEventSink() = default;

    // At the end of BeginFrame.
    virtual void OnFrameBegun(Renderer& /*renderer*/) {}
    // At the start of EndDrawing.
    virtual void OnDrawingEnded(Renderer& /*renderer*/) {}
    // flags: 1 the view changed, 2 the viewport changed, 3 the projection was replaced.
    virtual void OnProjectionChanged(Renderer& /*renderer*/, int /*flags*/) {}
    // Before the global alpha or the viewport offset changes.
    virtual void OnRenderStateChanging(Renderer& /*renderer*/) {}
    virtual void OnBeforePresent(Renderer& /*renderer*/) {}
    virtual void OnAfterPresent(Renderer& /*renderer*/) {}
    // After the back end released its device objects.
    virtual void OnRendererDestroyed(Renderer& /*renderer*/) {}
};

} // namespace vux
