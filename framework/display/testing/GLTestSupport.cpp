// The OpenGL tests' window, read-back and PNG helpers.

#include "display/testing/GLTestSupport.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "display/window/Desktop.h"
#include "display/window/sdl/DisplaySystemSdl.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace vux::testing {

bool HasGLDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

RefCounterPtr<Window> CreateGLWindow(int width, int height) {
    // One more hold on SDL's video, never released: the display system's
    // shut-down at exit would otherwise unload the X and GL libraries, and
    // their own leftovers would show as leaks without a library to name.
    static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)videoHeld;
    impl::DisplaySystemSdl& system = impl::DisplaySystemSdl::Instance();
    const Uint32 previous = system.GetExtraWindowFlags();
    system.SetExtraWindowFlags(previous | SDL_WINDOW_OPENGL);
    RefCounterPtr<Window> window =
        Desktop::Instance().CreateNewWindow(nullptr, VideoMode{width, height, 32}, false, false, L"OpenGL test");
    system.SetExtraWindowFlags(previous);
    return window;
}

RefCounterPtr<Image> ReadGLBuffer(int width, int height, bool front) {
    RefCounterPtr<Image> image = new Image(width, height, PixelRGBA);
    glFinish();
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->GetPixels());
    // OpenGL's rows run from the bottom.
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = image->GetPixelPtr(0, y);
        std::uint8_t* bottom = image->GetPixelPtr(0, height - 1 - y);
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

RefCounterPtr<Image> CaptureWindow(Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window.GetHandle() == nullptr || !SDL_GetWindowWMInfo(window.GetHandle(), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    Display* display = info.info.x11.display;
    const VideoMode mode = window.GetMode();
    XSync(display, False);
    XImage* shot = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(mode.Width),
                             static_cast<unsigned>(mode.Height), AllPlanes, ZPixmap);
    if (shot == nullptr) return nullptr;
    RefCounterPtr<Image> image = new Image(mode.Width, mode.Height, PixelRGBA);
    // Channel bytes from the visual's masks, whatever their order.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<std::uint8_t>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
    };
    for (int y = 0; y < mode.Height; ++y) {
        for (int x = 0; x < mode.Width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            std::uint8_t* p = image->GetPixelPtr(x, y);
            p[0] = channel(pixel, shot->red_mask);
            p[1] = channel(pixel, shot->green_mask);
            p[2] = channel(pixel, shot->blue_mask);
            p[3] = 255;
        }
    }
    XDestroyImage(shot);
    return image;
}

bool WritePng(const Image& image, const std::string& path) {
    if (image.PixelType != PixelRGBA && image.PixelType != PixelRGBX) return false;
    return stbi_write_png(path.c_str(), image.Width, image.Height, 4, image.GetPixels(), image.Width * 4) != 0;
}

int MaxChannelDifference(const Image& a, const Image& b) {
    if (a.Width != b.Width || a.Height != b.Height || a.PixelType != b.PixelType || a.PixelType != PixelRGBA) return -1;
    int worst = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        worst = std::max(worst, std::abs(int(a.Pixels[i]) - int(b.Pixels[i])));
    }
    return worst;
}

std::uint32_t PixelAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.GetPixelPtr(x, y);
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

RefCounterPtr<Image> SolidImage(int width, int height, const Color& color) {
    RefCounterPtr<Image> image = new Image(width, height, PixelRGBA);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image->GetPixelPtr(x, y);
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = color.a;
        }
    }
    return image;
}

void WriteSpriteQuad(float* vertices, const RectF& rect, const RectF& uv) {
    const float corners[4][4] = {{rect.left, rect.top, uv.left, uv.top},
                                 {rect.right, rect.top, uv.right, uv.top},
                                 {rect.right, rect.bottom, uv.right, uv.bottom},
                                 {rect.left, rect.bottom, uv.left, uv.bottom}};
    for (const auto& corner : corners) {
        *vertices++ = corner[0];
        *vertices++ = corner[1];
        *vertices++ = 0.0f;
        *vertices++ = corner[2];
        *vertices++ = corner[3];
    }
}

void GLRendererFixture::SetUp() {
    if (!HasGLDisplay()) GTEST_SKIP() << "No X display: run under xvfb-run.";
    m_window = CreateGLWindow(Width, Height);
    ASSERT_TRUE(m_window);
    m_renderer = new impl::GLRenderer(m_window.Get());
}

void GLRendererFixture::TearDown() {
    m_renderer = nullptr;
    m_window = nullptr;
}

void GLRendererFixture::OpenRenderer(const impl::GLDriverHooks& hooks) {
    m_renderer = nullptr;
    m_renderer = new impl::GLRenderer(m_window.Get(), hooks);
}

void GLRendererFixture::SavePicture(const Image& image, const std::string& suffix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    WritePng(image, name + "-" + suffix + ".png");
}

} // namespace vux::testing
