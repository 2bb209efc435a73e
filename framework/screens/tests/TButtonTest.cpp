// Buttons over images written by the test: theme fallbacks, the state table under the mouse, clicks and their log
// line, masks, cross-fades and vanishing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "display/graphics/WorldProjection.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/MouseInput.h"
#include "screens/core/CursorManagerImpl.h"
#include "screens/core/CursorSelection.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TButton.h"

namespace vux {
namespace {

using impl::TButtonState;

// Notes every event a button fires.
class Heard : public TButtonEventSink {
public:
    void StateChanged(TButton*, int state) override { seen.push_back("State " + std::to_string(state)); }
    void Click(TButton*) override { seen.push_back("Click"); }
    void RightClick(TButton*) override { seen.push_back("RightClick"); }
    void AnyClick(TButton*, int button) override { seen.push_back("AnyClick " + std::to_string(button)); }
    std::vector<std::string> seen;
};

// A cursor manager knowing a fixed set of names, noting what is asked.
class FakeCursors : public impl::CursorManagerImpl {
public:
    bool SetCursor(const std::wstring& name) override {
        asked.push_back(name);
        if (name != L"CursorStd" && name != known) return false;
        current = name;
        hidden = false;
        return true;
    }
    std::wstring GetCursor() override { return current; }
    void SetCursorHidden(bool value) override { hidden = value; }
    bool IsCursorHidden() override { return hidden; }
    void SetCursorVisible(bool) override {}
    bool IsCursorVisible() override { return true; }
    std::wstring known;
    std::wstring current;
    bool hidden = false;
    std::vector<std::wstring> asked;
};

class TButtonTest : public test::ProgramFolderTest {
protected:
    TButtonTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        m_program.Write("data/xml/project.xml", "<project/>");
        WriteImage("data/gfx/full_s.png", 100, 40);
        WriteImage("data/gfx/full_m.png", 100, 40);
        WriteImage("data/gfx/full_p.png", 100, 40);
        WriteImage("data/gfx/full_d.png", 100, 40);
        WriteImage("data/gfx/plain_s.png", 60, 20);
        WriteImage("data/gfx/over_s.png", 60, 20);
        WriteImage("data/gfx/over_m.png", 60, 20);
        WriteImage("data/gfx/strip_s.png", 120, 20);
        WriteImage("data/gfx/strip_p.png", 120, 20);
        // A 10 × 10 mask: black 6 × 6 centre, white ring.
        RefCounterPtr<Image> mask(new Image(10, 10, PixelL));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) *mask->GetPixelPtr(x, y) = (x >= 2 && x < 8 && y >= 2 && y < 8) ? 0 : 255;
        m_program.Write("data/gfx/round_mask.png", test::EncodePng(*mask));
        WriteImage("data/gfx/round_s.png", 10, 10);
        m_program.Write("data/gfx/colour_mask.png", test::EncodePng(*test::MakePatternImage(10, 10, PixelRGB)));
        m_context =
            &m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
        m_screen = new test::ProbeScreen(*m_context, L"Menu");
        m_screen->SetActive(true);
    }
    ~TButtonTest() override {
        m_context->SetCursorManager(nullptr);
        m_buttons.clear();
        m_screen = nullptr;
    }

    void WriteImage(const std::string& path, int width, int height) {
        m_program.Write(path, test::EncodePng(*test::MakePatternImage(width, height, PixelRGB)));
    }

    TButton& Make(const std::string& xml) {
        m_nodes.push_back(test::SettingsFromXml(xml));
        m_buttons.emplace_back(new TButton(m_screen.Get(), m_nodes.back().Get()));
        return *m_buttons.back();
    }

    // A world point as the window's client pixel.
    MousePoint ToWindow(float x, float y) {
        const ProjectionMapping mapping =
            WorldProjection::GetMapping(m_context->GetWindow(), *m_context->GetWorldProjection());
        const auto along = [](float v, float w0, float w1, float s0, float s1) {
            return static_cast<int>(std::lround(s0 + (v - w0) / (w1 - w0) * (s1 - s0)));
        };
        return {along(x, mapping.World.left, mapping.World.right, mapping.Screen.left, mapping.Screen.right),
                along(y, mapping.World.top, mapping.World.bottom, mapping.Screen.top, mapping.Screen.bottom)};
    }

