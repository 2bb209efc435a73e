#pragma once
// Helpers of the OpenGL back end's tests: a real SDL window made for OpenGL, back-buffer read-back, PNG files.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Color.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "display/image/Image.h"
#include "display/render/opengl/GLDriverHooks.h"
#include "display/render/opengl/GLRenderer.h"
#include "display/testing/ScreenLock.h"
#include "display/window/Window.h"

namespace vux::test {

// An X display to open windows on (the suites run under xvfb-run).
bool HasGLDisplay();

// A shown desktop window of the given client size, made for OpenGL as the
// renderer factory makes it when "Renderer/UseGL" is set (or a plain one).
RefCounterPtr<Window> CreateGLWindow(int width, int height, bool openGL = true);

// The current context's back buffer (or front buffer), `width` × `height`
// from the bottom-left, as an RGBA image whose first row is the top row.
RefCounterPtr<Image> ReadGLBuffer(int width, int height, bool front = false);

// What the X server shows of a window's client area: its screen contents,
// not a GL buffer. Test windows of parallel suites share one X screen, so
// the watch raises the window when made and notes the windows stacked above
// it then and at the capture; pixels they cover come back with alpha 0.
class WindowCapture {
public:
    // Before the window is presented to.
    explicit WindowCapture(Window& window);
    // Null when the window cannot be read.
    RefCounterPtr<Image> Take();
    // The X server asked the window to repaint part of itself since the watch
    // began: something covered it and left, and the capture shows damage.
    bool WasDamaged() const { return m_damaged; }

private:
    // Takes the window's pending expose events; true when there was one.
    bool TakeExposures();

    Window& m_window;
    std::vector<RectI> m_covered;
    bool m_damaged = false;
};

// Waits until the X server has done what was asked of the window so far
// (a resize is asynchronous).
void SyncWindow(Window& window);

// Pixels with alpha other than 0 (the ones a capture could see).
int VisiblePixels(const Image& image);

// Writes an RGBA or RGBX image as PNG; false when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

// The largest difference of any colour channel between two RGBA images of
// equal size, over the pixels both see (alpha not 0); -1 when the sizes or
// types differ.
int MaxChannelDifference(const Image& a, const Image& b);

// The RGBA pixel at (x, y).
std::uint32_t PixelAt(const Image& image, int x, int y);

// A solid picture of one colour.
RefCounterPtr<Image> SolidImage(int width, int height, const Color& color);

// Four vertices (x, y, z, u, v) of an axis-aligned sprite quad: top-left,
// top-right, bottom-right, bottom-left.
void WriteSpriteQuad(float* vertices, const RectF& rect, const RectF& uv = RectF(0.0f, 0.0f, 1.0f, 1.0f));

// A shown OpenGL window of Width × Height and its renderer, under the screen
// lock; the test is skipped without an X display.
class GLRendererFixture : public ::testing::Test {
protected:
    static constexpr int Width = 320;
    static constexpr int Height = 240;

    void SetUp() override;
    void TearDown() override;
    // Replaces the renderer by one with these driver hooks.
    void OpenRenderer(const impl::GLDriverHooks& hooks);
    // The back buffer as drawn so far.
    RefCounterPtr<Image> ReadBack() {
        m_renderer->MakeCurrent();
        return ReadGLBuffer(Width, Height);
    }
    // Draws a frame with `draw`, presents it and captures the window, again
    // (up to three times) when another window damaged it meanwhile.
    RefCounterPtr<Image> PresentAndCapture(const std::function<void()>& draw);
    // Saves the picture beside the test log as "<test name>-<suffix>.png".
    void SavePicture(const Image& image, const std::string& suffix);

    // Held while the window exists: no other suite's window covers it.
    std::unique_ptr<ScreenLock> m_screenLock;
    RefCounterPtr<Window> m_window;
    RefCounterPtr<impl::GLRenderer> m_renderer;
};

} // namespace vux::test
