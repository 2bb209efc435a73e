// TVideo from layout nodes on a probe screen: playing to its end, display sizes, fixed volume and missing sources.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Exception.h"
#include "core/testing/DataFixture.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/OggFixtures.h"
#include "display/testing/OpenAlTesting.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TVideo.h"

namespace vux {
namespace {

// Builds a context with a 1024 by 768 world and a probe screen named Story, then creates TVideo
// objects straight from settings nodes.
class TVideoTest : public test::ProgramFolderTest {
protected:
    TVideoTest() {
        // Points the resource loader at /data, where the videos below are written.
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        // small has ten frames and no audio; wide is 640 by 480 with two frames; sound is small
        // with one audio channel.
        test::OggFixtureOptions small;
        small.frames = 10;
        small.channels = 0;
        m_program.Write("data/Resources/videos/small.ogv", test::MakeOggVideo(small).bytes);
        test::OggFixtureOptions wide;
        wide.width = 640;
        wide.height = 480;
        wide.frames = 2;
        wide.channels = 0;
        m_program.Write("data/Resources/videos/wide.ogv", test::MakeOggVideo(wide).bytes);
        test::OggFixtureOptions sound = small;
        sound.channels = 1;
        m_program.Write("data/Resources/videos/sound.ogv", test::MakeOggVideo(sound).bytes);
        // The world size is the screen rectangle that the fit-to-screen cases scale to.
        m_context = &m_fixture.Build(
            "<framework><GameWorld><Width>1024</Width><Height>768</Height></GameWorld>"
            "</framework>");
        m_screen = new test::ProbeScreen(*m_context, L"Story");
    }

    RefCounterPtr<TVideo> Make(const std::string& keys) {
        // The node is kept in a member, so it stays referenced beside the video made from it.
        m_node = test::SettingsFromXml("<Film>" + keys + "</Film>");
        return RefCounterPtr<TVideo>(new TVideo(m_screen.Get(), m_node.Get()));
    }

    static RectF Scaled(TVideo& video) {
        RectF rect;
        video.GetVideo()->GetSprite()->GetScaledRect(rect, false);
        return rect;
    }

