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

#include <unistd.h>

#include "display/testing/ImageFixtures.h"
#include "display/window/Desktop.h"
#include "display/window/sdl/DisplaySystemSdl.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace vux::test {

bool HasGLDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

RefCounterPtr<Window> CreateGLWindow(int width, int height, bool openGL) {
    // One more hold on SDL's video, never released: the display system's
    // shut-down at exit would otherwise unload the X and GL libraries, and
    // their own leftovers would show as leaks without a library to name.
    static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)videoHeld;
    impl::DisplaySystemSdl& system = impl::DisplaySystemSdl::Instance();
    // The display system's extra window flags are shared state, so they are set just for this one
    // CreateNewWindow call and put back right after; only this window gets SDL_WINDOW_OPENGL.
    const Uint32 previous = system.GetExtraWindowFlags();
    if (openGL) system.SetExtraWindowFlags(previous | SDL_WINDOW_OPENGL);
    RefCounterPtr<Window> window =
        Desktop::Instance().CreateNewWindow(nullptr, VideoMode{width, height, 32}, false, false, L"OpenGL test");
    system.SetExtraWindowFlags(previous);
    // Suites run side by side on one 1280 x 1024 X screen: each window takes
    // a cell of its own around the edges, away from the centre where the
    // desktop places other suites' windows, so that captures see it.
    static const int cells[12][2] = {{0, 0},   {320, 0},   {640, 0}, {960, 0},   {0, 256},   {960, 256},
                                     {0, 512}, {960, 512}, {0, 784}, {320, 784}, {640, 784}, {960, 784}};
    static int created = 0;
    // The cell index is the process id plus the count of windows made so far, modulo 12. For
    // example, pid 1005 gives 1005 % 12 = 9, so the first window goes to {320, 784} and the next
    // to cell 10, {640, 784}.
    const auto cell = static_cast<std::size_t>((static_cast<int>(getpid()) + created++) % 12);
    // A null window, or one without a handle, is returned unmoved.
    if (window && window->GetHandle()) SDL_SetWindowPosition(window->GetHandle(), cells[cell][0], cells[cell][1]);
    return window;
}

RefCounterPtr<Image> ReadGLBuffer(int width, int height, bool front) {
    RefCounterPtr<Image> image = new Image(width, height, PixelRGBA);
    // Waits for all queued drawing to finish before the read.
    glFinish();
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    // Alignment 1 with row length 0 makes glReadPixels write rows of exactly width * 4 bytes,
    // which is the stride the flip below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->GetPixels());
    // OpenGL's rows run from the bottom.
    const auto row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps row y with row height - 1 - y. For height 5 this swaps 0 with 4 and 1 with 3, and row
    // 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = image->GetPixelPtr(0, y);
        std::uint8_t* bottom = image->GetPixelPtr(0, height - 1 - y);
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

namespace {

struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
};

// Returns false when the window has no handle, SDL gives no WM info, or the window runs under a
// windowing subsystem other than X11.
bool X11Of(Window& window, X11Window& x11) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window.GetHandle() == nullptr || !SDL_GetWindowWMInfo(window.GetHandle(), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    x11.display = info.info.x11.display;
    x11.window = info.info.x11.window;
    return true;
}

// Returning 0 swallows the error. Without this handler, Xlib's default handler would end the
// process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Viewable windows stacked above the window's top-level ancestor, in the
// window's own coordinates.
std::vector<RectI> CoveringRects(const X11Window& x11) {
    std::vector<RectI> rects;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    ::Window top = x11.window;
    // Climbs the parents until the next one is the root. `top` ends as the ancestor that the
    // root's stacking order lists.
    for (;;) {
        if (!XQueryTree(x11.display, top, &root, &parent, &children, &count)) return rects;
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        top = parent;
    }
    int ownX = 0;
    int ownY = 0;
    ::Window child = 0;
    // The window's origin in root coordinates. It is subtracted below so the covering rects are in
    // the window's own coordinates.
    XTranslateCoordinates(x11.display, x11.window, root, 0, 0, &ownX, &ownY, &child);
    if (!XQueryTree(x11.display, root, &root, &parent, &children, &count)) return rects;
    bool above = false;
    // XQueryTree lists the root's children from bottom to top, so only the children after `top`
    // are above it.
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == top) {
            above = true;
            continue;
        }
        XWindowAttributes attributes;
        if (!above || !XGetWindowAttributes(x11.display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        // X's width and height leave out the border, which lies on both sides. For example, x 100,
        // width 50 and border 1 give an exclusive right edge of 152 before ownX is subtracted.
        const int border = 2 * attributes.border_width;
        rects.emplace_back(attributes.x - ownX, attributes.y - ownY, attributes.x + attributes.width + border - ownX,
                           attributes.y + attributes.height + border - ownY);
    }
    if (children) XFree(children);
    return rects;
}

} // namespace

