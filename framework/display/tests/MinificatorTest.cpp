// The minificator and snapshots on both back ends: level plans, the halved picture, tiles assembled whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "DXTestSupport.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/testing/LogRecorder.h"
#include "display/graphics/Minificator.h"
#include "display/media/ImageLoader.h"
#include "display/media/ImageSaver.h"
#include "display/render/RenderTarget.h"
#include "display/render/SnapShot.h"
#include "display/render/Texture.h"
#include "display/testing/GLTestSupport.h"
#include "display/testing/PatternPicture.h"
#include "display/testing/ScreenLock.h"
#include "testing/TempFolder.h"

namespace vux::test {
namespace {

// Two checker colours far apart in red and blue (240 against 16, 16 against 150), so a pixel that
// blended across a cell edge would miss the tight tolerances below by a wide margin.
constexpr std::uint8_t kOrange[3] = {240, 120, 16};
constexpr std::uint8_t kTeal[3] = {16, 160, 150};

// Returns the text of a vux Exception thrown by the action, or the marker string when nothing is
// thrown; exceptions of other types are not caught and reach the test.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no exception)";
}

// Reads frame 0 of the target's texture into an image; a failed read gives null, which is why
// callers assert on the result before using it.
RefCounterPtr<Image> ReadTarget(TextureRenderTarget& target) {
    RefCounterPtr<Image> image;
    if (!target.GetTexture()->ReadFrameImage(0, image, RectI())) return nullptr;
    return image;
}

// The image saved as JPEG, decoded back (as the game's saved pictures are
// seen), into a PNG to look at.
RefCounterPtr<Image> JpegRoundTrip(const Image& image, const std::wstring& path) {
    // Writes the file at the path, then reopens and decodes it, so the returned image carries
    // whatever the saved encoding lost rather than the exact input pixels.
    ImageSaver::Instance().Save(path, image);
    RefCounterPtr<InputRandomAccessStream> stream;
    FileSystem::Instance().OpenRead(path, stream);
    RefCounterPtr<Image> decoded = new Image();
    ImageLoader::Instance().Load(*stream, *decoded);
    return decoded;
}

// Into BAYVANE_SAVE_PICTURES when set, through JPEG.
void Keep(const Image& image, const std::string& name) {
    // Without the variable nothing is written, so a normal run leaves no files behind.
    const char* folder = std::getenv("BAYVANE_SAVE_PICTURES");
    if (folder == nullptr) return;
    RefCounterPtr<Image> decoded = JpegRoundTrip(image, Utf8ToWide(std::string(folder) + "/" + name + ".jpg"));
    // Repacks the decoded pixels as opaque RGBA whatever their layout: with one byte per pixel
    // that byte fills red, green and blue, e.g. grey 90 becomes 90, 90, 90, 255.
    RefCounterPtr<Image> rgba = new Image(decoded->Width, decoded->Height, PixelRGBA);
    const int bytes = Image::BytesPerPixel(decoded->PixelType);
    for (int y = 0; y < decoded->Height; ++y) {
        for (int x = 0; x < decoded->Width; ++x) {
            const std::uint8_t* p = decoded->GetPixelPtr(x, y);
            std::uint8_t* q = rgba->GetPixelPtr(x, y);
            q[0] = p[0], q[1] = p[bytes > 1 ? 1 : 0], q[2] = p[bytes > 2 ? 2 : 0], q[3] = 255;
        }
    }
    WritePng(*rgba, std::string(folder) + "/" + name + ".png");
}

// Steps until done; false when a step fails or it takes more than `limit` calls.
bool RunSteps(Minificator& minificator, int limit = 4) {
    // Each successful step must bring CurrentStep below zero within `limit` calls; a false step
    // ends the run at once.
    for (int i = 0; i < limit && minificator.CurrentStep >= 0; ++i) {
        if (!minificator.RenderStep()) return false;
    }
    // The extra RenderStep after completion must still report success, so a finished minificator
    // accepts further calls.
    return minificator.CurrentStep < 0 && minificator.RenderStep();
}

// A 256 × 128 checker of 8-pixel cells to 64 × 32 in two levels: every
// output pixel averages 4 × 4 source pixels of one cell, so the result is a
// checker of 2-pixel cells with no blending at the cell edges.
void CheckHalvedChecker(Renderer& renderer, const std::string& name) {
    // 256 × 128 against a 64 × 32 target gives the two levels asserted next, and CurrentStep 1
    // means the 128 × 64 level is rendered first.
    RefCounterPtr<PatternPicture> source = new PatternPicture(&renderer, CheckerPattern(256, 128, 8, kOrange, kTeal));
    RefCounterPtr<Minificator> minificator = new Minificator(source.Get(), {256, 128}, {64, 32});
    ASSERT_EQ(minificator->LevelSizes, (std::vector<std::pair<int, int>>{{64, 32}, {128, 64}}));
    ASSERT_EQ(minificator->CurrentStep, 1);
    ASSERT_TRUE(RunSteps(*minificator));
    EXPECT_EQ(source->RenderSizes, (std::vector<int>{128, 64}));

    RefCounterPtr<Image> result = ReadTarget(*minificator->LevelTargets[0]);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->Width, 64);
    ASSERT_EQ(result->Height, 32);
    Keep(*result, name);
    const RefCounterPtr<Image> expected = CheckerPattern(64, 32, 2, kOrange, kTeal);
    // A tolerance of 3 allows rounding in the averaging; a pixel mixing orange and teal would be
    // about 112 off in red alone.
    EXPECT_LE(MaxRgbDifference(*result, 0, 0, *expected, 0, 0, 64, 32), 3);
    // The result sprite draws the level-0 texture at the target size.
    EXPECT_EQ(minificator->LevelSprites[0]->GetTexture().Get(), minificator->LevelTargets[0]->GetTexture().Get());
    EXPECT_EQ(minificator->LevelSprites[0]->GetFrameWidth(), 64.0f);
}

