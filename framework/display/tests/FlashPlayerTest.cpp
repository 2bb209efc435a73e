// The movie player on the software device: feeding, control, FSCommands, the composited view and release.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "DXTestSupport.h"
#include "core/testing/FakeStreams.h"
#include "core/testing/MessageOf.h"
#include "display/plugin/FlashPlayer.h"
#include "display/plugin/FlashPlayerNPluginImpl.h"
#include "display/testing/DXPictures.h"
#include "display/testing/FlashTestSupport.h"

namespace vux::test {
namespace {

using impl::FlashPlayerNPluginImpl;

// ShowRequests counts +1 for each show and -1 for each hide, so it holds the net number of show
// requests.
class CursorCountingWindow : public DXTestWindow {
public:
    using DXTestWindow::DXTestWindow;
    void ShowCursor(bool show) override { ShowRequests += show ? 1 : -1; }
    int ShowRequests = 0;
};

// Color(0x20, 0x40, 0x60, 255), which Frame clears to, read back as ARGB.
constexpr std::uint32_t kGround = 0xff204060; // the game picture's clear colour, as the device stores it

class FlashPlayerTest : public DXRendererFixture {
protected:
    void SetUp() override {
        // m_window and m_countingWindow point to the same window, which replaces the fixture's
        // plain one before the renderer is built on it.
        m_window = m_countingWindow = new CursorCountingWindow(320, 240);
        m_renderer = new impl::DXRenderer(m_window.Get(), m_desktop);
        m_player = std::make_unique<FlashPlayer>(m_renderer.Get(), &m_renderer->GetDefaultWorldProjection());
    }
    void TearDown() override {
        // The player goes first. The presents that follow give its released parts the presents
        // they need to go before the fixture tears down the renderer.
        m_player.reset();
        for (int i = 0; i < impl::kReleasePresents; ++i) Frame(false);
    }

    // static_cast assumes the player's implementation is the plug-in one, which holds for every
    // player built in these tests.
    FlashPlayerNPluginImpl& Impl() { return static_cast<FlashPlayerNPluginImpl&>(m_player->GetImpl()); }
    impl::NPluginPackage& Package() { return *impl::NPluginPackageFactory::Instance().GetPackage(); }

    // A size of 0 leaves the movie at its natural size. Other sizes pad the file, which lets the
    // feeding tests span several blocks.
    RefCounterPtr<FakeInputStream> Movie(const std::vector<TestMovieFrame>& frames, std::size_t size = 0,
                                         int width = 64, int height = 48) {
        return new FakeInputStream(L"movie", MakeTestMovie(width, height, frames, size));
    }

    // One game frame: the ground, then the movie when `drawn`, then present.
    void Frame(bool drawn) {
        m_renderer->BeginFrame();
        m_renderer->Clear(Color(0x20, 0x40, 0x60, 255));
        if (m_scene) {
            RefCounterPtr<PrimitiveRenderer> primitives = MakePrimitives();
            DXTestDraw(*primitives, DXTestQuad(80, 60, 200, 160, Color(240, 220, 40, 255)), RenderState());
        }
        if (drawn && m_player) {
            // The window rectangle is brought up to date before Show, so a moved or resized player
            // hands its new rectangle at this frame's present.
            m_player->UpdateWindowRect(false);
            m_player->GetImpl().Show(false);
        }
        m_renderer->EndDrawing();
        m_renderer->Present();
    }

