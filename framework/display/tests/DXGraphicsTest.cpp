// Sprites and text on the software Direct3D 8 device, checked pixel by pixel:
// a trimmed frame placed by its full box, an anchored sprite, a cross-fade,
// and a line of text against a reference bitmap made from the font's strip.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "DXTestSupport.h"
#include "core/Conversions.h"
#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "core/testing/MessageOf.h"
#include "display/graphics/BitmapFont.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/render/TextureOptions.h"
#include "display/testing/DXPictures.h"
#include "display/testing/FontFixtures.h"
#include "testing/TempFolder.h"

namespace vux::test {
namespace {

// Each test gets a renderer with an X8R8G8B8 back buffer. Paint and CompareWithReference treat its
// captured picture as three bytes per pixel, red first.
class DXGraphicsTest : public DXRendererFixture {
protected:
    DXGraphicsTest() : DXRendererFixture(D3DFMT_X8R8G8B8) {}

    // Only `opaque` gets the colour with alpha 255. The trimming test expects TextureOptionsNone
    // to store just that 10 × 6 part, while LeaveBlankAreas keeps the whole frame.
    RefCounterPtr<Texture> Solid(int width, int height, const RectI& opaque, Color color, std::int32_t options) {
        RefCounterPtr<Image> image(new Image(width, height, PixelRGBA));
        for (int y = opaque.top; y < opaque.bottom; ++y)
            for (int x = opaque.left; x < opaque.right; ++x) {
                std::uint8_t* p = image->GetPixelPtr(x, y);
                p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = 255;
            }
        RefCounterPtr<Texture> texture;
        m_renderer->GetGraphicFactory().CreateTexture(options, image, 1, texture);
        return texture;
    }

    // Captures the back buffer only to get its size and layout, then overwrites every pixel.
    // Expected and actual pictures can then be compared byte for byte.
    RefCounterPtr<Image> Background(Color color) {
        const RefCounterPtr<Image> picture = BackBufferImage(Device());
        for (int y = 0; y < picture->Height; ++y)
            for (int x = 0; x < picture->Width; ++x) Paint(*picture, x, y, color);
        return picture;
    }

    // Writes only the three colour bytes of the pixel.
    static void Paint(Image& image, int x, int y, Color color) {
        std::uint8_t* p = image.GetPixelPtr(x, y);
        p[0] = color.r, p[1] = color.g, p[2] = color.b;
    }

    static void Fill(Image& image, const RectI& rect, Color color) {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) Paint(image, x, y, color);
    }

