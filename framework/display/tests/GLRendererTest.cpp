// The OpenGL renderer: texture-target choice, context creation and description, vertical sync, clear and viewport.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/MessageOf.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/Texture.h"
#include "display/render/TextureOptions.h"
#include "display/render/opengl/GLContext.h"
#include "display/render/opengl/GLRenderer.h"
#include "display/render/opengl/TextureTargetInfo.h"
#include "display/testing/GLTestSupport.h"
#include "display/testing/NullRenderWindow.h"
#include "display/window/Desktop.h"

namespace vux {
namespace {

using impl::GLDriverProbe;
using impl::GLRenderer;
using impl::TextureTargetInfo;
using test::GLRendererFixture;
using test::MessageOf;
using test::Narrow;
using test::PixelAt;

// Extensions and compression answers given by the test.
class TableProbe : public GLDriverProbe {
public:
    TableProbe(std::set<std::string> extensions, std::map<std::pair<GLenum, bool>, bool> compression)
        : m_extensions(std::move(extensions)), m_compression(std::move(compression)) {}

    // An extension is reported only when it is in the test's set.
    bool HasExtension(const char* name) override { return m_extensions.count(name) != 0; }
    bool ProbeCompression(GLenum target, bool powerOfTwo) override {
        // Each compression probe is recorded in order, so a test can check which targets were
        // asked about.
        Probes.emplace_back(target, powerOfTwo);
        const auto found = m_compression.find({target, powerOfTwo});
        // A pair that is not in the table answers false.
        return found != m_compression.end() && found->second;
    }

