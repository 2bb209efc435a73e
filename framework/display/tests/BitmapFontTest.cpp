// Bitmap fonts: the description grammar, loading and its messages, repacking
// into pages, font names, fallback glyphs, the added space, measuring and
// where glyphs are drawn.

#include "display/graphics/BitmapFont.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/Conversions.h"
#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "core/testing/MessageOf.h"
#include "display/graphics/BitmapFontDrawer.h"
#include "display/testing/CountingRenderer.h"
#include "display/testing/FontFixtures.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/NullRenderWindow.h"
#include "testing/TempFolder.h"

namespace vux {
namespace {

using test::MessageOf;

// Two glyphs, 'A' and 'B', with one width, one rectangle and one offset each, separated by commas
// here and by spaces elsewhere.
const wchar_t* const TwoGlyphs =
    L"Define CharList ( 'A' 'B' )\n"
    L"Define WidthList ( 5, 6 )\n"
    L"Define RectList ( (0, 0, 5, 10), (5,0,6,10) )\n"
    L"Define OffsetList ( (0, 0), (1, -2) )\n";

struct ParseCase {
    const char* label;
    std::wstring text;
    // -2: parses; otherwise the failure position, -1 for "the end of the text".
    long long position;
};

TEST(BitmapFontTest, DescriptionGrammarTable) {
    const std::wstring twoGlyphs = TwoGlyphs;
    // Three widths for two characters: parsing stops at the extra width, ", 7".
    const std::wstring threeWidths =
        L"Define CharList ( 'A' 'B' ) Define WidthList ( 5, 6, 7 ) "
        L"Define RectList ( (0,0,5,10) (5,0,6,10) ) Define OffsetList ( (0,0) (0,0) )";
    // A WidthList before any CharList fails where its list opens, " ( 5 )".
    const std::wstring widthsFirst = L"Define WidthList ( 5 ) " + twoGlyphs;
    // Words outside Define sections and sections with unknown names are skipped whatever they
    // hold, before, between and after the known ones.
    const std::wstring unknown =
        L"Some words first. Define Kerning ( 1 2 3 ) " + twoGlyphs + L"Define Kerning ( (x) ) trailing words";
    const std::wstring unclosed = L"Define CharList ( 'A' 'B' ";
    // Fails where the width list opens, as with widths first, the mark counted in the position.
    const std::wstring bom = L"\uFEFF" + twoGlyphs;
    // Without an OffsetList the glyphs are never complete, so the failure is reported at the end
    // of the text.
    const std::wstring noOffsets = L"Define CharList ( 'A' ) Define WidthList ( 5 ) Define RectList ( (0,0,5,10) )";
    // An empty CharList fails right after its closing parenthesis.
    const std::wstring emptyList =
        L"Define CharList ( ) Define WidthList ( ) Define RectList ( ) Define OffsetList ( )";
    const std::wstring badNumber =
        L"Define CharList ( 'A' ) Define WidthList ( five ) Define RectList ( (0,0,5,10) ) "
        L"Define OffsetList ( (0,0) )";
    // A quoted token must hold exactly one character.
    const std::wstring badToken =
        L"Define CharList ( 'AB' ) Define WidthList ( 5 ) Define RectList ( (0,0,5,10) ) "
        L"Define OffsetList ( (0,0) )";
    const std::wstring dangling = twoGlyphs + L"Define";
    const ParseCase cases[] = {
        {"two glyphs", twoGlyphs, -2},
        {"three widths", threeWidths, static_cast<long long>(threeWidths.find(L", 7"))},
        {"widths first", widthsFirst, static_cast<long long>(widthsFirst.find(L" ( 5 )"))},
        {"unknown sections", unknown, -2},
        {"no closing parenthesis", unclosed, static_cast<long long>(unclosed.size())},
        {"byte-order mark", bom, static_cast<long long>(bom.find(L" ( 5, 6 )"))},
        {"no offsets", noOffsets, static_cast<long long>(noOffsets.size())},
        {"no characters", emptyList, static_cast<long long>(emptyList.find(L" Define WidthList"))},
        {"number", badNumber, static_cast<long long>(badNumber.find(L"five"))},
        {"two characters in quotes", badToken, static_cast<long long>(badToken.find(L"'AB'"))},
        {"dangling define", dangling, static_cast<long long>(dangling.size())},
    };
    for (const ParseCase& c : cases) {
        std::vector<BitmapGlyph> glyphs;
        // -99 shows in the failure message when the parser leaves the position untouched.
        std::int64_t position = -99;
        const bool parsed = ParseBitmapFontDescription(c.text, glyphs, position);
        if (c.position == -2) {
            EXPECT_TRUE(parsed) << c.label << " failed at " << position;
        } else {
            EXPECT_FALSE(parsed) << c.label;
            EXPECT_EQ(position, c.position) << c.label;
        }
    }
}

TEST(BitmapFontTest, ParsedGlyphsQuotedSpecialsAndLastListWins) {
    // Commas between items are optional, spaces inside parentheses are allowed, a quote is written
    // as three quotes, and the second WidthList replaces the first.
    const std::wstring text =
        L"Define CharList ( ' ', ')' ''' 'x' )\n"
        L"Define WidthList ( 1, 1, 1, 1 )\n"
        L"Define RectList ( (0,0,1,1), (1,0,1,1), (2,0,1,1), (3,0,2,3) )\n"
        L"Define OffsetList ( (0,0), (0,0), (0,0), ( -1 , 4 ) )\n"
        L"Define WidthList ( 4, 3, 2, 9 )\n";
    std::vector<BitmapGlyph> glyphs;
    std::int64_t position = 0;
    ASSERT_TRUE(ParseBitmapFontDescription(text, glyphs, position)) << position;
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[0].Character, L' ');
    EXPECT_EQ(glyphs[1].Character, L')');
    EXPECT_EQ(glyphs[2].Character, L'\'');
    EXPECT_EQ(glyphs[3].Character, L'x');
    EXPECT_EQ(glyphs[3].Width, 9);
    // Rectangles are written as x, y, width, height and stored as edges: (3,0,2,3) becomes left 3,
    // top 0, right 5, bottom 3.
    EXPECT_EQ(glyphs[3].Rect, RectI(3, 0, 5, 3));
    EXPECT_EQ(glyphs[3].Offset, Vec2F(-1, 4));
}

TEST(BitmapFontTest, RepackingAFortyPixelStrip) {
    // 100 glyphs 20 wide: rows of 12 (240 ≤ 256), six rows a page.
    std::vector<BitmapGlyph> glyphs(100);
    // Glyph i takes the 20 pixels from x = 20i of the 2000 × 40 strip.
    for (int i = 0; i < 100; ++i) {
        glyphs[static_cast<std::size_t>(i)].Character = 0x100 + i;
        glyphs[static_cast<std::size_t>(i)].Rect = RectI(i * 20, 0, i * 20 + 20, 40);
    }
    auto strip = test::MakePatternImage(2000, 40, PixelLA);
    BitmapFontPages pages;
    std::size_t failed = 0;
    ASSERT_TRUE(RepackBitmapFontStrip(*strip, glyphs, pages, failed));
    EXPECT_EQ(pages.PageWidth, 256);
    // 13 glyphs would be 260 wide, over 256, so rows hold 12; 6 rows are 240 high where 7 would be
    // 280, so a page holds 72 glyphs.
    EXPECT_EQ(pages.RowsPerPage, 6);
    // The 28 glyphs left after 72 fill two rows of 12 and one of 4 on the second page, 120 high
    // rounded up to 128.
    ASSERT_EQ(pages.Images.size(), 2u);
    EXPECT_EQ(pages.Images[0]->Width, 256);
    EXPECT_EQ(pages.Images[0]->Height, 256);
    EXPECT_EQ(pages.Images[1]->Height, 128) << "three rows of 40";
    EXPECT_EQ(pages.Images[1]->PixelType, PixelLA);
    // Glyph 12 is the first of page 0's second row, so it sits at y 40.
    EXPECT_EQ(glyphs[12].Page, 0);
    EXPECT_EQ(glyphs[12].Rect, RectI(0, 40, 20, 80));
    // Glyph 73 is the second glyph of page 1 (73 − 72 = 1), so it sits at x 20 in the first row.
    EXPECT_EQ(glyphs[73].Page, 1);
    EXPECT_EQ(glyphs[73].Rect, RectI(20, 0, 40, 40));
    // The pixels moved with their glyph.
    EXPECT_EQ(std::memcmp(pages.Images[0]->GetPixelPtr(0, 40), strip->GetPixelPtr(240, 0), 40), 0);
    // 40 bytes are one 20-pixel row at two bytes a pixel; the two checks compare glyph 12's top
    // row and glyph 73's bottom row with their places in the strip.
    EXPECT_EQ(std::memcmp(pages.Images[1]->GetPixelPtr(20, 39), strip->GetPixelPtr(73 * 20, 39), 40), 0);

    // Each bad rectangle belongs to the second of two glyphs, so exactly one glyph fails and
    // failed is 1.
    const std::pair<const char*, RectI> bad[] = {
        {"outside the strip", RectI(1990, 0, 2010, 40)},
        {"above the strip", RectI(1980, -1, 2000, 39)},
        {"right to left", RectI(0, 0, 20, 40)},
        {"negative size", RectI(1990, 0, 1980, 40)},
    };
    for (const auto& [label, rect] : bad) {
        std::vector<BitmapGlyph> broken(glyphs.begin(), glyphs.begin() + 2);
        broken[0].Rect = RectI(0, 0, 20, 40);
        broken[1].Rect = rect;
        // Here the first glyph is moved to the right of the second, so a glyph that goes back
        // leftwards in the strip is refused.
        if (std::string(label) == "right to left") broken[0].Rect = RectI(40, 0, 60, 40);
        EXPECT_FALSE(RepackBitmapFontStrip(*strip, broken, pages, failed)) << label;
        EXPECT_EQ(failed, 1u) << label;
    }
    std::vector<BitmapGlyph> wide(1);
    wide[0].Rect = RectI(0, 0, 300, 40);
    auto wideStrip = test::MakePatternImage(300, 40, PixelLA);
    // A single glyph wider than a page is refused.
    EXPECT_FALSE(RepackBitmapFontStrip(*wideStrip, wide, pages, failed)) << "wider than a page";
}

class BitmapFontFileTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the folder before the source that reads it, and the
    // renderer and image access before the manager that uses them.
    BitmapFontFileTest()
        : m_source(L"en", m_folder.Wide()),
          m_access{L"en", &m_source},
          m_window(new test::NullRenderWindow),
          m_renderer(new test::CountingRenderer(m_window.Get())),
          m_manager(impl::BitmapFontImplManager::Create(m_renderer.Get(), &m_access)) {}

