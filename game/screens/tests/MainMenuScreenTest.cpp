// The main menu: its construction from the layout, the intro ending at Nora's stop scale, the board sliding in,
// the neon signs and the bulbs, the speed-up on input, the version line and a layout without "InProgress".

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/ResourceLoader.h"
#include "core/SettingsLoader.h"
#include "core/testing/LogRecorder.h"
#include "display/graphics/Sprite.h"
#include "display/testing/ClockDriver.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseOverInfo.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/mainmenu/MenuNora.h"
#include "game/screens/mainmenu/MenuObjectRow.h"
#include "game/screens/mainmenu/MenuPerspective.h"
#include "game/screens/mainmenu/MenuStreet.h"
#include "game/screens/mainmenu/MenuSun.h"
#include "game/screens/mainmenu/MenuTrees.h"
#include "game/screens/mainmenu/PerspectiveSprite.h"
#include "game/screens/testing/MenuSceneData.h"
#include "game/screens/testing/SceneProbes.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/core/ScreenManager.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

using test::DrawnSprites;
using test::RandomStateGuard;

// What a test changes in the menu's layout.
struct MenuLayout {
    // One second of slide, so after a 0.25 s frame the board is still 200 × (1 − 0.25) = 150 below
    // its place; tests that need other intro timing replace the whole string, so they must repeat
    // InterfaceSlideTime when they want it.
    std::string Parameters = "<InterfaceSlideTime>1</InterfaceSlideTime>";
    // The InProgress entry is what Nora is placed in front of; one test drops it to check the
    // fallback, and another adds an unknown name to check the construction error.
    std::string LeftObjects = "House, InProgress";
    // Goes verbatim into the board's Parameters element; left empty, the neon and bulb settings
    // take their defaults, which the "Defaults" neon case pins down.
    std::string BoardParameters;
    // Only Bulb1 to Bulb3 exist as images, all disabled, so a Bulbs group naming Bulb9 must make
    // the construction fail.
    std::string BoardImages =
        "<Bulb1><Source>pics/bulb.png</Source><Enabled>false</Enabled></Bulb1>"
        "<Bulb2><Source>pics/bulb.png</Source><Enabled>false</Enabled></Bulb2>"
        "<Bulb3><Source>pics/bulb.png</Source><Enabled>false</Enabled></Bulb3>";
    // Each of these three flags drops one required part of the layout so that a construction-error
    // case can check the name in the exception.
    bool WithAnimationParameters = true;
    bool WithAnimationObjects = true;
    bool WithCaption = true;
};

// The scene of MenuSceneData (horizon depth 0.5, bottom depth 5, a house 1.5 depths long; on the left side a
// sprite's scale equals its depth for Nora's W of 75) behind a board of 300 × 200 and a caption 40 high.
class MainMenuScreenTest : public vux::test::LayoutFixture {
protected:
    // The picture sizes matter: the 200-high board sets the slide distance of BoardShift, and the
    // 40-high caption sets the −40 start of CaptionShift.
    MainMenuScreenTest() {
        test::WriteMenuScenePictures(m_program);
        // Each entry is written as a patterned RGBA PNG of the given size under data/Resources,
        // where the layout's Source paths are resolved.
        for (const auto& [locator, width, height] :
             std::vector<std::tuple<std::string, int, int>>{{"pics/sky.png", 800, 600},
                                                            {"pics/board.png", 300, 200},
                                                            {"pics/sign.png", 100, 30},
                                                            {"pics/bulb.png", 10, 10},
                                                            {"pics/caption.png", 200, 40},
                                                            {"pics/button_s.png", 80, 30}})
            m_program.Write("data/Resources/" + locator,
                            vux::test::EncodePng(*vux::test::MakePatternImage(width, height, vux::PixelRGBA)));
        // This file's content is the last field of the version line, the "7" expected by the
        // version test.
        m_program.Write("data/res_version.txt", "7\n");
        // Layout types are registered before any screen is built, because building the menu
        // creates TObjects from the XML.
        vux::RegisterLayoutTypes();
        m_harness = std::make_unique<vux::test::FrameHarness>(*m_context, 0.01);
        // The screen manager is created with the harness's pump, so it is built after the harness.
        m_manager = vux::RefCounterPtr<vux::ScreenManager>(new vux::ScreenManager(*m_context, m_harness->Pump()));
    }
    // The clock driver is built on the menu's clock, so it is dropped first, and the menu is
    // released before the manager it was built with is shut down.
    ~MainMenuScreenTest() override {
        m_clock.reset();
        m_menu.Reset();
        m_manager->Shutdown();
        m_manager = nullptr;
    }

