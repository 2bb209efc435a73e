// Window points on the city map of a headless run for clicks on buildings and on the buttons drawn over them.
#include "game/screens/testing/MapClicks.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "display/context/GameContext.h"
#include "display/graphics/Graphic.h"
#include "display/graphics/Sprite.h"
#include "display/image/WorldProjection.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/BuildingDrawer.h"
#include "game/cityview/BuildingDrawerController.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/cityview/PlayCityDrawer.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/buildings/Building.h"
#include "screens/tobjects/TButton.h"

namespace Tidewell::test {

namespace {

// Points tried across a building's picture, per side.
constexpr int kGridSteps = 9;

} // namespace

// Passes ScrollMode::Immediate and the world point, as a Vec2F, to the screen's ground scroller.
void MapClicks::ScrollTo(CityCore::FloatPair world) const {
    m_screen.GetScroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(world.first, world.second));
}

void MapClicks::ScrollToButton(vux::TButton& button) const {
    vux::RefCounterPtr<vux::Graphic> graphic;
    button.GetGraphic(graphic);
    if (!graphic) return;
    vux::RectF rect;
    // The rect is read with true as its second argument and is then treated as world coordinates,
    // so its centre goes straight to ScrollTo. A button without a graphic leaves the view where it
    // is.
    graphic->GetRect(rect, true);
    ScrollTo(CityCore::FloatPair{(rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f});
}

// The mapping is rebuilt on every call from the current window and the screen's world projection,
// so a scroll or a change of window mode shows up at once.
vux::MousePoint MapClicks::ToWindow(CityCore::FloatPair world) const {
    vux::Window& window = m_screen.GetContext().GetWindow();
    return WorldToWindow(world.first, world.second,
                         vux::WorldProjection::GetMapping(window, *m_screen.GetWorldProjection()));
}

// Every bound is strict, and the right and bottom bounds are also pulled in by one pixel. With
// Screen left 0 and right 800, only x from 1 to 798 counts as in view.
bool MapClicks::InView(const vux::MousePoint& point) const {
    vux::Window& window = m_screen.GetContext().GetWindow();
    const vux::RectF& screen = vux::WorldProjection::GetMapping(window, *m_screen.GetWorldProjection()).Screen;
    const auto x = static_cast<float>(point.X);
    const auto y = static_cast<float>(point.Y);
    return x > screen.left && x < screen.right - 1.0f && y > screen.top && y < screen.bottom - 1.0f;
}

std::optional<vux::MousePoint> MapClicks::FindPointIn(const vux::RectF& rect,
                                                      const std::function<bool(vux::MousePoint)>& takes) const {
    // From the middle outwards, so that the click lands well inside, or on the part that shows.
    for (int ring = 0; ring <= kGridSteps / 2; ++ring) {
        // Ring r walks the square of offsets from -r to r on each axis but keeps only its border
        // cells, those at Chebyshev distance exactly r. Each grid cell is therefore tried once:
        // the centre, then 8, 16, 24 and 32 cells, 81 in all.
        for (int a = -ring; a <= ring; ++a) {
            for (int b = -ring; b <= ring; ++b) {
                if (std::max(std::abs(a), std::abs(b)) != ring) continue;
                // Offsets are in tenths of the rect, since kGridSteps + 1 is 10. The outer ring at
                // ±4 sits one tenth inside each edge, so left 100 and right 200 give x from 110 to
                // 190 in steps of 10.
                const float x = (rect.left + rect.right) / 2.0f +
                                (rect.right - rect.left) * static_cast<float>(a) / (kGridSteps + 1.0f);
                const float y = (rect.top + rect.bottom) / 2.0f +
                                (rect.bottom - rect.top) * static_cast<float>(b) / (kGridSteps + 1.0f);
                // Points are made in world space and each is mapped to the window before it is
                // tested, so grid points off the screen area are skipped, not clicked.
                const vux::MousePoint point = ToWindow(CityCore::FloatPair{x, y});
                if (InView(point) && takes(point)) return point;
            }
        }
    }
    // Empty when none of the 81 points is both in view and accepted by the predicate.
    return std::nullopt;
}

std::optional<vux::MousePoint> MapClicks::FindBuildingPoint(CityCore::Building& building) const {
    PlayCityDrawer& drawer = m_screen.GetCityDrawer();
    // A building that the controller has no drawer for yields no point.
    BuildingDrawer* picture = drawer.GetBuildingController().FindBuildingDrawer(building);
    if (picture == nullptr) return std::nullopt;
    vux::RectF rect;
    picture->GetSprite().GetRect(rect, true);
    vux::MouseInput& mouse = m_screen.GetContext().GetWindow().GetMouseInput();
    // A point is accepted only when all three hold. The mouse-over query there must return an
    // empty DrawStamp, IsGirlAt must be false, and the city drawer's hit test there must resolve
    // to this very building object, compared by address.
    return FindPointIn(rect, [&](vux::MousePoint point) {
        return mouse.QueryMouseOver(point) == vux::DrawStamp{} && !drawer.IsGirlAt(point) &&
               drawer.HitTest(point).Get() == &building;
    });
}

std::optional<vux::MousePoint> MapClicks::FindButtonPoint(vux::TButton& button) const {
    vux::RefCounterPtr<vux::Graphic> graphic;
    button.GetGraphic(graphic);
    if (!graphic) return std::nullopt;
    vux::RectF rect;
    graphic->GetRect(rect, true);
    vux::MouseInput& mouse = m_screen.GetContext().GetWindow().GetMouseInput();
    // A point qualifies only where the mouse-over query returns this button's own draw stamp, so
    // cells covered by anything else drawn later are passed over.
    return FindPointIn(rect,
                       [&](vux::MousePoint point) { return mouse.QueryMouseOver(point) == button.GetDrawStamp(); });
}

std::string MapClicks::DescribeButton(vux::TButton& button) const {
    vux::RefCounterPtr<vux::Graphic> graphic;
    button.GetGraphic(graphic);
    if (!graphic) return "no picture";
    vux::RectF rect;
    graphic->GetRect(rect, true);
    // The top-left and bottom-right corners are mapped separately. The report therefore gives the
    // picture's window coordinates even when they fall outside the window, followed by the video
    // mode's width and height.
    const vux::MousePoint from = ToWindow(CityCore::FloatPair{rect.left, rect.top});
    const vux::MousePoint to = ToWindow(CityCore::FloatPair{rect.right, rect.bottom});
    const vux::VideoMode mode = m_screen.GetContext().GetWindow().GetMode();
    return "picture at window " + std::to_string(from.X) + "," + std::to_string(from.Y) + " to " +
           std::to_string(to.X) + "," + std::to_string(to.Y) + " of " + std::to_string(mode.Width) + "x" +
           std::to_string(mode.Height);
}

} // namespace Tidewell::test