    // Writes both the description and a strip image with one cell per character, under
    // gfx/project/fonts.
    void WriteFixedFont(const std::string& name, const std::wstring& characters, int cellWidth = 10, int height = 16) {
        const auto glyphs = test::FixedWidthGlyphs(characters, cellWidth, height);
        test::WriteFont(m_folder.Path().string(), "gfx/project/fonts", name, glyphs,
                        *test::FixedWidthStrip(glyphs, height));
    }

    void WriteDescription(const std::string& name, const std::string& text) {
        m_folder.Write("gfx/project/fonts/" + name + ".txt", text);
    }

    std::string LoadMessage(const std::wstring& name) {
        return MessageOf([&] { BitmapFont::Create(*m_manager, name); });
    }

    bayvane::test::TempFolder m_folder;
    ResourceDataSource m_source;
    ImageResourceAccess m_access;
    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::CountingRenderer> m_renderer;
    RefCounterPtr<impl::BitmapFontImplManager> m_manager;
};

TEST_F(BitmapFontFileTest, LoadingMessages) {
    EXPECT_EQ(LoadMessage(L"none"), "Bitmap font txt file does not exist: gfx/project/fonts/none.txt.");
    WriteDescription("broken", "Define CharList ( 'A' ) Define WidthList ( 1 2 )");
    // Position 45 is the '2' in "( 1 2 )": one character allows one width, and positions count
    // wchar_t from the start of the text.
    EXPECT_EQ(LoadMessage(L"broken"),
              "Invalid bitmap font txt file: gfx/project/fonts/broken. Failed at position "
              "(wchar_t): 45.");

    // A rectangle outside the glyph image is refused at its place in the text.
    WriteFixedFont("outside", L"AB");
    auto glyphs = test::FixedWidthGlyphs(L"AB", 10, 16);
    // The description writes this as (10, 0, 20, 16): 20 wide from x 10 reaches x 30, past the
    // strip written for two 10-wide cells.
    glyphs[1].Rect = RectI(10, 0, 30, 16);
    const std::string description = test::DescribeFont(glyphs);
    WriteDescription("outside", description);
    const auto rectAt = Utf8ToWide(description).find(L"(10, 0, 20, 16)");
    EXPECT_EQ(LoadMessage(L"outside"),
              "Invalid bitmap font txt file: gfx/project/fonts/outside. Failed at position "
              "(wchar_t): " +
                  std::to_string(rectAt) + ".");
    EXPECT_EQ(m_manager->GetFontCount(), 0u) << "nothing is added for a failed font";
}