WindowCapture::WindowCapture(Window& window) : m_window(window) {
    X11Window x11;
    if (!X11Of(window, x11)) return;
    // Raises the window, then syncs and drains the expose events the raise caused, so they are not
    // counted as damage at Take. Covers are noted only after that.
    XRaiseWindow(x11.display, x11.window);
    XSync(x11.display, False);
    TakeExposures();
    m_covered = CoveringRects(x11);
}

bool WindowCapture::TakeExposures() {
    SDL_PumpEvents();
    const Uint32 id = SDL_GetWindowID(m_window.GetHandle());
    std::vector<SDL_Event> others;
    bool exposed = false;
    SDL_Event event;
    // Takes every window event from the queue. Events for other windows, or of other kinds, are
    // pushed back in their original order.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
        if (event.window.windowID == id && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            exposed = true;
        else
            others.push_back(event);
    }
    for (SDL_Event& other : others) SDL_PushEvent(&other);
    return exposed;
}

RefCounterPtr<Image> WindowCapture::Take() {
    X11Window x11;
    if (!X11Of(m_window, x11)) return nullptr;
    const VideoMode mode = m_window.GetMode();
    XSync(x11.display, False);
    // A window partly off the screen cannot be read: an error, not an exit.
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XImage* shot = XGetImage(x11.display, x11.window, 0, 0, static_cast<unsigned>(mode.Width),
                             static_cast<unsigned>(mode.Height), AllPlanes, ZPixmap);
    XSync(x11.display, False);
    XSetErrorHandler(previous);
    if (shot == nullptr) return nullptr;
    // Exposures since construction mean something drew over the window between the raise and this
    // read.
    m_damaged = TakeExposures();
    // Rects covering the window at construction and rects covering it now both hide pixels.
    std::vector<RectI> covered = m_covered;
    for (const RectI& rect : CoveringRects(x11)) covered.push_back(rect);

    RefCounterPtr<Image> image = new Image(mode.Width, mode.Height, PixelRGBA);
    // Channel bytes from the visual's masks, whatever their order.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // Shifts the mask down to its lowest set bit, then scales the field to 0 to 255. With mask
        // 0x1F, a value of 31 gives 255 and 16 gives 16 * 255 / 31 = 131. A zero mask gives 0.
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
            // Half-open test: a pixel on a rect's right or bottom edge stays visible.
            for (const RectI& rect : covered) {
                if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) p[3] = 0;
            }
        }
    }
    XDestroyImage(shot);
    return image;
}

void SyncWindow(Window& window) {
    X11Window x11;
    if (X11Of(window, x11)) XSync(x11.display, False);
}

int VisiblePixels(const Image& image) {
    // Images that are not RGBA count as having no visible pixels.
    if (image.PixelType != PixelRGBA) return 0;
    int visible = 0;
    for (std::size_t i = 3; i < image.Pixels.size(); i += 4) visible += image.Pixels[i] != 0 ? 1 : 0;
    return visible;
}

