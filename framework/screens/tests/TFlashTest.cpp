// TFlash: layout keys, fitting to the screen, start, feeding, looping and drawing, with the test movie plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/ResourceLoader.h"
#include "core/testing/DataFixture.h"
#include "core/testing/MessageOf.h"
#include "display/plugin/FlashPlayerNPluginImpl.h"
#include "display/testing/FlashTestSupport.h"
#include "screens/testing/FakeCursorManager.h"
#include "screens/testing/ScreenFixture.h"
#include "screens/testing/WorldMouse.h"
#include "screens/tobjects/TFlash.h"
#include "testing/TempFolder.h"

namespace vux::test {
namespace {

// A screen whose rectangle the test sets.
class SizedScreen : public ProbeScreen {
public:
    using ProbeScreen::ProbeScreen;
    // Tests set Rect to choose the screen size that FitToScreen works against.
    void GetRect(RectF& rect) override { rect = Rect; }
    RectF Rect{0, 0, 800, 600};
};

class TFlashTest : public ScreenFixture {
protected:
    // The movie module is copied beside the data, and a three-frame movie is written. The module
    // path is then pointed at this folder, and the loader is reset so it rereads its settings from
    // here.
    TFlashTest() {
        // The program's folder holds the movie module and the data with the movie.
        std::filesystem::copy_file(std::filesystem::path(VUX_FLASH_MODULE_DIR) / "VuxFlash.so",
                                   m_program.Path("VuxFlash.so"));
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        // There are three identical frames. The last argument is passed through to MakeTestMovie
        // as given.
        std::vector<TestMovieFrame> frames(3, TestMovieFrame{{200, 40, 40, 255}, ""});
        m_program.Write("data/Movies/intro.vxmv", MakeTestMovie(64, 48, frames, 150000));
        OverrideModulePath(m_program.Wide("Bayvane"));
        ResetLoader();
        m_screen = new SizedScreen(Context(), L"Menu");
    }
    // The movie is released first, then enough empty frames are presented for the player to finish
    // letting go. After that the screen goes, and the loader and module path are restored so later
    // tests do not read this folder.
    ~TFlashTest() override {
        m_flash = nullptr;
        // The player's plug-in side goes at the third present after its release.
        for (int i = 0; i < impl::kReleasePresents; ++i) Frame();
        m_screen = nullptr;
        ResetLoader();
        OverrideModulePath(L"");
    }
    static void ResetLoader() { impl::UnregisterSingleton(SingletonHolderT<ResourceLoader>::Holder()); }

    // Replacing m_flash releases the movie the test made before.
    RefCounterPtr<TFlash> Make(const std::string& keys) {
        m_node = SettingsFromXml("<TFlash>" + keys + "</TFlash>");
        m_flash = new TFlash(m_screen.Get(), m_node.Get());
        return m_flash;
    }
    // A complete frame with no draw calls, which is enough to advance the movie and to present.
    void Frame() {
        vux::Renderer& renderer = *Context().GetRenderer();
        renderer.BeginFrame();
        renderer.EndDrawing();
        renderer.Present();
    }

