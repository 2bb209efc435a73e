#pragma once
// Tidewell::test::TutorialPlayer: plays the tutorial of a headless run as a person would, frame by frame, by
// following the lessons' texts and arrows with the mouse.

#include <memory>
#include <string>
#include <vector>

#include "display/image/Vec2.h"
#include "display/window/MouseOverInfo.h"
#include "game/screens/testing/ClickPlacer.h"
#include "game/screens/testing/MapClicks.h"

namespace CityCore::sim {
class GreedyPolicy;
class SimDriver;
} // namespace CityCore::sim

namespace vux::test {
class HeadlessPlatform;
} // namespace vux::test

namespace Tidewell {
class TidewellGame;
struct TutorArrow;
} // namespace Tidewell

namespace Tidewell::test {

// Once a frame, Play looks at the current lesson and does what it asks: closes a text that may be closed with the
// tutor panel's Next button, clicks where a click arrow points (moves the mouse where a plain one points), places the
// building taken from the build menu where the lesson's map arrow points (which must be the lesson's "BuildCell"),
// clicks a colour button beside a building waiting for one
// and answers the firework of a solved level. Between its actions it lets time run. In the goals lessons, which leave
// the year to the player, the simulation's greedy player decides what to build, placed with the mouse all the same.
class TutorialPlayer {
public:
    TutorialPlayer(vux::test::HeadlessPlatform& platform, TidewellGame& game);
    ~TutorialPlayer();
    TutorialPlayer(const TutorialPlayer&) = delete;
    TutorialPlayer& operator=(const TutorialPlayer&) = delete;

    // One frame of play; true once the tutorial is over (no lesson runs and the saved lesson id is the end marker)
    // or when the play failed (GetFailure).
    bool Play();

    bool IsOver() const;
    // The lesson ids in the order their runners were seen, each once per run of the lesson.
    const std::vector<std::wstring>& GetSeenLessons() const { return m_seen; }
    // What went wrong first; empty when nothing did.
    const std::string& GetFailure() const { return m_failure; }
    // One line per action, with the lesson it was made in.
    const std::vector<std::string>& GetLog() const { return m_log; }
    const ClickPlacer* GetPlacer() const { return m_placer.get(); }

private:
    bool Act(const std::wstring& lessonId);
    void StartLesson(const std::wstring& lessonId);
    // One frame of the greedy player while a goals lesson runs with its text closed; false when it failed.
    bool PlayTowardsGoals();
    void NoteCityState();
    // No arrow of the lesson lies over a text the build menu shows (the choices' names and prices, the tooltip's
    // figures): the player must be able to read what the lesson points at. False (a failure) when one does.
    bool CheckArrowsBesideTexts();
    bool CloseText();
    bool FollowControlArrows();
    bool ChooseColour();
    bool PlaceOnBuildCell();
    void ClickAt(vux::MousePoint point, const std::string& what);
    vux::MousePoint ControlArrowTip(const TutorArrow& arrow) const;
    void Note(const std::string& line);
    bool Fail(const std::string& why);

    vux::test::HeadlessPlatform& m_platform;
    TidewellGame& m_game;
    std::unique_ptr<ClickPlacer> m_placer;
    std::unique_ptr<MapClicks> m_map;
    int m_colourScrolls = 0;
    int m_signFrames = 0;
    std::unique_ptr<CityCore::sim::GreedyPolicy> m_policy;
    std::unique_ptr<CityCore::sim::SimDriver> m_driver;
    std::vector<std::wstring> m_seen;
    const void* m_runner = nullptr;
    int m_lessonFrames = 0;
    int m_quietFrames = 0;
    bool m_fireworkAnswered = false;
    vux::MousePoint m_hovered{-1, -1};
    std::string m_failure;
    std::vector<std::string> m_log;
};

} // namespace Tidewell::test