TEST_F(BitmapFontFileTest, MissingGlyphImageFallsBackToThePlaceholder) {
    // Only the description is written, no image; the font still loads, with one page and a line
    // height of 100 rather than the described 120.
    WriteDescription("noimage", test::DescribeFont(test::FixedWidthGlyphs(L"AB", 60, 120)));
    auto font = BitmapFont::Create(*m_manager, L"noimage");
    EXPECT_EQ(font->GetImpl().GetLineHeight(), 100.0f);
    EXPECT_EQ(font->GetImpl().GetPages().size(), 1u);
}

TEST_F(BitmapFontFileTest, NamesShareOneFontWhichStaysUntilAnotherIsLoaded) {
    WriteFixedFont("Plain", L"AB");
    WriteFixedFont("Other", L"CD");
    auto first = BitmapFont::Create(*m_manager, L"Plain");
    // Name lookup ignores case and accepts the folder path; the first spelling loaded becomes the
    // stored name.
    auto second = BitmapFont::Create(*m_manager, L"gfx/project/fonts/PLAIN");
    EXPECT_EQ(&first->GetImpl(), &second->GetImpl());
    EXPECT_EQ(first->GetName(), L"gfx/project/fonts/Plain");
    // The use count is keyed by the lowercase name, and both handles count toward it.
    EXPECT_EQ(m_manager->GetUseCount(L"plain"), 2);
    EXPECT_EQ(m_renderer->TexturesCreated, 1);
    EXPECT_EQ(first->GetImpl().GetPages()[0]->GetPriority(), 32767);

    first = nullptr;
    second = nullptr;
    // Dropping both handles brings the count to 0 but keeps the font loaded.
    EXPECT_EQ(m_manager->GetUseCount(L"plain"), 0);
    EXPECT_EQ(m_manager->GetFontCount(), 1u) << "kept while no other font is loaded";
    auto other = BitmapFont::Create(*m_manager, L"Other");
    EXPECT_EQ(m_manager->GetFontCount(), 1u);
    // Loading another font evicts the unused one: the font count stays 1, and -1 is reported for a
    // name no longer loaded.
    EXPECT_EQ(m_manager->GetUseCount(L"plain"), -1);

    // The name-only Create needs a default manager and throws while none is set.
    EXPECT_EQ(MessageOf([] { BitmapFont::Create(L"Other"); }), "Invalid call. Function BitmapFont::Create.");
    impl::BitmapFontImplManager::SetDefault(m_manager.Get());
    EXPECT_EQ(&BitmapFont::Create(L"other")->GetImpl(), &other->GetImpl());
    RefCounterPtr<BitmapFont> out;
    BitmapFont::Create(L"gfx/project/fonts/Other", out);
    EXPECT_EQ(&out->GetImpl(), &other->GetImpl());
    // Reset so later tests find no default manager.
    impl::BitmapFontImplManager::SetDefault(nullptr);
}

