// A layout of a panel with a text and a picture, an animated picture and a clipping scroll panel, drawn on the
// software Direct3D 8 device. Set BAYVANE_SAVE_PICTURES to a folder to keep "tobjects_layout.png".

#include <gtest/gtest.h>

#include <memory>

#include "Direct3DDevice8.h"
#include "SoftSettings.h"
#include "core/testing/DataFixture.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/DXPictures.h"
#include "display/testing/FontFixtures.h"
#include "display/testing/ImageFixtures.h"
#include "screens/core/TScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TScrollPanel.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TText.h"

namespace vux {
namespace {

// A picture of `frames` side-by-side frames, each one opaque colour.
RefCounterPtr<Image> SolidFrames(int frameWidth, int height, const std::vector<Color>& colors) {
    RefCounterPtr<Image> image(new Image(frameWidth * static_cast<int>(colors.size()), height, PixelRGBA));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image->Width; ++x) {
            const Color& c = colors[static_cast<std::size_t>(x / frameWidth)];
            std::uint8_t* p = image->GetPixelPtr(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return image;
}

class TObjectsPictureTest : public test::ProgramFolderTest {
protected:
    TObjectsPictureTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        const auto glyphs = test::FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 10, 16);
        test::WriteFont(m_program.Path().string(), "data/Resources/gfx/project/fonts", "fixed", glyphs,
                        *test::FixedWidthStrip(glyphs, 16));
        m_program.Write("data/Resources/pics/green.png",
                        test::EncodePng(*SolidFrames(64, 48, {Color(0x3C, 0xDC, 0x3C)})));
        m_program.Write("data/Resources/pics/lights.png",
                        test::EncodePng(*SolidFrames(
                            40, 40, {Color(0xDC, 0x3C, 0x3C), Color(0xDC, 0xDC, 0x3C), Color(0x3C, 0x3C, 0xDC)})));
        m_program.Write("data/Resources/pics/tall.png",
                        test::EncodePng(*SolidFrames(180, 300, {Color(0xE0, 0xE0, 0xE0)})));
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
        d3d8soft::Settings settings;
        settings.adapters = {{0, "Software adapter", {1280, 1024, 60, D3DFMT_A8R8G8B8}}};
        m_settings = std::make_unique<d3d8soft::ScopedSettings>(settings);
    }

    std::unique_ptr<d3d8soft::ScopedSettings> m_settings;
    test::ScopedTObjectFactory m_panels{std::make_unique<impl::TPanelFactory>()};
    test::ScopedTObjectFactory m_scrolls{std::make_unique<impl::TScrollPanelFactory>()};
    test::ScopedTObjectFactory m_texts{std::make_unique<impl::TTextFactory>()};
    test::ScopedTObjectFactory m_images{std::make_unique<impl::TImageFactory>()};
    test::ScopedTObjectFactory m_animations{std::make_unique<impl::TSpriteAniFactory>()};
    test::ContextFixture m_fixture;
};

TEST_F(TObjectsPictureTest, PanelTextPictureAnimationAndClippedScrollOnTheSoftwareDevice) {
    RendererFactory::Instance().SetConstructor(RendererBackEndDirect3D8, [this](Window* window) {
        return RefCounterPtr<Renderer>(new impl::DXRenderer(window, m_fixture.desktop));
    });
    GameContext& context =
        m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
    auto* renderer = dynamic_cast<impl::DXRenderer*>(context.GetRenderer().Get());
    ASSERT_NE(renderer, nullptr);
    RefCounterPtr<TScreen> screen(
        new TScreen(TScreenDescription(L"project/Screens/Picture", TScreenKindScreen), context, LoadProgress()));

    // 0.3 s: the animation shows its second frame; the credits have risen 9 units into the roll.
    screen->GetClock().Delta = 0.3f;
    screen->Update();
    renderer->BeginFrame();
    screen->Draw();
    renderer->EndDrawing();
    RefCounterPtr<Image> picture = test::BackBufferImage(renderer->GetDevice());
    test::SavePicture(*picture, "tobjects_layout.png");
    renderer->Present();

    const int w = picture->Width;
    const int h = picture->Height;
    auto at = [&](float x, float y) {
        const std::uint8_t* p = picture->GetPixelPtr(static_cast<int>(x / 800.0f * static_cast<float>(w)),
                                                     static_cast<int>(y / 600.0f * static_cast<float>(h)));
        return Color(p[0], p[1], p[2], 255);
    };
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
