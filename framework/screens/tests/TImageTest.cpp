// TImage and TTiledImage from layouts: the sprite keys, tile cutting, visible-tile drawing and "{lng}" reloads.

#include <gtest/gtest.h>

#include <memory>

#include "core/Exception.h"
#include "core/Locale.h"
#include "core/ResourceLoader.h"
#include "display/graphics/GraphicCache.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "display/testing/ImageFixtures.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TTiledImage.h"

namespace vux {
namespace {

// The EN and DE flags differ in width (8 against 12), so a language switch shows up as a new frame
// width.
class TImageTest : public test::LayoutFixture {
protected:
    TImageTest() {
        WritePicture("data/Resources/pics/strip.png", 64, 16);
        WritePicture("data/Resources/pics/EN/flag.png", 8, 8);
        WritePicture("data/Resources/pics/DE/flag.png", 12, 8);
        WritePicture("data/Resources/pics/big.png", 1000, 600);
        // Keyed sets every sprite key, some out of range (Alpha 2), and Zero uses StartFrame 0,
        // Alpha -1 and a two-item scale. NoSource and NoTiledSource each hold an entry without
        // Source and are loaded only by the failing test.
        WriteXml("project.xml",
                 "<project><Screens><Gallery>"
                 "<TImage>"
                 " <Plain><Source>pics/strip.png</Source></Plain>"
                 " <Keyed><Source>pics/strip.png</Source><Frames>4</Frames><StartFrame>2.5</StartFrame>"
                 "  <Interpolate>false</Interpolate><TexturePriority>5</TexturePriority><Color>102030</Color>"
                 "  <Alpha>2</Alpha><Scale>2</Scale><RotationCenter>0,1</RotationCenter><RotateAngle>90</RotateAngle>"
                 "  <Position>10,20</Position></Keyed>"
                 " <Zero><Source>pics/strip.png</Source><Frames>4</Frames><StartFrame>0</StartFrame>"
                 "  <Alpha>-1</Alpha><Scale>2,3</Scale></Zero>"
                 " <Flag><Source>pics/{lng}/flag.png</Source><Position>5,6</Position><Alpha>0.5</Alpha></Flag>"
                 "</TImage>"
                 "<TTiledImage>"
                 " <Big><Source>pics/big.png</Source><Interpolate>false</Interpolate><Position>0,0</Position></Big>"
                 "</TTiledImage>"
                 "</Gallery>"
                 "<NoSource><TImage><Bad/></TImage></NoSource>"
                 "<NoTiledSource><TTiledImage><Bad/></TTiledImage></NoTiledSource>"
                 "</Screens></project>");
        Load(L"project/Screens/Gallery");
    }

    // Encodes a pattern image of the given size as PNG and writes it into the program folder at
    // the path.
    void WritePicture(const std::string& path, int width, int height) {
        m_program.Write(path, test::EncodePng(*test::MakePatternImage(width, height, PixelRGBA)));
    }