// A 1300 × 700 world at (left, top), captured through the window's renderer.
void CheckSnapshot(Renderer& renderer, float left, float top, int expectedTiles, const std::string& name) {
    const RefCounterPtr<Image> pattern = CoordinatePattern(1300, 700);
    PatternPicture picture(&renderer, pattern, left, top);
    // Kept so the checks below can prove the snapshot puts back the renderer's target and world
    // projection once it is done.
    RefCounterPtr<RenderTarget> targetBefore = renderer.GetRenderTarget();
    WorldProjection* projectionBefore = &renderer.GetWorldProjection();

    RefCounterPtr<Image> snapshot;
    CreateSnapshotImage(picture, renderer, snapshot);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(picture.DrawCount, expectedTiles);
    EXPECT_EQ(renderer.GetRenderTarget().Get(), targetBefore.Get());
    EXPECT_EQ(&renderer.GetWorldProjection(), projectionBefore);
    ASSERT_EQ(snapshot->Width, 1300);
    ASSERT_EQ(snapshot->Height, 700);
    // Difference 0 is demanded, so a tile shifted or dropped by even one pixel fails.
    EXPECT_EQ(MaxRgbDifference(*snapshot, 0, 0, *pattern, 0, 0, 1300, 700), 0);
    Keep(*snapshot, name);
}

// --- software Direct3D device, headless -------------------------------------------------------------------

class DXMinificatorTest : public DXRendererFixture {
protected:
    // The 640 × 600 window bounds the level plans: a doubled level wider than 640 or taller than
    // 600 is not planned.
    void SetUp() override { MakeRenderer(640, 600); }
};

