// Tests of the running game: levels and decades, level ends, autosave, saved states, restarts, cheats
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/Exception.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/DecadeBuildingTodoVerifier.h"
#include "model/testing/CityTestData.h"
#include "model/testing/GameTest.h"

namespace CityCore {
namespace {

class RunningGameTest : public test::GameTest {
protected:
    // Makes level n solvable by money alone and solves it.
    void Solve(PlayCity& city) {
        DropCityGoals(city);
        city.GetBankAccount()->SetBalance(city.GetBankAccount()->GetBalance() + 2000000, nullptr);
    }
};

TEST_F(RunningGameTest, ANewPlayerGetsLevelAndFirstDecadeButNoGame) {
    EXPECT_FALSE(PlayCity::HasSavedGame());
    vux::RefCounterPtr<PlayCity> city = NewCity();
    EXPECT_TRUE(StateExists("level"));
    EXPECT_TRUE(StateExists("decade_1"));
    EXPECT_FALSE(PlayCity::HasSavedGame());
    std::vector<int> decades;
    PlayCity::ListDecadeStates(decades);
    EXPECT_EQ((std::vector<int>{1}), decades);

    city->Exit();
    EXPECT_TRUE(PlayCity::HasSavedGame());
    // The next start continues it.
    city->GetBankAccount()->SetBalance(4321, nullptr);
    city->Exit();
    EXPECT_EQ(4321, NewCity()->GetBankAccount()->GetBalance());
}

TEST_F(RunningGameTest, ADemolishModeCityNeverSaves) {
    vux::RefCounterPtr<PlayCity> city = NewCity(true);
    EXPECT_FALSE(StateExists("level"));
    EXPECT_FALSE(StateExists("decade_1"));
    city->Exit();
    EXPECT_FALSE(PlayCity::HasSavedGame());
    EXPECT_THROW(city->LoadGame(), vux::Exception);
    EXPECT_THROW(city->LoadDecade(1), vux::Exception);
    EXPECT_THROW(city->RestartGameFromBeginning(), vux::Exception);
}

TEST_F(RunningGameTest, ALevelSequenceFromTheStartConditions) {
    WriteLevels(8);
    WriteProject("<Level>3, 7</Level>");
    vux::RefCounterPtr<PlayCity> city = NewCity();
    EXPECT_EQ(3, city->GetLevelIndex());
    EXPECT_EQ(1922, city->GetClock()->GetYear());
    EXPECT_EQ(3, city->GetNextLevelIndex(1));
    EXPECT_EQ(7, city->GetNextLevelIndex(3));
    EXPECT_EQ(0, city->GetNextLevelIndex(7));
    EXPECT_EQ(0, city->GetNextLevelIndex(5));

    EXPECT_TRUE(city->GoToNextLevel());
    EXPECT_EQ(7, city->GetLevelIndex());
    EXPECT_FALSE(city->IsWholeGameSolved());
    Solve(*city);
    EXPECT_TRUE(city->IsWholeGameSolved());
    vux::test::LogRecorder log;
    EXPECT_FALSE(city->GoToNextLevel());
    EXPECT_EQ(7, city->GetLevelIndex());
    EXPECT_TRUE(test::LogHas(log, "Whole game solved."));
    EXPECT_TRUE(PlayCity::HasSavedGame());
}

TEST_F(RunningGameTest, LevelsMoveThroughDecades) {
    WriteLevels(12);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    test::PlayCityRecorder recorder;
    city->AddEventSink(&recorder);
    bool decadeNext = true;
    city->IsDecadeChangeNext(&decadeNext);
    EXPECT_FALSE(decadeNext);
    city->IsDecadeChangeNext(nullptr);

    city->ProceedToLevel(10);
    city->IsDecadeChangeNext(&decadeNext);
    EXPECT_TRUE(decadeNext);
    city->GetClock()->SetYearTime(100.0f);
    EXPECT_TRUE(city->GoToNextLevel());
    EXPECT_EQ(11, city->GetLevelIndex());
    EXPECT_EQ(0.0f, city->GetClock()->GetYearTime());
    EXPECT_EQ(1930, city->GetClock()->GetYear());
    EXPECT_EQ(1, city->GetLevel()->TryCounter);
    EXPECT_TRUE(StateExists("decade_2"));
    city->GoToNextLevel();
    EXPECT_FALSE(StateExists("decade_3"));
    EXPECT_EQ((std::vector<std::string>{"State2", "State6", "State2"}), recorder.events);

    // The states written at each level start hold that level.
    vux::RefCounterPtr<PlayCity> other = NewCity();
    EXPECT_EQ(12, other->GetLevelIndex());
    other->LoadDecade(2);
    EXPECT_EQ(11, other->GetLevelIndex());
    city->RemoveEventSink(&recorder);
}

TEST_F(RunningGameTest, LoadingADecadeDropsTheLaterOnes) {
    WriteLevels(21);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->ProceedToLevel(11);
    city->ProceedToLevel(21);
    std::vector<int> decades;
    PlayCity::ListDecadeStates(decades);
    std::sort(decades.begin(), decades.end());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), decades);

