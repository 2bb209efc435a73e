// The software device: states, resources, drawing, presenting, and its lost and not-reset states.
#include "Direct3DDevice8.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "D3DX8.h"
#include "PixelFormats.h"
#include "SoftSettings.h"

using namespace d3d8soft;

namespace {

// Emulates a Direct3D 8 device in software. States live in plain arrays and matrices, and drawing
// rasterises indexed triangle lists into a 32-bit ARGB colour buffer. Present copies that buffer
// to the SDL window. Reset rebuilds the back buffer and all states, and it refuses while the
// application still holds default-pool resources, which the device tracks through weak pointers.
// Reset and the Simulate methods move the device between operational, lost and not-reset.
// Counters, the last draw and single-pixel reads expose what the device did.
bool IsBackBufferFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_R8G8B8;
}

// Gives the number of texture-coordinate sets the FVF declares, taken from its count bits.
UINT TexCoordSets(DWORD fvf) { return (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT; }

// Gives the bytes of one vertex for the FVF parts the device reads: 12 for a position, 12 for a
// normal, 4 for a diffuse colour and 8 per 2D coordinate set. XYZ|DIFFUSE|TEX1 gives 24.
UINT VertexSize(DWORD fvf) {
    UINT size = 0;
    if ((fvf & D3DFVF_XYZ) != 0) size += 12;
    if ((fvf & D3DFVF_NORMAL) != 0) size += 12;
    if ((fvf & D3DFVF_DIFFUSE) != 0) size += 4;
    return size + 8 * TexCoordSets(fvf);
}

// Copying with memcpy reads a float from a byte buffer that need not be float-aligned, without
// breaking aliasing rules.
float LoadFloat(const BYTE* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

} // namespace

IDirect3DDevice8::IDirect3DDevice8(UINT adapter, D3DDEVTYPE type, HWND focusWindow, const D3DDISPLAYMODE& adapterMode)
    : m_adapter(adapter), m_type(type), m_focusWindow(focusWindow), m_adapterMode(adapterMode) {
    // Configure, reached through the first Reset, sets the states again once the back-buffer size
    // is known, which the viewport needs.
    SetDefaultStates();
}

IDirect3DDevice8::~IDirect3DDevice8() = default;

HRESULT IDirect3DDevice8::Configure(const D3DPRESENT_PARAMETERS& requested) {
    D3DPRESENT_PARAMETERS p = requested;
    // Only one back buffer and no multisampling are supported; a count of 0 means 1.
    if (p.BackBufferCount > 1 || p.MultiSampleType != 0) return D3DERR_INVALIDCALL;
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    // A windowed device may leave the format unknown and take the adapter's format; full screen
    // must name one.
    if (p.BackBufferFormat == D3DFMT_UNKNOWN && p.Windowed != 0) p.BackBufferFormat = m_adapterMode.Format;
    if (!IsBackBufferFormat(p.BackBufferFormat)) return D3DERR_INVALIDCALL;
    // The device window, or else the focus window, sizes the buffer here, and Blit presents to the
    // same one.
    HWND window = p.hDeviceWindow != nullptr ? p.hDeviceWindow : m_focusWindow;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        // A windowed device without a size takes the window's client area.
        if (p.Windowed == 0) return D3DERR_INVALIDCALL;
        // 640×480 is used when there is no window to measure.
        int w = 640;
        int h = 480;
        if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
        // Only the zero sides are replaced, and each is kept at least 1 so the colour buffer is
        // never empty.
        if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<UINT>(std::max(w, 1));
        if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<UINT>(std::max(h, 1));
    }
    // Each side is capped at 16384, so the buffer holds at most 2^28 pixels.
    if (p.BackBufferWidth > 16384 || p.BackBufferHeight > 16384) return D3DERR_INVALIDCALL;
    m_parameters = p;
    // Every configure makes a new colour buffer filled with opaque black, and rebuilds the
    // back-buffer surface around it.
    m_colors = std::make_shared<ColorBuffer>();
    m_colors->width = p.BackBufferWidth;
    m_colors->height = p.BackBufferHeight;
    m_colors->pixels.assign(static_cast<std::size_t>(p.BackBufferWidth) * p.BackBufferHeight, 0xFF000000u);
    m_backBuffer = std::make_shared<IDirect3DSurface8>(p.BackBufferFormat, m_colors);
    // Every successful configure, at creation or on reset, returns states, bindings, transforms
    // and the viewport to their defaults.
    SetDefaultStates();
    return D3D_OK;
}

