// The year's end: the game saved where its popup leads before any button is pressed, each button's way from there
// ("Play again" included), a lost year whose start does not load, a won whole game's ending, and the one rule for a
// decade's beginning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/testing/ScopedFileSizeLimit.h"
#include "model/city/CityClock.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/play/GameState.h"
#include "model/play/GameStateStorage.h"
#include "model/testing/GameTest.h"
#include "model/testing/YearEndGameTest.h"
#include "model/testing/simulation/InvariantChecker.h"

namespace CityCore {
namespace {

namespace fs = std::filesystem;

// Where a game stands, as far as the year's end concerns it.
struct Stand {
    int level = 0;
    int tries = 0;
    std::int64_t bank = 0;
    float yearTime = 0.0f;
    bool solved = false;
    bool newspaperDue = false;
    bool startPopupDue = false;

    static Stand Of(const PlayCity& city) {
        const Level& level = *city.GetLevel();
        return {city.GetLevelIndex(),
                level.TryCounter,
                city.GetBankAccount()->GetBalance(),
                city.GetClock()->GetYearTime(),
                level.LevelSolved,
                level.NewspaperDue,
                level.StartPopupDue};
    }
    bool operator==(const Stand&) const = default;
};

void PrintTo(const Stand& s, std::ostream* out) {
    *out << "level " << s.level << " try " << s.tries << " $" << s.bank << " at " << s.yearTime
         << (s.solved ? " solved" : "") << (s.newspaperDue ? " newspaper due" : "")
         << (s.startPopupDue ? " start popup due" : "");
}

class YearEndTest : public test::YearEndGameTest {
protected:
    // A new game taken to the level with the tutorial over, at the start balance.
    vux::RefCounterPtr<PlayCity> StartedAt(int level) {
        vux::RefCounterPtr<PlayCity> city = NewCity();
        if (level > 1) city->ProceedToLevel(level);
        city->GetTutorMode()->SetLessonId(TutorMode::kTutorOverMarker);
        city->GetBankAccount()->SetBalance(kStartBalance, nullptr);
        return city;
    }

    // The same, its year ended.
    vux::RefCounterPtr<PlayCity> EndedAt(int level, bool won) {
        vux::RefCounterPtr<PlayCity> city = StartedAt(level);
        EndYear(*city, won);
        return city;
    }

    // What the program finds at its next start: the saved game as it loads.
    Stand SavedStand() const {
        vux::RefCounterPtr<PlayCity> saved(new PlayCity(false, PlayCity::StartMode::WithoutStates));
        saved->LoadGameState(GameStateId::kGame);
        return Stand::Of(*saved);
    }

    std::string Bytes(const std::string& id) const { return StateExists(id) ? ReadState(id) : "(none)"; }

    // A state's text as its root's child elements, each with its whole subtree, in name order.
    static std::multiset<std::string> TopElements(const std::string& text) {
        std::multiset<std::string> elements;
        std::istringstream lines(text);
        std::string line;
        std::string element;
        const auto close = [&] {
            if (!element.empty()) elements.insert(element);
            element.clear();
        };
        while (std::getline(lines, line)) {
            const bool top = line.compare(0, 5, "    <") == 0 && line.compare(0, 6, "    </") != 0;
            if (top || line.compare(0, 4, "    ") != 0) close();
            if (top || !element.empty()) element += line + "\n";
        }
        close();
        return elements;
    }

