// The to-do tutor popup: the decade in its marked pictures, its sound, and one popup of its own for every text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/XmlNode.h"
#include "core/testing/DataFixture.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/screens/testing/PopupLayer.h"
#include "game/screens/tutorial/TodoTutorPopup.h"
#include "screens/testing/FrameHarness.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

// Fixture for the to-do tutor popup. The constructor writes a popup layout and its pictures, then
// makes a screen manager driven by the harness at 1/60 s frames.
class TodoTutorPopupTest : public test::CityViewTest {
protected:
    TodoTutorPopupTest() : m_harness(*m_context, 1.0 / 60.0) {
        WritePopupsLayout(R"(<TodoTutor>
            <SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>
            <TText><Message><Source>fixed</Source><Text>M</Text><Width>200</Width></Message></TText>
            <TButton><OK><Source>gfx/btn</Source></OK></TButton>
            <TImage>
                <Nora picture="1"><Source>gfx/nora_{decade}_{decade}</Source></Nora>
                <Frame><Source>gfx/frame_{decade}</Source></Frame>
            </TImage>
            <TTavoSound><TutorSound><Start>tutor_start</Start><Start>ignored</Start></TutorSound></TTavoSound>
        </TodoTutor>)");
        // The Nora picture exists only under its 1930 name, and the Frame picture only under its
        // literal braces. Loading succeeds only if Nora's source is rewritten and Frame's is left
        // alone.
        WritePicture("gfx/nora_1930_1930", 32, 32);
        WritePicture("gfx/frame_{decade}", 32, 32);
        m_popupManager = new vux::ScreenManager(*m_context, m_harness.Pump());
    }
    // Drops the popups and the prototype held by the test before the manager shuts down.
    ~TodoTutorPopupTest() override {
        m_seen.clear();
        m_prototype = nullptr;
        m_popupManager->Shutdown();
        m_popupManager = nullptr;
    }

    // The message box shown in the popup layer now, or null.
    vux::MessageScreen* ShownPopup() {
        // Filters the popup layer for message screens and returns the first active one.
        for (const vux::ScreenRefCounterPtr<vux::Screen>& screen : test::PopupLayerScreens(*m_popupManager))
            if (auto* box = dynamic_cast<vux::MessageScreen*>(screen.Get()); box != nullptr && box->IsActive())
                return box;
        return nullptr;
    }

    // Presses Enter a few frames into every popup, noting the popup and its message.
    void AnswerPopupsWithEnter() {
        // The probe runs once per harness frame, and its frame number is unused.
        m_harness.FrameProbe = [this](int) {
            vux::MessageScreen* box = ShownPopup();
            // Skips a popup already recorded, so each popup is noted and answered once.
            if (box == nullptr || (!m_seen.empty() && m_seen.back().Get() == box)) return;
            m_seen.emplace_back(box);
            m_messages.push_back(box->GetMessage());
            vux::KeyboardInput& keys = m_context->GetWindow().GetKeyboardInput();
            keys.OnKeyDown(48);
            keys.OnKeyUp(48);
            keys.OnKeyDown(93);
            keys.OnKeyUp(93);
        };
    }

    vux::test::FrameHarness m_harness;
    vux::RefCounterPtr<vux::ScreenManager> m_popupManager;
    // The template filled by CreateTodoTutorPopup. Each shown text is expected to run in a popup
    // other than this one.
    vux::ScreenRefCounterPtr<vux::MessageScreen> m_prototype;
    // Held, so that a new popup cannot take the address of one that closed.
    std::vector<vux::RefCounterPtr<vux::MessageScreen>> m_seen;
    // Parallel to m_seen: one message per recorded popup.
    std::vector<vux::MessageDescription> m_messages;
};

// element is the tag as XML, key names the value node, and expected is the text after Rewrite.
struct RewriteCase {
    const char* element;
    const char* key;
    const wchar_t* expected;
};

