// Test support for the Direct3D 8 back end: a desktop that names one monitor, a window whose cursor
// requests can be set, and a renderer on the headless software device with quads drawn through it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Direct3DDevice8.h"
#include "SoftSettings.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/testing/NullRenderWindow.h"
#include "display/window/Desktop.h"

namespace vux::test {

// A monitor with a settable handle and a fixed 1024 x 768, 32-bit mode; the renderer matches the
// handle against each adapter's monitor to pick its adapter.
class DXTestMonitor : public Monitor {
public:
    explicit DXTestMonitor(int handle) : m_handle(handle) {}
    int GetHandle() override { return m_handle; }
    std::wstring GetId() override { return L"test"; }
    bool IsAttached() override { return true; }
    VideoMode GetCurrentMode() override { return VideoMode{1024, 768, 32}; }
    // Lists only the current mode.
    void GetModes(std::vector<VideoMode>& modes) override { modes = {GetCurrentMode()}; }
    RectI GetClientArea() override { return RectI(0, 0, 1024, 768); }

private:
    int m_handle;
};

// Every window is shown by the monitor of MonitorHandle.
class DXTestDesktop : public Desktop {
public:
    // Builds a new monitor on every call with the handle at that moment, so changing MonitorHandle
    // between calls moves the window to another monitor.
    RefCounterPtr<Monitor> GetPrimaryMonitor() override { return new DXTestMonitor(MonitorHandle); }
    void GetMonitors(std::vector<RefCounterPtr<Monitor>>& monitors) override { monitors = {GetPrimaryMonitor()}; }
    RefCounterPtr<Monitor> GetMonitorOfWindow(Window&) override { return new DXTestMonitor(MonitorHandle); }
    // Window creation is not supported here; it returns null.
    RefCounterPtr<Window> CreateNewWindow(Monitor*, const VideoMode&, bool, bool, const std::wstring&) override {
        return nullptr;
    }
    RefCounterPtr<Window> CreateAlienWindow(WindowHandle) override { return nullptr; }

    // The default 0 matches the single adapter that DXTestSettings puts on monitor 0.
    int MonitorHandle = 0;
};

// A window whose IsCursorShown answer is set by tests through CursorShown.
class DXTestWindow : public NullRenderWindow {
public:
    using NullRenderWindow::NullRenderWindow;
    bool IsCursorShown() override { return CursorShown; }
    bool CursorShown = false;
};

// One adapter on monitor 0 whose mode has the given format.
inline d3d8soft::Settings DXTestSettings(D3DFORMAT format = D3DFMT_A8R8G8B8) {
    d3d8soft::Settings settings;
    // Mode 1024 x 768 at 60 with the given format, which the renderer's back buffer format
    // follows.
    settings.adapters = {{0, "Software adapter", {1024, 768, 60, format}}};
    return settings;
}

// Vertex of the format position | colour | stage-0 coordinates, colour bytes red first.
struct DXTestVertex {
    // Field order must match kDXTestFormat, because DXTestDraw copies these structs into the
    // vertex store byte for byte.
    float x, y, z;
    std::uint8_t rgba[4];
    float u, v;
};
inline constexpr std::int32_t kDXTestFormat = VertexPosition | VertexColor | VertexTexture0;

// Corners top-left, top-right, bottom-right, bottom-left.
inline std::vector<DXTestVertex> DXTestQuad(float left, float top, float right, float bottom,
                                            Color color = Color(255, 255, 255, 255)) {
    // Every corner gets the same colour; texture coordinates run from (0, 0) at the top left to
    // (1, 1) at the bottom right.
    const DXTestVertex base{0, 0, 0, {color.r, color.g, color.b, color.a}, 0, 0};
    std::vector<DXTestVertex> quad(4, base);
    quad[0].x = left, quad[0].y = top, quad[0].u = 0, quad[0].v = 0;
    quad[1].x = right, quad[1].y = top, quad[1].u = 1, quad[1].v = 0;
    quad[2].x = right, quad[2].y = bottom, quad[2].u = 1, quad[2].v = 1;
    quad[3].x = left, quad[3].y = bottom, quad[3].u = 0, quad[3].v = 1;
    return quad;
}

// Hands the vertices to the primitive renderer as the batcher does, then draws them.
inline void DXTestDraw(PrimitiveRenderer& primitives, std::vector<DXTestVertex> vertices, const RenderState& state,
                       int first = 0) {
    const int count = static_cast<int>(vertices.size());
    // Tells the renderer the colours are stored red first, before locking, as the batcher does.
    primitives.PrepareVertices(vertices.data(), count, ColorOrderRGBA);
    // Locks count vertices starting at index first, so callers can place quads at different
    // offsets in the store.
    void* store = primitives.LockVertices(first, count, false);
    // In this void helper a null store fails the test and returns without drawing.
    ASSERT_NE(store, nullptr);
    std::memcpy(store, vertices.data(), vertices.size() * sizeof(DXTestVertex));
    primitives.UnlockVertices();
    // Draws count vertices as quads, four per quad.
    primitives.DrawQuads(first, count, state);
}

class DXRendererFixture : public ::testing::Test {
protected:
    // m_settings is in force for the fixture's lifetime; tests needing other settings assign
    // d3d8soft::CurrentSettings() before calling MakeRenderer.
    explicit DXRendererFixture(D3DFORMAT format = D3DFMT_A8R8G8B8) : m_settings(DXTestSettings(format)) {}

    // Each call makes a new window and renderer; tests that build a second renderer release the
    // first one beforehand.
    void MakeRenderer(int width = 64, int height = 48) {
        m_window = new DXTestWindow(width, height);
        m_renderer = new impl::DXRenderer(m_window.Get(), m_desktop);
    }

    IDirect3DDevice8& Device() { return m_renderer->GetDevice(); }
    // Reads the device's colour buffer as 0xAARRGGBB, the form the tests compare against.
    std::uint32_t Pixel(int x, int y) { return Device().Pixel(static_cast<UINT>(x), static_cast<UINT>(y)); }
    // Counts pixels in the whole colour buffer that differ from background.
    int CountOtherThan(std::uint32_t background) {
        int n = 0;
        for (std::uint32_t p : Device().Colors().pixels) n += p != background ? 1 : 0;
        return n;
    }
    // A primitive renderer holding capacity vertices of the given format, sized by
    // VertexFormatSize.
    RefCounterPtr<PrimitiveRenderer> MakePrimitives(int capacity = 64, std::int32_t format = kDXTestFormat) {
        RefCounterPtr<PrimitiveRenderer> primitives;
        m_renderer->GetGraphicFactory().CreatePrimitiveRenderer(capacity, VertexFormatSize(format), format, primitives);
        return primitives;
    }

    // Declared first, so it is built before the renderer and destroyed after it.
    d3d8soft::ScopedSettings m_settings;
    DXTestDesktop m_desktop;
    RefCounterPtr<DXTestWindow> m_window;
    RefCounterPtr<impl::DXRenderer> m_renderer;
};

} // namespace vux::test
