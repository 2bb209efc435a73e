// The new-player popup run modally by the screen manager: names made, matched and refused, Cancel, Escape, reload.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Player.h"
#include "core/PlayerManager.h"
#include "core/testing/DataFixture.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenList.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/TransitionSequence.h"
#include "screens/testing/ActiveMessageBox.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/testing/WorldMouse.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

// Drives a NewPlayerScreen through a real ScreenManager's modal loop with scripted keyboard and
// mouse input, then checks which players the PlayerManager holds, which one is active, and that
// both come back after a reload from storage. The fixture writes the layouts and images, Build
// makes the popup, and Then queues steps before Run starts the modal loop. The harness's frame
// probe hands every frame to NextFrame. NextFrame either answers an open message box with Enter
// and records its text, or runs the next queued step once the popup is active and drawn. Run then
// checks that the queue was used up, unless told to keep it.
constexpr const wchar_t* kLayoutPath = L"framework/Popups/NewPlayer";
// Passed to Press in the refused-name test to erase the tab typed before it, so the next name is
// typed into an empty entry.
constexpr int kBackspace = 22;

// The entry sits in a panel, so it is found only by a search through panels.
const char* const kLayouts =
    "<framework>"
    "<Popups>"
    " <NewPlayer><Width>400</Width><Height>200</Height>"
    "  <TPanel><Form><Width>400</Width><Height>100</Height>"
    "   <TEdit><Edit><Source>fixed</Source><Width>100</Width><Height>20</Height><Position>100,50</Position></Edit>"
    "   </TEdit></Form></TPanel>"
    "  <TButton><OK><Source>gfx/button</Source><Position>100,150</Position></OK>"
    "   <Cancel><Source>gfx/button</Source><Position>250,150</Position></Cancel></TButton>"
    " </NewPlayer>"
    " <NoCancel>"
    "  <TEdit><Edit><Source>fixed</Source><Width>100</Width><Height>20</Height></Edit></TEdit>"
    "  <TButton><OK><Source>gfx/button</Source></OK></TButton>"
    " </NoCancel>"
    " <NoEdit>"
    "  <TText><Edit><Source>fixed</Source><Text>A</Text></Edit></TText>"
    "  <TButton><OK><Source>gfx/button</Source></OK></TButton>"
    " </NoEdit>"
    " <NoOK>"
    "  <TEdit><Edit><Source>fixed</Source><Width>100</Width></Edit></TEdit>"
    "  <TButton><Ok><Source>gfx/button</Source></Ok></TButton>"
    " </NoOK>"
    " <Message><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
    "  <TText><Message><Source>fixed</Source><Text>M</Text><Width>300</Width><Height>100</Height></Message></TText>"
    "  <TButton><OK><Source>gfx/button</Source></OK></TButton>"
    " </Message>"
    "</Popups>"
    "</framework>";

// Lists names in the PlayerManager's order. The built-in player is not in this list: cases expect
// an empty list while Default is active.
std::vector<std::wstring> PlayerNames() {
    std::vector<std::wstring> names;
    for (const RefCounterPtr<Player>& player : PlayerManager::Instance().GetPlayers())
        names.push_back(player->GetName());
    return names;
}

// Relies on there always being an active player. With none made or chosen, it is the built-in one,
// which the cases expect to be named Default.
std::wstring ActiveName() { return PlayerManager::Instance().GetActivePlayer()->GetName(); }

// Puts a factory of the standard message box in place for one scope.
class MessageBoxFactoryScope {
public:
    // SetFactory returns the factory it replaces, which is kept for the destructor. The new
    // factory builds a MessageScreen from the manager's context, the requested layout path and the
    // load progress.
    MessageBoxFactoryScope() {
        m_previous = StandardScreens::SetFactory(
            StandardScreenMessage, [](ScreenManager& manager, const std::wstring& path, LoadProgress progress) {
                return RefCounterPtr<Screen>(new MessageScreen(manager.GetContext(), path, nullptr, progress));
            });
    }
    // Moves the saved factory back, so whatever was installed before the fixture is in place again
    // after it.
    ~MessageBoxFactoryScope() { StandardScreens::SetFactory(StandardScreenMessage, std::move(m_previous)); }
    // Copying is deleted because each copy's destructor would restore the same saved factory.
    MessageBoxFactoryScope(const MessageBoxFactoryScope&) = delete;
    MessageBoxFactoryScope& operator=(const MessageBoxFactoryScope&) = delete;

private:
    // Holds the replaced factory from construction until the destructor hands it back.
    StandardScreens::Factory m_previous;
};