void IDirect3DDevice8::SetDefaultStates() {
    m_renderStates.fill(0);
    // Depth testing starts on only when an automatic depth buffer was requested.
    m_renderStates[D3DRS_ZENABLE] = m_parameters.EnableAutoDepthStencil != 0 ? 1 : 0;
    m_renderStates[D3DRS_LIGHTING] = 1;
    // Culling starts counter-clockwise, the blend starts as ONE/ZERO so the source is written as
    // is, and the texture factor starts all white.
    m_renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    for (std::size_t s = 0; s < m_stageStates.size(); ++s) {
        auto& st = m_stageStates[s];
        st.fill(0);
        // Stage 0 modulates the texture by the current colour and takes alpha from the texture.
        // Later stages start disabled, which is where MakePipeline stops.
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage reads the coordinate set of its own number by default.
        st[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(s);
        st[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        st[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        st[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        st[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        st[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    }
    // Bindings are dropped so no texture stays set across a reset.
    for (auto& texture : m_textures) texture.reset();
    D3DXMatrixIdentity(&m_world);
    D3DXMatrixIdentity(&m_view);
    D3DXMatrixIdentity(&m_projection);
    // The viewport covers the whole back buffer with a depth range of 0 to 1.
    m_viewport = D3DVIEWPORT8{0, 0, m_parameters.BackBufferWidth, m_parameters.BackBufferHeight, 0.0f, 1.0f};
    m_stream.reset();
    m_streamStride = 0;
    m_fvf = 0;
    m_indices.reset();
    m_baseVertex = 0;
    m_inScene = false;
}

HRESULT IDirect3DDevice8::TestCooperativeLevel() const {
    switch (m_state) {
    case State::Lost:
        return D3DERR_DEVICELOST;
    case State::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

// Counts the tracked default-pool resources the application still holds; expired entries have
// already been released.
int IDirect3DDevice8::LiveDefaultPoolResources() const {
    return static_cast<int>(
        std::count_if(m_defaultPool.begin(), m_defaultPool.end(), [](const auto& w) { return !w.expired(); }));
}

HRESULT IDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (parameters == nullptr) return D3DERR_INVALIDCALL;
    // A device without a colour buffer has never been configured, so this call is creation and
    // skips the lost-device rules.
    if (m_colors == nullptr) return Configure(*parameters); // creation
    // A lost device cannot be reset until SimulateResetPossible moves it to not-reset.
    if (m_state == State::Lost) return D3DERR_DEVICELOST;
    // What the device holds of the default pool goes first; what the application still holds makes it fail.
    m_stream.reset();
    m_indices.reset();
    std::erase_if(m_defaultPool, [](const auto& w) { return w.expired(); });
    // A failure set by SetResetFailure comes first, then any remaining default-pool resource, then
    // Configure's checks. Any failure leaves the device not reset, so Present keeps failing until
    // a later Reset succeeds.
    HRESULT hr = m_resetFailure;
    if (SUCCEEDED(hr) && !m_defaultPool.empty()) hr = D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) hr = Configure(*parameters);
    if (FAILED(hr)) {
        m_state = State::NotReset;
        return hr;
    }
    m_state = State::Operational;
    // Only successful resets after creation are counted.
    ++m_resetCount;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps) const {
    const Settings& settings = CurrentSettings();
    // Only the device type, adapter, texture caps and maximum sizes are filled, all from the
    // settings, which can also make the call fail.
    if (caps == nullptr || settings.failGetDeviceCaps) return D3DERR_INVALIDCALL;
    caps->DeviceType = settings.deviceType;
    caps->AdapterOrdinal = m_adapter;
    caps->TextureCaps = settings.textureCaps;
    caps->MaxTextureWidth = settings.maxTextureWidth;
    caps->MaxTextureHeight = settings.maxTextureHeight;
    return D3D_OK;
}

UINT IDirect3DDevice8::GetAvailableTextureMem() const { return CurrentSettings().availableTextureMemory; }

HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // The state value is the array index, so any value beyond the array is refused.
    if (state >= m_renderStates.size()) return D3DERR_INVALIDCALL;
    m_renderStates[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const {
    if (state >= m_renderStates.size() || value == nullptr) return D3DERR_INVALIDCALL;
    *value = m_renderStates[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    // Stage and type are both array indices; every stage has the same length, so checking type
    // against stage 0 covers all.
    if (stage >= m_stageStates.size() || type >= m_stageStates[0].size()) return D3DERR_INVALIDCALL;
    m_stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const {
    if (stage >= m_stageStates.size() || type >= m_stageStates[0].size() || value == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *value = m_stageStates[stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    // Only the view, projection and world transforms are kept; every other kind is refused.
    switch (state) {
    case D3DTS_VIEW:
        m_view = *matrix;
        return D3D_OK;
    case D3DTS_PROJECTION:
        m_projection = *matrix;
        return D3D_OK;
    case D3DTS_WORLD:
        m_world = *matrix;
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

HRESULT IDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const {
    if (matrix == nullptr) return D3DERR_INVALIDCALL;
    switch (state) {
    case D3DTS_VIEW:
        *matrix = m_view;
        return D3D_OK;
    case D3DTS_PROJECTION:
        *matrix = m_projection;
        return D3D_OK;
    case D3DTS_WORLD:
        *matrix = m_world;
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

HRESULT IDirect3DDevice8::SetViewport(const D3DVIEWPORT8* viewport) {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    // Checks by subtraction so X+Width cannot wrap. X 600 with Width 100 on a 640-wide buffer
    // fails because 100 > 640−600.
    if (viewport->X > m_colors->width || viewport->Y > m_colors->height ||
        viewport->Width > m_colors->width - viewport->X || viewport->Height > m_colors->height - viewport->Y) {
        return D3DERR_INVALIDCALL;
    }
    m_viewport = *viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetViewport(D3DVIEWPORT8* viewport) const {
    if (viewport == nullptr) return D3DERR_INVALIDCALL;
    *viewport = m_viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::BeginScene() {
    // Scenes do not nest, and EndScene without an open scene is refused as well.
    if (m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::EndScene() {
    if (!m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
    if (count != 0 && rects == nullptr) return D3DERR_INVALIDCALL;
    // When the device cannot draw, or the target flag is absent, the call succeeds without
    // touching pixels. Depth and stencil are not kept, so their flags do nothing.
    if (!Drawable() || (flags & D3DCLEAR_TARGET) == 0) return D3D_OK;
    const auto vl = static_cast<std::int32_t>(m_viewport.X);
    const auto vt = static_cast<std::int32_t>(m_viewport.Y);
    const auto vr = static_cast<std::int32_t>(m_viewport.X + m_viewport.Width);
    const auto vb = static_cast<std::int32_t>(m_viewport.Y + m_viewport.Height);
    // Each rectangle is clipped to the viewport. (−10,−10,50,50) in a viewport of (0,0,640,480)
    // fills 0..50 × 0..50, and a rectangle wholly outside fills nothing.
    const auto fill = [&](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        l = std::max(l, vl);
        t = std::max(t, vt);
        r = std::min(r, vr);
        b = std::min(b, vb);
        if (l < r && t < b) {
            FillRect(m_colors->pixels.data(), static_cast<int>(m_colors->width), l, t, r, b, color);
        }
    };
    // A count of zero clears the whole viewport.
    if (count == 0) {
        fill(vl, vt, vr, vb);
    } else {
        for (DWORD i = 0; i < count; ++i) fill(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice8::Present(const RECT*, const RECT*, HWND, const void*) {
    // Lost and not-reset devices both report lost here.
    if (m_state != State::Operational) return D3DERR_DEVICELOST;
    if (m_inScene) return D3DERR_INVALIDCALL;
    // The count rises before the blit, so headless presents are counted too.
    ++m_presentCount;
    Blit();
    return D3D_OK;
}

void IDirect3DDevice8::Blit() {
    HWND window = m_parameters.hDeviceWindow != nullptr ? m_parameters.hDeviceWindow : m_focusWindow;
    if (window == nullptr) return; // headless: the picture stays in the colour buffer
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr) return;
    // SDL wraps the colour buffer in place as a 32-bit ARGB surface with a pitch of width×4,
    // without copying it.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        m_colors->pixels.data(), static_cast<int>(m_colors->width), static_cast<int>(m_colors->height), 32,
        static_cast<int>(m_colors->width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (picture == nullptr) return;
    // With blending off, the picture's pixels replace the window's as they are.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    // Equal sizes blit directly; otherwise SDL stretches the picture over the whole window
    // surface.
    if (picture->w == target->w && picture->h == target->h) {
        SDL_BlitSurface(picture, nullptr, target, nullptr);
    } else {
        SDL_BlitScaled(picture, nullptr, target, nullptr);
    }
    // Freeing the wrapper leaves the pixels, which belong to the colour buffer.
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(window);
}

HRESULT IDirect3DDevice8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, std::shared_ptr<IDirect3DTexture8>* texture) {
    // Only a single mip level is supported.
    if (texture == nullptr || width == 0 || height == 0 || levels > 1) return D3DERR_INVALIDCALL;
    if (!IsSupportedTextureFormat(format)) return D3DERR_INVALIDCALL;
    const Settings& settings = CurrentSettings();
    // A forced failure reports out of video memory before any size is checked.
    if (settings.failCreateTexture) return D3DERR_OUTOFVIDEOMEMORY;
    if (width > settings.maxTextureWidth || height > settings.maxTextureHeight) return D3DERR_INVALIDCALL;
    // Power-of-two devices take other sizes only conditionally: one level, not compressed.
    const bool pow2 = (settings.textureCaps & D3DPTEXTURECAPS_POW2) != 0;
    const bool conditional = (settings.textureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0 && !IsCompressed(format);
    // (w & (w−1)) is zero only for powers of two, given that 0 was already refused. On a strict
    // power-of-two device, 256 passes and 300 fails.
    if (pow2 && !conditional && ((width & (width - 1)) != 0 || (height & (height - 1)) != 0)) {
        return D3DERR_INVALIDCALL;
    }
    // Block formats need whole 4×4 blocks.
    if (IsCompressed(format) && (width % 4 != 0 || height % 4 != 0)) return D3DERR_INVALIDCALL;
    auto created = std::make_shared<IDirect3DTexture8>(format, width, height, pool, usage);
    // Default-pool resources are also held by weak pointer, so Reset can tell whether the
    // application still holds any.
    if (pool == D3DPOOL_DEFAULT) m_defaultPool.push_back(created);
    *texture = std::move(created);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             std::shared_ptr<IDirect3DVertexBuffer8>* buffer) {
    if (buffer == nullptr || length == 0) return D3DERR_INVALIDCALL;
    if (CurrentSettings().failCreateVertexBuffer) return D3DERR_OUTOFVIDEOMEMORY;
    auto created = std::make_shared<IDirect3DVertexBuffer8>(length, usage, fvf, pool);
    if (pool == D3DPOOL_DEFAULT) m_defaultPool.push_back(created);
    *buffer = std::move(created);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            std::shared_ptr<IDirect3DIndexBuffer8>* buffer) {
    // Only 16-bit indices are supported.
    if (buffer == nullptr || length == 0 || format != D3DFMT_INDEX16) return D3DERR_INVALIDCALL;
    auto created = std::make_shared<IDirect3DIndexBuffer8>(length, usage, format, pool);
    if (pool == D3DPOOL_DEFAULT) m_defaultPool.push_back(created);
    *buffer = std::move(created);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTexture(DWORD stage, std::shared_ptr<IDirect3DTexture8> texture) {
    if (stage >= m_textures.size()) return D3DERR_INVALIDCALL;
    m_textures[stage] = std::move(texture);
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetTexture(DWORD stage, std::shared_ptr<IDirect3DTexture8>* texture) const {
    if (stage >= m_textures.size() || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = m_textures[stage];
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetStreamSource(UINT stream, std::shared_ptr<IDirect3DVertexBuffer8> buffer, UINT stride) {
    // Only stream 0 exists. The stride is checked against the FVF size at draw time, not here.
    if (stream != 0) return D3DERR_INVALIDCALL;
    m_stream = std::move(buffer);
    m_streamStride = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetVertexShader(DWORD fvf) {
    // An FVF naming more coordinate sets than the rasteriser carries is refused.
    if (TexCoordSets(fvf) > kMaxCoordSets) return D3DERR_INVALIDCALL;
    m_fvf = fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::SetIndices(std::shared_ptr<IDirect3DIndexBuffer8> indices, UINT baseVertex) {
    m_indices = std::move(indices);
    m_baseVertex = baseVertex;
    return D3D_OK;
}

Pipeline IDirect3DDevice8::MakePipeline() {
    Pipeline p;
    p.target = m_colors->pixels.data();
    p.targetWidth = static_cast<int>(m_colors->width);
    // The target counts as having alpha only for an A8R8G8B8 back buffer.
    p.targetHasAlpha = m_parameters.BackBufferFormat == D3DFMT_A8R8G8B8;
    p.clipLeft = static_cast<int>(m_viewport.X);
    p.clipTop = static_cast<int>(m_viewport.Y);
    // The clip edges are capped at the buffer size.
    p.clipRight = static_cast<int>(std::min(m_viewport.X + m_viewport.Width, m_colors->width));
    p.clipBottom = static_cast<int>(std::min(m_viewport.Y + m_viewport.Height, m_colors->height));
    p.textureFactor = m_renderStates[D3DRS_TEXTUREFACTOR];
    p.blendEnabled = m_renderStates[D3DRS_ALPHABLENDENABLE] != 0;
    p.sourceBlend = static_cast<D3DBLEND>(m_renderStates[D3DRS_SRCBLEND]);
    p.destinationBlend = static_cast<D3DBLEND>(m_renderStates[D3DRS_DESTBLEND]);
    p.cullMode = static_cast<D3DCULL>(m_renderStates[D3DRS_CULLMODE]);
    p.spanWidth = CurrentSettings().spanWidth;
    const int sets = static_cast<int>(TexCoordSets(m_fvf));
    for (std::size_t s = 0; s < m_stageStates.size(); ++s) {
        const auto& st = m_stageStates[s];
        // The first disabled colour op ends the chain; later stages are ignored even when enabled.
        if (st[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        Stage& stage = p.stages[s];
        stage.colorOp = st[D3DTSS_COLOROP];
        stage.colorArg1 = st[D3DTSS_COLORARG1];
        stage.colorArg2 = st[D3DTSS_COLORARG2];
        stage.alphaOp = st[D3DTSS_ALPHAOP];
        stage.alphaArg1 = st[D3DTSS_ALPHAARG1];
        stage.alphaArg2 = st[D3DTSS_ALPHAARG2];
        // The low 4 bits select the argument source and the upper bits are modifiers, so a
        // complemented texture still counts as a texture.
        const auto isTexture = [](DWORD arg) { return (arg & 0xF) == D3DTA_TEXTURE; };
        // Alpha arguments count only while the alpha op is enabled.
        stage.usesTexture =
            isTexture(stage.colorArg1) || isTexture(stage.colorArg2) ||
            (stage.alphaOp != D3DTOP_DISABLE && (isTexture(stage.alphaArg1) || isTexture(stage.alphaArg2)));
        // Only a stage that reads a texture and has one bound gets level 0's texels and size.
        if (stage.usesTexture && m_textures[s] != nullptr) {
            IDirect3DSurface8& surface = m_textures[s]->Level0();
            stage.sampler.texels = surface.Argb().data();
            stage.sampler.width = static_cast<int>(surface.Width());
            stage.sampler.height = static_cast<int>(surface.Height());
        }
        stage.sampler.magFilter = static_cast<D3DTEXTUREFILTERTYPE>(st[D3DTSS_MAGFILTER]);
        stage.sampler.minFilter = static_cast<D3DTEXTUREFILTERTYPE>(st[D3DTSS_MINFILTER]);
        stage.sampler.addressU = static_cast<D3DTEXTUREADDRESS>(st[D3DTSS_ADDRESSU]);
        stage.sampler.addressV = static_cast<D3DTEXTUREADDRESS>(st[D3DTSS_ADDRESSV]);
        // Only the low 16 bits name the coordinate set, and the index is clamped to the sets the
        // FVF has. Index 3 with two sets reads set 1; with no sets it reads 0.
        stage.sampler.coordSet =
            std::clamp(static_cast<int>(st[D3DTSS_TEXCOORDINDEX] & 0xFFFF), 0, std::max(sets - 1, 0));
        ++p.stageCount;
    }
    return p;
}

HRESULT IDirect3DDevice8::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                                               UINT primitiveCount) {
    // Only indexed triangle lists from stream 0 are drawn, and an FVF must be set.
    if (type != D3DPT_TRIANGLELIST || m_stream == nullptr || m_indices == nullptr || m_fvf == 0) {
        return D3DERR_INVALIDCALL;
    }
    const UINT vertexSize = VertexSize(m_fvf);
    // The stride must hold at least the FVF's bytes; any extra bytes per vertex are skipped.
    if (m_streamStride < vertexSize || vertexSize == 0) return D3DERR_INVALIDCALL;
    const std::vector<BYTE>& indexData = m_indices->Data();
    const std::size_t indexCount = indexData.size() / 2;
    // startIndex is checked first, so the subtraction cannot wrap. With 10 indices, start 4 and 2
    // triangles, 6 ≤ 6 passes.
    if (startIndex > indexCount || static_cast<std::size_t>(primitiveCount) * 3 > indexCount - startIndex) {
        return D3DERR_INVALIDCALL;
    }
    const std::vector<BYTE>& vertexData = m_stream->Data();
    // Only whole strides count as vertices.
    const std::size_t vertexCount = vertexData.size() / m_streamStride;
    const auto indexAt = [&](std::size_t i) {
        // Each index is a little-endian 16-bit value plus the base vertex.
        return static_cast<std::size_t>(indexData[2 * i] | (indexData[2 * i + 1] << 8)) + m_baseVertex;
    };
    // This first pass validates every index and finds the span lo..hi in use, so only that span is
    // transformed. Indices 100..103 transform 4 vertices, not 104.
    std::size_t lo = vertexCount;
    std::size_t hi = 0;
    for (std::size_t i = startIndex; i < startIndex + std::size_t{primitiveCount} * 3; ++i) {
        const std::size_t v = indexAt(i);
        if (v >= vertexCount) return D3DERR_INVALIDCALL;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The draw is recorded and counted once validation passes, even when nothing is rasterised
    // afterwards.
    m_lastDraw = DrawRecord{m_baseVertex, minIndex, numVertices, startIndex, primitiveCount};
    ++m_drawCount;
    if (!Drawable() || primitiveCount == 0) return D3D_OK;

    // Object space to pixels: world × view × projection, then the viewport.
    D3DXMATRIX combined;
    D3DXMatrixMultiply(&combined, &m_world, &m_view);
    // combined is both input and output here, which D3DXMatrixMultiply allows.
    D3DXMatrixMultiply(&combined, &combined, &m_projection);
    const float halfW = static_cast<float>(m_viewport.Width) * 0.5f;
    const float halfH = static_cast<float>(m_viewport.Height) * 0.5f;
    const bool hasPosition = (m_fvf & D3DFVF_XYZ) != 0;
    // Colour follows position and normal, and coordinates follow colour, in the same order as
    // VertexSize.
    const std::size_t colorOffset = (hasPosition ? 12u : 0u) + ((m_fvf & D3DFVF_NORMAL) != 0 ? 12u : 0u);
    const bool hasColor = (m_fvf & D3DFVF_DIFFUSE) != 0;
    const std::size_t uvOffset = colorOffset + (hasColor ? 4u : 0u);
    const UINT sets = TexCoordSets(m_fvf);
    // m_transformed is reused between draws and indexed by v − lo.
    m_transformed.resize(hi - lo + 1);
    for (std::size_t v = lo; v <= hi; ++v) {
        const BYTE* in = vertexData.data() + v * m_streamStride;
        RasterVertex& out = m_transformed[v - lo];
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        if (hasPosition) {
            x = LoadFloat(in);
            y = LoadFloat(in + 4);
            z = LoadFloat(in + 8);
        }
        const auto& m = combined.m;
        const float cx = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
        const float cy = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
        float cw = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
        // A zero w is replaced by 1 so the divide stays finite; the orthographic matrices give w =
        // 1 anyway.
        if (cw == 0.0f) cw = 1.0f;
        // NDC x −1..1 maps to X..X+Width, and y is flipped because pixel rows grow downward. NDC
        // (0,0) in a 640×480 viewport at 0,0 lands at (320,240).
        out.x = static_cast<float>(m_viewport.X) + (cx / cw + 1.0f) * halfW;
        out.y = static_cast<float>(m_viewport.Y) + (1.0f - cy / cw) * halfH;
        if (hasColor) {
            const BYTE* c = in + colorOffset; // blue, green, red, alpha
            out.b = c[0];
            out.g = c[1];
            out.r = c[2];
            out.a = c[3];
        }
        // Each set is two floats, and consecutive sets are 8 bytes apart.
        for (UINT s = 0; s < sets; ++s) {
            out.uv[s][0] = LoadFloat(in + uvOffset + 8 * s);
            out.uv[s][1] = LoadFloat(in + uvOffset + 8 * s + 4);
        }
    }
    // The pipeline is built once per draw, after every vertex is transformed.
    const Pipeline pipeline = MakePipeline();
    const std::size_t end = startIndex + std::size_t{primitiveCount} * 3;
    for (std::size_t i = startIndex; i < end; i += 3) {
        const auto vertex = [&](std::size_t k) -> const RasterVertex& { return m_transformed[indexAt(k) - lo]; };
        // Two triangles on one edge, as quads are indexed, may go as one.
        if (i + 6 <= end && indexAt(i) == indexAt(i + 3) && indexAt(i + 1) == indexAt(i + 4)) {
            // The quad's fourth corner is the second triangle's third vertex. Indices 0,1,2
            // followed by 0,1,3 go as corners 0,1,2,3.
            RasterizeQuad(pipeline, vertex(i), vertex(i + 1), vertex(i + 2), vertex(i + 5));
            // Skips the second triangle, on top of the loop's own step.
            i += 3;
            continue;
        }
        RasterizeTriangle(pipeline, vertex(i), vertex(i + 1), vertex(i + 2));
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice8::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                                        std::shared_ptr<IDirect3DSurface8>* surface) {
    // Only the single mono back buffer exists.
    if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO || surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = m_backBuffer;
    return D3D_OK;
}

HRESULT IDirect3DDevice8::CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                                    IDirect3DSurface8* destination, const POINT* destinationPoints) {
    if (source == nullptr || destination == nullptr || source == destination) return D3DERR_INVALIDCALL;
    const RECT whole{0, 0, static_cast<std::int32_t>(source->Width()), static_cast<std::int32_t>(source->Height())};
    // Without rectangles, the whole source is copied once.
    if (sourceRects == nullptr) count = 1;
    const std::vector<std::uint32_t>& from = source->Argb();
    // The destination is copied out, edited and stored back once. A rectangle failing validation
    // returns before the store, so the rectangles before it are not applied either.
    std::vector<std::uint32_t> to = destination->Argb();
    const auto dw = static_cast<std::int32_t>(destination->Width());
    const auto dh = static_cast<std::int32_t>(destination->Height());
    for (UINT i = 0; i < count; ++i) {
        const RECT r = sourceRects != nullptr ? sourceRects[i] : whole;
        // Without points, each rectangle lands at its own position in the destination.
        const POINT at = destinationPoints != nullptr ? destinationPoints[i] : POINT{r.left, r.top};
        if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.left >= r.right ||
            r.top >= r.bottom || at.x < 0 || at.y < 0 || at.x + (r.right - r.left) > dw ||
            at.y + (r.bottom - r.top) > dh) {
            return D3DERR_INVALIDCALL;
        }
        for (std::int32_t y = r.top; y < r.bottom; ++y) {
            // Rows are copied whole, with each image indexed by its own width.
            std::copy(from.begin() + y * whole.right + r.left, from.begin() + y * whole.right + r.right,
                      to.begin() + (at.y + y - r.top) * dw + at.x);
        }
    }
    destination->SetArgb(to);
    return D3D_OK;
}

// Present and Reset report DEVICELOST until SimulateResetPossible is called.
void IDirect3DDevice8::SimulateDeviceLost() { m_state = State::Lost; }

void IDirect3DDevice8::SimulateResetPossible() { m_state = State::NotReset; }

// Later Resets fail with this result until it is set back to a success code.
void IDirect3DDevice8::SetResetFailure(HRESULT result) { m_resetFailure = result; }

// Reads the colour buffer as ARGB, and gives 0 for any point outside it.
std::uint32_t IDirect3DDevice8::Pixel(UINT x, UINT y) const {
    if (x >= m_colors->width || y >= m_colors->height) return 0;
    return m_colors->pixels[static_cast<std::size_t>(y) * m_colors->width + x];
}