// Only a picture attribute of "1", "true" or "True", together with the Source key, triggers the
// rewrite. When it does, every {decade} in the text is replaced.
TEST(TodoTutorPreprocessorTest, OnlyTheSourceOfAMarkedPictureTakesTheDecade) {
    const std::vector<RewriteCase> cases = {
        {R"(<Nora picture="1"/>)", "Source", L"gfx/nora_1950_1950"},
        {R"(<Nora picture="true"/>)", "Source", L"gfx/nora_1950_1950"},
        {R"(<Nora picture="True"/>)", "Source", L"gfx/nora_1950_1950"},
        {R"(<Nora picture="yes"/>)", "Source", L"gfx/nora_{decade}_{decade}"},
        {R"(<Nora picture="0"/>)", "Source", L"gfx/nora_{decade}_{decade}"},
        {R"(<Nora other="1"/>)", "Source", L"gfx/nora_{decade}_{decade}"},
        {R"(<Nora picture="1"/>)", "Text", L"gfx/nora_{decade}_{decade}"},
    };
    TodoTutorPreprocessor preprocessor(L"1950");
    for (const RewriteCase& c : cases) {
        vux::RefCounterPtr<vux::XmlNode> element = vux::test::ParseXml(c.element);
        vux::RefCounterPtr<vux::XmlNode> value = vux::test::ParseXml(std::string("<") + c.key + "/>");
        std::wstring text = L"gfx/nora_{decade}_{decade}";
        // Every case starts from the same template text, so the cases cannot affect one another.
        preprocessor.Rewrite(*element, *value, text);
        EXPECT_EQ(text, c.expected) << c.element << " " << c.key;
    }
}

TEST_F(TodoTutorPopupTest, ThePrototypeShowsTheDecadesPictureAndKeepsUnmarkedSources) {
    CreateTodoTutorPopup(L"1930", *m_context, m_prototype, vux::LoadProgress());
    ASSERT_TRUE(m_prototype);
    EXPECT_EQ(m_prototype->GetLayoutPath(), kTodoTutorPopupPath);
    vux::RefCounterPtr<vux::TImage> nora;
    vux::RefCounterPtr<vux::TImage> frame;
    ASSERT_TRUE(vux::FindTObject(m_prototype->GetTObjectList(), L"Nora", nora));
    ASSERT_TRUE(vux::FindTObject(m_prototype->GetTObjectList(), L"Frame", frame));
    // Both {decade} marks in Nora's source became 1930.
    EXPECT_EQ(nora->GetLayoutNode()->GetValue(L"Source", std::wstring()), L"gfx/nora_1930_1930");
    EXPECT_EQ(frame->GetLayoutNode()->GetValue(L"Source", std::wstring()), L"gfx/frame_{decade}")
        << "no picture attribute: the literal stays";
}

TEST_F(TodoTutorPopupTest, EveryTextRunsInAPopupOfItsOwnWithTheTutorSound) {
    CreateTodoTutorPopup(L"1930", *m_context, m_prototype, vux::LoadProgress());
    AnswerPopupsWithEnter();
    // ShowTodoTutorPopup returns only after the probe has closed the popup with Enter.
    ShowTodoTutorPopup(L"First", *m_popupManager, *m_prototype);
    EXPECT_EQ(ShownPopup(), nullptr) << "the call returns once the popup has closed";
    ShowTodoTutorPopup(L"Second", *m_popupManager, *m_prototype);

    ASSERT_EQ(m_messages.size(), 2u);
    // Two texts give two distinct popups, and neither of them is the prototype.
    EXPECT_NE(m_seen[0].Get(), m_seen[1].Get());
    EXPECT_NE(m_seen[0].Get(), m_prototype.Get());
    EXPECT_EQ(m_messages[0].Message, L"First");
    EXPECT_EQ(m_messages[1].Message, L"Second");
    EXPECT_EQ(m_messages[0].Header, L"") << "a to-do's word has no header";
    EXPECT_EQ(m_messages[0].Buttons, vux::MessageDescription::DefaultButtons());
    EXPECT_EQ(m_messages[0].Sound, "tutor_start") << "the first start event of \"TutorSound\"";
    // After both popups close, the manager has no deactivation left.
    EXPECT_EQ(m_popupManager->GetDeactivationDepth(), 0u);
}

// The layout has neither the pictures nor the TTavoSound block, so the popup is built without a
// start sound.
TEST_F(TodoTutorPopupTest, ALayoutWithoutTheTutorSoundShowsTheTextSilently) {
    WritePopupsLayout(R"(<TodoTutor>
        <SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>
        <TText><Message><Source>fixed</Source><Text>M</Text><Width>200</Width></Message></TText>
        <TButton><OK><Source>gfx/btn</Source></OK></TButton>
    </TodoTutor>)");
    CreateTodoTutorPopup(L"1930", *m_context, m_prototype, vux::LoadProgress());
    AnswerPopupsWithEnter();
    ShowTodoTutorPopup(L"Quiet", *m_popupManager, *m_prototype);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].Message, L"Quiet");
    EXPECT_EQ(m_messages[0].Sound, "");
}

} // namespace
} // namespace Tidewell