// Members are initialised in declaration order before the constructor body runs. So the probe
// factories, the message box factory and the frame harness all exist before the body writes files
// and creates the manager on the harness's pump.
class NewPlayerScreenTest : public test::LayoutFixture {
protected:
    // Writes the popup layouts, a text file with the Common/Attention entry, and generated PNG
    // images for the buttons and the message box. The frame probe is hooked last, so no frame
    // reaches NextFrame before the manager exists.
    NewPlayerScreenTest() {
        WriteXml("framework.xml", kLayouts);
        WriteXml("text_framework.xml", "<framework><Common><Attention><EN>Note</EN></Attention></Common></framework>");
        m_program.Write("data/gfx/button_s.png", test::EncodePng(*test::MakePatternImage(40, 20, PixelRGB)));
        m_program.Write("data/gfx/top.png", test::EncodePng(*test::MakePatternImage(300, 200, PixelRGB)));
        m_program.Write("data/gfx/bottom.png", test::EncodePng(*test::MakePatternImage(300, 10, PixelRGB)));
        m_manager = new ScreenManager(*m_context, m_harness.Pump());
        m_harness.FrameProbe = [this](int) { NextFrame(); };
    }
    // Unhooks the probe first, so no further frame calls into a fixture being torn down. It then
    // drops the popup before shutting the manager down and releasing it.
    ~NewPlayerScreenTest() override {
        m_harness.FrameProbe = nullptr;
        m_popup.Reset();
        m_manager->Shutdown();
        m_manager = nullptr;
    }

    // Replaces any earlier popup. The constructor loads the layout at path, which is why a layout
    // missing the entry or OK throws from here.
    NewPlayerScreen& Build(const std::wstring& path = kLayoutPath) {
        m_popup.Reset(new NewPlayerScreen(*m_manager, path, LoadProgress()));
        return *m_popup;
    }

    // A step runs in the next frame in which the popup is active and drawn (after a message box, once it is back).
    void Then(std::function<void()> action) { m_script.push_back(std::move(action)); }

    // Runs the popup modally until it closes (20 s of frames at most); unless told, every step must have run.
    std::int32_t Run(bool keepScript = false) {
        // Blocks until the popup closes. Meanwhile every frame goes through the probe to
        // NextFrame, so all queued steps run inside this call.
        m_manager->RunModalScreen(m_popup.Get(), true, 20.0);
        // Callers pass keepScript when the popup is meant to close before the last step. For
        // example, an accepted name closes it at Enter, and the queued Escape step never runs.
        if (!keepScript) {
            EXPECT_TRUE(m_script.empty()) << m_script.size() << " steps never ran";
        }
        // Cleared in every case, so leftover steps cannot run during a later Run on the same
        // popup.
        m_script.clear();
        ModalResult result;
        m_popup->GetResult(result);
        // A click on OK or Cancel is expected to close the popup the same way keys do, so no
        // control name is ever reported.
        EXPECT_EQ(result.ControlName, L"") << "closed by a control";
        return result.Code;
    }

    KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
    // A full key stroke, down then up, with no frame in between.
    void Press(int code) {
        Keys().OnKeyDown(code);
        Keys().OnKeyUp(code);
    }
    // Sends characters as character input, not key codes, so a tab or code 1 reaches the entry as
    // text.
    void Type(const std::wstring& text) {
        for (wchar_t c : text) Keys().OnChar(c);
    }
    // Moves the mouse first so the control under the point sees it hovering, then presses and
    // releases the left button there.
    void ClickAt(float x, float y) {
        test::MoveMouseTo(*m_context, x, y);
        MouseInput& mouse = m_context->GetWindow().GetMouseInput();
        mouse.OnButtonDown(MouseButtonLeft);
        mouse.OnButtonUp(MouseButtonLeft);
    }
    // Searches nested lists because a layout may put controls inside panels. A missing button
    // throws, which ends the step with a failure.
    TButton& Button(const std::wstring& name) {
        RefCounterPtr<TButton> button;
        if (!FindTObjectRecursive(m_popup->GetTObjectList(), name, button)) throw std::runtime_error("no button");
        return *button;
    }
    // Clicks the middle of the button's rect, so the click lands on it whatever its size.
    void Click(const std::wstring& name) {
        RectF rect;
        Button(name).GetRect(rect, true);
        ClickAt((rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
    }

    // Texts of the message boxes shown during Run, in the order they appeared.
    std::vector<std::wstring> m_messages;
    RefCounterPtr<ScreenManager> m_manager;
    // Kept between Runs, so a test can show the same popup again. After ReloadScreens it points to
    // the rebuilt popup.
    ScreenRefCounterPtr<NewPlayerScreen> m_popup;

private:
    // Every message box is noted and answered with Enter; otherwise the next step runs.
    void NextFrame() {
        // Checked before the script, so a step never runs while a box covers the popup. Enter
        // closes the box, and the popup is active again in a later frame.
        if (MessageScreen* box = test::ActiveMessageBox(*m_manager)) {
            m_messages.push_back(box->GetMessage().Message);
            Press(KeyCodeEnterMain);
            return;
        }
        // Stamps of the renderer's first frame (-1) lose every mouse-over query.
        if (m_script.empty() || !m_popup->IsActive() || m_popup->GetDrawFrame() < 0) return;
        // Taken off the queue before it runs, so a step can queue more steps behind the rest. Only
        // one step runs per frame, which lets the popup react between steps.
        std::function<void()> step = std::move(m_script.front());
        m_script.pop_front();
        step();
    }

    // The TEdit and TButton probes and the plain TText and TPanel factories last as long as the
    // fixture. Every Build depends on them.
    std::unique_ptr<test::ScopedTObjectFactory> m_edits = test::InstallProbe<TEdit>(L"TEdit");
    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TTextFactory>()};
    test::ScopedTObjectFactory m_panels{std::make_unique<impl::TPanelFactory>()};
    // Declared before the harness, so the message box factory is in place before the first frame
    // and is removed only after the harness is gone.
    MessageBoxFactoryScope m_messageBoxes;
    // Uses m_context from the base fixture, which is built before any member of this class.
    test::FrameHarness m_harness{*m_context, 0.01};
    // Steps waiting to run, front first.
    std::deque<std::function<void()>> m_script;
};

// One row of the name table: players made before the popup, the text typed, whether Enter closes
// it, and the players, active name and message box texts expected afterwards.
struct NameCase {
    const char* label;
    std::vector<std::wstring> existing;
    std::wstring typed;
    // Accepted: closed with code 1 at Enter. Otherwise Escape closes it afterwards, with code 0.
    bool accepted;
    std::vector<std::wstring> players;
    std::wstring active;
    std::vector<std::wstring> messages;
};

// Lets gtest print a case by its label instead of by its bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class NewPlayerNameTest : public NewPlayerScreenTest, public ::testing::WithParamInterface<NameCase> {};

// Queues typing and Enter, then Escape. An accepted name closes the popup at Enter, so Run keeps
// the unrun Escape step. An ignored or refused name leaves the popup open, and Escape then closes
// it with ModalCancelled.
TEST_P(NewPlayerNameTest, EnterMakesThePlayerActiveOrKeepsThePopupOpen) {
    const NameCase& c = GetParam();
    // Added through the data fixture before Build, so they already exist when the popup is made.
    for (const std::wstring& name : c.existing) m_fixture.AddPlayer(name);
    Build();
    Then([&] {
        Type(c.typed);
        Press(KeyCodeEnterMain);
    });
    Then([&] { Press(KeyCodeEscape); });
    EXPECT_EQ(Run(c.accepted), c.accepted ? ModalAccepted : ModalCancelled);
    EXPECT_EQ(m_messages, c.messages);
    EXPECT_EQ(PlayerNames(), c.players);
    EXPECT_EQ(ActiveName(), c.active);

    // What was made and chosen is stored.
    PlayerManager::Instance().Load();
    EXPECT_EQ(PlayerNames(), c.players);
    EXPECT_EQ(ActiveName(), c.active);
}

using Names = std::vector<std::wstring>;

// Worked cases: "  Ann Lee " is trimmed to "Ann Lee" and appended after Bob. "aNN" matches Ann
// whatever the letter case and makes her active without adding anyone. "DEFAULT" picks the
// built-in player. Empty or space-only text is ignored silently, but a tab alone is refused with a
// message.
INSTANTIATE_TEST_SUITE_P(
    Names, NewPlayerNameTest,
    ::testing::Values(
        NameCase{"New", {}, L"Ann", true, {L"Ann"}, L"Ann", {}},
        NameCase{"BlanksAtTheEndsDropped", {L"Bob"}, L"  Ann Lee ", true, {L"Bob", L"Ann Lee"}, L"Ann Lee", {}},
        NameCase{"OtherLetterCaseChoosesTheExisting", {L"Bob", L"Ann"}, L"aNN", true, {L"Bob", L"Ann"}, L"Ann", {}},
        NameCase{"BuiltInPlayerChosenByName", {}, L"DEFAULT", true, {}, L"Default", {}},
        NameCase{"EmptyDoesNothing", {L"Bob"}, L"", false, {L"Bob"}, L"Default", {}},
        NameCase{"OnlySpacesDoNothing", {}, L"   ", false, {}, L"Default", {}},
        NameCase{"OtherBlanksOnlyRefused",
                 {},
                 L"\t",
                 false,
                 {},
                 L"Default",
                 {L"Error creating new player. The name is empty."}},
        NameCase{"ControlCharacterRefused",
                 {},
                 L"A\x01",
                 false,
                 {},
                 L"Default",
                 {L"Error creating new player. The name holds a character that cannot be stored (code 1)."}},
        // Runs of spaces inside are stored as one, which makes the name taken.
        NameCase{"TakenOnceSpacesFoldRefused",
                 {L"Ann Lee"},
                 L"ann  lee",
                 false,
                 {L"Ann Lee"},
                 L"Default",
                 {L"Error creating new player. Player with specified name already exist. Name = \"ann lee\"."}}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return std::string(param.param.label); });

// Cancel is switched off, yet the refused tab still leaves the popup open. Its message box is
// answered by NextFrame, and the second step runs only once the popup is active again. By then the
// entry must have its focus back.
TEST_F(NewPlayerScreenTest, ARefusedNameLeavesThePopupOpenForAnother) {
    Build().SetCancelAllowed(false);
    Then([&] {
        Type(L"\t");
        Press(KeyCodeEnterMain);
    });
    Then([&] {
        EXPECT_TRUE(m_popup->IsShown());
        EXPECT_TRUE(m_popup->GetEdit().HasFocus());
        // Erases the tab, so "Cy" becomes the whole name.
        Press(kBackspace);
        Type(L"Cy");
        Press(KeyCodeEnterMain);
    });
    EXPECT_EQ(Run(), ModalAccepted);
    // Exactly one box: the tab's refusal.
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(PlayerNames(), Names{L"Cy"});
    EXPECT_EQ(ActiveName(), L"Cy");
}

// OK starts depressed for an empty entry and stays depressed for spaces, which trim to nothing.
// Clicking it then does nothing, and Enter on that text is ignored, as in the table.
TEST_F(NewPlayerScreenTest, OkFollowsTheNameAndOnlyAnUndepressedOkAccepts) {
    Build();
    Then([&] {
        EXPECT_TRUE(Button(L"OK").GetCore().Depressed) << "an empty entry when shown";
        Type(L"  ");
        EXPECT_TRUE(Button(L"OK").GetCore().Depressed);
        Click(L"OK");
        Press(KeyCodeEnterMain);
    });
    Then([&] {
        EXPECT_TRUE(m_popup->IsShown());
        Type(L"Di");
        // "Di" makes the trimmed text non-empty, so OK is released and a click on it accepts.
        EXPECT_FALSE(Button(L"OK").GetCore().Depressed);
        Click(L"OK");
    });
    EXPECT_EQ(Run(), ModalAccepted);
    EXPECT_EQ(PlayerNames(), Names{L"Di"});
    EXPECT_EQ(ActiveName(), L"Di");
    EXPECT_TRUE(m_messages.empty());

    // Shown again: empty, focused, OK depressed.
    Then([&] {
        // Showing the popup again resets the entry, caret, focus and OK state, so nothing from the
        // accepted name carries over.
        EXPECT_EQ(m_popup->GetEdit().GetText(), L"");
        EXPECT_EQ(m_popup->GetEdit().GetCaretIndex(), 0u);
        EXPECT_TRUE(m_popup->GetEdit().HasFocus());
        EXPECT_TRUE(Button(L"OK").GetCore().Depressed);
        Press(KeyCodeEscape);
    });
    // Cancel was never switched off here, so Escape closes this second run with ModalCancelled.
    EXPECT_EQ(Run(), ModalCancelled);
}

// Keypad Enter accepts like the main Enter key, and the popup is hidden exactly once. A sink
// counting Hidden events checks this.
TEST_F(NewPlayerScreenTest, KeypadEnterAcceptsOnce) {
    Build();
    int hidden = 0;
    // Counts Hidden calls into a local variable. It is removed right after Run, while that local
    // still exists.
    struct Counter : ScreenEventSink {
        explicit Counter(int& total) : count(total) {}
        void Hidden(Screen*) override { ++count; }
        int& count;
    } counter(hidden);
    m_popup->GetEventSource().AddEventSink(&counter);
    Then([&] {
        Type(L"Eve");
        Press(KeyCodeEnterKeypad);
    });
    EXPECT_EQ(Run(), ModalAccepted);
    m_popup->GetEventSource().RemoveEventSink(&counter);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(PlayerNames(), Names{L"Eve"});
}

// The three ways tried to dismiss the popup: a key, the Cancel button, or a click outside.
enum class CancelWay { Escape, CancelButton, OutsideClick };

struct CancelCase {
    const char* label;
    bool allowed;
    CancelWay way;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.label; }

class NewPlayerCancelTest : public NewPlayerScreenTest, public ::testing::WithParamInterface<CancelCase> {};

// When cancel is allowed, the first step closes the popup with ModalCancelled and the second never
// runs, so Run keeps the script. When it is refused, the popup stays open with "Fay" typed, and
// Enter accepts her.
TEST_P(NewPlayerCancelTest, CancelsOnlyWhenAllowed) {
    const CancelCase& c = GetParam();
    Build().SetCancelAllowed(c.allowed);
    // Called after SetCancelAllowed so that the Cancel button's depressed state matches the switch
    // before the first step checks it.
    m_popup->UpdateButtons();
    Then([&] {
        EXPECT_EQ(Button(L"Cancel").GetCore().Depressed, !c.allowed);
        Type(L"Fay");
        switch (c.way) {
        case CancelWay::Escape:
            Press(KeyCodeEscape);
            break;
        case CancelWay::CancelButton:
            Click(L"Cancel");
            break;
        case CancelWay::OutsideClick:
            // A point outside the popup's area and away from its controls.
            ClickAt(790.0f, 590.0f);
            break;
        }
    });
    // Still open: the typed name is kept and Enter takes it.
    Then([&] {
        EXPECT_EQ(m_popup->GetEdit().GetText(), L"Fay");
        Press(KeyCodeEnterMain);
    });
    EXPECT_EQ(Run(c.allowed), c.allowed ? ModalCancelled : ModalAccepted);
    // A cancelled popup adds no player and leaves the built-in one active.
    EXPECT_EQ(PlayerNames(), c.allowed ? Names{} : Names{L"Fay"});
    EXPECT_EQ(ActiveName(), c.allowed ? L"Default" : L"Fay");
}

INSTANTIATE_TEST_SUITE_P(Ways, NewPlayerCancelTest,
                         ::testing::Values(CancelCase{"EscapeAllowed", true, CancelWay::Escape},
                                           CancelCase{"EscapeRefused", false, CancelWay::Escape},
                                           CancelCase{"ButtonAllowed", true, CancelWay::CancelButton},
                                           CancelCase{"ButtonRefused", false, CancelWay::CancelButton},
                                           CancelCase{"OutsideClickAllowed", true, CancelWay::OutsideClick},
                                           CancelCase{"OutsideClickRefused", false, CancelWay::OutsideClick}),
                         [](const ::testing::TestParamInfo<CancelCase>& param) {
                             return std::string(param.param.label);
                         });

// NoEdit declares Edit as a TText and NoOK names its button Ok, so each construction throws,
// naming the object and the class it was expected to be. NoCancel has no Cancel button at all, yet
// the popup still builds, refuses Escape and accepts a name.
TEST_F(NewPlayerScreenTest, MissingEntryOrOkFailsAndCancelIsOptional) {
    const std::pair<const wchar_t*, const wchar_t*> failures[] = {
        {L"framework/Popups/NoEdit",
         L"T-object was not found: check the object name and type. ObjectName = Edit (class vux::TEdit)."},
        {L"framework/Popups/NoOK",
         L"T-object was not found: check the object name and type. ObjectName = OK (class vux::TButton)."},
    };
    for (const auto& [path, message] : failures)
        EXPECT_EQ(test::ThrownMessage([&] { Build(path); }), message) << WideToUtf8(path);

    // With cancel off and no Cancel button, UpdateButtons and Escape must both pass without
    // effect, so "Gus" is typed into a popup that is still open.
    Build(L"framework/Popups/NoCancel").SetCancelAllowed(false);
    m_popup->UpdateButtons();
    Then([&] {
        Press(KeyCodeEscape);
        Type(L"Gus");
    });
    Then([&] { Press(KeyCodeEnterMain); });
    EXPECT_EQ(Run(), ModalAccepted);
    EXPECT_EQ(ActiveName(), L"Gus");
}

// ReloadScreens rebuilds the open popup from its layout. The typed text, caret, focus and cancel
// switch carry over, and the buttons are updated to match them.
TEST_F(NewPlayerScreenTest, DebugReloadKeepsTextFocusAndCancelSwitch) {
    Build().SetCancelAllowed(false);
    // Held until compared, so that the rebuilt popup cannot take the old one's address.
    RefCounterPtr<NewPlayerScreen> original(m_popup.Get());
    Then([&] {
        Type(L"Hal");
        // Called inside a frame, under the running modal loop. The next step sees the rebuilt
        // popup through m_popup.
        m_manager->ReloadScreens();
    });
    Then([&] {
        ASSERT_NE(m_popup.Get(), original.Get());
        original = nullptr;
        EXPECT_EQ(m_popup->GetEdit().GetText(), L"Hal");
        // 3 is the end of "Hal", so the caret stays after the last typed character.
        EXPECT_EQ(m_popup->GetEdit().GetCaretIndex(), 3u);
        EXPECT_TRUE(m_popup->GetEdit().HasFocus());
        EXPECT_FALSE(m_popup->IsCancelAllowed());
        EXPECT_FALSE(Button(L"OK").GetCore().Depressed);
        EXPECT_TRUE(Button(L"Cancel").GetCore().Depressed);
        // Escape is refused, so typing continues at the caret, and the name becomes "Hale".
        Press(KeyCodeEscape);
        Type(L"e");
    });
    Then([&] { Press(KeyCodeEnterMain); });
    EXPECT_EQ(Run(), ModalAccepted);
    EXPECT_EQ(ActiveName(), L"Hale");
}

} // namespace
} // namespace vux
