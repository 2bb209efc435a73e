// Text layout with a fixed-width font (glyphs 10 wide, lines 16 high): markup,
// word wrap, line feeds, alignment, fit, capitals, range rectangles, and the
// text object's rebuild rules and stamping.

#include "display/graphics/TextLayout.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/graphics/Text.h"
#include "display/testing/CountingRenderer.h"
#include "display/testing/FontFixtures.h"
#include "display/testing/NullRenderWindow.h"
#include "testing/TempFolder.h"

namespace vux {
namespace {

// The fixture writes two fonts, "fixed" and "other", with the same glyphs and loads "fixed" into a
// drawer with no character or line spacing. The members are built in declaration order and each
// uses the ones before it (source from folder, access from source, renderer from window, manager
// from renderer and access), so that order must be kept.
class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest()
        : m_source(L"en", m_folder.Wide()),
          m_access{L"en", &m_source},
          m_window(new test::NullRenderWindow),
          m_renderer(new test::CountingRenderer(m_window.Get())),
          m_manager(impl::BitmapFontImplManager::Create(m_renderer.Get(), &m_access)) {
        for (const char* name : {"fixed", "other"}) {
            // The glyph set holds only capitals, space and < > / ?. Every glyph is 10 wide and 16
            // high, which is where all the pixel numbers in these tests come from.
            const auto glyphs = test::FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ <>/?", 10, 16);
            test::WriteFont(m_folder.Path().string(), "gfx/project/fonts", name, glyphs,
                            *test::FixedWidthStrip(glyphs, 16));
        }
        // The font can be created only after the loop has written its files into the temporary
        // folder.
        m_font = BitmapFont::Create(*m_manager, L"fixed");
        m_drawer = new BitmapFontDrawer(m_font, 0.0f, 0.0f);
    }

    TextLayout Layout(const std::wstring& text, float width, float height, std::int32_t flags = 0) {
        return TextLayout(m_drawer, width, height, text, flags);
    }

    // The characters of a line, read back from its glyph run.
    std::wstring LineText(const TextLine& line) const {
        std::wstring text;
        for (std::int32_t glyph : line.Run) text += static_cast<wchar_t>(m_font->GetImpl().GetGlyph(glyph).Character);
        return text;
    }

    std::vector<std::wstring> Lines(const TextLayout& layout) const {
        std::vector<std::wstring> lines;
        for (const TextLine& line : layout.GetLines()) lines.push_back(LineText(line));
        return lines;
    }

