// The cheat popup's keys and buttons, and the cheat words the running game serves: any letter case, and level
// numbers only of levels that exist.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/Conversions.h"
#include "core/testing/LogRecorder.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/popups/CheatScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/testing/ModelFixtureData.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

// Fixture for the cheat tests: each test reaches the running game through City(), with cheats
// switched on by the project data written in the constructor.
class CheatTest : public test::GameScreensTest {
protected:
    CheatTest() {
        // Levels 1, 2 and 3 of the model's data, read when the running game is made.
        WriteXml("levels.xml", CityCore::test::kLevelsXml);
        // Turns cheats on and sets the money word's amount to 7777, the sum the first test expects
        // to be added.
        InsertIntoProject("<Gameplay>", "<Cheats><Enable>true</Enable><Money>7777</Money></Cheats>");
    }
    // The window's keyboard input, which the popup test passes to KeyDown.
    vux::KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
};

TEST_F(CheatTest, TheMoneyWordWorksInAnyLetterCaseAndOnlyAsAWholeText) {
    const struct {
        const wchar_t* typed;
        // The expected change in balance: 7777 only for the exact word in any letter case, and 0
        // for a trailing space, an extra first letter or a missing last letter.
        std::int64_t added;
    } cases[] = {
        {L"velmoris", 7777}, {L"VELMORIS", 7777}, {L"VeLmOrIs", 7777},
        {L"velmoris ", 0},   {L"xvelmoris", 0},   {L"velmori", 0},
    };
    for (const auto& c : cases) {
        // Read again on each pass because earlier cases have already added money, so only the
        // difference is compared.
        const std::int64_t before = City().GetBankAccount()->GetBalance();
        vux::test::LogRecorder log;
        City().ExecuteCheat(c.typed);
        EXPECT_EQ(City().GetBankAccount()->GetBalance() - before, c.added) << vux::WideToUtf8(c.typed);
        // Every case is logged with the text exactly as given, case and trailing space kept, even
        // when nothing happens.
        EXPECT_TRUE(log.Contains("Cheat: " + vux::WideToUtf8(c.typed))) << "the text as typed";
    }
}

TEST_F(CheatTest, TheClockWordTurnsTheYearBackFiveMinutesNotBelowItsStart) {
    const struct {
        const wchar_t* typed;
        // Turning back takes 300 off the year time: 400 becomes 100, 250 stops at 0 rather than
        // -50, and the longer word changes nothing.
        float before, after;
    } cases[] = {
        {L"gravelnudge", 400.0f, 100.0f},
        {L"GravelNudge", 250.0f, 0.0f},
        {L"gravelnudges", 400.0f, 400.0f},
    };
    for (const auto& c : cases) {
        // Set for each case so that no expectation depends on the case before it.
        City().GetClock()->SetYearTime(c.before);
        City().ExecuteCheat(c.typed);
        EXPECT_FLOAT_EQ(City().GetClock()->GetYearTime(), c.after) << vux::WideToUtf8(c.typed);
    }
}

TEST_F(CheatTest, LevelWordsStartOnlyLevelsThatExist) {
    const struct {
        const wchar_t* typed;
        // The level expected afterwards, or 0 when nothing may change: level 0, a letter, no
        // number, a sign, level 4 or 99 with only three levels, trailing letters and a number too
        // large for an int are all refused; the next-level word from level 2 gives 3.
        int level;
    } cases[] = {
        {L"wobblefi3", 3}, {L"WOBBLEFI1", 1},  {L"wobblefinchy", 3}, {L"WobbleFinchy", 3},
        {L"wobblefi0", 0}, {L"wobblefiX", 0},  {L"wobblefi", 0},     {L"wobblefi-2", 0},
        {L"wobblefi4", 0}, {L"wobblefi99", 0}, {L"wobblefi3x", 0},   {L"wobblefi99999999999", 0},
    };
    for (const auto& c : cases) {
        // Each case starts from level 2 with a known clock and balance, so a refused word is shown
        // to leave all three untouched.
        City().ProceedToLevel(2);
        City().GetClock()->SetYearTime(123.0f);
        const std::int64_t balance = City().GetBankAccount()->GetBalance();
        City().ExecuteCheat(c.typed);
        if (c.level != 0) {
            EXPECT_EQ(City().GetLevelIndex(), c.level) << vux::WideToUtf8(c.typed);
            continue;
        }
        // Nothing at all: the level is not even started again.
        EXPECT_EQ(City().GetLevelIndex(), 2) << vux::WideToUtf8(c.typed);
        EXPECT_FLOAT_EQ(City().GetClock()->GetYearTime(), 123.0f) << vux::WideToUtf8(c.typed);
        EXPECT_EQ(City().GetBankAccount()->GetBalance(), balance) << vux::WideToUtf8(c.typed);
    }
    // The next-level word on the last level finds no level after it.
    City().ProceedToLevel(3);
    City().ExecuteCheat(L"wobblefinchy");
    EXPECT_EQ(City().GetLevelIndex(), 3);
}

TEST_F(CheatTest, ThePopupStartsEmptyAndOnlyEnterOrOkAccept) {
    vux::RefCounterPtr<CheatScreen> popup(new CheatScreen(*m_context, vux::LoadProgress()));
    const auto edit = vux::RequireTObject<vux::TEdit>(popup->GetTObjectList(), L"Edit");
    const struct {
        const char* what;
        std::function<void()> act;
        bool closes;
        int code;
    } cases[] = {
        {"Enter", [&] { popup->KeyDown(Keys(), vux::KeyCodeEnter); }, true, vux::ModalAccepted},
        {"OK", [&] { popup->Click(vux::RequireTObject<vux::TButton>(popup->GetTObjectList(), L"OK").Get()); }, true,
         vux::ModalAccepted},
        {"Escape", [&] { popup->KeyDown(Keys(), vux::KeyCodeEscape); }, true, vux::ModalCancelled},
        {"Cancel", [&] { popup->Click(vux::RequireTObject<vux::TButton>(popup->GetTObjectList(), L"Cancel").Get()); },
         true, vux::ModalCancelled},
        {"the main Enter key's own event", [&] { popup->KeyDown(Keys(), vux::KeyCodeEnterMain); }, false, 0},
    };
    for (const auto& c : cases) {
        // The same popup is shown again on every pass, so the field must be cleared of the
        // previous pass's text by Show itself.
        popup->Show(false);
        EXPECT_EQ(popup->GetText(), L"") << c.what << ": emptied at every showing";
        EXPECT_EQ(popup->GetKeyboardFocus().Sink, static_cast<vux::KeyboardInputEventSink*>(edit.Get()))
            << c.what << ": typing goes into the field";
        // Typed after showing, so the text read at the end comes from the field however the popup
        // was left.
        edit->SetText(L"wobblefi3");
        c.act();
        EXPECT_EQ(!popup->IsShown(), c.closes) << c.what;
        if (c.closes) {
            vux::ModalResult result;
            popup->GetResult(result);
            // The result carries only the code, with an empty string.
            EXPECT_EQ(result, vux::ModalResult(c.code, L"")) << c.what;
        } else {
            // Hidden by hand so that the next pass shows a hidden popup.
            popup->Hide();
        }
        // The typed text can still be read after accepting, after cancelling and after the ignored
        // key.
        EXPECT_EQ(popup->GetText(), L"wobblefi3") << c.what;
    }
}

} // namespace
} // namespace Tidewell