    // Plays on for a few seconds with the model's invariants checked; the level ends seen.
    static int PlayOnChecked(PlayCity& city, float seconds = 3.0f) {
        test::PlayCityRecorder recorder;
        city.AddEventSink(&recorder);
        sim::InvariantChecker checker(city);
        int frame = 0;
        for (float t = 0.0f; t < seconds; t += 0.25f) {
            city.UpdateCity(0.25f);
            checker.Check(++frame);
        }
        EXPECT_EQ(0, checker.GetBrokenCount()) << (checker.GetBroken().empty() ? "" : ToText(checker.GetBroken()[0]));
        city.RemoveEventSink(&recorder);
        return recorder.Count("LevelOver");
    }
};

// A program that ends while the year's popup is up comes back where the popup's first button leads: the next
// level's start after a won year (a decade's with its state and its newspaper), the year to play again after a lost
// one, the won whole game as it stands; the year's bonus and tax booked once.
TEST_F(YearEndTest, TheYearsEndSavesWhereItsPopupLeadsBeforeAnyButton) {
    struct Case {
        const char* what;
        int level;
        bool won;
        Stand saved;
        bool decadeSaved;
    };
    const Case cases[] = {
        {"a won year", 1, true, {2, 1, kAfterTax, 0.0f, false, false, true}, false},
        {"a decade's last year won", 10, true, {11, 1, kAfterTax, 0.0f, false, true, true}, true},
        {"a lost year", 1, false, {1, 2, kStartBalance, 0.0f, false, false, true}, false},
    };
    WriteLevels(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PlayerFolder());
        vux::RefCounterPtr<PlayCity> city = EndedAt(c.level, c.won);
        // The popup is up: nothing pressed yet.
        EXPECT_EQ(c.saved, SavedStand());
        EXPECT_EQ(c.decadeSaved, StateExists("decade_2"));
        if (c.won) {
            EXPECT_NE(std::string::npos, ReadState("level").find("<LevelIndex>" + std::to_string(c.saved.level)));
        }

        // Started again: the saved game goes on there, and no year's end comes again to book it twice.
        vux::RefCounterPtr<PlayCity> again = NewCity();
        EXPECT_EQ(c.saved, Stand::Of(*again));
        EXPECT_FALSE(again->IsLevelEndHandled());
        EXPECT_EQ(0, PlayOnChecked(*again));
        EXPECT_EQ(c.saved.bank, again->GetBankAccount()->GetBalance());
    }
}

// Each button of the popup leaves what it says saved: Next and Menu the state the year's end saved; "Play again" the
// year played again from its start, with the level start and the decades as they were before the year's end.
TEST_F(YearEndTest, EachButtonOfTheYearsPopupLeavesWhatItSays) {
    enum class Button { Next, Menu, PlayAgain };
    struct Case {
        const char* what;
        int level;
        bool won;
        Button button;
        Stand left; // the stand in memory and saved after the button
    };
    const Case cases[] = {
        {"won, Next", 10, true, Button::Next, {11, 1, kAfterTax, 0.0f, false, true, true}},
        {"won, Menu", 10, true, Button::Menu, {11, 1, kAfterTax, 0.0f, false, true, true}},
        {"won, Play again", 10, true, Button::PlayAgain, {10, 1, kStartBalance, 0.0f, false, false, true}},
        {"won mid-decade, Play again", 9, true, Button::PlayAgain, {9, 1, kStartBalance, 0.0f, false, false, true}},
        {"lost, Menu", 10, false, Button::Menu, {10, 2, kStartBalance, 0.0f, false, false, true}},
        {"lost, Play again", 10, false, Button::PlayAgain, {10, 2, kStartBalance, 0.0f, false, false, true}},
    };
    WriteLevels(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PlayerFolder());
        // The year's start, saved with the balance it begins with.
        vux::RefCounterPtr<PlayCity> city = StartedAt(c.level);
        city->SaveGameState(L"level");
        const std::string levelBefore = Bytes("level");
        const std::string decadeBefore = Bytes("decade_2");
        EndYear(*city, c.won);
        const Stand atEnd = SavedStand();

        switch (c.button) {
        case Button::Next:
            EXPECT_TRUE(city->GoToNextLevel());
            break;
        case Button::Menu:
            city->Exit();
            break;
        case Button::PlayAgain:
            city->RestartLevel();
            break;
        }
        Stand inMemory = Stand::Of(*city);
        // The opening is shown by the screens once the year is played; until then it is due.
        EXPECT_EQ(c.left, inMemory);
        EXPECT_EQ(c.left, SavedStand());
        EXPECT_FALSE(city->IsLevelEndHandled());
        if (c.button == Button::PlayAgain) {
            EXPECT_EQ(levelBefore, Bytes("level"));
            EXPECT_EQ(decadeBefore, Bytes("decade_2"));
        } else {
            EXPECT_EQ(atEnd, c.left) << "the year's end saved where the button leads";
        }
        std::wstring reason;
        std::wstring resumed;
        LoadFailure kind = LoadFailure::Unreadable;
        EXPECT_FALSE(city->TakeRestartFailure(reason, resumed, kind));
    }
}