    // Files that only look like decade states are not listed.
    std::ofstream(PlayerFolder() / "decade_x.dat") << "<decade_x/>";
    std::ofstream(PlayerFolder() / "decade_0.dat") << "<decade_0/>";

    city->LoadDecade(2);
    EXPECT_EQ(11, city->GetLevelIndex());
    PlayCity::ListDecadeStates(decades);
    std::sort(decades.begin(), decades.end());
    EXPECT_EQ((std::vector<int>{1, 2}), decades);
    EXPECT_EQ(11, NewCity()->GetLevelIndex());
}

// A decade not reached yet has no state to start from: its choice loads nothing and deletes nothing.
TEST_F(RunningGameTest, ADecadeNotReachedLoadsNothingAndDeletesNothing) {
    WriteLevels(25);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->ProceedToLevel(11);
    city->ProceedToLevel(12);
    city->GetBankAccount()->SetBalance(4321, nullptr);
    city->Exit();
    const auto folder = [this] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(PlayerFolder())) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    const std::map<std::string, std::string> before = folder();
    ASSERT_EQ(1u, before.count("game.dat"));
    ASSERT_EQ(1u, before.count("decade_2.dat"));
    for (int decade : {3, 4, 6, 0, -1}) {
        SCOPED_TRACE(decade);
        EXPECT_FALSE(city->LoadDecade(decade));
        EXPECT_EQ(12, city->GetLevelIndex());
        EXPECT_EQ(4321, city->GetBankAccount()->GetBalance());
        EXPECT_EQ(before, folder());
    }
    EXPECT_TRUE(city->LoadDecade(2));
    EXPECT_EQ(11, city->GetLevelIndex());
}

TEST_F(RunningGameTest, ASolvedLevelEndsOnceAfterTheDelay) {
    WriteProject("<BankAccount>500</BankAccount>", "<TaxPercentRate>10</TaxPercentRate>");
    vux::RefCounterPtr<PlayCity> city = NewCity();
    test::PlayCityRecorder recorder;
    city->AddEventSink(&recorder);
    DropCityGoals(*city);
    city->GetBankAccount()->SetBalance(1000500, nullptr);
    EXPECT_FLOAT_EQ(1.0f, city->GetLevelOverCountdown());
    city->UpdateCity(0.6f);
    EXPECT_EQ(0, recorder.Count("LevelOver"));
    city->UpdateCity(0.6f);
    EXPECT_EQ(1, recorder.Count("LevelOver"));
    // 10% tax; no profit, so no bonus.
    EXPECT_EQ(900450, city->GetBankAccount()->GetBalance());

    // More money and frames do not end it again.
    city->GetBankAccount()->SetBalance(2000000, nullptr);
    for (int i = 0; i < 10; ++i) city->UpdateCity(0.5f);
    EXPECT_EQ(1, recorder.Count("LevelOver"));
    EXPECT_EQ(2000000, city->GetBankAccount()->GetBalance());

    // The next level can end again.
    city->GoToNextLevel();
    Solve(*city);
    city->UpdateCity(1.5f);
    EXPECT_EQ(2, recorder.Count("LevelOver"));
    city->RemoveEventSink(&recorder);
}

