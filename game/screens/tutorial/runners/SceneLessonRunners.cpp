// The runners of lessons about the scene: meeting the heroine, a solved year, and the decade's landmark.
#include "game/screens/tutorial/runners/SceneLessonRunners.h"

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/image/WorldProjection.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/cityview/TutorScreen.h"
#include "game/cityview/heroine/GirlDrawer.h"
#include "game/screens/GameScreen.h"
#include "game/screens/popups/LevelLostScreen.h"
#include "game/screens/popups/LevelSolvedScreen.h"
#include "game/screens/tutorial/LessonDisplay.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/work/ActorGirl.h"
#include "model/work/PlayActor.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

// ---------------------------------------------------------------------------------------------------------------
// Character
// ---------------------------------------------------------------------------------------------------------------

TutorLessonRunnerCharacter::~TutorLessonRunnerCharacter() { StopListening(); }

void TutorLessonRunnerCharacter::Start() {
    // The base Start shows the lesson, holds the level and stops the clock unless the lesson says
    // otherwise.
    TutorLessonRunnerSimple::Start();
    const vux::RefCounterPtr<CityCore::PlayActor>& actor = Game().GetActor();
    // With no actor or no heroine there is no arrow, scroll or subscription, so the lesson simply
    // waits for its text to close.
    if (!actor || !actor->GetGirl()) return;
    // The heroine stands at fractional cells, projected without a half-cell offset.
    const CityCore::FloatPair cell = actor->GetGirl()->Position;
    const CityCore::MapPoint point = Game().GetGroundMap()->GetGrid().CellToPoint(cell.first, cell.second);
    // The arrow is offset from her point by (+40, -30). For example, a point at (400, 200) puts
    // the arrow at (440, 170).
    GetGuard().GetArrowsScreen().AddMapArrow(ArrowKind::Plain, ArrowDirection::East,
                                             vux::Vec2F(point.x + 40.0f, point.y - 30.0f));
    GetGuard().ScrollMapTo(vux::Vec2F(point.x, point.y));
    // Listening to the scroller lets AutoScrollFinished make her wave when the scroll ends.
    // m_listening records the subscription so it is removed exactly once.
    GetGuard().GetCityScreen().GetScroller().AddEventSink(this);
    m_listening = true;
}

void TutorLessonRunnerCharacter::StopListening() {
    // The flag makes repeated calls harmless; AutoScrollFinished, Stop and the destructor all call
    // this.
    if (!m_listening) return;
    m_listening = false;
    GetGuard().GetCityScreen().GetScroller().RemoveEventSink(this);
}

void TutorLessonRunnerCharacter::AutoScrollFinished(CityCore::GroundScroller* /*scroller*/) {
    // Unsubscribing first means the wave is triggered by only the first finished scroll of the
    // lesson.
    StopListening();
    GirlDrawer* girl = GetGuard().GetCityScreen().GetCityDrawer().GetGirlDrawer();
    if (girl == nullptr) return;
    // The lesson's "WaveTime" defaults to 3 seconds when absent.
    const float waveTime = vux::ReadSettingValue<float>(*GetLesson().Node(), L"WaveTime", 3.0f);
    // She waves at once, for the lesson's time, once the view has reached her.
    if (!girl->GetIdleAnimator()) return;
    girl->GetIdleAnimator()->Start(0);
    girl->GetIdleAnimator()->StandTime = 0.0f;
    girl->GetIdleAnimator()->MoveTime = waveTime;
}

void TutorLessonRunnerCharacter::Stop() {
    // The scroller subscription is dropped before the base Stop clears the text and arrows.
    StopListening();
    TutorLessonRunnerSimple::Stop();
}

// ---------------------------------------------------------------------------------------------------------------
// Solved
// ---------------------------------------------------------------------------------------------------------------

TutorLessonRunnerSolved::TutorLessonRunnerSolved(TutorialGuardScreen* guard,
                                                 const vux::RefCounterPtr<TutorLesson>& lesson, int level)
    : TutorLessonRunnerSimple(guard, lesson), m_level(level) {}

// The destructor unsubscribes in case the runner is destroyed without Stop. This keeps a dead sink
// out of the screen event source.
TutorLessonRunnerSolved::~TutorLessonRunnerSolved() { StopListening(); }

