// The game selection and the decade popup: what each showing does with the saved states, which answers close
// them with which choice, and the decade buttons' looks and years.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "display/window/KeyboardInput.h"
#include "game/screens/LoadDecadeScreen.h"
#include "game/screens/SelectGameScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/MessageBoxScope.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/MessageScreen.h"
#include "screens/testing/ActiveMessageBox.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

// Layouts added to the project's popups: the selection has New, Continue, Decade and Other
// buttons, a restart question and, inside its Questions panel, a decade question, each answered
// Yes or No. The decade popup's Decade1 to Decade6 carry a fixed "?" caption that the tests expect
// to be replaced by a year. Decade0, Decade7 and Decade2b have no caption and test names outside
// that row. OK, Close and Other are there to be clicked.
constexpr const char* kSelectionLayouts = R"(
    <SelectGamePopup>
        <Width>400</Width><Height>300</Height>
        <TButton>
            <New><Source>gfx/btn</Source><Position>10, 10</Position></New>
            <Continue><Source>gfx/btn</Source><Position>10, 60</Position></Continue>
            <Decade><Source>gfx/btn</Source><Position>10, 110</Position></Decade>
            <Other><Source>gfx/btn</Source><Position>10, 160</Position></Other>
        </TButton>
        <TMessage><ConfirmRestartGame><Message><Text>Start anew?</Text></Message><Buttons>Yes,No</Buttons>
        </ConfirmRestartGame></TMessage>
        <TPanel><Questions><Width>10</Width><Height>10</Height>
            <TMessage><ConfirmLoadDecade><Message><Text>Go back?</Text></Message><Buttons>Yes,No</Buttons>
            </ConfirmLoadDecade></TMessage>
        </Questions></TPanel>
    </SelectGamePopup>
    <LoadDecadePopup>
        <Width>400</Width><Height>300</Height>
        <TButton>
            <Decade1><Source>gfx/btn</Source><Position>10, 10</Position><Caption><Source>fixed</Source><Text>?</Text><Width>60</Width></Caption></Decade1>
            <Decade2><Source>gfx/btn</Source><Position>10, 40</Position><Caption><Source>fixed</Source><Text>?</Text><Width>60</Width></Caption></Decade2>
            <Decade3><Source>gfx/btn</Source><Position>10, 70</Position><Caption><Source>fixed</Source><Text>?</Text><Width>60</Width></Caption></Decade3>
            <Decade4><Source>gfx/btn</Source><Position>10, 100</Position><Caption><Source>fixed</Source><Text>?</Text><Width>60</Width></Caption></Decade4>
            <Decade5><Source>gfx/btn</Source><Position>10, 130</Position><Caption><Source>fixed</Source><Text>?</Text><Width>60</Width></Caption></Decade5>
            <Decade6><Source>gfx/btn</Source><Position>10, 160</Position><Caption><Source>fixed</Source><Text>?</Text><Width>60</Width></Caption></Decade6>
            <Decade0><Source>gfx/btn</Source><Position>200, 10</Position></Decade0>
            <Decade7><Source>gfx/btn</Source><Position>200, 40</Position></Decade7>
            <Decade2b><Source>gfx/btn</Source><Position>200, 70</Position></Decade2b>
            <OK><Source>gfx/btn</Source><Position>200, 100</Position></OK>
            <Close><Source>gfx/btn</Source><Position>200, 130</Position></Close>
            <Other><Source>gfx/btn</Source><Position>200, 160</Position></Other>
        </TButton>
    </LoadDecadePopup>)";

// The keys a person tries on a popup, each as its key events arrive (either Enter key comes again as the common
// Enter): Escape leaves; no other key answers these popups, as none shows an answer chosen.
constexpr int kKeyTab = 23;
constexpr int kKeyY = 29;
// Each entry's codes go to KeyDown in order, so the Enter entries send their own Enter code and
// then the common one; leaves tells whether the popup is expected to close.
const struct {
    const char* what;
    std::vector<int> codes;
    bool leaves;
} kKeysTried[] = {
    {"Escape", {vux::KeyCodeEscape}, true},
    {"Enter", {vux::KeyCodeEnterMain, vux::KeyCodeEnter}, false},
    {"keypad Enter", {vux::KeyCodeEnterKeypad, vux::KeyCodeEnter}, false},
    {"Space", {vux::KeyCodeSpace}, false},
    {"Tab", {kKeyTab}, false},
    {"y", {kKeyY}, false},
};

