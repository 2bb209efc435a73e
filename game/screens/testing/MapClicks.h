#pragma once
// Tidewell::test::MapClicks: where a person clicks on the city map of a headless run: a free point of a building's
// picture, and the centre of a button the city view draws on the map.

#include <functional>
#include <optional>
#include <string>

#include "core/Rect.h"
#include "display/window/MouseOverInfo.h"
#include "model/base/ValueTypes.h"

namespace vux {
class TButton;
} // namespace vux

namespace CityCore {
class Building;
} // namespace CityCore

namespace Tidewell {
class CityScreen;
} // namespace Tidewell

namespace Tidewell::test {

class MapClicks {
public:
    explicit MapClicks(CityScreen& screen) : m_screen(screen) {}

    // Brings the world point to the middle of the view at once, as a drag of the map would; the next drawn frame
    // shows it.
    void ScrollTo(CityCore::FloatPair world) const;
    // A window point of the last drawn frame where a click reaches the building itself: its picture there, no
    // button or panel above it, no character in front; none when the building shows no such point.
    std::optional<vux::MousePoint> FindBuildingPoint(CityCore::Building& building) const;
    // A point of a button drawn on the map in the last frame where a click reaches that button: its centre, or
    // else the point nearest to it that shows.
    std::optional<vux::MousePoint> FindButtonPoint(vux::TButton& button) const;
    // Where the button's picture lies in the window, and what the window point at its middle shows, for a report.
    std::string DescribeButton(vux::TButton& button) const;
    // Brings the middle of a button drawn on the map to the middle of the view, as far as the map allows.
    void ScrollToButton(vux::TButton& button) const;
    // The window point of a world point of the map.
    vux::MousePoint ToWindow(CityCore::FloatPair world) const;

private:
    bool InView(const vux::MousePoint& point) const;
    // The first point of a grid over `rect` (world), from its middle outwards, that is in view and `takes`.
    std::optional<vux::MousePoint> FindPointIn(const vux::RectF& rect,
                                               const std::function<bool(vux::MousePoint)>& takes) const;

    CityScreen& m_screen;
};

} // namespace Tidewell::test