// The base Start is not called. The text is held back, and the level is released rather than held.
void TutorLessonRunnerSolved::Start() {
    // The text points at the popup's Continue: it waits for the popup (the firework comes first), see ShowText.
    ShowLessonWithoutText(GetLesson(), GetGuard());
    // The year is played on while the text is up.
    Clock().SetStopped(false);
    Game().GetTutorMode()->SetLevelHeld(false);
    // The subscription lets Opened hear the year's popups as they open.
    GetGuard().GetScreenManager().GetScreenEventSource().AddEventSink(this);
    m_listening = true;
    LevelSolvedScreen& popup = GetGuard().GetGameScreen().GetLevelSolvedScreen();
    // A popup already shown is handled as if it had just opened. Opened then brings the text, the
    // placement and the arrows.
    if (popup.IsShown()) {
        Opened(&popup);
        return;
    }
    // Before any popup, ShowText shows only the lost-year text. KeepPopupAboveBalloon then sets
    // the limit or clears it, depending on whether a balloon is up.
    ShowText();
    KeepPopupAboveBalloon();
}

void TutorLessonRunnerSolved::ShowText() {
    // A lost year takes precedence over the lesson's own text, whatever popup is shown.
    if (IsYearLost()) {
        GetGuard().GetTutorScreen().ShowTextOnce(kYearLostTextId, MakeTutorMessage(kYearLostTextId), 0.0f,
                                                 GetLesson().IsSkippable());
        return;
    }
    // The text names the arrow, which only the year's popup can carry.
    if (GetGuard().GetGameScreen().GetLevelSolvedScreen().IsShown()) TutorLessonRunnerSimple::ShowText();
}

bool TutorLessonRunnerSolved::IsYearLost() const {
    const vux::RefCounterPtr<CityCore::Level>& level = Game().GetLevel();
    // A missing level counts as not lost.
    return level && level->IsLost();
}

// Each frame the limit follows the balloon's current top, so a balloon that moves or closes is
// tracked.
void TutorLessonRunnerSolved::Update(float) { KeepPopupAboveBalloon(); }

void TutorLessonRunnerSolved::KeepPopupAboveBalloon() {
    LevelSolvedScreen& popup = GetGuard().GetGameScreen().GetLevelSolvedScreen();
    TutorBalloonScreen* balloon = GetGuard().GetTutorScreen().GetBalloon();
    // With no balloon the popup's bottom is unrestricted.
    if (balloon == nullptr) {
        popup.SetBottomLimit(std::nullopt);
        return;
    }
    vux::RectF rect;
    balloon->GetRect(rect);
    // The top is used as read when both sides share a world, or when either projection is missing.
    float top = rect.top;
    // The balloon and the popup may stand in different worlds (the panels keep to the window's edges): the top is
    // carried over through the window.
    vux::WorldProjection* from = balloon->GetWorldProjection();
    vux::WorldProjection* to = popup.GetWorldProjection();
    if (from != nullptr && to != nullptr && from != to) {
        vux::Window& window = GetGuard().GetContext().GetWindow();
        // The balloon's rectangle goes to screen space through its own projection. It then comes
        // back into the popup's world, and only the y of the top-left corner is kept.
        const vux::RectI onScreen =
            vux::WorldProjection::WorldToScreen(rect, vux::WorldProjection::GetMapping(window, *from));
        top = vux::WorldProjection::ScreenToWorld(onScreen.left, onScreen.top,
                                                  vux::WorldProjection::GetMapping(window, *to))
                  .y;
    }
    // Subtracting the gap keeps the popup's bottom kBalloonButtonGap above the balloon's top,
    // measured in the popup's world.
    popup.SetBottomLimit(top - TutorScreen::kBalloonButtonGap);
}

void TutorLessonRunnerSolved::StopListening() {
    if (!m_listening) return;
    m_listening = false;
    GetGuard().GetScreenManager().GetScreenEventSource().RemoveEventSink(this);
}