bool WritePng(const Image& image, const std::string& path) {
    if (image.PixelType != PixelRGBA && image.PixelType != PixelRGBX) return false;
    // An RGBX image is written as four channels too, so its X byte becomes the PNG's alpha.
    return stbi_write_png(path.c_str(), image.Width, image.Height, 4, image.GetPixels(), image.Width * 4) != 0;
}

int MaxChannelDifference(const Image& a, const Image& b) {
    // Also -1 when the images are the same type but not RGBA.
    if (a.Width != b.Width || a.Height != b.Height || a.PixelType != b.PixelType || a.PixelType != PixelRGBA) return -1;
    int worst = 0;
    for (std::size_t i = 0; i + 3 < a.Pixels.size(); i += 4) {
        // Pixels that either image hides are skipped, and alpha itself is never compared.
        if (a.Pixels[i + 3] == 0 || b.Pixels[i + 3] == 0) continue;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a.Pixels[i + c]) - int(b.Pixels[i + c])));
    }
    return worst;
}

std::uint32_t PixelAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.GetPixelPtr(x, y);
    // R is the highest byte. For example, opaque red (255, 0, 0, 255) gives 0xFF0000FF.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

RefCounterPtr<Image> SolidImage(int width, int height, const Color& color) {
    return PaintImage(width, height, [&color](int, int) { return color; });
}

void WriteSpriteQuad(float* vertices, const RectF& rect, const RectF& uv) {
    const float corners[4][4] = {{rect.left, rect.top, uv.left, uv.top},
                                 {rect.right, rect.top, uv.right, uv.top},
                                 {rect.right, rect.bottom, uv.right, uv.bottom},
                                 {rect.left, rect.bottom, uv.left, uv.bottom}};
    // Each corner writes five floats with z fixed at 0, so `vertices` must hold 20 floats.
    for (const auto& corner : corners) {
        *vertices++ = corner[0];
        *vertices++ = corner[1];
        *vertices++ = 0.0f;
        *vertices++ = corner[2];
        *vertices++ = corner[3];
    }
}

void GLRendererFixture::SetUp() {
    // GTEST_SKIP returns from SetUp, so no lock or window is taken.
    if (!HasGLDisplay()) GTEST_SKIP() << "No X display: run under xvfb-run.";
    // The lock is taken before the window exists. TearDown releases things in reverse: the
    // renderer, then the window, then the lock.
    m_screenLock = std::make_unique<ScreenLock>();
    m_window = CreateGLWindow(Width, Height);
    ASSERT_TRUE(m_window);
    m_renderer = new impl::GLRenderer(m_window.Get());
}

void GLRendererFixture::TearDown() {
    m_renderer = nullptr;
    m_window = nullptr;
    m_screenLock.reset();
}

void GLRendererFixture::OpenRenderer(const impl::GLDriverHooks& hooks) {
    // Drops the old renderer before the new one is made on the same window.
    m_renderer = nullptr;
    m_renderer = new impl::GLRenderer(m_window.Get(), hooks);
}

RefCounterPtr<Image> GLRendererFixture::PresentAndCapture(const std::function<void()>& draw) {
    RefCounterPtr<Image> shown;
    // Makes at most three attempts. If every capture was damaged or null, the last one is returned
    // anyway.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The watch is made before drawing each time, as WindowCapture needs, so its raise and
        // cover list come before the present.
        WindowCapture capture(*m_window);
        draw();
        m_renderer->Present();
        shown = capture.Take();
        if (shown && !capture.WasDamaged()) break;
    }
    return shown;
}

void GLRendererFixture::SavePicture(const Image& image, const std::string& suffix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised test names contain '/', which would otherwise make the file name a path into
    // directories.
    std::replace(name.begin(), name.end(), '/', '_');
    WritePng(image, name + "-" + suffix + ".png");
}

} // namespace vux::test
