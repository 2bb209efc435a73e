// Slide shows: image series, timing with transitions, a video slide, keys, the instructions' buttons, the credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ResourceLoader.h"
#include "display/testing/OggFixtures.h"
#include "runtime/standard/SlideShowScreen.h"
#include "runtime/testing/StandardScreenFixture.h"
#include "screens/tobjects/TButtonCore.h"

namespace vux {
namespace {

// Tests slide shows, credits and the instructions screen, built from the XML that ShowLayout
// writes. Each test writes its pictures and the layout, clearing the resource cache, before
// building a screen. Run measures when slides change by counting shown frames at 0.01 s each, so
// times count from the first frame on which the show is visible. Speed sets each slide's time in
// seconds, and the fade transitions add their durations around the slides that follow the first.
constexpr const wchar_t* kShowPath = L"framework/Screens/Show";

// Every layout also carries the Instructions entry, with its Pics series and Menu, Back, Forward
// and Play buttons, whatever the show's own slides are.
std::string ShowLayout(const std::string& speed, const std::string& slides) {
    return "<framework><Screens><Show><Speed>" + speed + "</Speed><SlideScreens>" + slides +
           "</SlideScreens></Show>"
           "<Instructions><SlideScreens><Pics><SlideSource>gfx/p</SlideSource></Pics></SlideScreens>"
           " <TButton><Menu><Source>gfx/button</Source><Position>0,500</Position></Menu>"
           "  <Back><Source>gfx/button</Source><Position>100,500</Position></Back>"
           "  <Forward><Source>gfx/button</Source><Position>200,500</Position></Forward>"
           "  <Play><Source>gfx/button</Source><Position>300,500</Position></Play></TButton></Instructions>"
           "</Screens></framework>";
}

constexpr const char* kFades =
    "<OpenTransition><Type>Fade</Type><Duration>0.5</Duration></OpenTransition>"
    "<CloseTransition><Type>Fade</Type><Duration>0.5</Duration></CloseTransition>";

class SlideShowScreenTest : public test::StandardScreenFixture {
protected:
    void Images(const std::vector<std::string>& names) {
        // Each picture is 64x48, written under gfx with the given name.
        for (const std::string& name : names) WritePicture("gfx/" + name + ".png", 64, 48);
    }
    void Layout(const std::string& speed, const std::string& slides) {
        WriteXml("framework.xml", ShowLayout(speed, slides));
        ResourceLoader::Instance().ClearCache();
    }
    // Runs the show, noting the time (from its first shown frame) of every slide change.
    ModalResult Run(SlideShowScreen& show, std::vector<double>& changes, double limit = 30.0) {
        int frames = 0;
        // Starting at -2, an index no slide has, makes the first shown frame record a change at
        // time 0.
        int index = -2;
        m_harness.FrameProbe = [&, previous = m_harness.FrameProbe](int frame) {
            if (show.IsShown()) {
                if (show.GetCurrentIndex() != index) {
                    index = show.GetCurrentIndex();
                    // Frames × 0.01 turns the count into seconds at 10 ms a frame.
                    changes.push_back(frames * 0.01);
                }
                ++frames;
            }
            previous(frame);
        };
        const ModalResult result = RunModal(show, limit);
        // The final entry is the time at which the show ended, so n slides give n + 1 entries.
        changes.push_back(frames * 0.01);
        return result;
    }
};

// Three slides at speed 2 with 0.5 s fades: the second appears at about 2 s, the third 2 + 0.5 +
// 0.5 = 3 s later, and the show ends 3 s after that.
TEST_F(SlideShowScreenTest, ThreeImagesAtSpeedTwoWithHalfSecondFadesCloseAfterEightSeconds) {
    Images({"p1", "p2", "p3"});
    Layout("2", std::string(kFades) + "<Pics><SlideSource>gfx/p</SlideSource></Pics>");
    ScreenRefCounterPtr<SlideShowScreen> show(new SlideShowScreen(kShowPath, *m_context));
    std::vector<double> changes;
    EXPECT_EQ(Run(*show, changes), ModalResult(ModalAccepted, std::wstring()));
    // The first slide at once, then 2 s; the others 2 + 0.5 + 0.5 s each; then the show ends.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_NEAR(changes[0], 0.0, 0.03);
    // (The screen's clock starts a few frames after the show appears.)
    EXPECT_NEAR(changes[1], 2.0, 0.06);
    EXPECT_NEAR(changes[2] - changes[1], 3.0, 0.02);
    EXPECT_NEAR(changes[3] - changes[2], 3.0, 0.02);
}

// A series starting at gfx/p takes p itself, then p0, p1 and so on, until the first missing
// number. For example, p1, p2, p4 gives 2 slides, stopping at the missing p3, and p0, p2 gives 1.
// A name that doesn't match gives none.
TEST_F(SlideShowScreenTest, AnImageSeriesTakesTheNameItsZeroAndNumbersUpToTheFirstGap) {
    struct Case {
        std::vector<std::string> files;
        int slides;
    };
    const Case cases[] = {
        {{"p1", "p2", "p4"}, 2},
        {{"p", "p0", "p1", "p2", "p4"}, 4},
        {{"p0", "p2"}, 1},
        {{"q"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slides);
        // Clears the files of earlier cases so that each case sees only its own pictures.
        std::filesystem::remove_all(m_program.Path() / "data/gfx/p");
        for (const char* name : {"p", "p0", "p1", "p2", "p4", "q"})
            std::filesystem::remove(m_program.Path() / "data/gfx" / (std::string(name) + ".png"));
        Images(c.files);
        Layout("0", "<Pics><SlideSource>gfx/p</SlideSource></Pics>");
        ScreenRefCounterPtr<SlideShowScreen> show(new SlideShowScreen(kShowPath, *m_context));
        int count = -1;
        if (c.slides > 0) {
            Then([&] {
                count = show->GetSlideCount();
                Press(KeyCodeEscape);
            });
        }
        const ModalResult result = RunModal(*show);
        // A series without slides ends the show at once, as finished.
        EXPECT_EQ(result.Code, c.slides > 0 ? ModalCancelled : ModalAccepted);
        if (c.slides > 0) {
            EXPECT_EQ(count, c.slides);
        }
    }
}

// F5 and Ctrl leave the first slide in place. Space and a click each advance one slide, and Escape
// cancels with an empty string.
TEST_F(SlideShowScreenTest, KeysAndMouseStepEscapeCancelsF5AndCtrlDoNothing) {
    Images({"p1", "p2", "p3"});
    Layout("0", "<Pics><SlideSource>gfx/p</SlideSource></Pics>");
    ScreenRefCounterPtr<SlideShowScreen> show(new SlideShowScreen(kShowPath, *m_context));
    Then([&] {
        Press(KeyCodeF5);
        Press(KeyCodeCtrl);
        EXPECT_EQ(show->GetCurrentIndex(), 0);
        Press(KeyCodeSpace);
        EXPECT_EQ(show->GetCurrentIndex(), 1);
        ClickAt(10.0f, 10.0f);
        EXPECT_EQ(show->GetCurrentIndex(), 2);
        Press(KeyCodeEscape);
    });
    EXPECT_EQ(RunModal(*show), ModalResult(ModalCancelled, std::wstring()));
}

TEST_F(SlideShowScreenTest, AVideoSlideWaitsForItsVideo) {
    test::OggFixtureOptions film;
    // 100 frames at 25 fps make 4 s, and channels = 0 writes a video with no sound.
    film.frames = 100;
    film.fps = 25;
    film.channels = 0;
    m_program.Write("data/Resources/videos/film.ogv", test::MakeOggVideo(film).bytes);
    Images({"p1"});
    Layout("1",
           "<Film><TVideo><Story><Source>videos/film.ogv</Source></Story></TVideo></Film>"
           "<Pics><SlideSource>gfx/p</SlideSource></Pics>");
    ScreenRefCounterPtr<SlideShowScreen> show(new SlideShowScreen(kShowPath, *m_context));
    std::vector<double> changes;
    EXPECT_EQ(Run(*show, changes).Code, ModalAccepted);
    ASSERT_EQ(changes.size(), 3u);
    // The four seconds of the film, not the one of the speed.
    EXPECT_NEAR(changes[1], 4.0, 0.1);
    EXPECT_NEAR(changes[2] - changes[1], 1.0, 0.05);
}

TEST_F(SlideShowScreenTest, TheCreditsNeverMoveOnByThemselves) {
    Images({"p1", "p2"});
    Layout("1", "<Pics><SlideSource>gfx/p</SlideSource></Pics>");
    ScreenRefCounterPtr<CreditsScreen> credits(new CreditsScreen(kShowPath, *m_context));
    m_harness.FrameProbe = [&, previous = m_harness.FrameProbe](int frame) {
        // At frame 500, about 5 s in at speed 1, the credits are still on their first slide, and
        // neither Space nor a click moves them.
        if (frame == 500) {
            EXPECT_EQ(credits->GetCurrentIndex(), 0);
            Press(KeyCodeSpace);
            ClickAt(10.0f, 10.0f);
            EXPECT_EQ(credits->GetCurrentIndex(), 0);
            Press(KeyCodeEscape);
        }
        previous(frame);
    };
    EXPECT_EQ(RunModal(*credits).Code, ModalCancelled);
}

TEST_F(SlideShowScreenTest, TheInstructionsButtonsFollowTheButtonMode) {
    Images({"p1", "p2", "p3"});
    // The show itself has no slides; the instructions screen takes its slides from the
    // Instructions entry.
    Layout("0", "");
    auto button = [](SlideShowScreen& show, const wchar_t* name) -> TButton& {
        RefCounterPtr<TButton> found;
        EXPECT_TRUE(FindTObject(show.GetTObjectList(), name, found));
        return *found;
    };
    {
        ScreenRefCounterPtr<InstructionsScreen> show(new InstructionsScreen(*m_context));
        // In this mode Menu is disabled. Back is drawn depressed on the first slide and Forward on
        // the last, and a click on Forward closes the screen with "Forward".
        show->SetButtonMode(12);
        Then([&] {
            EXPECT_TRUE(button(*show, L"Back").GetCore().Depressed);
            EXPECT_FALSE(button(*show, L"Menu").GetOwnEnabled());
            Press(KeyCodeSpace);
            Press(KeyCodeSpace);
        });
        Then([&] {
            EXPECT_EQ(show->GetCurrentIndex(), 2);
            EXPECT_TRUE(button(*show, L"Forward").GetCore().Depressed);
            EXPECT_FALSE(button(*show, L"Back").GetCore().Depressed);
            ClickObject(button(*show, L"Forward"));
        });
        EXPECT_EQ(RunModal(*show), ModalResult(L"Forward"));
    }
    {
        ScreenRefCounterPtr<InstructionsScreen> show(new InstructionsScreen(*m_context));
        // In this mode Back is disabled on the first slide and Menu is enabled. On the last slide
        // Forward is disabled and Play is enabled. Back steps back one slide, and Play closes the
        // screen with "Play".
        show->SetButtonMode(3);
        Then([&] {
            EXPECT_FALSE(button(*show, L"Back").GetOwnEnabled());
            EXPECT_TRUE(button(*show, L"Menu").GetOwnEnabled());
            // The mouse does not turn the instructions' slides.
            ClickAt(10.0f, 10.0f);
            EXPECT_EQ(show->GetCurrentIndex(), 0);
            Press(KeyCodeSpace);
            Press(KeyCodeSpace);
        });
        Then([&] {
            EXPECT_FALSE(button(*show, L"Forward").GetOwnEnabled());
            EXPECT_TRUE(button(*show, L"Play").GetOwnEnabled());
            ClickObject(button(*show, L"Back"));
            EXPECT_EQ(show->GetCurrentIndex(), 1);
            Press(KeyCodeSpace);
        });
        Then([&] { ClickObject(button(*show, L"Play")); });
        EXPECT_EQ(RunModal(*show), ModalResult(L"Play"));
    }
}

} // namespace
} // namespace vux