// The fixture queues steps that run one per frame inside the popup's modal loop, and it keeps the
// saved states the popups read.
class SelectGameTest : public test::GameScreensTest {
protected:
    // Clearing the loader's cache after writing the layouts and framework makes the popups built
    // in each test read these files. OnFrame is the hook through which every frame of a modal loop
    // drives the step queue.
    SelectGameTest() {
        InsertIntoProject("<Popups>", kSelectionLayouts);
        WriteXml("framework.xml", test::kMessageBoxFrameworkXml);
        vux::ResourceLoader::Instance().ClearCache();
        OnFrame = [this] { RunStep(); };
    }
    // Unhooks the frame callback so a later frame cannot call into a destroyed fixture.
    ~SelectGameTest() override { OnFrame = nullptr; }

    // Saved states the popups see: a saved game or none, and the listed decades.
    SavedGameQuery Saved(bool savedGame, std::vector<int> decades) {
        // The query's lambdas read these members at each call, not at this one, so a later Saved
        // call changes what an already built popup sees at its next showing.
        hasSavedGame = savedGame;
        listed = std::move(decades);
        SavedGameQuery query;
        query.HasSavedGame = [this] { return hasSavedGame; };
        query.ListDecadeStates = [this](std::vector<int>& out) { out = listed; };
        return query;
    }

    // A step runs in the first frame in which it returns true; steps may run nested modal loops.
    void Then(std::function<bool()> step) { steps.push_back(std::move(step)); }
    // Runs only the front step, and only while the queue has one. It pops that step when the step
    // returns true; a step that popped itself returns false, so the step behind it is not popped
    // as well.
    void RunStep() {
        if (steps.empty()) return;
        // A copy: steps that run nested modal loops take themselves off the queue first.
        std::function<bool()> step = steps.front();
        if (step() && !steps.empty()) steps.pop_front();
    }
    // The message box, answered with the code once it shows.
    void ThenAnswerMessage(int code) {
        // Waits for a message box to be active, counts it and closes it with the given answer code
        // and an empty text.
        Then([this, code] {
            vux::MessageScreen* box = vux::test::ActiveMessageBox(GameManager());
            if (box == nullptr) return false;
            ++messagesShown;
            box->Close(ModalResult(code, L""));
            return true;
        });
    }
    // A key pressed on the message box once it shows; a box still open after it is noted and answered No.
    void ThenPressOnMessage(std::vector<int> codes, bool* stayedOpen) {
        // Sends every code of the key to the box, then notes whether it is still shown; a box
        // still up is closed with No so its modal loop can end.
        Then([this, codes, stayedOpen] {
            vux::MessageScreen* box = vux::test::ActiveMessageBox(GameManager());
            if (box == nullptr) return false;
            ++messagesShown;
            for (const int code : codes) box->KeyDown(Keys(), code);
            *stayedOpen = box->IsShown();
            if (box->IsShown()) box->Close(ModalResult(vux::MessageResultNo, L""));
            return true;
        });
    }
    // A click on the popup's button once the popup is active; a popup still open after it is noted and cancelled.
    void ThenClick(const wchar_t* layoutPath, const std::wstring& button, bool* stayedOpen = nullptr) {
        // The step takes itself off the queue before clicking, because the click may open a nested
        // modal loop (a question or the decade popup) whose frames must already see the next step.
        // Returning false then keeps RunStep from popping that next step. A popup left open is
        // sent Escape so the outer Run returns.
        Then([this, layoutPath, button, stayedOpen] {
            vux::TModalScreen* popup = ActivePopup(layoutPath);
            if (popup == nullptr) return false;
            steps.pop_front();
            popup->Click(vux::RequireTObject<vux::TButton>(popup->GetTObjectList(), button).Get());
            if (stayedOpen != nullptr) *stayedOpen = popup->IsShown();
            if (popup->IsShown()) popup->KeyDown(Keys(), vux::KeyCodeEscape);
            return false;
        });
    }
    // RunModalScreen returns only once the popup closes, with the frames in between driving the
    // queue. A step still queued means an expected showing never came; clearing the queue keeps it
    // out of the next case.
    void Run(vux::Screen& popup) {
        GameManager().RunModalScreen(&popup, true, 0.0);
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps left";
        steps.clear();
    }
    vux::KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
    // Reads the result the popup closed with, as an OK code or a cancel code.
    static ModalResult ResultOf(vux::TModalScreen& popup) {
        ModalResult result;
        popup.GetResult(result);
        return result;
    }
    // Whether the named button is drawn depressed; RequireTObject fails if the button is absent.
    static bool Depressed(vux::TModalScreen& popup, const std::wstring& name) {
        return vux::RequireTObject<vux::TButton>(popup.GetTObjectList(), name)->GetCore().Depressed;
    }

