#pragma once
// Tidewell::test::MapClicks: where a person clicks on the city map of a headless run: a free point of a building's
// picture, and the centre of a button the city view draws on the map.

#include <optional>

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
    // The centre of a button drawn on the map in the last frame, when a click there reaches that button.
    std::optional<vux::MousePoint> FindButtonPoint(vux::TButton& button) const;
    // The window point of a world point of the map.
    vux::MousePoint ToWindow(CityCore::FloatPair world) const;

private:
    bool InView(const vux::MousePoint& point) const;

    CityScreen& m_screen;
};

} // namespace Tidewell::test
