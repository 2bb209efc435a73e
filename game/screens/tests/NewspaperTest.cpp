// The newspaper: its zoom and turn on the screen clock, what ends each, the decade in its picture names and the
// fresh front page after a change of decade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "display/graphics/Sprite.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "game/screens/NewspaperPreprocessor.h"
#include "game/screens/NewspaperScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "screens/core/TScreenDescription.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

// Checks the newspaper popup. Its paper picture grows from a small start scale by a factor per
// second and may turn at a set speed. It stays open until Escape, a right or left press, or its
// Turn button starts a zoom-out, and then it closes accepted. The fixture writes three decade
// pictures of different widths and inserts a layout whose paper image takes its decade from the
// start year and level, through the newspaper preprocessor. Tests step the screen clock by hand in
// frames of kFrame seconds, or run the popup modally with a per-frame callback, and count the
// rustle sounds heard.
constexpr float kFrame = 1.0f / 60.0f;

// The levels' first year for one scope.
class StartYearScope {
public:
    // The constructor sets the level loader's StartYear and the destructor puts back the previous
    // value. Copying is deleted, so only one object restores it.
    explicit StartYearScope(int year) : m_previous(Loader().StartYear) { Loader().StartYear = year; }
    ~StartYearScope() { Loader().StartYear = m_previous; }
    StartYearScope(const StartYearScope&) = delete;
    StartYearScope& operator=(const StartYearScope&) = delete;

private:
    static CityCore::LevelDescriptionLoader& Loader() {
        return CityCore::LevelDescriptionsFactory::Instance().GetLoader();
    }
    // Holds the StartYear in force before this scope.
    int m_previous;
};

// Sound settings with a Start event and no Stop event.
constexpr const char* kRustle = "<Newspaper><Start>newspaper_rustle</Start></Newspaper>";

// Builds a 400 × 300 popup with the paper image centred at (200, 150) and marked paper="true", so
// its {decade} placeholder is filled. It also has a frame, a Turn button and the given sound
// settings, and paperSettings go inside the paper image element.
std::string NewspaperLayout(const std::string& paperSettings, const std::string& sound = kRustle) {
    return R"(<Newspaper><Width>400</Width><Height>300</Height>
        <TImage><PaperImage paper="true"><Source>gfx/paper_{decade}</Source><Position>200, 150</Position>
            <Center>center, center</Center>)" +
           paperSettings + R"(</PaperImage>
            <Frame><Source>gfx/tile</Source><Position>0, 0</Position></Frame></TImage>
        <TButton><Turn><Source>gfx/btn</Source><Position>10, 250</Position></Turn></TButton>
        <TTavoSound>)" +
           sound + R"(</TTavoSound>
    </Newspaper>)";
}

class NewspaperTest : public test::GameScreensTest {
protected:
    NewspaperTest() {
        // The decades have different widths, 100, 120 and 160, so a sprite's frame width tells
        // which picture was loaded.
        WritePicture("gfx/paper_1930", 100, 60);
        WritePicture("gfx/paper_1950", 120, 80);
        WritePicture("gfx/paper_1960", 160, 100);
        UseLayout("");
    }

    void UseLayout(const std::string& paperSettings, const std::string& sound = kRustle) {
        InsertIntoProject("<Popups>", NewspaperLayout(paperSettings, sound));
    }
    vux::RefCounterPtr<NewspaperScreen> Build() {
        // Each call constructs a new screen from the newspaper layout inserted last.
        return vux::RefCounterPtr<NewspaperScreen>(new NewspaperScreen(City(), GameManager(), vux::LoadProgress()));
    }
    // One frame of the screen clock.
    static void Step(NewspaperScreen& paper) {
        // The clock is set to one frame before Update, so each call advances the zoom and turn by
        // 1/60 s.
        paper.GetClock().Delta = kFrame;
        paper.Update();
    }
    static float Scale(NewspaperScreen& paper) { return paper.GetPaperImage().GetSprite()->GetRenderState().Scale.x; }
    static float Rotation(NewspaperScreen& paper) {
        return paper.GetPaperImage().GetSprite()->GetRenderState().Rotation;
    }
    static int ResultCode(NewspaperScreen& paper) {
        // The modal result code, which is ModalAccepted once the zoom-out has ended.
        vux::ModalResult result;
        paper.GetResult(result);
        return result.Code;
    }
    vux::KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
    vux::MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }
};

