// The Direct3D 8 renderer: device creation for the window, resets, viewport, projection, clear and present.
#include "display/render/d3d8/DXRenderer.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "D3DX8.h"
#include "Direct3D8.h"
#include "Direct3DDevice8.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/System.h"
#include "display/render/d3d8/DXError.h"
#include "display/render/d3d8/DXRenderTargets.h"

namespace vux::impl {

namespace {

// A reset that keeps failing while the device waits for it becomes an error after this long.
constexpr double kResetGiveUpSeconds = 60.0;

} // namespace

DXRenderer::DXRenderer(Window* window) : DXRenderer(window, Desktop::Instance()) {}

// The window target is made first because LoadViewport and LoadProjection size themselves from the
// current target.
DXRenderer::DXRenderer(Window* window, Desktop& desktop) : Renderer(window), m_desktop(desktop), m_factory(*this) {
    m_windowTarget = new DXWindowRenderTarget(*this);
    m_currentTarget = m_windowTarget;
    m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!m_d3d) throw Exception(L"Failed to create instance of IDirect3D8.");
    // The device must exist before the viewport is loaded, since LoadViewport reads the device's
    // present parameters.
    CreateDevice();
    LoadViewport();
    LoadProjection();
}

// Released in dependency order: the targets first, then the device, then the Direct3D object that
// created the device.
DXRenderer::~DXRenderer() {
    m_currentTarget = nullptr;
    m_windowTarget = nullptr;
    m_device.reset();
    m_d3d.reset();
}

int DXRenderer::FindAdapter() {
    RefCounterPtr<Monitor> monitor = m_desktop.GetMonitorOfWindow(GetWindow());
    // When the desktop finds no monitor for the window, the handle compared against the adapters
    // is -1.
    const HMONITOR handle = monitor ? monitor->GetHandle() : -1;
    const UINT count = m_d3d->GetAdapterCount();
    for (UINT i = 0; i < count; ++i) {
        // The first adapter whose monitor matches wins; -1 means no adapter matched.
        if (m_d3d->GetAdapterMonitor(i) == handle) return static_cast<int>(i);
    }
    return -1;
}

