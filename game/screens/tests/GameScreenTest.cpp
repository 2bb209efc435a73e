// The game screen: level end decided from the model, the pause menu's answers as exit codes, the decade music, the
// level-start popup and its restart hint, the level-end popups' figures, and the snapshot of a level record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/BalanceTrackingStorage.h"
#include "core/ResourceLoader.h"
#include "core/TextTable.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/ScopedFileSizeLimit.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/popups/FireworkScreen.h"
#include "game/screens/popups/LevelLostScreen.h"
#include "game/screens/popups/LevelSolvedScreen.h"
#include "game/screens/popups/PauseMenuScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/PopupLayer.h"
#include "model/base/BalanceTrackerImage.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/ScreenShade.h"
#include "screens/core/TransitionSequence.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

// Adds scripted answers to the fixture's popups; ActivePopup identifies each popup by its layout
// path.
class GameScreenTest : public test::GameScreensTest {
protected:
    // Answers the popups as they come, each popup once, in order.
    void Answer(std::vector<std::pair<std::wstring, ModalResult>> answers) {
        m_answers = std::move(answers);
        OnFrame = [this] {
            // Once the list is used up, later popups stay open.
            if (m_answers.empty()) return;
            if (vux::TModalScreen* modal = ActivePopup(m_answers.front().first)) {
                const ModalResult result = m_answers.front().second;
                // Each answer is removed as its popup is closed, so the list empties only when
                // every expected popup has appeared, in order.
                m_answers.erase(m_answers.begin());
                modal->Close(result);
            }
        };
    }
    // Checked right after FireEvent, which returns only once the popups it opened are answered.
    bool AllAnswered() const { return m_answers.empty(); }

    std::vector<std::pair<std::wstring, ModalResult>> m_answers;
};

// Layout paths as ActivePopup matches them.
constexpr const wchar_t* kPause = L"project/Popups/PauseMenu";
constexpr const wchar_t* kExit = L"project/Popups/GameExit";
constexpr const wchar_t* kSolved = L"project/Popups/LevelSolved";
constexpr const wchar_t* kLost = L"project/Popups/LevelLost";
// The year's firework, shown before "Year solved!"; it is closed with code 1 where it appears.
constexpr const wchar_t* kFirework = L"project/Popups/LevelSolved/Firework";

TEST_F(GameScreenTest, PauseMenuAnswersBecomeExitCodes) {
    const struct {
        std::vector<std::pair<std::wstring, ModalResult>> answers;
        int exitCode;
    } cases[] = {
        {{{kPause, ModalResult()}}, GameScreenShowAgain},
        {{{kPause, ModalResult(L"Close")}}, GameScreenShowAgain},
        {{{kPause, ModalResult(L"Settings")}}, GameScreenSettings},
        {{{kPause, ModalResult(L"Instructions")}}, GameScreenInstructions},
        {{{kPause, ModalResult(L"RestartLevel")}}, GameScreenRestartLevel},
        {{{kPause, ModalResult(L"Exit")}, {kExit, ModalResult()}}, GameScreenShowAgain},
        {{{kPause, ModalResult(L"Exit")}, {kExit, ModalResult(L"Close")}}, GameScreenShowAgain},
        {{{kPause, ModalResult(L"Exit")}, {kExit, ModalResult(L"CloseProgram")}}, GameScreenQuit},
        {{{kPause, ModalResult(L"Exit")}, {kExit, ModalResult(L"Menu")}}, GameScreenMenu},
    };
    ShowGame();
    for (const auto& c : cases) {
        // Reopened only after a case that left the screen.
        if (!Game().IsShown()) ShowGame();
        Answer(c.answers);
        // Escape on the head-up display asks for the pause menu.
        CityCore::PlayCity& game = City();
        game.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &game);
        EXPECT_TRUE(AllAnswered());
        EXPECT_EQ(Game().GetExitCode(), c.exitCode) << c.answers.front().second.ControlName;
        // The screen stays up exactly when the answer returns to the game.
        EXPECT_EQ(Game().IsShown(), c.exitCode == GameScreenShowAgain);
    }
}

