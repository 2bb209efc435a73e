// A layout of a panel with a text and a picture, an animated picture and a clipping scroll panel, drawn on the
// software Direct3D 8 device. Set BAYVANE_SAVE_PICTURES to a folder to keep "tobjects_layout.png".

#include <gtest/gtest.h>

#include <memory>

#include "display/testing/FontFixtures.h"
#include "display/testing/ImageFixtures.h"
#include "screens/core/TScreen.h"
#include "screens/testing/PictureFixture.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TScrollPanel.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

class TObjectsPictureTest : public test::PictureFixture {
protected:
    TObjectsPictureTest() {
        const auto glyphs = test::FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 10, 16);
        test::WriteFont(m_program.Path().string(), "data/Resources/gfx/project/fonts", "fixed", glyphs,
                        *test::FixedWidthStrip(glyphs, 16));
        m_program.Write("data/Resources/pics/green.png",
                        test::EncodePng(*test::SolidFrames(64, 48, {Color(0x3C, 0xDC, 0x3C)})));
        m_program.Write("data/Resources/pics/lights.png",
                        test::EncodePng(*test::SolidFrames(
                            40, 40, {Color(0xDC, 0x3C, 0x3C), Color(0xDC, 0xDC, 0x3C), Color(0x3C, 0x3C, 0xDC)})));
        m_program.Write("data/Resources/pics/tall.png",
                        test::EncodePng(*test::SolidFrames(180, 300, {Color(0xE0, 0xE0, 0xE0)})));
        m_program.Write(
            "data/xml/project.xml",
            "<project><Screens><Picture>"
            "  <BackgroundColor>203050</BackgroundColor>"
            "  <TPanel><Box><Position>50,50</Position><Width>300</Width><Height>200</Height>"
            "    <BackgroundColor>806040</BackgroundColor>"
            "    <TText><Title><Source>fixed</Source><Text>HELLO BAY</Text><Width>200</Width>"
            "      <Position>10,10</Position><VAlignment>top</VAlignment><Color>FFD700</Color></Title></TText>"
            "    <TImage><Pic><Source>pics/green.png</Source><Position>right-10,bottom-10</Position>"
            "      <Center>right,bottom</Center></Pic></TImage>"
            "  </Box></TPanel>"
            "  <TSpriteAni><Lights><Source>pics/lights.png</Source><Frames>3</Frames><FrameRate>4</FrameRate>"
            "    <Position>450,60</Position></Lights></TSpriteAni>"
            "  <TScrollPanel><Roll><Position>450,300</Position><Width>200</Width><Height>100</Height>"
            "    <ScrollSpeed>-30</ScrollSpeed><BackgroundColor>102030</BackgroundColor>"
            "    <TImage><Credits><Source>pics/tall.png</Source><Position>10,top</Position></Credits></TImage>"
            "  </Roll></TScrollPanel>"
            "</Picture></Screens></project>");
    }

    test::ScopedTObjectFactory m_panels{std::make_unique<impl::TPanelFactory>()};
    test::ScopedTObjectFactory m_scrolls{std::make_unique<impl::TScrollPanelFactory>()};
    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TTextFactory>()};
    test::ScopedTObjectFactory m_images{std::make_unique<impl::TImageFactory>()};
    test::ScopedTObjectFactory m_animations{std::make_unique<impl::TSpriteAniFactory>()};
};

TEST_F(TObjectsPictureTest, PanelTextPictureAnimationAndClippedScrollOnTheSoftwareDevice) {
    GameContext& context = BuildContext();
    RefCounterPtr<TScreen> screen(
        new TScreen(TScreenDescription(L"project/Screens/Picture", TScreenKindScreen), context, LoadProgress()));

    // 0.3 s: the animation shows its second frame; the credits have risen 9 units into the roll.
    screen->GetClock().Delta = 0.3f;
    screen->Update();
    RefCounterPtr<Image> picture = Capture([&] { screen->Draw(); }, "tobjects_layout.png");
    const auto at = [&](float x, float y) { return test::WorldPixel(*picture, x, y); };
    EXPECT_EQ(at(20, 20), Color(0x20, 0x30, 0x50));   // screen background
    EXPECT_EQ(at(200, 150), Color(0x80, 0x60, 0x40)); // panel fill 50..350 × 50..250
    EXPECT_EQ(at(355, 150), Color(0x20, 0x30, 0x50));
    EXPECT_EQ(at(300, 220), Color(0x3C, 0xDC, 0x3C)); // picture anchored to the panel's bottom right
    EXPECT_EQ(at(345, 245), Color(0x80, 0x60, 0x40)); // 10 from the panel's corner
    EXPECT_NE(at(62, 65), Color(0x80, 0x60, 0x40));   // the title's first glyph at (60, 60)
    EXPECT_EQ(at(470, 80), Color(0xDC, 0xDC, 0x3C));  // second frame of the animation
    // The roll: 450..650 × 300..400; the credits enter from its bottom edge, 9 units so far.
    EXPECT_EQ(at(500, 320), Color(0x10, 0x20, 0x30));
    EXPECT_EQ(at(500, 396), Color(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(at(500, 405), Color(0x20, 0x30, 0x50)); // clipped below the roll
}

} // namespace
} // namespace vux
