// Leaving the game at points off the main road of the first decade and coming back, through the real program run
// headless: by the pause menu's Leave → Main menu and Continue, and by the program ended (in order, or killed) and
// started again. What comes back is the city, the bank and the date saved, with a clock that runs or a popup that
// takes the mouse (and that Alt+Enter leaves up), and a way back to the menu. A kill at a year's end popup or at the
// leave question loses nothing; a decade button of a decade not reached starts nothing and keeps every saved state.
// From the last level won (reached by the level cheat), Continue leads to the game's ending, again and again, and the
// game is recorded once. A few telling points run with every build; all of them in the soak.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LoadDecadeScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/GreedyClickPlayer.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "game/screens/testing/SidePathPlayer.h"
#include "game/screens/testing/TutorialPlayer.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "game/screens/tutorial/runners/TutorLessonRunner.h"
#include "model/city/CityClock.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/Level.h"
#include "model/play/GameState.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/testing/HeadlessPlatform.h"
#include "screens/core/MessageDescription.h"
#include "testing/ChildRun.h"

// A namespace of its own: the test sources are compiled in batches.
namespace Tidewell::side_paths {
namespace {

using test::CityStand;
using test::SidePathPlayer;

// Frames for a new screen, lesson or popup to settle before the point counts as reached.
constexpr int kSettleFrames = 40;
// Greedy play up to the middle of a year: a year of the city is 2400 frames at this step.
constexpr double kPlayFrameSeconds = 0.25;
constexpr int kMidYearFrames = 300;
// A level of the second decade, where demolish mode opens.
constexpr int kSecondDecadeLevel = 12;
// The last level of the first decade: its won year starts the next decade.
constexpr int kFirstDecadeLastLevel = 10;
// The last level of the game, whatever its number.
constexpr int kLastLevel = -1;
// Continues of a won whole game, each leading to its ending.
constexpr int kEndingContinues = 3;

// How the player leaves at the point.
enum class Way { Menu, Ended, Killed };

// What the popup's own buttons (or the way back to the menu) leave saved, from the city as it stood at the point:
// the point itself, the next level's start, the level's saved start, or the saved game as it stands at the point.
enum class After { Same, NextLevel, LevelStart, SavedGame };

// The lessons of the default tutorial, in their order.
const char* const kLessons[] = {"welcome",   "nora",        "todos",      "bungalow2",  "bungalow3",
                                "bungalow4", "lifeguard1",  "lifeguard2", "lifeguard3", "goals1",
                                "solved1",   "diner1",      "diner2",     "lection5",   "bungalow5",
                                "diner3",    "recreation1", "goals2",     "solved2",    "hint"};

class SidePathTest;

struct SidePoint {
    std::string name;
    // Queues the steps that bring the first run to the point.
    std::function<void(SidePathTest&)> reach;
    After after = After::Same;
    // Leave by the popup's own button to the menu, not by Escape and Back.
    const wchar_t* menuButton = nullptr;
    // A kill at the point loses nothing: the popup says the town is saved, or the year's end is booked.
    bool killKeepsLeave = false;
    // The whole game is won at the point: coming back leads to its ending, not to play.
    bool wonGame = false;
};

class SidePathTest : public test::ProductProgramTest {
public:
    SidePathTest() { headless.QuietRendering = true; }

    vux::test::HeadlessPlatform& Headless() { return headless; }

    // "Play", the name of a new player, and the story skipped unless the point is in it.
    void NewPlayer(bool skipStory = true) {
        player.ClickMenu(L"Play");
        headless.WhenActive(test::kNewPlayerPath, [this] {
            headless.Type(L"Ann");
            headless.PressKey(vux::KeyCodeEnterMain);
        });
        if (skipStory) player.Click(test::kStoryIntroPath, L"Skip", 1200);
    }

    // Until the game screen is in play, its level-start popup closed with Escape.
    // Until the game screen is in play: its level-start popup closes by itself.
    void IntoPlay() {
        headless.Then({"in play", [this] { return player.IsPlaying(); }, {}, 1800});
    }

    // The running game taken to `level` by its typed level cheat, then in play again.
    void ToLevel(int level) {
        headless.Then({"the level cheat", {}, [this, level] {
                           game->GetMainGame()->ExecuteCheat(L"wobblefi" + std::to_wstring(level));
                       }});
        IntoPlay();
    }

