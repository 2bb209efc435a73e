// Buttons in their states under a modal popup and the shade, drawn on the software Direct3D 8 device.
// Set BAYVANE_SAVE_PICTURES to a folder to keep the picture as "buttons_shade.png".
#include <gtest/gtest.h>

#include "Direct3DDevice8.h"
#include "SoftSettings.h"
#include "core/testing/DataFixture.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/DXPictures.h"
#include "display/testing/ImageFixtures.h"
#include "screens/core/ScreenShade.h"
#include "screens/core/TModalScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {
namespace {

std::vector<std::uint8_t> SolidPng(int width, int height, Color color) {
    Image image(width, height, PixelRGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.GetPixelPtr(x, y);
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
        }
    return test::EncodePng(image);
}

class ButtonPictureTest : public test::ProgramFolderTest {
protected:
    ButtonPictureTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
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
        m_program.Write("data/gfx/b_s.png", SolidPng(100, 40, Color(0x3C, 0x8C, 0xDC)));
        m_program.Write("data/gfx/b_m.png", SolidPng(100, 40, Color(0x5C, 0xDC, 0xFC)));
        m_program.Write("data/gfx/b_p.png", SolidPng(100, 40, Color(0x1C, 0x3C, 0x8C)));
        m_program.Write("data/gfx/b_g.png", SolidPng(100, 40, Color(0x80, 0x80, 0x80)));
        d3d8soft::Settings settings;
        settings.adapters = {{0, "Software adapter", {1280, 1024, 60, D3DFMT_A8R8G8B8}}};
        m_settings = std::make_unique<d3d8soft::ScopedSettings>(settings);
    }

    std::unique_ptr<d3d8soft::ScopedSettings> m_settings;
    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<TButton>(L"TButton");
    test::ContextFixture m_fixture;
};

TEST_F(ButtonPictureTest, StatesUnderTheShadeAndAPopup) {
    RendererFactory::Instance().SetConstructor(RendererBackEndDirect3D8, [this](Window* window) {
        return RefCounterPtr<Renderer>(new impl::DXRenderer(window, m_fixture.desktop));
    });
    GameContext& context =
        m_fixture.Build("<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld></framework>");
    auto* renderer = dynamic_cast<impl::DXRenderer*>(context.GetRenderer().Get());
    ASSERT_NE(renderer, nullptr);
    RefCounterPtr<TScreen> board(
        new TScreen(TScreenDescription(L"project/Screens/Board", TScreenKindScreen), context, LoadProgress()));
    RefCounterPtr<TButton> highlighted;
    ASSERT_TRUE(FindTObjectRecursive(board->GetTObjectList(), L"Highlighted", highlighted));
    highlighted->SetHighlighted(true);
    highlighted->GetCore().GetAnimation().Update(1.0f); // past the cross-fade
    RefCounterPtr<TModalScreen> box(
        new TModalScreen(TScreenDescription(L"project/Screens/Box", TScreenKindPopup), context, LoadProgress()));
    RefCounterPtr<impl::ScreenShade> shade(new impl::ScreenShade(context, board.Get()));

    const auto drawFrame = [&](bool withShade) {
        renderer->BeginFrame();
        board->Draw();
        if (withShade) {
            shade->Draw();
            box->Draw();
        }
        renderer->EndDrawing();
        RefCounterPtr<Image> picture = test::BackBufferImage(renderer->GetDevice());
        renderer->Present();
        return picture;
    };
    const auto at = [](const Image& picture, float x, float y) {
        const std::uint8_t* p = picture.GetPixelPtr(static_cast<int>(x / 800.0f * static_cast<float>(picture.Width)),
                                                    static_cast<int>(y / 600.0f * static_cast<float>(picture.Height)));
        return Color(p[0], p[1], p[2], 255);
    };

    RefCounterPtr<Image> clear = drawFrame(false);
    test::SavePicture(*clear, "buttons_states.png");
    EXPECT_EQ(at(*clear, 100, 70), Color(0x3C, 0x8C, 0xDC)); // normal
    EXPECT_EQ(at(*clear, 250, 70), Color(0x5C, 0xDC, 0xFC)); // highlighted shows the mouse-over picture
    EXPECT_EQ(at(*clear, 400, 70), Color(0x1C, 0x3C, 0x8C)); // depressed shows the pressed picture
    EXPECT_EQ(at(*clear, 550, 70), Color(0x80, 0x80, 0x80)); // grayed
    EXPECT_EQ(at(*clear, 20, 20), Color(0x20, 0x30, 0x50));

    RefCounterPtr<Image> shaded = drawFrame(true);
    test::SavePicture(*shaded, "buttons_shade.png");
    // Half dark under the shade; the popup's button in full colour over it.
    const Color dark = at(*shaded, 100, 70);
    EXPECT_NEAR(dark.r, 0x3C / 2, 2);
    EXPECT_NEAR(dark.b, 0xDC / 2, 2);
    EXPECT_EQ(at(*shaded, 400, 350), Color(0x3C, 0x8C, 0xDC)); // the box's OK button
}

} // namespace
} // namespace vux
