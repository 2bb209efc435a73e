// One sprite scene through the OpenGL back end, against a software reference, the X window and the Direct3D 8 back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DXTestSupport.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/Texture.h"
#include "display/render/TextureOptions.h"
#include "display/testing/GLTestSupport.h"

namespace vux {
namespace {

using test::GLRendererFixture;
using test::SolidImage;

// Each sprite vertex carries a position and one set of texture coordinates, which fill the 20-byte
// stride that SpriteStride gives.
constexpr std::int32_t SpriteFormat = VertexPosition | VertexTexture0;
constexpr int SpriteStride = 20;
constexpr Color Background{30, 40, 60, 255};

// One drawn sprite: Picture indexes SpriteScene::Pictures, and Rect is the destination in target
// pixels with right and bottom exclusive.
struct SceneSprite {
    int Picture;
    RectI Rect;
};

// Opaque quadrants, a half-transparent disc with a clear border, a gradient;
// thirty sprites of them at whole pixels, at their size or twice it.
struct SpriteScene {
    // The three source images, in the order quadrants, disc, gradient; the Picture field of a
    // sprite is an index into this vector.
    std::vector<RefCounterPtr<Image>> Pictures;
    std::vector<SceneSprite> Sprites;

    // width and height must both exceed 40, because each sprite's origin is taken modulo (size -
    // 40); a sprite is at most 32 pixels on a side, so every rect stays inside the target.
    SpriteScene(int width, int height) {
        RefCounterPtr<Image> quadrants = new Image(16, 16, PixelRGBA);
        RefCounterPtr<Image> disc = new Image(16, 16, PixelRGBA);
        RefCounterPtr<Image> gradient = new Image(16, 8, PixelRGBA);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* q = quadrants->GetPixelPtr(x, y);
                // The quadrants come out red at top left, green at top right, magenta at bottom
                // left and white at bottom right.
                q[0] = (x < 8 || y >= 8) ? 255 : 0;
                q[1] = (x >= 8) ? 255 : 0;
                q[2] = (y >= 8) ? 255 : 0;
                q[3] = 255;
                std::uint8_t* d = disc->GetPixelPtr(x, y);
                // Pixel centres closer than 7 to the middle (7.5, 7.5) are inside the disc; only
                // they get alpha 160, and the rest stay fully clear.
                const bool in = (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) < 49.0;
                d[0] = 250;
                d[1] = 220;
                d[2] = 40;
                d[3] = in ? 160 : 0;
                // The gradient is half as tall, so only the first eight rows are written: red
                // climbs in steps of 16 along x and green in steps of 32 down y.
                if (y < 8) {
                    std::uint8_t* g = gradient->GetPixelPtr(x, y);
                    g[0] = static_cast<std::uint8_t>(x * 16);
                    g[1] = static_cast<std::uint8_t>(y * 32);
                    g[2] = 200;
                    g[3] = 255;
                }
            }
        }
        Pictures = {quadrants, disc, gradient};
        // Sprite i uses picture i % 3, drawn at size 1 when i is even and size 2 when it is odd;
        // for example, i = 5 on a 320x240 target puts the gradient at (265, 185) with a size of
        // 32x16.
        for (int i = 0; i < 30; ++i) {
            const int kind = i % 3;
            const int scale = 1 + i % 2;
            const int x = (i * 53) % (width - 40);
            const int y = (i * 37) % (height - 40);
            const Image& picture = *Pictures[static_cast<std::size_t>(kind)];
            Sprites.push_back({kind, RectI(x, y, x + picture.Width * scale, y + picture.Height * scale)});
        }
    }

