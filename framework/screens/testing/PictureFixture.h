#pragma once
// A program folder and an application context drawing with the Direct3D 8 back end on the software device (one
// 1280 × 1024 adapter) over an 800 × 600 world, with pictures of its back buffer read in world coordinates.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Direct3DDevice8.h"
#include "SoftSettings.h"
#include "core/Color.h"
#include "core/ResourceLoader.h"
#include "core/testing/DataFixture.h"
#include "display/image/Image.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/testing/ContextFixture.h"
#include "display/testing/DXPictures.h"
#include "display/testing/ImageFixtures.h"

namespace vux::test {

class PictureFixture : public ProgramFolderTest {
protected:
    // The data folder "data" with an empty "xml/framework.xml"; the suite writes the rest.
    PictureFixture() : m_settings(AdapterSettings()) {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        RendererFactory::Instance().SetConstructor(RendererBackEndDirect3D8, [this](Window* window) {
            return RefCounterPtr<Renderer>(new impl::DXRenderer(window, m_fixture.desktop));
        });
    }

    // Reads the data from a folder kept elsewhere (the product's own), in English, in place of "data".
    void ReadDataFrom(const std::filesystem::path& folder) {
        std::filesystem::create_directory_symlink(folder, m_program.Path("product"));
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/product</DataDirectory></ResourceLoader>");
        ResetLoader();
        ResourceLoader::Instance().SetLanguageId(L"EN");
    }

    // After the program's files are written: the context reads them as it builds.
    GameContext& BuildContext() { return BuildContext(800, 600); }
    // The same over a world of another size (the product's layouts are made for 1024 × 768).
    GameContext& BuildContext(int worldWidth, int worldHeight) {
        return m_fixture.Build("<framework><GameWorld><Width>" + std::to_string(worldWidth) + "</Width><Height>" +
                               std::to_string(worldHeight) + "</Height></GameWorld></framework>");
    }
    impl::DXRenderer& GetRenderer() const { return dynamic_cast<impl::DXRenderer&>(*m_fixture.built->GetRenderer()); }

    // One frame with `draw` between its start and the end of drawing; the back buffer before the present, kept
    // as `name` where BAYVANE_SAVE_PICTURES asks for it.
    RefCounterPtr<Image> Capture(const std::function<void()>& draw, const std::string& name) {
        impl::DXRenderer& renderer = GetRenderer();
        renderer.BeginFrame();
        draw();
        renderer.EndDrawing();
        RefCounterPtr<Image> picture = BackBufferImage(renderer.GetDevice());
        SavePicture(*picture, name);
        renderer.Present();
        return picture;
    }

private:
    static d3d8soft::Settings AdapterSettings() {
        d3d8soft::Settings settings;
        settings.adapters = {{0, "Software adapter", {1280, 1024, 60, D3DFMT_A8R8G8B8}}};
        return settings;
    }

    // The device's settings outlive the context that uses them.
    d3d8soft::ScopedSettings m_settings;
    ContextFixture m_fixture;
};

// The opaque colour at a world point of a picture of the whole 800 × 600 world.
inline Color WorldPixel(const Image& picture, float x, float y) {
    const std::uint8_t* p = picture.GetPixelPtr(static_cast<int>(x / 800.0f * static_cast<float>(picture.Width)),
                                                static_cast<int>(y / 600.0f * static_cast<float>(picture.Height)));
    return Color(p[0], p[1], p[2], 255);
}

// Frames of one colour each, side by side, as PixelRGBA.
inline RefCounterPtr<Image> SolidFrames(int frameWidth, int height, const std::vector<Color>& colors) {
    return PaintImage(frameWidth * static_cast<int>(colors.size()), height,
                      [&](int x, int) { return colors[static_cast<std::size_t>(x / frameWidth)]; });
}

// A PNG of one colour.
inline std::vector<std::uint8_t> SolidPng(int width, int height, Color color) {
    return EncodePng(*SolidFrames(width, height, {color}));
}

} // namespace vux::test
