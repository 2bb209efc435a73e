// The story screen: subtitles from the layout, the subtitle of each video frame, Skip and Forward, closing when the
// video stops, and the video fitted above its banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Debug.h"
#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/graphics/Video.h"
#include "display/testing/OggFixtures.h"
#include "game/screens/StoryScreen.h"
#include "runtime/testing/StandardScreenFixture.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TText.h"
#include "screens/tobjects/TVideo.h"

namespace Tidewell {
namespace {

using vux::ModalCancelled;
using vux::ModalResult;
using vux::RectF;

// The layout path, matching the project/Screens/Story nesting that StoryLayout writes.
constexpr const wchar_t* kPath = L"project/Screens/Story";
constexpr int kFilmFrames = 100; // 4 s at 25 frames a second

// Sets the debug flag for one test and puts the old value back.
class DebugModeScope {
public:
    // The old flag is stored before the new one is set, and the destructor puts it back; copying
    // is deleted, so each scope restores exactly once.
    explicit DebugModeScope(bool on) : m_previous(vux::IsDebugMode()) { vux::SetDebugMode(on); }
    ~DebugModeScope() { vux::SetDebugMode(m_previous); }
    DebugModeScope(const DebugModeScope&) = delete;
    DebugModeScope& operator=(const DebugModeScope&) = delete;

private:
    bool m_previous;
};

// With width at -1 or below, no Width or Height is written; a positive width writes both, and the
// height is still -1 unless it is set too. Empty subtitles write no Subtitles element.
struct Layout {
    std::string subtitles;
    bool closeOnMovieStop = true;
    int width = -1;
    int height = -1;
    // An object left out of the layout, by name.
    std::string without;
};

// Builds project.xml with video Story, image Banner, texts Subtitle and FrameIndex, and buttons
// Skip and Forward, each inside its class's element; Subtitle's fixed text "Layout" lets the tests
// see whether the screen clears it.
std::string StoryLayout(const Layout& layout) {
    // The object named in `without` becomes an empty string, so its class element is written with
    // nothing in it.
    auto object = [&](const std::string& name, const std::string& keys) {
        return layout.without == name ? std::string() : "<" + name + ">" + keys + "</" + name + ">";
    };
    std::string xml = "<project><Screens><Story>";
    if (layout.width > 0)
        xml +=
            "<Width>" + std::to_string(layout.width) + "</Width><Height>" + std::to_string(layout.height) + "</Height>";
    if (!layout.closeOnMovieStop) xml += "<CloseOnMovieStop>false</CloseOnMovieStop>";
    xml +=
        "<TVideo>" +
        object("Story",
               "<Source>videos/film.ogv</Source><Position>center,center</Position>"
               "<Center>center,center</Center>") +
        "</TVideo><TImage>" +
        object("Banner", "<Source>gfx/banner</Source><Position>center,center</Position><Center>center,top</Center>") +
        "</TImage><TText>" +
        object("Subtitle",
               "<Source>fixed</Source><Text>Layout</Text><Position>center,center</Position>"
               "<Center>center,center</Center><Width>300</Width><Height>20</Height>"
               "<Color>FFD27F</Color>") +
        object("FrameIndex",
               "<Source>fixed</Source><Position>right-10,bottom-10</Position>"
               "<Center>right,bottom</Center><Width>60</Width><Height>20</Height>") +
        "</TText><TButton>" +
        object("Skip",
               "<Source>gfx/button</Source><Position>right-10,center</Position>"
               "<Center>right,center</Center>") +
        object("Forward", "<Source>gfx/button</Source><Position>10,center</Position><Center>left,center</Center>") +
        "</TButton>";
    if (!layout.subtitles.empty()) xml += "<Subtitles>" + layout.subtitles + "</Subtitles>";
    return xml + "</Story></Screens></project>";
}

// An empty argument leaves its key out; the tests use this for entries without a start frame, a
// stop frame or a text id.
std::string Subtitle(const std::string& element, const std::string& start, const std::string& stop,
                     const std::string& textId) {
    std::string xml = "<" + element + ">";
    if (!start.empty()) xml += "<StartFrame>" + start + "</StartFrame>";
    if (!stop.empty()) xml += "<StopFrame>" + stop + "</StopFrame>";
    if (!textId.empty()) xml += "<TextId>" + textId + "</TextId>";
    return xml + "</" + element + ">";
}

// Texts by id below "Screens/Story/Subtitles"; "Empty" is there with no text.
constexpr const char* kTexts =
    "<project><Screens><Story><Subtitles>"
    "<Arrival><EN>She comes</EN></Arrival><Bay><EN>The bay</EN></Bay>"
    "<Work><EN>Work starts</EN></Work><End><EN>The end</EN></End>"
    "<Empty><EN></EN></Empty>"
    "</Subtitles></Story></Screens></project>";

class StoryScreenTest : public vux::test::StandardScreenFixture {
protected:
    // A silent 64x48 film (channels 0) of 100 frames at 25 a second, with a key frame every 8. The
    // banner is 200 by 40, and the fitting test counts on that height of 40.
    StoryScreenTest() {
        vux::test::OggFixtureOptions film;
        film.width = 64;
        film.height = 48;
        film.frames = kFilmFrames;
        film.fps = 25;
        film.keyframeInterval = 8;
        film.channels = 0;
        // The file the layout's video source names, under the program's data folder.
        m_program.Write("data/videos/film.ogv", vux::test::MakeOggVideo(film).bytes);
        WritePicture("gfx/banner.png", 200, 40);
        WriteXml("text_project.xml", kTexts);
    }
    // Releases the screen in the destructor's body, before the rest of the teardown runs.
    ~StoryScreenTest() override { m_story.Reset(); }

