// The message box: descriptions from layouts and paths, buttons shown and placed, keys, clicks, sound, TMessage.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/KeyboardInput.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TMessage.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

using Codes = std::vector<std::int32_t>;

// Fixture that writes a text project, a layout and button and frame images, then loads a prototype
// MessageScreen from project/Box. Tests either query that prototype's object list or clone it with
// a fresh description.
class MessageScreenTest : public test::LayoutFixture {
protected:
    MessageScreenTest() {
        // Quit gets its header and message from here because its layout entry has none. Caps
        // points at Named through a TextId. Lone exists only here, outside the Box layout, so it
        // can be loaded by path alone.
        WriteXml("text_project.xml",
                 "<texts><Box><TMessage>"
                 "<Quit><Header><EN>Leave</EN></Header><Message><EN>Sure</EN></Message></Quit>"
                 "</TMessage></Box>"
                 "<Named><EN>Named text</EN></Named>"
                 "<Lone><Message><EN>Alone</EN></Message></Lone></texts>");
        // DistanceButton is the 10-unit gap between shown buttons. The Message text sits 40 below
        // the top. Yes, OK and Extra use the 80-wide graphic, No and Cancel the 120-wide one. Quit
        // spells its buttons in lowercase with a space, Caps in uppercase without one, and Bogus
        // uses a word that matches no button.
        WriteXml("project.xml",
                 "<project><Box>"
                 " <SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
                 " <DistanceButton>10</DistanceButton>"
                 " <TText>"
                 "  <Header><Source>fixed</Source><Text>H</Text><Width>200</Width></Header>"
                 "  <Message><Source>fixed</Source><Text>M</Text><Width>200</Width><Height>100</Height>"
                 "   <Position>0, 40</Position></Message>"
                 " </TText>"
                 " <TButton>"
                 "  <OK><Source>gfx/b80</Source></OK><Yes><Source>gfx/b80</Source></Yes>"
                 "  <No><Source>gfx/b120</Source></No><Cancel><Source>gfx/b120</Source></Cancel>"
                 "  <Extra><Source>gfx/b80</Source></Extra>"
                 " </TButton>"
                 " <TMessage>"
                 "  <Quit><Buttons>yes, no</Buttons><Sound>quit_sound</Sound></Quit>"
                 "  <Caps><Buttons>YES,NO</Buttons><Message><TextId>project/Named</TextId></Message></Caps>"
                 "  <Bogus><Header/><Buttons>bogus</Buttons></Bogus>"
                 " </TMessage>"
                 "</Box></project>");
        // The frame parts are written both with and without the _s suffix, the buttons only with
        // it. The sizes drive the arithmetic below: 300 wide, a 20-high bottom part, and buttons
        // 80×30 and 120×40.
        m_program.Write("data/gfx/top_s.png", test::EncodePng(*test::MakePatternImage(300, 400, PixelRGB)));
        m_program.Write("data/gfx/bottom_s.png", test::EncodePng(*test::MakePatternImage(300, 20, PixelRGB)));
        m_program.Write("data/gfx/top.png", test::EncodePng(*test::MakePatternImage(300, 400, PixelRGB)));
        m_program.Write("data/gfx/bottom.png", test::EncodePng(*test::MakePatternImage(300, 20, PixelRGB)));
        m_program.Write("data/gfx/b80_s.png", test::EncodePng(*test::MakePatternImage(80, 30, PixelRGB)));
        m_program.Write("data/gfx/b120_s.png", test::EncodePng(*test::MakePatternImage(120, 40, PixelRGB)));
        // Member initializers run before this body, so the probe and text factories are already
        // installed when the prototype's objects are created.
        m_box = new MessageScreen(*m_context, L"project/Box", nullptr, LoadProgress());
    }
    ~MessageScreenTest() override { m_box = nullptr; }

    // Looks a description up by name in the prototype's objects. A failed lookup is recorded
    // without stopping the test, and whatever was filled in is returned.
    MessageDescription Described(const std::wstring& name) {
        MessageDescription description;
        EXPECT_TRUE(GetMessageDescription(m_box->GetTObjectList(), name, description));
        return description;
    }

    // A fresh clone showing `buttons`.
    RefCounterPtr<MessageScreen> Open(const Codes& buttons) {
        RefCounterPtr<MessageScreen> box =
            MessageScreen::CloneWithMessage(m_box.Get(), MessageDescription(L"Hd", L"Text", buttons, ""));
        box->Show(false);
        return box;
    }

    TButton& Button(MessageScreen& box, const std::wstring& name) {
        RefCounterPtr<TButton> button;
        EXPECT_TRUE(FindTObject(box.GetTObjectList(), name, button));
        return *button;
    }

