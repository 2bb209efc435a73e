// A layout screen drawn on the software Direct3D 8 device: background, anchored objects, draw order.
// Set BAYVANE_SAVE_PICTURES to a folder to keep the picture as "tscreen_layout.png".
#include <gtest/gtest.h>

#include "Direct3DDevice8.h"
#include "SoftSettings.h"
#include "core/testing/DataFixture.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/DXPictures.h"
#include "screens/core/TScreen.h"
#include "screens/testing/ProbeRect.h"
#include "screens/testing/ProbeTObject.h"

namespace vux {
namespace {

class TScreenPictureTest : public test::ProgramFolderTest {
protected:
    TScreenPictureTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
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
        d3d8soft::Settings settings;
        settings.adapters = {{0, "Software adapter", {1280, 1024, 60, D3DFMT_A8R8G8B8}}};
        m_settings = std::make_unique<d3d8soft::ScopedSettings>(settings);
    }

    std::unique_ptr<d3d8soft::ScopedSettings> m_settings;
    std::unique_ptr<test::ScopedTObjectFactory> m_images = test::InstallProbe<test::ProbeRect>(L"TImage");
    std::unique_ptr<test::ScopedTObjectFactory> m_texts = test::InstallProbe<test::ProbeRect>(L"TText");
    test::ContextFixture m_fixture;
};

TEST_F(TScreenPictureTest, DrawsItsObjectsOnTheSoftwareDevice) {
    RendererFactory::Instance().SetConstructor(RendererBackEndDirect3D8, [this](Window* window) {
        return RefCounterPtr<Renderer>(new impl::DXRenderer(window, m_fixture.desktop));
    });
    GameContext& context =
        m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
    auto* renderer = dynamic_cast<impl::DXRenderer*>(context.GetRenderer().Get());
    ASSERT_NE(renderer, nullptr);
    RefCounterPtr<TScreen> screen(
        new TScreen(TScreenDescription(L"project/Screens/Picture", TScreenKindScreen), context, LoadProgress()));

    renderer->BeginFrame();
    screen->Draw();
    renderer->EndDrawing();
    RefCounterPtr<Image> picture = test::BackBufferImage(renderer->GetDevice());
    test::SavePicture(*picture, "tscreen_layout.png");
    renderer->Present();

    // World 800 × 600 onto the back buffer: sample in world coordinates.
    const int w = picture->Width;
    const int h = picture->Height;
    auto at = [&](float x, float y) {
        const std::uint8_t* p = picture->GetPixelPtr(static_cast<int>(x / 800.0f * static_cast<float>(w)),
                                                     static_cast<int>(y / 600.0f * static_cast<float>(h)));
        return Color(p[0], p[1], p[2], 255);
    };
    EXPECT_EQ(at(5, 5), Color(0x20, 0x30, 0x50));     // background
    EXPECT_EQ(at(20, 20), Color(0xDC, 0x3C, 0x3C));   // TopLeft at (10, 10), 100 × 60
    EXPECT_EQ(at(780, 580), Color(0x3C, 0xDC, 0x3C)); // BottomRight ends 10 from the corner
    EXPECT_EQ(at(795, 595), Color(0x20, 0x30, 0x50));
    EXPECT_EQ(at(250, 200), Color(0x3C, 0x8C, 0xDC)); // Middle 400 × 300 around the centre
    EXPECT_EQ(at(400, 300), Color(0xFF, 0xD7, 0x00)); // Over is drawn last, on top
}

} // namespace
} // namespace vux