    bayvane::test::TempFolder m_folder;
    ResourceDataSource m_source;
    ImageResourceAccess m_access;
    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::CountingRenderer> m_renderer;
    RefCounterPtr<impl::BitmapFontImplManager> m_manager;
    RefCounterPtr<BitmapFont> m_font;
    RefCounterPtr<BitmapFontDrawer> m_drawer;
};

using Texts = std::vector<std::wstring>;

// The 100 wide box holds 10 glyphs. In "AAA BBB CCCCCC", "AAA BBB" is 70 wide and adding " CCCCCC"
// would make 140, so the line breaks. A 12-glyph word (120 wide) keeps a line of its own and makes
// Fits false. Spaces at breaks and at line ends are dropped. A trailing line feed adds no empty
// line, two in a row add one, and empty text gives no lines but still fits.
TEST_F(TextLayoutTest, WrappingTable) {
    struct Case {
        const char* label;
        std::wstring text;
        float width;
        Texts lines;
        bool fits;
    };
    const Case cases[] = {
        {"words of 60 in 100", L"AAAAAA BBBBBB CCCCCC", 100, {L"AAAAAA", L"BBBBBB", L"CCCCCC"}, true},
        {"two words fit", L"AAA BBB CCCCCC", 100, {L"AAA BBB", L"CCCCCC"}, true},
        {"over-wide word", L"AB CDEFGHIJKLMN OP", 100, {L"AB", L"CDEFGHIJKLMN", L"OP"}, false},
        {"consecutive line feeds", L"A\n\nB", 100, {L"A", L"", L"B"}, true},
        {"trailing line feed", L"A\n", 100, {L"A"}, true},
        {"spaces at breaks", L"AAAAAAA   BBBBBBB", 100, {L"AAAAAAA", L"BBBBBBB"}, true},
        {"leading spaces trimmed", L"  A\n  B  ", 100, {L"A", L"B"}, true},
        {"empty", L"", 100, {}, true},
    };
    for (const Case& c : cases) {
        // A height of 200 leaves room for 12 lines of 16, so in this table only the width decides
        // Fits.
        const TextLayout layout = Layout(c.text, c.width, 200);
        EXPECT_EQ(Lines(layout), c.lines) << c.label;
        EXPECT_EQ(layout.Fits(), c.fits) << c.label;
    }
}

// Only the lowercase "<br>" becomes a break. "<BR>" stays as four glyphs of text, and "</br>" is
// dropped without a break, so "A</br>B" reads "AB".
TEST_F(TextLayoutTest, MarkupBecomesLineBreaksOnlyAsWritten) {
    RefCounterPtr<Text> text(new Text(200, 100, m_font, L"A<br>B</br>", 0, 0, 0));
    EXPECT_EQ(Lines(text->GetLayout()), (Texts{L"A", L"B"}));
    text->SetText(L"A<BR>B");
    EXPECT_EQ(Lines(text->GetLayout()), (Texts{L"A<BR>B"}));
    text->SetText(L"A</br>B");
    EXPECT_EQ(Lines(text->GetLayout()), (Texts{L"AB"}));
}

// Right alignment puts x at 100 minus the line width (80 and 60). Centring uses half the spare
// width (40 and 30). Bottom gives 80 - 32 = 48 and middle gives (80 - 32) / 2 = 24. When both
// flags of a pair are set, right wins over centre and bottom over middle. The measured size is the
// content, 40 × 32, whatever the alignment.
TEST_F(TextLayoutTest, AlignmentTable) {
    struct Case {
        const char* label;
        std::int32_t flags;
        std::vector<RectF> rects;
        Vec2F measured;
    };
    // "AB\nCDEF" in a 100 × 80 box: lines of 20 and 40, block height 32.
    const Case cases[] = {
        {"top left", 0, {RectF(0, 0, 20, 16), RectF(0, 16, 40, 32)}, Vec2F(40, 32)},
        {"right", TextAlignRight, {RectF(80, 0, 100, 16), RectF(60, 16, 100, 32)}, Vec2F(40, 32)},
        {"centre", TextAlignCenter, {RectF(40, 0, 60, 16), RectF(30, 16, 70, 32)}, Vec2F(40, 32)},
        {"right over centre",
         TextAlignRight | TextAlignCenter,
         {RectF(80, 0, 100, 16), RectF(60, 16, 100, 32)},
         Vec2F(40, 32)},
        {"bottom", TextAlignBottom, {RectF(0, 48, 20, 64), RectF(0, 64, 40, 80)}, Vec2F(40, 32)},
        {"middle", TextAlignMiddle, {RectF(0, 24, 20, 40), RectF(0, 40, 40, 56)}, Vec2F(40, 32)},
        {"bottom over middle",
         TextAlignBottom | TextAlignMiddle,
         {RectF(0, 48, 20, 64), RectF(0, 64, 40, 80)},
         Vec2F(40, 32)},
    };
    for (const Case& c : cases) {
        const TextLayout layout = Layout(L"AB\nCDEF", 100, 80, c.flags);
        // An assert rather than an expect, so the loop below never indexes past the lines that
        // exist.
        ASSERT_EQ(layout.GetLines().size(), c.rects.size()) << c.label;
        for (std::size_t i = 0; i < c.rects.size(); ++i)
            EXPECT_EQ(layout.GetLines()[i].Rect, c.rects[i]) << c.label << " line " << i;
        EXPECT_EQ(layout.GetMeasuredSize(), c.measured) << c.label;
        EXPECT_TRUE(layout.Fits()) << c.label;
    }
}

TEST_F(TextLayoutTest, VerticalCentringMovesTheBlockByOneStep) {
    // Three lines in a box of five line steps start one step down.
    const TextLayout layout = Layout(L"A\nB\nC", 100, 80, TextAlignMiddle);
    ASSERT_EQ(layout.GetLines().size(), 3u);
    EXPECT_EQ(layout.GetLines()[0].Rect.top, 16.0f);
    EXPECT_EQ(layout.GetLines()[2].Rect.bottom, 64.0f);
}

TEST_F(TextLayoutTest, SingleLineKeepsLineFeedsAsSpaces) {
    // In single-line mode the line feed keeps a glyph slot, so the run has 3 entries and is 30
    // wide: right-aligned it spans 70 to 100, and bottom-aligned it spans 24 to 40. The measured
    // size reported here is the whole 100 × 40 box, not the content.
    const TextLayout layout = Layout(L"A\nB", 100, 40, TextSingleLine | TextAlignRight | TextAlignBottom);
    ASSERT_EQ(layout.GetLines().size(), 1u);
    EXPECT_EQ(layout.GetLines()[0].Run.size(), 3u);
    EXPECT_EQ(layout.GetLines()[0].Rect, RectF(70, 24, 100, 40));
    EXPECT_EQ(layout.GetMeasuredSize(), Vec2F(100, 40));
    EXPECT_TRUE(layout.Fits());

    // Eleven glyphs are 110 wide and are not wrapped. Centring gives (100 - 110) / 2 = -5 to 105,
    // and the overflow makes Fits false.
    const TextLayout tooLong = Layout(L"ABCDEFGHIJK", 100, 40, TextSingleLine | TextAlignCenter);
    EXPECT_EQ(tooLong.GetLines()[0].Rect, RectF(-5, 0, 105, 16));
    EXPECT_FALSE(tooLong.Fits());
}

TEST_F(TextLayoutTest, CapitalsAndRangeRectangles) {
    // Middle alignment in 40 gives (40 - 16) / 2 = 12, so ranges span y 12 to 28. Range (start,
    // count) covers glyphs start to start + count: (1, 2) is x 10 to 30.
    const TextLayout layout = Layout(L"abcd", 100, 40, TextCapitalize | TextSingleLine | TextAlignMiddle);
    EXPECT_EQ(Lines(layout), (Texts{L"ABCD"}));
    RectF rect;
    ASSERT_TRUE(layout.GetRangeRect(0, 2, rect));
    EXPECT_EQ(rect, RectF(0, 12, 20, 28));
    ASSERT_TRUE(layout.GetRangeRect(1, 2, rect));
    EXPECT_EQ(rect, RectF(10, 12, 30, 28));
    ASSERT_TRUE(layout.GetRangeRect(4, 0, rect));
    EXPECT_EQ(rect.right, 40.0f) << "a cursor after the last character";
    // A range that runs past the 4 characters is refused, and so is any range in a layout that has
    // no lines.
    EXPECT_FALSE(layout.GetRangeRect(3, 2, rect));
    EXPECT_FALSE(Layout(L"", 100, 40).GetRangeRect(0, 0, rect));
}

// Setting the same text or the same font keeps the very same layout object. A different font keeps
// the drawer's spacings and alpha but resets its colour to white. "AB" then measures 2 × 10 + 2 =
// 22 wide and 16 + 3 = 19 high.
TEST_F(TextLayoutTest, TextRebuildsOnlyOnChanges) {
    RefCounterPtr<Text> text(new Text(100, 40, m_font, L"AB", 0, 2.0f, 3.0f));
    const TextLayout* first = &text->GetLayout();
    text->SetText(L"AB");
    EXPECT_EQ(&text->GetLayout(), first) << "same text: no rebuild";
    text->SetFont(m_font);
    EXPECT_EQ(&text->GetLayout(), first) << "same font: nothing";

    text->GetDrawer().SetColor(Color(10, 20, 30));
    text->GetDrawer().SetAlpha(0.5f);
    auto other = BitmapFont::Create(*m_manager, L"other");
    text->SetFont(other);
    EXPECT_EQ(text->GetDrawer().GetFont().Get(), other.Get());
    EXPECT_EQ(text->GetDrawer().GetCharacterSpacing(), 2.0f);
    EXPECT_EQ(text->GetDrawer().GetLineSpacing(), 3.0f);
    EXPECT_EQ(text->GetDrawer().GetAlpha(), 0.5f);
    EXPECT_EQ(text->GetDrawer().GetColor(), Color(255, 255, 255));
    EXPECT_EQ(text->GetLayout().GetMeasuredSize(), Vec2F(22, 19));

    text->SetSize(300, 50);
    RectF rect;
    text->GetPlacement().Position = Vec2F(5, 6);
    // With the placement at (5, 6) and the size set to 300 × 50, the rectangle comes back as (5,
    // 6)-(305, 56).
    text->GetRect(rect, true);
    EXPECT_EQ(rect, RectF(5, 6, 305, 56));
}

TEST_F(TextLayoutTest, DrawingPlacesLinesAndStampsEvenWithoutLines) {
    RefCounterPtr<Text> text(new Text(100, 40, m_font, L"", 0, 0, 0));
    // Drawing text with no lines still updates the draw stamp.
    text->Draw();
    EXPECT_EQ(text->GetDrawStamp(), (DrawStamp{-1, 0, 1}));

    text->SetFontAndText(m_font, L"AB\nC");
    text->SetFlags(TextAlignRight);
    text->GetPlacement().Position = Vec2F(50, 60);
    text->Draw();
    EXPECT_EQ(text->GetDrawStamp(), (DrawStamp{-1, 0, 5})) << "each glyph sprite counts too";
    // The glyph quads are checked only after EndDrawing, in the single batched draw recorded by
    // the primitive renderer found under 20.
    m_renderer->EndDrawing();
    test::RecordingPrimitiveRenderer* batched = m_renderer->FindPrimitiveRenderer(20);
    ASSERT_NE(batched, nullptr);
    ASSERT_EQ(batched->Draws.size(), 1u);
    // Three glyphs give 12 vertices, four per quad.
    ASSERT_EQ(batched->Draws[0].Count, 12);
    float corners[12][5];
    // Each vertex is read as 5 floats with x and y first, and this copy depends on that vertex
    // layout.
    std::memcpy(corners, batched->Draws[0].Vertices.data(), sizeof(corners));
    // Top-left corners (the second vertex of each quad): "AB" right-aligned
    // on the first line, "C" on the second.
    const Vec2F expected[] = {{130, 60}, {140, 60}, {140, 76}};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Vec2F(corners[i * 4 + 1][0], corners[i * 4 + 1][1]), expected[i]) << "glyph " << i;
}

} // namespace
} // namespace vux
