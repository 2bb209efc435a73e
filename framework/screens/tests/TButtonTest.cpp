// Buttons over images written by the test: theme fallbacks, the state table under the mouse, clicks and their log
// line, masks, cross-fades and vanishing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/testing/LogRecorder.h"
#include "screens/core/CursorSelection.h"
#include "screens/testing/ControlFixture.h"
#include "screens/testing/FakeCursorManager.h"
#include "screens/tobjects/TButton.h"

namespace vux {
namespace {

using impl::TButtonState;

// Notes every event a button fires.
class Heard : public TButtonEventSink {
public:
    // The state goes into the line as a number: mouse-over shows as "State 1", pressed as "State
    // 3" and normal as "State 0" in the lists below.
    void StateChanged(TButton*, int state) override { seen.push_back("State " + std::to_string(state)); }
    void Click(TButton*) override { seen.push_back("Click"); }
    void RightClick(TButton*) override { seen.push_back("RightClick"); }
    // `button` is the mouse button: the tests below see 0 for left, 1 for middle and 2 for right.
    void AnyClick(TButton*, int button) override { seen.push_back("AnyClick " + std::to_string(button)); }
    std::vector<std::string> seen;
};

// Each test makes its buttons with Make over these pictures; a source name is followed by one
// suffix per state picture.
class TButtonTest : public test::ControlFixture<TButton> {
protected:
    TButtonTest() {
        WritePicture("gfx/full_s.png", 100, 40);
        WritePicture("gfx/full_m.png", 100, 40);
        WritePicture("gfx/full_p.png", 100, 40);
        WritePicture("gfx/full_d.png", 100, 40);
        WritePicture("gfx/plain_s.png", 60, 20);
        WritePicture("gfx/over_s.png", 60, 20);
        WritePicture("gfx/over_m.png", 60, 20);
        WritePicture("gfx/strip_s.png", 120, 20);
        WritePicture("gfx/strip_p.png", 120, 20);
        // A 10 × 10 mask: black 6 × 6 centre, white ring.
        RefCounterPtr<Image> mask(new Image(10, 10, PixelL));
        // Pixels are 0 inside the 6 × 6 square from 2 to 7 and 255 elsewhere.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) *mask->GetPixelPtr(x, y) = (x >= 2 && x < 8 && y >= 2 && y < 8) ? 0 : 255;
        m_program.Write("data/gfx/round_mask.png", test::EncodePng(*mask));
        WritePicture("gfx/round_s.png", 10, 10);
        // An RGB picture, which buttons refuse as a mask.
        m_program.Write("data/gfx/colour_mask.png", test::EncodePng(*test::MakePatternImage(10, 10, PixelRGB)));
    }
};

// GetName fills an out-parameter; this helper returns the name so that it can be compared.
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
    // full has every picture. plain has only _s, so all six states use it. over has _s and _m, so
    // states 3 and 4 fall back to _m and state 5 falls back to _s.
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
        // With no Source child, the error message names the missing child.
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

    // The point 150, 120 lies inside the 100 × 40 picture placed at 100, 100.
    MoveTo(150, 120); // over
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateMouseOver);
    Mouse().OnButtonDown(MouseButtonLeft);
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStatePressed);
    Mouse().OnButtonUp(MouseButtonLeft); // release inside: click, back to mouse-over
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateMouseOver);
    // A release inside fires AnyClick before Click, and then the state goes back to mouse-over.
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"State 1", "State 3", "AnyClick 0", "Click", "State 1"}));
    // The log line names the mouse button and the layout node's path.
    EXPECT_TRUE(log.Contains("TButton click. Mouse: Left. Id: " + WideToUtf8(m_nodes.back()->GetPath())));

    // Pressed inside, released outside: no click.
    heard.seen.clear();
    Mouse().OnButtonDown(MouseButtonLeft);
    // Moving out while pressed drops the button to normal, and the release then fires nothing.
    MoveTo(400, 400);
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateNormal);
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"State 3", "State 0"}));

    // Pressed outside, released over it: a click (with any mouse button).
    heard.seen.clear();
    Mouse().OnButtonDown(MouseButtonRight);
    // Moving in with the right button held goes to mouse-over, not pressed; the release still
    // clicks and fires RightClick after AnyClick.
    MoveTo(110, 110);
    Mouse().OnButtonUp(MouseButtonRight);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"State 1", "AnyClick 2", "RightClick"}));
    heard.seen.clear();
    Mouse().OnButtonDown(MouseButtonMiddle);
    // A middle click fires only AnyClick and leaves the state as it is.
    Mouse().OnButtonUp(MouseButtonMiddle);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"AnyClick 1"}));

    // Leaving the window rests the button.
    Mouse().OnLeave();
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateNormal);
    button.RemoveEventSink(&heard);
}

