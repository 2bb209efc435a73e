// Finding the playing movie or video of a layout: while a Flash movie or a video plays, and no longer once it ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/plugin/FlashPlayerNPluginImpl.h"
#include "display/testing/FlashTestSupport.h"
#include "display/testing/OggFixtures.h"
#include "display/testing/OpenAlTesting.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TFlash.h"
#include "screens/tobjects/TObjectPredicatePlaying.h"
#include "screens/tobjects/TVideo.h"

namespace vux::test {
namespace {

class TObjectPredicatePlayingTest : public LayoutFixture {
protected:
    TObjectPredicatePlayingTest() {
        // The program's folder holds the movie module beside the data.
        std::filesystem::copy_file(std::filesystem::path(VUX_FLASH_MODULE_DIR) / "VuxFlash.so",
                                   m_program.Path("VuxFlash.so"));
        m_program.Write("data/Movies/intro.vxmv",
                        MakeTestMovie(64, 48, std::vector<TestMovieFrame>(3, TestMovieFrame{{200, 40, 40, 255}, ""})));
        OggFixtureOptions film;
        film.frames = 10; // 0.4 s at 25 per second
        film.channels = 0;
        m_program.Write("data/Resources/videos/small.ogv", MakeOggVideo(film).bytes);
    }
    ~TObjectPredicatePlayingTest() override {
        m_list = nullptr;
        // A movie's plug-in side goes at the third present after its release.
        for (int i = 0; i < impl::kReleasePresents; ++i) Present();
    }

    void Present() {
        Renderer().BeginFrame();
        Renderer().EndDrawing();
        Renderer().Present();
    }
    // One frame of the slide: the list's update (the clock's step given), then its present.
    void Frame(float delta) {
        m_screen->GetClock().Delta = delta;
        m_list->UpdateAll();
        Present();
    }
    // The name of the playing object the list holds, or "" when none plays.
    std::wstring Playing() {
        impl::TObjectPredicatePlaying playing;
        RefCounterPtr<TObject> found;
        return m_list->Find(playing, found) ? found->GetName() : std::wstring();
    }

    ScopedOpenAlWave m_openAl;
    ScopedTObjectFactory m_flashes{std::make_unique<TObjectFactoryT<TFlash>>(L"TFlash")};
    ScopedTObjectFactory m_videos{std::make_unique<impl::TVideoFactory>()};
    // Objects of another kind beside them.
    std::unique_ptr<ScopedTObjectFactory> m_probes = InstallProbe(L"TText");
};

TEST_F(TObjectPredicatePlayingTest, FindsAFlashMovieWhilePlayingAndNotAfterItsEnd) {
    WriteXml("project.xml",
             "<project><Slide>"
             "<TText><Caption/></TText>"
             "<TFlash><Intro><Source>Movies/intro.vxmv</Source></Intro></TFlash>"
             "</Slide></project>");
    Load(L"project/Slide");
    EXPECT_EQ(Playing(), L"") << "the movie starts at its first update";
    // Three movie frames, one a present: it stops at the third present and, not looping, stays stopped.
    Frame(0.04f);
    EXPECT_EQ(Playing(), L"Intro");
    Frame(0.04f);
    EXPECT_EQ(Playing(), L"Intro");
    Frame(0.04f);
    EXPECT_FALSE(Get<TFlash>(L"Intro").GetPlayer().GetImpl().IsPlaying());
    EXPECT_EQ(Playing(), L"");
    Frame(0.04f);
    EXPECT_EQ(Playing(), L"");
}

TEST_F(TObjectPredicatePlayingTest, FindsAVideoWhilePlayingAndNotAfterItsEnd) {
    WriteXml("project.xml",
             "<project><Slide>"
             "<TText><Caption/></TText>"
             "<TVideo><Film><Source>videos/small.ogv</Source></Film></TVideo>"
             "</Slide></project>");
    Load(L"project/Slide");
    EXPECT_EQ(Playing(), L"Film") << "a video plays from its construction";
    int frames = 0;
    while (!Playing().empty() && frames < 50) {
        Frame(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "0.4 s of pictures";
    EXPECT_FALSE(Get<TVideo>(L"Film").GetVideo()->IsPlaying());
}

TEST_F(TObjectPredicatePlayingTest, OtherObjectsNeverPlay) {
    WriteXml("project.xml", "<project><Slide><TText><Caption/><Title/></TText></Slide></project>");
    Load(L"project/Slide");
    impl::TObjectPredicatePlaying playing;
    RefCounterPtr<TObject> found(&Get<ProbeTObject>(L"Title"));
    EXPECT_FALSE(m_list->Find(playing, found));
    EXPECT_EQ(found->GetName(), L"Title") << "the reference is left as it was";
    EXPECT_FALSE(playing.Accept(nullptr));
}

} // namespace
} // namespace vux::test
