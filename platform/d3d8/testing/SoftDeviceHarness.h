// Test helper: a headless software device with a pixel projection, and quads drawn through it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "D3DX8.h"
#include "Direct3D8.h"
#include "Direct3DDevice8.h"

namespace d3d8soft::testing {

// Draw copies each vertex by byte offset: x, y and z as one 12-byte block, then color, then the
// pair u0, v0 and the pair u1, v1 as 8-byte blocks, so these fields must stay in this order with
// no padding between them.
struct QuadVertex {
    float x, y, z;
    D3DCOLOR color;
    float u0, v0;
    float u1, v1;
};

// Position, diffuse colour and two texture sets, so VertexStride gives 12 + 4 + 2 × 8 = 32 bytes.
inline constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// Corners top-left, top-right, bottom-right, bottom-left, as the renderer's quad indices expect.
inline std::vector<QuadVertex> Quad(float left, float top, float right, float bottom, D3DCOLOR color = 0xFFFFFFFFu,
                                    float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f) {
    // Both texture sets get the same coordinates, so either stage samples the texture the same
    // way.
    return {{left, top, 0, color, u0, v0, u0, v0},
            {right, top, 0, color, u1, v0, u1, v0},
            {right, bottom, 0, color, u1, v1, u1, v1},
            {left, bottom, 0, color, u0, v1, u0, v1}};
}

class SoftDeviceHarness {
public:
    explicit SoftDeviceHarness(UINT width = 16, UINT height = 16, D3DFORMAT format = D3DFMT_A8R8G8B8) {
        // Creation failures throw rather than returning, so every test gets a working device or
        // stops at once.
        m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
        if (!m_d3d) throw std::runtime_error("no software Direct3D");
        D3DPRESENT_PARAMETERS pp;
        pp.BackBufferWidth = width;
        pp.BackBufferHeight = height;
        pp.BackBufferFormat = format;
        pp.BackBufferCount = 1;
        pp.Windowed = 1;
        // Adapter 0 with software vertex processing; only the size, format, count and windowed
        // fields are set here.
        if (FAILED(
                m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &m_device))) {
            throw std::runtime_error("no software device");
        }
        // Lighting is turned off so the vertex colour reaches the stages unchanged, and culling is
        // turned off so quads are drawn whatever their winding.
        UsePixelProjection();
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }

    IDirect3DDevice8& Device() { return *m_device; }
    IDirect3D8& Object() { return *m_d3d; }

    // World units are back-buffer pixels with y down, as the renderer sets it up.
    void UsePixelProjection() {
        D3DXMATRIX m;
        const D3DPRESENT_PARAMETERS& pp = m_device->PresentParameters();
        // Bottom is the back-buffer height and top is 0, which flips y. Near and far at -1 and 1
        // put the quads, drawn at z = 0, inside the depth range.
        D3DXMatrixOrthoOffCenterLH(&m, 0.0f, static_cast<float>(pp.BackBufferWidth),
                                   static_cast<float>(pp.BackBufferHeight), 0.0f, -1.0f, 1.0f);
        m_device->SetTransform(D3DTS_PROJECTION, &m);
    }