TEST_F(TButtonTest, GrayedDepressedHighlightedAndDisabledButtons) {
    TButton& button = Make("<Ok><Source>gfx/full</Source><Position>100, 100</Position><Grayed>true</Grayed></Ok>");
    // Grayed in the layout puts the button in the grayed state from the start.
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
    // Unlike the earlier click line, this one is marked Grayed.
    EXPECT_TRUE(log.Contains("TButton click. Mouse: Left. Grayed. Id: " + WideToUtf8(m_nodes.back()->GetPath())));

    heard.seen.clear();
    button.SetGrayed(true); // unchanged: nothing
    EXPECT_TRUE(heard.seen.empty());
    button.SetGrayed(false);
    // Ungraying works out the state from the mouse, which is still at 150, 120.
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"State 1"})); // the mouse is over it

    // Depressed: pressed look away from the mouse, mouse-over under it, pressed again on leaving.
    button.SetPressedLook(true);
    // With the pressed look set and the mouse over it, the button shows mouse-over; moving away
    // shows pressed.
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStateMouseOver);
    MoveTo(500, 500);
    EXPECT_EQ(button.GetCore().GetState(), impl::TButtonStatePressed);
    button.SetPressedLook(false);
    button.SetHighlighted(true);
    // Highlighted wins once the pressed look is gone.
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
    // Counts every click line in the log; only the grayed click from earlier is there.
    int clicks = 0;
    for (const std::string& line : log.Lines()) clicks += line.find("TButton click.") != std::string::npos ? 1 : 0;
    EXPECT_EQ(clicks, 1);
    button.RemoveEventSink(&heard);
}

TEST_F(TButtonTest, ImageMaskTakesTheMouseOnlyOnBlackPixels) {
    // With gfx/round as the source, the round_mask picture acts as the mask.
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
        // Each layout point is turned into window coordinates before the hit test. For example,
        // 205.5 lies in mask pixel 5 (black), 201.5 in pixel 1 and 209.5 in pixel 9 (white ring),
        // and 150, 150 is off the button.
        const MousePoint point = ToWindow(c.x, c.y);
        EXPECT_EQ(core.HitTest(point.X, point.Y), c.hit) << c.x << ", " << c.y;
    }
    // Without a mask image, a rectangle of the picture's size.
    TButton& plain = Make("<Plain><Source>gfx/plain</Source></Plain>");
    // Without a mask picture, the mask is a rectangle the size of the 60 × 20 picture.
    EXPECT_EQ(plain.GetCore().GetMask().GetWidth(), 60);
    EXPECT_EQ(plain.GetCore().GetMask().GetHeight(), 20);
    // A 3 × 2 rectangle hits x from 0 to 2 and y from 0 to 1; x = 3 and x = -1 miss.
    impl::TControlRectMask rect(3, 2);
    EXPECT_TRUE(rect.HitTest(0, 0));
    EXPECT_TRUE(rect.HitTest(2, 1));
    EXPECT_FALSE(rect.HitTest(3, 1));
    EXPECT_FALSE(rect.HitTest(-1, 0));
}