    // The Animation part comes from the shared MenuSceneData helpers with horizon "100", so the
    // menu has the same scene geometry as MenuSceneTest, plus a tiled sky background.
    static std::string LayoutXml(const MenuLayout& layout) {
        std::string animation;
        if (layout.WithAnimationParameters) animation += test::MenuSceneParameters("100", layout.Parameters);
        // LeftObjects is always written, even when the flags below leave Parameters or Objects
        // out, so only the flagged element is missing.
        animation += "<LeftObjects>" + layout.LeftObjects + "</LeftObjects><RightObjects>House</RightObjects>";
        if (layout.WithAnimationObjects)
            animation += test::MenuSceneObjects(
                "50", "50", "20", "<TTiledImage><Background><Source>pics/sky.png</Source></Background></TTiledImage>");
        // The board panel holds the Play and DemolishMode neon signs, the bulbs, two buttons and
        // the board's own Parameters; the Version text uses placeholders that the menu fills in.
        return "<project><Screens><MainMenu><Animation>" + animation +
               "</Animation>"
               "<TPanel><MenuInterface><Position>450,350</Position><Width>300</Width><Height>200</Height>"
               "<TImage><Board><Source>pics/board.png</Source></Board>"
               "<Play><Source>pics/sign.png</Source><Position>10,10</Position></Play>"
               "<DemolishMode><Source>pics/sign.png</Source><Position>10,60</Position></DemolishMode>" +
               layout.BoardImages +
               "</TImage>"
               "<TButton><Play><Source>pics/button</Source><Position>10,10</Position></Play>"
               "<Exit><Source>pics/button</Source><Position>10,150</Position></Exit></TButton>"
               "<Parameters>" +
               layout.BoardParameters + "</Parameters></MenuInterface></TPanel>" +
               (layout.WithCaption ? "<TImage><MenuCaption><Source>pics/caption.png</Source><Position>300,0</Position>"
                                     "</MenuCaption></TImage>"
                                   : "") +
               "<TText><Version><Source>fixed</Source><Width>600</Width><Text>{GameMajor}.{GameMinor}.{GameBuild} / "
               "{FrameworkMajor}.{FrameworkMinor}.{FrameworkBuild} / {SystemExtension} / {ResourceVersion}</Text>"
               "</Version></TText>"
               "</MainMenu></Screens></project>";
    }

    // Any earlier clock driver and menu are released first, so a test can call Build again in a
    // loop; the resource cache is cleared so the pictures are loaded again for the newly written
    // project.xml.
    MainMenuScreen& Build(const MenuLayout& layout = MenuLayout()) {
        m_clock.reset();
        m_menu.Reset();
        WriteXml("project.xml", LayoutXml(layout));
        vux::ResourceLoader::Instance().ClearCache();
        // The constructor may throw vux::Exception for a bad layout, and then m_menu and m_clock
        // stay empty.
        m_menu = vux::RefCounterPtr<MainMenuScreen>(new MainMenuScreen(*m_manager, vux::LoadProgress()));
        // Frames default to 0.05 s, the same default step that Frame uses.
        m_clock = std::make_unique<vux::test::ClockDriver>(m_menu->GetClock(), 0.05f);
        return *m_menu;
    }