D3DPRESENT_PARAMETERS DXRenderer::MakePresentParameters(int adapter) {
    D3DDISPLAYMODE mode;
    const HRESULT hr = m_d3d->GetAdapterDisplayMode(static_cast<UINT>(adapter), &mode);
    if (FAILED(hr)) ThrowDXError(L"Cannot get adapter display mode.", hr);
    Window& window = GetWindow();
    // Exclusive full screen is used only when the window is full screen and the cursor is hidden;
    // a shown cursor keeps the device windowed.
    bool windowed = !window.IsFullScreen() || window.IsCursorShown();
    // A full-screen window that moved to a monitor of another adapter stays windowed on this device.
    if (m_device && !windowed && FindAdapter() != adapter) windowed = true;
    const VideoMode size = window.GetMode();
    D3DPRESENT_PARAMETERS pp;
    pp.hDeviceWindow = window.GetHandle();
    pp.BackBufferFormat = mode.Format;
    pp.BackBufferCount = 1;
    // Negative window sizes are clamped to zero before the unsigned cast.
    pp.BackBufferWidth = static_cast<UINT>(std::max(size.Width, 0));
    pp.BackBufferHeight = static_cast<UINT>(std::max(size.Height, 0));
    pp.Windowed = windowed ? 1 : 0;
    pp.FullScreen_RefreshRateInHz = 0;
    // Trace: with vertical sync on, a windowed device gets COPY_VSYNC with the default interval
    // and a full-screen one gets DISCARD with interval ONE; with it off, full screen presents
    // immediately.
    if (m_verticalSync) {
        pp.SwapEffect = windowed ? D3DSWAPEFFECT_COPY_VSYNC : D3DSWAPEFFECT_DISCARD;
        pp.FullScreen_PresentationInterval = windowed ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_ONE;
    } else {
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.FullScreen_PresentationInterval = windowed ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    return pp;
}

void DXRenderer::CreateDevice() {
    m_adapter = FindAdapter();
    // With no matching adapter, the first adapter is used.
    if (m_adapter < 0) m_adapter = 0;
    const auto adapter = static_cast<UINT>(m_adapter);
    D3DPRESENT_PARAMETERS pp = MakePresentParameters(m_adapter);
    // The hardware device type is checked with the display format used both as adapter format and
    // back buffer format, in the chosen windowed or full-screen mode.
    HRESULT hr = m_d3d->CheckDeviceType(adapter, D3DDEVTYPE_HAL, pp.BackBufferFormat, pp.BackBufferFormat, pp.Windowed);
    if (FAILED(hr)) ThrowDXError(L"Device type (IDirect3DDevice8::CheckDeviceType) is not supported.", hr);
    // Vertex processing is tried from hardware through mixed to software, and the first device
    // that is created stops the loop.
    for (DWORD behaviour :
         {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        // Each attempt gets a fresh copy of the parameters, because device creation may write back
        // into the structure it is given.
        D3DPRESENT_PARAMETERS attempt = pp;
        hr = m_d3d->CreateDevice(adapter, D3DDEVTYPE_HAL, GetWindow().GetHandle(), behaviour, &attempt, &m_device);
        if (SUCCEEDED(hr)) break;
    }
    // hr holds the result of the last attempt, so this throws only when all three kinds failed.
    if (FAILED(hr)) ThrowDXError(L"Failed to create Direct3D device (IDirect3DDevice8).", hr);
    hr = m_device->GetDeviceCaps(&m_caps);
    if (FAILED(hr)) ThrowDXError(L"Failed to get device caps (IDirect3DDevice8::GetDeviceCaps).", hr);
    SetDefaultStates();
    // Trace: caps with POW2 and NONPOW2CONDITIONAL both set give m_nonPowerOfTwo false and
    // m_nonPowerOfTwoConditional true; caps without POW2 give true for both.
    m_nonPowerOfTwo = (m_caps.TextureCaps & D3DPTEXTURECAPS_POW2) == 0;
    m_nonPowerOfTwoConditional = m_nonPowerOfTwo || (m_caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    const auto offered = [&](D3DFORMAT format) {
        return SUCCEEDED(
            m_d3d->CheckDeviceFormat(adapter, D3DDEVTYPE_HAL, pp.BackBufferFormat, 0, D3DRTYPE_TEXTURE, format));
    };
    // Block formats count as offered only when both DXT1 and DXT3 textures are accepted on the
    // back buffer format.
    m_blockFormats = offered(D3DFMT_DXT1) && offered(D3DFMT_DXT3);
    D3DADAPTER_IDENTIFIER8 identifier;
    // The description is matched case-sensitively as a substring of the adapter's name.
    if (SUCCEEDED(m_d3d->GetAdapterIdentifier(adapter, D3DENUM_NO_WHQL_LEVEL, &identifier)) &&
        std::strstr(identifier.Description, "UniChrome") != nullptr) {
        // These adapters claim textures of any size and draw them wrongly.
        m_nonPowerOfTwo = false;
        m_nonPowerOfTwoConditional = false;
    }
}

void DXRenderer::SetDefaultStates() {
    // A reset drops render states, so ResetDevice calls this again; it turns off depth testing,
    // lighting, culling and the wrap modes of all eight texture coordinate sets.
    m_device->SetRenderState(D3DRS_ZENABLE, 0);
    m_device->SetRenderState(D3DRS_LIGHTING, 0);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    for (DWORD wrap = D3DRS_WRAP0; wrap <= D3DRS_WRAP7; ++wrap) {
        m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(wrap), 0);
    }
}

void DXRenderer::ResetDevice() {
    // Read before the lost event fires: it tells a device that is ready for reset apart from one
    // that is still lost.
    const bool notReset = m_device->TestCooperativeLevel() == D3DERR_DEVICENOTRESET;
    // Sinks release their default-pool resources here, before Reset, because a reset fails while
    // such resources are still held.
    EventSourceT<DXRendererEventSink>::FireEvent(&DXRendererEventSink::OnDeviceLost, *this);
    // The parameters are rebuilt from the current window and vertical-sync choice on the stored
    // adapter, so a reset also applies mode changes without choosing a new adapter.
    D3DPRESENT_PARAMETERS pp = MakePresentParameters(m_adapter);
    const HRESULT hr = m_device->Reset(&pp);
    if (SUCCEEDED(hr)) {
        SetDefaultStates();
        EventSourceT<DXRendererEventSink>::FireEvent(&DXRendererEventSink::OnDeviceReset, *this);
        // The viewport and projection are loaded again after a successful reset, since the device
        // state they set was dropped by it.
        LoadViewport();
        LoadProjection();
        m_resetFailingSince = -1.0;
        return;
    }
    if (!notReset) return; // merely lost: the frame loop asks again
    const double now = System::Instance().GetTime();
    // The time of the first failure in a run is kept until a reset succeeds.
    if (m_resetFailingSince < 0.0) m_resetFailingSince = now;
    // Trace: if failures began at t=100, a failure at t=161 throws, while a failure at t=150
    // returns quietly and the next frame tries again.
    if (System::Between(m_resetFailingSince, now) > kResetGiveUpSeconds) {
        ThrowDXError(L"Failed to change device parameters (IDirect3DDevice8::Reset).", hr);
    }
}

void DXRenderer::ProjectionChanged(WorldProjection& projection, int flags) {
    Renderer::ProjectionChanged(projection, flags);
    // Bit 1 reloads the projection and bit 2 the viewport; flags 3 reloads both.
    if (flags & 1) LoadProjection();
    if (flags & 2) LoadViewport();
}

void DXRenderer::SetVerticalSync(bool enabled) {
    // An unchanged setting skips the reset, which the new present parameters otherwise need.
    if (enabled == m_verticalSync) return;
    m_verticalSync = enabled;
    ResetDevice();
}

bool DXRenderer::IsWindowTarget() const { return m_currentTarget.Get() == m_windowTarget.Get(); }

RefCounterPtr<RenderTarget> DXRenderer::SetRenderTarget(RenderTarget* target) {
    RefCounterPtr<RenderTarget> previous = m_currentTarget;
    // A null target selects the window target; the previous target is returned so that the caller
    // can restore it.
    m_currentTarget = target != nullptr ? target : static_cast<RenderTarget*>(m_windowTarget.Get());
    LoadViewport();
    LoadProjection();
    return previous;
}

void DXRenderer::BeginFrame() {
    // Only a device that reports it can be reset is reset here; a merely lost device goes on
    // through the frame.
    if (m_device->TestCooperativeLevel() == D3DERR_DEVICENOTRESET) ResetDevice();
    m_device->BeginScene();
    // Texture targets are not cleared whole; only the window's back buffer gets the full clear.
    if (IsWindowTarget()) ClearWholeBackBuffer();
    Renderer::FireEvent(&RendererEventSink::OnFrameBegun, *this);
}

void DXRenderer::ClearWholeBackBuffer() {
    // Screens draw only inside their viewports: whatever lies outside (the
    // bars beside a letter-boxed picture) would keep an older frame's pixels.
    const D3DPRESENT_PARAMETERS& pp = m_device->PresentParameters();
    // The viewport spans the back buffer as the device holds it, which can differ from the
    // window's current size.
    D3DVIEWPORT8 whole;
    whole.X = 0;
    whole.Y = 0;
    whole.Width = pp.BackBufferWidth;
    whole.Height = pp.BackBufferHeight;
    whole.MinZ = 0.0f;
    whole.MaxZ = 1.0f;
    m_device->SetViewport(&whole);
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET, Color(0, 0, 0).ToArgb(), 1.0f, 0);
    // The normal viewport is restored, so the screens' drawing is clipped as before.
    LoadViewport();
}

void DXRenderer::EndDrawing() {
    // The sinks are told while the scene is still open, before EndScene closes it.
    Renderer::FireEvent(&RendererEventSink::OnDrawingEnded, *this);
    m_device->EndScene();
}

// With no rectangles, the device clears only the current viewport.
void DXRenderer::Clear(const Color& color) { m_device->Clear(0, nullptr, D3DCLEAR_TARGET, color.ToArgb(), 1.0f, 0); }

void DXRenderer::Present() {
    Renderer::FireEvent(&RendererEventSink::OnBeforePresent, *this);
    // Held for the call: presenting a texture target may end up replacing it.
    RefCounterPtr<RenderTarget> target = m_currentTarget;
    // Targets that are not of this back end are not presented.
    if (auto* own = dynamic_cast<DXRenderTarget*>(target.Get())) own->PresentTarget();
    Renderer::FireEvent(&RendererEventSink::OnAfterPresent, *this);
    // The clocks are told whether this frame went to the window or to a texture.
    AdvanceClocks(IsWindowTarget());
}

float DXRenderer::SetGlobalAlpha(float alpha) {
    // The sinks hear of the change before the value moves, while the old alpha is still in force.
    Renderer::FireEvent(&RendererEventSink::OnRenderStateChanging, *this);
    const float previous = m_globalAlpha;
    m_globalAlpha = alpha;
    return previous;
}

Vec2F DXRenderer::SetViewportOffset(const Vec2F& offset) {
    Renderer::FireEvent(&RendererEventSink::OnRenderStateChanging, *this);
    const Vec2F previous = m_viewportOffset;
    m_viewportOffset = offset;
    // The offset affects both the viewport and the world rectangle, so both are loaded again.
    LoadViewport();
    LoadProjection();
    return previous;
}

void DXRenderer::OnWindowChanged(Window& window, int flags) {
    Renderer::OnWindowChanged(window, flags);
    // Window changes reach the device only through a reset with parameters built from the new
    // window state.
    ResetDevice();
}

void DXRenderer::CurrentTargetSize(int& width, int& height) {
    width = 0;
    height = 0;
    // Without a current target, the size is 0x0.
    if (m_currentTarget) m_currentTarget->GetSize(width, height);
}

void DXRenderer::LoadViewport() {
    int width = 0;
    int height = 0;
    CurrentTargetSize(width, height);
    const ProjectionMapping mapping = WorldProjection::GetMapping(width, height, GetWorldProjection());
    const RectF& s = mapping.Screen;
    // Two rectangles are intersected: a floors the offset-shifted screen rectangle and b rounds
    // the unshifted one. Trace: a screen of 10.4..790.6 with zero offset gives a = 10..790 and b =
    // 10..791, so the viewport is 10..790.
    const RectF shifted = OffsetViewportRect(s, m_viewportOffset);
    const auto floorOf = [](float v) { return static_cast<int>(std::floor(v)); };
    const auto roundOf = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
    const RectI a(floorOf(shifted.left), floorOf(shifted.top), floorOf(shifted.right), floorOf(shifted.bottom));
    const RectI b(roundOf(s.left), roundOf(s.top), roundOf(s.right), roundOf(s.bottom));
    RectI viewport;
    RectI::Intersect(a, b, &viewport);
    // The device takes only viewports inside its back buffer.
    const D3DPRESENT_PARAMETERS& pp = m_device->PresentParameters();
    // Clamped to the back buffer, so after this the corner is not negative and the size fits the
    // device.
    RectI::Intersect(viewport, RectI(0, 0, static_cast<int>(pp.BackBufferWidth), static_cast<int>(pp.BackBufferHeight)),
                     &viewport);
    D3DVIEWPORT8 vp;
    vp.X = static_cast<DWORD>(viewport.left);
    vp.Y = static_cast<DWORD>(viewport.top);
    vp.Width = static_cast<DWORD>(viewport.Width());
    vp.Height = static_cast<DWORD>(viewport.Height());
    vp.MinZ = 0.0f;
    vp.MaxZ = 1.0f;
    m_device->SetViewport(&vp);
}

void DXRenderer::LoadProjection() {
    int width = 0;
    int height = 0;
    CurrentTargetSize(width, height);
    RectF w = WorldProjection::GetMapping(width, height, GetWorldProjection()).World;
    const float ww = w.right - w.left;
    const float wh = w.bottom - w.top;
    // A positive offset moves the left or top edge of the world in, and a negative one moves the
    // right or bottom edge. Trace: a world of 0..800 with x = 0.25 gives left = 200; with x =
    // -0.25 it gives right = 600.
    if (m_viewportOffset.x >= 0.0f) {
        w.left += ww * m_viewportOffset.x;
    } else {
        w.right += ww * m_viewportOffset.x;
    }
    if (m_viewportOffset.y >= 0.0f) {
        w.top += wh * m_viewportOffset.y;
    } else {
        w.bottom += wh * m_viewportOffset.y;
    }
    D3DXMATRIX matrix;
    // Bottom and top are passed in the function's bottom, top order, so world y grows downward on
    // screen; the depth range is -1 to 1.
    D3DXMatrixOrthoOffCenterLH(&matrix, w.left, w.right, w.bottom, w.top, -1.0f, 1.0f);
    m_device->SetTransform(D3DTS_PROJECTION, &matrix);
}

std::wstring DXRenderer::GetDescription() {
    D3DADAPTER_IDENTIFIER8 identifier;
    std::wstring adapter;
    // If the identifier cannot be read, the first line of the description stays empty.
    if (SUCCEEDED(m_d3d->GetAdapterIdentifier(static_cast<UINT>(m_adapter), D3DENUM_NO_WHQL_LEVEL, &identifier))) {
        adapter = Utf8ToWide(identifier.Description);
    }
    const auto yesNo = [](bool v) { return v ? L"Yes" : L"No"; };
    std::wostringstream text;
    text << adapter << L"\n";
    // Bytes are shifted down to whole megabytes: 134217728 gives 128.
    text << L"AvailableTextureMem: " << (m_device->GetAvailableTextureMem() >> 20) << L" MB\n";
    text << L"D3DDEVTYPE_HAL: " << yesNo(m_caps.DeviceType == D3DDEVTYPE_HAL) << L"\n";
    text << L"D3DPTEXTURECAPS_POW2: " << yesNo((m_caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0) << L"\n";
    text << L"D3DPTEXTURECAPS_NONPOW2CONDITIONAL: "
         << yesNo((m_caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0) << L"\n";
    return text.str();
}

} // namespace vux::impl
