// The software device: render and texture-stage states, resources, drawing into an ARGB colour buffer,
// presenting to an SDL window, and the lost/not-reset states with their injection for tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "D3D8Resources.h"
#include "D3D8Types.h"
#include "Rasterizer.h"

// A software device whose m_state moves between Operational, Lost and NotReset; every drawing call
// checks Drawable(), so while lost or awaiting a reset the calls still answer but leave the colour
// buffer untouched.
class IDirect3DDevice8 {
public:
    // The last indexed draw, for tests.
    struct DrawRecord {
        UINT baseVertex = 0;
        UINT minIndex = 0;
        UINT numVertices = 0;
        UINT startIndex = 0;
        UINT primitiveCount = 0;
    };

    IDirect3DDevice8(UINT adapter, D3DDEVTYPE type, HWND focusWindow, const D3DDISPLAYMODE& adapterMode);
    ~IDirect3DDevice8();
    // Copying is deleted, so each device keeps its own counters, its state and its list of
    // default-pool resources.
    IDirect3DDevice8(const IDirect3DDevice8&) = delete;
    IDirect3DDevice8& operator=(const IDirect3DDevice8&) = delete;

    HRESULT TestCooperativeLevel() const;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters);
    HRESULT GetDeviceCaps(D3DCAPS8* caps) const;
    UINT GetAvailableTextureMem() const;

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport);
    HRESULT GetViewport(D3DVIEWPORT8* viewport) const;

    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND overrideWindow, const void* dirtyRegion);

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          std::shared_ptr<IDirect3DTexture8>* texture);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               std::shared_ptr<IDirect3DVertexBuffer8>* buffer);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              std::shared_ptr<IDirect3DIndexBuffer8>* buffer);

    HRESULT SetTexture(DWORD stage, std::shared_ptr<IDirect3DTexture8> texture);
    HRESULT GetTexture(DWORD stage, std::shared_ptr<IDirect3DTexture8>* texture) const;
    HRESULT SetStreamSource(UINT stream, std::shared_ptr<IDirect3DVertexBuffer8> buffer, UINT stride);
    HRESULT SetVertexShader(DWORD fvf);
    HRESULT SetIndices(std::shared_ptr<IDirect3DIndexBuffer8> indices, UINT baseVertex);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                                 UINT primitiveCount);

    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, std::shared_ptr<IDirect3DSurface8>* surface);
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count, IDirect3DSurface8* destination,
                      const POINT* destinationPoints);

    // Software device only: injected states and what tests inspect.
    void SimulateDeviceLost();            // lost: nothing can be reset yet, drawing has no effect
    void SimulateResetPossible();         // not reset: the next successful Reset brings it back
    void SetResetFailure(HRESULT result); // every Reset answers this until D3D_OK is set again
    // The counters only count upward, so tests compare them before and after a call to see whether
    // that call took effect.
    int ResetCount() const { return m_resetCount; }
    int PresentCount() const { return m_presentCount; }
    int DrawCount() const { return m_drawCount; }
    const DrawRecord& LastDraw() const { return m_lastDraw; }
    DWORD BehaviourFlags() const { return m_behaviour; }
    void SetBehaviourFlags(DWORD behaviour) { m_behaviour = behaviour; }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_parameters; }
    // Dereferences m_colors directly, so a colour buffer must already exist when this is called.
    const d3d8soft::ColorBuffer& Colors() const { return *m_colors; }
    std::uint32_t Pixel(UINT x, UINT y) const;
    // Live resources of the default pool (a reset needs them all released).
    int LiveDefaultPoolResources() const;

private:
    // Only Operational lets drawing through, and the Lost and NotReset states are reached through
    // the two Simulate calls.
    enum class State { Operational, Lost, NotReset };

    HRESULT Configure(const D3DPRESENT_PARAMETERS& parameters);
    void SetDefaultStates();
    // Lost and NotReset both count as not drawable, so nothing tells them apart here.
    bool Drawable() const { return m_state == State::Operational; }
    d3d8soft::Pipeline MakePipeline();
    void Blit();

    UINT m_adapter;
    D3DDEVTYPE m_type;
    HWND m_focusWindow;
    D3DDISPLAYMODE m_adapterMode;
    // Starts at zero, and SetBehaviourFlags replaces the whole value rather than adding bits to
    // it.
    DWORD m_behaviour = 0;
    D3DPRESENT_PARAMETERS m_parameters;
    State m_state = State::Operational;
    // D3D_OK means Reset is not forced to fail, and any other value is what every Reset answers.
    HRESULT m_resetFailure = D3D_OK;
    int m_resetCount = 0;
    int m_presentCount = 0;
    int m_drawCount = 0;
    DrawRecord m_lastDraw;
    // Set between BeginScene and EndScene.
    bool m_inScene = false;

    std::shared_ptr<d3d8soft::ColorBuffer> m_colors;
    std::shared_ptr<IDirect3DSurface8> m_backBuffer;
    // Weak references, so the device never keeps a default-pool resource alive; an expired entry
    // is one already released, and weak_ptr<void> lets textures and buffers share one list.
    std::vector<std::weak_ptr<void>> m_defaultPool;

    // One slot for each D3DRENDERSTATETYPE value below 256, all zero until SetDefaultStates fills
    // them.
    std::array<DWORD, 256> m_renderStates{};
    // Thirty-two values for each texture stage, zeroed at construction in the same way as the
    // render states.
    std::array<std::array<DWORD, 32>, d3d8soft::kMaxStages> m_stageStates{};
    std::array<std::shared_ptr<IDirect3DTexture8>, d3d8soft::kMaxStages> m_textures;
    D3DMATRIX m_world;
    D3DMATRIX m_view;
    D3DMATRIX m_projection;
    D3DVIEWPORT8 m_viewport;
    // The vertex buffer, stride and FVF that DrawIndexedPrimitive reads its vertices from.
    std::shared_ptr<IDirect3DVertexBuffer8> m_stream;
    UINT m_streamStride = 0;
    DWORD m_fvf = 0;
    std::shared_ptr<IDirect3DIndexBuffer8> m_indices;
    UINT m_baseVertex = 0;
    // Scratch space for the transformed vertices of a draw, kept as a member so its allocation can
    // be reused from one draw to the next.
    std::vector<d3d8soft::RasterVertex> m_transformed;
};
