#pragma once
// vux::WorldProjection: a world view on a viewport, mapped to a render target
// as a pair of world and screen rectangles.

#include "core/EventSource.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "display/image/Viewport.h"
#include "display/image/WorldProjectionEventSinks.h"
#include "display/image/WorldView.h"

namespace vux {

class Window;

// The world rectangle and the screen rectangle it is shown in.
struct ProjectionMapping {
    RectF World;
    RectF Screen;
};

class WorldProjection : public virtual RefCounter,
                        public EventSourceT<WorldProjectionEventSink>,
                        public WorldViewEventSink,
                        public ViewportEventSink {
public:
    // Own view over `worldRect` and own viewport.
    explicit WorldProjection(const RectF& worldRect);
    // Shares `view`, own viewport.
    explicit WorldProjection(WorldView* view);
    ~WorldProjection() override;
    WorldProjection(const WorldProjection&) = delete;
    WorldProjection& operator=(const WorldProjection&) = delete;

    WorldView& GetView() const { return *m_view; }
    Viewport& GetViewport() const { return *m_viewport; }

    // The world and screen rectangles for a target of width × height pixels.
    // False for a size that is not positive, or when nothing of the viewport
    // is on the target; the outputs then hold the last good rectangles.
    bool GetRects(int targetWidth, int targetHeight, RectF& world, RectF& screen);

    // The mapping of `projection` on the window's current mode, or on a target
    // of the given size; both rectangles (0, 0, 1, 1) when there is none.
    static ProjectionMapping GetMapping(Window& window, WorldProjection& projection);
    static ProjectionMapping GetMapping(int targetWidth, int targetHeight, WorldProjection& projection);

    // Integer pixel to world coordinates.
    static Vec2F ScreenToWorld(int x, int y, const ProjectionMapping& mapping);
    // World rectangle to pixels, each edge truncated toward zero.
    static RectI WorldToScreen(const RectF& world, const ProjectionMapping& mapping);

    void ViewChanged(WorldView& view) override;
    void ViewportChanged(Viewport& viewport) override;

private:
    bool Compute(int targetWidth, int targetHeight, RectF& world, RectF& screen);
    void Invalidate();

    RefCounterPtr<WorldView> m_view;
    RefCounterPtr<Viewport> m_viewport;
    // The cache never matches while invalid, whatever size is asked for.
    bool m_cacheValid = false;
    int m_cacheWidth = 0;
    int m_cacheHeight = 0;
    RectF m_cacheWorld;
    RectF m_cacheScreen;
};

} // namespace vux
