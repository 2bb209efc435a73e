#pragma once
// vux::Renderer: the one object everything on screen is drawn through. The
// base counts frames, runs the clocks, keeps the world projections and
// accounts texture memory; the back ends drive the device.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/EventSource.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "display/image/WorldProjection.h"
#include "display/image/WorldProjectionEventSinks.h"
#include "display/render/GraphicFactory.h"
#include "display/render/RenderTarget.h"
#include "display/render/RendererClock.h"
#include "display/render/RendererEventSink.h"
#include "display/window/DrawStamp.h"
#include "display/window/Window.h"
#include "display/window/WindowEventSink.h"

namespace vux {

class Texture;

class Renderer : public virtual RefCounter,
                 public EventSourceT<RendererEventSink>,
                 public WorldProjectionEventSink,
                 public WindowEventSink {
public:
    // Seconds of the system clock: at creation, and elapsed since then at
    // the previous and at the latest frame presented to the window.
    struct FrameTimer {
        double CreationTime = 0.0;
        double PreviousElapsed = 0.0;
        double CurrentElapsed = 0.0;
    };

    explicit Renderer(Window* window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The current projection changed (flags: WorldProjectionChange bits).
    // Fires OnProjectionChanged; back ends call this first, then reload the
    // projection matrix (flag 1) and the viewport (flag 2).
    void ProjectionChanged(WorldProjection& projection, int flags) override;
    // "OpenGL" or "Direct3D8".
    virtual std::wstring GetName() = 0;
    virtual void SetVerticalSync(bool enabled) = 0;
    // Owned by the renderer and living as long as it.
    virtual GraphicFactory& GetGraphicFactory() = 0;
    virtual RefCounterPtr<RenderTarget> GetRenderTarget() = 0;
    // Null selects the window target; returns the previous target.
    virtual RefCounterPtr<RenderTarget> SetRenderTarget(RenderTarget* target) = 0;
    // Readies the device, then fires OnFrameBegun.
    virtual void BeginFrame() = 0;
    // Fires OnDrawingEnded first.
    virtual void EndDrawing() = 0;
    // Fills the current viewport.
    virtual void Clear(const Color& color) = 0;
    // Clears the whole target under the default projection, whatever
    // projection is current; the current one is restored afterwards.
    virtual void ClearWhole(const Color& color);
    // OnBeforePresent, present the current target, OnAfterPresent, then
    // AdvanceClocks when the target is the window's.
    virtual void Present() = 0;
    // Fires OnRenderStateChanging; returns the previous factor.
    virtual float SetGlobalAlpha(float alpha) = 0;
    // Fires OnRenderStateChanging; the offset is in fractions of the viewport
    // size and shifts the picture by minus offset × size. Returns the previous one.
    virtual Vec2F SetViewportOffset(const Vec2F& offset) = 0;
    // Several lines on the device, for the log.
    virtual std::wstring GetDescription() = 0;

    // Base part of the window-change handling: the default projection's world
    // follows the window's mode size. Back ends call it, then reset their device.
    void OnWindowChanged(Window& window, int flags) override;

    Window& GetWindow() const { return *m_window; }
    WorldProjection& GetWorldProjection() const { return *m_projection; }
    WorldProjection& GetDefaultWorldProjection() const { return *m_defaultProjection; }
    // Null selects the default projection. Returns the previous one.
    RefCounterPtr<WorldProjection> SetWorldProjection(WorldProjection* projection);

    RendererClock& GetDefaultClock() const { return *m_defaultClock; }
    const std::vector<RefCounterPtr<RendererClock>>& GetClocks() const { return m_clocks; }
    // A new clock, appended to the list.
    void CreateClock(RefCounterPtr<RendererClock>& clock);
    // Nothing for null or for a clock that is not in the list.
    void RemoveClock(RendererClock* clock);

    const FrameTimer& GetFrameTimer() const { return m_frameTimer; }
    std::int32_t GetTextureMemoryUsage() const { return m_textureMemoryUsage; }
    std::int32_t GetPeakTextureMemoryUsage() const { return m_peakTextureMemoryUsage; }

    // Texture-memory accounting, called by the back ends' textures.
    void OnTextureCreated(Texture& texture);
    void OnTextureDestroyed(Texture& texture);

    // The last step of Present: a frame shown in the window advances the
    // clocks and the frame number; a texture target's present does nothing.
    void AdvanceClocks(bool windowPresented);

    // Counts one more drawn graphic and returns its stamp: the frame, the
    // pass and the new draw counter.
    DrawStamp StampDraw();

    // Each corner moved by (-offset.x × width, -offset.y × height).
    static RectF OffsetViewportRect(const RectF& rect, const Vec2F& offset);

    // Frames presented to the window, -1 before the first.
    std::int32_t FrameNumber = -1;
    // Screens drawn in this frame; a screen adds 1 and zeroes DrawCounter.
    std::int32_t PassNumber = 0;
    // Graphics drawn in this pass; every drawn graphic adds 1.
    std::int32_t DrawCounter = 0;

private:
    RefCounterPtr<Window> m_window;
    RefCounterPtr<WorldProjection> m_defaultProjection;
    RefCounterPtr<WorldProjection> m_projection;
    FrameTimer m_frameTimer;
    RefCounterPtr<RendererClock> m_defaultClock;
    std::vector<RefCounterPtr<RendererClock>> m_clocks;
    std::int32_t m_textureMemoryUsage = 0;
    std::int32_t m_peakTextureMemoryUsage = 0;
};

} // namespace vux
