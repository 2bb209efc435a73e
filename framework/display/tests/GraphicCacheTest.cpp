// The graphic cache over a counting back end and a data folder written by the
// test: sharing by locator without letter case, keys, purging, the
// placeholder, language changes, sizes, and the image-tiles loader.

#include "display/graphics/GraphicCache.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/ImageResourceAccess.h"
#include "core/Locale.h"
#include "core/ResourceDataSource.h"
#include "core/testing/LogRecorder.h"
#include "display/graphics/ImageTilesLoader.h"
#include "display/graphics/Sprite.h"
#include "display/render/TextureOptions.h"
#include "display/testing/CountingRenderer.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/NullRenderWindow.h"
#include "testing/TempFolder.h"

namespace vux {
namespace {

class GraphicCacheTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, not in the order of this list: m_folder must
    // come before m_source, which reads its path, and m_access, m_window and m_renderer must come
    // before m_cache, which takes their addresses.
    GraphicCacheTest()
        : m_source(std::make_unique<ResourceDataSource>(L"en", m_folder.Wide())),
          m_access{L"en", m_source.get()},
          m_window(new test::NullRenderWindow),
          m_renderer(new test::CountingRenderer(m_window.Get())),
          m_cache(m_renderer.Get(), &m_access) {
        WriteImage("gfx/panel.png", 8, 4);
        WriteImage("gfx/strip.png", 40, 10);
        // The English and German titles differ in width, 6 against 12, so FrameWidth alone tells
        // which language was decoded.
        WriteImage("gfx/en/title.png", 6, 6);
        WriteImage("gfx/de/title.png", 12, 6);
        WriteImage("gfx/big.png", 64, 32);
    }

    void WriteImage(const std::string& path, int width, int height) {
        m_folder.Write(path, test::EncodePng(*test::MakePatternImage(width, height, PixelRGB)));
    }

    // Requests with no options and one frame unless told otherwise, the key most tests share.
    RefCounterPtr<Texture> Get(const wchar_t* locator, std::int32_t options = 0, int frames = 1) {
        return m_cache.GetTexture(ResourceLocator(locator), options, frames);
    }

    // Frame 0's rectangle; for a one-frame texture this is the image width, e.g. 6 for the English
    // title.
    static int FrameWidth(const RefCounterPtr<Texture>& texture) {
        RectI rect;
        texture->GetFrameRect(rect, 0);
        return rect.Width();
    }