TEST_F(NewspaperTest, SettingsTakeTheirDefaultsAndCorrections) {
    // Missing settings give start 0.1, speed 2 and no turn. A start of 0 or below becomes 0.001
    // and a speed of 1 or below becomes 2, while a negative turn speed is kept.
    const struct {
        std::string settings;
        float start, speed, rotate;
    } cases[] = {
        {"", 0.1f, 2.0f, 0.0f},
        {"<ScaleStart>0.25</ScaleStart><ScaleSpeed>3</ScaleSpeed><RotateSpeed>45</RotateSpeed>", 0.25f, 3.0f, 45.0f},
        {"<ScaleStart>0</ScaleStart><ScaleSpeed>1</ScaleSpeed>", 0.001f, 2.0f, 0.0f},
        {"<ScaleStart>-2</ScaleStart><ScaleSpeed>0.5</ScaleSpeed><RotateSpeed>-30</RotateSpeed>", 0.001f, 2.0f, -30.0f},
    };
    // Build reads the layout inserted just before it, so each case gets its own settings.
    for (const auto& c : cases) {
        UseLayout(c.settings);
        const vux::RefCounterPtr<NewspaperScreen> paper = Build();
        EXPECT_FLOAT_EQ(paper->GetScaleStart(), c.start) << c.settings;
        EXPECT_FLOAT_EQ(paper->GetScaleSpeed(), c.speed) << c.settings;
        EXPECT_FLOAT_EQ(paper->GetRotateSpeed(), c.rotate) << c.settings;
    }
}

TEST_F(NewspaperTest, WithoutTurningThePaperGrowsInAboutThreeSecondsAndWaitsForThePlayer) {
    const vux::RefCounterPtr<NewspaperScreen> paper = Build();
    paper->Show(false);
    // Show(false) starts the zoom-in at the start scale 0.1.
    ASSERT_FLOAT_EQ(Scale(*paper), 0.1f);
    int frames = 0;
    // At speed 2 the scale doubles each second, so 0.1 · 2^t reaches 1 at t = log2 10.
    while (Scale(*paper) < 1.0f && frames < 1000) {
        Step(*paper);
        ++frames;
    }
    // log 10 / log 2 = 3.32 s.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, std::log(10.0f) / std::log(2.0f), kFrame);
    // After ten more seconds without a turn, the zoom-in is still on, waiting for the player.
    for (int i = 0; i < 600; ++i) Step(*paper);
    EXPECT_TRUE(paper->IsZoomingIn()) << "never ends by itself";
    EXPECT_FLOAT_EQ(Scale(*paper), 1.0f);
    EXPECT_FLOAT_EQ(Rotation(*paper), 0.0f);
    EXPECT_TRUE(paper->IsShown());

    paper->KeyDown(Keys(), vux::KeyCodeEscape);
    // Escape starts the zoom-out, which shrinks at the same rate and so takes as long as the
    // growth.
    ASSERT_TRUE(paper->IsZoomingOut());
    frames = 0;
    while (paper->IsShown() && frames < 1000) {
        Step(*paper);
        ++frames;
        // A second Escape during the zoom-out changes nothing.
        if (frames == 10) paper->KeyDown(Keys(), vux::KeyCodeEscape);
    }
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, std::log(10.0f) / std::log(2.0f), kFrame);
    // The zoom-out ends back at the start scale and closes the popup accepted.
    EXPECT_EQ(ResultCode(*paper), vux::ModalAccepted);
    EXPECT_FLOAT_EQ(Scale(*paper), 0.1f);
    EXPECT_FALSE(paper->IsZoomingOut());
}