TEST_F(RunningGameTest, TheYearsEndEndsTheLevelOnTheNextFrame) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    test::PlayCityRecorder recorder;
    city->AddEventSink(&recorder);
    vux::test::LogRecorder log;
    city->UpdateCity(299.0f);
    EXPECT_EQ(0, recorder.Count("LevelOver"));
    // The year's end arms the quick countdown, which this frame's time runs out.
    city->UpdateCity(2.0f);
    EXPECT_EQ(1, recorder.Count("LevelOver"));
    city->UpdateCity(0.01f);
    EXPECT_EQ(1, recorder.Count("LevelOver"));
    EXPECT_TRUE(city->GetLevel()->IsLost());
    EXPECT_TRUE(test::LogHas(log, "Level is over. Solved: 0 Lost: 1"));

    // The lost year's end saved the year to play again, as its popup's restart does; leaving goes there too.
    ASSERT_TRUE(PlayCity::HasSavedGame());
    EXPECT_EQ(2, NewCity()->GetLevel()->TryCounter);
    city->Exit();
    EXPECT_EQ(2, city->GetLevel()->TryCounter);
    EXPECT_EQ(0.0f, city->GetClock()->GetYearTime());
    ASSERT_TRUE(PlayCity::HasSavedGame());
    EXPECT_EQ(2, NewCity()->GetLevel()->TryCounter);
    city->RemoveEventSink(&recorder);
}

// A lesson holds the year's end only while the year's time stands still. Under a lesson that stops time the end
// waits for the lesson and costs nothing; under one that lets time run (a building lesson waiting for its building)
// the year ends on the day its goals were met, with that day's bonus and expert stamp, however long the lesson lasts.
TEST_F(RunningGameTest, ALessonHoldsTheYearsEndOnlyWhileTimeStandsStill) {
    WriteProject("<BankAccount>500</BankAccount>", "<ExpertDate>15,6</ExpertDate><TaxPercentRate>10</TaxPercentRate>");
    const struct {
        const char* what;
        bool timeStands;
    } cases[] = {{"a lesson that stops time", true}, {"a lesson that lets time run", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayCity::ClearSavedGame();
        vux::RefCounterPtr<PlayCity> city = NewCity();
        test::PlayCityRecorder recorder;
        city->AddEventSink(&recorder);
        AddFinished(*city->GetCityModel(), L"hut", {2, 2});
        const std::int64_t profit = city->GetCityModel()->GetCityInfo().Profit;
        ASSERT_GT(profit, 0);
        CityClock& clock = *city->GetClock();
        // The goals are met on 10 June of a 300 s year, under the lesson.
        clock.SetYearTime(300.0f * 160.5f / 365.0f);
        const auto daysLeft = [&] {
            return static_cast<std::int64_t>((clock.GetYearLength() - clock.GetYearTime()) / clock.GetDayDuration());
        };
        const std::int64_t daysLeftWhenMet = daysLeft();
        city->GetTutorMode()->SetLevelHeld(true);
        clock.SetStopped(c.timeStands);
        DropCityGoals(*city);
        city->GetBankAccount()->SetBalance(2000000, nullptr);

        // The lesson lasts two minutes of play.
        std::int64_t daysLeftAtTheEnd = -1;
        for (int frame = 0; frame < 1200; ++frame) {
            city->UpdateCity(0.1f);
            if (daysLeftAtTheEnd < 0 && recorder.Count("LevelOver") == 1) daysLeftAtTheEnd = daysLeft();
        }
        EXPECT_EQ(recorder.Count("LevelOver"), c.timeStands ? 0 : 1) << "the year's end under the lesson";
        // The lesson ends.
        city->GetTutorMode()->SetLevelHeld(false);
        city->UpdateCity(1.0f);
        ASSERT_EQ(1, recorder.Count("LevelOver"));
        if (daysLeftAtTheEnd < 0) daysLeftAtTheEnd = daysLeft();

        const Level& level = *city->GetLevel();
        // The end comes at most the level-solved delay (1 s, less than a profit day) after the goals were met.
        EXPECT_GE(daysLeftAtTheEnd, daysLeftWhenMet - 1);
        EXPECT_EQ(level.Bonus, daysLeftAtTheEnd * profit);
        EXPECT_TRUE(level.ExpertPoint) << "the goals were met before 15 June";
        city->RemoveEventSink(&recorder);
    }
}

TEST_F(RunningGameTest, RestartingALevel) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    const std::int64_t start = city->GetBankAccount()->GetBalance();
    city->GetBankAccount()->SetBalance(3, nullptr);
    city->RestartLevel();
    EXPECT_EQ(2, city->GetLevel()->TryCounter);
    EXPECT_EQ(start, city->GetBankAccount()->GetBalance());
    city->RestartLevel();
    EXPECT_EQ(3, city->GetLevel()->TryCounter);

    Solve(*city);
    city->UpdateCity(2.0f);
    ASSERT_TRUE(city->GetLevel()->LevelSolved);
    city->RestartLevel();
    EXPECT_EQ(1, city->GetLevel()->TryCounter);
    EXPECT_FALSE(city->GetLevel()->LevelSolved);
    EXPECT_FALSE(city->IsLevelEndHandled());
    EXPECT_EQ(0.0f, city->GetLevelOverCountdown());
}