    // GetResult's return value is ignored, so a box without a result yields a default-constructed
    // ModalResult.
    ModalResult Result(MessageScreen& box) {
        ModalResult result;
        box.GetResult(result);
        return result;
    }

    // TButton and TMessage objects are built as probes, while TText uses the real factory so text
    // sizes are measured.
    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
    std::unique_ptr<test::ScopedTObjectFactory> m_messages = test::InstallProbe<TMessage>(L"TMessage");
    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TTextFactory>()};
    RefCounterPtr<MessageScreen> m_box;
};

// Button words become bit codes: "yes, no" and "YES,NO" both give {2, 4}, so case and the space do
// not matter. A word that matches nothing falls back to DefaultButtons.
TEST_F(MessageScreenTest, ButtonWordsAndTextsOfLayoutMessages) {
    const MessageDescription quit = Described(L"Quit");
    EXPECT_EQ(quit.Buttons, (Codes{2, 4}));
    EXPECT_EQ(quit.Header, L"Leave");
    EXPECT_EQ(quit.Message, L"Sure");
    EXPECT_EQ(quit.Sound, "quit_sound");
    EXPECT_EQ(Described(L"Caps").Buttons, (Codes{2, 4}));
    EXPECT_EQ(Described(L"Caps").Message, L"Named text");
    // Bogus has an empty Header child and an unknown button word; only the buttons are checked
    // here.
    EXPECT_EQ(Described(L"Bogus").Buttons, MessageDescription::DefaultButtons());

    // Not in the layout: read from the settings path, then by the path alone.
    MessageDescription lone;
    // Lone is found neither in the layout nor under Box, yet loading by its path still reads its
    // Message text.
    EXPECT_TRUE(MessageDescription::Load(L"project/Lone", lone, nullptr));
    EXPECT_EQ(lone.Message, L"Alone");
    EXPECT_EQ(lone.Buttons, MessageDescription::DefaultButtons());
    MessageDescription missing;
    // A failed lookup still leaves a placeholder message: the searched path inside question marks.
    EXPECT_FALSE(GetMessageDescription(m_box->GetTObjectList(), L"Nowhere", missing));
    EXPECT_EQ(missing.Message, L"?Box/TMessage/Nowhere/Message?");
}

TEST_F(MessageScreenTest, TextReaderReportsHeaderOrDefaultMessage) {
    struct ReadCase {
        const wchar_t* path;
        bool result;
    };
    // Quit: no Header child, its default message exists. Caps: message by id, no Header child.
    // Bogus: a Header child, but the default message is missing.
    const ReadCase cases[] = {
        {L"project/Box/TMessage/Quit", true},
        {L"project/Box/TMessage/Caps", false},
        {L"project/Box/TMessage/Bogus", false},
    };
    for (const ReadCase& c : cases) {
        MessageDescription description;
        // The path length is streamed so a failing row of the table can be told apart.
        EXPECT_EQ(MessageDescription::Load(c.path, description, nullptr), c.result) << std::wstring(c.path).size();
    }
    MessageDescription caps;
    MessageDescription::Load(L"project/Box/TMessage/Caps", caps, nullptr);
    // Caps has no Header text anywhere, so its header is the path placeholder.
    EXPECT_EQ(caps.Header, L"?Box/TMessage/Caps/Header?");
}

// Only OK, Yes, No and Cancel are switched by the requested codes; Extra matches no code and keeps
// its state.
TEST_F(MessageScreenTest, OnlyTheRequestedButtonsShowInARowCentredOnTheBox) {
    RefCounterPtr<MessageScreen> box = Open({2, 4});
    EXPECT_TRUE(Button(*box, L"Yes").IsEnabled());
    EXPECT_TRUE(Button(*box, L"No").IsEnabled());
    EXPECT_FALSE(Button(*box, L"OK").IsEnabled());
    EXPECT_FALSE(Button(*box, L"Cancel").IsEnabled());
    EXPECT_TRUE(Button(*box, L"Extra").IsEnabled()) << "other buttons are left alone";
    ASSERT_EQ(box->GetShownButtons().size(), 2u);
    // 80 + 10 + 120 = 210, starting 105 left of the middle.
    EXPECT_FLOAT_EQ(Button(*box, L"Yes").GetPlacement().Position.x, -105.0f);
    EXPECT_FLOAT_EQ(Button(*box, L"No").GetPlacement().Position.x, -15.0f);
    EXPECT_EQ(Button(*box, L"No").GetPlacement().HorizontalAnchor, AnchorHorizontalCenter);

    // One line of text (16) below its top (40), then the row (10 + 40), then the bottom part (20).
    RectF rect;
    box->GetRect(rect);
    EXPECT_FLOAT_EQ(rect.right - rect.left, 300.0f);
    // Height is 40 + 16 + 10 + 40 + 20 = 126. The row adds the gap plus the taller button (40,
    // from b120), not the 30 of b80.
    EXPECT_FLOAT_EQ(rect.bottom - rect.top, 40.0f + 16.0f + 10.0f + 40.0f + 20.0f);

    RefCounterPtr<MessageScreen> bare = Open({});
    EXPECT_TRUE(bare->GetShownButtons().empty());
    bare->GetRect(rect);
    EXPECT_FLOAT_EQ(rect.bottom - rect.top, 40.0f + 16.0f + 20.0f) << "no row without buttons";
}

