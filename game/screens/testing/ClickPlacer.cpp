// Placing buildings on the city screen with the mouse of a headless run, and counting the build tasks it makes.
#include "game/screens/testing/ClickPlacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "core/Conversions.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/map/GroundMap.h"
#include "model/work/BuildTask.h"
#include "runtime/testing/HeadlessPlatform.h"

namespace Tidewell::test {

// Registers as an event sink of the play city's actor, so TaskAdded sees every task added while
// this object lives. The destructor removes the registration.
ClickPlacer::ClickPlacer(vux::test::HeadlessPlatform& platform, CityScreen& screen)
    : m_platform(platform), m_screen(screen), m_actor(screen.GetPlayCity().GetActor()) {
    m_actor->AddEventSink(this);
}

ClickPlacer::~ClickPlacer() { m_actor->RemoveEventSink(this); }

// Only the first failure is kept, together with the state at that moment. Every failure also drops
// the marker without placing it and clears the type, so IsBusy turns false. It returns false so
// callers can write `return Fail(...)`.
bool ClickPlacer::Fail(const std::string& why) {
    if (m_failure.empty()) m_failure = why + " (" + Describe() + ")";
    if (m_screen.IsPlacing()) m_screen.EndBuildMarker(false);
    m_type.Reset();
    return false;
}

std::string ClickPlacer::Describe() const {
    std::ostringstream out;
    out << (m_type ? vux::WideToUtf8(m_type->InternalName) : std::string("?")) << " at (" << m_cell.first << ","
        << m_cell.second << "), window point (" << m_point.X << "," << m_point.Y << ")";
    // Only with a marker on screen: its cell, placeability, work site, and the hit kind of each
    // cell on the work site's row. That row spans from the smaller of the marker and site columns
    // to past the wider of the footprint and the site.
    if (const BuildMarker* marker = m_screen.GetBuildMarker()) {
        const CityCore::CellPos at = marker->GetCell();
        const CityCore::CellPos site = marker->GetWorkSiteCell(at);
        out << ", marker at (" << at.i << "," << at.j << ")" << (marker->CanPlace() ? " placeable" : " blocked")
            << ", work site (" << site.i << "," << site.j << ")";
        // The row in front must be street: what the map has there.
        const vux::RectI row(std::min(at.i, site.i), site.j,
                             std::max(at.i + marker->GetBuildingInfo().BuildingSizeX, site.i + 1), site.j + 1);
        const vux::RefCounterPtr<AreaHitTestInfo> hits = m_screen.GetCityDrawer().CreateAreaHitTestInfo(row);
        out << ", row in front:";
        for (int i = row.left; i < row.right; ++i)
            out << ' ' << static_cast<int>(hits->GetHit(CityCore::CellPos{i, site.j}).kind);
        out << " (4 is street)";
    }
    return out.str();
}

bool ClickPlacer::Order(const vux::RefCounterPtr<CityCore::BuildingInfo>& type, CityCore::IntPair cell,
                        bool startMarker) {
    // Resets the aim index and any fixed aim. It scrolls immediately, so the aim point is on
    // screen when MoveToAim converts it to a window point.
    if (IsBusy()) return Fail("a placement was ordered while another was on its way");
    m_type = type;
    m_cell = cell;
    m_aim = 0;
    m_fixedAim.reset();
    if (startMarker) m_screen.StartBuildMarker(*type);
    const CityCore::MapPoint world = AimPoint();
    m_screen.GetScroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(world.x, world.y));
    MoveToAim();
    return true;
}

bool ClickPlacer::OrderAt(const vux::RefCounterPtr<CityCore::BuildingInfo>& type, CityCore::IntPair cell,
                          CityCore::MapPoint world) {
    if (!Order(type, cell, false)) return false;
    m_fixedAim = world;
    MoveToAim();
    return true;
}

CityCore::MapPoint ClickPlacer::AimPoint() const {
    // OrderAt's fixed point replaces all four aims.
    if (m_fixedAim) return *m_fixedAim;
    // The marker centres the footprint on the mouse: aim a quarter cell past the footprint's middle, well inside
    // the rounding to the wanted corner; the other aims stay inside it as well, further up the screen.
    static constexpr std::array<std::pair<double, double>, 4> kAims{
        {{0.25, 0.25}, {-0.25, -0.25}, {-0.4, 0.1}, {0.1, -0.4}}};
    const auto [du, dv] = kAims[static_cast<std::size_t>(m_aim)];
    // For example, a 2 × 2 type at cell (5, 7) with aim 0 gives u = 5 + 1 + 0.25 = 6.25 and v = 7
    // + 1 + 0.25 = 8.25, which is then converted to a map point through the ground grid.
    const double u = m_cell.first + m_type->BuildingSizeX / 2.0 + du;
    const double v = m_cell.second + m_type->BuildingSizeY / 2.0 + dv;
    return m_screen.GetPlayCity().GetGroundMap()->GetGrid().CellToPoint(u, v);
}

