// The runners of the click-management lessons: finding a service call on the map and answering it.
#include "game/screens/tutorial/runners/ClickLessonRunners.h"

#include "display/image/WorldProjection.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingStates.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"

namespace Tidewell {

namespace {

// The cell the lesson shows when it has to wait for a call.
constexpr double kCallColumn = 10.0;
constexpr double kCallRow = 30.0;

// Converts the building's site pair to the vector type that the view rectangle and the arrows use.
vux::Vec2F SiteOf(const CityCore::Building& building) {
    const CityCore::FloatPair site = building.GetSitePosition();
    return vux::Vec2F(site.first, site.second);
}

} // namespace

// Covers a runner destroyed without Stop; Unsubscribe does nothing when already unsubscribed.
TutorLessonRunnerCm1::~TutorLessonRunnerCm1() { Unsubscribe(); }

void TutorLessonRunnerCm1::Start() {
    TutorLessonRunnerCm::Start();
    // Subscribing before the search lets a call that starts later still reach ClickStateChanged.
    GetGuard().GetCityScreen().GetScroller().AddEventSink(this);
    Game().GetCityModel()->AddEventSink(this);
    m_subscribed = true;
    m_building = FindClickTaskBuilding(*this);
    // With a call already found, m_scrollDone keeps its default true, so IsFinished may hold at
    // once if the building is in view.
    if (m_building) return;
    Game().GetTutorMode()->SetClickManagementAllowed(true);
    // Cleared until AutoScrollFinished reports the scroll below as done.
    m_scrollDone = false;
    const CityCore::MapPoint cell = Game().GetGroundMap()->GetGrid().CellToPoint(kCallColumn, kCallRow);
    GetGuard().ScrollMapTo(vux::Vec2F(cell.x, cell.y));
}

void TutorLessonRunnerCm1::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    GetGuard().GetCityScreen().GetScroller().RemoveEventSink(this);
    Game().GetCityModel()->RemoveEventSink(this);
}

void TutorLessonRunnerCm1::Stop() {
    TutorLessonRunnerCm::Stop();
    Game().GetTutorMode()->SetClickManagementAllowed(false);
    Unsubscribe();
}

void TutorLessonRunnerCm1::AutoScrollFinished(CityCore::GroundScroller* /*scroller*/) { m_scrollDone = true; }

void TutorLessonRunnerCm1::ClickStateChanged(CityCore::CityModel* /*model*/, CityCore::Building* building,
                                             int /*flags*/) {
    // Any click-state change replaces the watched building, whatever the flags, so the last
    // building reported is the one checked.
    m_building = vux::RefCounterPtr<CityCore::Building>(building);
}

bool TutorLessonRunnerCm1::IsFinished() {
    if (!m_scrollDone || !m_building) return false;
    // The part of the map in view: the city screen's own rectangle is the whole map.
    const vux::RectF view = GetGuard().GetCityScreen().GetWorldProjection()->GetView().GetVisibleRect();
    const vux::Vec2F site = SiteOf(*m_building);
    // Half-open bounds: with view.left 0 and view.right 800, a site at x = 0 counts and one at x =
    // 800 does not.
    return site.x >= view.left && site.x < view.right && site.y >= view.top && site.y < view.bottom;
}

void TutorLessonRunnerCm2::Start() {
    TutorLessonRunnerCm::Start();
    m_building = FindClickTaskBuilding(*this);
    if (!m_building) return;
    const vux::Vec2F site = SiteOf(*m_building);
    // The arrow sits 20 left of and 50 above the building's site.
    GetGuard().GetArrowsScreen().AddMapArrow(ArrowKind::Click, ArrowDirection::East,
                                             vux::Vec2F(site.x - 20.0f, site.y - 50.0f));
}

bool TutorLessonRunnerCm2::IsFinished() {
    // Without a call at start there is nothing to answer, so the lesson ends at once.
    if (!m_building) return true;
    const CityCore::BuildingClickState& state = m_building->GetClickState();
    return state.Management == CityCore::ClickNone || state.ManagementStarted;
}

} // namespace Tidewell
