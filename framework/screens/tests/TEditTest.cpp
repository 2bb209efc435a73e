// Text entries on a fixed-width test font: typing up to the width, editing keys, click focus and caret, sounds.
#include <gtest/gtest.h>

#include "core/Conversions.h"
#include "core/testing/LogRecorder.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/testing/WorldMouse.h"
#include "screens/tobjects/TEdit.h"

namespace vux {
namespace {

// Records the text at each TextChanged, including calls where the text did not change.
class Heard : public TEditEventSink {
public:
    void TextChanged(TEdit* edit) override { seen.push_back(edit->GetText()); }
    std::vector<std::wstring> seen;
};

// These are raw key codes passed to KeyboardInput::OnKeyDown through Press. The arrow keys use the
// library's KeyCodeLeft and KeyCodeRight.
enum : int { Backspace = 22, Delete = 67, Home = 70, End = 71 };

class TEditTest : public test::LayoutFixture {
protected:
    // A 2 by 16 caret picture is written, and the screen is activated because controls on an
    // inactive screen receive no mouse events.
    TEditTest() {
        m_program.Write("data/gfx/caret.png", test::EncodePng(*test::MakePatternImage(2, 16, PixelRGB)));
        m_screen->SetActive(true);
    }
    // The entries are destroyed before the fixture's screen and context.
    ~TEditTest() override { m_edits.clear(); }

    // The vectors hold pointers, so a reference returned here survives later Make calls. Each node
    // is kept alongside its entry.
    TEdit& Make(const std::string& xml) {
        m_nodes.push_back(test::SettingsFromXml(xml));
        m_edits.emplace_back(new TEdit(m_screen.Get(), m_nodes.back().Get()));
        return *m_edits.back();
    }
    // The focus is given to the entry's keyboard relay, which is what receives the keyboard input.
    TEdit& MakeFocused(const std::string& xml) {
        TEdit& edit = Make(xml);
        m_screen->GetKeyboardFocus().Set(&edit.GetKeyboardRelay());
        return edit;
    }

    KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
    // Type sends characters only. Press sends a key down and a key up but no character.
    void Type(const std::wstring& text) {
        for (wchar_t c : text) Keys().OnChar(c);
    }
    void Press(int code) {
        Keys().OnKeyDown(code);
        Keys().OnKeyUp(code);
    }

    // The point is given in world units and converted by MoveMouseTo, then a full left press and
    // release follows.
    void ClickAt(float x, float y) {
        test::MoveMouseTo(*m_context, x, y);
        MouseInput& mouse = m_context->GetWindow().GetMouseInput();
        mouse.OnButtonDown(MouseButtonLeft);
        mouse.OnButtonUp(MouseButtonLeft);
    }

