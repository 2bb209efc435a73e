// Leaving the running game and coming back: what a leave at the level's end saves, old games saved at a won
// year, a missing or damaged "game" beside whole earlier states, and saves that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/PlayerManager.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/ScopedFileSizeLimit.h"
#include "model/city/CityClock.h"
#include "model/level/Level.h"
#include "model/testing/GameTest.h"
#include "model/testing/YearEndGameTest.h"
#include "model/testing/simulation/InvariantChecker.h"

namespace CityCore {
namespace {

namespace fs = std::filesystem;

class LeavingAndResumingTest : public test::YearEndGameTest {
protected:
    // Plays on for a few seconds with the model's invariants checked after every update: the year's ledger among
    // them. Returns the level ends seen.
    static int PlayOnChecked(PlayCity& city, sim::InvariantChecker& checker) {
        test::PlayCityRecorder recorder;
        city.AddEventSink(&recorder);
        for (int frame = 1; frame <= 12; ++frame) {
            city.UpdateCity(0.25f);
            checker.Check(frame);
        }
        city.RemoveEventSink(&recorder);
        return recorder.Count("LevelOver");
    }

    // Every file of the player's folder and its bytes.
    std::map<std::string, std::string> FolderContents() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(PlayerFolder())) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    void DamageGame() const { std::ofstream(StatePath("game"), std::ios::trunc) << "<game><BankAccount>"; }

    // The program's start: the saved game, or after it failed to load the resume from an earlier state.
    static vux::RefCounterPtr<PlayCity> StartAsTheProgramDoes(test::PlayCityRecorder* recorder = nullptr) {
        try {
            return vux::RefCounterPtr<PlayCity>(new PlayCity(false));
        } catch (const vux::Exception&) {
        }
        vux::RefCounterPtr<PlayCity> city(new PlayCity(false, PlayCity::StartMode::WithoutStates));
        if (recorder) city->AddEventSink(recorder);
        if (city->ResumeFromEarlierState().empty()) city->RestartGameFromBeginning();
        return city;
    }
};

TEST_F(LeavingAndResumingTest, LeavingAtTheLevelsEndSavesWhereItsPopupLeads) {
    struct Case {
        bool won;
        int level;         // where the game goes on
        int tries;         // that level's try
        std::int64_t bank; // the balance it goes on with
    };
    for (const Case c : {Case{true, 2, 1, kAfterTax}, Case{false, 1, 2, kStartBalance}}) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        for (const char* id : {"game", "level", "decade_1"}) fs::remove(StatePath(id));
        vux::RefCounterPtr<PlayCity> left = NewCity();
        EndYear(*left, c.won);
        left->Exit();
        // Continue without a restart of the program plays the game in memory; after one, the saved game.
        for (const vux::RefCounterPtr<PlayCity>& city : {left, NewCity()}) {
            EXPECT_EQ(c.level, city->GetLevelIndex());
            EXPECT_EQ(c.tries, city->GetLevel()->TryCounter);
            EXPECT_EQ(c.bank, city->GetBankAccount()->GetBalance());
            EXPECT_EQ(0.0f, city->GetClock()->GetYearTime());
            EXPECT_FALSE(city->GetLevel()->LevelSolved);
            EXPECT_FALSE(city->IsLevelEndHandled());
        }
        EXPECT_NE(std::string::npos,
                  ReadState("level").find("<LevelIndex>" + std::to_string(c.level) + "</LevelIndex>"));
        vux::RefCounterPtr<PlayCity> continued = NewCity();
        sim::InvariantChecker checker(*continued);
        EXPECT_EQ(0, PlayOnChecked(*continued, checker));
        EXPECT_EQ(0, checker.GetBrokenCount()) << (checker.GetBroken().empty() ? "" : ToText(checker.GetBroken()[0]));
        EXPECT_EQ(c.bank, continued->GetBankAccount()->GetBalance());
    }
}