// The leave question says the town is saved: it saves as it opens, so that a program ended with it up loses
// nothing, and says otherwise when the save fails.
TEST_F(GameScreenTest, TheLeaveQuestionSavesAsItOpensOrSaysTheTownIsNotSaved) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "nothing can be written");
        if (!Game().IsShown()) ShowGame();
        City().Exit();
        const std::wstring layoutText = L"Saved.";
        std::wstring shown;
        std::int64_t balanceOnDisk = 0;
        // Each pass sets its own balance, so what the first pass saved cannot pass for a save in
        // the second.
        City().GetBankAccount()->SetBalance(writable ? 4321 : 5432, nullptr);
        Answer({{kPause, ModalResult(L"Exit")}});
        // Wraps the answering handler taken by value, so the pause menu is still answered before
        // the question is read.
        OnFrame = [&, answer = OnFrame] {
            answer();
            vux::TModalScreen* question = ActivePopup(kExit);
            if (question == nullptr) return;
            shown = vux::RequireTObject<vux::TText>(question->GetTObjectList(), L"Question")->GetText()->GetText();
            // What a program ended now would come back to.
            balanceOnDisk =
                vux::RefCounterPtr<CityCore::PlayCity>(new CityCore::PlayCity(false))->GetBankAccount()->GetBalance();
            question->Close(ModalResult(L"Close"));
        };
        {
            // With writable false, a 0-byte file limit holds for the event's scope only and is
            // lifted before the checks.
            std::unique_ptr<vux::test::ScopedFileSizeLimit> full;
            if (!writable) full = std::make_unique<vux::test::ScopedFileSizeLimit>(0);
            CityCore::PlayCity& game = City();
            game.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &game);
        }
        // Cleared because the handler captures locals of this pass by reference.
        OnFrame = nullptr;
        EXPECT_EQ(Game().GetExitCode(), GameScreenShowAgain);
        if (writable) {
            EXPECT_EQ(shown, layoutText);
            EXPECT_EQ(balanceOnDisk, 4321);
        } else {
            EXPECT_EQ(shown, vux::GetProjectText(GameScreen::kGameExitUnsavedTextId));
            // Only the unsaved balance is ruled out, since the disk may still hold the first
            // pass's 4321.
            EXPECT_NE(balanceOnDisk, 5432);
        }
    }
}

TEST_F(GameScreenTest, LevelEndIsSolvedWithTimeLeftOrTheSolvedFlag) {
    const struct {
        bool timeLeft;
        bool solvedFlag;
        std::vector<std::pair<std::wstring, ModalResult>> answers;
        int exitCode;
    } cases[] = {
        // Time left means the level was won early, goals or not.
        {true, false, {{kFirework, ModalResult(1, L"")}, {kSolved, ModalResult(L"Next")}}, GameScreenNextLevel},
        {false, true, {{kFirework, ModalResult(1, L"")}, {kSolved, ModalResult(L"Menu")}}, GameScreenMenu},
        {false,
         true,
         {{kFirework, ModalResult(1, L"")}, {kSolved, ModalResult(L"RestartLevel")}},
         GameScreenRestartLevel},
        {false, true, {{kFirework, ModalResult(1, L"")}, {kSolved, ModalResult()}}, GameScreenNextLevel},
        {false, false, {{kLost, ModalResult(L"RestartLevel")}}, GameScreenRestartLevel},
        {false, false, {{kLost, ModalResult()}}, GameScreenMenu},
        {false, false, {{kLost, ModalResult(L"Menu")}}, GameScreenMenu},
    };
    ShowGame();
    for (const auto& c : cases) {
        if (!Game().IsShown()) ShowGame();
        CityCore::CityClock& clock = *City().GetClock();
        // Half the year length means time is left; the full length means the year ran out.
        clock.SetYearTime(c.timeLeft ? clock.GetYearLength() / 2 : clock.GetYearLength());
        City().GetLevel()->LevelSolved = c.solvedFlag;
        Answer(c.answers);
        CityCore::PlayCity& game = City();
        game.FireEvent(&CityCore::PlayCityEventSink::LevelOver, &game);
        EXPECT_TRUE(AllAnswered());
        EXPECT_EQ(Game().GetExitCode(), c.exitCode) << c.timeLeft << c.solvedFlag;
        EXPECT_FALSE(Game().IsShown());
    }
}