// What the tutorial showed when a loaded state was announced: the guard
// starts the lesson it finds there at once.
struct TutorialOnLoadRecorder : PlayCityEventSink {
    void StateChanged(PlayCity* city, int flags) override {
        if ((flags & kStateReplaced) != 0) lessons.push_back(city->GetTutorMode()->GetLessonId());
    }
    std::vector<std::wstring> lessons;
};

TEST_F(RunningGameTest, ASkippedTutorialStaysOffWhenTheYearIsPlayedAgain) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    ASSERT_TRUE(city->GetTutorMode()->IsActive());
    // The player skips the tutorial after the level start was saved.
    city->GetTutorMode()->SetLessonId(TutorMode::kTutorOverMarker);
    // The year lost and played again, also after the program started anew
    // (the level start on disk still holds the tutorial's beginning).
    city->RestartLevel();
    EXPECT_FALSE(city->GetTutorMode()->IsActive());
    city->Exit();
    city = NewCity();
    TutorialOnLoadRecorder recorder;
    city->AddEventSink(&recorder);
    city->RestartLevel();
    EXPECT_FALSE(city->GetTutorMode()->IsActive());
    // The year won and played again.
    Solve(*city);
    city->UpdateCity(2.0f);
    ASSERT_TRUE(city->GetLevel()->LevelSolved);
    city->RestartLevel();
    EXPECT_FALSE(city->GetTutorMode()->IsActive());
    // An earlier decade of the same game.
    city->LoadDecade(1);
    EXPECT_FALSE(city->GetTutorMode()->IsActive());
    // Already over when each load was announced.
    EXPECT_EQ(std::vector<std::wstring>(3, TutorMode::kTutorOverMarker), recorder.lessons);
    city->RemoveEventSink(&recorder);

    // A new game starts the tutorial again, and its restart keeps it on.
    city->RestartGameFromBeginning();
    EXPECT_EQ(L"", city->GetTutorMode()->GetLessonId());
    city->RestartLevel();
    EXPECT_EQ(L"", city->GetTutorMode()->GetLessonId());
}

// A tutorial still running goes back with the year to the lesson saved at its start.
TEST_F(RunningGameTest, ARunningTutorialRestartsWithTheYear) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->GetTutorMode()->SetLessonId(L"bungalow3");
    city->RestartLevel();
    EXPECT_EQ(L"", city->GetTutorMode()->GetLessonId());
}