    // This holds the (target, power of two) pairs in the order they were probed.
    std::vector<std::pair<GLenum, bool>> Probes;

private:
    std::set<std::string> m_extensions;
    std::map<std::pair<GLenum, bool>, bool> m_compression;
};

constexpr GLenum Rect = GL_TEXTURE_RECTANGLE_ARB;
constexpr GLenum Tex2D = GL_TEXTURE_2D;

struct ChoiceCase {
    const char* Name;
    std::set<std::string> Extensions;
    std::map<std::pair<GLenum, bool>, bool> Compression;
    bool CompressionRequested;
    TextureTargetInfo Expected;
};

TEST(GLTextureTargetChoice, FollowsExtensionsAndProbes) {
    // The key is (target, power of two). Here only non-power-of-two rectangle textures compress.
    const std::map<std::pair<GLenum, bool>, bool> rectCompresses{{{Rect, false}, true}};
    // Here only power-of-two 2D textures compress.
    const std::map<std::pair<GLenum, bool>, bool> only2DCompresses{{{Tex2D, true}, true}};
    // In the "compression asked and 2D compresses" case, non-power-of-two is given up even though
    // the npot extension is present: only the power-of-two probe compresses. When compression is
    // not asked, npot is kept and compression is reported as not working.
    const ChoiceCase cases[] = {
        {"ARB rectangles that compress serve everything",
         {"GL_ARB_texture_rectangle"},
         rectCompresses,
         false,
         {Rect, 1, 1}},
        {"and compressed textures too", {"GL_ARB_texture_rectangle"}, rectCompresses, true, {Rect, 1, 1}},
        {"EXT rectangles count", {"GL_EXT_texture_rectangle"}, rectCompresses, false, {Rect, 1, 1}},
        {"NV rectangles count", {"GL_NV_texture_rectangle"}, rectCompresses, false, {Rect, 1, 1}},
        {"a rectangle probe without the extension is not asked", {}, rectCompresses, false, {Tex2D, 0, 0}},
        {"rectangles that do not compress: 2D, power of two", {"GL_ARB_texture_rectangle"}, {}, false, {Tex2D, 0, 0}},
        {"rectangles that do not compress: 2D, free sides with npot",
         {"GL_ARB_texture_rectangle", "GL_ARB_texture_non_power_of_two"},
         {},
         false,
         {Tex2D, 1, 0}},
        {"compression asked and 2D compresses",
         {"GL_ARB_texture_non_power_of_two"},
         only2DCompresses,
         true,
         {Tex2D, 0, 1}},
        {"compression not asked: the 2D probe does not matter",
         {"GL_ARB_texture_non_power_of_two"},
         only2DCompresses,
         false,
         {Tex2D, 1, 0}},
        {"compression asked, nothing compresses", {}, {}, true, {Tex2D, 0, 0}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TableProbe probe(c.Extensions, c.Compression);
        const TextureTargetInfo info = impl::ChooseTextureTarget(probe, c.CompressionRequested);
        EXPECT_EQ(info.Target, c.Expected.Target);
        EXPECT_EQ(info.NonPowerOfTwo, c.Expected.NonPowerOfTwo);
        EXPECT_EQ(info.CompressionWorks, c.Expected.CompressionWorks);
        // With no extensions, the rectangle target must never be probed. This makes the rectangle
        // probe depend on the extension being present.
        if (c.Extensions.empty()) {
            for (const auto& asked : probe.Probes) EXPECT_NE(asked.first, Rect);
        }
    }
}

std::vector<std::string> Lines(const std::wstring& text) {
    std::vector<std::string> lines;
    std::istringstream stream(Narrow(text));
    // getline drops the empty piece after the final newline, so a description ending in '\n' gives
    // no empty last line.
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

using GLRendererTest = GLRendererFixture;

TEST_F(GLRendererTest, DescribesTheDriverLineByLine) {
    EXPECT_EQ(Narrow(m_renderer->GetName()), "OpenGL");
    const std::wstring text = m_renderer->GetDescription();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), L'\n');
    const std::vector<std::string> lines = Lines(text);
    const std::vector<std::string> labels = {"OpenGL Vendor: ",
                                             "OpenGL Renderer: ",
                                             "OpenGL Version: ",
                                             "ARB_texture_rectangle: ",
                                             "EXT_texture_rectangle: ",
                                             "NV_texture_rectangle: ",
                                             "ARB_texture_non_power_of_two: ",
                                             "ARB_texture_compression: ",
                                             "EXT_texture_compression: ",
                                             "EXT_texture_compression_s3tc: ",
                                             "ARB_multitexture: ",
                                             "GL_TEXTURE_RECTANGLE_ARB NPOT Compression: ",
                                             "GL_TEXTURE_RECTANGLE_ARB POT Compression: ",
                                             "GL_TEXTURE_2D NPOT Compression: ",
                                             "GL_TEXTURE_2D POT Compression: ",
                                             "Selected texture target: "};
    // There are 16 lines: three free-text driver strings, twelve Yes/No answers (indices 3 to 14),
    // and the chosen target last.
    ASSERT_EQ(lines.size(), labels.size()) << Narrow(text);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        // rfind with position 0 succeeds only when the line starts with the label.
        ASSERT_EQ(lines[i].rfind(labels[i], 0), 0u) << lines[i];
        const std::string value = lines[i].substr(labels[i].size());
        if (i < 3)
            EXPECT_FALSE(value.empty());
        else if (i < 15)
            EXPECT_TRUE(value == "Yes" || value == "No") << value;
        else
            EXPECT_TRUE(value == "GL_TEXTURE_2D" || value == "GL_TEXTURE_RECTANGLE_ARB") << value;
    }
    // The description is printed so the real driver's answers show up in the test log.
    std::cout << Narrow(text);
}

TEST_F(GLRendererTest, DescriptionNamesTheTargetChosenWithoutCompression) {
    TableProbe probe({"GL_ARB_texture_rectangle", "GL_ARB_texture_compression"}, {{{Rect, false}, true}});
    impl::GLDriverHooks hooks;
    hooks.Probe = &probe;
    OpenRenderer(hooks);
    // Rectangles that compress without power of two are chosen whether compression is asked for or
    // not.
    EXPECT_EQ(m_renderer->GetTargetInfo(false).Target, Rect);
    EXPECT_EQ(m_renderer->GetTargetInfo(true).Target, Rect);
    const std::vector<std::string> lines = Lines(m_renderer->GetDescription());
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[3], "ARB_texture_rectangle: Yes");
    EXPECT_EQ(lines[4], "EXT_texture_rectangle: No");
    // The probe key (Rect, false) is the non-power-of-two case, so NPOT shows "Yes" and POT shows
    // "No".
    EXPECT_EQ(lines[11], "GL_TEXTURE_RECTANGLE_ARB NPOT Compression: Yes");
    EXPECT_EQ(lines[12], "GL_TEXTURE_RECTANGLE_ARB POT Compression: No");
    EXPECT_EQ(lines[15], "Selected texture target: GL_TEXTURE_RECTANGLE_ARB");
}