    // One frame of the menu of `dt` seconds.
    void Frame(float dt = 0.05f) {
        // The step is set before the clock advances, and Update runs last so it reads the new
        // clock time.
        m_clock->SetStep(dt);
        m_clock->Step();
        m_menu->Update();
    }

    // The board's vertical offset: 200 (its full height) while it is hidden below and 0 once it is
    // in place.
    float BoardShift() const { return m_menu->GetMenuInterface().GetPlacement().Translation.y; }
    // The caption comes from above, so its offset runs from −40 up to 0.
    float CaptionShift() const { return m_menu->GetMenuCaption().GetSprite()->GetPlacement().Translation.y; }
    // The intro ends when this x scale reaches the stop scale.
    float NoraScale() const { return m_menu->GetNora().GetNora().GetSprite().GetRenderState().Scale.x; }

    std::unique_ptr<vux::test::FrameHarness> m_harness;
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<MainMenuScreen> m_menu;
    std::unique_ptr<vux::test::ClockDriver> m_clock;
};

// Every case removes or breaks one part of the layout; the construction must throw, and the
// message must contain the name of the missing part.
TEST_F(MainMenuScreenTest, MissingLayoutPartsFailTheConstructionWithTheirNames) {
    struct Case {
        const char* name;
        MenuLayout layout;
        const char* message;
    };
    std::vector<Case> cases(5);
    // With an element left out, the error names its path under Animation; with a TObject missing,
    // it names the object and its class.
    cases[0] = {"NoParameters", MenuLayout(), "Missing or invalid child: Animation/Parameters"};
    cases[0].layout.WithAnimationParameters = false;
    cases[1] = {"NoObjects", MenuLayout(), "Missing or invalid child: Animation/Objects"};
    cases[1].layout.WithAnimationObjects = false;
    cases[2] = {"NoCaption", MenuLayout(), "ObjectName = MenuCaption (class vux::TImage)"};
    cases[2].layout.WithCaption = false;
    cases[3] = {"NoBulbImage", MenuLayout(), "ObjectName = Bulb9 (class vux::TImage)"};
    // Bulb1 exists but Bulb9 does not, so a single bad name in a group is enough to fail the
    // build.
    cases[3].layout.BoardParameters = "<Bulbs><G>Bulb1, Bulb9</G></Bulbs>";
    cases[4] = {"NoSceneObject", MenuLayout(), "ObjectName = Shed (class vux::TImage)"};
    cases[4].layout.LeftObjects = "House, Shed, InProgress";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Build(c.layout);
            // This is reached only when Build did not throw.
            ADD_FAILURE() << "the menu was built";
        } catch (const vux::Exception& error) {
            // The message is matched as a substring and printed in full when the match fails.
            EXPECT_NE(vux::WideToUtf8(error.GetMessage()).find(c.message), std::string::npos)
                << vux::WideToUtf8(error.GetMessage());
        }
    }
}

TEST_F(MainMenuScreenTest, VersionLineNamesTheGameTheFrameworkTheSystemAndTheData) {
    Build();
    vux::RefCounterPtr<vux::TText> version;
    ASSERT_TRUE(vux::FindTObject(m_menu->GetTObjectList(), L"Version", version));
    // The fields follow the placeholders in order, and "7" is the content of res_version.txt.
    EXPECT_EQ(version->GetText()->GetText(), L"1.0.16 / 1.0.15 / PC / 7");
}

