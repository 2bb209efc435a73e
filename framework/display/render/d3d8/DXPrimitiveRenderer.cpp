// The Direct3D 8 primitive renderer: vertex store, render state to stages and blending, indexed quads.
#include "display/render/d3d8/DXPrimitiveRenderer.h"

#include <cstring>
#include <numbers>

#include "D3DX8.h"
#include "Direct3DDevice8.h"
#include "display/render/PrimitiveRendererEvents.h"
#include "display/render/RenderState.h"
#include "display/render/d3d8/DXError.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/render/d3d8/DXTexture.h"

namespace vux::impl {

namespace {

// Factors are normalized first; whatever matches no case, BlendZero included, becomes
// D3DBLEND_ZERO.
D3DBLEND DeviceBlend(std::int32_t factor) {
    switch (NormalizeBlendFactor(factor)) {
    case BlendOne:
        return D3DBLEND_ONE;
    case BlendDestColor:
        return D3DBLEND_DESTCOLOR;
    case BlendInvDestColor:
        return D3DBLEND_INVDESTCOLOR;
    case BlendSrcAlpha:
        return D3DBLEND_SRCALPHA;
    case BlendInvSrcAlpha:
        return D3DBLEND_INVSRCALPHA;
    case BlendDestAlpha:
        return D3DBLEND_DESTALPHA;
    case BlendInvDestAlpha:
        return D3DBLEND_INVDESTALPHA;
    case BlendSrcAlphaSaturate:
        return D3DBLEND_SRCALPHASAT;
    default:
        return D3DBLEND_ZERO;
    }
}

// Texture stages as D3D numbers them: the colour and the alpha part of one stage alike.
void SetStage(IDirect3DDevice8& device, DWORD stage, DWORD op, DWORD arg1, DWORD arg2) {
    device.SetTextureStageState(stage, D3DTSS_COLOROP, op);
    device.SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
    device.SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
    device.SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
    device.SetTextureStageState(stage, D3DTSS_ALPHAARG1, arg1);
    device.SetTextureStageState(stage, D3DTSS_ALPHAARG2, arg2);
}

void DisableStage(IDirect3DDevice8& device, DWORD stage) {
    device.SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device.SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

std::shared_ptr<IDirect3DTexture8> PageTexture(const RefCounterPtr<Texture>& texture, int frame) {
    // Textures from another back end fail the cast and bind no texture.
    auto* own = dynamic_cast<DXTexture*>(texture.Get());
    return own ? own->GetPageTexture(frame) : nullptr;
}

} // namespace

DXPrimitiveRenderer::DXPrimitiveRenderer(DXRenderer* renderer, int capacity, int stride, std::int32_t vertexFormat)
    : m_renderer(renderer), m_capacity(capacity), m_stride(stride), m_format(vertexFormat) {
    if (m_format & VertexPosition) m_fvf |= D3DFVF_XYZ;
    // Declared so that the colour and coordinates after a normal are read where they are.
    if (m_format & VertexNormal) m_fvf |= D3DFVF_NORMAL;
    if (m_format & VertexColor) m_fvf |= D3DFVF_DIFFUSE;
    const bool stage0 = (m_format & VertexTexture0) != 0;
    const bool stage1 = (m_format & VertexTexture1) != 0;
    // Either texture flag alone declares one coordinate set; both declare two.
    if (stage0 && stage1) {
        m_fvf |= D3DFVF_TEX2;
    } else if (stage0 || stage1) {
        m_fvf |= D3DFVF_TEX1;
    }
    // The buffer is made before registering, so a creation failure throws before the renderer
    // could hold a pointer to a half-built object.
    CreateVertexBuffer();
    m_renderer->AddDeviceEventSink(this);
}

DXPrimitiveRenderer::~DXPrimitiveRenderer() {
    // Unregisters first so no device event reaches the object while its buffers are released.
    m_renderer->RemoveDeviceEventSink(this);
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
}

void DXPrimitiveRenderer::CreateVertexBuffer() {
    // Byte length is capacity × stride, a negative of either counting as 0.
    const auto length = static_cast<UINT>(std::max(m_capacity, 0)) * static_cast<UINT>(std::max(m_stride, 0));
    std::shared_ptr<IDirect3DVertexBuffer8> buffer;
    // A dynamic default-pool buffer does not survive a device reset, which is why OnDeviceLost
    // drops it and OnDeviceReset makes a new one.
    const HRESULT hr = m_renderer->GetDevice().CreateVertexBuffer(length, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, m_fvf,
                                                                  D3DPOOL_DEFAULT, &buffer);
    if (FAILED(hr)) ThrowDXError(L"Vertex Buffer creation failed.", hr);
    m_vertexBuffer = std::move(buffer);
}

void DXPrimitiveRenderer::OnDeviceLost(DXRenderer& /*renderer*/) {
    // The managed index buffer goes too; EnsureIndexBuffer rebuilds it on the next draw.
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
}

// The new buffer holds none of the old vertices.
void DXPrimitiveRenderer::OnDeviceReset(DXRenderer& /*renderer*/) { CreateVertexBuffer(); }

void DXPrimitiveRenderer::PrepareVertices(void* vertices, int count, ColorOrder colorOrder) {
    // Colour bytes are swapped in place only when the vertices carry colours and the caller's
    // order is not already BGRA.
    if (colorOrder != ColorOrderBGRA && (m_format & VertexColor)) {
        SwapVertexColorBytes(vertices, count, m_stride, m_format);
    }
    if ((m_format & VertexPosition) == 0) return;
    // Pixel centres sit at integer coordinates on this device.
    auto* bytes = static_cast<std::uint8_t*>(vertices);
    for (int i = 0; i < count; ++i) {
        std::uint8_t* v = bytes + static_cast<std::ptrdiff_t>(i) * m_stride;
        float xy[2];
        std::memcpy(xy, v, sizeof xy);
        xy[0] -= 0.5f;
        xy[1] -= 0.5f;
        std::memcpy(v, xy, sizeof xy);
    }
}

void* DXPrimitiveRenderer::LockVertices(int first, int count, bool keepContents) {
    // Rejects out-of-range spans without overflow: with capacity 100, first 90 and count 20 fail
    // since 20 > 100 − 90. Null also comes back when there is no buffer, as after a device loss.
    if (!m_vertexBuffer || first < 0 || count < 0 || first > m_capacity || count > m_capacity - first) return nullptr;
    BYTE* data = nullptr;
    const HRESULT hr = m_vertexBuffer->Lock(static_cast<UINT>(first * m_stride), static_cast<UINT>(count * m_stride),
                                            &data, keepContents ? D3DLOCK_NOOVERWRITE : D3DLOCK_DISCARD);
    return FAILED(hr) ? nullptr : data;
}

void DXPrimitiveRenderer::UnlockVertices() {
    if (m_vertexBuffer) m_vertexBuffer->Unlock();
}

bool DXPrimitiveRenderer::EnsureIndexBuffer() {
    if (m_indexBuffer) return true;
    // Every 4 vertices of capacity make one quad; 12 bytes are its six 16-bit indices, so capacity
    // 10 gives 2 quads and 24 bytes.
    const int quads = m_capacity / 4;
    if (quads <= 0) return false;
    std::shared_ptr<IDirect3DIndexBuffer8> buffer;
    if (FAILED(m_renderer->GetDevice().CreateIndexBuffer(static_cast<UINT>(quads * 12), D3DUSAGE_WRITEONLY,
                                                         D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer))) {
        return false;
    }
    const std::vector<std::uint16_t> indices = BuildQuadIndices(quads);
    BYTE* data = nullptr;
    // Locking 0 bytes at offset 0 locks the whole buffer; on failure the new buffer is dropped and
    // false returned.
    if (FAILED(buffer->Lock(0, 0, &data, 0))) return false;
    std::memcpy(data, indices.data(), indices.size() * sizeof(std::uint16_t));
    buffer->Unlock();
    // Stored only once filled, so a failed attempt is retried on the next draw.
    m_indexBuffer = std::move(buffer);
    return true;
}

void DXPrimitiveRenderer::SetStages(const RenderState& state, bool textured, bool twoStages) {
    IDirect3DDevice8& device = m_renderer->GetDevice();
    const bool colored = (m_format & VertexColor) != 0;
    // Example: colour alpha 200 at global alpha 0.5 gives 100, the top byte of the ARGB factor;
    // results above 255 are held at 255.
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(state.Color.a) * m_renderer->GetGlobalAlpha());
    const D3DCOLOR factor = (std::min<std::uint32_t>(alpha, 255) << 24) | (static_cast<D3DCOLOR>(state.Color.r) << 16) |
                            (static_cast<D3DCOLOR>(state.Color.g) << 8) | state.Color.b;
    if (textured) {
        const DWORD filter = state.Filter == TextureFilterLinear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
        // Filter and clamp addressing are set on each stage that samples a texture.
        for (DWORD stage = 0; stage < (twoStages ? 2u : 1u); ++stage) {
            device.SetTextureStageState(stage, D3DTSS_MAGFILTER, filter);
            device.SetTextureStageState(stage, D3DTSS_MINFILTER, filter);
            device.SetTextureStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
            device.SetTextureStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        }
        // Stage 0 takes the first texture, stage 1 blends the second over it by the factor's
        // alpha, and stage 2 multiplies by the vertex colour; TextureMix 0.25 gives a factor alpha
        // of 63. Only this path returns before stages 1 and 2 are disabled.
        if (colored && twoStages) {
            const auto mix = static_cast<std::uint32_t>(std::clamp(state.TextureMix, 0.0f, 1.0f) * 255.0f);
            device.SetRenderState(D3DRS_TEXTUREFACTOR, mix << 24);
            SetStage(device, 0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
            SetStage(device, 1, D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_CURRENT);
            SetStage(device, 2, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_DIFFUSE);
            return;
        }
        if (colored) {
            SetStage(device, 0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        } else {
            device.SetRenderState(D3DRS_TEXTUREFACTOR, factor);
            // Times opaque white is the texture itself: selecting it lets the device copy texels directly.
            const bool plain = factor == 0xFFFFFFFFu && !state.AddColor;
            SetStage(device, 0, plain ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
            // AddColor changes only the colour operation to add; alpha still multiplies by the
            // factor.
            if (state.AddColor) device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
        }
    } else {
        if (!colored) device.SetRenderState(D3DRS_TEXTUREFACTOR, factor);
        // Without a texture the stage passes the vertex colour, or the constant factor when
        // vertices have none.
        SetStage(device, 0, D3DTOP_SELECTARG1, colored ? D3DTA_DIFFUSE : D3DTA_TFACTOR, D3DTA_CURRENT);
    }
    DisableStage(device, 1);
    DisableStage(device, 2);
}

// `count` counts vertices, four per quad, drawn from vertex `first` as count / 2 triangles through
// the shared index buffer; 8 vertices give 2 quads and 4 triangles.
void DXPrimitiveRenderer::DrawQuads(int first, int count, const RenderState& state) {
    if (count <= 0 || !m_vertexBuffer) return;
    // Listeners are told before the range check and index buffer creation, so they also hear of
    // draws that then do nothing.
    PrimitiveRendererEvents::Instance().FireBeforeDraw(*this);
    if (first < 0 || count > m_capacity - first || !EnsureIndexBuffer()) return;
    IDirect3DDevice8& device = m_renderer->GetDevice();

    const bool stage0 = (m_format & VertexTexture0) != 0 && state.Textures[0];
    // A second texture is used only with a first one and with both texture flags in the format.
    const bool stage1 = stage0 && (m_format & VertexTexture1) != 0 && state.Textures[1];
    device.SetTexture(0, stage0 ? PageTexture(state.Textures[0], state.TextureFrames[0]) : nullptr);
    device.SetTexture(1, stage1 ? PageTexture(state.Textures[1], state.TextureFrames[1]) : nullptr);

    // Blend factors are set only while blending is on; otherwise the device keeps whatever was set
    // before.
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, state.BlendEnabled ? 1 : 0);
    if (state.BlendEnabled) {
        device.SetRenderState(D3DRS_SRCBLEND, DeviceBlend(state.SourceBlend));
        device.SetRenderState(D3DRS_DESTBLEND, DeviceBlend(state.DestBlend));
    }
    SetStages(state, stage0, stage1);

    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    // Row vectors take the matrices left to right: move by Shift less the pivot, rotate, move by
    // the pivot less ScaleCenter, scale, then add ScaleCenter; so Shift comes first, then rotation
    // about the pivot and scaling about ScaleCenter.
    if (!state.HasIdentityTransform()) {
        D3DXMATRIX step;
        D3DXMatrixTranslation(&view, state.Shift.x - state.RotationPivot.x, state.Shift.y - state.RotationPivot.y,
                              0.0f);
        // Degrees to radians with the sign negated: Rotation 90 gives −π/2.
        D3DXMatrixRotationZ(&step, -state.Rotation * 2.0f * std::numbers::pi_v<float> / 360.0f);
        D3DXMatrixMultiply(&view, &view, &step);
        D3DXMatrixTranslation(&step, state.RotationPivot.x - state.ScaleCenter.x,
                              state.RotationPivot.y - state.ScaleCenter.y, 0.0f);
        D3DXMatrixMultiply(&view, &view, &step);
        D3DXMatrixScaling(&step, state.Scale.x, state.Scale.y, 1.0f);
        D3DXMatrixMultiply(&view, &view, &step);
        D3DXMatrixTranslation(&step, state.ScaleCenter.x, state.ScaleCenter.y, 0.0f);
        D3DXMatrixMultiply(&view, &view, &step);
    }
    // Set on every draw, so an identity state clears the previous draw's transform.
    device.SetTransform(D3DTS_VIEW, &view);

    device.SetStreamSource(0, m_vertexBuffer, static_cast<UINT>(m_stride));
    device.SetVertexShader(m_fvf);
    // `first` is the base vertex added to every index, so the one index buffer serves any starting
    // vertex.
    device.SetIndices(m_indexBuffer, static_cast<UINT>(first));
    device.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(count), 0, static_cast<UINT>(count / 2));
}

} // namespace vux::impl