TEST_F(GLRendererTest, ContextNeedsANativeWindowMadeForOpenGL) {
    RefCounterPtr<Window> noNative = new test::NullRenderWindow(64, 64);
    // A window with no native device cannot get a device context, and constructing the renderer
    // throws with this message.
    EXPECT_EQ(MessageOf([&] { RefCounterPtr<GLRenderer> renderer = new GLRenderer(noNative.Get()); }),
              "Failed to get window device context.");

    // A native window created with false as its last argument gets as far as the pixel format and
    // fails there.
    RefCounterPtr<Window> plain = test::CreateGLWindow(64, 64, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(MessageOf([&] { RefCounterPtr<GLRenderer> renderer = new GLRenderer(plain.Get()); }),
              "Failed to set pixel format for device context -- cannot create OpenGL context.");
}

TEST_F(GLRendererTest, ContextOnAnotherNativeWindowSharesTheObjects) {
    RefCounterPtr<Window> second = test::CreateGLWindow(64, 48);
    ASSERT_TRUE(second);
    impl::GLContext context;
    context.Attach(*m_window);
    ASSERT_TRUE(context.IsValid());
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // This remembers the first context and the texture made in it.
    const SDL_GLContext first = context.GetContext();

    // Attaching the same window again must not replace its context.
    context.Attach(*m_window);
    EXPECT_EQ(context.GetContext(), first) << "the same native window keeps its context";
    context.Attach(*second);
    EXPECT_NE(context.GetContext(), first);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), context.GetContext());
    // The texture name from the first context is still valid in the new current context, which
    // shows the two share objects.
    EXPECT_EQ(glIsTexture(name), GL_TRUE) << "textures survive a new context";
    glDeleteTextures(1, &name);
    context.Destroy();
    EXPECT_FALSE(context.IsValid());
}

TEST_F(GLRendererTest, VerticalSyncGoesThroughTheSwapInterval) {
    // The real driver: whether it has swap control or not, nothing fails.
    EXPECT_NO_THROW(m_renderer->SetVerticalSync(true));
    EXPECT_NO_THROW(m_renderer->SetVerticalSync(false));

    std::vector<int> asked;
    int answer = 0;
    impl::GLDriverHooks hooks;
    // The hook records every interval asked for and returns `answer`, so the test can make the
    // driver's reply fail.
    hooks.SwapInterval = [&](int interval) {
        asked.push_back(interval);
        return answer;
    };
    OpenRenderer(hooks);
    m_renderer->SetVerticalSync(true);
    m_renderer->SetVerticalSync(false);
    // A reply of -1 is a failure from the swap-interval hook. SetVerticalSync must still not
    // throw.
    answer = -1;
    EXPECT_NO_THROW(m_renderer->SetVerticalSync(true));
    EXPECT_EQ(asked, (std::vector<int>{1, 0, 1}));
}

constexpr Color Black{0, 0, 0, 255};
constexpr Color Red{255, 0, 0, 255};
constexpr Color Blue{0, 0, 255, 255};

std::uint32_t Rgba(const Color& c) {
    // The colour is packed with r in the top byte and alpha in the lowest byte, to compare with
    // PixelAt.
    return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) | c.a;
}

// A viewport in fractions of the target.
void PlaceViewport(Viewport& viewport, const RectF& relative) {
    viewport.Relative = true;
    viewport.RelativeRect = relative;
    // Firing ViewportChanged lets the viewport's event sinks see the new rectangle.
    viewport.FireEvent(&ViewportEventSink::ViewportChanged, viewport);
}