    test::MessageBoxScope messageBoxes;
    bool hasSavedGame = false;
    std::vector<int> listed;
    std::deque<std::function<bool()>> steps;
    // Counted by the message steps, so a test can check how many questions were shown.
    int messagesShown = 0;
};

// Without a saved game the selection closes at once with code 1 and the New choice, and no step is
// queued. With a saved game it shows, and Escape closes it with code 0. In all four cases the
// Decade button is depressed exactly when no decade state is listed.
TEST_F(SelectGameTest, EachShowingDecidesFromTheSavedStates) {
    const struct {
        const char* what;
        bool savedGame;
        std::vector<int> decades;
        bool closesAtOnce;
        bool decadeDepressed;
    } cases[] = {
        {"no saved game", false, {1, 2}, true, false},
        {"no saved game, no decades", false, {}, true, true},
        {"saved game, no decade states", true, {}, false, true},
        {"saved game and decades", true, {1, 3}, false, false},
    };
    for (const auto& c : cases) {
        vux::RefCounterPtr<SelectGameScreen> select(
            new SelectGameScreen(GameManager(), vux::LoadProgress(), Saved(c.savedGame, c.decades)));
        bool seen = false;
        // Only a popup that stays needs a step; a step queued for one that closes at once would be
        // left over and fail Run's check.
        if (!c.closesAtOnce)
            Then([&] {
                vux::TModalScreen* popup = ActivePopup(SelectGameScreen::LayoutPath);
                if (popup == nullptr) return false;
                seen = true;
                popup->KeyDown(Keys(), vux::KeyCodeEscape);
                return true;
            });
        Run(*select);
        EXPECT_EQ(seen, !c.closesAtOnce) << c.what;
        EXPECT_EQ(select->GetResultCode(), c.closesAtOnce ? 1 : 0) << c.what;
        if (c.closesAtOnce) {
            EXPECT_EQ(select->GetChoice(), SelectGameNew) << c.what;
        }
        EXPECT_EQ(Depressed(*select, L"Decade"), c.decadeDepressed) << c.what;
    }
}

