#pragma once
// Listener of the application context: asked to draw and present one frame at once.

namespace vux {

class GameContext;

class GameContextEventSink {
public:
    virtual ~GameContextEventSink() = default;
    // Fired by game code (never by the context) when a frame must be shown now.
    virtual void FrameRequested(GameContext& context) { (void)context; }
};

} // namespace vux