struct ViewportCase {
    const char* Name;
    RectF Relative;
    Vec2F Offset;
    RectI Inside; // pixels of the window, top-left origin, expected blue
};

TEST_F(GLRendererTest, ClearFillsOnlyTheViewport) {
    const ViewportCase cases[] = {
        {"whole window", {0.0f, 0.0f, 1.0f, 1.0f}, {}, {0, 0, Width, Height}},
        {"top-left quarter, starting at the origin", {0.0f, 0.0f, 0.5f, 0.5f}, {}, {0, 0, Width / 2, Height / 2}},
        {"inner rectangle", {0.25f, 0.5f, 0.75f, 1.0f}, {}, {Width / 4, Height / 2, Width * 3 / 4, Height}},
        {"left half shifted by a quarter of its width",
         {0.0f, 0.0f, 0.5f, 1.0f},
         {-0.25f, 0.0f},
         {Width / 8, 0, Width / 2 + Width / 8, Height}},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Viewport& viewport = m_renderer->GetWorldProjection().GetViewport();
        m_renderer->SetViewportOffset(Vec2F());
        // Each case starts from the full viewport and no offset, so the black clear covers the
        // whole window.
        PlaceViewport(viewport, RectF(0.0f, 0.0f, 1.0f, 1.0f));
        m_renderer->BeginFrame();
        m_renderer->Clear(Black);
        PlaceViewport(viewport, c.Relative);
        m_renderer->SetViewportOffset(c.Offset);
        m_renderer->Clear(Blue);
        const RefCounterPtr<Image> picture = ReadBack();
        int wrong = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const bool inside =
                    x >= c.Inside.left && x < c.Inside.right && y >= c.Inside.top && y < c.Inside.bottom;
                if (PixelAt(*picture, x, y) != Rgba(inside ? Blue : Black)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        if (wrong != 0) SavePicture(*picture, "viewport");
        m_renderer->EndDrawing();
        m_renderer->Present();
    }
    // The renderer is left with no viewport offset.
    m_renderer->SetViewportOffset(Vec2F());
}

TEST_F(GLRendererTest, EveryWindowFrameBeginsOnAWhollyClearedWindow) {
    Viewport& viewport = m_renderer->GetWorldProjection().GetViewport();
    PlaceViewport(viewport, RectF(0.0f, 0.0f, 1.0f, 1.0f));
    m_renderer->BeginFrame();
    m_renderer->Clear(Blue);
    m_renderer->EndDrawing();
    m_renderer->Present();
    // Screens of a letter-boxed picture draw only inside its viewport.
    PlaceViewport(viewport, RectF(0.25f, 0.0f, 0.75f, 1.0f));
    m_renderer->BeginFrame();
    const RefCounterPtr<Image> picture = ReadBack();
    int stale = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (PixelAt(*picture, x, y) != Rgba(Black)) ++stale;
    // BeginFrame must clear the whole window to black, not just the new viewport. Otherwise the
    // last frame's blue would be left outside it.
    EXPECT_EQ(stale, 0);
    if (stale != 0) SavePicture(*picture, "cleared");
    // The frame's own clears stay inside the viewport.
    m_renderer->Clear(Blue);
    const RefCounterPtr<Image> drawn = ReadBack();
    // Pixel x = 0 lies left of the viewport, which starts at Width / 4, so the frame's own clear
    // leaves it black.
    EXPECT_EQ(PixelAt(*drawn, 0, Height / 2), Rgba(Black));
    EXPECT_EQ(PixelAt(*drawn, Width / 2, Height / 2), Rgba(Blue));
    m_renderer->EndDrawing();
    m_renderer->Present();
    // The full viewport is set back for the tests that follow.
    PlaceViewport(viewport, RectF(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(GLRendererTest, PresentShowsTheFrameInTheWindow) {
    std::int32_t frame = 0;
    // PresentAndCapture runs the drawing, presents it, and returns what the window shows.
    const RefCounterPtr<Image> shown = PresentAndCapture([&] {
        PlaceViewport(m_renderer->GetWorldProjection().GetViewport(), RectF(0.0f, 0.0f, 1.0f, 1.0f));
        m_renderer->BeginFrame();
        m_renderer->Clear(Red);
        PlaceViewport(m_renderer->GetWorldProjection().GetViewport(), RectF(0.5f, 0.5f, 1.0f, 1.0f));
        m_renderer->Clear(Blue);
        m_renderer->EndDrawing();
        frame = m_renderer->FrameNumber;
    });
    // Presenting advances FrameNumber by exactly one.
    EXPECT_EQ(m_renderer->FrameNumber, frame + 1);
    ASSERT_TRUE(shown);
    RefCounterPtr<Image> expected = test::SolidImage(Width, Height, Red);
    // The expected picture is red, with blue in the bottom-right quarter starting at (Width / 2,
    // Height / 2). This matches the relative viewport from 0.5 to 1.
    Image::CopyRect(RectI(0, 0, Width / 2, Height / 2), *expected, *test::SolidImage(Width / 2, Height / 2, Blue),
                    Width / 2, Height / 2);
    // If less than half the window is visible, the comparison below means nothing.
    ASSERT_GE(test::VisiblePixels(*shown), Width * Height / 2) << "other windows hide this one";
    EXPECT_EQ(test::MaxChannelDifference(*shown, *expected), 0);
    if (HasFailure()) SavePicture(*shown, "window");
}

TEST_F(GLRendererTest, WindowResizeMovesViewportAndProjection) {
    m_window->SetMode(VideoMode{200, 150, 32}, false);
    // SyncWindow is called before the new mode is checked and drawn into.
    test::SyncWindow(*m_window);
    ASSERT_EQ(m_window->GetMode().Width, 200);
    m_renderer->BeginFrame();
    m_renderer->Clear(Blue);
    // A block in the new bottom-right corner of the world: rows count from
    // the bottom of the new size.
    RefCounterPtr<PrimitiveRenderer> primitives;
    m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, 12, VertexPosition, primitives);
    const float corners[4][3] = {{180, 130, 0}, {200, 130, 0}, {200, 150, 0}, {180, 150, 0}};
    std::memcpy(primitives->LockVertices(0, 4, false), corners, sizeof corners);
    RenderState state;
    state.Color = Red;
    primitives->DrawQuads(0, 4, state);
    m_renderer->MakeCurrent();
    // The buffer is read at the new 200 × 150 size after the context is made current.
    const RefCounterPtr<Image> picture = test::ReadGLBuffer(200, 150);
    // The corner block covers x 180 to 200 and y 130 to 150. Pixel (190, 140) is inside it. Pixels
    // (170, 140) and (190, 120) lie just left of it and just above it.
    EXPECT_EQ(PixelAt(*picture, 190, 140), Rgba(Red));
    EXPECT_EQ(PixelAt(*picture, 170, 140), Rgba(Blue));
    EXPECT_EQ(PixelAt(*picture, 190, 120), Rgba(Blue));
    EXPECT_EQ(PixelAt(*picture, 10, 10), Rgba(Blue));
}

TEST_F(GLRendererTest, FullScreenChangeKeepsTexturesAndState) {
    RefCounterPtr<Texture> texture;
    m_renderer->GetGraphicFactory().CreateTexture(LeaveBlankAreas, test::SolidImage(16, 16, Red), 1, texture);
    // Both the size and full-screen flags are passed together to this change.
    m_renderer->OnWindowChanged(*m_window, WindowChangedSize | WindowChangedFullScreen);
    RefCounterPtr<Image> back;
    // The red pixels must still read back after the change, which shows the texture survived it.
    ASSERT_TRUE(texture->ReadFrameImage(0, back, RectI()));
    EXPECT_EQ(PixelAt(*back, 5, 5), Rgba(Red));
    m_renderer->BeginFrame();
    m_renderer->Clear(Blue);
    // Clearing still works after the change, shown by the blue centre pixel.
    EXPECT_EQ(PixelAt(*ReadBack(), Width / 2, Height / 2), Rgba(Blue));
}

} // namespace
} // namespace vux