void TutorLessonRunnerSolved::Stop() {
    TutorLessonRunnerSimple::Stop();
    // The limit is cleared after unsubscribing, so the popup is free to take its own place once
    // the lesson is over.
    StopListening();
    GetGuard().GetGameScreen().GetLevelSolvedScreen().SetBottomLimit(std::nullopt);
}

void TutorLessonRunnerSolved::Opened(vux::Screen* screen) {
    GameScreen& game = GetGuard().GetGameScreen();
    LevelSolvedScreen& popup = game.GetLevelSolvedScreen();
    // Only the level-solved and level-lost popups matter; any other screen that opens is ignored.
    const bool solved = screen == &popup;
    if (!solved && screen != &game.GetLevelLostScreen()) return;
    // The text comes with the year's popup, once.
    if (GetGuard().GetTutorScreen().GetBalloon() == nullptr) ShowText();
    // The level-lost popup gets only the text: no placement and no arrows.
    if (!solved) return;
    // The popup is placed again above the balloon, which came after it, and the text's arrow points into it.
    KeepPopupAboveBalloon();
    popup.Fill();
    // Fill runs before the arrows are placed. The popup's translation is passed so the stage-1
    // arrows sit on the popup where it actually stands.
    ShowLessonArrows(GetLesson(), GetGuard(), 1, popup.GetTranslation());
}

// For example, with m_level 3 the lesson ends when the level index becomes 4.
bool TutorLessonRunnerSolved::IsFinished() { return Game().GetLevelIndex() > m_level; }

// ---------------------------------------------------------------------------------------------------------------
// Harbour
// ---------------------------------------------------------------------------------------------------------------

TutorLessonRunnerHarbor1::~TutorLessonRunnerHarbor1() { StopListening(); }

void TutorLessonRunnerHarbor1::Start() {
    TutorLessonRunnerSimple::Start();
    // Levels 1–10 map to decade 1 and 11–20 to decade 2. For example, index 11 gives (10)/10+1 =
    // 2, and index 10 gives 9/10+1 = 1.
    const int decade = (Game().GetLevelIndex() - 1) / 10 + 1;
    const vux::RefCounterPtr<CityCore::DecadeBuilding> landmark = Game().GetBuildingOffice()->GetDecadeBuilding(decade);
    // With no landmark for the decade, there is nothing to show and the lesson ends at once.
    if (!landmark) {
        m_done = true;
        return;
    }
    const CityCore::FloatPair place = landmark->GetButtonPosition();
    GetGuard().ScrollMapTo(vux::Vec2F(place.first + 100.0f, place.second));
    // If the actor already has a landmark task, the clock runs and no arrow is drawn. Otherwise a
    // click arrow sits at (-30, -20) from the landmark's button.
    if (Game().GetActor() && Game().GetActor()->HasDecadeBuildingTask())
        Clock().SetStopped(false);
    else
        GetGuard().GetArrowsScreen().AddMapArrow(ArrowKind::Click, ArrowDirection::East,
                                                 vux::Vec2F(place.first - 30.0f, place.second - 20.0f));
    // The relay's events drive the lesson: PartRequested releases the clock and clears the arrows,
    // and PartCompleted finishes the lesson.
    Game().GetBuildingOffice()->GetDecadeRelay().GetEvents().AddEventSink(this);
    m_listening = true;
}

void TutorLessonRunnerHarbor1::StopListening() {
    if (!m_listening) return;
    m_listening = false;
    Game().GetBuildingOffice()->GetDecadeRelay().GetEvents().RemoveEventSink(this);
}

void TutorLessonRunnerHarbor1::PartRequested(CityCore::DecadeBuilding* /*building*/, bool& /*accepted*/) {
    // The request itself is neither accepted nor refused here, since `accepted` is left untouched.
    Clock().SetStopped(false);
    GetGuard().GetArrowsScreen().ClearControlArrows();
    GetGuard().GetArrowsScreen().ClearMapArrows();
}

void TutorLessonRunnerHarbor1::PartCompleted(CityCore::DecadeBuilding* /*building*/) { m_done = true; }

void TutorLessonRunnerHarbor1::Stop() {
    // The base Stop clears arrows and text and restarts the clock before the relay subscription
    // goes.
    TutorLessonRunnerSimple::Stop();
    StopListening();
}

} // namespace Tidewell