// A click on New or Decade asks its question first, and only Yes goes on. Continue closes with its
// choice without a question. Other closes nothing, yet it is expected to leave the popup closed
// with code 0.
TEST_F(SelectGameTest, ClicksCloseWithTheirChoiceOnlyWhenTheAnswersAgree) {
    // Each case: the popup's button, the answers to its question (none: no question), what the decade popup
    // does when it shows, and the outcome.
    const struct {
        const char* what;
        std::wstring button;
        std::vector<int> answers;
        std::vector<int> decades;
        std::wstring decadeButton;
        bool stays;
        int code, choice, decade;
    } cases[] = {
        {"New, Yes", L"New", {vux::MessageResultYes}, {1}, L"", false, 1, SelectGameNew, 0},
        {"New, No", L"New", {vux::MessageResultNo}, {1}, L"", true, 0, 0, 0},
        {"New, OK", L"New", {vux::MessageResultOK}, {1}, L"", true, 0, 0, 0},
        {"New, Escape", L"New", {vux::MessageResultCancel}, {1}, L"", true, 0, 0, 0},
        {"Continue", L"Continue", {}, {1}, L"", false, 1, SelectGameContinue, 0},
        {"Decade, No", L"Decade", {vux::MessageResultNo}, {1, 2}, L"", true, 0, 0, 0},
        {"Decade, Yes, no decade states", L"Decade", {vux::MessageResultYes}, {}, L"", true, 0, 0, 0},
        {"Decade, Yes, decade popup closed", L"Decade", {vux::MessageResultYes}, {1, 2}, L"Close", true, 0, 0, 0},
        {"Decade, Yes, Decade2", L"Decade", {vux::MessageResultYes}, {1, 2}, L"Decade2", false, 1, SelectGameDecade, 2},
        // A decade not reached yet: its depressed button reports the click, which starts nothing.
        {"Decade, Yes, Decade4 not reached", L"Decade", {vux::MessageResultYes}, {1, 2}, L"Decade4", true, 0, 0, 0},
        {"Decade, Yes, OK", L"Decade", {vux::MessageResultYes}, {3, 2}, L"OK", false, 1, SelectGameDecade, 3},
        {"another control", L"Other", {}, {1}, L"", false, 0, 0, 0},
    };
    // Every case has a saved game, so the selection always shows and the clicks have a popup to
    // land on.
    for (const auto& c : cases) {
        vux::RefCounterPtr<SelectGameScreen> select(
            new SelectGameScreen(GameManager(), vux::LoadProgress(), Saved(true, c.decades)));
        messagesShown = 0;
        bool stayed = false;
        // The steps are queued in the order the nested loops show their screens: the selection's
        // click, then its question's answers, then the decade popup's click.
        ThenClick(SelectGameScreen::LayoutPath, c.button, &stayed);
        for (int answer : c.answers) ThenAnswerMessage(answer);
        if (!c.decadeButton.empty()) ThenClick(LoadDecadeScreen::LayoutPath, c.decadeButton);
        Run(*select);
        // The count shows whether a question came: none for Continue and Other, one for New and
        // Decade.
        EXPECT_EQ(messagesShown, static_cast<int>(c.answers.size())) << c.what;
        EXPECT_EQ(stayed, c.stays) << c.what;
        EXPECT_EQ(select->GetResultCode(), c.code) << c.what;
        if (c.code == 1) {
            EXPECT_EQ(select->GetChoice(), c.choice) << c.what;
        }
        // Worked case "Decade, Yes, OK" with decades {3, 2}: the chosen decade starts at the first
        // listed one, 3, and OK accepts it, so GetDecade gives 3.
        if (c.choice == SelectGameDecade) {
            EXPECT_EQ(select->GetDecade(), c.decade) << c.what;
        }
    }
}

// The questions before a new game and before a decade: Escape answers No, as it leaves the decade popup; no
// other key answers, for neither answer is shown as chosen.
TEST_F(SelectGameTest, EscapeAnswersTheQuestionsNoAndNoOtherKeyAnswers) {
    // Each key is tried on the question of New and of Decade, with a fresh selection for each pair
    // so no earlier result stays.
    for (const wchar_t* button : {L"New", L"Decade"}) {
        for (const auto& key : kKeysTried) {
            const std::string what = vux::WideToUtf8(button) + ", " + key.what;
            vux::RefCounterPtr<SelectGameScreen> select(
                new SelectGameScreen(GameManager(), vux::LoadProgress(), Saved(true, {1, 2})));
            messagesShown = 0;
            bool boxStayed = false;
            bool selectionStayed = false;
            ThenClick(SelectGameScreen::LayoutPath, button, &selectionStayed);
            ThenPressOnMessage(key.codes, &boxStayed);
            Run(*select);
            EXPECT_EQ(messagesShown, 1) << what;
            // Only Escape is expected to close the box; for every other key the box stays and the
            // step closes it with No.
            EXPECT_EQ(!boxStayed, key.leaves) << what;
            // Any closing of the box here ends in No, so the selection must still be shown after
            // the click and close only through ThenClick's Escape, with code 0.
            EXPECT_TRUE(selectionStayed) << what << ": the answer No keeps the selection open";
            EXPECT_EQ(select->GetResultCode(), 0) << what;
        }
    }
}

// The depressed look of Continue is expected to change nothing of what its click chooses.
TEST_F(SelectGameTest, ADepressedContinueStillContinues) {
    vux::RefCounterPtr<SelectGameScreen> select(
        new SelectGameScreen(GameManager(), vux::LoadProgress(), Saved(true, {1})));
    // The setter and the getter are checked in pairs around the run, both for true and for false.
    select->SetContinueDepressed(true);
    EXPECT_TRUE(select->IsContinueDepressed());
    ThenClick(SelectGameScreen::LayoutPath, L"Continue");
    Run(*select);
    EXPECT_EQ(select->GetResultCode(), 1);
    EXPECT_EQ(select->GetChoice(), SelectGameContinue);
    select->SetContinueDepressed(false);
    EXPECT_FALSE(select->IsContinueDepressed());
}

