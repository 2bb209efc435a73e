// The year's end through the whole program run headless: killed while "Year solved!" is up, a year left from its
// popup and continued after a new start, a lost year whose start is missing, and a won whole game's ending, also
// when its high-score record cannot be stored.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/testing/LogRecorder.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/GameScreen.h"
#include "game/screens/TidewellGame.h"
#include "game/screens/testing/GameExitScript.h"
#include "game/screens/testing/ProductProgramFixture.h"
#include "game/screens/testing/ScreenPaths.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/ExpertBonus.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/GameEngine.h"
#include "runtime/standard/HighScoresDescription.h"
#include "runtime/testing/ChildProcess.h"
#include "runtime/testing/HeadlessPlatform.h"

// A namespace of its own: the test sources are compiled in batches.
namespace Tidewell::year_end_flow {
namespace {

namespace fs = std::filesystem;
using test::GameExitScript;
using vux::ModalResult;

// What a run found once play went on.
struct InPlay {
    int level = 0;
    std::int64_t balance = 0;
    float yearTime = -1.0f;
};

class YearEndFlowTest : public test::ProductProgramTest {
protected:
    // With sound hardware: no warning of a run without it comes among the messages counted here.
    YearEndFlowTest() : ProductProgramTest(true) {}

    // A player of our own, active, with a saved game at the level, played past its year's opening and its tutorial;
    // `shape` changes the game before it is saved.
    static void MakePlayerAt(const std::wstring& name, int level,
                             const std::function<void(CityCore::PlayCity&)>& shape = {}) {
        // Where the default data's configuration puts the players.
        vux::ApplicationDataStorage::Instance().SetLocation(L"Bayvane Team", L"Bayvane");
        vux::RefCounterPtr<vux::Player> player;
        vux::PlayerManager::Instance().CreatePlayer(name, player);
        vux::PlayerManager::Instance().SetActivePlayer(player);
        CityCore::PlayCity city(false);
        city.ProceedToLevel(level);
        if (shape) shape(city);
        city.GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
        city.GetLevel()->NewspaperDue = false;
        city.GetLevel()->StartPopupDue = false;
        city.Exit();
    }

    static fs::path StateFile(const std::string& id) {
        return vux::WideToUtf8(
            vux::GetPlayerDataPath(*vux::PlayerManager::Instance().GetActivePlayer(), vux::Utf8ToWide(id)));
    }

    // Play and Continue from the menu.
    static void PlayAndContinue(vux::test::HeadlessPlatform& platform) {
        platform.Answer(test::kMainMenuPath, ModalResult(L"Play"));
        platform.Answer(test::kSelectGamePath, ModalResult(L"Continue"));
    }

    // Once play runs (the game screen's `showing`-th showing), the year ends: won, its firework passed by, or run out
    // with its goals unmet.
    static void EndTheYear(vux::test::HeadlessPlatform& platform, GameExitScript& leave, TidewellGame*& running,
                           bool won, int showing = 1) {
        platform.Then({"the year ended", [&leave, showing] { return leave.Showings() == showing && leave.IsPlaying(); },
                       [&platform, &running, won] {
                           CityCore::PlayCity& city = *running->GetMainGame();
                           if (won) {
                               platform.Answer(GameExitScript::kFirework, ModalResult(vux::ModalAccepted, L""));
                               CityCore::Level& level = *city.GetLevel();
                               level.LevelSolved = true;
                               level.FireEvent(&CityCore::LevelEventSink::GoalsDoneChanged, &level);
                           } else {
                               CityCore::CityClock& clock = *city.GetClock();
                               clock.SetYearTime(clock.GetYearLength() - 1.0f);
                           }
                       }});
    }