TEST_F(MainMenuScreenTest, IntroRunsUntilNoraReachesHerStopScaleThenTheBoardSlidesIn) {
    MainMenuScreen& menu = Build();
    // Before any frame, the board and caption are hidden and the scene is still running.
    EXPECT_FALSE(menu.GetMenuInterface().GetOwnEnabled());
    EXPECT_FALSE(menu.GetMenuCaption().GetOwnEnabled());
    EXPECT_FALSE(menu.IsSceneStopped()) << "Nora stands nowhere yet";

    // Nora is placed one house length in front of the farthest house under construction.
    const vux::RefCounterPtr<PerspectiveSprite> anchor = menu.GetLeftRow().FindSprite(L"InProgress");
    ASSERT_TRUE(anchor);
    // Nora is placed on the first frame: with houses 1.5 depths long, one length nearer means her
    // depth is the anchor's depth times 1.5.
    Frame();
    EXPECT_NEAR(menu.GetNora().GetNora().GetDepth(), anchor->GetDepth() * 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(menu.GetNora().GetEyes().GetDepth(), menu.GetNora().GetNora().GetDepth());
    EXPECT_FLOAT_EQ(menu.GetNora().GetMouth().GetDepth(), menu.GetNora().GetNora().GetDepth());

    // The limit of 200 frames (10 s of 0.05 s frames) stops a broken intro from looping for ever,
    // and the board must stay hidden on every frame of the intro.
    int frames = 1;
    float lastScale = NoraScale();
    while (!menu.IsSceneStopped() && frames < 200) {
        EXPECT_FALSE(menu.GetMenuInterface().GetOwnEnabled()) << "frame " << frames;
        lastScale = NoraScale();
        Frame();
        ++frames;
    }
    ASSERT_TRUE(menu.IsSceneStopped()) << "the intro never ended";
    // The intro ends on the first frame whose scale reaches 1: the scale before that frame was
    // below 1, and the one after is at least 1.
    EXPECT_LT(lastScale, 1.0f);
    EXPECT_GE(NoraScale(), 1.0f);

    // The scene freezes; the board rises from below and the caption comes down from above, over one second.
    const float streetDepth = menu.GetStreet().GetDepth();
    const float rowDepth = menu.GetLeftRow().GetLiveSprites().back()->GetDepth();
    // A quarter of the one-second slide: the board is 200 × 0.75 = 150 below its place and the
    // caption 40 × 0.75 = 30 above.
    Frame(0.25f);
    EXPECT_TRUE(menu.GetMenuInterface().GetOwnEnabled());
    EXPECT_TRUE(menu.GetMenuCaption().GetOwnEnabled());
    EXPECT_FLOAT_EQ(BoardShift(), 200.0f * 0.75f);
    EXPECT_FLOAT_EQ(CaptionShift(), -40.0f * 0.75f);
    // After 0.75 s in total, 200 × 0.25 = 50 remains.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(BoardShift(), 200.0f * 0.25f);
    EXPECT_FALSE(menu.IsSlideOver());
    // After 1.25 s in total the offset is clamped to 0 and does not overshoot.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(BoardShift(), 0.0f) << "the slide stops in place";
    EXPECT_FLOAT_EQ(CaptionShift(), 0.0f);
    EXPECT_TRUE(menu.IsSlideOver());
    // A further frame after the slide moves neither the board nor the frozen street and row.
    Frame(1.0f);
    EXPECT_FLOAT_EQ(BoardShift(), 0.0f);
    EXPECT_FLOAT_EQ(menu.GetStreet().GetDepth(), streetDepth);
    EXPECT_FLOAT_EQ(menu.GetLeftRow().GetLiveSprites().back()->GetDepth(), rowDepth);
}

// A stop scale of zero or less stops the scene at construction, so the slide starts on the first
// frame.
TEST_F(MainMenuScreenTest, StopScaleOfZeroOrLessShowsTheMenuFromTheFirstFrame) {
    struct Case {
        const char* stopScale;
        const char* slideTime;
        float shiftAfterFirstFrame;
    };
    // First case: one 0.05 s frame of a 1 s slide leaves 200 × 0.95 = 190. Second case: a slide
    // time of 0 puts the board in place at once. Third case: a slide exactly one frame long ends
    // in that frame.
    for (const Case& c : {Case{"0", "1", 200.0f * 0.95f}, Case{"-1", "0", 0.0f}, Case{"0", "0.05", 0.0f}}) {
        SCOPED_TRACE(std::string("NoraStopScale ") + c.stopScale + ", InterfaceSlideTime " + c.slideTime);
        MenuLayout layout;
        layout.Parameters = std::string("<NoraStopScale>") + c.stopScale + "</NoraStopScale><InterfaceSlideTime>" +
                            c.slideTime + "</InterfaceSlideTime>";
        MainMenuScreen& menu = Build(layout);
        // The scene is stopped before any frame has run.
        EXPECT_TRUE(menu.IsSceneStopped());
        const float streetDepth = menu.GetStreet().GetDepth();
        Frame();
        EXPECT_TRUE(menu.GetMenuInterface().GetOwnEnabled());
        EXPECT_NEAR(BoardShift(), c.shiftAfterFirstFrame, 1e-3f);
        EXPECT_FLOAT_EQ(menu.GetStreet().GetDepth(), streetDepth) << "the street never moves";
        EXPECT_FLOAT_EQ(menu.GetNora().GetNora().GetDepth(), 0.0f) << "Nora is never placed";
    }
}

TEST_F(MainMenuScreenTest, LeftRowWithoutInProgressIsReportedAndTheIntroEnds) {
    // The recorder is created before Build so it captures the message logged during construction.
    vux::test::LogRecorder log;
    MenuLayout layout;
    layout.LeftObjects = "House";
    MainMenuScreen& menu = Build(layout);
    // With no InProgress sprite Nora has nothing to stand in front of, so the scene is stopped at
    // once instead of waiting.
    EXPECT_TRUE(menu.IsSceneStopped());
    Frame();
    EXPECT_TRUE(menu.GetMenuInterface().GetOwnEnabled()) << "the menu appears instead of waiting for ever";
    const auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("names no \"InProgress\" object") != std::string::npos;
    })) << ::testing::PrintToString(lines);
}

