// The lessons of the first building: opening the build menu, choosing the type, placing it, choosing its colour, and
// the lessons that show a building or restrict where one may stand.
#include "game/screens/tutorial/runners/PlaceLessonRunners.h"

#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/tutorial/LessonDisplay.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "screens/tobjects/PositionExpression.h"
#include "screens/tobjects/TButtonTheme.h"

namespace Tidewell {

// ---------------------------------------------------------------------------------------------------------------
// Bungalow 1 and 2: the menu
// ---------------------------------------------------------------------------------------------------------------

bool TutorLessonRunnerBungalow1::IsFinished() {
    // Finished as soon as either holds: the lesson's building is already found, or the build menu
    // is open on the lodging category. A player who has already built can therefore pass this
    // lesson without opening the menu.
    return GetBuilding() != nullptr || IsMenuOpenOn(CityCore::CategoryLodging);
}

void TutorLessonRunnerBungalow2::Start() {
    TutorLessonRunnerBuild::Start();
    // When the building already stands, the lesson ends at once and leaves the menu and its lock
    // untouched.
    if (GetBuilding() != nullptr) {
        m_done = true;
        return;
    }
    BuildingMenuScreen* menu = GetBuildMenu();
    // Without a build menu there is no button to point at, so the lesson ends rather than waiting
    // for a click that cannot come.
    if (menu == nullptr) {
        m_done = true;
        return;
    }
    // Toggle is called only when the panel is not yet on lodging, so a panel that is already open
    // there is left as it is. Refresh follows the toggle so the menu shows the change.
    if (!menu->GetChoicePanel().IsOpenOn(CityCore::CategoryLodging)) {
        menu->GetChoicePanel().Toggle(CityCore::CategoryLodging);
        menu->Refresh();
    }
    // The lock holds the menu open while the lesson waits. Stop releases it, so each path out of
    // the lesson must go through Stop.
    SetMenuLocked(true);
    // Listen hooks the button named by the lesson's "ChoiceButton" value in the menu's list. When
    // Listen reports failure, m_done is set and the lesson finishes at once.
    m_done = !m_choiceButton.Listen(menu->GetTObjectList(), GetLesson().Node()->GetValue(L"ChoiceButton", L""));
}

void TutorLessonRunnerBungalow2::Stop() {
    // Stop runs the base Stop first, then unlocks the menu. Ending the listening means a later
    // click on the button can no longer set m_done.
    TutorLessonRunnerBuild::Stop();
    SetMenuLocked(false);
    m_choiceButton.Stop();
}

void TutorLessonRunnerBungalow2::StateChanged(vux::TButton* /*button*/, int state) {
    // The arrow stage follows the hover state: stage 0 at rest, stage 1 under the mouse. Any other
    // state leaves the current arrows as they are.
    if (state == vux::impl::TButtonStateNormal)
        ShowLessonArrows(GetLesson(), GetGuard(), 0);
    else if (state == vux::impl::TButtonStateMouseOver)
        ShowLessonArrows(GetLesson(), GetGuard(), 1);
}

// IsFinished reports m_done, so a click on the choice button ends the lesson.
void TutorLessonRunnerBungalow2::Click(vux::TButton* /*button*/) { m_done = true; }

// ---------------------------------------------------------------------------------------------------------------
// Bungalow 3 and 4: placing and painting
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerBungalow3::Start() {
    TutorLessonRunnerBuild::Start();
    // The hook is installed after the base Start and removed in Stop, so BuildingPlaced is heard
    // only while this lesson runs.
    m_checker.Install();
}

void TutorLessonRunnerBungalow3::Stop() {
    TutorLessonRunnerBuild::Stop();
    m_checker.Remove();
}

void TutorLessonRunnerBungalow3::BuildingPlaced(const CityCore::BuildingInfo& /*type*/,
                                                const CityCore::CellPos& /*cell*/) {
    // The reported type and cell are ignored; the lesson looks its building up anew. IsFinished
    // turns true once that lookup yields a building.
    FindBuilding();
}

void TutorLessonRunnerBungalow4::Start() {
    TutorLessonRunnerBuild::Start();
    const CityCore::Building* building = GetBuilding();
    // Without a building there is no arrow and the clock is not released here; IsFinished then
    // returns true.
    if (building == nullptr) return;
    vux::Vec2F offset(0.0f, 0.0f);
    // The offset starts at zero, so the arrow sits on the building's point unless the lesson gives
    // a "ColorArrowPosition". For example, point (500, 300) with offset (20, -40) gives an arrow
    // at (520, 260).
    vux::ParsePositionPair(GetLesson().Node()->GetValue(L"ColorArrowPosition", L""), offset);
    const vux::Vec2F point = GetBuildingPoint(*building);
    GetGuard().GetArrowsScreen().AddMapArrow(ArrowKind::Click, ArrowDirection::SouthEast,
                                             vux::Vec2F(point.x + offset.x, point.y + offset.y));
    // If the colour is already chosen, the clock runs from the start. Otherwise Update releases it
    // later.
    if (!IsBuildingWaitingForColor(*building)) LetClockRun();
}

void TutorLessonRunnerBungalow4::Update(float /*seconds*/) {
    const CityCore::Building* building = GetBuilding();
    // m_done makes this act only once: on the first frame after the colour is chosen.
    if (m_done || building == nullptr || IsBuildingWaitingForColor(*building)) return;
    m_done = true;
    LetClockRun();
    ClearArrows();
}

bool TutorLessonRunnerBungalow4::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    // A missing building counts as finished, so the lesson cannot block once its building is gone.
    return building == nullptr || IsBuildingBuiltAndPainted(*building);
}