    // The running game taken to the last level of the levels file by the level cheat, then in play again.
    void ToTheLastLevel() {
        headless.Then({"the level cheat to the last level", {}, [this] {
                           const int last =
                               CityCore::LevelDescriptionsFactory::Instance().GetLoader().GetLastLevelIndex();
                           game->GetMainGame()->ExecuteCheat(L"wobblefi" + std::to_wstring(last));
                       }});
        IntoPlay();
    }

    // Continue of the won whole game, again and again, each leading to its ending; then the one record of the game.
    void ComeBackToTheEnding(const std::string& where, const std::function<CityStand()>& expected) {
        for (int time = 1; time <= kEndingContinues; ++time)
            player.ContinueToTheEnding(where + ", Continue " + std::to_string(time), expected);
        player.CheckOneRecord(where, [expected] { return expected().balance; });
    }

    void Settle() {
        headless.AfterFrames(kSettleFrames, [] {});
    }

    // A new player past the tutorial, in play.
    void PastTheTutorial() {
        NewPlayer();
        SkipTheTutorial();
        IntoPlay();
    }

    // The tutorial played as its lessons ask until `lesson` runs.
    void UntilLesson(const std::string& lesson) {
        NewPlayer();
        auto tutor = std::make_shared<std::unique_ptr<test::TutorialPlayer>>();
        // A lesson may come and go under a level's start popup (the last one does): the point is then the first
        // moment of play after it.
        auto seen = std::make_shared<bool>(false);
        headless.Then({"the lesson " + lesson,
                       [this, tutor, lesson, seen] {
                           const TutorialGuardScreen* guard = game->GetTutorialGuard();
                           if (guard == nullptr) return false;
                           const bool playing = player.IsPlaying();
                           const TutorLessonRunner* runner = guard->GetRunner();
                           if (runner != nullptr && vux::WideToUtf8(runner->GetLesson().GetId()) == lesson)
                               *seen = true;
                           if (playing && *seen) return true;
                           // Once started, the tutorial's player goes on over the year's popups: their buttons are
                           // the solved lessons' own.
                           if (!*tutor) {
                               if (!playing) return false;
                               *tutor = std::make_unique<test::TutorialPlayer>(headless, *game);
                           }
                           if ((*tutor)->Play()) {
                               // Over after the lesson came: the point comes with play.
                               if (*seen && (*tutor)->GetFailure().empty()) return false;
                               player.Problem("the tutorial did not reach " + lesson + ": " + (*tutor)->GetFailure());
                               headless.CloseWindow();
                               return true;
                           }
                           return false;
                       },
                       [tutor] { tutor->reset(); }, 60 * 60 * 25});
        Settle();
    }

    // The greedy player plays by clicks for `frames` frames at the quick step.
    void PlayFor(int frames) {
        auto hands = std::make_shared<std::unique_ptr<test::GreedyClickPlayer>>();
        auto left = std::make_shared<int>(frames);
        headless.Then({"greedy play",
                       [this, hands, left] {
                           if (!*hands) {
                               headless.SetFrameSeconds(kPlayFrameSeconds);
                               *hands = std::make_unique<test::GreedyClickPlayer>(headless, *game);
                           }
                           (*hands)->Play();
                           return --*left <= 0;
                       },
                       [this, hands] {
                           for (const std::string& line : (*hands)->GetProblems()) player.Problem(line);
                           hands->reset();
                           headless.SetFrameSeconds(1.0 / 60.0);
                       },
                       frames + 10});
        IntoPlay();
    }

    // The level solved as the goals being met ends it, up to its result popup; the town taken to `townLevel` first when
    // one is given.
    void UntilYearSolved(int townLevel = 0) {
        PastTheTutorial();
        if (townLevel == kLastLevel)
            ToTheLastLevel();
        else if (townLevel > 0)
            ToLevel(townLevel);
        headless.Then({"the goals met", {}, [this] {
                           CityCore::Level& level = *game->GetMainGame()->GetLevel();
                           level.LevelSolved = true;
                           level.FireEvent(&CityCore::LevelEventSink::GoalsDoneChanged, &level);
                       }});
        headless.WhenActive(
            test::kFireworkPath, [this] { headless.PressKey(vux::KeyCodeSpace); }, 1200);
        headless.WhenActive(
            test::kLevelSolvedPath, [] {}, 600);
        Settle();
    }