// "Play again" after a won year on a disk that fills at that moment: the year played again is the start kept in
// memory, not the next year's that the failed put-back leaves on the disk; the failure is told once, and once there
// is room again the year played again is what is saved.
TEST_F(YearEndTest, PlayAgainOnADiskJustFullPlaysTheWonYearAgain) {
    WriteLevels(12);
    vux::RefCounterPtr<PlayCity> city = StartedAt(10);
    city->SaveGameState(L"level");
    EndYear(*city, true);
    test::PlayCityRecorder recorder;
    city->AddEventSink(&recorder);
    {
        const vux::test::ScopedFileSizeLimit full(0);
        city->RestartLevel();
    }
    const Stand again{10, 1, kStartBalance, 0.0f, false, false, true};
    EXPECT_EQ(again, Stand::Of(*city));
    EXPECT_EQ(1, recorder.Count("SaveFailed"));
    std::wstring reason;
    EXPECT_TRUE(city->TakeSaveFailureNotice(reason));
    EXPECT_FALSE(city->TakeSaveFailureNotice(reason)) << "told once";
    city->Exit();
    city->RemoveEventSink(&recorder);
    EXPECT_EQ(again, SavedStand());
}

// Going on from a won year's end writes only what the year's end did not: the start it saved is the game that goes
// on (each file holds what saving the game in memory writes now), a state whose save failed then is written now,
// and a city that moved on after the year's end (a frame) is saved anew.
TEST_F(YearEndTest, GoingOnWritesOnlyWhatTheYearsEndDidNotWrite) {
    enum class After { Nothing, LevelSaveFailed, AFrame };
    struct Case {
        const char* what;
        int level;
        After after;
        std::vector<std::string> written; // by going on, in order
    };
    const Case cases[] = {
        {"a year", 3, After::Nothing, {}},
        {"a decade's last year", 10, After::Nothing, {}},
        {"the start's save as the level failed", 10, After::LevelSaveFailed, {"level"}},
        {"a frame after the year's end", 10, After::AFrame, {"level", "game", "decade_2"}},
    };
    WriteLevels(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PlayerFolder());
        vux::RefCounterPtr<PlayCity> city = StartedAt(c.level);
        // A folder in the way of its temporary file makes the save fail.
        const fs::path blocked = StatePath("level").string() + ".tmp";
        if (c.after == After::LevelSaveFailed) fs::create_directories(blocked);
        EndYear(*city, true);
        fs::remove_all(blocked);
        if (c.after == After::AFrame) {
            city->GetBankAccount()->SetBalance(kAfterTax + 1, nullptr);
            city->UpdateCity(0.25f);
        }

        vux::test::LogRecorder log;
        ASSERT_TRUE(city->GoToNextLevel());
        std::vector<std::string> written;
        const std::string saved = "Game state saved. Id: ";
        for (const std::string& line : log.Lines()) {
            const std::size_t at = line.find(saved);
            if (at != std::string::npos) written.push_back(line.substr(at + saved.size()));
        }
        EXPECT_EQ(c.written, written);

        // The game in memory saved over a copy of each file writes the same elements (in their own order).
        std::vector<std::string> ids{"level", "game"};
        if (c.level == 10) ids.push_back("decade_2");
        for (const std::string& id : ids) {
            fs::copy_file(StatePath(id), StatePath("now"), fs::copy_options::overwrite_existing);
            city->SaveGameState(L"now");
            EXPECT_EQ(TopElements(ReadState(id)), TopElements(ReadState("now")))
                << id << " holds the game that goes on";
        }
    }
}