    // A run of the player's saved game to its won year's "Year solved!", killed there once `shown` has noted what
    // the popup's game holds; returns that note.
    std::string KilledAtYearSolved(const std::function<std::string(const CityCore::PlayCity&)>& shown) {
        const fs::path note = StateFile("game").parent_path() / "shown.txt";
        const int status = vux::test::RunInChild([&] {
            vux::test::HeadlessPlatform platform(true);
            // An earlier test's killed run may have left its guard file.
            platform.Answer(test::kCrashReportPath, ModalResult());
            AnswerTheFirstStart(platform);
            PlayAndContinue(platform);
            TidewellGame* running = nullptr;
            GameExitScript leave(platform, [&running] { return running; });
            EndTheYear(platform, leave, running, true);
            platform.WhenActive(GameExitScript::kSolved, [&running, &note, &shown] {
                vux::test::WriteFileBytes(note, shown(*running->GetMainGame()));
                std::raise(SIGKILL);
            });
            RunOn(platform, running);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the first run did not reach the popup: " << vux::test::DescribeWaitStatus(status);
        return fs::exists(note) ? vux::test::ReadFileBytes(note) : std::string();
    }

    // Once play runs again after the year's end, what the game stands at; then back to the menu and out.
    static void NoteThePlayAndLeave(vux::test::HeadlessPlatform& platform, GameExitScript& leave,
                                    TidewellGame*& running, InPlay& found, int showing = 1) {
        platform.Then(
            {"in play", [&leave, showing] { return leave.Showings() == showing && leave.IsPlaying(); },
             [&platform, &leave, &running, &found] {
                 const CityCore::PlayCity& city = *running->GetMainGame();
                 found = {city.GetLevelIndex(), city.GetBankAccount()->GetBalance(), city.GetClock()->GetYearTime()};
                 platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                 leave.Leave(GameScreenMenu);
             }});
    }

    // One run of the game on a platform of its own; `running` points at the game while it runs.
    static void RunOn(vux::test::HeadlessPlatform& platform, TidewellGame*& running) {
        TidewellGame state;
        running = &state;
        {
            vux::GameEngine engine(platform.Platform());
            engine.Run(state);
        }
        running = nullptr;
    }

    // A new start of the program that continues the saved game (its newspaper read when one comes), notes where play
    // goes on, and leaves by the menu with no message box on the way.
    void ContinueAfterANewStart(vux::test::HeadlessPlatform& again, InPlay& found) {
        AnswerTheFirstStart(again);
        PlayAndContinue(again);
        again.Answer(test::kNewspaperPath, ModalResult());
        TidewellGame* running = nullptr;
        GameExitScript leave(again, [&running] { return running; });
        NoteThePlayAndLeave(again, leave, running, found);
        RunOn(again, running);
        ASSERT_TRUE(again.ScriptDone()) << again.Trace().Text();
        ExpectNoErrorBox();
    }

    static int Opened(const vux::test::HeadlessPlatform& platform, const std::string& layout) {
        return platform.Trace().Count("open " + layout);
    }

    // The high-score records of the player.
    static std::vector<vux::HighScoreRecord> RecordsOf(const std::wstring& name) {
        vux::RefCounterPtr<vux::HighScoresTable> table;
        vux::HighScoresDescription(L"framework/Screens/HighScores").CreateTable(table);
        std::vector<vux::HighScoreRecord> records;
        for (const vux::HighScoreRecord& record : table->GetRecords())
            if (record.PlayerName == name) records.push_back(record);
        return records;
    }

    void ExpectNoErrorBox() {
        for (const std::wstring& box : Boxes) ADD_FAILURE() << "message box: " << vux::WideToUtf8(box);
        Boxes.clear();
    }
};

// While it lives, the high-score table cannot be written, as in a folder that is not writable: a folder stands where
// the table's new file is written before it replaces the stored one.
class TableWriteBlocked {
public:
    TableWriteBlocked() : m_blocker(StorePath() + ".tmp") { fs::create_directories(m_blocker / "blocker"); }
    ~TableWriteBlocked() {
        std::error_code ignored;
        fs::remove_all(m_blocker, ignored);
    }
    TableWriteBlocked(const TableWriteBlocked&) = delete;
    TableWriteBlocked& operator=(const TableWriteBlocked&) = delete;

    static std::string StorePath() {
        return vux::WideToUtf8(
            vux::GetPlayerDataPath(vux::PlayerManager::Instance().GetDefaultPlayer()->GetPlayerData(), L"HighScores"));
    }

private:
    fs::path m_blocker;
};

// The program killed while "Year solved!" of a decade's last year is up: the next start continues at the next
// year, with the money the won year left (its bonus and tax booked once), the decade's newspaper and the year's start
// popup.
TEST_F(YearEndFlowTest, AKillAtYearSolvedLosesNothingAndBooksNothingTwice) {
    constexpr int kWon = 10;
    MakePlayerAt(L"Killed", kWon);
    const std::string booked = KilledAtYearSolved(
        [](const CityCore::PlayCity& city) { return std::to_string(city.GetBankAccount()->GetBalance()); });
    ASSERT_FALSE(booked.empty()) << "the first run did not reach the popup";

    vux::test::HeadlessPlatform again(true);
    again.Answer(test::kCrashReportPath, ModalResult());
    InPlay found;
    ASSERT_NO_FATAL_FAILURE(ContinueAfterANewStart(again, found));
    EXPECT_EQ(found.level, kWon + 1);
    EXPECT_EQ(std::to_string(found.balance), booked) << "booked once";
    EXPECT_LT(found.yearTime, 60.0f) << "the year begins";
    EXPECT_EQ(Opened(again, test::kLevelStartPath), 1);
    EXPECT_EQ(Opened(again, test::kNewspaperPath), 1);
}

// A year left from its end popup to the menu opens, after a new start of the program, as it would have within the
// run: with the year's start popup, and after a decade's last year won with the decade's newspaper.
TEST_F(YearEndFlowTest, AYearLeftFromItsPopupOpensTheSameAfterANewStart) {
    struct Case {
        int level;
        bool won;
        int goesOn;
        bool newspaper;
    };
    for (const Case& c : {Case{10, true, 11, true}, Case{9, false, 9, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.won ? " won" : " lost"));
        MakePlayerAt(L"Left " + std::to_wstring(c.level) + (c.won ? L" won" : L" lost"), c.level);
        {
            vux::test::HeadlessPlatform platform(true);
            AnswerTheFirstStart(platform);
            PlayAndContinue(platform);
            TidewellGame* running = nullptr;
            GameExitScript leave(platform, [&running] { return running; });
            EndTheYear(platform, leave, running, c.won);
            platform.Answer(c.won ? GameExitScript::kSolved : GameExitScript::kLost,
                            ModalResult(c.won ? L"Menu" : L"OK"));
            platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
            RunOn(platform, running);
            ASSERT_TRUE(platform.ScriptDone()) << platform.Trace().Text();
        }
        vux::test::HeadlessPlatform again(true);
        InPlay found;
        ASSERT_NO_FATAL_FAILURE(ContinueAfterANewStart(again, found));
        EXPECT_EQ(found.level, c.goesOn);
        EXPECT_EQ(Opened(again, test::kLevelStartPath), 1);
        EXPECT_EQ(Opened(again, test::kNewspaperPath), c.newspaper ? 1 : 0);
    }
}

// A lost year whose start is missing, damaged or another version's: "Try again" and "Main menu" go on as a failed
// load does, from the newest decade, told once in a message that says what happened; the program goes on, and no
// year's start popup opens.
TEST_F(YearEndFlowTest, ALostYearWhoseStartDoesNotLoadIsPlayedOnFromTheNewestDecade) {
    enum class Start { Missing, Damaged, OtherVersion };
    struct Case {
        const char* what;
        Start start;
        bool menu;
        const char* told;
    };
    // The model's own test tries every pairing; here each way out and each fault once.
    const Case cases[] = {
        {"missing, Try again", Start::Missing, false, "cannot be read"},
        {"damaged, Main menu", Start::Damaged, true, "cannot be read"},
        {"another version's, Try again", Start::OtherVersion, false, "was written by another version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePlayerAt(vux::Utf8ToWide(c.what), 11, [](CityCore::PlayCity& city) { city.ProceedToLevel(12); });
        if (c.start == Start::Damaged)
            vux::test::WriteFileBytes(StateFile("level"), "<level><Level>");
        else if (c.start == Start::OtherVersion)
            vux::test::WriteFileBytes(StateFile("level"), std::string("vuxpd\x02\x10\0\0\0later", 15));
        else
            fs::remove(StateFile("level"));
        vux::test::HeadlessPlatform platform(true);
        AnswerTheFirstStart(platform);
        PlayAndContinue(platform);
        TidewellGame* running = nullptr;
        GameExitScript leave(platform, [&running] { return running; });
        EndTheYear(platform, leave, running, false);
        platform.Answer(GameExitScript::kLost, ModalResult(c.menu ? L"OK" : L"RestartLevel"));
        platform.Answer(test::kMessagePopupPath, ModalResult(vux::ModalAccepted, std::wstring()));
        if (c.menu) PlayAndContinue(platform);
        InPlay found;
        NoteThePlayAndLeave(platform, leave, running, found, 2);
        vux::test::LogRecorder log;
        RunOn(platform, running);
        ASSERT_TRUE(platform.ScriptDone()) << platform.Trace().Text();
        ExpectNoErrorBox();
        EXPECT_EQ(found.level, 11);
        EXPECT_EQ(std::count(platform.Answered.begin(), platform.Answered.end(), "framework/Popups/Message 1"), 1)
            << "told once";
        EXPECT_TRUE(log.Contains("the game goes on from: decade_2"));
        EXPECT_TRUE(log.Contains(std::string("The saved game ") + c.told)) << c.told;
        EXPECT_EQ(Opened(platform, test::kLevelStartPath), 0);
    }
}

// The whole game won and taken to its ending: Continue, again and again, leads to the ending and the high scores once
// more. The won year is not played again, nothing is booked, and the game keeps one record: the balance its year's
// end left.
TEST_F(YearEndFlowTest, AWonWholeGameContinuedLeadsToItsEndingAgainRecordedOnce) {
    constexpr int kContinues = 3;
    MakePlayerAt(L"Champion", 80);
    vux::test::HeadlessPlatform platform(true);
    AnswerTheFirstStart(platform);
    PlayAndContinue(platform);
    TidewellGame* running = nullptr;
    GameExitScript leave(platform, [&running] { return running; });
    std::int64_t booked = 0;
    std::vector<std::int64_t> atMenu;
    EndTheYear(platform, leave, running, true);
    platform.WhenActive(GameExitScript::kSolved, [&] {
        booked = running->GetMainGame()->GetBankAccount()->GetBalance();
        platform.Answer(GameExitScript::kSolved, ModalResult(L"Next"));
        platform.Answer(test::kStoryOutroPath, ModalResult());
    });
    for (int round = 0; round <= kContinues; ++round) {
        platform.WhenActive(test::kHighScoresPath, [&platform] { platform.KeyDown(vux::KeyCodeEscape); });
        platform.WhenActive(test::kMainMenuPath, [&platform, &running, &atMenu, round] {
            atMenu.push_back(running->GetMainGame()->GetBankAccount()->GetBalance());
            if (round == kContinues) {
                platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                return;
            }
            PlayAndContinue(platform);
            platform.Answer(test::kStoryOutroPath, ModalResult());
        });
    }
    RunOn(platform, running);
    ASSERT_TRUE(platform.ScriptDone()) << platform.Trace().Text();
    ExpectNoErrorBox();
    EXPECT_EQ(leave.Showings(), 1) << "the won year is not played again";
    EXPECT_EQ(Opened(platform, test::kStoryOutroPath), kContinues + 1);
    EXPECT_EQ(Opened(platform, test::kHighScoresPath), kContinues + 1);
    for (const std::int64_t balance : atMenu) EXPECT_EQ(balance, booked) << "nothing booked again";
    const std::vector<vux::HighScoreRecord> records = RecordsOf(L"Champion");
    ASSERT_EQ(records.size(), 1u) << "one record per game";
    EXPECT_EQ(records[0].Values.at(0), booked);
}

// A won whole game that has not reached its ending yet, killed while the last "Year solved!" is up, or saved won by
// the previous build (its record made then): Continue after a new start leads to the ending and the high scores, as
// the popup's Next would have, with the balance and the expert points the popup showed; the year is not played
// again, and the game has one record.
TEST_F(YearEndFlowTest, AWonWholeGameNotYetEndedLeadsToItsEndingOnContinue) {
    struct Case {
        const char* what;
        bool killed;
    };
    for (const Case& c : {Case{"Killed at the end", true}, Case{"Won before", false}}) {
        SCOPED_TRACE(c.what);
        const std::wstring name = vux::Utf8ToWide(c.what);
        // What the last "Year solved!" showed: the balance, the town's buildings, the expert points and its expert
        // stamp.
        std::int64_t balance = 0;
        std::int64_t buildings = 0;
        std::int64_t points = 0;
        bool stamp = false;
        if (c.killed) {
            MakePlayerAt(name, 80);
            const std::string shown = KilledAtYearSolved([](const CityCore::PlayCity& city) {
                return std::to_string(city.GetBankAccount()->GetBalance()) + " " +
                       std::to_string(city.GetCityModel()->GetBuildings()->GetCount()) + " " +
                       std::to_string(city.GetExpertBonus()->GetPoints()) + " " +
                       std::to_string(city.GetLevel()->ExpertPoint ? 1 : 0);
            });
            ASSERT_FALSE(shown.empty()) << "the first run did not reach the popup";
            int stamped = 0;
            std::istringstream(shown) >> balance >> buildings >> points >> stamped;
            stamp = stamped != 0;
        } else {
            // As the previous build left it: the last year won and booked, saved so, and recorded at its ending.
            MakePlayerAt(name, 80, [&](CityCore::PlayCity& city) {
                CityCore::Level& level = *city.GetLevel();
                // A fortune of its own: the table takes a record tying with another player's as a record of its own.
                city.GetBankAccount()->SetBalance(777000, nullptr);
                level.LevelSolved = true;
                level.ComputeLevelOver();
                balance = city.GetBankAccount()->GetBalance();
                buildings = static_cast<std::int64_t>(city.GetCityModel()->GetBuildings()->GetCount());
                points = city.GetExpertBonus()->GetPoints();
                stamp = level.ExpertPoint;
            });
            vux::HighScoresDescription(L"framework/Screens/HighScores").AddRecord({name, {balance, buildings, points}});
        }
        ASSERT_TRUE(stamp) << "the year won at its start earns the expert point";

        vux::test::HeadlessPlatform again(true);
        again.Answer(test::kCrashReportPath, ModalResult());
        AnswerTheFirstStart(again);
        PlayAndContinue(again);
        again.Answer(test::kStoryOutroPath, ModalResult());
        again.WhenActive(test::kHighScoresPath, [&again] { again.KeyDown(vux::KeyCodeEscape); });
        TidewellGame* running = nullptr;
        GameExitScript leave(again, [&running] { return running; });
        std::int64_t atMenu = 0;
        again.WhenActive(test::kMainMenuPath, [&again, &running, &atMenu] {
            atMenu = running->GetMainGame()->GetBankAccount()->GetBalance();
            again.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
        });
        RunOn(again, running);
        ASSERT_TRUE(again.ScriptDone()) << again.Trace().Text();
        ExpectNoErrorBox();
        EXPECT_EQ(leave.Showings(), 0) << "the won year is not played again";
        EXPECT_EQ(Opened(again, test::kStoryOutroPath), 1);
        EXPECT_EQ(Opened(again, test::kHighScoresPath), 1);
        EXPECT_EQ(atMenu, balance) << "nothing booked again";
        const std::vector<vux::HighScoreRecord> records = RecordsOf(name);
        ASSERT_EQ(records.size(), 1u) << "one record per game";
        EXPECT_EQ(records[0].Values, (std::vector<std::int64_t>{balance, buildings, points}));
    }
}

// The won whole game's record that the high-score table cannot store: the player is told, with the reason and the
// table's folder, and the ending is not saved as reached. With the table writable again, Continue (in the same run,
// or after a new start of the program) leads to the ending and records the game: one record, with the balance the
// year's end left, and nothing booked again.
TEST_F(YearEndFlowTest, AWonGamesRecordTheTableCannotStoreIsToldAndMadeOnTheNextContinue) {
    for (const bool newStart : {false, true}) {
        SCOPED_TRACE(newStart ? "continued after a new start" : "continued in the same run");
        const std::wstring name = newStart ? L"Unrecorded, started anew" : L"Unrecorded";
        MakePlayerAt(name, 80);
        auto blocked = std::make_unique<TableWriteBlocked>();
        // The player's records in the table each time the high scores show, and her balance at each menu.
        std::vector<std::size_t> recordsShown;
        std::vector<std::int64_t> atMenu;
        std::int64_t booked = 0;
        auto showTheEnding = [&recordsShown, &atMenu, &name](vux::test::HeadlessPlatform& platform,
                                                             TidewellGame*& running,
                                                             const std::function<void()>& then) {
            platform.WhenActive(test::kHighScoresPath, [&platform, &recordsShown, &name] {
                recordsShown.push_back(RecordsOf(name).size());
                platform.KeyDown(vux::KeyCodeEscape);
            });
            platform.WhenActive(test::kMainMenuPath, [&running, &atMenu, then] {
                atMenu.push_back(running->GetMainGame()->GetBankAccount()->GetBalance());
                then();
            });
        };
        std::vector<std::string> told;
        {
            vux::test::HeadlessPlatform platform(true);
            AnswerTheFirstStart(platform);
            PlayAndContinue(platform);
            platform.Answer(test::kMessagePopupPath, ModalResult(vux::ModalAccepted, std::wstring()));
            TidewellGame* running = nullptr;
            GameExitScript leave(platform, [&running] { return running; });
            EndTheYear(platform, leave, running, true);
            platform.WhenActive(GameExitScript::kSolved, [&] {
                booked = running->GetMainGame()->GetBankAccount()->GetBalance();
                platform.Answer(GameExitScript::kSolved, ModalResult(L"Next"));
                platform.Answer(test::kStoryOutroPath, ModalResult());
            });
            showTheEnding(platform, running, [&platform, &blocked, newStart] {
                if (newStart) {
                    platform.Answer(test::kMainMenuPath, ModalResult(L"Exit"));
                    return;
                }
                blocked.reset();
                PlayAndContinue(platform);
                platform.Answer(test::kStoryOutroPath, ModalResult());
            });
            if (!newStart) {
                showTheEnding(platform, running,
                              [&platform] { platform.Answer(test::kMainMenuPath, ModalResult(L"Exit")); });
            }
            vux::test::LogRecorder log;
            RunOn(platform, running);
            ASSERT_TRUE(platform.ScriptDone()) << platform.Trace().Text();
            EXPECT_EQ(leave.Showings(), 1) << "the won year is not played again";
            for (const std::string& line : log.Lines())
                if (line.find("The player is told: ") != std::string::npos) told.push_back(line);
        }
        if (newStart) {
            blocked.reset();
            vux::test::HeadlessPlatform again(true);
            AnswerTheFirstStart(again);
            PlayAndContinue(again);
            again.Answer(test::kStoryOutroPath, ModalResult());
            TidewellGame* running = nullptr;
            GameExitScript leave(again, [&running] { return running; });
            showTheEnding(again, running, [&again] { again.Answer(test::kMainMenuPath, ModalResult(L"Exit")); });
            RunOn(again, running);
            ASSERT_TRUE(again.ScriptDone()) << again.Trace().Text();
            EXPECT_EQ(leave.Showings(), 0) << "the won year is not played again";
            EXPECT_EQ(Opened(again, test::kMessagePopupPath), 0) << "told once";
        }
        ExpectNoErrorBox();
        EXPECT_EQ(recordsShown, (std::vector<std::size_t>{0, 1})) << "recorded once the table can be written";
        for (const std::int64_t balance : atMenu) EXPECT_EQ(balance, booked) << "nothing booked again";
        const std::vector<vux::HighScoreRecord> records = RecordsOf(name);
        EXPECT_EQ(records.size(), 1u) << "one record per game";
        for (const vux::HighScoreRecord& record : records) EXPECT_EQ(record.Values.at(0), booked);
        ASSERT_EQ(told.size(), 1u) << "the failed record is told";
        EXPECT_NE(told[0].find("Your result cannot be entered in the high-score table."), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("\"HighScores.dat.tmp\""), std::string::npos) << "the reason: " << told[0];
        EXPECT_NE(told[0].find(fs::path(TableWriteBlocked::StorePath()).parent_path().string()), std::string::npos)
            << "the table's folder: " << told[0];
    }
}

} // namespace
} // namespace Tidewell::year_end_flow