TEST_F(DXMinificatorTest, LevelPlans) {
    struct Case {
        const char* name;
        std::pair<int, int> source, target;
        std::vector<std::pair<int, int>> levels;
    };
    // A second level at twice the target appears only when the source is at least twice the target
    // and the doubled size fits 640 × 600; e.g. 400 × 100 doubles to 800 wide and stays at one
    // level.
    const Case cases[] = {
        {"twice the target fits: two levels", {1000, 800}, {200, 160}, {{200, 160}, {400, 320}}},
        {"source under twice the target: one", {300, 300}, {200, 200}, {{200, 200}}},
        {"twice the target is wider than the screen: one", {2000, 500}, {400, 100}, {{400, 100}}},
        {"twice the target is taller than the screen: one", {2000, 2000}, {200, 400}, {{200, 400}}},
        {"never more than two", {5000, 5000}, {100, 100}, {{100, 100}, {200, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefCounterPtr<PatternPicture> source = new PatternPicture(m_renderer.Get(), CoordinatePattern(4, 4));
        RefCounterPtr<Minificator> minificator = new Minificator(source.Get(), c.source, c.target);
        EXPECT_EQ(minificator->LevelSizes, c.levels);
        EXPECT_EQ(minificator->LevelTargets.size(), c.levels.size());
        EXPECT_EQ(minificator->LevelSprites.size(), c.levels.size());
        EXPECT_EQ(minificator->LevelProjections.size(), c.levels.size());
        // Steps count down from the last, largest level, so CurrentStep starts at the level count
        // less one.
        EXPECT_EQ(minificator->CurrentStep, static_cast<int>(c.levels.size()) - 1);
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            // The software device samples at texel corners: half a pixel in.
            const RectF world = minificator->LevelProjections[i]->GetView().WorldRect;
            // Each level views a world twice its own size, e.g. 200 × 160 sees 400 × 320, so every
            // output pixel covers 2 × 2 source pixels.
            EXPECT_EQ(world, RectF(0.5f, 0.5f, 2.0f * static_cast<float>(c.levels[i].first) + 0.5f,
                                   2.0f * static_cast<float>(c.levels[i].second) + 0.5f));
            EXPECT_FALSE(minificator->LevelProjections[i]->GetView().IntegerPositions);
            EXPECT_FALSE(minificator->LevelSprites[i]->GetPlacement().MaintainIntegerPosition);
        }
    }
}

TEST_F(DXMinificatorTest, NoLevelIsAnError) {
    RefCounterPtr<PatternPicture> source = new PatternPicture(m_renderer.Get(), CoordinatePattern(4, 4));
    EXPECT_EQ(MessageOf([&] {
                  // Even the 700 × 300 target alone is wider than the 640-pixel window, so no
                  // level can be planned and the constructor throws.
                  new Minificator(source.Get(), {4000, 4000}, {700, 300});
              }),
              "Minification result is too large, bigger than the available render target texture (700, 300.");
    // A source no wider than the target has nothing to minify either.
    EXPECT_THROW(new Minificator(source.Get(), {100, 100}, {100, 50}), Exception);
}

TEST_F(DXMinificatorTest, HalvedCheckerKeepsItsCells) { CheckHalvedChecker(*m_renderer, "dx-minified"); }

TEST_F(DXMinificatorTest, FailedStepIsLoggedAndRetried) {
    RefCounterPtr<PatternPicture> source =
        new PatternPicture(m_renderer.Get(), CheckerPattern(256, 128, 8, kOrange, kTeal));
    RefCounterPtr<Minificator> minificator = new Minificator(source.Get(), {256, 128}, {64, 32});
    // The window shrinks below the first step's target: the back buffer
    // cannot be copied into it.
    m_window->SetMode(VideoMode{100, 50, 32}, false);
    // Records the log lines written from here on.
    LogRecorder log;
    // The failed step returns false and leaves CurrentStep at 1, so the next call retries the same
    // 128 × 64 step.
    EXPECT_FALSE(minificator->RenderStep());
    EXPECT_EQ(minificator->CurrentStep, 1);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "(Error) Minificator render step failed. Step count: 2 Current step: 1 (128, 64)."),
              lines.end());
    // Room again: the same step is retried and the rest follows.
    m_window->SetMode(VideoMode{640, 600, 32}, false);
    // RunSteps then completes both remaining steps within its default limit.
    EXPECT_TRUE(RunSteps(*minificator));
}