    // Draws every button as a frame would, so that their stamps are current.
    void DrawFrame() {
        // The frame loop numbers frames; draw stamps compare by them first.
        m_fixture.GetRenderer().FrameNumber += 1;
        m_fixture.GetRenderer().BeginFrame();
        m_screen->Draw();
        for (auto& button : m_buttons) button->Draw();
        m_fixture.GetRenderer().EndDrawing();
        m_fixture.GetRenderer().Present();
    }

    MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }
    void MoveTo(float x, float y) {
        const MousePoint point = ToWindow(x, y);
        if (!Mouse().Inside) {
            const bool buttons[MouseButtonCount] = {};
            Mouse().OnEnter(buttons, 0, 0); // entering at a corner: a move follows
        }
        Mouse().OnMove(point.X, point.Y);
    }

    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
    RefCounterPtr<test::ProbeScreen> m_screen;
    std::vector<RefCounterPtr<SettingsNode>> m_nodes;
    std::vector<RefCounterPtr<TButton>> m_buttons;
};

std::wstring TextureName(Texture* texture) {
    std::wstring name;
    texture->GetName(name);
    return name;
}

TEST_F(TButtonTest, ThemeFallsBackOnTheNearestPicture) {
    struct Case {
        const char* source;
        // Expected picture suffix for states 0..5.
        std::array<const wchar_t*, 6> pictures;
    };
    const Case cases[] = {
        {"gfx/full", {L"_s", L"_m", L"_m", L"_p", L"_p", L"_d"}},
        {"gfx/plain", {L"_s", L"_s", L"_s", L"_s", L"_s", L"_s"}},
        {"gfx/over", {L"_s", L"_m", L"_m", L"_m", L"_m", L"_s"}},
    };
    for (const Case& c : cases) {
        TButton& button = Make(std::string("<B><Source>") + c.source + "</Source></B>");
        const impl::TButtonTheme& theme = *button.GetCore().GetAnimation().GetTheme();
        for (int state = 0; state < 6; ++state)
            EXPECT_NE(
                TextureName(theme.GetTexture(state).Get()).find(std::wstring(c.pictures[static_cast<size_t>(state)])),
                std::wstring::npos)
                << c.source << " state " << state << ": " << WideToUtf8(TextureName(theme.GetTexture(state).Get()));
    }
}

TEST_F(TButtonTest, MissingSourceNamesTheNode) {
    try {
        Make("<Broken><Frames>2</Frames></Broken>");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::wstring(e.GetMessage()).find(L"Missing or invalid child: Source"), std::wstring::npos)
            << WideToUtf8(e.GetMessage());
    }
}

TEST_F(TButtonTest, MouseDrivesTheStateTableAndReleasesOverTheButtonClick) {
    TButton& button = Make("<Ok><Source>gfx/full</Source><Position>100, 100</Position></Ok>");
    Heard heard;
    button.AddEventSink(&heard);
    test::LogRecorder log;
    DrawFrame();

    MoveTo(150, 120); // over
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateMouseOver);
    Mouse().OnButtonDown(MouseButtonLeft);
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStatePressed);
    Mouse().OnButtonUp(MouseButtonLeft); // release inside: click, back to mouse-over
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateMouseOver);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"State 1", "State 3", "AnyClick 0", "Click", "State 1"}));
    EXPECT_TRUE(log.Contains("TButton click. Mouse: Left. Id: " + WideToUtf8(m_nodes.back()->GetPath())));

    // Pressed inside, released outside: no click.
    heard.seen.clear();
    Mouse().OnButtonDown(MouseButtonLeft);
    MoveTo(400, 400);
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateNormal);
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"State 3", "State 0"}));

    // Pressed outside, released over it: a click (with any mouse button).
    heard.seen.clear();
    Mouse().OnButtonDown(MouseButtonRight);
    MoveTo(110, 110);
    Mouse().OnButtonUp(MouseButtonRight);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"State 1", "AnyClick 2", "RightClick"}));
    heard.seen.clear();
    Mouse().OnButtonDown(MouseButtonMiddle);
    Mouse().OnButtonUp(MouseButtonMiddle);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"AnyClick 1"}));

    // Leaving the window rests the button.
    Mouse().OnLeave();
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateNormal);
    button.RemoveEventSink(&heard);
}