// ---------------------------------------------------------------------------------------------------------------
// Diner 3: showing a building
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerDiner3::Start() {
    TutorLessonRunnerBuild::Start();
    const CityCore::Building* building = GetBuilding();
    if (building == nullptr) return;
    const vux::Vec2F point = GetBuildingPoint(*building);
    // The view scrolls to a point shifted 243 along x from the building. The arrow itself stays on
    // the building's point.
    GetGuard().ScrollMapTo(vux::Vec2F(point.x + 243.0f, point.y));
    GetGuard().GetArrowsScreen().AddMapArrow(ArrowKind::Plain, ArrowDirection::South, point);
}

// ---------------------------------------------------------------------------------------------------------------
// Faraway and nearby
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerFarawayNearby::Start() {
    TutorLessonRunnerBuild::Start();
    m_checker.Install();
    // The checker is installed before the scroll, so placements are vetted from the lesson's first
    // frame.
    ScrollToFirstBuildingOfType(kOldBungalowTypeId);
}

void TutorLessonRunnerFarawayNearby::Stop() {
    TutorLessonRunnerBuild::Stop();
    m_checker.Remove();
}

bool TutorLessonRunnerFarawayNearby::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    // Placement alone is not enough; the colour must also be chosen.
    return building != nullptr && !IsBuildingWaitingForColor(*building);
}

void TutorLessonRunnerFarawayNearby::ConditionBuildingsChanged(const CityCore::Level::BuildingRefs& /*nearby*/,
                                                               const CityCore::Level::BuildingRefs& faraway) {
    // Only the faraway list decides: any building in it refuses placement, and the nearby list is
    // ignored. m_placementOk starts false, so every placement is refused until the first report
    // arrives.
    m_placementOk = faraway.empty();
}

bool TutorLessonRunnerFarawayNearby::IsPlacementAllowed(const CityCore::BuildingInfo& /*type*/,
                                                        const CityCore::CellPos& /*cell*/) {
    return m_placementOk;
}

void TutorLessonRunnerFarawayNearby::BuildingPlaced(const CityCore::BuildingInfo& /*type*/,
                                                    const CityCore::CellPos& /*cell*/) {
    // As in the third bungalow lesson, the building is looked up anew after a placement and the
    // reported arguments are not used.
    FindBuilding();
}

} // namespace Tidewell
