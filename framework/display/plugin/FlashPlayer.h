#pragma once
// vux::FlashPlayer: a graphic showing a movie resource through the plug-in, over the rectangle it occupies.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Rect.h"
#include "core/Stream.h"
#include "display/graphics/Graphic.h"
#include "display/image/WorldProjection.h"
#include "display/plugin/FlashPlayerImpl.h"
#include "display/render/Renderer.h"
#include "display/window/WindowEventSink.h"

namespace vux {

class FlashPlayer : public Graphic, public WindowEventSink {
public:
    // The first player loads the plug-in module; throws when it cannot.
    FlashPlayer(Renderer* renderer, WorldProjection* projection);
    // The implementation goes at the third present after this.
    ~FlashPlayer() override;

    // Throws "Resource is not found or invalid "L"." for a missing movie.
    void Load(const std::wstring& locator);
    void LoadFromStream(const RefCounterPtr<InputStream>& stream);
    // Maps the graphic's rectangle to window pixels and moves the view when it changed (always when forced).
    void UpdateWindowRect(bool force);

    void GetRect(RectF& rect, bool resolved) override;
    // Records a draw of the movie in this frame (its owner shows the view itself).
    void StampDrawn(Renderer& renderer) { StampDraw(renderer); }
    void OnWindowChanged(Window& window, int flags) override;

    impl::FlashPlayerImpl& GetImpl() { return *m_impl; }
    std::int32_t MovieWidth = 0;
    std::int32_t MovieHeight = 0;
    bool Loop = false;
    const RectI& GetLastWindowRect() const { return m_lastWindowRect; }

private:
    RefCounterPtr<Renderer> m_renderer;
    RefCounterPtr<WorldProjection> m_projection;
    impl::FlashPlayerImpl* m_impl; // deletes itself after Release
    RectI m_lastWindowRect;
};

} // namespace vux