// Each input is tried on a freshly built menu, so the speed-up from one input does not carry over
// to the next.
TEST_F(MainMenuScreenTest, AnyKeyOrMouseButtonRunsTheRestOfTheIntroFast) {
    enum class Input { Key, MouseLeft, MouseRight };
    for (Input input : {Input::Key, Input::MouseLeft, Input::MouseRight}) {
        SCOPED_TRACE(static_cast<int>(input));
        MainMenuScreen& menu = Build();
        // Speed is 2 before any input, and one frame runs at that speed before the input arrives.
        EXPECT_FLOAT_EQ(menu.GetPerspective().Speed, 2.0f);
        Frame();
        if (input == Input::Key) {
            // Any key counts; N is just one of them.
            menu.KeyDown(m_context->GetWindow().GetKeyboardInput(), vux::KeyCodeN);
        } else {
            vux::MouseButtonEvent event;
            event.Button = input == Input::MouseLeft ? vux::MouseButtonLeft : vux::MouseButtonRight;
            menu.ButtonDown(m_context->GetWindow().GetMouseInput(), event);
        }
        // The input switches the perspective to FastSpeed, which is 6 here.
        EXPECT_FLOAT_EQ(menu.GetPerspective().Speed, 6.0f) << "three times Speed by default";
        const float depth = menu.GetNora().GetNora().GetDepth();
        Frame(0.5f);
        // Depth grows by a factor of Speed^dt per frame, so a 0.5 s frame at speed 6 multiplies it
        // by √6 ≈ 2.449.
        EXPECT_NEAR(menu.GetNora().GetNora().GetDepth(), depth * std::sqrt(6.0f), 1e-4f);
    }
}