TEST_F(TButtonTest, ColourMaskImageIsRefused) {
    try {
        // The RGB colour_mask is refused when the button is made.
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
    // Entering mouse-over starts a cross-fade from the previous sprite at progress 0.
    animation.SetState(impl::TButtonStateMouseOver);
    ASSERT_NE(animation.GetPreviousSprite(), nullptr);
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.0f);
    // 0.05 s gives 0.25, so a full cross-fade takes 0.2 s here.
    animation.Update(0.05f);
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.25f);
    animation.SetState(impl::TButtonStateNormal); // back halfway: the same mix from the other side
    // Going back halfway turns 0.25 into 1 − 0.25 = 0.75.
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.75f);
    animation.Update(0.05f);
    // Another 0.05 s reaches 1 and drops the previous sprite.
    EXPECT_EQ(animation.GetPreviousSprite(), nullptr);
    animation.SetState(impl::TButtonStatePressed);
    // Pressed switches the picture without a cross-fade.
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
    // A one-frame button fades out: it is still visible at 0.2 s and gone by 0.26 s.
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
    // Three frames at 10 per second play once: at 0.25 s the strip is still shown at full alpha,
    // and after 0.35 s it is gone.
    playing.Update(0.25f);
    EXPECT_TRUE(playing.IsVisible());
    EXPECT_FLOAT_EQ(playing.GetAlpha(), 1.0f);
    playing.Update(0.1f);
    EXPECT_FALSE(playing.IsVisible());

    heard.seen.clear();
    DrawFrame();
    // 310, 310 is over the strip's position, yet the vanishing button fires no click event.
    MoveTo(310, 310);
    Mouse().OnButtonDown(MouseButtonLeft);
    Mouse().OnButtonUp(MouseButtonLeft);
    for (const std::string& event : heard.seen) EXPECT_EQ(event.find("Click"), std::string::npos) << event;
    strip.RemoveEventSink(&heard);
}

TEST_F(TButtonTest, MouseOverAsksForTheActiveCursorWithTheStandardOneAsFallback) {
    // The fake manager records which cursors are asked for and which one is current, until
    // SetCursorManager(nullptr) below.
    test::FakeCursorManager cursors(*m_context);
    TButton& button = Make("<Ok><Source>gfx/full</Source></Ok>");
    DrawFrame();
    MoveTo(10, 10);
    button.Update();
    // Mouse-over asks for CursorAni first; since none is known, it falls back to CursorStd.
    EXPECT_EQ(cursors.asked, (std::vector<std::wstring>{L"CursorAni", L"CursorStd"}));
    cursors.known = L"CursorAni";
    // Once CursorAni is known, it becomes the current cursor.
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
    // Kind 7 is outside 0 to 2, so the cursor is hidden.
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
    // Reloading keeps the same theme object.
    button.Reload();
    EXPECT_EQ(button.GetCore().GetAnimation().GetTheme().Get(), before);
    // A clone is a new button over the same node.
    RefCounterPtr<TObject> clone(button.Clone());
    EXPECT_NE(dynamic_cast<TButton*>(clone.Get()), nullptr);
    // The clone has the same layout node as the original.
    EXPECT_EQ(clone->GetLayoutNode(), button.GetLayoutNode());
}

TEST_F(TButtonTest, SoundsPlayOnMouseOverAndOnPressOverTheButton) {
    TButton& button = Make(
        "<Ok><Source>gfx/full</Source><Position>100, 100</Position>"
        "<SoundMouseover><Start>over_start</Start><Stop>over_stop</Stop></SoundMouseover>"
        "<SoundPressed><Start>press_start</Start><Stop>press_stop</Stop></SoundPressed></Ok>");
    // Both sound elements give the core a sound object.
    ASSERT_TRUE(button.GetCore().MouseOverSound);
    ASSERT_TRUE(button.GetCore().PressedSound);
    DrawFrame();
    // Empties the sound events so far, so that each check sees only its own step.
    TakeSoundEvents();

    MoveTo(150, 120);
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{"over_start"});
    MoveTo(160, 120); // still over: not started again
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{});
    Mouse().OnButtonDown(MouseButtonLeft);
    // Pressing stops the mouse-over sound and starts the pressed one.
    EXPECT_EQ(TakeSoundEvents(), (std::vector<std::string>{"over_stop", "press_start"}));
    Mouse().OnButtonUp(MouseButtonLeft);
    // Releasing over the button starts the mouse-over sound again; no stop of the pressed sound is
    // recorded.
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{"over_start"});
    MoveTo(400, 400);
    // Leaving the button stops the mouse-over sound.
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{"over_stop"});

    // A press elsewhere leaves the pressed sound alone.
    Mouse().OnButtonDown(MouseButtonLeft);
    Mouse().OnButtonUp(MouseButtonLeft);
    EXPECT_EQ(TakeSoundEvents(), std::vector<std::string>{});

    // No sounds in the layout: none in the core.
    EXPECT_FALSE(Make("<Plain><Source>gfx/plain</Source></Plain>").GetCore().MouseOverSound);
}

} // namespace
} // namespace vux