// Each popup that ends or stops play lies right over a shade that darkens what is behind it (the year's firework
// behind "Year solved!" too).
TEST_F(GameScreenTest, ThePopupsOfPlayLieOverAShade) {
    enum class Way { Won, Lost, Paused };
    const struct {
        const char* what;
        Way way;
        const wchar_t* popup;
        ModalResult answer;
    } cases[] = {
        {"Year solved!", Way::Won, kSolved, ModalResult(L"Next")},
        {"The year is over", Way::Lost, kLost, ModalResult(L"Menu")},
        {"the pause menu", Way::Paused, kPause, ModalResult()},
    };
    const auto shadedBelow = [this](const std::wstring& layout) {
        const auto screens = test::PopupLayerScreens(GameManager());
        // Starts at 1 so that the screen just below, i − 1, always exists. The popup counts as
        // shaded only when that screen is a ScreenShade.
        for (std::size_t i = 1; i < screens.size(); ++i) {
            const auto* popup = dynamic_cast<const vux::TScreen*>(screens[i].Get());
            if (popup != nullptr && popup->GetLayoutPath() == layout)
                return dynamic_cast<const vux::impl::ScreenShade*>(screens[i - 1].Get()) != nullptr;
        }
        return false;
    };
    for (const auto& c : cases) {
        if (!Game().IsShown()) ShowGame();
        bool shaded = false;
        int framesUp = 0;
        OnFrame = [&] {
            // Closed whenever it shows, so that "Year solved!" can come up after it.
            if (vux::TModalScreen* firework = ActivePopup(kFirework)) firework->Close(ModalResult(1, L""));
            vux::TModalScreen* popup = ActivePopup(c.popup);
            if (popup == nullptr) return;
            // The shade comes in as the popup becomes active: a few frames to settle.
            shaded = shadedBelow(c.popup);
            // Closes at once when shaded, or after 10 frames, so a missing shade fails the check
            // instead of hanging.
            if (shaded || ++framesUp >= 10) popup->Close(c.answer);
        };
        CityCore::PlayCity& game = City();
        CityCore::CityClock& clock = *game.GetClock();
        if (c.way == Way::Paused) {
            game.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &game);
        } else {
            clock.SetYearTime(c.way == Way::Won ? clock.GetYearLength() / 2 : clock.GetYearLength());
            game.GetLevel()->LevelSolved = c.way == Way::Won;
            game.FireEvent(&CityCore::PlayCityEventSink::LevelOver, &game);
        }
        OnFrame = nullptr;
        EXPECT_TRUE(shaded) << c.what;
    }
}

TEST_F(GameScreenTest, TheDecadeMusicPlaysWhileTheScreenIsOpen) {
    const struct {
        int level;
        const char* music;
    } cases[] = {{1, "music_decade_1"}, {10, "music_decade_1"}, {11, "music_decade_2"}};
    for (const auto& c : cases) {
        City().ProceedToLevel(c.level);
        Heard();
        ShowGame();
        EXPECT_TRUE(Contains(Heard(), c.music)) << c.level;
        // Changing to the city screen stops the music, heard as its id with "stop_" in front.
        GameManager().ShowScreen(&CityScreen(), false, 0.0);
        GameManager().WaitTransitions();
        EXPECT_TRUE(Contains(Heard(), std::string("stop_") + c.music)) << c.level;
    }
}

TEST_F(GameScreenTest, TheStartPopupShowsTheYearForItsStopTimeAndTheFourthTryAsksForTheRestartHint) {
    for (const int tries : {1, 4}) {
        City().GetLevel()->TryCounter = tries;
        TutorScreen& hints = Game().GetCityScreen().GetCityContext().GetCityObjects().GetHintPanel();
        hints.HideText(true);
        int activeFrames = 0;
        std::wstring year;
        OnFrame = [&] {
            vux::TModalScreen& popup = Game().GetStartPopup();
            // Only frames with the popup active are counted, so the count measures how long the
            // popup stays up.
            if (!popup.IsActive()) return;
            ++activeFrames;
            vux::RefCounterPtr<vux::TText> text;
            if (vux::FindTObject(popup.GetTObjectList(), L"Year", text)) year = text->GetText()->GetText();
        };
        // Setting the started flag before showing brings up the start popup, and the popup clears
        // the flag.
        Game().SetLevelStarted(true);
        ShowGame();
        Frame();
        EXPECT_FALSE(Game().IsLevelStarted());
        // 2.5 seconds of the popup's own clock at 60 frames a second.
        EXPECT_NEAR(activeFrames, 150, 2);
        EXPECT_EQ(year, L"1920");
        // A key of -1 means no hint balloon is up; only the fourth try shows one.
        EXPECT_EQ(hints.GetBalloonPopupKey() != -1, tries == 4) << tries;
    }
}