// A stop scale of 1 and a slide of 0.5 s put the end of the slide two 0.25 s frames after the
// scene stops.
TEST_F(MainMenuScreenTest, SunAndTreesAreDrawnOnlyOnceTheIntroIsOver) {
    MenuLayout layout;
    layout.Parameters = "<NoraStopScale>1</NoraStopScale><InterfaceSlideTime>0.5</InterfaceSlideTime>";
    MainMenuScreen& menu = Build(layout);
    const vux::Sprite& sun = *menu.GetSun().GetFront().GetSprite();
    const vux::Sprite& tree = *menu.GetTrees().Get(MenuTrees::Image::TreeBack).GetImage().GetSprite();
    const vux::Sprite& street = menu.GetStreet().GetStreet().GetSprite();
    // During the intro only the street-level scene is drawn: no sun and no trees.
    Frame();
    {
        DrawnSprites drawn;
        menu.Draw();
        EXPECT_EQ(drawn.IndexOf(sun), -1);
        EXPECT_EQ(drawn.IndexOf(tree), -1);
        EXPECT_GE(drawn.IndexOf(street), 0);
    }
    while (!menu.IsSceneStopped()) Frame();
    // Halfway through the slide the trees are drawn, but the sun is not drawn yet.
    Frame(0.25f);
    {
        DrawnSprites drawn;
        menu.Draw();
        EXPECT_EQ(drawn.IndexOf(sun), -1) << "the sun waits for the board";
        EXPECT_GE(drawn.IndexOf(tree), 0);
    }
    // This frame ends the 0.5 s slide, so the sun now appears.
    Frame(0.25f);
    DrawnSprites drawn;
    menu.Draw();
    ASSERT_GE(drawn.IndexOf(sun), 0);
    EXPECT_LT(drawn.IndexOf(sun), drawn.IndexOf(street)) << "the sun sets behind the street";
    EXPECT_GT(drawn.IndexOf(tree), drawn.IndexOf(street)) << "the trees frame the scene in front";
    EXPECT_GT(drawn.IndexOf(*menu.GetPlaySign().GetSprite()), drawn.IndexOf(tree)) << "the board is drawn last";
}

// ---------------------------------------------------------------------------------------------------------------
// Neon signs
// ---------------------------------------------------------------------------------------------------------------

