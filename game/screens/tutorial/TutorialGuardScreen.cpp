// Tidewell::TutorialGuardScreen: runs the tutorial's lessons over the game screen and guards the player's input.
#include "game/screens/tutorial/TutorialGuardScreen.h"

#include "core/SettingValue.h"
#include "display/image/WorldProjection.h"
#include "display/window/MouseInput.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/GroundScroller.h"
#include "game/cityview/TutorScreen.h"
#include "game/cityview/heroine/GirlDrawer.h"
#include "game/screens/GameScreen.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/CityUISlider.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/popups/LevelSolvedScreen.h"
#include "game/screens/popups/PauseMenuScreen.h"
#include "game/screens/tutorial/LessonDisplay.h"
#include "game/screens/tutorial/LessonRunnerTable.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/runners/TutorLessonRunner.h"
#include "model/city/TutorMode.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/ScreenTransition.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TControlList.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TTavoSound.h"

namespace Tidewell {

namespace {

constexpr const wchar_t* kHeroineLessonId = L"nora";

// A refused click's sign plays its frames once and goes: its layout need not fade it out, and a sign that stayed
// would sit on the screen long after the click, wherever the map has scrolled since.
class DeniedMarkerEffect : public vux::FadingEffect {
public:
    explicit DeniedMarkerEffect(vux::TSpriteAni* animation) : vux::FadingEffect(animation), m_animation(animation) {}
    bool IsAlive() override {
        return m_animation->GetSprite()->GetAlpha() > 0.0f && !m_animation->GetAnimation()->IsFinished();
    }

private:
    vux::TSpriteAni* m_animation; // held through the base
};

// Brings the lesson's text back when the hint that stood in for it ends.
class LessonTextRestorer : public TutorBalloonCloseHandler {
public:
    LessonTextRestorer(TutorialGuardScreen& guard, const TutorLessonRunner* runner)
        : m_guard(&guard), m_runner(runner) {}
    void TextClosed() override { m_guard->LessonHintEnded(m_runner); }

private:
    TutorialGuardScreen* m_guard;      // the guard outlives its tutor panel's texts
    const TutorLessonRunner* m_runner; // compared only, never followed
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------------------------

TutorialGuardScreen::TutorialGuardScreen(vux::ScreenManager& manager, GameScreen& gameScreen,
                                         vux::LoadProgress progress)
    : vux::TScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindScreen), manager.GetRootScreen()->GetContext(),
                   progress.SubRange(0.0f, 0.1f, "Guard")),
      m_screenManager(&manager),
      m_gameScreen(&gameScreen) {
    LoadTutorialScript(m_lessons);
    m_tutorScreen = vux::ScreenRefCounterPtr<TutorScreen>(new TutorScreen(
        &gameScreen.GetGame(), &manager, TutorPanelKind::Tutorial, progress.SubRange(0.1f, 0.5f, "Tutor panel")));
    m_arrowsScreen = vux::ScreenRefCounterPtr<TutorArrowsScreen>(
        new TutorArrowsScreen(&gameScreen.GetCityScreen(), progress.SubRange(0.5f, 1.0f, "Tutorial arrows")));
    m_deniedAnimation = vux::RequireTObject<vux::TSpriteAni>(GetTObjectList(), L"Denied");
    // Only copies of it play, at the places of refused clicks.
    GetTObjectList().Remove(m_deniedAnimation.Get());
    vux::FindTObject(GetTObjectList(), L"AutoMapScroll", m_autoScrollSound);

    gameScreen.GetGame().AddEventSink(this);
    manager.GetScreenEventSource().AddEventSink(this);
    m_keyboardBlock.AddEventSink(this);
    Subscribe(gameScreen, true);
}

TutorialGuardScreen::~TutorialGuardScreen() {
    StopLessons();
    m_keyboardBlock.RemoveEventSink(this);
    m_screenManager->GetScreenEventSource().RemoveEventSink(this);
    if (m_gameScreen) {
        m_gameScreen->GetGame().RemoveEventSink(this);
        Subscribe(*m_gameScreen, false);
    }
}

void TutorialGuardScreen::Subscribe(GameScreen& gameScreen, bool subscribe) {
    CityCore::GroundScroller& scroller = gameScreen.GetCityScreen().GetScroller();
    vux::TControlList* controls = nullptr;
    if (StatisticsScreen* statistics = gameScreen.GetHud().GetStatisticsScreen())
        controls = &statistics->GetTObjectList().GetControlList();
    if (subscribe) {
        scroller.AddEventSink(this);
        if (controls) controls->AddEventSink(this);
    } else {
        scroller.RemoveEventSink(this);
        if (controls) controls->RemoveEventSink(this);
    }
}

CityCore::PlayCity& TutorialGuardScreen::GetGame() const { return m_gameScreen->GetGame(); }

CityScreen& TutorialGuardScreen::GetCityScreen() const { return m_gameScreen->GetCityScreen(); }

StatisticsScreen* TutorialGuardScreen::GetStatisticsScreen() const {
    return m_gameScreen->GetHud().GetStatisticsScreen();
}

vux::TButton* TutorialGuardScreen::FindSkipButton() const {
    StatisticsScreen* statistics = GetStatisticsScreen();
    vux::RefCounterPtr<vux::TButton> skip;
    if (statistics == nullptr || !vux::FindTObjectRecursive(statistics->GetTObjectList(), L"SkipTutor", skip))
        return nullptr;
    return skip.Get();
}

// ---------------------------------------------------------------------------------------------------------------
// Lessons
// ---------------------------------------------------------------------------------------------------------------

vux::RefCounterPtr<TutorLesson> TutorialGuardScreen::GetCurrentLesson() const {
    return FindLessonToResume(m_lessons, GetGame().GetTutorMode()->GetLessonId());
}

void TutorialGuardScreen::AdvanceLesson(const TutorLesson* next) {
    CityCore::TutorMode& tutor = *GetGame().GetTutorMode();
    tutor.SetLessonId(NextSavedLessonId(tutor.GetLessonId(), next));
    if (next == nullptr) UpdateStatisticsTutorLayout();
}

void TutorialGuardScreen::ReplaceRunner(const vux::RefCounterPtr<TutorLesson>& lesson) {
    // The new runner is held before the old one goes.
    const vux::RefCounterPtr<TutorLessonRunner> runner = CreateLessonRunner(this, lesson);
    m_runner = runner;
    if (m_runner) m_runner->Start();
}

void TutorialGuardScreen::StopRunner(TutorLessonRunner& runner) {
    m_hintedRunner = nullptr;
    runner.Stop();
}

void TutorialGuardScreen::SetLessonHintPresenter(bool on) {
    if (!m_gameScreen) return;
    CityObjects& objects = GetCityScreen().GetCityContext().GetCityObjects();
    if (on)
        objects.SetLessonHintPresenter(this);
    else if (objects.GetLessonHintPresenter() == this)
        objects.SetLessonHintPresenter(nullptr);
}

void TutorialGuardScreen::ShowLessonHint(const vux::MessageDescription& message) {
    if (!m_runner) return;
    // A lesson whose text is up gets it back after the hint; one without (a pause, a text already closed) does not.
    const bool textUp = m_tutorScreen->GetBalloonPopupKey() != -1 && m_tutorScreen->GetPanelPopupKey() != -1;
    if (textUp && m_hintedRunner == nullptr) m_hintedRunner = m_runner.Get();
    vux::RefCounterPtr<TutorBalloonCloseHandler> restorer;
    if (m_hintedRunner != nullptr) restorer = new LessonTextRestorer(*this, m_hintedRunner);
    // Nora speaks the hint as she speaks the lessons: the lessons' balloon has no room for a header.
    vux::MessageDescription spoken = message;
    spoken.Header.clear();
    m_tutorScreen->ShowText(spoken, kLessonHintSeconds, true, false, restorer.Get());
}

void TutorialGuardScreen::LessonHintEnded(const TutorLessonRunner* runner) {
    if (runner == nullptr || runner != m_hintedRunner || m_runner.Get() != runner) return;
    m_hintedRunner = nullptr;
    m_runner->ShowText();
}

vux::RefCounterPtr<TutorLesson> TutorialGuardScreen::FindEndOfYearOver(const TutorLesson& lesson) const {
    int level = 0;
    vux::RefCounterPtr<TutorLesson> end = FindYearEndLesson(m_lessons, lesson, level);
    if (!end || end.Get() == &lesson) return nullptr;
    const CityCore::PlayCity& game = GetGame();
    const bool over = level < game.GetLevelIndex() || (level == game.GetLevelIndex() && game.IsLevelEndHandled());
    return over ? end : nullptr;
}

void TutorialGuardScreen::MoveOn(TutorLessonRunner& finished, const vux::RefCounterPtr<TutorLesson>& next) {
    StopRunner(finished);
    AdvanceLesson(next.Get());
    ReplaceRunner(next);
    UpdateHeroineVisibility();
}

void TutorialGuardScreen::StartCurrentLesson() {
    if (m_runner) StopRunner(*m_runner);
    vux::RefCounterPtr<TutorLesson> lesson = GetCurrentLesson();
    // A lesson of a year that is over (a game saved as its year ended under the lesson) is not given again.
    const vux::RefCounterPtr<TutorLesson> end = lesson ? FindEndOfYearOver(*lesson) : vux::RefCounterPtr<TutorLesson>();
    if (end) {
        AdvanceLesson(end.Get());
        lesson = end;
    }
    ReplaceRunner(lesson);
    if (m_runner) {
        UpdateStatisticsTutorLayout();
        if (m_guardOverlayKey == -1) m_guardOverlayKey = m_screenManager->AddOverlay(this);
        m_tutorScreen->OpenPanel();
        SetLessonHintPresenter(true);
    }
    UpdateHeroineVisibility();
}

void TutorialGuardScreen::RequestLessonStart() {
    if (m_runner || !GetCurrentLesson()) return;
    m_lessonStartPending = true;
    // Idle, the guard gets no frames: its overlay entry gives it one to look from.
    if (m_guardOverlayKey == -1) m_guardOverlayKey = m_screenManager->AddOverlay(this);
}

bool TutorialGuardScreen::StartPendingLesson() {
    // A popup run over the game screen leaves it inactive until the popup has gone: the lesson, its allowed controls
    // and its keyboard block must not come back above the popup.
    if (m_gameScreen->IsShown() && !m_gameScreen->IsActive()) return false;
    m_lessonStartPending = false;
    if (m_gameScreen->IsShown())
        StartCurrentLesson();
    else
        StopLessons();
    return true;
}

void TutorialGuardScreen::StopLessons() {
    m_lessonStartPending = false;
    if (m_runner) {
        const vux::RefCounterPtr<TutorLessonRunner> runner = std::move(m_runner);
        m_runner.Reset();
        StopRunner(*runner);
    }
    SetLessonHintPresenter(false);
    if (m_guardOverlayKey != -1) {
        const std::int32_t key = m_guardOverlayKey;
        m_guardOverlayKey = -1;
        m_screenManager->RemoveOverlay(key);
    }
    m_tutorScreen->ClosePanel();
    if (m_arrowsOverlayKey != -1) {
        const std::int32_t key = m_arrowsOverlayKey;
        m_arrowsOverlayKey = -1;
        m_screenManager->RemoveOverlay(key);
    }
}

void TutorialGuardScreen::RunLessons(float seconds) {
    // Hold this screen: a lesson's end may take it out of its layer.
    const vux::RefCounterPtr<TutorialGuardScreen> self(this);
    while (m_runner) {
        const vux::RefCounterPtr<TutorLessonRunner> runner = m_runner;
        // The year ended under a lesson that let its time run: the rest of the year's lessons give way to the one that
        // sees it out, so that its popup takes its buttons at once and no stale text stays above it.
        if (const vux::RefCounterPtr<TutorLesson> end = FindEndOfYearOver(runner->GetLesson())) {
            MoveOn(*runner, end);
            continue;
        }
        runner->Update(seconds);
        if (!runner->IsFinished()) return;
        MoveOn(*runner, GetNextLesson(m_lessons, &runner->GetLesson()));
        // A lesson finished at once is passed over in the same frame, without more time.
        seconds = 0.0f;
    }
    StopLessons();
}

void TutorialGuardScreen::UpdateStatisticsTutorLayout() {
    if (StatisticsScreen* statistics = GetStatisticsScreen())
        statistics->SetTutorMode(GetGame().GetTutorMode()->GetLessonId() != CityCore::TutorMode::kTutorOverMarker);
}

void TutorialGuardScreen::UpdateHeroineVisibility() {
    m_heroineHidden = m_runner && CompareLessonOrder(m_lessons, m_runner->GetLesson().GetId(), kHeroineLessonId) < 0;
    if (!m_gameScreen) return;
    if (GirlDrawer* girl = GetCityScreen().GetCityDrawer().GetGirlDrawer()) girl->SetHidden(m_heroineHidden);
}

void TutorialGuardScreen::SetSkipButtonBlink(bool on) {
    if (on) {
        vux::RefCounterPtr<vux::SettingsNode> properties = GetProperties();
        m_skipBlinkSpeed = vux::ReadSettingValue<float>(*properties, L"SkipButtonBlinkSpeed", 1.0f);
        return;
    }
    m_skipBlinkSpeed = 0.0f;
    m_skipBlinkOpacity = 1.0f;
    ApplySkipButtonsOpacity();
}

void TutorialGuardScreen::BlinkSkipButtons(float seconds) {
    // A saw-tooth from 1 down to 0, as long as the lesson wants the way out noticed.
    m_skipBlinkOpacity -= m_skipBlinkSpeed * seconds;
    if (m_skipBlinkOpacity <= 0.0f) m_skipBlinkOpacity = 1.0f;
    ApplySkipButtonsOpacity();
}

void TutorialGuardScreen::ApplySkipButtonsOpacity() {
    if (vux::TButton* skip = FindSkipButton()) skip->SetOpacity(m_skipBlinkOpacity);
    if (m_tutorScreen) m_tutorScreen->GetNextButton().SetOpacity(m_skipBlinkOpacity);
}

void TutorialGuardScreen::ScrollMapTo(const vux::Vec2F& point) {
    GetCityScreen().GetScroller().ScrollTo(CityCore::ScrollMode::Tutor, point);
    if (m_autoScrollSound && !m_autoScrollSoundPlaying && IsActive()) {
        m_autoScrollSound->Start();
        m_autoScrollSoundPlaying = m_autoScrollSound->IsPlaying();
    }
}

void TutorialGuardScreen::AutoScrollFinished(CityCore::GroundScroller* /*scroller*/) {
    if (!m_autoScrollSound) return;
    m_autoScrollSound->Stop();
    m_autoScrollSoundPlaying = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------------------------------

void TutorialGuardScreen::AddArrowsWhenTheirScreensAreUp() {
    if (m_arrowsOverlayKey != -1 || m_tutorScreen->GetPanelPopupKey() == -1) return;
    CityUIScreen& hud = m_gameScreen->GetHud();
    const CityUISlider& slider = hud.GetSlider();
    const bool hudOut = slider.GetDirection() > 0.0f && slider.GetProgress() >= 1.0f;
    ChangeBuildingScreen* change = hud.GetChangeBuildingScreen();
    const bool changeUp = change != nullptr && change->IsActive();
    const bool solvedUp = m_gameScreen->GetLevelSolvedScreen().IsActive();
    if (hudOut || changeUp || solvedUp) m_arrowsOverlayKey = m_screenManager->AddOverlay(m_arrowsScreen.Get());
}

void TutorialGuardScreen::Update() {
    if (m_lessonStartPending && !StartPendingLesson()) return;
    const float seconds = GetClock().Delta;
    RunLessons(seconds);
    vux::UpdateFadingEffects(m_deniedMarkers);
    if (m_skipBlinkSpeed != 0.0f) BlinkSkipButtons(seconds);
    AddArrowsWhenTheirScreensAreUp();
    vux::TScreen::Update();
}

void TutorialGuardScreen::Draw() {
    vux::UpdateFadingEffects(m_deniedMarkers);
    vux::DrawFadingEffects(m_deniedMarkers);
    vux::TScreen::Draw();
}

void TutorialGuardScreen::OnDeactivated() {
    vux::ClearFadingEffects(m_deniedMarkers);
    vux::TScreen::OnDeactivated();
}

// ---------------------------------------------------------------------------------------------------------------
// Input and events
// ---------------------------------------------------------------------------------------------------------------

void TutorialGuardScreen::ButtonUp(vux::MouseInput& input, const vux::MouseButtonEvent& event) {
    vux::TScreen::ButtonUp(input, event);
    if (!m_runner || !m_runner->IsClickDenied(event.Info)) return;
    vux::WorldProjection* projection = GetWorldProjection();
    if (projection == nullptr) return;
    // The marker stands where the click was, in this screen's world (the window may be scaled).
    const vux::Vec2F point = vux::WorldProjection::ScreenToWorld(
        event.Info.X, event.Info.Y, vux::WorldProjection::GetMapping(GetContext().GetWindow(), *projection));
    const vux::RefCounterPtr<vux::TObject> copy(m_deniedAnimation->Clone());
    auto* marker = dynamic_cast<vux::TSpriteAni*>(copy.Get());
    if (marker == nullptr) return;
    vux::GraphicPlacement& placement = marker->GetSprite()->GetPlacement();
    placement.HorizontalAnchor = vux::AnchorNone;
    placement.VerticalAnchor = vux::AnchorNone;
    placement.Position = point;
    m_deniedMarkers.emplace_back(new DeniedMarkerEffect(marker));
}

void TutorialGuardScreen::Click(vux::TButton* button) {
    if (button == nullptr || button->GetName() != L"SkipTutor") return;
    StopLessons();
    AdvanceLesson(nullptr);
    UpdateHeroineVisibility();
}

void TutorialGuardScreen::StateChanged(CityCore::PlayCity* /*city*/, int flags) {
    // Only a loaded game (code 7) restarts the lesson it was saved in.
    if ((flags & 1) == 0) return;
    if (m_runner) StartCurrentLesson();
    UpdateStatisticsTutorLayout();
}

void TutorialGuardScreen::TransitionBegan(vux::Screen* screen, vux::RefCounterPtr<vux::ScreenTransition> transition) {
    if (!transition || !transition->IsOpening()) return;
    if (screen == m_gameScreen.Get())
        StartCurrentLesson();
    else if (dynamic_cast<PauseMenuScreen*>(screen) != nullptr)
        StopLessons();
}

void TutorialGuardScreen::TransitionEnded(vux::Screen* /*screen*/,
                                          vux::RefCounterPtr<vux::ScreenTransition> transition) {
    if (!transition || transition->IsOpening()) return;
    if (m_gameScreen->IsActive()) RequestLessonStart();
}

void TutorialGuardScreen::Activated(vux::Screen* screen) {
    if (screen == m_gameScreen.Get()) RequestLessonStart();
}

void TutorialGuardScreen::Closing(vux::Screen* screen) {
    if (screen == m_gameScreen.Get()) StopLessons();
}

void TutorialGuardScreen::Replaced(vux::Screen* oldScreen, vux::Screen* replacement) {
    if (oldScreen != m_gameScreen.Get()) return;
    auto* newGame = dynamic_cast<GameScreen*>(replacement);
    if (newGame == nullptr) return;
    Subscribe(*m_gameScreen, false);
    Subscribe(*newGame, true);
}

void TutorialGuardScreen::EscapePressed() {
    GetGame().FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &GetGame());
}

void TutorialGuardScreen::Reload(vux::LoadProgress progress) {
    const bool running = static_cast<bool>(m_runner);
    StopLessons();
    const vux::RefCounterPtr<TutorialGuardScreen> replacement(
        new TutorialGuardScreen(*m_screenManager, *m_gameScreen, std::move(progress)));
    Replace(replacement.Get());
    if (running) replacement->StartCurrentLesson();
}

} // namespace Tidewell