TEST_F(RunningGameTest, AutoSaveAtTheInterval) {
    WriteProject("", "<AutoSaveInterval>1</AutoSaveInterval>");
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->UpdateCity(30.0f);
    EXPECT_FALSE(PlayCity::HasSavedGame());
    city->UpdateCity(30.0f);
    EXPECT_TRUE(PlayCity::HasSavedGame());

    // An interval of 0 or less counts as one minute, not every frame.
    for (const char* minutes : {"0", "-5"}) {
        WriteProject("", std::string("<AutoSaveInterval>") + minutes + "</AutoSaveInterval>");
        EXPECT_EQ(60.0f, NewCity()->GetAutoSaveInterval()) << minutes;
    }
    WriteProject("", "");
    EXPECT_EQ(600.0f, NewCity()->GetAutoSaveInterval());
}

TEST_F(RunningGameTest, AFailedAutoSaveIsReportedAndPlayGoesOn) {
    WriteProject("", "<AutoSaveInterval>1</AutoSaveInterval>");
    vux::RefCounterPtr<PlayCity> city = NewCity();
    test::PlayCityRecorder recorder;
    city->AddEventSink(&recorder);
    // A folder where the state file should be makes every save fail.
    std::filesystem::create_directories(StatePath("game"));
    std::filesystem::create_directories(StatePath("game").string() + ".tmp");
    std::filesystem::create_directories(StatePath("game").string() + ".bad");
    city->UpdateCity(61.0f);
    EXPECT_EQ(1, recorder.Count("SaveFailed"));
    city->UpdateCity(1.0f);
    EXPECT_EQ(1, recorder.Count("SaveFailed"));
    city->RemoveEventSink(&recorder);
}

TEST_F(RunningGameTest, SaveLoadSaveIsByteIdentical) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    AddFinished(*city->GetCityModel(), L"hut", {2, 2});
    city->GetCityModel()->AddBuilding(Info(L"inn"), IntPair{6, 2});
    city->GetActor()->AddBuildTask(Info(L"villa"), IntPair{8, 8});
    city->GetActor()->AddBuildTask(Info(L"inn"), IntPair{8, 2});
    city->UpdateCity(3.3f);
    city->SetViewCenterCell(FloatPair{7.25f, 3.5f});
    // A value element keeps its place when a document is written again, the
    // component elements move behind it: the layout settles with the second write.
    city->SaveGameState(L"game");
    city->SaveGameState(L"game");
    const std::string first = ReadState("game");

    vux::RefCounterPtr<PlayCity> loaded = NewCity();
    EXPECT_EQ((FloatPair{7.25f, 3.5f}), loaded->GetViewCenterCell());
    EXPECT_EQ(2, loaded->GetActor()->GetTaskCount());
    loaded->SaveGameState(L"game");
    EXPECT_EQ(first, ReadState("game"));
}

TEST_F(RunningGameTest, ADamagedGameLeavesTheOtherStates) {
    WriteLevels(12);
    NewCity()->ProceedToLevel(11);
    ASSERT_TRUE(StateExists("game"));
    { std::ofstream(StatePath("game"), std::ios::trunc) << "<game><BankAccount>"; }
    EXPECT_THROW(NewCity(), vux::Exception);
    EXPECT_TRUE(StateExists("level"));
    EXPECT_TRUE(StateExists("decade_1"));
    EXPECT_TRUE(StateExists("decade_2"));
    // The damaged game stays until a resumed one is written in its place.
    EXPECT_EQ("<game><BankAccount>", ReadState("game"));
    EXPECT_FALSE(std::filesystem::exists(StatePath("game").string() + ".bad"));

    vux::RefCounterPtr<PlayCity> city(new PlayCity(false, PlayCity::StartMode::WithoutStates));
    EXPECT_EQ(L"level", city->ResumeFromEarlierState());
    EXPECT_EQ(11, city->GetLevelIndex());
    std::ifstream aside(StatePath("game").string() + ".bad");
    std::string kept;
    std::getline(aside, kept);
    EXPECT_EQ("<game><BankAccount>", kept);
    EXPECT_EQ(11, NewCity()->GetLevelIndex());
    // The decades can still be chosen.
    city->LoadDecade(1);
    EXPECT_EQ(1, city->GetLevelIndex());
}