// Each case opens a fresh clone, so one key press cannot affect the next case.
TEST_F(MessageScreenTest, KeysCloseOnlyWhenTheirButtonIsOffered) {
    KeyboardInput& keys = m_context->GetWindow().GetKeyboardInput();
    struct KeyCase {
        Codes buttons;
        int key;
        bool closes;
        std::int32_t code;
    };
    // Escape leaves by Cancel, or by No when the box asks a question without Cancel; Enter takes OK; no other key
    // answers.
    const KeyCase cases[] = {
        {{1}, 0, false, 0},     {{1, 8}, 0, true, 0},   {{8}, 93, false, 0},     {{1}, 93, true, 1},
        {{2, 4}, 93, false, 0}, {{2, 4}, 0, true, 3},   {{2, 4, 8}, 0, true, 0}, {{2}, 0, false, 0},
        {{2, 4}, 63, false, 0}, {{2, 4}, 23, false, 0}, {{1}, 63, false, 0},
    };
    // From the table: with {2, 4} key 0 closes with No's code 3. With {2, 4, 8} it closes with
    // Cancel's 0, so Cancel wins over No. {2} alone stays open because there is no No button. Key
    // 93 closes {1} with OK's 1 but not {8}, which has no OK.
    for (const KeyCase& c : cases) {
        RefCounterPtr<MessageScreen> box = Open(c.buttons);
        box->KeyDown(keys, c.key);
        EXPECT_EQ(!box->IsShown(), c.closes) << "key " << c.key;
        if (c.closes) {
            // Standard buttons close with an empty name in the result.
            EXPECT_EQ(Result(*box), ModalResult(c.code, L""));
        }
    }

    // Grayed OK: Enter does nothing; grayed No: nor does Escape.
    RefCounterPtr<MessageScreen> grayed = Open({1});
    Button(*grayed, L"OK").SetGrayed(true);
    grayed->KeyDown(keys, 93);
    EXPECT_TRUE(grayed->IsShown());
    RefCounterPtr<MessageScreen> grayedNo = Open({2, 4});
    Button(*grayedNo, L"No").SetGrayed(true);
    grayedNo->KeyDown(keys, 0);
    EXPECT_TRUE(grayedNo->IsShown());
}

// Counts Hidden events so a test can tell whether a box was hidden once or more.
class HiddenCounter : public ScreenEventSink {
public:
    void Hidden(Screen*) override { ++count; }
    int count = 0;
};

// Key 89 alone leaves the box open; only the following 93 closes it. The count of 1 shows the pair
// produced a single hide.
TEST_F(MessageScreenTest, KeypadEnterClosesOnce) {
    KeyboardInput& keys = m_context->GetWindow().GetKeyboardInput();
    RefCounterPtr<MessageScreen> box = Open({1});
    HiddenCounter hidden;
    box->GetEventSource().AddEventSink(&hidden);
    // The keypad Enter arrives as 89, then as the common Enter 93.
    box->KeyDown(keys, 89);
    EXPECT_TRUE(box->IsShown());
    box->KeyDown(keys, 93);
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(hidden.count, 1);
    // The counter is a local destroyed before box, so it is unregistered while still alive.
    box->GetEventSource().RemoveEventSink(&hidden);
}

// Extra is not a standard button: it closes with code 4 and its own name, while the standard ones
// close with their code and an empty name.
TEST_F(MessageScreenTest, ButtonsCloseWithTheirCodes) {
    const std::pair<const wchar_t*, ModalResult> cases[] = {
        {L"OK", ModalResult(1, L"")}, {L"Cancel", ModalResult(0, L"")},     {L"Yes", ModalResult(2, L"")},
        {L"No", ModalResult(3, L"")}, {L"Extra", ModalResult(4, L"Extra")},
    };
    for (const auto& [name, result] : cases) {
        RefCounterPtr<MessageScreen> box = Open({1, 2, 4, 8});
        box->Click(&Button(*box, name));
        EXPECT_FALSE(box->IsShown());
        EXPECT_EQ(Result(*box), result);
    }
}