    bayvane::test::TempFolder m_program;
    RefCounterPtr<SizedScreen> m_screen;
    RefCounterPtr<SettingsNode> m_node;
    RefCounterPtr<TFlash> m_flash;
};

TEST_F(TFlashTest, MovieSizeComesFromTheLayoutOrTheMovie) {
    // With no Width or Height in the layout, the size comes from the 64 by 48 movie.
    EXPECT_EQ(Make("<Source>Movies/intro.vxmv</Source>")->GetPlayer().MovieWidth, 64);
    EXPECT_EQ(m_flash->GetPlayer().MovieHeight, 48);
    RefCounterPtr<Graphic> graphic;
    m_flash->GetGraphic(graphic);
    // The graphic this movie hands out is its player object.
    EXPECT_EQ(graphic.Get(), &m_flash->GetPlayer());
    Make("<Source>Movies/intro.vxmv</Source><Width>200</Width><Height>100</Height><Position>10,20</Position>");
    RectF rect;
    m_flash->GetPlayer().GetRect(rect, true);
    // A size of 200 by 100 placed at 10,20 gives the rectangle 10,20 to 210,120.
    EXPECT_EQ(rect, RectF(10, 20, 210, 120));
}

TEST_F(TFlashTest, FitToScreenArithmetic) {
    struct Case {
        RectF screen;
        const char* keys;
        int width, height;
    };
    // A 1024 by 768 screen has the 800:600 shape, so the movie fills it. On 1280 by 720 with the
    // aspect kept, the height limits the size: 720 times 800 / 600 gives 960. Without
    // KeepAspectRatio, a fractional screen size is rounded to 1024 by 767.
    const Case cases[] = {
        {{0, 0, 1024, 768}, "<KeepAspectRatio>true</KeepAspectRatio>", 1024, 768},
        {{0, 0, 1280, 720}, "<KeepAspectRatio>true</KeepAspectRatio>", 960, 720},
        {{0, 0, 1023.6f, 767.4f}, "", 1024, 767},
    };
    for (const Case& c : cases) {
        m_screen->Rect = c.screen;
        Make(std::string("<Source>Movies/intro.vxmv</Source><FitToScreen>true</FitToScreen>"
                         "<Width>800</Width><Height>600</Height>") +
             c.keys);
        EXPECT_EQ(m_flash->GetPlayer().MovieWidth, c.width) << c.keys;
        EXPECT_EQ(m_flash->GetPlayer().MovieHeight, c.height) << c.keys;
    }
}

TEST_F(TFlashTest, LayoutErrorsNameTheirCause) {
    // The missing Source is named in the message, while an unknown file gives an exact message
    // that names its path.
    EXPECT_NE(MessageOf([&] { Make("<Loop>true</Loop>"); }).find("Missing or invalid child: Source"),
              std::string::npos);
    EXPECT_EQ(MessageOf([&] { Make("<Source>Movies/none.vxmv</Source>"); }),
              "Resource is not found or invalid \"Movies/none.vxmv\".");
}

TEST_F(TFlashTest, StartsOnFirstUpdateFeedsPerFrameAndLoops) {
    Make("<Source>Movies/intro.vxmv</Source><Loop>true</Loop>");
    impl::FlashPlayerImpl& movie = m_flash->GetPlayer().GetImpl();
    // The movie does not play until the first Update.
    EXPECT_FALSE(movie.IsPlaying());
    m_flash->Update();
    EXPECT_TRUE(movie.IsPlaying());
    EXPECT_TRUE(m_flash->GetPlayer().Loop);
    // Three frames: the movie stops on the tick after its last one, and the next update starts it over.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(movie.CurrentFrame(), 2);
    EXPECT_FALSE(movie.IsPlaying());
    // Because Loop is set, the next update starts the stopped movie again from frame 0.
    m_flash->Update();
    EXPECT_TRUE(movie.IsPlaying());
    EXPECT_EQ(movie.CurrentFrame(), 0);
}

TEST_F(TFlashTest, DrawStampsThePlayerAndShowsItsView) {
    Make("<Source>Movies/intro.vxmv</Source>");
    m_flash->Update();
    Context().GetRenderer()->BeginFrame();
    m_flash->Draw();
    // Draw stamps the player with the renderer's current frame number. After the present, that is
    // what keeps the view visible.
    EXPECT_EQ(m_flash->GetPlayer().GetDrawStamp().Frame, Context().GetRenderer()->FrameNumber);
    Context().GetRenderer()->EndDrawing();
    Context().GetRenderer()->Present();
    auto& impl = static_cast<impl::FlashPlayerNPluginImpl&>(m_flash->GetPlayer().GetImpl());
    EXPECT_TRUE(impl.GetView().IsVisible());
    Frame();
    EXPECT_FALSE(impl.GetView().IsVisible()) << "a frame without the draw hides it";
}

TEST_F(TFlashTest, GameCursorGivesWayForEachFrameTheMouseIsOverTheMovie) {
    Make("<Source>Movies/intro.vxmv</Source><Position>100,100</Position>"); // 100..164 × 100..148
    m_flash->Update();                                                      // no cursor manager: nothing to hide
    FakeCursorManager cursors(Context());
    // Every frame starts with the standard cursor, as the root screen's update does, then the movie's update.
    const auto frame = [&] {
        cursors.SetCursor(L"CursorStd");
        if (m_flash) m_flash->Update();
        return cursors.hidden;
    };
    struct Case {
        float x, y;
        bool hidden;
    };
    // Only the points inside 100..164 by 100..148 hide the cursor: 120,120 twice, 160,140 and
    // 101,101. 170,120 is right of 164 and 120,160 is below 148.
    for (const Case& c : {Case{50, 50, false}, Case{120, 120, true}, Case{160, 140, true}, Case{120, 120, true},
                          Case{170, 120, false}, Case{120, 160, false}, Case{101, 101, true}, Case{300, 300, false}}) {
        MoveMouseTo(Context(), c.x, c.y);
        EXPECT_EQ(frame(), c.hidden) << c.x << ", " << c.y;
    }
    // The movie never shows the cursor itself: the next frame's standard cursor does.
    for (const bool call : cursors.hiddenCalls) EXPECT_TRUE(call);
    // There are four hide calls, one per frame with the mouse over the movie, and no call ever
    // shows the cursor.
    EXPECT_EQ(cursors.hiddenCalls.size(), 4u);

    // A movie that is gone (or not updated) leaves the cursor to the next frame.
    MoveMouseTo(Context(), 120, 120);
    EXPECT_TRUE(frame());
    m_flash = nullptr;
    // Once the movie is gone, that frame's standard cursor stays visible.
    EXPECT_FALSE(frame());
}

} // namespace
} // namespace vux::test