TEST_F(RunningGameTest, AStateThatFailsHalfWayLeavesTheGameUnchanged) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->GetBankAccount()->SetBalance(777, nullptr);
    city->SaveGameState(L"broken");
    // A state naming a level the file lacks fails after the money was read.
    std::string text = ReadState("broken");
    const std::size_t at = text.find("<LevelIndex>1</LevelIndex>");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 26, "<LevelIndex>9</LevelIndex>");
    std::ofstream(StatePath("broken"), std::ios::trunc) << text;
    city->GetBankAccount()->SetBalance(5, nullptr);
    try {
        city->LoadGameState(L"broken");
        ADD_FAILURE();
    } catch (const vux::Exception& error) {
        EXPECT_EQ(L"No level with index: 9.", error.GetMessage());
    }
    EXPECT_EQ(5, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(1, city->GetLevelIndex());
}

TEST_F(RunningGameTest, RestartFromTheBeginning) {
    WriteLevels(12);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->ProceedToLevel(11);
    test::PlayCityRecorder recorder;
    city->AddEventSink(&recorder);
    city->RestartGameFromBeginning();
    EXPECT_EQ(1, city->GetLevelIndex());
    EXPECT_EQ(1500, city->GetBankAccount()->GetBalance());
    EXPECT_EQ((std::vector<std::string>{"State7"}), recorder.events);
    EXPECT_FALSE(StateExists("temp"));
    EXPECT_FALSE(StateExists("decade_2"));
    EXPECT_TRUE(StateExists("decade_1"));
    EXPECT_FALSE(PlayCity::HasSavedGame());
    city->RemoveEventSink(&recorder);
}

TEST_F(RunningGameTest, ARestartBuildsItsFreshGameWithoutTheOldOne) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->GetBankAccount()->SetBalance(99, nullptr);
    // A "game" that cannot be deleted (here a folder with content).
    std::filesystem::create_directories(StatePath("game"));
    std::ofstream(StatePath("game") / "keep") << "x";
    city->RestartGameFromBeginning();
    EXPECT_EQ(1500, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(1, city->GetLevelIndex());
}

TEST_F(RunningGameTest, TheDemolishCityGetsACopyWithoutUnfinishedBuildings) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    AddFinished(*city->GetCityModel(), L"hut", {2, 2});
    city->GetCityModel()->AddBuilding(Info(L"inn"), IntPair{6, 2});
    vux::RefCounterPtr<Building> unpainted = city->GetCityModel()->AddBuilding(Info(L"lodge"), IntPair{9, 2});
    unpainted->GetBuildState().SetProgress(1.0f, city->GetClock()->GetCityTime());
    city->GetActor()->AddBuildTask(Info(L"villa"), IntPair{12, 12});
    ASSERT_EQ(4, city->GetCityModel()->GetBuildings()->GetCount());

    vux::RefCounterPtr<PlayCity> demolish = NewCity(true);
    demolish->CopyStateFrom(*city);
    EXPECT_EQ(1, demolish->GetCityModel()->GetBuildings()->GetCount());
    EXPECT_EQ(0, demolish->GetActor()->GetTaskCount());
    // The copy is made in memory: nothing is written for it.
    EXPECT_FALSE(StateExists("temp"));

    // Its frames run the disasters but neither clock nor level.
    demolish->UpdateCity(1000.0f);
    EXPECT_EQ(0.0f, demolish->GetClock()->GetYearTime());
}

