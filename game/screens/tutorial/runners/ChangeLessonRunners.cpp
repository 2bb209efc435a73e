// The lessons about the change-building popup: opening it on the lesson's building and painting that building.
#include "game/screens/tutorial/runners/ChangeLessonRunners.h"

#include "display/window/MouseOverInfo.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/tutorial/LessonDisplay.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/city/TutorMode.h"
#include "model/play/PlayCity.h"
#include "model/work/PlayActor.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/ScreenTransition.h"

namespace Tidewell {

namespace {

// Screen-space shifts of this layout: the map scrolls the building left of the middle, and the popup moves aside.
constexpr float kBuildingScrollOffset = 243.0f;
// The arrow sits 20 units left of the building's anchor; with a building anchored at (500, 300)
// the map scrolls to (743, 300) and the arrow goes to (480, 300).
constexpr float kBuildingArrowOffset = -20.0f;
// Handed to the tutor mode in Start and set back to 0 in Stop, so no other popup inherits the
// shift.
constexpr float kChangePopupOffset = -300.0f;

// A type test only, so any screen derived from the change-building popup counts too; a null screen
// gives false.
bool IsChangeBuildingPopup(const vux::Screen* screen) {
    return dynamic_cast<const ChangeBuildingScreen*>(screen) != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Bungalow 5 and 7: opening the popup
// ---------------------------------------------------------------------------------------------------------------

TutorLessonRunnerBungalow5::~TutorLessonRunnerBungalow5() { StopListening(); }

void TutorLessonRunnerBungalow5::Start() {
    // The base Start looks for the building, so it has to run before GetBuilding is read below.
    TutorLessonRunnerBuild::Start();
    if (CityCore::Building* building = GetBuilding()) {
        const vux::Vec2F point = GetBuildingPoint(*building);
        GetGuard().ScrollMapTo(vux::Vec2F(point.x + kBuildingScrollOffset, point.y));
        GetGuard().GetArrowsScreen().AddMapArrow(ArrowKind::Click, ArrowDirection::East,
                                                 vux::Vec2F(point.x + kBuildingArrowOffset, point.y));
    }
    CityCore::TutorMode& tutor = *Game().GetTutorMode();
    // Without a building this passes null, the same value Stop sets.
    tutor.SetAllowedBuilding(vux::RefCounterPtr<CityCore::Building>(GetBuilding()));
    GetGuard().GetScreenManager().GetScreenEventSource().AddEventSink(this);
    // The flag pairs the registration with StopListening, so the sink is removed once, whether
    // Stop or the destructor comes first.
    m_listening = true;
    tutor.SetPopupOffset(kChangePopupOffset);
}

void TutorLessonRunnerBungalow5::StopListening() {
    if (!m_listening) return;
    m_listening = false;
    GetGuard().GetScreenManager().GetScreenEventSource().RemoveEventSink(this);
}

void TutorLessonRunnerBungalow5::Stop() {
    TutorLessonRunnerBuild::Stop();
    CityCore::TutorMode& tutor = *Game().GetTutorMode();
    // Stop undoes each of Start's settings on the tutor mode.
    tutor.SetAllowedBuilding(nullptr);
    StopListening();
    tutor.SetPopupOffset(0.0f);
}

// m_popupOpened is never reset, so once the popup has opened the lesson stays finished even after
// it closes.
bool TutorLessonRunnerBungalow5::IsFinished() { return GetBuilding() == nullptr || m_popupOpened; }

bool TutorLessonRunnerBungalow5::IsClickDenied(const vux::MouseOverInfo& info) {
    if (CityCore::Building* building = GetBuilding()) {
        // Hit-tests the city drawer at the mouse point; only a hit on the lesson's building itself
        // skips the base rule below.
        const vux::RefCounterPtr<CityCore::Building> hit =
            GetGuard().GetCityScreen().GetCityDrawer().HitTest(vux::MousePoint{info.X, info.Y});
        if (hit.Get() == building) return false;
    }
    return TutorLessonRunnerBuild::IsClickDenied(info);
}

void TutorLessonRunnerBungalow5::Opened(vux::Screen* screen) {
    // Any change-building popup counts, even one opened on another building.
    if (IsChangeBuildingPopup(screen)) m_popupOpened = true;
}

void TutorLessonRunnerBungalow5::TransitionBegan(vux::Screen* screen,
                                                 vux::RefCounterPtr<vux::ScreenTransition> transition) {
    // The arrows go as soon as the popup's opening transition begins, before Opened marks the
    // lesson finished; closing transitions and a null transition leave them.
    if (IsChangeBuildingPopup(screen) && transition && transition->IsOpening()) ClearArrows();
}

bool TutorLessonRunnerBungalow7::IsFinished() {
    // The base returns true when there is no building, so the dereference below only runs with
    // one.
    if (TutorLessonRunnerBungalow5::IsFinished()) return true;
    const vux::RefCounterPtr<CityCore::PlayActor>& actor = Game().GetActor();
    // Without a player character the lesson is not finished by this rule.
    return actor && actor->HasPaintTaskFor(*GetBuilding());
}

// ---------------------------------------------------------------------------------------------------------------
// Paint
// ---------------------------------------------------------------------------------------------------------------

void TutorLessonRunnerPaint::Start() {
    TutorLessonRunnerBuild::Start();
    // Without a popup at start nothing is heard, so a click on "Yellow" shows no arrows; Listen's
    // false for a missing button is ignored too.
    if (ChangeBuildingScreen* popup = GetGuard().GetGameScreen().GetHud().GetChangeBuildingScreen())
        m_colorButton.Listen(popup->GetTObjectList(), L"Yellow");
}

void TutorLessonRunnerPaint::Stop() {
    TutorLessonRunnerBuild::Stop();
    m_colorButton.Stop();
}

void TutorLessonRunnerPaint::Update(float /*seconds*/) {
    if (m_done) return;
    ChangeBuildingScreen* popup = GetGuard().GetGameScreen().GetHud().GetChangeBuildingScreen();
    // With no popup at all, or an inactive one, the next Update already clears the arrows and lets
    // the clock run.
    if (popup != nullptr && popup->IsActive()) return;
    // Set first so that this runs once per lesson.
    m_done = true;
    ClearArrows();
    LetClockRun();
}

bool TutorLessonRunnerPaint::IsFinished() {
    const CityCore::Building* building = GetBuilding();
    // Only yellow finishes the lesson; any other colour leaves it running.
    return building == nullptr || building->GetPaintState().Color == CityCore::ColorYellow;
}

void TutorLessonRunnerPaint::Click(vux::TButton* /*button*/) {
    ShowLessonArrows(GetLesson(), GetGuard(), 1);
    // Stops listening after the first click, so further clicks do not show the arrows again.
    m_colorButton.Stop();
}

} // namespace Tidewell