    // Members are built in declaration order, so this scope exists before the context and videos
    // and is torn down after them; m_screen is released before m_fixture, which built the context
    // m_context points into.
    test::ScopedOpenAlWave m_openAl;
    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    RefCounterPtr<test::ProbeScreen> m_screen;
    RefCounterPtr<SettingsNode> m_node;
};

TEST_F(TVideoTest, PlaysFromConstructionUntilItsEnd) {
    RefCounterPtr<TVideo> video = Make("<Source>videos/small.ogv</Source>");
    // Playback starts in the constructor.
    ASSERT_TRUE(video->GetVideo()->IsPlaying());
    RefCounterPtr<Graphic> graphic;
    video->GetGraphic(graphic);
    EXPECT_EQ(graphic.Get(), video->GetVideo().Get());
    EXPECT_EQ(video->GetVideo()->GetSprite()->GetPlacement().ParentCensor, video.Get());
    int updates = 0;
    // Capped at 50 updates so a video that never ends fails the count check instead of looping
    // forever.
    while (video->GetVideo()->IsPlaying() && updates < 50) {
        m_screen->GetClock().Delta = 0.1f;
        video->Update();
        video->Draw();
        ++updates;
    }
    EXPECT_EQ(updates, 5) << "0.4 s of pictures";
    EXPECT_FALSE(video->GetVideo()->IsPlaying());

    // With Loop set, twelve updates, 1.2 s, pass the end and the video still plays.
    RefCounterPtr<TVideo> looping = Make("<Source>videos/small.ogv</Source><Loop>true</Loop>");
    for (int i = 0; i < 12; ++i) {
        m_screen->GetClock().Delta = 0.1f;
        looping->Update();
    }
    EXPECT_TRUE(looping->GetVideo()->IsPlaying());
}

TEST_F(TVideoTest, RegisteredFactoryMakesTVideos) {
    // Takes out any TVideo factory already registered, so the one RegisterType adds can be
    // checked, and puts it back at the end.
    std::unique_ptr<TObjectFactory> previous = TObjectRegistry::Instance().RemoveFactory(L"TVideo");
    TVideo::RegisterType();
    TObjectFactory* factory = TObjectRegistry::Instance().FindFactory(L"TVideo");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetTypeName(), L"TVideo");
    m_node = test::SettingsFromXml("<Film><Source>videos/small.ogv</Source></Film>");
    RefCounterPtr<TObject> made;
    factory->Create(m_screen.Get(), m_node.Get(), made);
    EXPECT_NE(dynamic_cast<TVideo*>(made.Get()), nullptr);
    RefCounterPtr<TObject> clone(made->Clone());
    EXPECT_NE(dynamic_cast<TVideo*>(clone.Get()), nullptr);
    // Removing the test's factory before restoring leaves the registry as it was found for other
    // tests.
    TObjectRegistry::Instance().RemoveFactory(L"TVideo");
    if (previous) TObjectRegistry::Instance().SetFactory(std::move(previous));
}

TEST_F(TVideoTest, DisplaySizeTable) {
    RectF screen;
    m_screen->GetRect(screen);
    // Without both Width and Height the native 640 by 480 is kept; KeepAspectRatio fits 4:3 into
    // 800 by 800 as 800 wide and 800 times 480/640, 600, high; with FitToScreen too it reaches
    // 1024 by 768; FitToScreen alone takes the screen width and scales the height alike: 1024/320
    // is 3.2, and 100 times 3.2 is 320.
    const struct {
        const char* keys;
        float width, height;
    } cases[] = {
        {"", 640, 480},
        {"<Width>320</Width>", 640, 480},
        {"<Width>320</Width><Height>100</Height>", 320, 100},
        {"<Width>800</Width><Height>800</Height><KeepAspectRatio>true</KeepAspectRatio>", 800, 600},
        {"<Width>800</Width><Height>800</Height><KeepAspectRatio>true</KeepAspectRatio>"
         "<FitToScreen>true</FitToScreen>",
         1024, 768},
        {"<Width>320</Width><Height>100</Height><FitToScreen>true</FitToScreen>", 1024, 320},
    };
    // The cases assume this screen size.
    ASSERT_EQ(screen.Width(), 1024.0f);
    ASSERT_EQ(screen.Height(), 768.0f);
    for (const auto& c : cases) {
        RefCounterPtr<TVideo> video = Make(std::string("<Source>videos/wide.ogv</Source>") + c.keys);
        const RectF rect = Scaled(*video);
        EXPECT_EQ(rect.Width(), c.width) << c.keys;
        EXPECT_EQ(rect.Height(), c.height) << c.keys;
    }
}

TEST_F(TVideoTest, VolumeAndSourceKeys) {
    // AudioVolume sets a fixed gain of 0.3 and makes FollowsSfx false; without the key FollowsSfx
    // is true.
    RefCounterPtr<TVideo> fixed = Make("<Source>videos/sound.ogv</Source><AudioVolume>0.3</AudioVolume>");
    ASSERT_NE(fixed->GetVideo()->GetAudioRenderer(), nullptr);
    EXPECT_FALSE(fixed->GetVideo()->GetAudioRenderer()->FollowsSfx());
    ASSERT_TRUE(fixed->GetVideo()->GetAudioRenderer()->HasOutput());
    EXPECT_FLOAT_EQ(fixed->GetVideo()->GetAudioRenderer()->GetGain(), 0.3f);
    RefCounterPtr<TVideo> following = Make("<Source>videos/sound.ogv</Source>");
    EXPECT_TRUE(following->GetVideo()->GetAudioRenderer()->FollowsSfx());

    // An absent or empty Source and a missing file each throw; only a fragment of each message is
    // matched.
    const struct {
        const char* keys;
        const wchar_t* fragment;
    } failures[] = {
        {"", L"Source"},
        {"<Source></Source>", L"Source"},
        {"<Source>videos/none.ogv</Source>", L"Error loading video: source file is not found."},
    };
    for (const auto& f : failures) {
        try {
            Make(f.keys);
            ADD_FAILURE() << f.keys << ": no exception";
        } catch (const Exception& e) {
            EXPECT_NE(e.GetMessage().find(f.fragment), std::wstring::npos) << e.what();
        }
    }
}

} // namespace
} // namespace vux