TEST_F(RunningGameTest, Cheats) {
    WriteLevels(5);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    const std::int64_t start = city->GetBankAccount()->GetBalance();
    city->ExecuteCheat(L"VELMORIS");
    EXPECT_EQ(start + 5000, city->GetBankAccount()->GetBalance());

    city->GetClock()->SetYearTime(400.0f);
    city->ExecuteCheat(L"gravelnudge");
    EXPECT_EQ(100.0f, city->GetClock()->GetYearTime());

    city->ExecuteCheat(L"wobblefinchy");
    EXPECT_EQ(2, city->GetLevelIndex());
    city->ExecuteCheat(L"wobblefi4");
    EXPECT_EQ(4, city->GetLevelIndex());
    for (const wchar_t* ignored : {L"wobblefi0", L"wobblefi", L"wobblefix", L"wobblefi-2", L"nothing"}) {
        city->ExecuteCheat(ignored);
        EXPECT_EQ(4, city->GetLevelIndex()) << ignored;
    }
    // A number beyond the last level does nothing.
    city->ExecuteCheat(L"wobblefi99");
    EXPECT_EQ(4, city->GetLevelIndex());
}

TEST_F(RunningGameTest, ProfitDaysPayOnlyProfit) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    const std::int64_t start = city->GetBankAccount()->GetBalance();
    city->UpdateCity(15.0f);
    // The fixture city earns nothing; a loss is never charged.
    EXPECT_EQ(start, city->GetBankAccount()->GetBalance());
    AddFinished(*city->GetCityModel(), L"park", {2, 2});
    ASSERT_LT(city->GetCityModel()->GetCityInfo().Profit, 0);
    city->UpdateCity(15.0f);
    EXPECT_EQ(start, city->GetBankAccount()->GetBalance());
}

TEST_F(RunningGameTest, DecadeBuildingPartsAreOrderedWhenPaid) {
    WriteDataFile("xml/ground_elements.xml", test::kDecadeGroundElementsXml);
    WriteDataFile("xml/maps/Test.xml", test::kDecadeMapXml);
    WriteLevels(12, {{11, test::LevelSetup{1000, "", "1 decadebuilding"}}});
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->ProceedToLevel(11);
    ASSERT_NE(nullptr, city->GetLevel()->FindDecadeBuildingVerifier());
    vux::RefCounterPtr<DecadeBuilding> tower = city->GetBuildingOffice()->GetDecadeBuilding(2);
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower, city->GetLevel()->FindDecadeBuildingVerifier()->GetDecadeBuilding());
    test::PlayCityRecorder recorder;
    city->AddEventSink(&recorder);

    city->GetBankAccount()->SetBalance(50, nullptr);
    EXPECT_FALSE(tower->RequestPart());
    EXPECT_EQ(1, recorder.Count("NotEnoughMoney"));
    EXPECT_FALSE(city->GetActor()->HasDecadeBuildingTask());

    city->GetBankAccount()->SetBalance(1000, nullptr);
    EXPECT_TRUE(tower->RequestPart());
    EXPECT_TRUE(city->GetActor()->HasDecadeBuildingTask());
    city->RemoveEventSink(&recorder);
}

TEST_F(RunningGameTest, StartConditionsAppliedAgainKeepTheMoney) {
    WriteLevels(5);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->GetBankAccount()->SetBalance(4242, nullptr);
    WriteProject("<Level>2, 4</Level><BankAccount>7</BankAccount>");
    WriteLevels(6);
    city->ApplyStartConditions();
    EXPECT_EQ((std::vector<int>{2, 4}), city->GetLevelSequence());
    EXPECT_EQ(4242, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(1, city->GetLevelIndex());
    EXPECT_EQ(2, city->GetNextLevelIndex(1));
    EXPECT_EQ(6, LevelDescriptionsFactory::Instance().GetLoader().GetLastLevelIndex());
}

TEST_F(RunningGameTest, EnterAndExitAreAnnounced) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    test::PlayCityRecorder recorder;
    city->AddEventSink(&recorder);
    vux::test::LogRecorder log;
    city->Enter();
    city->Exit();
    EXPECT_EQ((std::vector<std::string>{"Entered", "Exited"}), recorder.events);
    EXPECT_TRUE(test::LogHas(log, "Enter game. DemolishMode:0"));
    EXPECT_TRUE(test::LogHas(log, "Exit game. DemolishMode:0"));
    city->RemoveEventSink(&recorder);
}

} // namespace
} // namespace CityCore