    // Clears the resource cache so the project.xml just written is read, not one cached by an
    // earlier case; assigning m_story replaces any screen built before.
    StoryScreen& Build(const Layout& layout) {
        WriteXml("project.xml", StoryLayout(layout));
        vux::ResourceLoader::Instance().ClearCache();
        m_story = new StoryScreen(kPath, *m_manager, vux::LoadProgress());
        return *m_story;
    }
    // RequireTObject throws vux::Exception when the object is missing, as the missing-object test
    // shows.
    std::wstring Shown() const {
        vux::RefCounterPtr<vux::TText> text = vux::RequireTObject<vux::TText>(m_story->GetTObjectList(), L"Subtitle");
        return text->GetText()->GetText();
    }
    vux::TButton& Button(const wchar_t* name) {
        return *vux::RequireTObject<vux::TButton>(m_story->GetTObjectList(), name);
    }

    vux::ScreenRefCounterPtr<StoryScreen> m_story;
};

// One "start..stop text" per entry, joined by " | ", so a whole list compares as one string; an
// empty list gives "".
std::string Describe(const std::vector<SubtitleEntry>& subtitles) {
    std::string out;
    for (const SubtitleEntry& s : subtitles)
        out += (out.empty() ? "" : " | ") + std::to_string(s.StartFrame) + ".." + std::to_string(s.StopFrame) + " " +
               vux::WideToUtf8(s.Text);
    return out;
}

TEST_F(StoryScreenTest, SubtitlesAreSortedByStartFrameAndTheFirstOfAStartFrameWins) {
    struct Case {
        const char* name;
        std::string subtitles;
        std::string expected;
    };
    // In the second case A (10..20), B (10..30) and C (5..8) give C first by its start of 5, then
    // A; B shares A's start of 10, comes later in the document and is dropped.
    const Case cases[] = {
        {"sorted, an open end by default", Subtitle("B", "50", "", "Bay") + Subtitle("A", "0", "40", "Arrival"),
         "0..40 She comes | 50..-1 The bay"},
        {"a duplicate start frame keeps the first in document order",
         Subtitle("A", "10", "20", "Arrival") + Subtitle("B", "10", "30", "Bay") + Subtitle("C", "5", "8", "Work"),
         "5..8 Work starts | 10..20 She comes"},
        {"no start frame, a start frame that does not parse, no text id and an empty text are dropped",
         Subtitle("A", "", "20", "Arrival") + Subtitle("B", "x1", "30", "Bay") + Subtitle("C", "7", "9", "") +
             Subtitle("D", "3", "4", "Empty") + Subtitle("E", "1", "2", "End"),
         "1..2 The end"},
        {"a missing text shows its id", Subtitle("A", "0", "5", "Lost"), "0..5 ?Screens/Story/Subtitles/Lost?"},
        {"a start frame beyond 32 bits", Subtitle("A", "4294967296", "-1", "End"), "4294967296..-1 The end"},
        {"no subtitles", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        layout.subtitles = c.subtitles;
        EXPECT_EQ(Describe(Build(layout).GetSubtitles()), c.expected);
        // At build the screen clears the layout's fixed "Layout" text, in every case.
        EXPECT_EQ(Shown(), L"") << "the layout's text is cleared";
    }
}

TEST_F(StoryScreenTest, ForwardNeedsTwoSubtitlesAndTheFrameIndexTheDebugFlag) {
    struct Case {
        std::string subtitles;
        bool debug;
        bool forward;
        bool frameIndex;
    };
    // Forward needs two entries left after parsing: two with the same start frame collapse into
    // one, and the button stays off. FrameIndex follows only the debug flag, and Skip is always
    // on.
    const Case cases[] = {
        {"", false, false, false},
        {Subtitle("A", "0", "9", "Arrival"), true, false, true},
        {Subtitle("A", "0", "9", "Arrival") + Subtitle("B", "0", "9", "Bay"), false, false, false},
        {Subtitle("A", "0", "9", "Arrival") + Subtitle("B", "20", "29", "Bay"), false, true, false},
        {Subtitle("A", "0", "9", "Arrival") + Subtitle("B", "20", "29", "Bay"), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitles + (c.debug ? " debug" : ""));
        // Set before Build and restored when the iteration ends, so no case carries its flag into
        // the next.
        const DebugModeScope debug(c.debug);
        Layout layout;
        layout.subtitles = c.subtitles;
        StoryScreen& story = Build(layout);
        EXPECT_EQ(Button(L"Forward").GetOwnEnabled(), c.forward);
        EXPECT_EQ(vux::RequireTObject<vux::TText>(story.GetTObjectList(), L"FrameIndex")->GetOwnEnabled(),
                  c.frameIndex);
        EXPECT_TRUE(Button(L"Skip").GetOwnEnabled());
    }
    // Both optional objects may be missing.
    for (const char* without : {"Forward", "FrameIndex"}) {
        Layout layout;
        layout.without = without;
        EXPECT_NO_THROW(Build(layout)) << without;
    }
}

TEST_F(StoryScreenTest, AMissingRequiredObjectNamesItself) {
    struct Case {
        const char* without;
        std::wstring message;
    };
    const Case cases[] = {
        {"Story", L"ObjectName = Story (class vux::TVideo)."},
        {"Banner", L"ObjectName = Banner (class vux::TImage)."},
        {"Subtitle", L"ObjectName = Subtitle (class vux::TText)."},
        {"Skip", L"ObjectName = Skip (class vux::TButton)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.without);
        Layout layout;
        layout.without = c.without;
        try {
            Build(layout);
            ADD_FAILURE() << "no error";
        } catch (const vux::Exception& error) {
            EXPECT_EQ(error.GetMessage(), L"T-object was not found: check the object name and type. " + c.message);
        }
    }
}

// Entries: a (10..20), b (15..30) and c (40, open). At frame 16 both a and b hold it: with none
// current, a wins, as the first; with b current, b stays. Current a at frame 21 has ended, and b
// is the first to hold 21. Current b at 31 has ended, and nothing holds 31 before c's 40, so -1.
// Current c at frame 0 stays, since its end is open. Frame -1 (no picture) always gives -1.
TEST_F(StoryScreenTest, TheSubtitleForAFrame) {
    const std::vector<SubtitleEntry> list = {{10, 20, L"a", nullptr}, {15, 30, L"b", nullptr}, {40, -1, L"c", nullptr}};
    struct Case {
        int current;
        std::int64_t frame;
        int chosen;
    };
    const Case cases[] = {
        {-1, -1, -1},                             // no picture yet
        {-1, 9, -1},  {-1, 10, 0},   {-1, 16, 0}, // the first of the list that holds the frame
        {1, 16, 1},                               // the current one stays while it holds the frame
        {0, 21, 1},   {1, 31, -1},   {-1, 35, -1},
        {-1, 40, 2},  {-1, 5000, 2}, {2, 0, 2}, // an open-ended one stays whatever the frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoryScreen::ChooseSubtitle(list, c.current, c.frame), c.chosen)
            << "current " << c.current << ", frame " << c.frame;
}

TEST_F(StoryScreenTest, EachFrameShowsItsSubtitleAndTheScreenClosesWhenTheVideoStops) {
    Layout layout;
    // Stop frames are shown too: the checks below use 10..30 and 50..70 with both ends included.
    layout.subtitles = Subtitle("A", "10", "30", "Arrival") + Subtitle("B", "50", "70", "Bay");
    StoryScreen& story = Build(layout);
    struct Sample {
        std::int64_t frame;
        std::wstring text;
    };
    std::vector<Sample> samples;
    // The previous probe is captured by value and called afterwards, so the harness's own frame
    // work still runs.
    m_harness.FrameProbe = [&, previous = m_harness.FrameProbe](int frame) {
        // (Once stopped, the video is back at its start.)
        if (story.IsShown() && story.GetStory()->GetVideo()->IsPlaying())
            samples.push_back({story.GetVideoFrame(), Shown()});
        previous(frame);
    };
    EXPECT_EQ(RunModal(story), ModalResult(ModalCancelled, std::wstring()));
    // More than 300 samples: the 4 s film sampled at 100 harness frames a second.
    ASSERT_GT(samples.size(), 300u) << "the 4 s of the video at 100 frames a second";
    std::int64_t last = -1;
    int shownA = 0;
    int shownB = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        const bool inA = s.frame >= 10 && s.frame <= 30;
        const bool inB = s.frame >= 50 && s.frame <= 70;
        EXPECT_EQ(s.text, inA ? L"She comes" : (inB ? L"The bay" : L""));
        shownA += inA;
        shownB += inB;
        EXPECT_GE(s.frame, last) << "the video never goes back";
        // A frame of -1 (no picture yet) does not move `last`, so it cannot break the
        // never-goes-back check.
        if (s.frame >= 0) last = s.frame;
    }
    EXPECT_GT(shownA, 0);
    EXPECT_GT(shownB, 0);
    // 100 frames end at frame 99.
    EXPECT_EQ(last, kFilmFrames - 1) << "played to its last frame";
    EXPECT_FALSE(story.GetStory()->GetVideo()->IsPlaying());
}

TEST_F(StoryScreenTest, WithoutCloseOnMovieStopTheScreenWaitsForSkipOrEscape) {
    // The probe holds references to this iteration's locals, so it is replaced each round and the
    // saved probe is put back after the loop.
    const auto base = m_harness.FrameProbe;
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "Skip" : "Escape");
        Layout layout;
        layout.closeOnMovieStop = false;
        StoryScreen& story = Build(layout);
        EXPECT_FALSE(story.GetCloseOnMovieStop());
        int stoppedFrames = 0;
        int framesAfterTheAnswer = 0;
        m_harness.FrameProbe = [&](int frame) {
            if (story.IsShown() && story.IsActive() && !story.GetStory()->GetVideo()->IsPlaying()) {
                // Two seconds after the video's four, the player answers.
                if (++stoppedFrames == 200) {
                    if (skip)
                        ClickObject(Button(L"Skip"));
                    else
                        Press(vux::KeyCodeEscape);
                } else if (stoppedFrames > 200) {
                    ++framesAfterTheAnswer;
                }
            }
            base(frame);
        };
        // Skip and Escape both close with a cancel and an empty text.
        EXPECT_EQ(RunModal(story), ModalResult(ModalCancelled, std::wstring()));
        EXPECT_GE(stoppedFrames, 200) << "still open two seconds after the video stopped";
        // At most one frame may run after the answer before the screen closes.
        EXPECT_LE(framesAfterTheAnswer, 1) << "closed by the answer";
    }
    m_harness.FrameProbe = base;
}

TEST_F(StoryScreenTest, ForwardJumpsToTheNextSubtitleAndClosesAfterAnOpenOrTheLastOne) {
    struct Case {
        const char* name;
        std::string subtitles;
        // The subtitle and frame after each press of Forward; the last press closes.
        std::vector<std::wstring> texts;
        std::vector<std::int64_t> frames;
    };
    const Case cases[] = {
        {"an open-ended subtitle closes on Forward",
         Subtitle("A", "0", "20", "Arrival") + Subtitle("B", "40", "60", "Bay") + Subtitle("C", "80", "-1", "End"),
         {L"The bay", L"The end"},
         {40, 80}},
        {"Forward on the last subtitle closes",
         Subtitle("A", "0", "20", "Arrival") + Subtitle("B", "40", "60", "Bay"),
         {L"The bay"},
         {40}},
        {"subtitles that started before the frame are passed over",
         Subtitle("A", "0", "2", "Arrival") + Subtitle("B", "3", "4", "Bay") + Subtitle("C", "70", "90", "Work"),
         {L"Work starts"},
         {70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        layout.subtitles = c.subtitles;
        StoryScreen& story = Build(layout);
        std::vector<std::wstring> texts;
        std::vector<std::int64_t> frames;
        // Forward once the video reaches frame 5, then after every update that chose a subtitle.
        const auto base = m_harness.FrameProbe;
        bool started = false;
        m_harness.FrameProbe = [&](int frame) {
            // The first press comes once frame 5 is reached. In the first case A (0..20) is
            // current then, and Forward jumps to B at 40; the press there jumps to C at 80, and
            // the press on C, which has an open end, closes. In the third case A and B began
            // before frame 5, so the jump goes to C at 70.
            if (story.IsShown() && story.IsActive() && story.GetVideoFrame() >= 5 && !started) {
                started = true;
                ClickObject(Button(L"Forward"));
            } else if (started && story.IsShown() && story.GetCurrentSubtitle() >= 0) {
                texts.push_back(Shown());
                frames.push_back(story.GetVideoFrame());
                ClickObject(Button(L"Forward"));
            }
            base(frame);
        };
        EXPECT_EQ(RunModal(story), ModalResult(ModalCancelled, std::wstring()));
        m_harness.FrameProbe = base;
        EXPECT_EQ(texts, c.texts);
        ASSERT_EQ(frames.size(), c.frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // The picture of the start frame, or the one after it once the clock has moved on.
            EXPECT_GE(frames[i], c.frames[i]);
            EXPECT_LE(frames[i], c.frames[i] + 1);
        }
        // Forward closed the screen with the 100 frame film still playing, before it ended.
        EXPECT_TRUE(story.GetStory()->GetVideo()->IsPlaying()) << "closed before the video's end";
    }
}

// The 64x48 film is 4:3. At 800x600 the limit from height, 600 - 40 = 560, is below the limit from
// width, 800 * 3 / 4 = 600, so the picture is 560 high and about 747 wide, with about 27 pixels at
// each side. At 640x600, 480 from the width wins, and the picture and banner, 520 together, leave
// 40 above and 40 below.
TEST_F(StoryScreenTest, AFourByThreeVideoIsCentredAboveItsBannerWithEqualMargins) {
    struct Case {
        int width;
        int height;
    };
    // Wide, 4:3 (the banner's height leaves a wider area) and narrow screens.
    for (const Case& c : {Case{1280, 600}, Case{800, 600}, Case{640, 600}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Layout layout;
        layout.width = c.width;
        layout.height = c.height;
        StoryScreen& story = Build(layout);
        RectF screen;
        story.GetRect(screen);
        ASSERT_FLOAT_EQ(screen.Width(), static_cast<float>(c.width));
        RectF video;
        // Scaled rect: the picture's size and place after fitting.
        story.GetStory()->GetVideo()->GetSprite()->GetScaledRect(video, true);
        // The largest 4:3 picture above the 40 pixels of the banner.
        const float fittedHeight =
            std::min(static_cast<float>(c.height) - 40.0f, static_cast<float>(c.width) * 3.0f / 4.0f);
        EXPECT_NEAR(video.Height(), fittedHeight, 1.0f);
        EXPECT_NEAR(video.Width(), fittedHeight * 4.0f / 3.0f, 1.0f);
        EXPECT_NEAR(video.left - screen.left, screen.right - video.right, 1.0f) << "equal side margins";

        RectF banner;
        vux::RequireTObject<vux::TImage>(story.GetTObjectList(), L"Banner")->GetSprite()->GetScaledRect(banner, true);
        EXPECT_NEAR(banner.top, video.bottom, 1.0f) << "the banner right below the picture";
        EXPECT_NEAR(banner.Height(), 40.0f, 0.01f);
        // The banner spans the picture's width, though its picture is 200 wide.
        EXPECT_NEAR(banner.left, video.left, 1.0f);
        EXPECT_NEAR(banner.right, video.right, 1.0f);
        // Picture and banner together centred vertically.
        EXPECT_NEAR(video.top - screen.top, screen.bottom - banner.bottom, 1.0f);

        // The buttons keep their 10 pixels from the banner's ends, in its middle; the subtitle is centred on it.
        RectF skip;
        Button(L"Skip").GetRect(skip, true);
        RectF forward;
        Button(L"Forward").GetRect(forward, true);
        // The layout's right-10 and 10 positions now count from the banner's ends, not the
        // screen's.
        EXPECT_NEAR(banner.right - skip.right, 10.0f, 1.0f);
        EXPECT_NEAR(forward.left - banner.left, 10.0f, 1.0f);
        const float bannerMiddle = (banner.top + banner.bottom) / 2.0f;
        EXPECT_NEAR((skip.top + skip.bottom) / 2.0f, bannerMiddle, 1.0f);
        EXPECT_NEAR((forward.top + forward.bottom) / 2.0f, bannerMiddle, 1.0f);
        RectF subtitle;
        vux::RequireTObject<vux::TText>(story.GetTObjectList(), L"Subtitle")->GetText()->GetRect(subtitle, true);
        EXPECT_NEAR((subtitle.top + subtitle.bottom) / 2.0f, bannerMiddle, 1.0f);
        // The subtitle sits in the middle of the banner and on the screen's horizontal centre.
        EXPECT_NEAR((subtitle.left + subtitle.right) / 2.0f, (screen.left + screen.right) / 2.0f, 1.0f);
    }
}

} // namespace
} // namespace Tidewell
