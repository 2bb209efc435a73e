// A layout screen drawn on the software Direct3D 8 device: background, anchored objects, draw order.
// Set BAYVANE_SAVE_PICTURES to a folder to keep the picture as "tscreen_layout.png".
#include <gtest/gtest.h>

#include "screens/core/TScreen.h"
#include "screens/testing/PictureFixture.h"
#include "screens/testing/ProbeRect.h"
#include "screens/testing/ProbeTObject.h"

namespace vux {
namespace {

// Draws a layout screen on the software device and samples pixels of the picture. The project
// gives every TImage a default size of 100 × 60. The Picture screen has a background colour, a
// TImage group with Middle, TopLeft, BottomRight and a disabled Hidden, and then a TText named
// Over. Both kinds are backed by ProbeRect, so each object shows as a rectangle of its Color; each
// test builds a context, creates the screen and captures one draw.
class TScreenPictureTest : public test::PictureFixture {
protected:
    TScreenPictureTest() {
        m_program.Write(
            "data/xml/project.xml",
            "<project><TImage><Width>100</Width><Height>60</Height></TImage><Screens><Picture>"
            "  <BackgroundColor>203050</BackgroundColor>"
            "  <TImage>"
            "    <TImage><Color>E0E0E0</Color></TImage>"
            "    <Middle><Position>center</Position><Center>center</Center><Width>400</Width><Height>300</Height>"
            "      <Color>3C8CDC</Color></Middle>"
            "    <TopLeft><Position>10, 10</Position><Color>DC3C3C</Color></TopLeft>"
            "    <BottomRight><Position>right-10, bottom-10</Position><Center>right, bottom</Center>"
            "      <Color>3CDC3C</Color></BottomRight>"
            "    <Hidden><Enabled>false</Enabled><Position>center</Position></Hidden>"
            "  </TImage>"
            "  <TText><Over><Position>center</Position><Center>center</Center><Width>200</Width>"
            "    <Height>40</Height><Color>FFD700</Color></Over></TText>"
            "</Picture></Screens></project>");
    }

    std::unique_ptr<test::ScopedTObjectFactory> m_images = test::InstallProbe<test::ProbeRect>(L"TImage");
    std::unique_ptr<test::ScopedTObjectFactory> m_texts = test::InstallProbe<test::ProbeRect>(L"TText");
};

TEST_F(TScreenPictureTest, DrawsItsObjectsOnTheSoftwareDevice) {
    GameContext& context = BuildContext();
    RefCounterPtr<TScreen> screen(
        new TScreen(TScreenDescription(L"project/Screens/Picture", TScreenKindScreen), context, LoadProgress()));

    // Capture runs the drawing and returns the picture; the name is the file used when pictures
    // are saved.
    RefCounterPtr<Image> picture = Capture([&] { screen->Draw(); }, "tscreen_layout.png");
    const auto at = [&](float x, float y) { return test::WorldPixel(*picture, x, y); };
    EXPECT_EQ(at(5, 5), Color(0x20, 0x30, 0x50));     // background
    EXPECT_EQ(at(20, 20), Color(0xDC, 0x3C, 0x3C));   // TopLeft at (10, 10), 100 × 60
    EXPECT_EQ(at(780, 580), Color(0x3C, 0xDC, 0x3C)); // BottomRight ends 10 from the corner
    // BottomRight's right-bottom corner sits at (790, 590), so (795, 595) lies past it and shows
    // the background.
    EXPECT_EQ(at(795, 595), Color(0x20, 0x30, 0x50));
    EXPECT_EQ(at(250, 200), Color(0x3C, 0x8C, 0xDC)); // Middle 400 × 300 around the centre
    EXPECT_EQ(at(400, 300), Color(0xFF, 0xD7, 0x00)); // Over is drawn last, on top
}

TEST_F(TScreenPictureTest, BackgroundColourSetByTheProgram) {
    GameContext& context = BuildContext();
    RefCounterPtr<TScreen> screen(
        new TScreen(TScreenDescription(L"project/Screens/Picture", TScreenKindScreen), context, LoadProgress()));

    // A colour set by the program replaces the one from the layout and reads back unchanged.
    screen->SetBackgroundColor(Color(0x80, 0x10, 0x10, 255));
    EXPECT_EQ(screen->GetBackgroundColor(), Color(0x80, 0x10, 0x10, 255));
    RefCounterPtr<Image> picture = Capture([&] { screen->Draw(); }, "tscreen_background_set.png");
    EXPECT_EQ(test::WorldPixel(*picture, 5, 5), Color(0x80, 0x10, 0x10));

    // All zero: the screen leaves what was drawn before it.
    screen->SetBackgroundColor(Color(0, 0, 0, 0));
    picture = Capture(
        [&] {
            // This green stands in for what was drawn earlier in the frame; the pixel check shows
            // the screen painted no background over it.
            GetRenderer().Clear(Color(0x10, 0x80, 0x10, 255));
            screen->Draw();
        },
        "tscreen_background_none.png");
    EXPECT_EQ(test::WorldPixel(*picture, 5, 5), Color(0x10, 0x80, 0x10));
}

} // namespace
} // namespace vux