TEST_F(NewspaperTest, TurningAtNinetyDegreesASecondTheZoomInEndsUprightAtFourSeconds) {
    // At 90 degrees a second, the paper has turned about 299 degrees when it reaches full size at
    // 3.32 s. It completes the 360-degree turn, upright again, at 4 s.
    UseLayout("<RotateSpeed>90</RotateSpeed>");
    const vux::RefCounterPtr<NewspaperScreen> paper = Build();
    paper->Show(false);
    int frames = 0;
    float fullSizeAt = 0.0f;
    while (paper->IsZoomingIn() && frames < 1000) {
        Step(*paper);
        ++frames;
        if (fullSizeAt == 0.0f && Scale(*paper) >= 1.0f) {
            fullSizeAt = static_cast<float>(frames) * kFrame;
            EXPECT_GT(Rotation(*paper), 290.0f) << "still turning at full size";
        }
    }
    EXPECT_NEAR(fullSizeAt, 3.32f, 0.02f);
    const float endedAt = static_cast<float>(frames) * kFrame;
    EXPECT_GE(endedAt, 4.0f - 0.001f);
    // At 1/60 s per frame, 240 frames reach 4 s.
    EXPECT_LT(endedAt, 4.0f + kFrame + 0.001f) << "in the frame that passes 4 s";
    // The full turn reads as rotation 0, upright.
    EXPECT_FLOAT_EQ(Rotation(*paper), 0.0f);
    EXPECT_FLOAT_EQ(Scale(*paper), 1.0f);
    EXPECT_TRUE(paper->IsShown()) << "the zoom-out waits for the player";
}

TEST_F(NewspaperTest, EscapeAClickOrAButtonStartTheZoomOutFromWhereThePaperIs) {
    const vux::RefCounterPtr<NewspaperScreen> paper = Build();
    // Clicking the Turn button from the layout is one of the ways to close the paper.
    const auto turn = vux::RequireTObject<vux::TButton>(paper->GetTObjectList(), L"Turn");
    // Escape, a right press and the Turn button start the zoom-out; Enter and the letter N do not.
    const struct {
        const char* what;
        std::function<void()> act;
        bool closing;
    } cases[] = {
        {"Escape", [&] { paper->KeyDown(Keys(), vux::KeyCodeEscape); }, true},
        {"Enter", [&] { paper->KeyDown(Keys(), vux::KeyCodeEnter); }, false},
        {"letter N", [&] { paper->KeyDown(Keys(), vux::KeyCodeN); }, false},
        {"right press",
         [&] {
             paper->ButtonDown(Mouse(), vux::MouseButtonEvent{vux::MouseButtonRight, vux::MouseOverInfo{}});
         },
         true},
        {"button", [&] { paper->Click(turn.Get()); }, true},
    };
    for (const auto& c : cases) {
        paper->Show(false);
        // Sixty frames at speed 2 grow 0.1 to 0.2, partway through the zoom-in.
        for (int i = 0; i < 60; ++i) Step(*paper);
        const float grown = Scale(*paper);
        ASSERT_NEAR(grown, 0.2f, 0.001f) << "one second at speed 2";
        c.act();
        EXPECT_EQ(paper->IsZoomingOut(), c.closing) << c.what;
        Step(*paper);
        // Only for the closing actions does the next frame drop the scale below 0.2, so the
        // zoom-out starts from the scale reached, not from full size.
        EXPECT_EQ(Scale(*paper) < grown, c.closing) << c.what;
        // Hiding the paper lets the next case show it afresh.
        if (paper->IsShown()) paper->Hide();
    }
}

TEST_F(NewspaperTest, ShownModallyItSoundsAndClosesAcceptedAfterTheClick) {
    const vux::RefCounterPtr<NewspaperScreen> paper = Build();
    Heard();
    bool clicked = false;
    // Runs every frame of the modal loop. Once the popup is active and half grown, it sends a
    // single left press, which must lead to an accepted close.
    OnFrame = [&] {
        if (!clicked && ActivePopup(NewspaperScreen::LayoutPath) != nullptr && Scale(*paper) >= 0.5f) {
            clicked = true;
            EXPECT_TRUE(Contains(Heard(), "newspaper_rustle")) << "started as it opened";
            paper->ButtonDown(Mouse(), vux::MouseButtonEvent{vux::MouseButtonLeft, vux::MouseOverInfo{}});
        }
    };
    // The checks after this call read the popup's final state: closed, with its result set.
    GameManager().RunModalScreen(paper.Get(), true, 0.0);
    OnFrame = nullptr;
    EXPECT_TRUE(clicked);
    EXPECT_EQ(ResultCode(*paper), vux::ModalAccepted);
    EXPECT_FALSE(paper->IsShown());
}