// A lost year whose start is missing or does not load: "Try again" and "Main menu" go on as a failed load does,
// from the newest decade that loads, else from the beginning; the failure is told once, as what it was (a start
// written by another version as such), the game is no year stopped at its end, and no year's opening is due. A
// start that does not load (damaged, or read but refused) is kept as "level.dat.bad" for the message to name.
TEST_F(YearEndTest, ALostYearWhoseStartDoesNotLoadGoesOnAsAFailedLoad) {
    enum class Start { Missing, Damaged, OtherVersion, Refused };
    struct Case {
        const char* what;
        Start start;
        bool menu;
        bool decades;
        int level;               // where the game goes on
        const char* resumedFrom; // the state it went on from
    };
    const Case cases[] = {
        {"missing, Try again", Start::Missing, false, true, 11, "decade_2"},
        {"missing, Main menu", Start::Missing, true, true, 11, "decade_2"},
        {"damaged, Try again", Start::Damaged, false, true, 11, "decade_2"},
        {"damaged, Main menu", Start::Damaged, true, true, 11, "decade_2"},
        {"missing, no decade", Start::Missing, false, false, 1, ""},
        {"another version's, Try again", Start::OtherVersion, false, true, 11, "decade_2"},
        {"another version's, Main menu", Start::OtherVersion, true, true, 11, "decade_2"},
        {"refused, Try again", Start::Refused, false, true, 11, "decade_2"},
    };
    WriteLevels(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PlayerFolder());
        vux::RefCounterPtr<PlayCity> city = NewCity();
        city->ProceedToLevel(11);
        city->ProceedToLevel(12);
        if (!c.decades) {
            for (const char* id : {"decade_1", "decade_2"}) fs::remove(StatePath(id));
        }
        if (c.start == Start::Missing)
            fs::remove(StatePath("level"));
        else if (c.start == Start::Damaged)
            std::ofstream(StatePath("level"), std::ios::trunc) << "<level><Level>";
        else if (c.start == Start::Refused) {
            // A balance that is not a number: the file reads, the game refuses it.
            std::string text = ReadState("level");
            const std::size_t at = text.find("<Balance>") + 9;
            text.replace(at, text.find("</Balance>", at) - at, "lots");
            std::ofstream(StatePath("level"), std::ios::trunc | std::ios::binary) << text;
        } else
            std::ofstream(StatePath("level"), std::ios::trunc | std::ios::binary)
                << std::string("vuxpd\x02\x10\0\0\0", 10) << "a body of a later format";
        const std::string start = c.start == Start::Missing ? std::string() : ReadState("level");
        EndYear(*city, false);

        if (c.menu)
            EXPECT_NO_THROW(city->Exit());
        else
            EXPECT_NO_THROW(city->RestartLevel());
        EXPECT_EQ(c.level, city->GetLevelIndex());
        EXPECT_FALSE(city->IsLevelEndHandled());
        EXPECT_FALSE(city->GetLevel()->IsOver()) << "a year stopped at its end";
        EXPECT_FALSE(city->GetLevel()->StartPopupDue);
        EXPECT_FALSE(city->GetLevel()->NewspaperDue);
        std::wstring reason;
        std::wstring resumed;
        LoadFailure kind = LoadFailure::Unreadable;
        ASSERT_TRUE(city->TakeRestartFailure(reason, resumed, kind));
        EXPECT_NE(std::wstring::npos, reason.find(L"level")) << vux::WideToUtf8(reason);
        EXPECT_EQ(vux::Utf8ToWide(c.resumedFrom), resumed);
        EXPECT_EQ(c.start == Start::OtherVersion, kind == LoadFailure::OtherVersion)
            << "told as written by another version: " << vux::WideToUtf8(reason);
        EXPECT_FALSE(city->TakeRestartFailure(reason, resumed, kind)) << "told once";
        EXPECT_EQ(c.level, NewCity()->GetLevelIndex());
        EXPECT_EQ(c.start != Start::Missing, fs::exists(PlayerFolder() / "level.dat.bad"));
        if (c.start != Start::Missing) {
            std::ifstream kept(PlayerFolder() / "level.dat.bad", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), start);
            EXPECT_EQ(vux::WideToUtf8(TakeKeptGameStateCopy(GameStateId::kLevel)),
                      (PlayerFolder() / "level.dat.bad").string())
                << "for the message to name";
        }
    }
}