    // Declaration order here is the construction order the constructor relies on; moving a field
    // above one it uses breaks the fixture.
    bayvane::test::TempFolder m_folder;
    std::unique_ptr<ResourceDataSource> m_source;
    ImageResourceAccess m_access;
    RefCounterPtr<test::NullRenderWindow> m_window;
    RefCounterPtr<test::CountingRenderer> m_renderer;
    GraphicCache m_cache;
};

// Three spellings of one locator: the second lookup returns the first texture with no new one
// created, and the size lookup still finds the 8×4 image written by the constructor.
TEST_F(GraphicCacheTest, RequestsDifferingInLetterCaseShareOneTexture) {
    auto first = Get(L"gfx/panel.png");
    auto second = m_cache.GetTexture(std::wstring(L"GFX/Panel.PNG"), 0, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(m_renderer->TexturesCreated, 1);
    int width = 0, height = 0;
    EXPECT_TRUE(m_cache.GetImageSize(ResourceLocator(L"gfx/PANEL.png"), width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 4);
}

// Options and frame count are part of the key, so one file asked for three ways makes three
// textures and three entries.
TEST_F(GraphicCacheTest, OptionsAndFrameCountsMakeSeparateTextures) {
    auto plain = Get(L"gfx/strip.png");
    auto compressed = Get(L"gfx/strip.png", UseCompression);
    auto frames = Get(L"gfx/strip.png", 0, 4);
    EXPECT_NE(plain.Get(), compressed.Get());
    EXPECT_NE(plain.Get(), frames.Get());
    EXPECT_EQ(frames->GetFrameCount(), 4);
    EXPECT_EQ(m_renderer->TexturesCreated, 3);
    EXPECT_EQ(m_cache.GetEntryCount(), 3u);
}

// Purging is lazy: dropping the only holder of the panel leaves its entry until the next request,
// which removes it while returning the still-held strip.
TEST_F(GraphicCacheTest, ReleasingTheLastHolderPurgesOnTheNextRequest) {
    test::LogRecorder log;
    auto panel = Get(L"gfx/panel.png");
    Texture* first = panel.Get();
    auto strip = Get(L"gfx/strip.png");
    EXPECT_EQ(m_cache.GetEntryCount(), 2u);
    panel = nullptr;
    EXPECT_EQ(m_cache.GetEntryCount(), 2u) << "nothing is purged before a request";
    auto again = Get(L"gfx/strip.png");
    EXPECT_EQ(again.Get(), strip.Get());
    EXPECT_EQ(m_cache.GetEntryCount(), 1u);

    // Cleared so the check below sees only what the reload logs.
    log.Clear();
    panel = Get(L"gfx/panel.png");
    // Third texture: the panel entry was gone, so it is built again instead of shared.
    EXPECT_EQ(m_renderer->TexturesCreated, 3);
    EXPECT_TRUE(log.Contains("Image loaded: panel.png")) << "decoded again";
    (void)first;
}

// The same kind of miss either becomes a 100-wide placeholder through the default request, or null
// through GetTextureEx with no image and false as its last argument; the miss never enters the
// size map.
TEST_F(GraphicCacheTest, MissingImageGivesThePlaceholderOrNull) {
    auto placeholder = Get(L"gfx/missing.png");
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(FrameWidth(placeholder), 100);
    auto none = m_cache.GetTextureEx(0, ResourceLocator(L"gfx/other.png"), nullptr, 1, false);
    EXPECT_FALSE(none);
    int width = 0, height = 0;
    EXPECT_FALSE(m_cache.GetImageSize(ResourceLocator(L"gfx/other.png"), width, height));
    // The empty entry left by the miss goes with the next purge.
    Get(L"gfx/missing.png");
    // The one entry left is the placeholder, still held by placeholder.
    EXPECT_EQ(m_cache.GetEntryCount(), 1u);
}

// A texture built from an image the caller passes takes that image's 5-pixel width, and is not
// recorded in the size map.
TEST_F(GraphicCacheTest, GivenImagesPutAndFind) {
    RefCounterPtr<Image> image(new Image(5, 3, PixelRGB));
    auto texture = m_cache.GetTextureEx(0, ResourceLocator(L"gfx/made.png"), image.Get(), 1, false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(FrameWidth(texture), 5);
    int width = 0, height = 0;
    EXPECT_FALSE(m_cache.GetImageSize(ResourceLocator(L"gfx/made.png"), width, height))
        << "a given image stays out of the size map";

    RefCounterPtr<Texture> found;
    EXPECT_FALSE(m_cache.Find(ResourceLocator(L"gfx/put.png"), found));
    m_cache.Put(ResourceLocator(L"gfx/put.png"), texture);
    EXPECT_TRUE(m_cache.Find(ResourceLocator(L"GFX/PUT.png"), found));
    EXPECT_EQ(found.Get(), texture.Get());
    // Under the key {0, locator, 1, whole image}: a texture request finds it.
    EXPECT_EQ(Get(L"gfx/put.png").Get(), texture.Get());
    // Put, Find and the later request all go back to the texture built above.
    EXPECT_EQ(m_renderer->TexturesCreated, 1);
}

TEST_F(GraphicCacheTest, LanguageChangeReloadsOnlyLanguageLocators) {
    auto title = Get(L"gfx/{lng}/title.png");
    auto panel = Get(L"gfx/panel.png");
    EXPECT_EQ(FrameWidth(title), 6);

    // m_access is assigned in place, so the address the cache got at construction now reads the
    // German source.
    m_source = std::make_unique<ResourceDataSource>(L"de", m_folder.Wide());
    m_access = ImageResourceAccess{L"de", m_source.get()};
    // After this notification, the next request for a {lng} locator builds a new texture, while
    // plain locators keep theirs.
    Locale::Instance().NotifyLanguageChanged(false);

    auto newTitle = Get(L"gfx/{lng}/title.png");
    EXPECT_NE(newTitle.Get(), title.Get());
    EXPECT_EQ(FrameWidth(newTitle), 12);
    EXPECT_EQ(FrameWidth(title), 6) << "the old texture lives on with its holder";
    EXPECT_EQ(Get(L"gfx/panel.png").Get(), panel.Get());
    // Three textures: the English title, the panel and the German title.
    EXPECT_EQ(m_renderer->TexturesCreated, 3);
    int width = 0, height = 0;
    EXPECT_TRUE(m_cache.GetImageSize(ResourceLocator(L"gfx/{lng}/title.png"), width, height));
}

// The loader decodes big.png once for its 64×32 size and tiles; equal rectangles share one
// texture, and the two halves get one each.
TEST_F(GraphicCacheTest, TilesLoaderDecodesOnceAndSharesTiles) {
    test::LogRecorder log;
    impl::ImageTilesLoaderFromCache tiles(m_cache, ResourceLocator(L"gfx/big.png"));
    EXPECT_EQ(tiles.GetImageWidth(), 64);
    EXPECT_EQ(tiles.GetImageHeight(), 32);
    RefCounterPtr<Sprite> left, right, again;
    tiles.MakeTile(RectI(0, 0, 32, 32), LeaveBlankAreas, left);
    tiles.MakeTile(RectI(32, 0, 64, 32), LeaveBlankAreas, right);
    tiles.MakeTile(RectI(0, 0, 32, 32), LeaveBlankAreas, again);
    ASSERT_TRUE(left && right && again);
    EXPECT_EQ(left->GetTexture().Get(), again->GetTexture().Get());
    EXPECT_NE(left->GetTexture().Get(), right->GetTexture().Get());
    EXPECT_EQ(m_renderer->RectTexturesCreated, 2);
    int decodes = 0;
    // Each matching line adds 1 through the bool-to-int conversion, so the count catches a second
    // decode that Contains would miss.
    for (const std::string& line : log.Lines()) decodes += line.find("Image loaded: big.png") != std::string::npos;
    EXPECT_EQ(decodes, 1);

    // A second loader takes the size from the cache without decoding.
    log.Clear();
    // The locator differs only in letter case, and the size still comes from the cache.
    impl::ImageTilesLoaderFromCache known(m_cache, ResourceLocator(L"gfx/BIG.png"));
    EXPECT_EQ(known.GetImageWidth(), 64);
    EXPECT_FALSE(log.Contains("Image loaded"));
}

} // namespace
} // namespace vux