    std::vector<RefCounterPtr<SettingsNode>> m_nodes;
    std::vector<RefCounterPtr<TEdit>> m_edits;
};

// Per the tests' own comments, each glyph of the fixed font is 10 wide, so the width of 50 holds
// exactly five characters. The entry spans x 100 to 150.
const char* const kName =
    "<Name><Source>fixed</Source><Width>50</Width><Height>20</Height>"
    "<Position>100, 100</Position><Cursor><Source>gfx/caret</Source></Cursor></Name>";

TEST_F(TEditTest, TypingStopsExactlyAtTheWidthAndRefusedCharactersStillReport) {
    TEdit& edit = MakeFocused(kName);
    Heard heard;
    edit.AddEventSink(&heard);
    Type(L"ABCDEF"); // five glyphs of 10 fill the 50 exactly; the sixth is refused
    EXPECT_EQ(edit.GetText(), L"ABCDE");
    EXPECT_EQ(edit.GetCaretIndex(), 5u);
    EXPECT_EQ(edit.GetTextObject().GetText(), L"ABCDE");
    // The refused F still reports once, with the unchanged ABCDE, which makes six notifications
    // for six characters.
    EXPECT_EQ(heard.seen, (std::vector<std::wstring>{L"A", L"AB", L"ABC", L"ABCD", L"ABCDE", L"ABCDE"}));
    edit.RemoveEventSink(&heard);
}

TEST_F(TEditTest, EditingKeysAtTheEndsFireNothing) {
    TEdit& edit = MakeFocused(kName);
    Type(L"ABC");
    Heard heard;
    edit.AddEventSink(&heard);
    // Delete at the end and Backspace at the start change nothing and report nothing, while Home
    // still moves the caret to 0.
    Press(Delete); // at the end
    Press(Home);
    EXPECT_EQ(edit.GetCaretIndex(), 0u);
    Press(Backspace); // at the start
    EXPECT_TRUE(heard.seen.empty());
    // Starting from ABC with the caret at 0, Delete gives BC. Right moves the caret to 1, and
    // typing x gives BxC with the caret at 2. Left moves back to 1, Backspace gives xC with the
    // caret at 0, and End moves to 2.
    Press(Delete);
    Press(KeyCodeRight);
    Type(L"x");
    EXPECT_EQ(edit.GetText(), L"BxC");
    Press(KeyCodeLeft);
    Press(Backspace);
    EXPECT_EQ(edit.GetText(), L"xC");
    EXPECT_EQ(edit.GetCaretIndex(), 0u);
    Press(End);
    EXPECT_EQ(edit.GetCaretIndex(), 2u);
    EXPECT_EQ(heard.seen, (std::vector<std::wstring>{L"BC", L"BxC", L"xC"}));
    edit.RemoveEventSink(&heard);
}

TEST_F(TEditTest, SetTextKeepsWhatFitsPutsTheCaretAtItsEndAndReportsOnce) {
    struct Case {
        const wchar_t* text;
        const wchar_t* kept;
    };
    // Five glyphs of 10 fill the width of 50.
    const Case cases[] = {{L"ABC", L"ABC"}, {L"ABCDE", L"ABCDE"}, {L"ABCDEFGH", L"ABCDE"}, {L"", L""}};
    for (const Case& c : cases) {
        TEdit& edit = MakeFocused(kName);
        // The caret is put at 0 first, so the checks show that SetText moves it to the end of the
        // kept text.
        Type(L"QR");
        Press(Home);
        Heard heard;
        edit.AddEventSink(&heard);
        edit.SetText(c.text);
        const std::wstring kept = c.kept;
        EXPECT_EQ(edit.GetText(), kept) << WideToUtf8(c.text);
        EXPECT_EQ(edit.GetTextObject().GetText(), kept) << WideToUtf8(c.text);
        EXPECT_EQ(edit.GetCaretIndex(), kept.size()) << WideToUtf8(c.text);
        // Every case reports exactly once, with the text that was kept, including the empty text.
        EXPECT_EQ(heard.seen, std::vector<std::wstring>{kept}) << WideToUtf8(c.text);
        edit.RemoveEventSink(&heard);
        // Typing goes on at the caret, up to the width.
        Type(L"Z");
        // For example, a kept ABC becomes ABCZ, while a kept ABCDE is already full and stays as it
        // is.
        EXPECT_EQ(edit.GetText(), kept.size() < 5 ? kept + L"Z" : kept) << WideToUtf8(c.text);
    }
}

TEST_F(TEditTest, WithoutACaretImageOnlyEndMovesTheInsertionPoint) {
    // There is no Cursor key, so there is no caret image. Home and Left leave the insertion point
    // at the end, index 2, and C is appended.
    TEdit& edit = MakeFocused("<Plain><Source>fixed</Source><Width>100</Width><Height>20</Height></Plain>");
    Type(L"AB");
    Press(Home);
    Press(KeyCodeLeft);
    EXPECT_EQ(edit.GetCaretIndex(), 2u);
    Type(L"C");
    EXPECT_EQ(edit.GetText(), L"ABC");
    EXPECT_EQ(edit.GetCaret(), nullptr);
}

TEST_F(TEditTest, FirstClickTakesTheFocusTheNextPlacesTheCaret) {
    TEdit& edit = Make(kName);
    EXPECT_FALSE(edit.HasFocus());
    Type(L"A"); // not focused: nothing reaches it
    EXPECT_EQ(edit.GetText(), L"");
    ClickAt(300, 300); // outside
    EXPECT_FALSE(edit.HasFocus());
    // The point 112,110 lies inside the entry at 100..150 by 100..120. This first click only takes
    // the focus.
    ClickAt(112, 110);
    EXPECT_TRUE(edit.HasFocus());
    Type(L"ABCD");
    ClickAt(114, 110); // the middle of B is at 15: one character before the caret
    EXPECT_EQ(edit.GetCaretIndex(), 1u);
    // At 116 the point is past B's middle at 115, so the caret goes after B, to index 2.
    ClickAt(116, 110);
    EXPECT_EQ(edit.GetCaretIndex(), 2u);
    ClickAt(300, 300); // clicking elsewhere keeps the focus
    EXPECT_TRUE(edit.HasFocus());
}

TEST_F(TEditTest, TheTypingSoundPlaysOncePerAcceptedCharacterAtTheNextDraw) {
    TEdit& edit = MakeFocused(
        "<Loud><Source>fixed</Source><Width>20</Width><Height>20</Height>"
        "<SoundActive>true</SoundActive><SoundSource>key_click</SoundSource></Loud>");
    // Counts the fake API's calls that begin with TavoEvent key_click, then empties the call log,
    // so each use counts only what happened since the previous one.
    const auto clicks = [] {
        int count = 0;
        for (const std::string& call : test::FakeTavoApi::Calls())
            if (call.rfind("TavoEvent key_click", 0) == 0) ++count;
        test::FakeTavoApi::Calls().clear();
        return count;
    };
    // Discards calls made while the entry was being built.
    clicks();
    Type(L"AB");
    EXPECT_EQ(clicks(), 0) << "nothing before the draw";
    edit.Draw();
    // With a width of 20, both A and B fit. However many characters were accepted, the pending
    // sound plays once, at the draw.
    EXPECT_EQ(clicks(), 1) << "two characters, one pending sound";
    Type(L"C"); // refused: too wide
    // Removing a character by Backspace also leaves no sound pending.
    Press(Backspace);
    edit.Draw();
    EXPECT_EQ(clicks(), 0);
}

TEST_F(TEditTest, NonAsciiNamesComeBackAsTypedAndSurviveUtf8) {
    TEdit& edit = MakeFocused(kName);
    // The text includes characters outside ASCII, written as escapes.
    const std::wstring name = L"Zo\u00EB\u0141";
    Type(name);
    ASSERT_EQ(edit.GetText(), name);
    EXPECT_EQ(Utf8ToWide(WideToUtf8(edit.GetText())), name);
}

TEST_F(TEditTest, DestroyingTheFocusedEntryLetsGoOfTheFocus) {
    MakeFocused(kName);
    ASSERT_NE(m_screen->GetKeyboardFocus().Sink, nullptr);
    // Dropping the entries releases the last references to them, and the focus must then be empty.
    m_edits.clear();
    m_nodes.clear();
    EXPECT_EQ(m_screen->GetKeyboardFocus().Sink, nullptr);
    Type(L"A"); // reaches nobody
}

TEST_F(TEditTest, CapitalizeShowsCapitalsButKeepsTheTypedText) {
    TEdit& edit = MakeFocused(
        "<Caps><Source>fixed</Source><Width>100</Width><Height>20</Height><Capitalize>true</Capitalize></Caps>");
    Type(L"abC");
    EXPECT_EQ(edit.GetText(), L"abC");
    // Capitalizing is carried by the text object's flags, which are compared with a fixed value,
    // while GetText keeps the case as typed.
    EXPECT_EQ(edit.GetTextObject().GetFlags(), 56);
}

TEST_F(TEditTest, ZeroWidthWarnsAndRefusesEverything) {
    test::LogRecorder log;
    // Without a Width the entry's width is zero, so one warning is logged and every character is
    // refused.
    TEdit& edit = MakeFocused("<Narrow><Source>fixed</Source></Narrow>");
    EXPECT_TRUE(log.Contains("TEdit without a positive Width accepts no characters."));
    Type(L"A");
    EXPECT_EQ(edit.GetText(), L"");
}

TEST_F(TEditTest, CaretBlinksAtTheInsertionPoint) {
    TEdit& edit = MakeFocused(kName);
    Type(L"AB");
    edit.Update();
    // The x value is 100 plus two glyphs of 10. Update is what moves the caret to the insertion
    // point.
    EXPECT_FLOAT_EQ(edit.GetCaret()->GetPlacement().Position.x, 120.0f);
    EXPECT_FLOAT_EQ(edit.GetCaret()->GetPlacement().Position.y, 110.0f);
}

} // namespace
} // namespace vux
