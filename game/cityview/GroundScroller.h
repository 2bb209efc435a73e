#pragma once
// CityCore::GroundScroller: the camera over the city map, moved by keys, the window's edges and scroll requests.

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Vec2.h"
#include "display/image/WorldProjection.h"
#include "display/window/WindowEventSink.h"
#include "game/cityview/GroundScrollerEventSink.h"
#include "model/map/GroundMap.h"

namespace vux {
class Screen;
class Window;
} // namespace vux

namespace CityCore {

// A scroll step per axis: -1, 0 or 1.
struct ScrollDirection {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const ScrollDirection&, const ScrollDirection&) = default;
};

enum class ScrollMode {
    Immediate = 0,
    Fast = 1,
    Tutor = 2,
    Slow = 3,
};

// A rectangle of the window in which the resting mouse scrolls the map. Its
// corners are anchored to the window like layout positions.
struct ScrollArea {
    std::int32_t anchorLeft = 0;
    std::int32_t anchorTop = 0;
    std::int32_t anchorRight = 0;
    std::int32_t anchorBottom = 0;
    int offsetLeft = 0;
    int offsetTop = 0;
    int offsetRight = 0;
    int offsetBottom = 0;
    ScrollDirection direction;
    bool enabled = true;
    std::wstring name;

    // Right and bottom are exclusive; an empty rectangle contains nothing.
    vux::RectI GetRect(int windowWidth, int windowHeight) const;
};

class GroundScroller : public virtual vux::RefCounter,
                       public vux::EventSourceT<GroundScrollerEventSink>,
                       public GroundMapEventSink,
                       public vux::WindowEventSink {
public:
    // Reads "Screens/City/Properties/Scrolling" of the project settings; with
    // `defaultAreasOnly` the configured scroll areas are ignored. A bad area
    // raises the settings error.
    GroundScroller(GroundMap* groundMap, vux::Screen* screen, bool defaultAreasOnly);
    ~GroundScroller() override;
    GroundScroller(const GroundScroller&) = delete;
    GroundScroller& operator=(const GroundScroller&) = delete;

    vux::WorldProjection* GetProjection() const { return m_projection.Get(); }
    vux::WorldView& GetView() const { return m_projection->GetView(); }

    // Immediate moves at once; the other modes glide there from the next
    // Update on, within the mode's time and never slower than the minimum speed.
    void ScrollTo(ScrollMode mode, vux::Vec2F point);
    // One frame: keys, else (unless ignored) the mouse, or the running
    // automatic scroll. Returns the direction asked for by keys or mouse.
    ScrollDirection Update(bool ignoreMouse);

    // Every area of that name; none of that name is not an error.
    void EnableScrollArea(const std::wstring& name, bool enabled);
    const std::vector<ScrollArea>& GetScrollAreas() const { return m_areas; }

    // Room beyond the map's edges (left, top, right, bottom, in window pixels) for the parts of the window that
    // panels cover: the view may pass each edge by that much, so every plot can come out from under them.
    void SetCoveredMargins(const vux::RectF& pixels);
    const vux::RectF& GetCoveredMargins() const { return m_coveredMargins; }

    // The world point at the middle of the screen now.
    vux::Vec2F GetMiddlePoint() const;
    bool IsAutoScrolling() const { return m_autoScrollProgress >= 0.0f; }
    // Where the running automatic scroll ends; meaningless while idle.
    vux::Vec2F GetAutoScrollTarget() const { return m_autoScrollTarget; }

    ScrollDirection GetKeyboardDirection() const;
    ScrollDirection GetMouseDirection() const;

    void MapSizeChanged(GroundMap* map, int oldWidth, int oldHeight) override;
    void OnWindowChanged(vux::Window& window, int flags) override;

private:
    void ReadSettings();
    void ReadScrollAreas(bool defaultAreasOnly);
    void AddDefaultScrollAreas();
    // View size from the window's mode at zoom 1, kept inside the map.
    void FitViewToWindow();
    // The covered margins in map units for the view's present scale.
    void ApplyCoveredMargins();

    vux::RefCounterPtr<GroundMap> m_groundMap;
    vux::Screen* m_screen;
    // Held so that the subscription can be withdrawn whatever the context does.
    vux::RefCounterPtr<vux::Window> m_window;
    vux::RefCounterPtr<vux::WorldProjection> m_projection;
    float m_scrollSpeed = 500.0f;
    std::vector<ScrollArea> m_areas;
    float m_autoScrollTimeFast = 0.3f;
    float m_autoScrollTimeTutor = 0.5f;
    float m_autoScrollTimeSlow = 0.5f;
    float m_autoScrollSpeedMin = 500.0f;
    vux::Vec2F m_autoScrollStart;
    vux::Vec2F m_autoScrollTarget;
    float m_autoScrollProgress = -1.0f;
    float m_autoScrollRate = 0.0f;
    vux::RectF m_coveredMargins;
};

} // namespace CityCore