    // The year run out with its goals unmet, up to the result popup.
    void UntilYearLost() {
        PastTheTutorial();
        headless.Then({"the year nearly over", {}, [this] {
                           CityCore::CityClock& clock = *game->GetMainGame()->GetClock();
                           clock.SetYearTime(clock.GetYearLength() - 1.0f);
                       }});
        headless.WhenActive(
            test::kLevelLostPath, [] {}, 1200);
        Settle();
    }

    // A popup of the pause menu opened while the tutorial's first lesson runs (or, past it, in play).
    void PausePopup(bool inTutorial, const wchar_t* button, const char* layout) {
        if (inTutorial)
            UntilLesson("welcome");
        else
            PastTheTutorial();
        headless.Then({"the pause menu asked for", [this] { return player.IsPlaying(); },
                       [this] { headless.PressKey(vux::KeyCodeEscape); }});
        headless.WhenActive(test::kPauseMenuPath, [] {});
        if (button != nullptr) {
            player.Click(test::kPauseMenuPath, button);
            headless.WhenActive(layout, [] {});
        }
        Settle();
    }

    // Every saved state of the per-user folder (its ".dat" files) and its bytes.
    std::map<std::string, std::string> SavedFiles() const {
        std::map<std::string, std::string> files;
        if (!std::filesystem::exists(UserFolder())) return files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(UserFolder())) {
            if (!entry.is_regular_file() || entry.path().extension() != ".dat") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[std::filesystem::relative(entry.path(), UserFolder()).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }

    static std::string FilesChanged(const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& after) {
        std::string text;
        for (const auto& [name, bytes] : before) {
            const auto found = after.find(name);
            if (found == after.end())
                text += name + " deleted; ";
            else if (found->second != bytes)
                text += name + " changed; ";
        }
        for (const auto& [name, bytes] : after)
            if (before.count(name) == 0) text += name + " new; ";
        return text;
    }

    // "Start a decade" with the decade button numbered `decade`, from a town of the second decade. A decade with a
    // saved state starts; one without (its button drawn as not reached) starts nothing and changes no saved file.
    void StartADecade(int decade) {
        PastTheTutorial();
        ToLevel(kSecondDecadeLevel);
        player.BackToMenu("play before the decade");
        player.ClickMenu(L"Play");
        // Queued once the menu is reached: queued with the script, the first start's own messages would take this
        // answer and the decade question would go unanswered.
        headless.Then({"the decade question to be answered Yes", {}, [this] {
                           headless.Answer(test::kMessagePopupPath,
                                           vux::ModalResult(vux::MessageResultYes, std::wstring()));
                       }});
        // No key answers either popup for the player: neither shows a choice.
        headless.WhenActive(test::kSelectGamePath, [] {});
        player.CheckKeysChooseOnlyTheShownChoice("the game selection");
        player.Click(test::kSelectGamePath, L"Decade");
        headless.WhenActive(test::kLoadDecadePath, [] {});
        player.CheckKeysChooseOnlyTheShownChoice("the decade popup");
        auto reached = std::make_shared<bool>(false);
        auto before = std::make_shared<std::map<std::string, std::string>>();
        headless.Then({"the decade buttons", [this] { return headless.Trace().IsActive(test::kLoadDecadePath); },
                       [this, decade, reached, before] {
                           *reached = CityCore::PlayCity::HasGameState(CityCore::GameStateId::Decade(decade));
                           *before = SavedFiles();
                           decidedAfter = *reached ? After::Same : After::SavedGame;
                       }});
        const std::wstring button = L"Decade" + std::to_wstring(decade);
        player.Click(test::kLoadDecadePath, button.c_str());
        auto frames = std::make_shared<int>(0);
        headless.Then(
            {"the decade started, or nothing",
             [this, reached, frames] { return *reached ? player.IsPlaying() : ++*frames >= 3 * kSettleFrames; },
             [this, reached, before, decade] {
                 if (*reached) return;
                 const std::string what = "the decade " + std::to_string(decade) + ", not reached: ";
                 const std::string changed = FilesChanged(*before, SavedFiles());
                 if (!changed.empty()) player.Problem(what + "its button changed the saved states: " + changed);
                 GameScreen* screen = game->GetGameScreen();
                 if (screen != nullptr && screen->IsShown()) player.Problem(what + "its button started play");
             },
             1800});
        Settle();
    }

    void RunTheGame(vux::test::HeadlessPlatform& platform) {
        game = std::make_unique<TidewellGame>();
        {
            vux::GameEngine engine(platform.Platform());
            engine.Run(*game);
        }
        player.Release();
        game.reset();
    }

    // The first run up to the point, where the city's stand is taken and the top popup tried; `then` follows.
    void ToThePoint(const SidePoint& point, const std::function<void()>& then) {
        player.Use(headless);
        point.reach(*this);
        headless.Then({"the point: " + point.name, {}, [this, point] {
                           CityCore::PlayCity& city = *game->GetMainGame();
                           atPoint = CityStand::Of(city);
                           switch (decidedAfter.value_or(point.after)) {
                           case After::Same:
                               leftSaved = atPoint;
                               break;
                           case After::NextLevel:
                               leftSaved = CityStand::NextLevelStart(atPoint);
                               break;
                           case After::LevelStart:
                               leftSaved = CityStand::SavedLevelStart(atPoint);
                               break;
                           case After::SavedGame:
                               leftSaved = CityStand::Saved();
                               break;
                           }
                       }});
        player.CheckPopupTakesClicks(point.name);
        then();
    }

    void Leave(const SidePoint& point, Way way) {
        switch (way) {
        case Way::Menu:
            ToThePoint(point, [&] {
                // Alt+Enter over the point's popup, on the way that leaves by its buttons (the other ways leave the
                // popup as it is up).
                player.CheckAltEnterKeepsPopup(point.name);
                player.CheckKeysChooseOnlyTheShownChoice(point.name);
                if (point.menuButton != nullptr) player.ClickOnTopPopup(point.menuButton);
                player.BackToMenu(point.name);
                // What the leave saved, read once the menu is reached: the point, up to the frames the leave took;
                // the return must come back to it exactly.
                auto saved = std::make_shared<CityStand>();
                headless.Then({"what the leave saved", {}, [this, saved, point] {
                                   *saved = CityStand::Saved();
                                   const std::string differences = saved->Differences(leftSaved, 1);
                                   if (!differences.empty())
                                       player.Problem(point.name + ": saved on the way out: " + differences);
                               }});
                if (point.wonGame) {
                    ComeBackToTheEnding(point.name + " left by the menu", [saved] { return *saved; });
                } else {
                    player.ContinueFromMenu();
                    player.CheckReturn(point.name + " left by the menu", [saved] { return *saved; });
                }
                player.ExitFromMenu();
            });
            RunTheGame(headless);
            EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
            return;
        case Way::Ended:
            ToThePoint(point, [&] { headless.Then({"the window closed", {}, [this] { headless.CloseWindow(); }}); });
            RunTheGame(headless);
            EXPECT_TRUE(headless.ScriptDone()) << headless.Trace().Text();
            break;
        case Way::Killed:
            if (!RunUntilKilled(point)) return;
            break;
        }
        // The program starts again on the same per-user folder and continues what it saved, read once the
        // program knows its players again (a killed run's players are on disk only).
        vux::test::HeadlessPlatform again;
        again.QuietRendering = true;
        player.Use(again);
        // A killed run leaves its guard file: the next start offers the crash report first. It shows neither Upload
        // nor Cancel as chosen, so no key may send the logs; Escape leaves it.
        if (way == Way::Killed) {
            again.WhenActive(
                test::kCrashReportPath, [] {}, 1200);
            player.CheckKeysChooseOnlyTheShownChoiceOn(test::kCrashReportPath, "the start after " + point.name);
            again.Then({"Escape on the crash report", {}, [&again] {
                            if (again.Trace().IsActive(test::kCrashReportPath)) again.PressKey(vux::KeyCodeEscape);
                        }});
        }
        AnswerTheFirstStart(again);
        auto saved = std::make_shared<CityStand>();
        again.WhenActive(test::kMainMenuPath, [this, saved, way, point] {
            *saved = CityStand::Saved();
            const std::string differences = saved->Differences(way == Way::Ended ? leftSaved : savedAtKill, 0);
            if (differences.empty()) return;
            if (way == Way::Ended)
                player.Problem(point.name + ": saved on the way out: " + differences);
            else
                player.Problem(point.name + ": the saved game read after the kill is not the last one saved before " +
                               "it: " + differences);
        });
        const std::string where = point.name + (way == Way::Ended ? " left by ending" : " left by a kill");
        if (point.wonGame) {
            ComeBackToTheEnding(where, [saved] { return *saved; });
        } else {
            player.ContinueFromMenu();
            player.CheckReturn(where, [saved] { return *saved; });
        }
        player.ExitFromMenu();
        RunTheGame(again);
        EXPECT_TRUE(again.ScriptDone()) << again.Trace().Text();
    }

    // The first run, in a child process, up to the point, where the program is killed. What its checks found on the
    // way and the saved game as it stood on disk at the kill reach this process through the child's report; at a
    // point whose popup says the town is saved (or whose year's end is booked), that saved game is already where
    // leaving by the menu leads. False when the child was not killed at the point.
    bool RunUntilKilled(const SidePoint& point) {
        bayvane::test::ChildReport* report = nullptr;
        ToThePoint(point, [&] {
            headless.Then({"the program killed", {}, [this, &report, point] {
                               const CityStand saved = CityStand::Saved();
                               if (point.killKeepsLeave) {
                                   const std::string differences =
                                       saved.Differences(leftSaved, 0, "on disk", "where its popup leads");
                                   if (!differences.empty())
                                       player.Problem(point.name +
                                                      ": saved when the program was killed: " + differences);
                               }
                               report->Write(std::string(kSavedLine) + saved.Record() + "\n");
                               ReportProblems(*report);
                               std::raise(SIGKILL);
                           }});
        });
        const bayvane::test::ChildOutcome outcome = bayvane::test::RunInChildWithReport([&](auto& childReport) {
            report = &childReport;
            RunTheGame(headless);
            // Ended without the kill: what went wrong reaches this process all the same.
            ReportProblems(childReport);
            if (!headless.ScriptDone()) childReport.Write(kProblemLine + OneLine(headless.Trace().Text()) + "\n");
        });
        bool savedSeen = false;
        std::istringstream lines(outcome.report);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(kSavedLine, 0) == 0) {
                savedAtKill = CityStand::FromRecord(line.substr(std::strlen(kSavedLine)));
                savedSeen = true;
            } else if (line.rfind(kProblemLine, 0) == 0) {
                player.Problem("before the kill: " + line.substr(std::strlen(kProblemLine)));
            }
        }
        const bool killed = WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGKILL && savedSeen;
        EXPECT_TRUE(killed) << "the first run did not reach " << point.name << ": "
                            << bayvane::test::DescribeWaitStatus(outcome.status);
        return killed;
    }