    // Draws the scene through any back end: nearest texels, source-alpha blending.
    void Draw(Renderer& renderer) const {
        // A texture is made for each picture on every call, so the same scene can be drawn by a
        // second renderer with its own factory.
        std::vector<RefCounterPtr<Texture>> textures;
        for (const RefCounterPtr<Image>& picture : Pictures) {
            RefCounterPtr<Texture> texture;
            renderer.GetGraphicFactory().CreateTexture(LeaveBlankAreas, picture, 1, texture);
            textures.push_back(texture);
        }
        RefCounterPtr<PrimitiveRenderer> primitives;
        // One vertex buffer holds four vertices for each sprite, so each sprite writes its own
        // slot and no draw overwrites the vertices of an earlier one.
        renderer.GetGraphicFactory().CreatePrimitiveRenderer(static_cast<int>(Sprites.size()) * 4, SpriteStride,
                                                             SpriteFormat, primitives);
        renderer.BeginFrame();
        renderer.ClearWhole(Background);
        for (std::size_t i = 0; i < Sprites.size(); ++i) {
            const RectI& r = Sprites[i].Rect;
            const int first = static_cast<int>(i) * 4;
            auto* vertices = static_cast<float*>(primitives->LockVertices(first, 4, true));
            ASSERT_NE(vertices, nullptr);
            test::WriteSpriteQuad(vertices, RectF(static_cast<float>(r.left), static_cast<float>(r.top),
                                                  static_cast<float>(r.right), static_cast<float>(r.bottom)));
            primitives->UnlockVertices();
            RenderState state;
            InitRenderState(TextureFilterNearest, state);
            // Sprites are drawn in vector order, and Reference blends them in that same order, so
            // overlaps compare alike.
            state.Textures[0] = textures[static_cast<std::size_t>(Sprites[i].Picture)];
            primitives->DrawQuads(first, 4, state);
        }
        renderer.EndDrawing();
    }

    // The software reference: each pixel centre samples the nearest texel.
    RefCounterPtr<Image> Reference(int width, int height) const {
        // The alpha channel of the target is never written, so it keeps the background's 255.
        RefCounterPtr<Image> target = SolidImage(width, height, Background);
        for (const SceneSprite& sprite : Sprites) {
            const Image& texture = *Pictures[static_cast<std::size_t>(sprite.Picture)];
            const RectI& r = sprite.Rect;
            // The rows and columns are clipped to the target, although the scene's rects already
            // lie inside it.
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y) {
                for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x) {
                    // Nearest texel by integer division; at size 2 the pixel offset 5 maps to
                    // texel 5*16/32 = 2, and at size 1 offset and texel are the same.
                    const std::uint8_t* s = texture.GetPixelPtr((x - r.left) * texture.Width / r.Width(),
                                                                (y - r.top) * texture.Height / r.Height());
                    std::uint8_t* d = target->GetPixelPtr(x, y);
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<std::uint8_t>(std::lround((s[c] * s[3] + d[c] * (255 - s[3])) / 255.0));
                }
            }
        }
        return target;
    }
};

// When the variable is set to any value, the pictures are saved even if the test passes.
bool KeepPictures() { return std::getenv("BAYVANE_KEEP_PICTURES") != nullptr; }

using GLSceneTest = GLRendererFixture;

TEST_F(GLSceneTest, SpriteSceneMatchesTheReferenceAndTheWindow) {
    const SpriteScene scene(Width, Height);
    RefCounterPtr<Image> drawn;
    // ReadBack runs inside the callback, so the framebuffer it reads is the one that is then
    // presented and captured from the screen.
    const RefCounterPtr<Image> shown = PresentAndCapture([&] {
        scene.Draw(*m_renderer);
        drawn = ReadBack();
    });
    ASSERT_TRUE(shown);
    // When fewer than half of the window's pixels show, the capture says nothing about the
    // renderer, so the test stops here.
    ASSERT_GE(test::VisiblePixels(*shown), Width * Height / 2) << "other windows hide this one";
    const RefCounterPtr<Image> reference = scene.Reference(Width, Height);

    const int drawnDifference = test::MaxChannelDifference(*drawn, *reference);
    const int shownDifference = test::MaxChannelDifference(*shown, *reference);
    // Both the read-back framebuffer and the window's screen capture may differ from the software
    // reference by at most 2 in any colour channel.
    EXPECT_LE(drawnDifference, 2);
    EXPECT_LE(shownDifference, 2);
    if (HasFailure() || KeepPictures()) {
        SavePicture(*reference, "reference");
        SavePicture(*drawn, "opengl");
        SavePicture(*shown, "window");
    }
}

// The Direct3D 8 software device's back buffer as an RGBA image.
RefCounterPtr<Image> DevicePicture(impl::DXRenderer& renderer, int width, int height) {
    RefCounterPtr<Image> image = new Image(width, height, PixelRGBA);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The device holds pixels in the X8R8G8B8 layout the tests request: red in bits 16 to
            // 23, green in bits 8 to 15, blue in the low byte; the casts keep one byte each, and
            // alpha is set to opaque.
            const std::uint32_t c = renderer.GetDevice().Pixel(static_cast<UINT>(x), static_cast<UINT>(y));
            std::uint8_t* p = image->GetPixelPtr(x, y);
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
            p[3] = 255;
        }
    }
    return image;
}