TEST_F(DXMinificatorTest, SnapshotIsThreeByTwoTilesOfTheWholeWorld) {
    CheckSnapshot(*m_renderer, 0.0f, 0.0f, 6, "dx-snapshot");
}

TEST_F(DXMinificatorTest, SnapshotOfAWorldAwayFromTheOrigin) {
    CheckSnapshot(*m_renderer, 200.0f, 100.0f, 6, "dx-snapshot-moved");
}

TEST_F(DXMinificatorTest, SnapshotEqualsTheWorldRenderedDirectly) {
    // A window as large as the world: the picture drawn straight into its
    // back buffer is the reference for the tiled capture.
    MakeRenderer(1300, 700);
    // The picture sits at 40, 30 in the world, so an offset the tiling mishandled would show up
    // against the direct render.
    PatternPicture picture(m_renderer.Get(), CoordinatePattern(1300, 700), 40.0f, 30.0f);
    // Set only for the direct draw and cleared again, so the snapshot starts from the renderer's
    // own projection.
    m_renderer->SetWorldProjection(&picture.GetWorldProjection());
    m_renderer->BeginFrame();
    picture.Draw();
    m_renderer->EndDrawing();
    m_renderer->SetWorldProjection(nullptr);
    RefCounterPtr<Image> direct = new Image(1300, 700, PixelRGBX);
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1300; ++x) {
            // Bits 16 to 23, 8 to 15 and 0 to 7 of the packed value go to bytes 0, 1 and 2 of the
            // reference pixel.
            const std::uint32_t c = Pixel(x, y);
            std::uint8_t* p = direct->GetPixelPtr(x, y);
            p[0] = static_cast<std::uint8_t>(c >> 16), p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    }
    m_renderer->Present();

    RefCounterPtr<Image> snapshot;
    // The direct draw counted one draw; reset so only the snapshot's tiles are counted.
    picture.DrawCount = 0;
    CreateSnapshotImage(picture, *m_renderer, snapshot);
    // Even with a window as large as the world the capture still takes six tiles, so tile size is
    // not simply the window size.
    EXPECT_EQ(picture.DrawCount, 6);
    ASSERT_EQ(snapshot->Width, 1300);
    ASSERT_EQ(snapshot->Height, 700);
    EXPECT_EQ(MaxRgbDifference(*snapshot, 0, 0, *direct, 0, 0, 1300, 700), 0);
}

TEST_F(DXMinificatorTest, TilesNeverExceedTheBackBuffer) {
    MakeRenderer(300, 200);
    // 5 × 4 is what tiles no larger than the 300 × 200 back buffer need: 1300 / 300 rounds up to 5
    // and 700 / 200 to 4.
    CheckSnapshot(*m_renderer, 0.0f, 0.0f, 5 * 4, "dx-snapshot-small-window");
}

TEST_F(DXMinificatorTest, FailedTileRestoresTheRenderer) {
    // Shrinks the window under the tile target while the second tile is drawn.
    class ShrinkingPicture : public PatternPicture {
    public:
        ShrinkingPicture(Renderer* renderer, Window& window)
            : PatternPicture(renderer, CoordinatePattern(600, 400)), m_window(window) {}
        // After the second tile is drawn the window drops to 100 × 100, too small for the
        // remaining tiles, so the capture fails partway through.
        void Draw() override {
            PatternPicture::Draw();
            if (DrawCount == 2) m_window.SetMode(VideoMode{100, 100, 32}, false);
        }

    private:
        Window& m_window;
    };
    ShrinkingPicture picture(m_renderer.Get(), *m_window);
    WorldProjection* projectionBefore = &m_renderer->GetWorldProjection();
    RefCounterPtr<RenderTarget> targetBefore = m_renderer->GetRenderTarget();
    RefCounterPtr<Image> snapshot;
    EXPECT_EQ(MessageOf([&] { CreateSnapshotImage(picture, *m_renderer, snapshot); }), "Failed to create snapshot.");
    // On failure the output pointer stays null, and the renderer's target and projection are
    // checked to be back where they were.
    EXPECT_FALSE(snapshot);
    EXPECT_EQ(&m_renderer->GetWorldProjection(), projectionBefore);
    EXPECT_EQ(m_renderer->GetRenderTarget().Get(), targetBefore.Get());
}