    // Pixels whose channels differ by more than `tolerance`; on a mismatch
    // both pictures are written beside the test log.
    int CompareWithReference(const Image& expected, const std::string& name, int tolerance = 1) {
        const RefCounterPtr<Image> actual = BackBufferImage(Device());
        int wrong = 0;
        for (std::size_t i = 0; i < actual->Pixels.size(); i += 3) {
            bool same = true;
            for (std::size_t c = 0; c < 3; ++c)
                same = same && std::abs(int(actual->Pixels[i + c]) - int(expected.Pixels[i + c])) <= tolerance;
            wrong += same ? 0 : 1;
        }
        SavePicture(*actual, name + ".png");
        if (wrong > 0) {
            SavePicture(*actual, name + "-actual.png", ".");
            SavePicture(expected, name + "-expected.png", ".");
        }
        return wrong;
    }
};

TEST_F(DXGraphicsTest, TrimmedFrameAndAnchoredSpriteLandOnTheirPixels) {
    MakeRenderer(64, 48);
    const Color red(200, 60, 30), green(40, 180, 90), back(10, 20, 30);
    RefCounterPtr<Sprite> trimmed(
        new Sprite(Solid(20, 10, RectI(4, 2, 14, 8), red, TextureOptionsNone), m_renderer.Get()));
    trimmed->GetPlacement().Position = Vec2F(10, 10);
    RectF box;
    trimmed->GetRect(box, true);
    EXPECT_EQ(box, RectF(10, 10, 30, 20)) << "placed as its full box";
    int contentWidth = 0, contentHeight = 0;
    trimmed->GetTexture()->GetFrameSize(contentWidth, contentHeight, 0);
    EXPECT_EQ(contentWidth, 10) << "while only its pixels are stored";

    RefCounterPtr<Sprite> centred(
        new Sprite(Solid(20, 10, RectI(0, 0, 20, 10), green, LeaveBlankAreas), m_renderer.Get()));
    centred->GetPlacement().Position = Vec2F(40.4f, 29.6f);
    // Centring subtracts half the size: (40.4 − 10, 29.6 − 5) = (30.4, 24.6). This lands on
    // columns 30 to 49 and rows 25 to 34.
    centred->GetPlacement().Center = Vec2F(0.5f, 0.5f);

    m_renderer->BeginFrame();
    m_renderer->Clear(back);
    trimmed->Draw();
    centred->Draw();
    m_renderer->EndDrawing();

    RefCounterPtr<Image> expected = Background(back);
    // The trimmed content keeps its offset in the frame: from (10 + 4, 10 + 2) to (10 + 14, 10 +
    // 8).
    Fill(*expected, RectI(14, 12, 24, 18), red);
    Fill(*expected, RectI(30, 25, 50, 35), green);
    EXPECT_EQ(CompareWithReference(*expected, "dx_sprites"), 0);
}

TEST_F(DXGraphicsTest, CrossFadeMixesBothFrames) {
    MakeRenderer(32, 32);
    RefCounterPtr<Sprite> from(new Sprite(Solid(8, 8, RectI(0, 0, 8, 8), Color(255, 0, 0), 0), m_renderer.Get()));
    RefCounterPtr<Sprite> to(new Sprite(Solid(8, 8, RectI(0, 0, 8, 8), Color(0, 0, 255), 0), m_renderer.Get()));
    from->GetPlacement().Position = Vec2F(4, 4);
    m_renderer->BeginFrame();
    m_renderer->Clear(Color(0, 0, 0));
    // `to` has no position of its own, and its blue shows where `from` is drawn. At 0.25, red
    // keeps about 0.75 × 255 = 191 and blue gets 0.25 × 255 = 64.
    from->DrawBlended(*to, 0.25f);
    m_renderer->EndDrawing();
    const std::uint32_t mixed = Pixel(8, 8) & 0xFFFFFFu;
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 191, 2);
    EXPECT_EQ((mixed >> 8) & 0xFF, 0u);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 64, 2);
    // The 8 × 8 sprite covers pixels 4 to 11, so (3, 3) and (12, 12) stay black.
    EXPECT_EQ(Pixel(3, 3) & 0xFFFFFFu, 0u);
    EXPECT_EQ(Pixel(12, 12) & 0xFFFFFFu, 0u);
}

TEST_F(DXGraphicsTest, LineOfTextMatchesTheReferenceBitmap) {
    bayvane::test::TempFolder folder;
    const auto glyphs = FixedWidthGlyphs(L"ABC", 10, 16);
    WriteFont(folder.Path().string(), "gfx/project/fonts", "blocks", glyphs, *FixedWidthStrip(glyphs, 16));
    // `access` is given only a pointer to the source. The source is therefore held here for as
    // long as the manager and the text use it.
    auto source = std::make_unique<ResourceDataSource>(L"en", folder.Wide());
    ImageResourceAccess access{L"en", source.get()};

    MakeRenderer(80, 32);
    auto manager = impl::BitmapFontImplManager::Create(m_renderer.Get(), &access);
    RefCounterPtr<Text> text(new Text(70, 20, BitmapFont::Create(*manager, L"blocks"), L"AB CA", 0, 1.0f, 0.0f));
    text->GetPlacement().Position = Vec2F(5, 5);
    const Color back(250, 250, 240);
    m_renderer->BeginFrame();
    m_renderer->Clear(back);
    text->Draw();
    m_renderer->EndDrawing();

    // Glyphs 10 wide (their last column blank) with one pixel of spacing;
    // the font has no space, so it gets 0.625 of the average width: 6.
    RefCounterPtr<Image> expected = Background(back);
    // A sits at 5 and B at 5 + 10 + 1 = 16. The space advances 6 + 1 from 27, putting C at 34, and
    // the last A follows at 34 + 11 = 45. Each glyph's ink is 9 wide and 16 high.
    const std::pair<int, std::size_t> placed[] = {{5, 0}, {16, 1}, {34, 2}, {45, 0}};
    for (const auto& [x, glyph] : placed) {
        std::uint8_t rgba[4];
        FixedWidthGlyphColor(glyph, rgba);
        Fill(*expected, RectI(x, 5, x + 9, 21), Color(rgba[0], rgba[1], rgba[2]));
    }
    EXPECT_EQ(CompareWithReference(*expected, "dx_text_blocks"), 0);
}