TEST_F(BitmapFontFileTest, FallbackGlyphsAndTheAddedSpace) {
    struct Case {
        const char* name;
        const wchar_t* characters;
        wchar_t expected;
    };
    // Each set holds its expected character and only ones later in the order ?, *, %, #, -, so the
    // first of these present stands in for the missing 'q'; with none of them, the added space is
    // used.
    const Case cases[] = {
        {"question", L"AZ?*", L'?'}, {"star", L"A*%", L'*'}, {"percent", L"A%#", L'%'},
        {"hash", L"A#-", L'#'},      {"dash", L"A-", L'-'},  {"nothing", L"AB", L' '},
    };
    for (const Case& c : cases) {
        WriteFixedFont(c.name, c.characters);
        auto font = BitmapFont::Create(*m_manager, Utf8ToWide(c.name));
        const impl::BitmapFontImpl& impl = font->GetImpl();
        const BitmapGlyph& glyph = impl.GetGlyph(impl.FindGlyph(L'q'));
        EXPECT_EQ(glyph.Character, static_cast<std::int32_t>(c.expected)) << c.name;
    }

    // Widths 10 and 20 without a space: 15 × 0.625 + 0.5 truncated is 9.
    auto glyphs = test::FixedWidthGlyphs(L"AB", 10, 16);
    glyphs[1].Width = 20;
    test::WriteFont(m_folder.Path().string(), "gfx/project/fonts", "spaceless", glyphs,
                    *test::FixedWidthStrip(glyphs, 16));
    auto font = BitmapFont::Create(*m_manager, L"spaceless");
    const impl::BitmapFontImpl& impl = font->GetImpl();
    EXPECT_EQ(impl.GetSpaceGlyph().Width, 9);
    // The added space has page -1, so there is no image to draw for it.
    EXPECT_EQ(impl.GetSpaceGlyph().Page, -1);
    // Character 10, the line feed, is added alongside with the same width and no page.
    const BitmapGlyph& lineFeed = impl.GetGlyph(impl.FindGlyph(10));
    EXPECT_EQ(lineFeed.Character, 10);
    EXPECT_EQ(lineFeed.Width, 9);
    EXPECT_EQ(lineFeed.Page, -1);
}

