// Map scrolling: settings and scroll areas, key and edge scrolling, automatic scrolls, resizes.
#include "game/cityview/GroundScroller.h"

#include <algorithm>
#include <cmath>

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "display/graphics/GraphicPlacement.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/PositionExpression.h"

namespace CityCore {

namespace {

const std::wstring kScrolling = L"Screens/City/Properties/Scrolling/";

float ReadScrollingValue(const vux::SettingsNode& settings, const wchar_t* key, float defaultValue) {
    return vux::ReadSettingValue<float>(settings, kScrolling + key, defaultValue);
}

// A position pair of an area: anchor codes and offsets truncated to pixels.
void ReadAreaCorner(const vux::SettingsNode& node, const wchar_t* key, std::int32_t& anchorX, std::int32_t& anchorY,
                    int& offsetX, int& offsetY) {
    vux::Vec2F offsets;
    vux::AnchorCodePair anchors;
    // The offsets are cast toward zero when stored, so 12.7 becomes 12 and -3.5 becomes -3.
    vux::ParsePositionPair(node.GetRequiredValue(key), offsets, &anchors);
    anchorX = anchors.Horizontal;
    anchorY = anchors.Vertical;
    offsetX = static_cast<int>(offsets.x);
    offsetY = static_cast<int>(offsets.y);
}

ScrollArea MakeDefaultArea(const wchar_t* name, std::int32_t anchorLeft, std::int32_t anchorTop, int offsetLeft,
                           int offsetTop, std::int32_t anchorRight, std::int32_t anchorBottom, int offsetRight,
                           int offsetBottom, ScrollDirection direction) {
    ScrollArea area;
    area.name = name;
    area.anchorLeft = anchorLeft;
    area.anchorTop = anchorTop;
    area.offsetLeft = offsetLeft;
    area.offsetTop = offsetTop;
    area.anchorRight = anchorRight;
    area.anchorBottom = anchorBottom;
    area.offsetRight = offsetRight;
    area.offsetBottom = offsetBottom;
    area.direction = direction;
    return area;
}

// Reduces a summed direction to one step per axis. Two overlapping areas pointing right sum to 2,
// which gives 1; a right and a left area cancel out to 0.
int ClampUnit(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, -1, 1)); }

} // namespace