TEST_F(DXGraphicsTest, GeneratedFontsDrawTheTextsOfEveryListedLanguage) {
    // Reads the fonts in the project's source data folder, not generated fixtures.
    auto source = std::make_unique<ResourceDataSource>(L"en", Utf8ToWide(BAYVANE_SOURCE_DATA_DIR));
    ImageResourceAccess access{L"en", source.get()};
    MakeRenderer(420, 200);
    auto manager = impl::BitmapFontImplManager::Create(m_renderer.Get(), &access);
    const wchar_t* const fonts[] = {L"Default", L"Small", L"Bold", L"Title", L"Mono"};
    const std::wstring line = L"Grüße aus Bayvane: „Öl“ für 1925 – Café $12,345 ✓";
    const Color back(250, 248, 240);
    m_renderer->BeginFrame();
    m_renderer->Clear(back);
    std::vector<RefCounterPtr<Text>> texts;
    float y = 4;
    for (const wchar_t* name : fonts) {
        auto font = BitmapFont::Create(*manager, name);
        const impl::BitmapFontImpl& impl = font->GetImpl();
        // FindGlyph must land on the glyph for the character itself. Any other glyph would carry a
        // different Character.
        for (wchar_t c : std::wstring(L"ÄÖÜäöüßé“„–…€$?09azAZ")) {
            EXPECT_EQ(impl.GetGlyph(impl.FindGlyph(c)).Character, static_cast<std::int32_t>(c))
                << Narrow(name) << " lacks U+" << std::hex << static_cast<int>(c);
        }
        // The box is one line high. Each Text is kept in `texts` so its layout can be read after
        // the frame ends.
        RefCounterPtr<Text> text(new Text(410, impl.GetLineHeight(), font, line, TextSingleLine, 0, 0));
        text->GetDrawer().SetColor(Color(20, 40, 110));
        text->GetPlacement().Position = Vec2F(5, y);
        text->Draw();
        texts.push_back(text);
        // Lines are stacked with 4 pixels of space between them.
        y += impl.GetLineHeight() + 4;
    }
    m_renderer->EndDrawing();
    const RefCounterPtr<Image> picture = BackBufferImage(Device());
    SavePicture(*picture, "dx_text_fonts.png");

    // Ink lies inside each line's laid-out run, and every line has plenty of
    // it (the check mark, which no font has, is drawn as '?').
    for (const RefCounterPtr<Text>& text : texts) {
        const TextLine& run = text->GetLayout().GetLines().at(0);
        const int top = static_cast<int>(text->GetPlacement().Position.y);
        const int bottom = top + static_cast<int>(run.Rect.bottom);
        int ink = 0, left = picture->Width, right = -1;
        for (int py = top; py < bottom; ++py)
            for (int px = 0; px < picture->Width; ++px)
                if (picture->GetPixelPtr(px, py)[2] < 200) {
                    ++ink;
                    left = std::min(left, px);
                    right = std::max(right, px);
                }
        EXPECT_GT(ink, 200) << Narrow(text->GetDrawer().GetFont()->GetName());
        // Ink may spread 2 pixels beyond either end of the run, which starts at x = 5.
        EXPECT_GE(left, 5 - 2);
        EXPECT_LE(right, 5 + static_cast<int>(run.Rect.right) + 2);
    }
}

} // namespace
} // namespace vux::test