TEST_F(MainMenuScreenTest, NeonKeysFallBackAcrossTheirPairAndSwapWhenReversed) {
    // Each case sets some board keys and gives the expected [min, max] pairs of off and on times
    // for both signs.
    struct Case {
        const char* name;
        std::string keys;
        float playOff[2];
        float playOn[2];
        float demolishOff[2];
        float demolishOn[2];
    };
    // Defaults: Play off 0–0, on 5–5; Demolish off 0–1.5, on 3–7. When one Play key is given
    // alone, the other end of its pair takes the same value. An unparsable value counts as
    // missing. A reversed pair is swapped, so Play on 9/4 becomes 4–9, and Demolish off min 2 with
    // the default max 1.5 becomes 1.5–2. Demolish keys have no such fallback: on max 4 alone gives
    // 3–4, keeping the default min.
    const Case cases[] = {
        {"Defaults", "", {0, 0}, {5, 5}, {0, 1.5f}, {3, 7}},
        {"PlayOffMaxOnly", "<PlayNeonOffTimeMax>2</PlayNeonOffTimeMax>", {2, 2}, {5, 5}, {0, 1.5f}, {3, 7}},
        {"PlayOnMinOnly", "<PlayNeonOnTimeMin>8</PlayNeonOnTimeMin>", {0, 0}, {8, 8}, {0, 1.5f}, {3, 7}},
        {"PlayUnparsableMin",
         "<PlayNeonOffTimeMin>soon</PlayNeonOffTimeMin><PlayNeonOffTimeMax>3</PlayNeonOffTimeMax>",
         {3, 3},
         {5, 5},
         {0, 1.5f},
         {3, 7}},
        {"Reversed",
         "<PlayNeonOnTimeMin>9</PlayNeonOnTimeMin><PlayNeonOnTimeMax>4</PlayNeonOnTimeMax>"
         "<DemolishNeonOffTimeMin>2</DemolishNeonOffTimeMin>",
         {0, 0},
         {4, 9},
         {1.5f, 2},
         {3, 7}},
        {"DemolishHasNoFallback",
         "<DemolishNeonOnTimeMax>4</DemolishNeonOnTimeMax>",
         {0, 0},
         {5, 5},
         {0, 1.5f},
         {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuLayout layout;
        layout.BoardParameters = c.keys;
        MainMenuScreen& menu = Build(layout);
        const NeonSign& play = menu.GetPlayNeon();
        const NeonSign& demolish = menu.GetDemolishNeon();
        EXPECT_EQ((std::vector<float>{play.OffTimeMin, play.OffTimeMax, play.OnTimeMin, play.OnTimeMax}),
                  (std::vector<float>{c.playOff[0], c.playOff[1], c.playOn[0], c.playOn[1]}));
        EXPECT_EQ(
            (std::vector<float>{demolish.OffTimeMin, demolish.OffTimeMax, demolish.OnTimeMin, demolish.OnTimeMax}),
            (std::vector<float>{c.demolishOff[0], c.demolishOff[1], c.demolishOn[0], c.demolishOn[1]}));
        // No case touches the heat time or the on levels, so every case must keep their defaults.
        EXPECT_EQ((std::vector<float>{play.HeatTime, play.OnLevel, play.OnLevelMin, demolish.HeatTime, demolish.OnLevel,
                                      demolish.OnLevelMin}),
                  (std::vector<float>{2.0f, 0.95f, 0.7f, 3.0f, 0.9f, 0.5f}));
    }
}

// The random seed is fixed and the guard restores the random state afterwards, so the flicker is
// repeatable and other tests are not affected.
TEST_F(MainMenuScreenTest, NeonSignStaysDarkThenHeatsUpThenFlickersAboveItsMinimum) {
    RandomStateGuard random;
    vux::SeedRand(7);
    Build();
    vux::Sprite& sprite = *m_menu->GetPlaySign().GetSprite();
    // A NeonSign is driven directly, with a 1 s off time, a 3 s on time, 0.5 s of heating and
    // flicker between 0.8 and 1.
    NeonSign sign;
    sign.OffTimeMin = sign.OffTimeMax = 1.0f;
    sign.OnTimeMin = sign.OnTimeMax = 3.0f;
    sign.HeatTime = 0.5f;
    sign.OnLevel = 0.9f;
    sign.OnLevelMin = 0.8f;
    // Alpha starts at 1 so the first frame shows that the cycle has not started yet.
    sprite.SetAlpha(1.0f);

    sign.Update(sprite, 0.1f);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 1.0f) << "the first cycle starts in the second frame";
    sign.Update(sprite, 0.1f);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(sign.Timer, 0.0f);

    float time = 0.0f;
    bool wasLit = false;
    // About 39 frames of 0.1 s cover the 4 s cycle; the bound of 1.05 allows for rounding in the
    // summed float time.
    while (time < 3.9f) {
        const float before = sprite.GetAlpha();
        const bool litBefore = sign.Lit;
        sign.Update(sprite, 0.1f);
        time += 0.1f;
        if (time <= 1.05f) {
            EXPECT_FLOAT_EQ(sprite.GetAlpha(), 0.0f) << "dark for the off duration, at " << time;
        } else if (!litBefore) {
            // Heating raises alpha by dt / HeatTime = 0.1 / 0.5 = 0.2 per frame, capped at 1.
            EXPECT_NEAR(sprite.GetAlpha(), std::min(1.0f, before + 0.2f), 1e-5f) << "heating at " << time;
        } else {
            // Once lit, a single frame moves alpha by at most 1 − OnLevel = 0.1.
            EXPECT_LE(std::fabs(sprite.GetAlpha() - before), 0.1f + 1e-5f) << "flicker within 1 - OnLevel";
            if (sprite.GetAlpha() < 0.8f) {
                EXPECT_FALSE(sign.Lit) << "below OnLevelMin it heats up again";
            }
        }
        // This records whether the sign was lit on any frame, which the check after the loop
        // relies on.
        wasLit = wasLit || sign.Lit;
    }
    EXPECT_TRUE(wasLit);
    // The cycle of 1 + 3 seconds is over: the next frame darkens the tube again.
    sign.Update(sprite, 0.1f);
    sign.Update(sprite, 0.1f);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 0.0f);
}