TEST_F(LeavingAndResumingTest, AGameSavedAtAWonYearGoesOnAtTheNextLevelAndIsNotTaxedAgain) {
    {
        vux::RefCounterPtr<PlayCity> city = NewCity();
        EndYear(*city, true);
        // What the game wrote before when the player left from the "solved" popup.
        city->SaveGameState(L"game");
    }
    vux::RefCounterPtr<PlayCity> city = NewCity();
    EXPECT_EQ(2, city->GetLevelIndex());
    EXPECT_EQ(kAfterTax, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(0.0f, city->GetClock()->GetYearTime());
    EXPECT_FALSE(city->GetLevel()->LevelSolved);
    EXPECT_NE(std::string::npos, ReadState("level").find("<LevelIndex>2</LevelIndex>"));
    EXPECT_NE(std::string::npos, ReadState("game").find("<LevelIndex>2</LevelIndex>"));

    // The last level's won year is the whole game solved: it stays so, and its end is not booked again.
    city->ProceedToLevel(3);
    EndYear(*city, true);
    ASSERT_TRUE(city->IsWholeGameSolved());
    city->SaveGameState(L"game");
    vux::RefCounterPtr<PlayCity> solved = NewCity();
    ASSERT_EQ(3, solved->GetLevelIndex());
    EXPECT_TRUE(solved->IsWholeGameSolved());
    const std::int64_t booked = solved->GetBankAccount()->GetBalance();
    sim::InvariantChecker checker(*solved);
    // Money coming in tells the level its goals are met, as a profit day does.
    solved->GetBankAccount()->SetBalance(booked + 100, nullptr);
    EXPECT_EQ(0, PlayOnChecked(*solved, checker));
    EXPECT_EQ(booked + 100, solved->GetBankAccount()->GetBalance());
    EXPECT_EQ(0, checker.GetBrokenCount()) << (checker.GetBroken().empty() ? "" : ToText(checker.GetBroken()[0]));
}

TEST_F(LeavingAndResumingTest, AMissingGameResumesFromTheNewestEarlierStateAndKeepsTheStates) {
    WriteLevels(12);
    struct Case {
        const char* what;
        std::vector<const char*> removed;
        std::vector<const char*> unchanged;
    };
    const Case cases[] = {
        {"game missing", {"game"}, {"level", "decade_1", "decade_2"}},
        {"game and level missing", {"game", "level"}, {"decade_1", "decade_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PlayerFolder());
        {
            vux::RefCounterPtr<PlayCity> city = NewCity();
            city->ProceedToLevel(11);
            city->Exit();
        }
        for (const char* id : c.removed) fs::remove(StatePath(id));
        std::map<std::string, std::string> before;
        for (const char* id : c.unchanged) before[id] = ReadState(id);

        // At the program's start, and when the player changes back to this one (a running game reloads).
        EXPECT_EQ(11, NewCity()->GetLevelIndex());
        EXPECT_TRUE(StateExists("game"));
        for (const char* id : c.removed) fs::remove(StatePath(id));
        vux::RefCounterPtr<PlayCity> running(new PlayCity(false, PlayCity::StartMode::WithoutStates));
        running->LoadGame();
        EXPECT_EQ(11, running->GetLevelIndex());
        for (const char* id : c.unchanged) EXPECT_EQ(before[id], ReadState(id)) << id;
        for (const auto& [name, bytes] : FolderContents()) EXPECT_EQ(std::string::npos, name.find(".bad")) << name;
    }
}

// The program builds demolish mode's game at its start, before the player has a saved game: it must leave the
// level start and the first decade of the game just begun where they are.
TEST_F(LeavingAndResumingTest, DemolishModesGameLeavesTheNewGamesStatesInPlace) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    ASSERT_FALSE(StateExists("game"));
    const std::map<std::string, std::string> before = FolderContents();
    ASSERT_EQ(1u, before.count("level.dat"));
    ASSERT_EQ(1u, before.count("decade_1.dat"));
    vux::RefCounterPtr<PlayCity> demolish(new PlayCity(true));
    EXPECT_EQ(before, FolderContents());
    city->RestartLevel();
    EXPECT_EQ(1, city->GetLevelIndex());
}

TEST_F(LeavingAndResumingTest, AResumeCutShortAtEitherStepLeavesAGameThatLoads) {
    WriteLevels(12);
    {
        vux::RefCounterPtr<PlayCity> city = NewCity();
        city->ProceedToLevel(11);
    }
    const std::string damaged = "<game><BankAccount>";
    // The resume writes the new "game" completely, then keeps the damaged one aside, then puts the new one in its
    // place. The folder as a process that dies after each step leaves it:
    struct Case {
        const char* what;
        bool damagedInPlace;
        bool damagedAside;
        bool newOneWritten;
    };
    const Case cases[] = {
        {"the new game written", true, false, true},
        {"the damaged game kept aside", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"game.dat", "game.dat.bad", "game.dat.tmp"}) fs::remove(PlayerFolder() / name);
        if (c.damagedInPlace) DamageGame();
        if (c.damagedAside) std::ofstream(PlayerFolder() / "game.dat.bad") << damaged;
        if (c.newOneWritten) std::ofstream(PlayerFolder() / "game.dat.tmp") << ReadState("level");
        vux::RefCounterPtr<PlayCity> city = StartAsTheProgramDoes();
        EXPECT_EQ(11, city->GetLevelIndex());
        EXPECT_EQ(11, NewCity()->GetLevelIndex());
        std::ifstream aside(PlayerFolder() / "game.dat.bad");
        EXPECT_EQ(damaged, std::string(std::istreambuf_iterator<char>(aside), {}));
    }

    // A save that fails between the steps leaves the damaged game in place, and the next start resumes again.
    DamageGame();
    fs::remove(PlayerFolder() / "game.dat.bad");
    {
        vux::test::ScopedFileSizeLimit full(0);
        vux::RefCounterPtr<PlayCity> city = StartAsTheProgramDoes();
        EXPECT_EQ(11, city->GetLevelIndex());
    }
    EXPECT_EQ(damaged, ReadState("game"));
    EXPECT_FALSE(fs::exists(PlayerFolder() / "game.dat.tmp"));
    EXPECT_EQ(11, StartAsTheProgramDoes()->GetLevelIndex());
    EXPECT_TRUE(fs::exists(PlayerFolder() / "game.dat.bad"));
    EXPECT_EQ(11, NewCity()->GetLevelIndex());
}

TEST_F(LeavingAndResumingTest, SavesThatCannotBeWrittenAreToldOnceAndPlayGoesOn) {
    WriteLevels(12);
    WriteProject("<BankAccount>500</BankAccount>", "<AutoSaveInterval>1</AutoSaveInterval>");
    {
        vux::RefCounterPtr<PlayCity> city = NewCity();
        city->ProceedToLevel(11);
    }
    DamageGame();
    const std::map<std::string, std::string> before = FolderContents();
    test::PlayCityRecorder recorder;
    vux::RefCounterPtr<PlayCity> city;
    {
        // Every write fails as on a full disk.
        vux::test::ScopedFileSizeLimit full(0);
        city = StartAsTheProgramDoes(&recorder);
        EXPECT_EQ(11, city->GetLevelIndex());
        // Autosave, the next level, a restart, leaving: each would save.
        EXPECT_NO_THROW(city->UpdateCity(61.0f));
        EXPECT_NO_THROW(city->GoToNextLevel());
        vux::RefCounterPtr<PlayCity> demolish = NewCity(true);
        EXPECT_NO_THROW(demolish->CopyStateFrom(*city));
        EXPECT_NO_THROW(city->Exit());
    }
    EXPECT_EQ(1, recorder.Count("SaveFailed"));
    std::wstring reason;
    ASSERT_TRUE(city->TakeSaveFailureNotice(reason));
    EXPECT_NE(std::wstring::npos, reason.find(L".dat")) << vux::WideToUtf8(reason);
    EXPECT_FALSE(city->TakeSaveFailureNotice(reason));
    city->RemoveEventSink(&recorder);
    // Nothing in the folder changed, and no temporary file is left.
    EXPECT_EQ(before, FolderContents());
}

// A player made and never played has her new game's first states and no "game": the next start and a running game
// taking her up (Change player) come up in them as a new game, without a word and without writing.
TEST_F(LeavingAndResumingTest, APlayerMadeAndNeverPlayedComesUpInHerNewGame) {
    WriteLevels(12);
    NewCity();
    ASSERT_FALSE(PlayCity::HasSavedGame());
    const std::map<std::string, std::string> before = FolderContents();
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "taken up by the running game" : "the next start");
        vux::test::LogRecorder log;
        vux::RefCounterPtr<PlayCity> city;
        if (running) {
            city = vux::RefCounterPtr<PlayCity>(new PlayCity(false, PlayCity::StartMode::WithoutStates));
            city->SetLevelIndex(11);
            city->LoadGame();
        } else {
            city = NewCity();
        }
        EXPECT_FALSE(test::LogHas(log, "No saved game")) << "no damaged game";
        EXPECT_EQ(1, city->GetLevelIndex());
        EXPECT_EQ(kStartBalance, city->GetBankAccount()->GetBalance());
        EXPECT_FALSE(PlayCity::HasSavedGame()) << "her first Play starts the game with its story";
        EXPECT_EQ(before, FolderContents());
    }
    // A level start beyond the first year, or a decade beyond the first, is a game played: it resumes as one.
    for (const bool laterDecade : {false, true}) {
        SCOPED_TRACE(laterDecade ? "a later decade" : "a later level start");
        fs::remove_all(PlayerFolder());
        {
            vux::RefCounterPtr<PlayCity> city = NewCity();
            const std::string firstLevel = ReadState("level");
            city->ProceedToLevel(laterDecade ? 11 : 2);
            // The first year's start beside the second decade's.
            if (laterDecade) std::ofstream(StatePath("level"), std::ios::binary | std::ios::trunc) << firstLevel;
        }
        fs::remove(StatePath("game"));
        vux::test::LogRecorder log;
        vux::RefCounterPtr<PlayCity> city = NewCity();
        EXPECT_TRUE(test::LogHas(log, "No saved game")) << "told as a missing game";
        EXPECT_TRUE(PlayCity::HasSavedGame());
        EXPECT_EQ(laterDecade ? 1 : 2, city->GetLevelIndex());
    }
}