    // Both factories are members, so they are installed before the constructor body calls Load.
    test::ScopedTObjectFactory m_images{std::make_unique<impl::TImageFactory>()};
    test::ScopedTObjectFactory m_tiled{std::make_unique<impl::TTiledImageFactory>()};
};

// Without keys, a sprite spans the whole 64-pixel picture and uses linear filtering, opaque white,
// scale 1, centred rotation and no angle. It is anchored through its TImage.
TEST_F(TImageTest, SpriteKeysWithTheirDefaultsAndClamps) {
    Sprite& plain = *Get<TImage>(L"Plain").GetSprite();
    EXPECT_EQ(plain.GetFrameWidth(), 64.0f);
    EXPECT_EQ(plain.GetFramePosition(), 0.0f);
    EXPECT_EQ(plain.GetRenderState().Filter, TextureFilterLinear);
    EXPECT_EQ(plain.GetColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(plain.GetAlpha(), 1.0f);
    EXPECT_EQ(plain.GetRenderState().Scale, Vec2F(1.0f, 1.0f));
    EXPECT_EQ(plain.RotationCenter, Vec2F(0.5f, 0.5f));
    EXPECT_EQ(plain.GetRenderState().Rotation, 0.0f);
    EXPECT_EQ(plain.GetPlacement().ParentCensor, static_cast<PositionCensor*>(&Get<TImage>(L"Plain")));

    Sprite& keyed = *Get<TImage>(L"Keyed").GetSprite();
    // 64 pixels over 4 frames gives 16 per frame.
    EXPECT_EQ(keyed.GetFrameWidth(), 16.0f) << "four frames";
    // StartFrame counts from 1, so 2.5 becomes frame position 1.5.
    EXPECT_EQ(keyed.GetFramePosition(), 1.5f) << "1-based";
    EXPECT_EQ(keyed.GetRenderState().Filter, TextureFilterNearest);
    // Color 102030 is read as hex bytes 0x10, 0x20, 0x30, with alpha 255.
    EXPECT_EQ(keyed.GetColor(), Color(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(keyed.GetAlpha(), 1.0f) << "clamped";
    EXPECT_EQ(keyed.GetRenderState().Scale, Vec2F(2.0f, 2.0f)) << "one item serves both axes";
    EXPECT_EQ(keyed.RotationCenter, Vec2F(0.0f, 1.0f));
    EXPECT_EQ(keyed.GetPlacement().Position, Vec2F(10.0f, 20.0f));

    Sprite& zero = *Get<TImage>(L"Zero").GetSprite();
    // StartFrame 0 is not turned into -1, and Alpha -1 is clamped to 0.
    EXPECT_EQ(zero.GetFramePosition(), 0.0f) << "StartFrame 0 is the first frame";
    EXPECT_EQ(zero.GetAlpha(), 0.0f);
    EXPECT_EQ(zero.GetRenderState().Scale, Vec2F(2.0f, 3.0f));

    RefCounterPtr<Graphic> graphic;
    Get<TImage>(L"Plain").GetGraphic(graphic);
    EXPECT_EQ(graphic.Get(), static_cast<Graphic*>(&plain));
}

// Each case loads a screen whose entry has no Source. Load must throw an Exception naming the node
// path and the missing child; ADD_FAILURE records any load that returns.
TEST_F(TImageTest, MissingSourceFailsTheLoad) {
    struct MissingCase {
        const wchar_t* path;
        const wchar_t* message;
    };
    for (const MissingCase& c :
         {MissingCase{L"project/Screens/NoSource",
                      L"XML node error: project/Screens/NoSource/TImage/Bad. Missing or invalid child: Source"},
          MissingCase{L"project/Screens/NoTiledSource",
                      L"XML node error: project/Screens/NoTiledSource/TTiledImage/Bad. Missing or invalid child: "
                      L"Source"}}) {
        try {
            Load(c.path);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
    }
}

// Worked cuts: 1000 wide gives three 256 columns, then 128, 64 and a remaining 40. 600 tall gives
// 256, 256, 64 and 24. 300 gives 256 and 44, 33 stays one row, and zero height gives no tiles.
TEST_F(TImageTest, PicturesAreCutIntoPowerOfTwoTiles) {
    struct CutCase {
        int width, height;
        std::vector<int> columns, rows;
    };
    const CutCase cases[] = {
        {1000, 600, {256, 256, 256, 128, 64, 40}, {256, 256, 64, 24}},
        {300, 10, {256, 44}, {10}},
        {400, 256, {256, 128, 16}, {256}},
        {256, 33, {256}, {33}},
        {10, 0, {}, {}},
    };
    for (const CutCase& c : cases) {
        // Tiles come row by row, left to right within a row, as left, top, right, bottom
        // rectangles; the loops below rebuild them in that order.
        const std::vector<RectI> tiles = TiledSprite::CutTiles(c.width, c.height);
        ASSERT_EQ(tiles.size(), c.columns.size() * c.rows.size()) << c.width << "x" << c.height;
        std::size_t index = 0;
        int y = 0;
        for (int rowHeight : c.rows) {
            int x = 0;
            for (int columnWidth : c.columns) {
                EXPECT_EQ(tiles[index], RectI(x, y, x + columnWidth, y + rowHeight))
                    << c.width << "x" << c.height << " tile " << index;
                x += columnWidth;
                ++index;
            }
            y += rowHeight;
        }
    }
}

// 1000 × 600 cuts into 6 columns × 4 rows = 24 tiles. Tile 5 ends the first row at x = 256 × 3 +
// 128 + 64 = 960.
TEST_F(TImageTest, TiledImageDrawsOnlyVisibleTilesAndStampsItself) {
    TTiledImage& big = Get<TTiledImage>(L"Big");
    const RefCounterPtr<TiledSprite>& tiled = big.GetTiledSprite();
    ASSERT_EQ(tiled->GetTiles().size(), 24u);
    EXPECT_EQ(tiled->GetWidth(), 1000);
    RectF rect;
    tiled->GetRect(rect, true);
    EXPECT_EQ(rect, RectF(0, 0, 1000, 600));
    EXPECT_EQ(tiled->GetTiles()[5]->GetPlacement().Position, Vec2F(960.0f, 0.0f));
    EXPECT_EQ(tiled->GetTiles()[0]->GetRenderState().Filter, TextureFilterNearest);

    // Resetting the frame number keeps the draw stamps of this draw comparable to each other.
    Renderer().FrameNumber = 0;
    big.Draw();
    int drawn = 0;
    for (const auto& tile : tiled->GetTiles())
        if (tile->GetDrawStamp() != DrawStamp::NeverDrawn()) ++drawn;
    // Only the columns starting at 0, 256, 512 and 768 lie inside the 800-wide world: 4 columns ×
    // 4 rows = 16.
    EXPECT_EQ(drawn, 16) << "the world is 800 wide: columns from 768 on are drawn, from 1024 on none";
    EXPECT_EQ(tiled->GetTiles()[5]->GetPlacement().Position, Vec2F(960.0f, 0.0f)) << "positions are put back";
    // The whole sprite is stamped after its tiles, so its order is later than the first tile's.
    EXPECT_GT(tiled->GetDrawStamp().Order, tiled->GetTiles()[0]->GetDrawStamp().Order);

    // At x = 2000 every tile lies outside the world. Tile stamps are cleared so that any tile
    // drawn would show up.
    tiled->GetPlacement().Position = Vec2F(2000.0f, 0.0f);
    for (const auto& tile : tiled->GetTiles()) tile->GetDrawStamp() = DrawStamp::NeverDrawn();
    const DrawStamp before = tiled->GetDrawStamp();
    big.Draw();
    for (const auto& tile : tiled->GetTiles()) EXPECT_EQ(tile->GetDrawStamp(), DrawStamp::NeverDrawn());
    EXPECT_NE(tiled->GetDrawStamp(), before) << "the stamp is recorded even when nothing shows";
}

TEST_F(TImageTest, LanguageChangeSwapsOnlyTheTexturesOfLanguagePictures) {
    TImage& flag = Get<TImage>(L"Flag");
    TImage& plain = Get<TImage>(L"Plain");
    EXPECT_EQ(flag.GetSprite()->GetFrameWidth(), 8.0f);
    const RefCounterPtr<Texture> plainTexture = plain.GetSprite()->GetTexture();
    // What the locale does on a change: the loader's language, then the caches.
    ResourceLoader::Instance().SetLanguageId(L"DE");
    m_context->GetGraphicCache().LanguageChanged(Locale::Instance(), false);
    m_list->ReloadAll();
    EXPECT_EQ(flag.GetSprite()->GetFrameWidth(), 12.0f);
    EXPECT_EQ(flag.GetSprite()->GetPlacement().Position, Vec2F(5.0f, 6.0f));
    EXPECT_EQ(flag.GetSprite()->GetAlpha(), 0.5f) << "only the texture changes";
    // Plain has no "{lng}" in its source, so it keeps the very same texture object.
    EXPECT_EQ(plain.GetSprite()->GetTexture().Get(), plainTexture.Get());

    RefCounterPtr<TObject> clone(plain.Clone());
    EXPECT_EQ(dynamic_cast<TImage&>(*clone).GetSprite()->GetTexture().Get(), plainTexture.Get())
        << "the cache shares the texture";
}

} // namespace
} // namespace vux