TEST_F(DXMinificatorTest, SnapshotSavedAsJpegDecodesToThePicture) {
    // 50-pixel cells, so each cell centre lies 25 pixels in from its edges.
    const RefCounterPtr<Image> pattern = CheckerPattern(1300, 700, 50, kOrange, kTeal);
    PatternPicture picture(m_renderer.Get(), pattern);
    RefCounterPtr<Image> snapshot;
    CreateSnapshotImage(picture, *m_renderer, snapshot);
    bayvane::test::TempFolder folder("bayvane-snapshot");
    const RefCounterPtr<Image> decoded = JpegRoundTrip(*snapshot, folder.Wide("city.jpg"));
    ASSERT_EQ(decoded->Width, 1300);
    ASSERT_EQ(decoded->Height, 700);
    // Cell centres come back close; JPEG only rings at the cell edges.
    for (int y = 25; y < 700; y += 50) {
        for (int x = 25; x < 1300; x += 50) {
            ASSERT_LE(MaxRgbDifference(*decoded, x - 5, y - 5, *pattern, x - 5, y - 5, 10, 10), 12) << x << "," << y;
        }
    }
    Keep(*snapshot, "dx-snapshot-checker");
}

// --- OpenGL under Xvfb -----------------------------------------------------------------------------------

class GLMinificatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipped, not failed, when no X display is reachable.
        if (!HasGLDisplay()) GTEST_SKIP() << "No X display: run under xvfb-run.";
        m_screenLock = std::make_unique<ScreenLock>();
        m_window = CreateGLWindow(640, 600);
        ASSERT_TRUE(m_window);
        m_renderer = new impl::GLRenderer(m_window.Get());
    }
    // Releases in reverse order of creation: the renderer before its window, and the screen lock
    // last.
    void TearDown() override {
        m_renderer = nullptr;
        m_window = nullptr;
        m_screenLock.reset();
    }

    std::unique_ptr<ScreenLock> m_screenLock;
    RefCounterPtr<Window> m_window;
    RefCounterPtr<impl::GLRenderer> m_renderer;
};

TEST_F(GLMinificatorTest, ProjectionsSampleBetweenTexelCentres) {
    RefCounterPtr<PatternPicture> source = new PatternPicture(m_renderer.Get(), CoordinatePattern(4, 4));
    RefCounterPtr<Minificator> minificator = new Minificator(source.Get(), {1000, 800}, {200, 160});
    ASSERT_EQ(minificator->LevelProjections.size(), 2u);
    // Unlike the software device's projection, which is moved half a pixel in, the OpenGL world
    // rect starts at 0 and spans twice level 0's 200 × 160.
    EXPECT_EQ(minificator->LevelProjections[0]->GetView().WorldRect, RectF(0.0f, 0.0f, 400.0f, 320.0f));
}

TEST_F(GLMinificatorTest, HalvedCheckerKeepsItsCells) { CheckHalvedChecker(*m_renderer, "gl-minified"); }

TEST_F(GLMinificatorTest, SnapshotIsThreeByTwoTilesOfTheWholeWorld) {
    CheckSnapshot(*m_renderer, 0.0f, 0.0f, 6, "gl-snapshot");
}

TEST_F(GLMinificatorTest, SnapshotOfAWorldAwayFromTheOrigin) {
    CheckSnapshot(*m_renderer, 200.0f, 100.0f, 6, "gl-snapshot-moved");
}

} // namespace
} // namespace vux::test