// The last level won: "Next" (and the leave that follows it, or the popup's Menu) tells the whole game solved once and
// saves nothing after the year's end saved it. Its ending is reached once its record is stored, not before: saved so
// the first time and nothing more after; after a new start the game is still won, its ending reached, and its bank as
// booked.
TEST_F(YearEndTest, AWonWholeGameIsToldOnceAndReachesItsEndingOnce) {
    struct Case {
        const char* what;
        bool atTheYearsEnd;
        bool viaMenu;
    };
    const Case cases[] = {
        {"won early, Next", false, false},
        {"won early, Menu", false, true},
        {"won at the year's end, Next", true, false},
    };
    const auto count = [](const vux::test::LogRecorder& log, const char* text) {
        int found = 0;
        for (const std::string& line : log.Lines()) found += line.find(text) != std::string::npos;
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PlayerFolder());
        vux::RefCounterPtr<PlayCity> city = NewCity();
        city->ProceedToLevel(3);
        vux::test::LogRecorder log;
        if (c.atTheYearsEnd) {
            DropCityGoals(*city);
            city->GetBankAccount()->SetBalance(kBeforeTax, nullptr);
            city->UpdateCity(301.0f);
            city->UpdateCity(1.0f);
        } else {
            EndYear(*city, true);
        }
        ASSERT_TRUE(city->IsWholeGameWon());
        ASSERT_EQ(kAfterTax, city->GetBankAccount()->GetBalance());
        if (!c.viaMenu) {
            EXPECT_FALSE(city->GoToNextLevel());
        }
        EXPECT_FALSE(city->IsEndingReached());
        city->ReachEnding(false);
        EXPECT_FALSE(city->IsEndingReached()) << "not reached while its record is not stored";
        city->ReachEnding();
        EXPECT_TRUE(city->IsEndingReached());
        city->ReachEnding();
        city->Exit();
        EXPECT_EQ(1, count(log, "Whole game solved."));
        EXPECT_EQ(2, count(log, "Game state saved. Id: game")) << "at the year's end and once at the ending";
        EXPECT_EQ(1, count(log, "The whole game has reached its ending."));

        vux::RefCounterPtr<PlayCity> again = NewCity();
        EXPECT_TRUE(again->IsWholeGameWon());
        EXPECT_TRUE(again->IsEndingReached());
        EXPECT_EQ(kAfterTax, again->GetBankAccount()->GetBalance());
        const int savesBefore = count(log, "Game state saved.");
        again->ReachEnding();
        EXPECT_EQ(savesBefore, count(log, "Game state saved.")) << "reached before: nothing to save";
    }
}

// A booked year earns no profit day: its bonus paid the days left. So a won whole game, in this run or after a new
// start, is paid nothing more however long it runs.
TEST_F(YearEndTest, ABookedYearEarnsNoProfitDay) {
    for (const bool newStart : {false, true}) {
        SCOPED_TRACE(newStart ? "after a new start" : "in this run");
        fs::remove_all(PlayerFolder());
        vux::RefCounterPtr<PlayCity> city = NewCity();
        city->ProceedToLevel(3);
        AddFinished(*city->GetCityModel(), L"hut", {2, 2});
        AddFinished(*city->GetCityModel(), L"lodge", {6, 6});
        ASSERT_GT(city->GetCityModel()->GetCityInfo().Profit, 0);
        EndYear(*city, true);
        ASSERT_TRUE(city->IsWholeGameWon());
        const std::int64_t booked = city->GetBankAccount()->GetBalance();
        vux::RefCounterPtr<PlayCity> game = newStart ? NewCity() : city;
        ASSERT_TRUE(game->IsWholeGameSolved());
        ASSERT_TRUE(game->IsWholeGameWon());
        game->Enter();
        const float dayStart = game->GetClock()->GetYearTime();
        for (int frame = 0; frame < 120; ++frame) game->UpdateCity(0.5f);
        ASSERT_GT(game->GetClock()->GetYearTime() - dayStart, 2.0f * game->GetClock()->GetDayDuration());
        EXPECT_EQ(booked, game->GetBankAccount()->GetBalance()) << "no day paid twice";
    }
}

