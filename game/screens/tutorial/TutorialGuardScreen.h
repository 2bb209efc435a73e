#pragma once
// Tidewell::TutorialGuardScreen: runs the tutorial's lessons over the game screen and guards the player's input.

#include <string>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/GroundScrollerEventSink.h"
#include "game/screens/tutorial/TutorInputGuards.h"
#include "game/screens/tutorial/TutorScript.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/FadingEffect.h"

namespace vux {
class ScreenManager;
class TButton;
class TSpriteAni;
class TTavoSound;
} // namespace vux

namespace Tidewell {

class CityScreen;
class GameScreen;
class StatisticsScreen;
class TutorArrowsScreen;
class TutorLessonRunner;
class TutorScreen;

// Idle until the game screen opens; then it runs the current lesson's runner from the overlay layer, with the
// tutor panel in the popup layer, until the last lesson ends, the player skips the tutorial, the pause menu opens or
// the game screen closes. Progress lives in the running game's tutorial state (its lesson id).
class TutorialGuardScreen : public vux::TScreen,
                            public CityCore::PlayCityEventSink,
                            public vux::ScreenEventSink,
                            public TutorKeyboardBlockEventSink,
                            public CityCore::GroundScrollerEventSink,
                            public LessonHintPresenter {
public:
    // How long a hint stands in for the lesson's text before the text comes back.
    static constexpr float kLessonHintSeconds = 10.0f;

    static constexpr const wchar_t* LayoutPath = L"project/Screens/Tutor/Screens/Guard";

    // Raises the missing-object error when the layout lacks the "Denied" animation.
    TutorialGuardScreen(vux::ScreenManager& manager, GameScreen& gameScreen, vux::LoadProgress progress);
    ~TutorialGuardScreen() override;

    // The lesson the running game's tutorial state names (the first one for a new game), or null.
    vux::RefCounterPtr<TutorLesson> GetCurrentLesson() const;
    // Records `next` as the lesson to resume (when it may be), or the end of the tutorial when there is none.
    void AdvanceLesson(const TutorLesson* next);
    void StartCurrentLesson();
    // Stops the runner and takes the guard, the tutor panel and the arrows out of the layers.
    void StopLessons();
    // Moves the runner on, and on through every lesson that is finished at once.
    void RunLessons(float seconds);
    void UpdateStatisticsTutorLayout();
    // The heroine is hidden while a lesson before "nora" runs.
    void UpdateHeroineVisibility();
    void SetSkipButtonBlink(bool on);
    void ScrollMapTo(const vux::Vec2F& point);

    void Reload(vux::LoadProgress progress) override;
    void Update() override;
    void Draw() override;
    void ButtonUp(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    // The statistics panel's "SkipTutor" ends the tutorial.
    void Click(vux::TButton* button) override;

    using vux::TScreen::StateChanged;
    void StateChanged(CityCore::PlayCity* city, int flags) override;
    void Closing(vux::Screen* screen) override;
    // The game screen active again after a popup: its lesson comes back in the next frame that finds no popup over
    // it (a popup's button may open the next popup as soon as its own has closed, and the popup's closing
    // transition may end before the screen below is active).
    void Activated(vux::Screen* screen) override;
    void TransitionBegan(vux::Screen* screen, vux::RefCounterPtr<vux::ScreenTransition> transition) override;
    void TransitionEnded(vux::Screen* screen, vux::RefCounterPtr<vux::ScreenTransition> transition) override;
    void Replaced(vux::Screen* oldScreen, vux::Screen* replacement) override;
    void EscapePressed() override;
    void AutoScrollFinished(CityCore::GroundScroller* scroller) override;
    // A hint for the player's trouble (a refused placement, falling attractivity) in the tutor panel, in place of the
    // lesson's text, which comes back when the hint is closed or its time is up.
    void ShowLessonHint(const vux::MessageDescription& message) override;
    // Called when the hint that stood in for `runner`'s text ends.
    void LessonHintEnded(const TutorLessonRunner* runner);

    vux::ScreenManager& GetScreenManager() const { return *m_screenManager; }
    GameScreen& GetGameScreen() const { return *m_gameScreen; }
    CityCore::PlayCity& GetGame() const;
    CityScreen& GetCityScreen() const;
    TutorScreen& GetTutorScreen() const { return *m_tutorScreen; }
    TutorArrowsScreen& GetArrowsScreen() const { return *m_arrowsScreen; }
    TutorKeyboardBlock& GetKeyboardBlock() { return m_keyboardBlock; }
    TutorMouseInputEventFilter& GetMouseFilter() { return m_mouseFilter; }
    const TutorLessonList& GetLessons() const { return m_lessons; }
    TutorLessonRunner* GetRunner() const { return m_runner.Get(); }
    float GetSkipBlinkSpeed() const { return m_skipBlinkSpeed; }
    bool IsHeroineHidden() const { return m_heroineHidden; }
    std::int32_t GetGuardOverlayKey() const { return m_guardOverlayKey; }
    std::int32_t GetArrowsOverlayKey() const { return m_arrowsOverlayKey; }
    const vux::FadingEffectList& GetDeniedMarkers() const { return m_deniedMarkers; }

protected:
    void OnDeactivated() override;

private:
    StatisticsScreen* GetStatisticsScreen() const;
    vux::TButton* FindSkipButton() const;
    void Subscribe(GameScreen& gameScreen, bool subscribe);
    // Replaces the runner by one for `lesson` (or none) and starts it.
    void ReplaceRunner(const vux::RefCounterPtr<TutorLesson>& lesson);
    // Every runner stops here: a hint over its text must not bring the text back once the lesson is over.
    void StopRunner(TutorLessonRunner& runner);
    // Stops `finished` and starts `next` (or none), recorded as the lesson to resume.
    void MoveOn(TutorLessonRunner& finished, const vux::RefCounterPtr<TutorLesson>& next);
    // The lesson that sees out the year `lesson` belongs to, when that year is over (its end shown, or a later year
    // under way) and `lesson` is not that one; else null.
    vux::RefCounterPtr<TutorLesson> FindEndOfYearOver(const TutorLesson& lesson) const;
    void SetLessonHintPresenter(bool on);
    // The current lesson starts in the next frame in which no popup covers the game screen.
    void RequestLessonStart();
    // False while a popup covers the game screen; else starts the pending lesson (or gives it up when the game
    // screen has gone).
    bool StartPendingLesson();
    void AddArrowsWhenTheirScreensAreUp();
    void BlinkSkipButtons(float seconds);
    // The skip button and the tutor panel's Next at the blink's opacity.
    void ApplySkipButtonsOpacity();

    vux::RefCounterPtr<vux::ScreenManager> m_screenManager;
    vux::ScreenRefCounterPtr<GameScreen> m_gameScreen;
    vux::ScreenRefCounterPtr<TutorScreen> m_tutorScreen;
    vux::ScreenRefCounterPtr<TutorArrowsScreen> m_arrowsScreen;
    TutorLessonList m_lessons;
    vux::RefCounterPtr<TutorLessonRunner> m_runner;
    std::int32_t m_guardOverlayKey = -1;
    std::int32_t m_arrowsOverlayKey = -1;
    vux::RefCounterPtr<vux::TSpriteAni> m_deniedAnimation;
    vux::FadingEffectList m_deniedMarkers;
    float m_skipBlinkSpeed = 0.0f;
    float m_skipBlinkOpacity = 1.0f;
    vux::RefCounterPtr<vux::TTavoSound> m_autoScrollSound;
    bool m_autoScrollSoundPlaying = false;
    bool m_heroineHidden = false;
    bool m_lessonStartPending = false;
    TutorMouseInputEventFilter m_mouseFilter;
    TutorKeyboardBlock m_keyboardBlock;
    // The runner whose text a hint stands in for, or null.
    const TutorLessonRunner* m_hintedRunner = nullptr;
};

} // namespace Tidewell