TEST_F(BitmapFontFileTest, MeasuringAndDrawingGlyphRuns) {
    auto glyphs = test::FixedWidthGlyphs(L"AB ", 10, 16);
    // B is made 12 wide with offset (1, -2) so its width, spacing and offset show in the numbers
    // below.
    glyphs[1].Width = 12;
    glyphs[1].OffsetX = 1;
    glyphs[1].OffsetY = -2;
    test::WriteFont(m_folder.Path().string(), "gfx/project/fonts", "run", glyphs, *test::FixedWidthStrip(glyphs, 16));
    auto font = BitmapFont::Create(*m_manager, L"run");
    RefCounterPtr<BitmapFontDrawer> drawer(new BitmapFontDrawer(font, 2.0f, 3.0f));
    // An empty run is as high as the 16-pixel line plus the 3.0 given to the drawer.
    EXPECT_EQ(drawer->MeasureGlyphRun(GlyphRun()), Vec2F(0, 19));
    // 10 + 2 + 12: the 2.0 of spacing comes between glyphs, not after the last one.
    EXPECT_EQ(drawer->MeasureText(L"AB"), Vec2F(24, 19));
    // 10 + 2 + 10 for the space + 2 + 12 = 36.
    EXPECT_EQ(drawer->MeasureText(L"A B"), Vec2F(36, 19));

    Vec2F pen(100, 50);
    drawer->DrawGlyphRun(drawer->MakeGlyphRun(L"AB"), false, pen);
    // The pen moves on by the measured run: 100 + 24 and 50 + 19.
    EXPECT_EQ(pen, Vec2F(124, 69));
    // Ends the drawing so the batched draws are recorded and can be read.
    m_renderer->EndDrawing();
    test::RecordingPrimitiveRenderer* batched = m_renderer->FindPrimitiveRenderer(20);
    ASSERT_NE(batched, nullptr);
    ASSERT_EQ(batched->Draws.size(), 1u) << "one page, one draw call";
    // Two quads of four vertices each, in one draw.
    ASSERT_EQ(batched->Draws[0].Count, 8);
    // Each vertex is read as five floats, its position first.
    float corners[8][5];
    std::memcpy(corners, batched->Draws[0].Vertices.data(), sizeof(corners));
    // A's pixels at the pen; B's one glyph and two pixels of spacing later, moved by its offset.
    // The whole glyph rectangle is drawn, its blank last column included.
    EXPECT_EQ(corners[1][0], 100.0f);
    EXPECT_EQ(corners[1][1], 50.0f);
    EXPECT_EQ(corners[2][0], 110.0f);
    // B starts at 100 + 10 + 2 = 112, moved by its x offset 1; its top is 50 − 2.
    EXPECT_EQ(corners[5][0], 113.0f);
    EXPECT_EQ(corners[5][1], 48.0f);
    // 48 + 16: B's bottom edge, its full glyph height below its top.
    EXPECT_EQ(corners[4][1], 64.0f);
}

} // namespace
} // namespace vux