TEST_F(GLSceneTest, SpriteSceneMatchesTheDirect3DBackEnd) {
    const SpriteScene scene(Width, Height);
    RefCounterPtr<Image> opengl;
    const RefCounterPtr<Image> shown = PresentAndCapture([&] {
        scene.Draw(*m_renderer);
        opengl = ReadBack();
    });
    ASSERT_TRUE(shown);
    ASSERT_GE(test::VisiblePixels(*shown), Width * Height / 2) << "other windows hide this one";

    // The software Direct3D 8 device uses a 32-bit back buffer with an unused top byte for as long
    // as settings lives.
    const d3d8soft::ScopedSettings settings(test::DXTestSettings(D3DFMT_X8R8G8B8));
    test::DXTestDesktop desktop;
    RefCounterPtr<Window> window = new test::DXTestWindow(Width, Height);
    RefCounterPtr<impl::DXRenderer> direct3d = new impl::DXRenderer(window.Get(), desktop);
    // The same scene object is drawn again; Draw makes fresh textures and vertices through this
    // renderer's factory.
    scene.Draw(*direct3d);
    const RefCounterPtr<Image> software = DevicePicture(*direct3d, Width, Height);

    EXPECT_LE(test::MaxChannelDifference(*opengl, *software), 2);
    // What the X server shows of the window, against the software device.
    EXPECT_LE(test::MaxChannelDifference(*shown, *software), 2);
    if (HasFailure() || KeepPictures()) {
        SavePicture(*opengl, "opengl");
        SavePicture(*shown, "window");
        SavePicture(*software, "direct3d");
    }
}

// Hands one sprite quad to the primitive renderer as the batcher does, then draws it.
void DrawSpriteQuad(PrimitiveRenderer& primitives, const RectF& rect, const RenderState& state, int first) {
    // Four vertices of five floats each, the same 20-byte stride as the sprite renderer.
    float vertices[20];
    test::WriteSpriteQuad(vertices, rect);
    // The vertices are prepared in place before they are copied, and the 80 copied bytes fill
    // exactly the four locked vertices.
    primitives.PrepareVertices(vertices, 4, ColorOrderRGBA);
    void* store = primitives.LockVertices(first, 4, true);
    ASSERT_NE(store, nullptr);
    std::memcpy(store, vertices, sizeof vertices);
    primitives.UnlockVertices();
    primitives.DrawQuads(first, 4, state);
}

