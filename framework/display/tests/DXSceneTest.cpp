// A small scene through the Direct3D 8 back end: coloured quads, a soft-edged sprite with alpha, a turned
// sprite and a shade over part of it. Set BAYVANE_SAVE_PICTURES to a folder to keep it as PNG.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <SDL.h>
#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DXTestSupport.h"
#include "display/render/TextureOptions.h"
#include "display/testing/ScreenLock.h"
#include "display/window/sdl/DesktopSdl.h"

namespace vux::test {
namespace {

using DXSceneTest = DXRendererFixture;

// A disc of radius 14 in a 32×32 image, opaque inside, fading over its last two pixels.
RefCounterPtr<Image> Disc() {
    RefCounterPtr<Image> image = new Image(32, 32, PixelRGBA);
    image->Name = L"disc";
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
            const double a = std::clamp((15.0 - d) / 2.0, 0.0, 1.0);
            std::uint8_t* p = image->GetPixelPtr(x, y);
            p[0] = 255;
            p[1] = static_cast<std::uint8_t>(200 - 4 * y);
            p[2] = static_cast<std::uint8_t>(8 * x);
            p[3] = static_cast<std::uint8_t>(a * 255.0);
        }
    }
    return image;
}

// Every channel within `tolerance` of the expected RGB.
bool Near(std::uint32_t pixel, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// Into `folder`, or BAYVANE_SAVE_PICTURES when none is given; nothing without either.
void SavePicture(const d3d8soft::ColorBuffer& colors, const char* name, const char* folder = nullptr) {
    if (folder == nullptr) folder = std::getenv("BAYVANE_SAVE_PICTURES");
    if (folder == nullptr) return;
    std::vector<std::uint8_t> rgba(colors.pixels.size() * 4);
    for (std::size_t i = 0; i < colors.pixels.size(); ++i) {
        const std::uint32_t c = colors.pixels[i];
        rgba[4 * i + 0] = static_cast<std::uint8_t>(c >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(c);
        rgba[4 * i + 3] = 255;
    }
    const std::string path = std::string(folder) + "/" + name;
    stbi_write_png(path.c_str(), static_cast<int>(colors.width), static_cast<int>(colors.height), 4, rgba.data(),
                   static_cast<int>(colors.width * 4));
}

// Draws and presents the scene on a 160×120 renderer.
void DrawScene(impl::DXRenderer& renderer) {
    RefCounterPtr<PrimitiveRenderer> primitives;
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(64, VertexFormatSize(kDXTestFormat), kDXTestFormat,
                                                         primitives);
    RefCounterPtr<Texture> disc;
    renderer.GetGraphicFactory().CreateTexture(LeaveBlankAreas, Disc(), 1, disc);
    int pageW = 0;
    int pageH = 0;
    disc->GetPageSize(pageW, pageH, 0);
    ASSERT_EQ(pageW, 32);

    renderer.BeginFrame();
    renderer.Clear(Color(20, 30, 60));
    RenderState flat;
    InitRenderState(TextureFilterLinear, flat);
    // A red and a green block, and a bar shading from yellow to blue.
    auto quads = DXTestQuad(10, 10, 50, 50, Color(220, 40, 40));
    for (const auto& v : DXTestQuad(60, 10, 100, 50, Color(40, 200, 80))) quads.push_back(v);
    auto bar = DXTestQuad(10, 100, 150, 112, Color(255, 220, 0));
    bar[1].rgba[0] = bar[2].rgba[0] = 0;
    bar[1].rgba[1] = bar[2].rgba[1] = 80;
    bar[1].rgba[2] = bar[2].rgba[2] = 255;
    for (const auto& v : bar) quads.push_back(v);
    DXTestDraw(*primitives, quads, flat);

    // The disc at its own size over the red block's corner, and twice as large, turned, on the right.
    RenderState sprite = flat;
    sprite.Textures[0] = disc;
    DXTestDraw(*primitives, DXTestQuad(34, 34, 66, 66), sprite, 12);
    RenderState turned = sprite;
    turned.Rotation = 30.0f;
    turned.RotationPivot = Vec2F(130.0f, 40.0f);
    DXTestDraw(*primitives, DXTestQuad(98, 8, 162, 72), turned, 16);
    // A half-transparent black shade over the lower left.
    RenderState shade = flat;
    DXTestDraw(*primitives, DXTestQuad(0, 60, 80, 120, Color(0, 0, 0, 128)), shade, 20);
    renderer.EndDrawing();
    renderer.Present();
}

TEST_F(DXSceneTest, QuadsAndSpritesMakeThePictureTheyDescribe) {
    d3d8soft::CurrentSettings() = DXTestSettings(D3DFMT_X8R8G8B8);
    MakeRenderer(160, 120);
    DrawScene(*m_renderer);
    SavePicture(Device().Colors(), "dx_scene.png");

    EXPECT_EQ(Pixel(12, 12) & 0xFFFFFFu, 0xDC2828u);  // red block
    EXPECT_EQ(Pixel(98, 12) & 0xFFFFFFu, 0x28C850u);  // green block
    EXPECT_EQ(Pixel(50, 50) & 0xFF0000u, 0xFF0000u);  // the disc's centre is opaque red
    EXPECT_EQ(Pixel(35, 35) & 0xFFFFFFu, 0xDC2828u);  // its transparent corner leaves the block
    EXPECT_EQ(Pixel(130, 40) & 0xFF0000u, 0xFF0000u); // the turned disc's centre
    EXPECT_TRUE(Near(Pixel(11, 105), 0x7E6D01u, 2)) << std::hex << Pixel(11, 105);   // yellow under the shade
    EXPECT_TRUE(Near(Pixel(148, 105), 0x0251FDu, 3)) << std::hex << Pixel(148, 105); // blue end, unshaded
    EXPECT_EQ(Pixel(155, 5) & 0xFFFFFFu, 0x141E3Cu);                                 // background
}

// The real thing: an SDL window under the X display shows what the device drew.
TEST(DXSceneWindowTest, TheWindowShowsTheDevicesPicture) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    // Video stays up to the end of the process: shutting it down unloads X libraries whose own
    // allocations would then show as leaks.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    // The shown window takes the keyboard focus and covers the middle of the screen.
    ScreenLock screenLock;
    d3d8soft::ScopedSettings adaptersFromSdl{d3d8soft::Settings()};
    impl::DesktopSdl desktop;
    RefCounterPtr<Window> window = desktop.CreateNewWindow(nullptr, VideoMode{160, 120, 32}, false, false, L"DX");
    ASSERT_TRUE(window);
    ASSERT_NE(window->GetHandle(), nullptr);
    {
        RefCounterPtr<impl::DXRenderer> renderer = new impl::DXRenderer(window.Get(), desktop);
        DrawScene(*renderer);
        const d3d8soft::ColorBuffer& drawn = renderer->GetDevice().Colors();
        SDL_Surface* surface = SDL_GetWindowSurface(window->GetHandle());
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->w, 160);
        ASSERT_EQ(surface->h, 120);
        d3d8soft::ColorBuffer shown = drawn;
        int worst = 0;
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 160; ++x) {
                Uint32 raw = 0;
                std::memcpy(&raw, static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
                Uint8 r, g, b;
                SDL_GetRGB(raw, surface->format, &r, &g, &b);
                const std::uint32_t seen =
                    0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
                const std::size_t i = static_cast<std::size_t>(y) * 160 + static_cast<std::size_t>(x);
                shown.pixels[i] = seen;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int a = static_cast<int>((seen >> shift) & 0xFF);
                    const int e = static_cast<int>((drawn.pixels[i] >> shift) & 0xFF);
                    worst = std::max(worst, std::abs(a - e));
                }
            }
        }
        EXPECT_LE(worst, 2);
        if (worst > 2) {
            SavePicture(drawn, "dx_window_expected.png", ".");
            SavePicture(shown, "dx_window_seen.png", ".");
        }
    }
}

} // namespace
} // namespace vux::test