// The off-time fields keep the NeonSign defaults, and the sign is only given its on times and
// levels.
TEST_F(MainMenuScreenTest, NeonSignWithoutOffTimeIsNeverSwitchedDark) {
    RandomStateGuard random;
    vux::SeedRand(3);
    Build();
    vux::Sprite& sprite = *m_menu->GetPlaySign().GetSprite();
    NeonSign sign;
    sign.OnTimeMin = 0.5f;
    sign.OnTimeMax = 1.0f;
    sign.HeatTime = 0.2f;
    sign.OnLevel = 0.95f;
    sign.OnLevelMin = 0.7f;
    // Alpha starts at 0.5; 200 frames of 0.05 s (10 s) never take it below that, because the sign
    // has no dark phase.
    sprite.SetAlpha(0.5f);
    for (int frame = 0; frame < 200; ++frame) {
        sign.Update(sprite, 0.05f);
        ASSERT_GE(sprite.GetAlpha(), 0.5f) << "frame " << frame;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Bulbs
// ---------------------------------------------------------------------------------------------------------------

TEST_F(MainMenuScreenTest, BulbGroupsLightOneByOneBlinkTogetherThenGoDarkOneByOne) {
    // A stop scale of 0 and a slide time of 0 put the board in place from the first frame, so the
    // bulbs run from time 0.
    MenuLayout layout;
    layout.Parameters = "<NoraStopScale>0</NoraStopScale><InterfaceSlideTime>0</InterfaceSlideTime>";
    // The spaces around "Bulb1 , Bulb2" must be trimmed; the whitespace-only group yields no
    // bulbs; the delay, blink rate and blink count are 1, 1 and 2.
    layout.BoardParameters =
        "<Bulbs><First>Bulb1 , Bulb2</First><Empty> </Empty><Second>Bulb3</Second></Bulbs>"
        "<BulbsGroupDelay>1</BulbsGroupDelay><BulbsBlinkRate>1</BulbsBlinkRate>"
        "<BulbsBlinkCount>2</BulbsBlinkCount>";
    MainMenuScreen& menu = Build(layout);
    const auto& groups = menu.GetBulbGroups();
    // Only the two non-empty groups are kept, and their order follows the XML.
    ASSERT_EQ(groups.size(), 2u) << "an empty group is left out";
    ASSERT_EQ(groups[0].size(), 2u);
    // Each character: the first group's first bulb and the second group's bulb, per quarter second.
    std::string timeline;
    // 32 frames of 0.25 s cover 8 s, with a space after every fourth frame, that is after each
    // second.
    for (int frame = 1; frame <= 32; ++frame) {
        Frame(0.25f);
        // Each frame adds two characters: the first group's first bulb, then the second group's
        // only bulb.
        timeline += std::string(groups[0][0]->IsEnabled() ? "1" : "0") + (groups[1][0]->IsEnabled() ? "1" : "0");
        if (frame % 4 == 0) timeline += ' ';
        EXPECT_EQ(groups[0][0]->IsEnabled(), groups[0][1]->IsEnabled()) << "a group goes as one";
    }
    // 1 s: the first group lights up; 2 s: the second; then all go off and on every half second, twice; then
    // the groups go dark one by one (5 s, 6 s); a quarter second later they start lighting up again (7.25 s).
    EXPECT_EQ(timeline,
              "00000010 10101011 11000011 11000011 "
              "11111101 01010100 00000000 10101010 ");
}

} // namespace
} // namespace Tidewell