    FlashModuleFolder m_folder{VUX_FLASH_MODULE_DIR};
    RefCounterPtr<CursorCountingWindow> m_countingWindow;
    std::unique_ptr<FlashPlayer> m_player;
    bool m_scene = false; // a game quad drawn before the movie
};

TEST_F(FlashPlayerTest, LoadingDeliversUntilTheSizeIsKnownThenOneBlockPerFeed) {
    RefCounterPtr<FakeInputStream> movie = Movie({{{255, 0, 0, 255}, ""}}, 200000, 100, 50);
    m_player->LoadFromStream(movie);
    EXPECT_EQ(m_player->MovieWidth, 100);
    EXPECT_EQ(m_player->MovieHeight, 50);
    // A 200000-byte file: the first 65536-byte block goes at load because the movie's size is read
    // from it.
    EXPECT_EQ(Impl().GetBytesDelivered(), 65536u) << "the header lies in the first block";
    const std::uint32_t expected[] = {131072, 196608, 200000};
    // Each feed delivers one more block, 65536 × 2 and × 3, then the last 3392 bytes up to 200000.
    // The stream stays open after its final bytes.
    for (std::uint32_t delivered : expected) {
        Impl().FeedMovie();
        EXPECT_EQ(Impl().GetBytesDelivered(), delivered);
        EXPECT_TRUE(Impl().IsStreamOpen());
    }
    Impl().FeedMovie();
    EXPECT_FALSE(Impl().IsStreamOpen()) << "the read past the end closes the stream";
    Impl().FeedMovie(); // nothing more to do
    EXPECT_EQ(Impl().GetBytesDelivered(), 200000u);
}

TEST_F(FlashPlayerTest, RefusedBlocksStopLoadingWithTheirOffset) {
    {
        // Each knob is made in its own block, so its object is gone before the next load. The two
        // kinds of refusal report where loading stopped.
        FlashKnobs knobs(Package(), FlashShortWriteReady);
        EXPECT_EQ(MessageOf([&] {
                      m_player->LoadFromStream(Movie({{{1, 1, 1, 255}, ""}}, 5000));
                  }),
                  "Flash movie file cannot be loaded by plug-in, stopped at: 1000.");
    }
    {
        FlashKnobs knobs(Package(), FlashShortWrite);
        EXPECT_EQ(MessageOf([&] {
                      m_player->LoadFromStream(Movie({{{1, 1, 1, 255}, ""}}, 5000));
                  }),
                  "Flash movie file cannot be loaded by plug-in, stopped at write: 0.");
    }
}

TEST_F(FlashPlayerTest, MissingMovieResourceIsNamed) {
    EXPECT_EQ(MessageOf([&] { m_player->Load(L"Movies/none.vxmv"); }),
              "Resource is not found or invalid \"Movies/none.vxmv\".");
}

TEST_F(FlashPlayerTest, MovieControlThroughScripting) {
    std::vector<TestMovieFrame> frames(20, TestMovieFrame{{0, 200, 0, 255}, ""});
    m_player->LoadFromStream(Movie(frames));
    impl::FlashPlayerImpl& movie = m_player->GetImpl();
    EXPECT_EQ(movie.TotalFrames(), 20);
    // A player that does not loop neither plays nor advances after a load until Play is called.
    EXPECT_FALSE(movie.IsPlaying()) << "not looping and not playing before";
    movie.Play();
    EXPECT_TRUE(movie.IsPlaying());
    Frame(true);
    Frame(true);
    // Two drawn frames while playing advance the movie from 0 to 2.
    EXPECT_EQ(movie.CurrentFrame(), 2);
    movie.GotoFrame(7);
    EXPECT_EQ(movie.CurrentFrame(), 7);
    movie.StopPlay();
    Frame(true);
    EXPECT_EQ(movie.CurrentFrame(), 7);
    movie.Rewind();
    EXPECT_EQ(movie.CurrentFrame(), 0);

    // Loop is set before the second load, which makes that load start playing.
    m_player->Loop = true;
    m_player->LoadFromStream(Movie(frames));
    EXPECT_TRUE(movie.IsPlaying()) << "a looping player plays what it loads";
}

TEST_F(FlashPlayerTest, GotoFrameCommandsMoveTheMovie) {
    std::vector<TestMovieFrame> frames(20, TestMovieFrame{{0, 0, 200, 255}, ""});
    frames[1].command = "15"; // entering frame 1 jumps to 15
    m_player->LoadFromStream(Movie(frames));
    impl::FlashPlayerImpl& movie = m_player->GetImpl();
    movie.Play();
    Frame(true);
    EXPECT_EQ(movie.CurrentFrame(), 15);

    NPP npp = Impl().GetInstance().GetNPP();
    // Builds a string variant over a literal with its strlen length, with no terminator counted.
    auto text = [](const char* s) {
        NPVariant v{};
        v.type = NPVariantType::String;
        v.value.stringValue = {s, static_cast<std::uint32_t>(std::strlen(s))};
        return v;
    };
    NPVariant result{};
    NPVariant twelve[] = {text("gotoFrame"), text("12")};
    // A handled command returns true and leaves a void result.
    EXPECT_TRUE(impl::HandleFSCommand(npp, twelve, 2, &result));
    EXPECT_EQ(result.type, NPVariantType::Void);
    EXPECT_EQ(movie.CurrentFrame(), 12);
    NPVariant letters[] = {text("gotoFrame"), text("abc")};
    // A command is refused when its frame is not a number, its name is unknown, or it has fewer
    // than two arguments. Frame 12 must survive all three.
    EXPECT_FALSE(impl::HandleFSCommand(npp, letters, 2, &result));
    NPVariant quit[] = {text("quit"), text("1")};
    EXPECT_FALSE(impl::HandleFSCommand(npp, quit, 2, &result));
    EXPECT_FALSE(impl::HandleFSCommand(npp, twelve, 1, &result));
    EXPECT_EQ(movie.CurrentFrame(), 12);
    // Frame numbers beyond a 32-bit count fail as the command's error, the movie where it was.
    for (const char* number : {"1e10", "2147483648", "-1e30", "-2147483649", "inf", "nan"}) {
        NPVariant far[] = {text("gotoFrame"), text(number)};
        EXPECT_FALSE(impl::HandleFSCommand(npp, far, 2, &result)) << number;
    }
    // A double argument is checked against the 32-bit range too: 4e9 exceeds 2147483647.
    NPVariant farNumber[] = {text("gotoFrame"), NPVariant{}};
    farNumber[1].type = NPVariantType::Double;
    farNumber[1].value.doubleValue = 4e9;
    EXPECT_FALSE(impl::HandleFSCommand(npp, farNumber, 2, &result));
    EXPECT_EQ(movie.CurrentFrame(), 12);
}

TEST(FlashPlayerFrameNumbers, OnlyNumbersOfA32BitCountAreFrames) {
    // Fractions are cut toward zero (12.9 to 12, -3.5 to -3), and both ends of the int32 range are
    // accepted exactly.
    const std::pair<double, std::int32_t> frames[] = {
        {12.0, 12}, {12.9, 12}, {-3.5, -3}, {2147483647.0, 2147483647}, {-2147483648.0, -2147483647 - 1}};
    for (const auto& [value, expected] : frames) {
        std::int32_t frame = 0;
        EXPECT_TRUE(impl::FrameNumberOf(value, frame)) << value;
        EXPECT_EQ(frame, expected) << value;
    }
    // Values out of range, both infinities and NaN are refused, and the output keeps its prior 77.
    for (double value : {1e10, 2147483648.0, -1e30, -2147483649.0, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        std::int32_t frame = 77;
        EXPECT_FALSE(impl::FrameNumberOf(value, frame)) << value;
        EXPECT_EQ(frame, 77) << value;
    }
}

TEST_F(FlashPlayerTest, MovieSizesBeyondThePictureLimitAreRefused) {
    struct Case {
        int width, height;
        const char* message;
    };
    // The first two sizes break the 16384 side limit. 16384 × 8192 stays within it but makes
    // 134217728 pixels, twice 64 Mpixel (67108864).
    const Case cases[] = {
        {65535, 65535, "Picture size 65535x65535 of \"movie\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
        {16385, 1, "Picture size 16385x1 of \"movie\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
        {16384, 8192, "Picture size 16384x8192 of \"movie\" exceeds the limit of 16384 pixels a side and 64 Mpixel."},
    };
    for (const Case& c : cases) {
        // The test plug-in keeps the first size an instance read: a new player for each movie.
        m_player.reset();
        // The released player's presents run before its successor is built, as in TearDown.
        for (int i = 0; i < impl::kReleasePresents; ++i) Frame(false);
        m_player = std::make_unique<FlashPlayer>(m_renderer.Get(), &m_renderer->GetDefaultWorldProjection());
        EXPECT_EQ(MessageOf([&] {
                      m_player->LoadFromStream(Movie({{{1, 1, 1, 255}, ""}}, 0, c.width, c.height));
                  }),
                  c.message);
        // A refused movie leaves the instance's movie size at 0 × 0.
        std::int32_t width = -1, height = -1;
        Impl().GetMovieSize(width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
    // A view rectangle beyond the limit gets no buffer.
    impl::NPluginView& view = Impl().GetView();
    // 20000 is over the 16384 side limit, so the drawable gets no size. A 30×10 rectangle then
    // gets its 30 columns.
    view.SetRect(RectI(0, 0, 20000, 10));
    view.ApplyRect();
    EXPECT_EQ(view.GetDrawable().width, 0);
    EXPECT_EQ(view.GetDrawable().height, 0);
    view.SetRect(RectI(0, 0, 30, 10));
    view.ApplyRect();
    EXPECT_EQ(view.GetDrawable().width, 30);
}

TEST_F(FlashPlayerTest, ViewIsCompositedOnlyInFramesThatDrawIt) {
    m_player->LoadFromStream(Movie({{{255, 0, 0, 255}, ""}}, 0, 64, 48));
    m_player->GetPlacement().Position = Vec2F(100, 80);
    Frame(true); // the rectangle moves: pending until this present applies it
    // The first frame only queues the new rectangle, so the ground still shows under it.
    EXPECT_EQ(Pixel(120, 100), kGround);
    EXPECT_TRUE(Impl().GetView().IsVisible());
    // The rectangle runs from the placement (100, 80) to 64 × 48 further.
    EXPECT_EQ(Impl().GetView().GetRect(), RectI(100, 80, 164, 128));

    Frame(true);
    const std::uint32_t movieRed = Pixel(110, 85); // clear of the movie's white stripes
    EXPECT_EQ(movieRed, 0xffff0000u);
    EXPECT_EQ(Pixel(99, 81), kGround);
    EXPECT_EQ(Pixel(165, 81), kGround);
    // Exactly 64 × 48 pixels differ from the ground: the movie covers its rectangle and nothing
    // else.
    EXPECT_EQ(CountOtherThan(kGround), 64 * 48);
    SavePicture(*BackBufferImage(Device()), "flash_composite.png");

    Frame(false);
    // A frame that does not draw the player composites nothing, and its present hides the view.
    EXPECT_EQ(CountOtherThan(kGround), 0);
    EXPECT_FALSE(Impl().GetView().IsVisible()) << "hidden at the present of a frame without a draw";
    Frame(true);
    // Drawing again brings the same picture back without another pending rectangle.
    EXPECT_EQ(Pixel(110, 85), movieRed);
    EXPECT_TRUE(Impl().GetView().IsVisible());
}

TEST_F(FlashPlayerTest, ViewLiesOverTheGamePicture) {
    m_scene = true;
    m_player->LoadFromStream(Movie({{{255, 0, 0, 255}, ""}}, 0, 64, 48));
    m_player->GetPlacement().Position = Vec2F(100, 80);
    Frame(true);
    Frame(true);
    EXPECT_EQ(Pixel(110, 85), 0xffff0000u) << "the movie covers the game quad";
    // 0xfff0dc28 is the game quad's colour 240, 220, 40, visible where the movie does not cover
    // it.
    EXPECT_EQ(Pixel(85, 65), 0xfff0dc28u) << "the game quad around it";
    EXPECT_EQ(Pixel(20, 20), kGround);
    SavePicture(*BackBufferImage(Device()), "flash_over_scene.png");
    Frame(false);
    EXPECT_EQ(Pixel(110, 85), 0xfff0dc28u) << "not drawn: the game picture alone";
}

TEST_F(FlashPlayerTest, ResizeHidesTheViewUntilTheNewRectangleIsApplied) {
    // A world of 320 x 240 stretched over the window: a bigger window gives the movie more pixels.
    RefCounterPtr<WorldProjection> projection = new WorldProjection(RectF(0, 0, 320, 240));
    m_player = std::make_unique<FlashPlayer>(m_renderer.Get(), projection.Get());
    m_player->LoadFromStream(Movie({{{255, 0, 0, 255}, ""}}, 0, 160, 120));
    Frame(true);
    Frame(true);
    ASSERT_EQ(Impl().GetView().GetRect(), RectI(0, 0, 160, 120));
    const int windows = Impl().GetView().GetSetWindowCount();

    m_window->SetMode(VideoMode{640, 480, 32}, false);
    // Changing the mode hides the view at once and leaves the new rectangle pending.
    EXPECT_FALSE(Impl().GetView().IsVisible());
    EXPECT_TRUE(Impl().GetView().HasPendingRect());
    // This frame applies the rectangle with one SetWindow, but nothing is composited yet.
    Frame(true);
    EXPECT_EQ(CountOtherThan(kGround), 0) << "not shown while its rectangle is pending";
    EXPECT_EQ(Impl().GetView().GetSetWindowCount(), windows + 1);
    EXPECT_EQ(Impl().GetView().GetRect(), RectI(0, 0, 320, 240));
    Frame(true);
    // The next frame shows the movie at its doubled size, 320 × 240 pixels.
    EXPECT_EQ(CountOtherThan(kGround), 320 * 240);
    Frame(true);
    EXPECT_EQ(Impl().GetView().GetSetWindowCount(), windows + 1) << "an unchanged window is not handed again";
}

TEST_F(FlashPlayerTest, ReleasedPlayerGoesAtTheThirdPresent) {
    m_player->LoadFromStream(Movie({{{255, 0, 0, 255}, ""}}));
    // Loading shows the system cursor once, through the view.
    EXPECT_EQ(m_countingWindow->ShowRequests, 1) << "the view asks for the system cursor";
    Frame(true);
    m_player.reset();
    Frame(false);
    Frame(false);
    // Two presents after release the view still holds its request. At the third the cursor is
    // hidden, bringing the net count to 0.
    EXPECT_EQ(m_countingWindow->ShowRequests, 1);
    Frame(false);
    EXPECT_EQ(m_countingWindow->ShowRequests, 0) << "the view went with the implementation";
}

} // namespace
} // namespace vux::test