    // The lines of a child's report: the saved game at the kill, and a problem of the checks.
    static constexpr const char* kSavedLine = "saved\t";
    static constexpr const char* kProblemLine = "problem\t";

    static std::string OneLine(std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    void ReportProblems(bayvane::test::ChildReport& report) {
        for (const std::string& line : player.GetProblems()) report.Write(kProblemLine + OneLine(line) + "\n");
    }

    // Leaves at the point and comes back; what the checks found, a line each (empty when nothing).
    std::string Run(const SidePoint& point, Way way) {
        Leave(point, way);
        std::string problems;
        for (const std::string& line : player.GetProblems()) problems += line + "\n";
        return problems;
    }

    SidePathPlayer player{[this] { return game.get(); }};
    CityStand atPoint;
    CityStand leftSaved;
    // The killed way: the saved game as it stood on disk when the first run was killed.
    CityStand savedAtKill;
    // What leaving leads to, when the point's reach decides it (a decade reached or not).
    std::optional<After> decidedAfter;
};

// Every point of the first decade the side paths leave from.
std::vector<SidePoint> AllPoints() {
    std::vector<SidePoint> points;
    for (const char* lesson : kLessons)
        points.push_back({std::string("the lesson ") + lesson, [lesson](SidePathTest& t) { t.UntilLesson(lesson); }});
    points.push_back({"the middle of a year", [](SidePathTest& t) {
                          t.PastTheTutorial();
                          t.PlayFor(kMidYearFrames);
                      }});
    // A kill at a year's end popup or at the leave question loses nothing: the saved game stands where the popup's way
    // to the menu leads.
    points.push_back({"Year solved! before its buttons", [](SidePathTest& t) { t.UntilYearSolved(); }, After::NextLevel,
                      L"Menu", true});
    points.push_back({"Year solved! at a decade's end before its buttons",
                      [](SidePathTest& t) { t.UntilYearSolved(kFirstDecadeLastLevel); }, After::NextLevel, L"Menu",
                      true});
    // The whole game won: its last year's popup, its ending after Next and the high scores after that. A kill at any
    // of them loses nothing, and coming back leads to the ending again, the game recorded once.
    points.push_back({"the last Year solved! before its buttons",
                      [](SidePathTest& t) { t.UntilYearSolved(kLastLevel); }, After::Same, L"Menu", true, true});
    points.push_back({"the ending after the last Year solved!",
                      [](SidePathTest& t) {
                          t.UntilYearSolved(kLastLevel);
                          t.player.Click(test::kLevelSolvedPath, L"Next");
                          t.Headless().WhenActive(
                              test::kStoryOutroPath, [] {}, 1200);
                          t.Settle();
                      },
                      After::Same, nullptr, true, true});
    points.push_back({"the high scores after the ending",
                      [](SidePathTest& t) {
                          t.UntilYearSolved(kLastLevel);
                          t.player.Click(test::kLevelSolvedPath, L"Next");
                          t.Headless().WhenActive(
                              test::kStoryOutroPath, [self = &t] { self->Headless().PressKey(vux::KeyCodeEscape); },
                              1200);
                          t.Headless().WhenActive(
                              test::kHighScoresPath, [] {}, 1200);
                          t.Settle();
                      },
                      After::Same, nullptr, true, true});
    points.push_back({"Year solved! after Next", [](SidePathTest& t) {
                          t.UntilYearSolved();
                          t.player.Click(test::kLevelSolvedPath, L"Next");
                          t.IntoPlay();
                      }});
    points.push_back({"Year solved! after Play again", [](SidePathTest& t) {
                          t.UntilYearSolved();
                          t.player.Click(test::kLevelSolvedPath, L"RestartLevel");
                          t.IntoPlay();
                      }});
    points.push_back({"the lost year's popup before its buttons", [](SidePathTest& t) { t.UntilYearLost(); },
                      After::LevelStart, L"Menu", true});
    points.push_back({"the lost year's popup after Play again", [](SidePathTest& t) {
                          t.UntilYearLost();
                          t.player.Click(test::kLevelLostPath, L"RestartLevel");
                          t.IntoPlay();
                      }});
    for (const bool tutorial : {true, false}) {
        const std::string during = tutorial ? " during the tutorial" : " past the tutorial";
        points.push_back(
            {"the pause menu" + during, [tutorial](SidePathTest& t) { t.PausePopup(tutorial, nullptr, nullptr); }});
        points.push_back({"Leave the town?" + during,
                          [tutorial](SidePathTest& t) { t.PausePopup(tutorial, L"Exit", test::kGameExitPath); },
                          After::Same, nullptr, true});
        points.push_back({"Settings" + during,
                          [tutorial](SidePathTest& t) { t.PausePopup(tutorial, L"Settings", test::kSettingsPath); }});
        points.push_back({"the instructions" + during, [tutorial](SidePathTest& t) {
                              t.PausePopup(tutorial, L"Instructions", test::kInstructionsPath);
                          }});
    }
    points.push_back({"the story video", [](SidePathTest& t) {
                          t.NewPlayer(false);
                          t.Headless().WhenActive(
                              test::kStoryIntroPath, [] {}, 1200);
                          t.Settle();
                      }});
    // Demolish mode opens from the second decade on (in the first it only says so): the town is taken there by the
    // game's own level cheat first.
    points.push_back({"the demolish mode",
                      [](SidePathTest& t) {
                          t.PastTheTutorial();
                          t.ToLevel(kSecondDecadeLevel);
                          t.player.BackToMenu("play before the demolish mode");
                          t.player.ClickMenu(L"DemolishMode");
                          // The mode opens with its own text on top, which is where it stands.
                          t.Headless().WhenActive(
                              test::kTodoTutorPath, [] {}, 1200);
                          t.Settle();
                      },
                      After::Same, L"OK"});
    points.push_back({"a decade loaded from Start a decade", [](SidePathTest& t) {
                          t.PastTheTutorial();
                          t.PlayFor(200);
                          t.player.BackToMenu("play before the decade");
                          t.player.ClickMenu(L"Play");
                          // Queued once the menu is reached: queued with the script, the first start's own
                          // messages would take this answer and the decade question would go unanswered.
                          t.Headless().Then({"the decade question to be answered Yes", {}, [self = &t] {
                                                 self->Headless().Answer(
                                                     test::kMessagePopupPath,
                                                     vux::ModalResult(vux::MessageResultYes, std::wstring()));
                                             }});
                          t.player.Click(test::kSelectGamePath, L"Decade");
                          t.player.Click(test::kLoadDecadePath, L"Decade1");
                          t.IntoPlay();
                          t.Settle();
                      }});
    // Every decade button, from a town of the second decade: those with a saved state and those without.
    for (int decade = 1; decade <= LoadDecadeScreen::DecadeButtonCount; ++decade)
        points.push_back({"Start a decade with Decade" + std::to_string(decade),
                          [decade](SidePathTest& t) { t.StartADecade(decade); }});
    return points;
}

const SidePoint& PointNamed(const std::string& name) {
    static const std::vector<SidePoint> points = AllPoints();
    for (const SidePoint& point : points)
        if (point.name == name) return point;
    throw std::runtime_error("no side point " + name);
}

std::string WayName(Way way) {
    switch (way) {
    case Way::Menu:
        return "Menu";
    case Way::Ended:
        return "Ended";
    case Way::Killed:
        return "Killed";
    }
    return "";
}

// The telling points, run with every build: the won year left by its Menu button and killed at its popup, the leave
// question over the tutorial, the tutorial's first lesson killed, and a decade not reached.
TEST_F(SidePathTest, AWonYearLeftByItsMenuButtonContinuesAtTheNextLevel) {
    EXPECT_EQ(Run(PointNamed("Year solved! before its buttons"), Way::Menu), "");
}

TEST_F(SidePathTest, TheLeaveQuestionOverTheTutorialTakesTheMouseAndLeadsBack) {
    EXPECT_EQ(Run(PointNamed("Leave the town? during the tutorial"), Way::Menu), "");
}

TEST_F(SidePathTest, TheFirstLessonKilledContinuesFromWhatWasSaved) {
    EXPECT_EQ(Run(PointNamed("the lesson welcome"), Way::Killed), "");
}

// A kill while "Year solved!" is up loses nothing: the saved game goes on at the next level.
TEST_F(SidePathTest, AWonYearKilledAtItsPopupContinuesAtTheNextLevel) {
    EXPECT_EQ(Run(PointNamed("Year solved! before its buttons"), Way::Killed), "");
}

// The whole game won, the program killed while its last "Year solved!" is up: Continue, again and again, leads to the
// ending and the high scores with nothing booked, and the game has one record.
TEST_F(SidePathTest, TheWholeGameWonKilledAtItsLastPopupLeadsToTheEndingRecordedOnce) {
    EXPECT_EQ(Run(PointNamed("the last Year solved! before its buttons"), Way::Killed), "");
}

// A decade button of a decade not reached starts nothing and changes no saved state.
TEST_F(SidePathTest, ADecadeNotReachedStartsNothingAndKeepsTheSavedGame) {
    EXPECT_EQ(
        Run(PointNamed("Start a decade with Decade" + std::to_string(LoadDecadeScreen::DecadeButtonCount)), Way::Menu),
        "");
}

// Every point × every way, in the soak.
class SidePathSoak : public SidePathTest, public ::testing::WithParamInterface<std::tuple<std::string, Way>> {};

TEST_P(SidePathSoak, LeavesAndComesBack) {
    EXPECT_EQ(Run(PointNamed(std::get<0>(GetParam())), std::get<1>(GetParam())), "");
}

std::vector<std::string> AllPointNames() {
    std::vector<std::string> names;
    for (const SidePoint& point : AllPoints()) names.push_back(point.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(FirstDecade, SidePathSoak,
                         ::testing::Combine(::testing::ValuesIn(AllPointNames()),
                                            ::testing::Values(Way::Menu, Way::Ended, Way::Killed)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, Way>>& param) {
                             std::string name;
                             for (const char c : std::get<0>(param.param))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name + "_" + WayName(std::get<1>(param.param));
                         });

} // namespace
} // namespace Tidewell::side_paths
