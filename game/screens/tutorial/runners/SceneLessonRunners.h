#pragma once
// The runners of lessons about the scene: meeting the heroine, a solved year, and the decade's landmark.

#include "game/cityview/GroundScrollerEventSink.h"
#include "game/screens/tutorial/runners/TextLessonRunners.h"
#include "model/buildings/DecadeBuilding.h"
#include "screens/core/ScreenEventSink.h"

namespace Tidewell {

// "nora": the map scrolls to the heroine, and an arrow points at her until the text is closed.
class TutorLessonRunnerCharacter : public TutorLessonRunnerSimple, public CityCore::GroundScrollerEventSink {
public:
    using TutorLessonRunnerSimple::TutorLessonRunnerSimple;
    ~TutorLessonRunnerCharacter() override;

    void Start() override;
    void Stop() override;
    void AutoScrollFinished(CityCore::GroundScroller* scroller) override;

    bool IsWaitingForScroll() const { return m_listening; }

private:
    void StopListening();

    bool m_listening = false;
};

// "solved1", "solved2": the year plays on to its end; the text, which names the arrow on the level-solved popup's
// Continue, comes with that popup and its stage-1 arrows (not during the firework before it); finished once the game
// has gone past the level.
class TutorLessonRunnerSolved : public TutorLessonRunnerSimple, public vux::ScreenEventSink {
public:
    // Said in place of the lesson's congratulation when the year was lost.
    static constexpr const wchar_t* kYearLostTextId = L"Tutorial/YearLost";

    TutorLessonRunnerSolved(TutorialGuardScreen* guard, const vux::RefCounterPtr<TutorLesson>& lesson, int level);
    ~TutorLessonRunnerSolved() override;

    // The year's popup, when it comes, keeps above the tutor's balloon as far as the screen allows; a popup already
    // up (the year ended under an earlier lesson) gets the lesson's text and arrows at once.
    void Start() override;
    // The lesson's text while the level-solved popup is up, the try-again text once the year is lost, else nothing.
    void ShowText() override;
    void Update(float seconds) override;
    void Stop() override;
    bool IsFinished() override;
    // The year's popup opened: the text comes with it; the level-solved popup's arrows move with it.
    void Opened(vux::Screen* screen) override;

    int GetLevel() const { return m_level; }

private:
    void StopListening();
    // The year's popup ends above the top of the tutor's balloon while the lesson's text is up.
    void KeepPopupAboveBalloon();
    // The year is over and its goals were missed: the tutor tells the player to try again, and points at nothing.
    bool IsYearLost() const;

    int m_level;
    bool m_listening = false;
};

// "harbor1": shows the decade's landmark and waits until a part of it has been built.
class TutorLessonRunnerHarbor1 : public TutorLessonRunnerSimple, public CityCore::DecadeBuildingEventSink {
public:
    using TutorLessonRunnerSimple::TutorLessonRunnerSimple;
    ~TutorLessonRunnerHarbor1() override;

    void Start() override;
    void Stop() override;
    bool IsFinished() override { return m_done; }
    void PartRequested(CityCore::DecadeBuilding* building, bool& accepted) override;
    void PartCompleted(CityCore::DecadeBuilding* building) override;

private:
    void StopListening();

    bool m_done = false;
    bool m_listening = false;
};

} // namespace Tidewell