// Each control name goes through Close as a result, the way a driver would close the popup. With
// decades {1, 3}, Decade3 chooses decade 3, while Decade2 and Decade0 name decades that are not
// listed and give code 0.
TEST_F(SelectGameTest, AControlNamedCloseCountsAsThatChoice) {
    // Drivers that answer for the player close the popup with a control's name.
    const struct {
        std::wstring control;
        int code, choice, decade;
    } cases[] = {
        {L"Continue", 1, SelectGameContinue, 0},
        {L"New", 1, SelectGameNew, 0},
        {L"Decade3", 1, SelectGameDecade, 3},
        // Not reached yet: no choice, so nothing is started.
        {L"Decade2", 0, 0, 0},
        {L"Decade0", 0, 0, 0},
        {L"Decade", 0, 0, 0},
        {L"Other", 0, 0, 0},
    };
    // One selection serves every case, so each Close is expected to replace the result of the case
    // before.
    vux::RefCounterPtr<SelectGameScreen> select(
        new SelectGameScreen(GameManager(), vux::LoadProgress(), Saved(true, {1, 3})));
    for (const auto& c : cases) {
        select->Close(ModalResult(c.control));
        EXPECT_EQ(select->GetResultCode(), c.code) << vux::WideToUtf8(c.control);
        if (c.code == 1) {
            EXPECT_EQ(select->GetChoice(), c.choice) << vux::WideToUtf8(c.control);
        }
        if (c.choice == SelectGameDecade) {
            EXPECT_EQ(select->GetDecade(), c.decade);
        }
    }
}

// The captions are worked out from the start year, which is why 1920 is asserted first: Decade i
// reads 1920 + 10 × (i − 1), so Decade3 reads 1940. With {2, 4, 7} listed, the buttons for 1, 3, 5
// and 6 are expected depressed.
TEST_F(SelectGameTest, DecadeButtonsReadTheirYearsAndLookDepressedWithoutASavedState) {
    ASSERT_EQ(CityCore::LevelDescriptionsFactory::Instance().GetLoader().GetStartYear(), 1920);
    vux::RefCounterPtr<LoadDecadeScreen> decades(
        new LoadDecadeScreen(GameManager(), vux::LoadProgress(), Saved(true, {2, 4, 7})));
    std::vector<std::wstring> captions;
    std::vector<bool> depressed;
    int chosenWhileShown = -1;
    Then([&] {
        vux::TModalScreen* popup = ActivePopup(LoadDecadeScreen::LayoutPath);
        if (popup == nullptr) return false;
        for (int i = 1; i <= 6; ++i) {
            const auto button =
                vux::RequireTObject<vux::TButton>(popup->GetTObjectList(), L"Decade" + vux::IntToString(i));
            vux::RefCounterPtr<vux::TText> caption;
            button->GetCaption(caption);
            captions.push_back(caption->GetText()->GetText());
            depressed.push_back(button->GetCore().Depressed);
            EXPECT_TRUE(caption->GetKeepText()) << "a fixed text";
        }
        // Read while the popup is up: the chosen decade is expected to be the first listed one
        // before any click.
        chosenWhileShown = decades->GetChosenDecade();
        popup->Click(vux::RequireTObject<vux::TButton>(popup->GetTObjectList(), L"OK").Get());
        return true;
    });
    Run(*decades);
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"1920", L"1930", L"1940", L"1950", L"1960", L"1970"}));
    EXPECT_EQ(depressed, (std::vector<bool>{true, false, true, false, true, true}));
    EXPECT_EQ(chosenWhileShown, 2) << "the first listed decade";
    EXPECT_EQ(ResultOf(*decades).Code, vux::ModalAccepted) << "OK accepts";
    EXPECT_EQ(decades->GetChosenDecade(), 2);

    // No decade states: it closes as it opens, cancelled.
    Saved(true, {});
    Run(*decades);
    EXPECT_EQ(ResultOf(*decades).Code, vux::ModalCancelled);
}