// Linear filtering, vertex colours, a turned and scaled sprite, an added
// colour, a tint and global alpha: both back ends agree but for edge pixels.
void DrawRichScene(Renderer& renderer) {
    RefCounterPtr<Texture> disc;
    RefCounterPtr<Texture> quadrants;
    // Only the scene's pictures are used here: Pictures[1] is the disc and Pictures[0] is the
    // quadrants; its sprites are never drawn.
    SpriteScene pictures(320, 240);
    renderer.GetGraphicFactory().CreateTexture(LeaveBlankAreas, pictures.Pictures[1], 1, disc);
    renderer.GetGraphicFactory().CreateTexture(LeaveBlankAreas, pictures.Pictures[0], 1, quadrants);
    RefCounterPtr<PrimitiveRenderer> coloured;
    // The coloured renderer uses the Direct3D test vertex format with its own size; 16 vertices
    // give four quad slots, of which 0 and 4 are used.
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(16, VertexFormatSize(test::kDXTestFormat), test::kDXTestFormat,
                                                         coloured);
    RefCounterPtr<PrimitiveRenderer> sprites;
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(64, SpriteStride, SpriteFormat, sprites);
    renderer.BeginFrame();
    renderer.ClearWhole(Background);
    RenderState state;
    InitRenderState(TextureFilterLinear, state);
    // A gradient of vertex colours without texture.
    std::vector<test::DXTestVertex> bar = test::DXTestQuad(10, 10, 150, 40, Color(255, 255, 0));
    // The quad starts yellow on every corner; taking red out of corners 1 and 2 and giving corner
    // 2 full blue turns it into a colour gradient.
    bar[1].rgba[0] = 0;
    bar[2].rgba[0] = 0;
    bar[2].rgba[2] = 255;
    test::DXTestDraw(*coloured, bar, state, 0);
    // Vertex colours over a texture.
    state.Textures[0] = quadrants;
    test::DXTestDraw(*coloured, test::DXTestQuad(120, 60, 152, 92, Color(128, 255, 255)), state, 4);
    // The disc three times its size, filtered.
    state.Textures[0] = disc;
    // 48 pixels are three times the disc's 16, so linear filtering has to blend between texels.
    DrawSpriteQuad(*sprites, RectF(170, 10, 218, 58), state, 0);
    // Quadrants with a colour added, then tinted and half transparent under global alpha.
    state.Textures[0] = quadrants;
    // The colour is added to the texels, while the following draw, with AddColor back at 0,
    // multiplies by it instead.
    state.AddColor = 1;
    state.Color = Color(60, 0, 90, 255);
    DrawSpriteQuad(*sprites, RectF(10, 60, 74, 124), state, 4);
    state.AddColor = 0;
    state.Color = Color(255, 200, 255, 200);
    // SetGlobalAlpha returns the value it replaces, which is restored right after the one quad, so
    // only that quad is drawn at half strength.
    const float previous = renderer.SetGlobalAlpha(0.5f);
    DrawSpriteQuad(*sprites, RectF(40, 90, 104, 154), state, 8);
    renderer.SetGlobalAlpha(previous);
    // Turned by 30 degrees about its centre and stretched.
    state.Color = Color(255, 255, 255, 255);
    state.Rotation = 30.0f;
    // The pivot and the scale centre are the middle of the quad (208..272, 128..192), so the
    // sprite turns and stretches about itself.
    state.RotationPivot = Vec2F(240.0f, 160.0f);
    state.Scale = Vec2F(1.5f, 1.0f);
    state.ScaleCenter = Vec2F(240.0f, 160.0f);
    DrawSpriteQuad(*sprites, RectF(208, 128, 272, 192), state, 12);
    renderer.EndDrawing();
}

TEST_F(GLSceneTest, FilteredColouredAndTurnedSpritesMatchTheDirect3DBackEnd) {
    DrawRichScene(*m_renderer);
    const RefCounterPtr<Image> opengl = ReadBack();

    const d3d8soft::ScopedSettings settings(test::DXTestSettings(D3DFMT_X8R8G8B8));
    test::DXTestDesktop desktop;
    RefCounterPtr<Window> window = new test::DXTestWindow(Width, Height);
    RefCounterPtr<impl::DXRenderer> direct3d = new impl::DXRenderer(window.Get(), desktop);
    DrawRichScene(*direct3d);
    const RefCounterPtr<Image> software = DevicePicture(*direct3d, Width, Height);

    // Around the turned, stretched sprite Direct3D's half-pixel shift, made
    // before the transform, moves edges and the filtered band a little.
    const RectI turned(160, 100, Width, Height);
    int apart = 0;
    int apartElsewhere = 0;
    int worst = 0;
    RefCounterPtr<Image> marks = SolidImage(Width, Height, Color(0, 0, 0, 255));
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const std::uint8_t* a = opengl->GetPixelPtr(x, y);
            const std::uint8_t* b = software->GetPixelPtr(x, y);
            int difference = 0;
            for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(a[c] - b[c]));
            worst = std::max(worst, difference);
            const bool nearTurned = x >= turned.left && y >= turned.top;
            // Outside that region a difference of more than 3 is already a failure.
            if (!nearTurned && difference > 3) ++apartElsewhere;
            // Anywhere, a difference above 8 counts as apart and is painted white in marks; at
            // most 1% of the pixels may be apart.
            if (difference > 8) {
                ++apart;
                std::memset(marks->GetPixelPtr(x, y), 255, 3);
            }
        }
    }
    EXPECT_EQ(apartElsewhere, 0);
    EXPECT_LE(apart, Width * Height / 100) << "worst channel difference " << worst;
    if (HasFailure() || KeepPictures()) {
        SavePicture(*opengl, "opengl");
        SavePicture(*software, "direct3d");
        SavePicture(*marks, "apart");
    }
}

} // namespace
} // namespace vux