    // Draws the quads (4 vertices each) with the given vertex format; the layout of QuadVertex is cut to it.
    HRESULT Draw(const std::vector<QuadVertex>& vertices, DWORD fvf = kQuadFvf) {
        const UINT stride = VertexStride(fvf);
        std::shared_ptr<IDirect3DVertexBuffer8> vb;
        // A managed buffer, so it never counts among the device's live default-pool resources.
        HRESULT hr = m_device->CreateVertexBuffer(static_cast<UINT>(vertices.size()) * stride, D3DUSAGE_WRITEONLY, fvf,
                                                  D3DPOOL_MANAGED, &vb);
        if (FAILED(hr)) return hr;
        BYTE* data = nullptr;
        vb->Lock(0, 0, &data, 0);
        for (const QuadVertex& v : vertices) {
            // The position always takes 12 bytes. Diffuse follows only when the format has it, and
            // each texture set takes 8 bytes after that. For D3DFVF_XYZ | D3DFVF_TEX1 the stride
            // is 20 and u0, v0 land at byte 12.
            std::memcpy(data, &v.x, 12);
            BYTE* p = data + 12;
            if ((fvf & D3DFVF_DIFFUSE) != 0) {
                std::memcpy(p, &v.color, 4);
                p += 4;
            }
            const UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
            if (sets >= 1) std::memcpy(p, &v.u0, 8);
            if (sets >= 2) std::memcpy(p + 8, &v.u1, 8);
            data += stride;
        }
        vb->Unlock();
        // Whole quads only: 6 vertices make one quad, and the last two get no triangles.
        const auto quads = static_cast<UINT>(vertices.size() / 4);
        std::shared_ptr<IDirect3DIndexBuffer8> ib;
        // Six 16-bit indices, 12 bytes, per quad. Index 4k + 3 must fit 16 bits, which holds for
        // up to 16384 quads.
        m_device->CreateIndexBuffer(quads * 12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib);
        BYTE* idx = nullptr;
        ib->Lock(0, 0, &idx, 0);
        for (UINT k = 0; k < quads; ++k) {
            // Triangles bottom-left, top-right, top-left and bottom-left, top-right, bottom-right
            // share the diagonal between bottom-left and top-right. For k = 1 the indices are 7,
            // 5, 4, 7, 5, 6.
            const std::uint16_t q[6] = {static_cast<std::uint16_t>(4 * k + 3), static_cast<std::uint16_t>(4 * k + 1),
                                        static_cast<std::uint16_t>(4 * k),     static_cast<std::uint16_t>(4 * k + 3),
                                        static_cast<std::uint16_t>(4 * k + 1), static_cast<std::uint16_t>(4 * k + 2)};
            std::memcpy(idx + 12 * k, q, 12);
        }
        ib->Unlock();
        m_device->SetStreamSource(0, vb, stride);
        m_device->SetVertexShader(fvf);
        m_device->SetIndices(ib, 0);
        hr = m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertices.size()), 0, quads * 2);
        // Unbinding after the draw leaves the device holding neither buffer once vb and ib go out
        // of scope.
        m_device->SetStreamSource(0, nullptr, 0);
        m_device->SetIndices(nullptr, 0);
        return hr;
    }

    // One mip level in the managed pool. Level 0 is loaded from argb as A8R8G8B8 rows of width × 4
    // bytes, converted to `format`, so argb needs width × height entries. Returns null when the
    // device refuses the size or format.
    std::shared_ptr<IDirect3DTexture8> MakeTexture(UINT width, UINT height, const std::vector<std::uint32_t>& argb,
                                                   D3DFORMAT format = D3DFMT_A8R8G8B8) {
        std::shared_ptr<IDirect3DTexture8> texture;
        if (FAILED(m_device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture))) return nullptr;
        std::shared_ptr<IDirect3DSurface8> surface;
        texture->GetSurfaceLevel(0, &surface);
        const RECT whole{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
        D3DXLoadSurfaceFromMemory(surface.get(), nullptr, nullptr, argb.data(), D3DFMT_A8R8G8B8, width * 4, nullptr,
                                  &whole, D3DX_DEFAULT, 0);
        return texture;
    }

    // Stage 0 as sprites use it: the texture times the vertex colour, colour and alpha alike.
    void UseSpriteStage(D3DTEXTUREFILTERTYPE filter, D3DTEXTUREADDRESS address = D3DTADDRESS_CLAMP) {
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        m_device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
        m_device->SetTextureStageState(0, D3DTSS_ADDRESSU, address);
        m_device->SetTextureStageState(0, D3DTSS_ADDRESSV, address);
    }

    // A second stage that passes the first one's result through: the sprite roads
    // take single stages only, so this forces the general one.
    void ForceGeneralRoad() {
        // Stage 1 selects the current colour and alpha, so the picture matches the single stage
        // while the device must take its general path; tests use this as the reference.
        m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
        m_device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        m_device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    }

    // Source over destination by the source's alpha, or no blending.
    void UseAlphaBlend(bool on) {
        // The blend factors are set even when blending is off, so turning it on later needs only
        // this call.
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? 1u : 0u);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }

    std::uint32_t Pixel(UINT x, UINT y) const { return m_device->Pixel(x, y); }

    // Pixels whose colour differs from `background`.
    int CountOtherThan(std::uint32_t background) const {
        int n = 0;
        // Compares stored 32-bit values across the whole colour buffer, so `background` must be
        // given as the buffer stores it.
        for (std::uint32_t p : m_device->Colors().pixels) n += p != background ? 1 : 0;
        return n;
    }

    static UINT VertexStride(DWORD fvf) {
        // Counts only position, diffuse and texture sets; any other vertex format flag is left out
        // of the stride and out of what Draw writes.
        UINT size = 12 + ((fvf & D3DFVF_DIFFUSE) != 0 ? 4u : 0u);
        return size + 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    }

private:
    // Declared before m_device, so the device is destroyed first and the object last.
    std::unique_ptr<IDirect3D8> m_d3d;
    std::unique_ptr<IDirect3DDevice8> m_device;
};

} // namespace d3d8soft::testing