TEST_F(NewspaperTest, ItSoundsOnceOpeningAndOnceClosingHoweverOftenThePlayerClicks) {
    // Rustles started, with stop events and without: the one with stop events plays on from the opening through
    // the clicks and stops as the paper has gone; the one without is sent as it opens and at the first click.
    const struct {
        const char* sound;
        long starts;
        long stops;
    } cases[] = {
        {"<Newspaper><Start>newspaper_rustle</Start><Stop>newspaper_rustle_stop</Stop></Newspaper>", 1, 1},
        {kRustle, 2, 0},
    };
    // Each case inserts its own sound settings; the expected counts follow the description above.
    for (const auto& c : cases) {
        UseLayout("", c.sound);
        const vux::RefCounterPtr<NewspaperScreen> paper = Build();
        Heard();
        int clicks = 0;
        // The first click waits for half size, and the next two follow on the frames after it,
        // while the zoom-out is already running.
        OnFrame = [&] {
            // Three clicks on frames in a row once the paper is half grown.
            if (clicks < 3 && ActivePopup(NewspaperScreen::LayoutPath) != nullptr &&
                (clicks > 0 || Scale(*paper) >= 0.5f)) {
                ++clicks;
                paper->ButtonDown(Mouse(), vux::MouseButtonEvent{vux::MouseButtonLeft, vux::MouseOverInfo{}});
            }
        };
        GameManager().RunModalScreen(paper.Get(), true, 0.0);
        OnFrame = nullptr;
        const std::vector<std::string> heard = Heard();
        EXPECT_EQ(clicks, 3) << c.sound;
        // Only exact event names are counted, so a stop event never counts as a start.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "newspaper_rustle"), c.starts) << c.sound;
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "newspaper_rustle_stop"), c.stops) << c.sound;
    }
}

TEST_F(NewspaperTest, TheDecadeOfThePicturesIsNeverBefore1930) {
    const struct {
        int startYear, level, decade;
    } cases[] = {
        {1950, 11, 1960}, {1950, 1, 1950},  {1950, 10, 1950}, {1920, 1, 1930},   {1920, 10, 1930},
        {1920, 11, 1930}, {1920, 21, 1940}, {1920, 51, 1970}, {1800, 100, 1930}, {1925, 6, 1930},
    };
    // The decade is the start year plus ten years for each full ten levels, (level - 1) / 10 in
    // whole numbers, and never earlier than 1930. So 1920 at level 21 gives 1940, and 1800 at
    // level 100 would give 1890 and becomes 1930.
    for (const auto& c : cases)
        EXPECT_EQ(NewspaperPreprocessor::DecadeOf(c.startYear, c.level), c.decade) << c.startYear << " " << c.level;
}