// Each player's game taken up has its own first failed save to tell: after "Change player" a second player's
// failing saves are told too.
TEST_F(LeavingAndResumingTest, EachPlayersGameTellsItsOwnFirstFailedSave) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    std::wstring reason;
    for (const wchar_t* name : {L"Ivo", L"Nora"}) {
        SCOPED_TRACE(vux::WideToUtf8(name));
        vux::RefCounterPtr<vux::Player> player;
        vux::PlayerManager::Instance().CreatePlayer(name, player);
        vux::PlayerManager::Instance().SetActivePlayer(player);
        city->LoadGame();
        {
            vux::test::ScopedFileSizeLimit full(0);
            EXPECT_NO_THROW(city->Exit());
            EXPECT_NO_THROW(city->Exit());
        }
        ASSERT_TRUE(city->TakeSaveFailureNotice(reason));
        EXPECT_NE(std::wstring::npos, reason.find(vux::GuidToString(player->GetId()))) << vux::WideToUtf8(reason);
        EXPECT_FALSE(city->TakeSaveFailureNotice(reason)) << "once for her game";
    }
}

// Saving the game as it stands, as the leave question does when it opens: what leaving now would save.
TEST_F(LeavingAndResumingTest, SavingAsItStandsSavesWhatLeavingWould) {
    const struct {
        const char* what;
        int endedYear; // 0: mid-year, 1: the year won and its popup shown, 2: the year lost and not yet ended
        bool demolish;
        bool saves;
    } cases[] = {
        {"mid-year", 0, false, true},
        {"a year whose end was shown", 1, false, false},
        {"a lost year", 2, false, false},
        {"demolish mode", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PlayerFolder());
        vux::RefCounterPtr<PlayCity> city = NewCity();
        city->Exit();
        if (c.demolish) {
            vux::RefCounterPtr<PlayCity> demolish = NewCity(true);
            demolish->CopyStateFrom(*city);
            city = demolish;
        }
        // Some days into the year.
        city->UpdateCity(20.0f);
        city->GetBankAccount()->SetBalance(4321, nullptr);
        if (c.endedYear == 1) EndYear(*city, true);
        if (c.endedYear == 2) city->GetClock()->SetYearTime(city->GetClock()->GetYearLength());
        const float date = city->GetClock()->GetYearTime();
        const std::string saved = ReadState("game");
        EXPECT_EQ(c.saves, city->SaveAsItStands());
        if (!c.saves) {
            EXPECT_EQ(saved, ReadState("game"));
            continue;
        }
        // A program ended now comes back to it.
        vux::RefCounterPtr<PlayCity> next = NewCity();
        EXPECT_EQ(4321, next->GetBankAccount()->GetBalance());
        EXPECT_GT(date, 0.0f);
        EXPECT_EQ(date, next->GetClock()->GetYearTime());
    }
}

} // namespace
} // namespace CityCore