TEST_F(TButtonTest, GrayedDepressedHighlightedAndDisabledButtons) {
    TButton& button = Make("<Ok><Source>gfx/full</Source><Position>100, 100</Position><Grayed>true</Grayed></Ok>");
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateGrayed);
    Heard heard;
    button.AddEventSink(&heard);
    test::LogRecorder log;
    DrawFrame();
    MoveTo(150, 120);
    Mouse().OnButtonDown(MouseButtonLeft);
    Mouse().OnButtonUp(MouseButtonLeft);
    // Grayed still reports AnyClick, but no Click.
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"AnyClick 0"}));
    EXPECT_TRUE(log.Contains("TButton click. Mouse: Left. Grayed. Id: " + WideToUtf8(m_nodes.back()->GetPath())));

    heard.seen.clear();
    button.SetGrayed(true); // unchanged: nothing
    EXPECT_TRUE(heard.seen.empty());
    button.SetGrayed(false);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"State 1"})); // the mouse is over it

    // Depressed: pressed look away from the mouse, mouse-over under it, pressed again on leaving.
    button.SetPressedLook(true);
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateMouseOver);
    MoveTo(500, 500);
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStatePressed);
    button.SetPressedLook(false);
    button.SetHighlighted(true);
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateHighlighted);
    // Hiding the screen drops the highlight look until the next recomputation.
    m_screen->Hide();
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateNormal);

    // A disabled button hears nothing and logs nothing.
    heard.seen.clear();
    button.SetHighlighted(false);
    button.SetEnabled(false);
    DrawFrame();
    MoveTo(150, 120);
    Mouse().OnButtonDown(MouseButtonLeft);
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_TRUE(heard.seen.empty());
    int clicks = 0;
    for (const std::string& line : log.Lines()) clicks += line.find("TButton click.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(clicks, 1);
    button.RemoveEventSink(&heard);
}

TEST_F(TButtonTest, ImageMaskTakesTheMouseOnlyOnBlackPixels) {
    TButton& button = Make("<Round><Source>gfx/round</Source><Position>200, 200</Position></Round>");
    ASSERT_NE(dynamic_cast<impl::TControlImageMask*>(&button.GetCore().GetMask()), nullptr);
    impl::TButtonCore& core = button.GetCore();
    struct Case {
        float x, y;
        bool hit;
    };
    // Mask pixels: black from 2 to 7 in both directions.
    // Pixel centres, so that the way through window pixels keeps each point in its mask pixel.
    for (const Case& c : {Case{205.5f, 205.5f, true}, Case{201.5f, 201.5f, false}, Case{209.5f, 205.5f, false},
                          Case{202.5f, 207.5f, true}, Case{208.5f, 205.5f, false}, Case{150, 150, false}}) {
        const MousePoint point = ToWindow(c.x, c.y);
        EXPECT_EQ(core.HitTest(point.X, point.Y), c.hit) << c.x << ", " << c.y;
    }
    // Without a mask image, a rectangle of the picture's size.
    TButton& plain = Make("<Plain><Source>gfx/plain</Source></Plain>");
    EXPECT_EQ(plain.GetCore().GetMask().GetWidth(), 60);
    EXPECT_EQ(plain.GetCore().GetMask().GetHeight(), 20);
    impl::TControlRectMask rect(3, 2);
    EXPECT_TRUE(rect.HitTest(0, 0));
    EXPECT_TRUE(rect.HitTest(2, 1));
    EXPECT_FALSE(rect.HitTest(3, 1));
    EXPECT_FALSE(rect.HitTest(-1, 0));
}

TEST_F(TButtonTest, ColourMaskImageIsRefused) {
    try {
        Make("<Bad><Source>gfx/round</Source><SourceMask>gfx/colour_mask</SourceMask></Bad>");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::wstring(e.GetMessage()).find(L"Unsupported button mask pixel format. \""), std::wstring::npos)
            << WideToUtf8(e.GetMessage());
    }
}

TEST_F(TButtonTest, CrossFadeReversesMidwayAndPressedChangesAtOnce) {
    TButton& button = Make("<Ok><Source>gfx/full</Source></Ok>");
    impl::TButtonAnimation& animation = button.GetCore().GetAnimation();
    animation.SetState(impl::TButtonStateMouseOver);
    ASSERT_NE(animation.GetPreviousSprite(), nullptr);
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.0f);
    animation.Update(0.05f);
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.25f);
    animation.SetState(impl::TButtonStateNormal); // back halfway: the same mix from the other side
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.75f);
    animation.Update(0.05f);
    EXPECT_EQ(animation.GetPreviousSprite(), nullptr);
    animation.SetState(impl::TButtonStatePressed);
    EXPECT_EQ(animation.GetPreviousSprite(), nullptr);

    // "Fade" false: never a cross-fade.
    TButton& still = Make("<Still><Source>gfx/full</Source><Fade>false</Fade></Still>");
    still.GetCore().GetAnimation().SetState(impl::TButtonStateMouseOver);
    EXPECT_EQ(still.GetCore().GetAnimation().GetPreviousSprite(), nullptr);
}