vux::RectI ScrollArea::GetRect(int windowWidth, int windowHeight) const {
    const vux::RectF window(0.0f, 0.0f, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    const auto anchor = [&window](std::int32_t code) { return static_cast<int>(vux::GetRectAnchor(window, code)); };
    return vux::RectI(offsetLeft + anchor(anchorLeft), offsetTop + anchor(anchorTop), anchor(anchorRight) + offsetRight,
                      anchor(anchorBottom) + offsetBottom);
}

// Builds the projection with a world rectangle of the map grid's size, reads the settings and
// scroll areas, and only then subscribes to the map and, last, to the window. The view starts as
// large as the window's current mode and is clamped into the map.
GroundScroller::GroundScroller(GroundMap* groundMap, vux::Screen* screen, bool defaultAreasOnly)
    : m_groundMap(groundMap), m_screen(screen), m_window(&screen->GetContext().GetWindow()) {
    const MapGrid& grid = m_groundMap->GetGrid();
    m_projection = vux::RefCounterPtr<vux::WorldProjection>(new vux::WorldProjection(
        vux::RectF(0.0f, 0.0f, static_cast<float>(grid.MapWidth), static_cast<float>(grid.MapHeight))));
    ReadSettings();
    ReadScrollAreas(defaultAreasOnly);
    m_groundMap->AddEventSink(this);
    vux::WorldView& view = GetView();
    const vux::VideoMode mode = m_window->GetMode();
    view.ViewSize = vux::Vec2F(static_cast<float>(mode.Width), static_cast<float>(mode.Height));
    view.Clamp();
    m_window->AddEventSink(this);
}

// Withdraws both subscriptions before the references are dropped, so that neither the window nor
// the map calls back into a scroller that is going away.
GroundScroller::~GroundScroller() {
    m_window->RemoveEventSink(this);
    m_groundMap->RemoveEventSink(this);
    m_areas.clear();
    m_projection = nullptr;
    m_groundMap = nullptr;
}

void GroundScroller::ReadSettings() {
    // The project settings are read once, here; values changed later are not seen by this
    // scroller.
    const vux::RefCounterPtr<vux::SettingsNode> settings = vux::GetProjectSettings();
    m_scrollSpeed = ReadScrollingValue(*settings, L"ScrollSpeed", 500.0f);
    m_autoScrollTimeFast = ReadScrollingValue(*settings, L"AutoScrollTimeFast", 0.3f);
    m_autoScrollTimeTutor = ReadScrollingValue(*settings, L"AutoScrollTimeTutor", 0.5f);
    m_autoScrollTimeSlow = ReadScrollingValue(*settings, L"AutoScrollTimeSlow", 0.5f);
    m_autoScrollSpeedMin = ReadScrollingValue(*settings, L"AutoScrollSpeedMin", 500.0f);
}

void GroundScroller::ReadScrollAreas(bool defaultAreasOnly) {
    vux::RefCounterPtr<vux::SettingsNode> list;
    // Configured areas replace the defaults. The four default strips are added only when
    // `defaultAreasOnly` is set or the configured list yields no area at all.
    if (!defaultAreasOnly && vux::GetProjectSettings()->GetChild(kScrolling + L"ScrollAreas", true, list)) {
        vux::RefCounterPtr<vux::SettingsNodeEnumerator> children = list->GetEnumerator();
        vux::RefCounterPtr<vux::SettingsNode> child;
        while (children->Next(child)) {
            ScrollArea area;
            area.name = child->GetName();
            ReadAreaCorner(*child, L"TopLeft", area.anchorLeft, area.anchorTop, area.offsetLeft, area.offsetTop);
            ReadAreaCorner(*child, L"BottomRight", area.anchorRight, area.anchorBottom, area.offsetRight,
                           area.offsetBottom);
            // The direction is taken as written; values beyond -1..1 are only reduced when
            // GetMouseDirection clamps the summed directions.
            if (!vux::ParseIntPair(child->GetValue(L"Direction", std::wstring()), area.direction.x, area.direction.y))
                child->RaiseMissingChild(L"Direction");
            m_areas.push_back(area);
        }
    }
    if (m_areas.empty()) AddDefaultScrollAreas();
}

void GroundScroller::AddDefaultScrollAreas() {
    // Four strips of `size` pixels (30 by default) run along the edges and overlap in the corners,
    // so a mouse in the top-left corner sums Top (0,-1) and Left (-1,0) to a diagonal (-1,-1).
    const int size = vux::ReadSettingValue<int>(*vux::GetProjectSettings(), kScrolling + L"ScrollAreaSize", 30);
    using vux::AnchorBottom, vux::AnchorLeft, vux::AnchorRight, vux::AnchorTop;
    m_areas.push_back(MakeDefaultArea(L"Top", AnchorLeft, AnchorTop, 0, 0, AnchorRight, AnchorTop, 0, size, {0, -1}));
    m_areas.push_back(
        MakeDefaultArea(L"Left", AnchorLeft, AnchorTop, 0, 0, AnchorLeft, AnchorBottom, size, 0, {-1, 0}));
    m_areas.push_back(
        MakeDefaultArea(L"Right", AnchorRight, AnchorTop, -size, 0, AnchorRight, AnchorBottom, 0, 0, {1, 0}));
    m_areas.push_back(
        MakeDefaultArea(L"Bottom", AnchorLeft, AnchorBottom, 0, -size, AnchorRight, AnchorBottom, 0, 0, {0, 1}));
}

// The offset holds what key and edge scrolling have added, and the center holds what ScrollTo set;
// the visible middle is their sum.
vux::Vec2F GroundScroller::GetMiddlePoint() const {
    const vux::WorldView& view = GetView();
    return vux::Vec2F(view.ViewCenter.x + view.ViewOffset.x, view.ViewCenter.y + view.ViewOffset.y);
}

ScrollDirection GroundScroller::GetKeyboardDirection() const {
    const vux::KeyboardInput& keys = m_window->GetKeyboardInput();
    // A disabled keyboard gives no direction, which lets Update fall back to the mouse.
    if (!keys.Enabled) return {};
    const auto held = [&keys](int first, int second) { return keys.IsPressed(first) || keys.IsPressed(second); };
    ScrollDirection direction;
    // Left and up win when both keys of an axis are held.
    if (held(vux::KeyCodeLeft, vux::KeyCodeA))
        direction.x = -1;
    else if (held(vux::KeyCodeRight, vux::KeyCodeD))
        direction.x = 1;
    if (held(vux::KeyCodeUp, vux::KeyCodeW))
        direction.y = -1;
    else if (held(vux::KeyCodeDown, vux::KeyCodeS))
        direction.y = 1;
    return direction;
}

ScrollDirection GroundScroller::GetMouseDirection() const {
    const vux::MouseInput& mouse = m_window->GetMouseInput();
    // A mouse outside the window never scrolls, even when its last position lay in an edge area.
    if (!mouse.Inside) return {};
    const vux::VideoMode mode = m_window->GetMode();
    // Wide sums: the settings may give any integers.
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    for (const ScrollArea& area : m_areas) {
        if (!area.enabled || !area.GetRect(mode.Width, mode.Height).Contains(mouse.Position.X, mouse.Position.Y))
            continue;
        sumX += area.direction.x;
        sumY += area.direction.y;
    }
    return {ClampUnit(sumX), ClampUnit(sumY)};
}

ScrollDirection GroundScroller::Update(bool ignoreMouse) {
    ScrollDirection direction = GetKeyboardDirection();
    // Keys win over the mouse. The scroll areas are consulted only when no scroll key is held.
    if (direction == ScrollDirection{} && !ignoreMouse) direction = GetMouseDirection();

    const float dt = m_screen->GetClock().Delta;
    vux::WorldView& view = GetView();
    // Manual scrolling applies only while no automatic scroll runs. During a glide the asked-for
    // direction is still returned, but the view is not moved by it.
    if (m_autoScrollProgress < 0.0f) {
        if (direction != ScrollDirection{}) {
            const float stepX = dt * m_scrollSpeed * static_cast<float>(direction.x);
            const float stepY = dt * m_scrollSpeed * static_cast<float>(direction.y);
            // Each step is rounded to whole map units. For example, dt 0.016 at speed 500 gives 8,
            // and -8 going the other way.
            view.ViewOffset.x += std::floor(stepX + 0.5f);
            view.ViewOffset.y += std::floor(stepY + 0.5f);
            view.ClampOffset();
            // Fired whenever a direction was asked for, even if clamping left the view where it
            // was.
            FireEvent(&GroundScrollerEventSink::Scrolled, this);
        }
        return direction;
    }

    // An unbounded rate (a scroll of no distance, or a mode time of 0) ends at
    // once even in a frame of no time, where dt times the rate has no value.
    const float step = dt * m_autoScrollRate;
    // Progress grows by dt times the rate and stays within 0..1. With a time of 0.5 (rate 2) and
    // 0.1-second frames, it rises by 0.2 each frame and ends after five frames.
    m_autoScrollProgress = std::isinf(m_autoScrollRate) ? 1.0f : std::clamp(m_autoScrollProgress + step, 0.0f, 1.0f);
    const float progress = m_autoScrollProgress;
    view.ViewCenter = vux::Vec2F(m_autoScrollStart.x * (1.0f - progress) + m_autoScrollTarget.x * progress,
                                 m_autoScrollStart.y * (1.0f - progress) + m_autoScrollTarget.y * progress);
    // Zeroing the offset makes the middle point equal the interpolated center, so the glide can be
    // resumed or restarted from GetMiddlePoint.
    view.ViewOffset = vux::Vec2F();
    view.ClampOffset();
    FireEvent(&GroundScrollerEventSink::Scrolled, this);
    if (m_autoScrollProgress >= 1.0f) {
        // The scroll is marked idle before the event is fired, so a handler sees IsAutoScrolling
        // false and may start a new scroll.
        m_autoScrollProgress = -1.0f;
        FireEvent(&GroundScrollerEventSink::AutoScrollFinished, this);
    }
    return direction;
}

void GroundScroller::ScrollTo(ScrollMode mode, vux::Vec2F point) {
    vux::WorldView& view = GetView();
    // An immediate move cancels any glide that is running.
    if (mode == ScrollMode::Immediate) {
        m_autoScrollProgress = -1.0f;
        const vux::Vec2F previous = GetMiddlePoint();
        view.ViewCenter = point;
        view.ViewOffset = vux::Vec2F();
        view.ClampOffset();
        // The request, not where clamping left the view, decides: a point past
        // the map's edge still counts as a move.
        if (point.x != previous.x || point.y != previous.y) FireEvent(&GroundScrollerEventSink::Scrolled, this);
        return;
    }

    m_autoScrollProgress = 0.0f;
    // The glide starts from the visible middle, including any offset added by keys or the mouse.
    m_autoScrollStart = GetMiddlePoint();
    m_autoScrollTarget = point;
    const float time = mode == ScrollMode::Tutor  ? m_autoScrollTimeTutor
                       : mode == ScrollMode::Slow ? m_autoScrollTimeSlow
                                                  : m_autoScrollTimeFast;
    // A mode time of 0 makes this rate infinite, which Update treats as an instant finish.
    m_autoScrollRate = 1.0f / time;
    const float dx = m_autoScrollStart.x - m_autoScrollTarget.x;
    const float dy = m_autoScrollStart.y - m_autoScrollTarget.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The speed in units per second is max(distance / time, minimum speed). A Fast scroll of 100
    // units at minimum speed 500 gets a rate of 5 instead of 3.33 and finishes in 0.2 s. A
    // distance of 0 gives an infinite rate.
    const float minimumRate = m_autoScrollSpeedMin / distance;
    if (minimumRate > m_autoScrollRate) m_autoScrollRate = minimumRate;
}

void GroundScroller::EnableScrollArea(const std::wstring& name, bool enabled) {
    // Every area with that name is toggled; names need not be unique.
    for (ScrollArea& area : m_areas)
        if (area.name == name) area.enabled = enabled;
}

// Clamps twice. The margins depend on the new view size and zoom, so the second clamp applies the
// margins that were computed from them.
void GroundScroller::FitViewToWindow() {
    vux::WorldView& view = GetView();
    const vux::VideoMode mode = m_window->GetMode();
    view.ViewSize = vux::Vec2F(static_cast<float>(mode.Width), static_cast<float>(mode.Height));
    view.Clamp();
    view.Zoom = 1.0f;
    ApplyCoveredMargins();
    view.Clamp();
}

void GroundScroller::SetCoveredMargins(const vux::RectF& pixels) {
    // Setting the same margins again does nothing and fires no event.
    if (pixels == m_coveredMargins) return;
    m_coveredMargins = pixels;
    ApplyCoveredMargins();
    GetView().ClampOffset();
    FireEvent(&GroundScrollerEventSink::Scrolled, this);
}

void GroundScroller::ApplyCoveredMargins() {
    vux::WorldView& view = GetView();
    const vux::VideoMode mode = m_window->GetMode();
    // Map units a window pixel shows.
    const float scale = mode.Width > 0 ? view.ViewSize.x / view.Zoom / static_cast<float>(mode.Width) : 1.0f;
    // Whole pixels, rounded up: a plot beside a panel is clear of it.
    const auto units = [scale](float pixels) { return std::ceil(std::max(0.0f, pixels)) * scale; };
    view.ClampMargins = vux::RectF(units(m_coveredMargins.left), units(m_coveredMargins.top),
                                   units(m_coveredMargins.right), units(m_coveredMargins.bottom));
}

void GroundScroller::MapSizeChanged(GroundMap* map, int oldWidth, int oldHeight) {
    const MapGrid& grid = map->GetGrid();
    // A size report that leaves the grid as it was keeps the view untouched.
    if (grid.MapWidth == oldWidth && grid.MapHeight == oldHeight) return;
    vux::WorldView& view = GetView();
    view.WorldRect = vux::RectF(0.0f, 0.0f, static_cast<float>(grid.MapWidth), static_cast<float>(grid.MapHeight));
    // The world rectangle is replaced first, so the reset and the refit clamp against the new map
    // size.
    view.Reset();
    FitViewToWindow();
}

void GroundScroller::OnWindowChanged(vux::Window& window, int flags) {
    (void)window;
    // Only size changes refit the view; any other window change is ignored.
    if ((flags & vux::WindowChangedSize) != 0) FitViewToWindow();
}

} // namespace CityCore