// Update is called without Show. Each frame's fake API calls are scanned and then cleared, so a
// repeated event in a later frame would be counted again.
TEST_F(MessageScreenTest, SoundPlaysOnceAtTheFirstUpdate) {
    test::FakeTavoApi::Calls().clear();
    RefCounterPtr<MessageScreen> box = MessageScreen::CloneWithMessage(m_box.Get(), Described(L"Quit"));
    int sent = 0;
    for (int frame = 0; frame < 5; ++frame) {
        box->Update();
        // rfind with start 0 only matches at position 0, so this is a prefix test on the call
        // text.
        for (const std::string& call : test::FakeTavoApi::Calls())
            if (call.rfind("TavoEvent quit_sound", 0) == 0) ++sent;
        test::FakeTavoApi::Calls().clear();
    }
    EXPECT_EQ(sent, 1);
}

// A layout with only frame parts and no Message text cannot be built and throws.
TEST_F(MessageScreenTest, LayoutWithoutMessageTextFails) {
    WriteXml("project.xml",
             "<project><Bare><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
             "</Bare></project>");
    // The cache is cleared so the rewritten project.xml is read instead of the copy loaded by the
    // fixture.
    ResourceLoader::Instance().ClearCache();
    EXPECT_THROW(MessageScreen(*m_context, L"project/Bare", nullptr, LoadProgress()), Exception);
}

TEST_F(MessageScreenTest, ScreenManagerShowsMessagesFromTheStandardMessageScreen) {
    test::FrameHarness harness(*m_context, 0.01);
    RefCounterPtr<ScreenManager> manager(new ScreenManager(*m_context, harness.Pump()));
    // Without a standard message screen nothing is shown.
    EXPECT_EQ(manager->ShowMessage(MessageDescription(L"H", L"M", {1}, ""), 1.0), 0);
    ScreenRefCounterPtr<MessageScreen> prototype;
    EXPECT_FALSE(GetStandardMessageScreen(*manager, prototype));
    manager->Shutdown();

    // A factory is installed for the standard message screen. The local struct below restores the
    // previous factory in its destructor, even if a later assertion returns early.
    StandardScreens::Factory previous = StandardScreens::SetFactory(
        StandardScreenMessage, [](ScreenManager& owner, const std::wstring& path, LoadProgress progress) {
            return RefCounterPtr<Screen>(new MessageScreen(owner.GetContext(), path, nullptr, progress));
        });
    struct RestoreFactory {
        StandardScreens::Factory previous;
        ~RestoreFactory() { StandardScreens::SetFactory(StandardScreenMessage, std::move(previous)); }
    } restore{std::move(previous)};

    // A factory alone builds nothing while the layout is missing.
    manager = new ScreenManager(*m_context, harness.Pump());
    EXPECT_FALSE(GetStandardMessageScreen(*manager, prototype));
    manager->Shutdown();

    // The registry builds the box on the message layout of the framework section.
    WriteXml("framework.xml",
             "<framework><Popups><Message><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
             "<TText><Message><Source>fixed</Source><Text>M</Text><Width>200</Width></Message></TText>"
             "<TButton><OK><Source>gfx/b80</Source></OK><Cancel><Source>gfx/b120</Source></Cancel></TButton>"
             "</Message></Popups></framework>");
    // Cleared so the new framework.xml is seen by the next manager.
    ResourceLoader::Instance().ClearCache();
    manager = new ScreenManager(*m_context, harness.Pump());
    ASSERT_TRUE(GetStandardMessageScreen(*manager, prototype));
    EXPECT_EQ(prototype->GetLayoutPath(), L"framework/Popups/Message");
    // The keypad Enter while the box runs: it closes once, with OK.
    KeyboardInput& keys = m_context->GetWindow().GetKeyboardInput();
    // Three idle frames pass, then one frame delivers the keypad Enter followed by the common
    // Enter.
    for (int frame = 0; frame < 3; ++frame) harness.ThenNothing();
    harness.Then([&keys] {
        keys.OnKeyDown(89);
        keys.OnKeyUp(89);
        keys.OnKeyDown(93);
        keys.OnKeyUp(93);
    });
    // With OK and Cancel offered, the run ends with OK's code 1 and every deactivation undone.
    EXPECT_EQ(manager->ShowMessage(MessageDescription(L"H", L"M", {1, 8}, ""), 5.0), 1);
    EXPECT_EQ(manager->GetDeactivationDepth(), 0u);
    // The test's reference to the prototype is dropped before the manager shuts down.
    prototype.Reset();
    manager->Shutdown();
}

} // namespace
} // namespace vux