void ClickPlacer::MoveToAim() {
    const CityCore::MapPoint world = AimPoint();
    vux::Window& window = m_screen.GetContext().GetWindow();
    m_point = WorldToWindow(world.x, world.y, vux::WorldProjection::GetMapping(window, *m_screen.GetWorldProjection()));
    m_platform.MoveMouse(m_point.X, m_point.Y);
}

bool ClickPlacer::Reaim() {
    // Returns false when idle, when OrderAt fixed the aim, or after the fourth aim; this keeps
    // m_aim within kAims.
    if (!IsBusy() || m_fixedAim || m_aim + 1 >= kAimCount) return false;
    ++m_aim;
    MoveToAim();
    return true;
}

bool ClickPlacer::IsPointCovered() const {
    const BuildMarker* marker = m_screen.GetBuildMarker();
    if (!IsBusy() || marker == nullptr) return false;
    // On the first aim, a refused plot counts as the plot's fault, not as a covered point.
    if (m_aim == 0 && !marker->CanPlace()) return false;
    const CityCore::CellPos at = marker->GetCell();
    // A later aim that rounds to another corner does not reach the plot either.
    if (at.i != m_cell.first || at.j != m_cell.second) return m_aim > 0;
    vux::MouseInput& mouse = m_screen.GetContext().GetWindow().GetMouseInput();
    // The point is covered when the draw stamp under it is not the marker's own.
    return mouse.QueryMouseOver(m_point) != marker->GetDrawer().GetDrawStamp();
}

void ClickPlacer::Withdraw() {
    if (m_screen.IsPlacing()) m_screen.EndBuildMarker(false);
    m_type.Reset();
}

bool ClickPlacer::Step() {
    if (!IsBusy()) return true;
    const BuildMarker* marker = m_screen.GetBuildMarker();
    // The four checks run in order: the marker exists, it stands on the wanted cell, it can be
    // placed, and the point hits the marker. The first check that fails names the failure.
    if (marker == nullptr) return Fail("the marker went before the click");
    const CityCore::CellPos at = marker->GetCell();
    if (at.i != m_cell.first || at.j != m_cell.second) return Fail("the marker does not stand on the wanted cell");
    if (!marker->CanPlace()) return Fail("the city screen refuses the plot");
    vux::MouseInput& mouse = m_screen.GetContext().GetWindow().GetMouseInput();
    if (mouse.QueryMouseOver(m_point) != marker->GetDrawer().GetDrawStamp())
        return Fail("the point is not the marker's");

    ++m_clicks;
    // m_clicking is set only while the platform click runs, so build tasks the click adds
    // synchronously count in m_tasksInClick. Any other build task counts as unclicked. Exactly one
    // build task per click passes.
    m_clicking = true;
    m_tasksInClick = 0;
    m_platform.Click(m_point.X, m_point.Y, vux::MouseButtonLeft);
    m_clicking = false;
    if (m_tasksInClick != 1) return Fail("the click added " + std::to_string(m_tasksInClick) + " build tasks");
    if (m_screen.IsPlacing()) return Fail("the marker stays after the placement");
    ++m_placements;
    m_log.push_back(Describe());
    m_type.Reset();
    return true;
}

void ClickPlacer::TaskAdded(CityCore::PlayActor* actor, int index) {
    const CityCore::PlayActor::Queue& queue = actor->GetQueue();
    // Ignores an index outside the queue and any task that is not a BuildTask. Only build tasks
    // are counted.
    if (index < 0 || index >= static_cast<int>(queue.size())) return;
    if (dynamic_cast<const CityCore::BuildTask*>(queue[static_cast<std::size_t>(index)].Get()) == nullptr) return;
    ++m_buildTasks;
    if (m_clicking)
        ++m_tasksInClick;
    else
        ++m_unclickedBuildTasks;
}

} // namespace Tidewell::test