TEST_F(NewspaperTest, OnlyTheSourceOfPaperElementsGetsTheDecade) {
    // In this probe, only a Source child of an element marked paper="true" has {decade} filled,
    // every occurrence in it. Other children, unmarked elements, paper="false" and a marked
    // element without a Source keep the placeholder.
    InsertIntoProject("<Popups>", R"(<PaperProbe>
        <Marked paper="true"><Source>a_{decade}_{decade}</Source><Other>o_{decade}</Other></Marked>
        <Unmarked><Source>b_{decade}</Source></Unmarked>
        <Unpapered paper="false"><Source>c_{decade}</Source></Unpapered>
        <Other paper="true"><Name>d_{decade}</Name></Other>
    </PaperProbe>)");
    City().ProceedToLevel(11);
    // Level 11 with a start year of 1950 is the decade 1960.
    const StartYearScope year(1950);
    vux::RefCounterPtr<NewspaperPreprocessor> preprocessor(new NewspaperPreprocessor(City()));
    // The description reads the probe through the preprocessor, which rewrites its layout nodes.
    const vux::TScreenDescription description(L"project/Popups/PaperProbe", vux::TScreenKindPopup, preprocessor.Get());
    const struct {
        const wchar_t* element;
        const wchar_t* key;
        const wchar_t* expected;
    } cases[] = {
        {L"Marked", L"Source", L"a_1960_1960"},  {L"Marked", L"Other", L"o_{decade}"},
        {L"Unmarked", L"Source", L"b_{decade}"}, {L"Unpapered", L"Source", L"c_{decade}"},
        {L"Other", L"Name", L"d_{decade}"},
    };
    for (const auto& c : cases) {
        vux::RefCounterPtr<vux::SettingsNode> node;
        ASSERT_TRUE(description.LayoutNode->GetChild(c.element, false, node)) << vux::WideToUtf8(c.element);
        EXPECT_EQ(node->GetValue(c.key, L""), c.expected) << vux::WideToUtf8(c.element);
    }
}

TEST_F(NewspaperTest, ANewDecadeOrALoadBringsTheFrontPageOfThatDecade) {
    City();
    auto year = std::make_unique<StartYearScope>(1950);
    // With a 1950 start year the page is the 120-wide 1950 picture.
    const vux::RefCounterPtr<NewspaperScreen> paper = Build();
    EXPECT_FLOAT_EQ(paper->GetPaperImage().GetSprite()->GetFrameWidth(), 120.0f) << "1950";
    // From 1920 on, level 11 is 1930 (the levels of the fixture know no later start year).
    year.reset();
    vux::RefCounterPtr<vux::TImage> listed;
    EXPECT_FALSE(vux::FindTObject(paper->GetTObjectList(), L"PaperImage", listed)) << "drawn by the newspaper itself";

    // Held, so that a new page cannot take the old one's address.
    const vux::RefCounterPtr<vux::TImage> first(&paper->GetPaperImage());
    paper->StateChanged(&City(), CityCore::PlayCityEventSink::kLevelChanged);
    EXPECT_EQ(&paper->GetPaperImage(), first.Get()) << "a level of the same decade keeps the page";

    // Level 11 brings the 1930 decade, and the newspaper replaces its page with the 100-wide
    // picture.
    City().ProceedToLevel(11);
    EXPECT_NE(&paper->GetPaperImage(), first.Get());
    EXPECT_FLOAT_EQ(paper->GetPaperImage().GetSprite()->GetFrameWidth(), 100.0f) << "1930";
}

TEST_F(NewspaperTest, APaperlessLayoutFailsAndASoundlessOneRunsSilently) {
    // A layout without a PaperImage makes the constructor throw, and the message names the missing
    // object and its class.
    InsertIntoProject("<Popups>", "<Newspaper><TImage><Frame><Source>gfx/tile</Source></Frame></TImage></Newspaper>");
    try {
        Build();
        ADD_FAILURE() << "built without \"PaperImage\"";
    } catch (const vux::Exception& e) {
        EXPECT_NE(e.GetMessage().find(L"ObjectName = PaperImage (class vux::TImage)"), std::wstring::npos);
    }
    // This layout has a paper image but no sound settings and no Turn button.
    InsertIntoProject("<Popups>",
                      "<Newspaper><TImage><PaperImage paper=\"true\"><Source>gfx/paper_{decade}</Source>"
                      "</PaperImage></TImage></Newspaper>");
    const vux::RefCounterPtr<NewspaperScreen> paper = Build();
    paper->Show(false);
    // Escape right after Show starts the zoom-out at the start scale, so it ends within a few
    // frames.
    paper->KeyDown(Keys(), vux::KeyCodeEscape);
    for (int i = 0; i < 10 && paper->IsShown(); ++i) Step(*paper);
    EXPECT_FALSE(paper->IsShown()) << "already at its smallest";
    EXPECT_EQ(ResultCode(*paper), vux::ModalAccepted);
}

} // namespace
} // namespace Tidewell