// A decade begins by the game's own rule, IsDecadeChangeNext: its state is saved and its newspaper is due exactly
// then, in a levels file's order and in a level sequence of the start conditions alike.
TEST_F(YearEndTest, ADecadeBeginsByTheGamesOwnRule) {
    struct Case {
        const char* sequence;
        int from;
        int next;
        int decade; // the decade whose state the step saves, 0 for none
    };
    const Case cases[] = {
        {"", 10, 11, 2}, {"", 11, 12, 0}, {"5, 15, 16", 5, 15, 2}, {"5, 15, 21", 15, 21, 3}, {"5, 12, 13", 12, 13, 0},
    };
    WriteLevels(21);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sequence) + " from " + std::to_string(c.from));
        fs::remove_all(PlayerFolder());
        WriteProject(std::string("<BankAccount>500</BankAccount><Level>") + c.sequence + "</Level>");
        vux::RefCounterPtr<PlayCity> city = NewCity();
        if (city->GetLevelIndex() != c.from) city->ProceedToLevel(c.from);
        for (int d = 2; d <= 3; ++d) fs::remove(StatePath("decade_" + std::to_string(d)));
        bool begins = false;
        city->IsDecadeChangeNext(&begins);
        EXPECT_EQ(c.decade != 0, begins);
        ASSERT_TRUE(city->GoToNextLevel());
        EXPECT_EQ(c.next, city->GetLevelIndex());
        EXPECT_EQ(c.decade != 0, city->GetLevel()->NewspaperDue);
        for (int d = 2; d <= 3; ++d) EXPECT_EQ(d == c.decade, StateExists("decade_" + std::to_string(d))) << d;
    }
}

// What Continue opens follows from the saved game alone: a year begun and not yet opened says so in its state; a year
// under way, a state saved before the opening was saved, and a game resumed after a failed load open nothing.
TEST_F(YearEndTest, TheYearsOpeningIsSavedWithTheGame) {
    WriteLevels(12);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    city->ProceedToLevel(11);
    EXPECT_TRUE(SavedStand().newspaperDue);
    EXPECT_TRUE(SavedStand().startPopupDue);
    // Opened (the screens clear it as the start popup shows), then left.
    city->GetLevel()->NewspaperDue = false;
    city->GetLevel()->StartPopupDue = false;
    city->Exit();
    EXPECT_FALSE(SavedStand().startPopupDue);
    EXPECT_EQ(std::string::npos, ReadState("game").find("Due")) << "a year under way is saved as before";

    // A state saved before (without the elements) opens nothing.
    city->ProceedToLevel(12);
    std::string old = ReadState("game");
    for (const std::string name : {"NewspaperDue", "StartPopupDue"}) {
        const std::size_t at = old.find("<" + name + ">");
        const std::size_t end = old.find("</" + name + ">");
        if (at != std::string::npos && end != std::string::npos) old.erase(at, end + name.size() + 3 - at);
    }
    ASSERT_EQ(std::string::npos, old.find("Due"));
    std::ofstream(StatePath("game"), std::ios::trunc) << old;
    EXPECT_FALSE(NewCity()->GetLevel()->StartPopupDue);

    // The game resumed from the level start after "game" failed to load opens nothing.
    std::ofstream(StatePath("game"), std::ios::trunc) << "<game><Level>";
    vux::RefCounterPtr<PlayCity> resumed(new PlayCity(false, PlayCity::StartMode::WithoutStates));
    EXPECT_EQ(L"level", resumed->ResumeFromEarlierState());
    EXPECT_FALSE(resumed->GetLevel()->StartPopupDue);
    EXPECT_FALSE(SavedStand().startPopupDue);
}

} // namespace
} // namespace CityCore