TEST_F(TButtonTest, VanishingFadesOneFrameOrPlaysTheFramesOnceAndNeverClicks) {
    TButton& single = Make("<One><Source>gfx/full</Source></One>");
    single.SetVanishing();
    impl::TButtonAnimation& fading = single.GetCore().GetAnimation();
    EXPECT_EQ(fading.GetState(), impl::TButtonStateVanishing);
    fading.Update(0.2f);
    EXPECT_TRUE(fading.IsVisible());
    fading.Update(0.06f);
    EXPECT_FALSE(fading.IsVisible());

    TButton& strip = Make(
        "<Strip><Source>gfx/strip</Source><Frames>3</Frames><PressedFrames>3</PressedFrames>"
        "<FrameRate>10</FrameRate><Position>300, 300</Position></Strip>");
    Heard heard;
    strip.AddEventSink(&heard);
    strip.SetVanishing();
    impl::TButtonAnimation& playing = strip.GetCore().GetAnimation();
    playing.Update(0.25f);
    EXPECT_TRUE(playing.IsVisible());
    EXPECT_FLOAT_EQ(playing.GetAlpha(), 1.0f);
    playing.Update(0.1f);
    EXPECT_FALSE(playing.IsVisible());

    heard.seen.clear();
    DrawFrame();
    MoveTo(310, 310);
    Mouse().OnButtonDown(MouseButtonLeft);
    Mouse().OnButtonUp(MouseButtonLeft);
    for (const std::string& event : heard.seen) EXPECT_EQ(event.find("Click"), std::string::npos) << event;
    strip.RemoveEventSink(&heard);
}

TEST_F(TButtonTest, MouseOverAsksForTheActiveCursorWithTheStandardOneAsFallback) {
    FakeCursors cursors;
    m_context->SetCursorManager(&cursors);
    TButton& button = Make("<Ok><Source>gfx/full</Source></Ok>");
    DrawFrame();
    MoveTo(10, 10);
    button.Update();
    EXPECT_EQ(cursors.asked, (std::vector<std::wstring>{L"CursorAni", L"CursorStd"}));
    cursors.known = L"CursorAni";
    button.Update();
    EXPECT_EQ(cursors.current, L"CursorAni");

    // Selection by kind: 0 standard, 1 active, 2 named, else hidden.
    struct Case {
        int kind;
        const wchar_t* name;
        const wchar_t* known;
        const wchar_t* expected;
    };
    for (const Case& c : {Case{0, L"", L"CursorAni", L"CursorStd"}, Case{1, L"", L"", L"CursorStd"},
                          Case{1, L"", L"CursorAni", L"CursorAni"}, Case{2, L"Hand", L"Hand", L"Hand"},
                          Case{2, L"Hand", L"", L"CursorStd"}}) {
        cursors.known = c.known;
        cursors.current.clear();
        SelectCursor(*m_context, c.kind, c.name);
        EXPECT_EQ(cursors.current, c.expected) << c.kind;
    }
    SelectCursor(*m_context, 7);
    EXPECT_TRUE(cursors.hidden);
    m_context->SetCursorManager(nullptr);
    SelectCursor(*m_context, 0); // no manager: nothing
}

} // namespace
} // namespace vux

namespace vux {
namespace {

TEST_F(TButtonTest, ReloadKeepsPicturesThatDoNotDependOnTheLanguage) {
    TButton& button = Make("<Ok><Source>gfx/full</Source></Ok>");
    impl::TButtonTheme* before = button.GetCore().GetAnimation().GetTheme().Get();
    button.Reload();
    EXPECT_EQ(button.GetCore().GetAnimation().GetTheme().Get(), before);
    // A clone is a new button over the same node.
    RefCounterPtr<TObject> clone(button.Clone());
    EXPECT_NE(dynamic_cast<TButton*>(clone.Get()), nullptr);
    EXPECT_EQ(clone->GetLayoutNode(), button.GetLayoutNode());
}

} // namespace
} // namespace vux