// Show(false) is called anew for each case, and the assertion checks that each showing resets the
// chosen decade to the first listed one, 5. Decade2b is expected to set the chosen decade to 2
// without closing.
TEST_F(SelectGameTest, DecadePopupControlsAndKeys) {
    // Shown with decades 5, 1, 2 and 7 saved, so the chosen decade starts at 5. The buttons of decades not
    // reached yet are depressed and choose nothing.
    const struct {
        std::wstring control;
        bool closes;
        int code;
        int chosen;
    } cases[] = {
        {L"OK", true, vux::ModalAccepted, 5},
        {L"Close", true, vux::ModalCancelled, 5},
        {L"Decade1", true, vux::ModalAccepted, 1},
        {L"Decade7", true, vux::ModalAccepted, 7},
        {L"Decade3", false, 0, 5},
        {L"Decade4", false, 0, 5},
        {L"Decade6", false, 0, 5},
        {L"Decade0", false, 0, 5},
        {L"Decade2b", false, 0, 2},
        {L"Other", false, 0, 5},
    };
    vux::RefCounterPtr<LoadDecadeScreen> decades(
        new LoadDecadeScreen(GameManager(), vux::LoadProgress(), Saved(true, {5, 1, 2, 7})));
    for (const auto& c : cases) {
        decades->Show(false);
        ASSERT_EQ(decades->GetChosenDecade(), 5);
        decades->Click(vux::RequireTObject<vux::TButton>(decades->GetTObjectList(), c.control).Get());
        // A control that closes is checked for its result; one that does not is checked only for
        // the chosen decade it leaves.
        EXPECT_EQ(!decades->IsShown(), c.closes) << vux::WideToUtf8(c.control);
        if (c.closes) {
            EXPECT_EQ(ResultOf(*decades).Code, c.code) << vux::WideToUtf8(c.control);
        }
        EXPECT_EQ(decades->GetChosenDecade(), c.chosen) << vux::WideToUtf8(c.control);
        // Hides a popup that is still up so the next Show starts a fresh showing.
        if (decades->IsShown()) decades->Hide();
    }
}

// Loading a decade replaces the saved game and the decades after it, and no decade button is shown as chosen: a
// key chooses none of them (Escape still leaves).
TEST_F(SelectGameTest, NoKeyButEscapeClosesTheDecadePopup) {
    // Only Escape is expected to close the popup, and it closes with the cancel result; every
    // other key leaves it shown.
    vux::RefCounterPtr<LoadDecadeScreen> decades(
        new LoadDecadeScreen(GameManager(), vux::LoadProgress(), Saved(true, {1, 2, 3})));
    for (const auto& c : kKeysTried) {
        decades->Show(false);
        for (const int code : c.codes) decades->KeyDown(Keys(), code);
        EXPECT_EQ(!decades->IsShown(), c.leaves) << c.what;
        if (c.leaves) {
            EXPECT_EQ(ResultOf(*decades).Code, vux::ModalCancelled) << c.what;
        }
        if (decades->IsShown()) decades->Hide();
    }
}

// The inserted layouts give the selection only a Decade button and the decade popup only Decade1.
// Building the selection is expected to throw an error naming Continue. The decade popup builds,
// and only its Show throws, naming Decade2, the decade button after the one given.
TEST_F(SelectGameTest, MissingObjectsRaiseTheNotFoundError) {
    InsertIntoProject("<Popups>",
                      "<SelectGamePopup><TButton><Decade><Source>gfx/btn</Source></Decade></TButton>"
                      "</SelectGamePopup><LoadDecadePopup><TButton><Decade1><Source>gfx/btn</Source>"
                      "</Decade1></TButton></LoadDecadePopup>");
    try {
        SelectGameScreen select(GameManager(), vux::LoadProgress(), Saved(true, {1}));
        ADD_FAILURE() << "built without \"Continue\"";
    } catch (const vux::Exception& e) {
        EXPECT_NE(e.GetMessage().find(L"ObjectName = Continue (class vux::TButton)"), std::wstring::npos);
    }
    // The decade buttons are looked up at each showing.
    vux::RefCounterPtr<LoadDecadeScreen> decades(
        new LoadDecadeScreen(GameManager(), vux::LoadProgress(), Saved(true, {1})));
    try {
        decades->Show(false);
        ADD_FAILURE() << "shown without \"Decade2\"";
    } catch (const vux::Exception& e) {
        EXPECT_NE(e.GetMessage().find(L"ObjectName = Decade2 (class vux::TButton)"), std::wstring::npos);
    }
}

} // namespace
} // namespace Tidewell
