// Buttons in their states under a modal popup and the shade, drawn on the software Direct3D 8 device.
// Set BAYVANE_SAVE_PICTURES to a folder to keep the picture as "buttons_shade.png".
#include <gtest/gtest.h>

#include <utility>

#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/testing/ImageFixtures.h"
#include "screens/core/ScreenShade.h"
#include "screens/core/TModalScreen.h"
#include "screens/testing/PictureFixture.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {
namespace {

class ButtonPictureTest : public test::PictureFixture {
protected:
    ButtonPictureTest() {
        // Board holds four 100 × 40 buttons, 150 apart along y = 50; the first covers x 50–150 and
        // y 50–90. Box is a 300 × 160 popup with OK at its bottom centre.
        m_program.Write(
            "data/xml/project.xml",
            "<project><Screens>"
            "<Board><BackgroundColor>203050</BackgroundColor><TButton>"
            "  <Normal><Source>gfx/b</Source><Position>50, 50</Position></Normal>"
            "  <Highlighted><Source>gfx/b</Source><Position>200, 50</Position></Highlighted>"
            "  <Pressed><Source>gfx/b</Source><Position>350, 50</Position><Depressed>true</Depressed></Pressed>"
            "  <Grayed><Source>gfx/b</Source><Position>500, 50</Position><Grayed>true</Grayed></Grayed>"
            "</TButton></Board>"
            "<Box><Width>300</Width><Height>160</Height><Position>center</Position><Center>center</Center>"
            "  <TButton><OK><Source>gfx/b</Source><Position>center, bottom-20</Position>"
            "    <Center>center, bottom</Center></OK></TButton>"
            "</Box></Screens></project>");
        // Each file has its own colour, and each colour checked below matches one state, so a
        // single pixel tells which picture a button drew.
        m_program.Write("data/gfx/b_s.png", test::SolidPng(100, 40, Color(0x3C, 0x8C, 0xDC)));
        m_program.Write("data/gfx/b_m.png", test::SolidPng(100, 40, Color(0x5C, 0xDC, 0xFC)));
        m_program.Write("data/gfx/b_p.png", test::SolidPng(100, 40, Color(0x1C, 0x3C, 0x8C)));
        m_program.Write("data/gfx/b_g.png", test::SolidPng(100, 40, Color(0x80, 0x80, 0x80)));
    }

    // A member initializer runs before the constructor body and before any test builds a screen,
    // so layouts load TButton through this factory; the old factory comes back when the fixture is
    // destroyed.
    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
};

TEST_F(ButtonPictureTest, StatesUnderTheShadeAndAPopup) {
    GameContext& context = BuildContext();
    RefCounterPtr<TScreen> board(
        new TScreen(TScreenDescription(L"project/Screens/Board", TScreenKindScreen), context, LoadProgress()));
    RefCounterPtr<TButton> highlighted;
    ASSERT_TRUE(FindTObjectRecursive(board->GetTObjectList(), L"Highlighted", highlighted));
    highlighted->SetHighlighted(true);
    // A full second of animation, so the picture is taken at the end state and not partway
    // through.
    highlighted->GetCore().GetAnimation().Update(1.0f); // past the cross-fade
    RefCounterPtr<TModalScreen> box(
        new TModalScreen(TScreenDescription(L"project/Screens/Box", TScreenKindPopup), context, LoadProgress()));
    RefCounterPtr<impl::ScreenShade> shade(new impl::ScreenShade(context, board.Get()));

    const auto drawFrame = [&](bool withShade, const std::string& name) {
        return Capture(
            [&] {
                board->Draw();
                if (withShade) {
                    shade->Draw();
                    box->Draw();
                }
            },
            name);
    };
    // WorldPixel scales world points by the picture's size over 800 × 600, so the points below are
    // in layout units.
    const auto at = test::WorldPixel;

    RefCounterPtr<Image> clear = drawFrame(false, "buttons_states.png");
    // (100, 70) lies inside the first button, x 50–150 and y 50–90; each later point is 150
    // further right, inside the next button.
    EXPECT_EQ(at(*clear, 100, 70), Color(0x3C, 0x8C, 0xDC)); // normal
    EXPECT_EQ(at(*clear, 250, 70), Color(0x5C, 0xDC, 0xFC)); // highlighted shows the mouse-over picture
    EXPECT_EQ(at(*clear, 400, 70), Color(0x1C, 0x3C, 0x8C)); // depressed shows the pressed picture
    EXPECT_EQ(at(*clear, 550, 70), Color(0x80, 0x80, 0x80)); // grayed
    // (20, 20) is outside every button, so it shows the board's background colour.
    EXPECT_EQ(at(*clear, 20, 20), Color(0x20, 0x30, 0x50));

    RefCounterPtr<Image> shaded = drawFrame(true, "buttons_shade.png");
    // Half dark under the shade; the popup's button in full colour over it.
    const Color dark = at(*shaded, 100, 70);
    // Halving gives 0x3C / 2 = 30 and 0xDC / 2 = 110; the tolerance of 2 allows for rounding in
    // the blend.
    EXPECT_NEAR(dark.r, 0x3C / 2, 2);
    EXPECT_NEAR(dark.b, 0xDC / 2, 2);
    // Centred, the box spans y 220–380; a bottom edge at 20 above the box's gives the OK button y
    // 320–360, which holds y = 350.
    EXPECT_EQ(at(*shaded, 400, 350), Color(0x3C, 0x8C, 0xDC)); // the box's OK button
}

TEST_F(ButtonPictureTest, TheShadeDarkensTheStripsBesideALetterBoxedPicture) {
    GameContext& context = BuildContext();
    RefCounterPtr<TScreen> board(
        new TScreen(TScreenDescription(L"project/Screens/Board", TScreenKindScreen), context, LoadProgress()));
    RefCounterPtr<impl::ScreenShade> shade(new impl::ScreenShade(context, board.Get()));
    // The popups' world in the middle half of the window, as a 4:3 picture on a wide one; the map behind them
    // fills the whole window.
    RefCounterPtr<WorldProjection> boxed(new WorldProjection(RectF(0, 0, 800, 600)));
    // The viewport takes x from 0.25 to 0.75 of the window, leaving a strip on each side that lies
    // outside the projection.
    boxed->GetViewport().RelativeRect = RectF(0.25f, 0.0f, 0.75f, 1.0f);
    Renderer& renderer = *context.GetRenderer();
    // The earlier projection is kept and put back once the capture is done, so later drawing uses
    // the original mapping.
    const RefCounterPtr<WorldProjection> previous = renderer.SetWorldProjection(boxed.Get());
    RefCounterPtr<Image> shaded = Capture(
        [&] {
            // The clear covers the whole window, strips included, so every checked pixel starts at
            // 200.
            renderer.ClearWhole(Color(200, 200, 200));
            shade->Draw();
        },
        "shade_strips.png");
    renderer.SetWorldProjection(previous.Get());
    const auto at = [&](int x, int y) {
        const std::uint8_t* p = shaded->GetPixelPtr(x, y);
        // Reads only the first channel; the grey has all channels equal, so one is enough.
        return static_cast<int>(p[0]);
    };
    const int w = shaded->Width;
    const int h = shaded->Height;
    // Points in the left strip, in the centre and in the right strip near the top, all given in
    // window pixels.
    for (const auto& [x, y] : {std::pair{2, h / 2}, std::pair{w / 2, h / 2}, std::pair{w - 3, 2}})
        EXPECT_NEAR(at(x, y), 100, 2) << "at " << x << ", " << y;
}

} // namespace
} // namespace vux