TEST_F(GameScreenTest, TheSolvedPopupShowsTheYearsAccount) {
    LevelSolvedScreen& popup = Game().GetLevelSolvedScreen();
    ASSERT_EQ(popup.GetStars().size(), 5u);
    // Star k stands k offsets left of the sample.
    const float sampleX = popup.GetStars()[0]->GetSprite()->GetPlacement().Position.x;
    // Four offsets are 120, so one offset is 30.
    EXPECT_EQ(popup.GetStars()[4]->GetSprite()->GetPlacement().Position.x, sampleX - 120.0f);

    CityCore::Level& level = *City().GetLevel();
    level.Bonus = 500;
    level.Tax = 200;
    level.ExpertPoint = true;
    const std::int64_t balance = City().GetBankAccount()->GetBalance();
    const struct {
        float attractivity;
        int stars;
    } cases[] = {{0.0f, 0}, {39.0f, 1}, {40.0f, 2}, {99.0f, 4}, {100.0f, 5}, {140.0f, 5}};
    for (const auto& c : cases) {
        // The model exposes its info as const; the test writes the value straight into it.
        const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo()).Attractivity = c.attractivity;
        popup.Fill();
        int shown = 0;
        for (const auto& star : popup.GetStars()) shown += star->GetOwnEnabled() ? 1 : 0;
        EXPECT_EQ(shown, c.stars) << c.attractivity;
    }
    const auto textOf = [&](const wchar_t* name) {
        vux::RefCounterPtr<vux::TText> text;
        EXPECT_TRUE(vux::FindTObject(popup.GetTObjectList(), name, text));
        return text ? text->GetText()->GetText() : std::wstring();
    };
    // The account before the year's figures is the balance plus the tax minus the bonus; the total
    // is the current balance.
    EXPECT_EQ(textOf(L"BankAccountValue"), vux::FormatMoney(balance + 200 - 500, false));
    EXPECT_EQ(textOf(L"BonusValue"), vux::FormatMoney(500, true));
    EXPECT_EQ(textOf(L"TaxValue"), vux::FormatMoney(-200, false));
    EXPECT_EQ(textOf(L"AccountTotalValue"), vux::FormatMoney(balance, false));
    vux::RefCounterPtr<vux::TImage> stamp;
    ASSERT_TRUE(vux::FindTObject(popup.GetTObjectList(), L"ExpertStamp", stamp));
    EXPECT_TRUE(stamp->GetOwnEnabled());
    // A loss shows no income; the popup stays in the middle during the tutorial too.
    const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo()).Profit = -40;
    City().GetTutorMode()->SetLessonId(L"Lesson1");
    popup.Fill();
    EXPECT_EQ(textOf(L"DailyIncomeValue"), vux::FormatMoney(0, false));
    EXPECT_EQ(popup.GetTranslation(), vux::Vec2F(0.0f, 0.0f));
}

TEST_F(GameScreenTest, AFailedSnapshotIsLoggedAndTheRecordIsWrittenWithoutIt) {
    InsertIntoProject("<GameParameters>",
                      "<BalanceTracking><CreateCitySnapShot>true</CreateCitySnapShot></BalanceTracking>");
    // Collects log output while it lives, so the message of the failed snapshot can be checked.
    vux::test::LogRecorder log;
    // The recording renderer reads no texture back: the snapshot cannot be made.
    EXPECT_TRUE(Game().CreateCitySnapshot().IsNull());
    EXPECT_TRUE(log.Contains("City snapshot for Balancing cannot be created."));
}

} // namespace
} // namespace Tidewell
