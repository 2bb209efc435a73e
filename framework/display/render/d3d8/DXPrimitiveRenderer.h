// vux::impl::DXPrimitiveRenderer: quads from a dynamic vertex buffer through the fixed-function stages.
#pragma once

#include <memory>

#include "D3D8Types.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/d3d8/DXRendererEventSink.h"

class IDirect3DIndexBuffer8;
class IDirect3DVertexBuffer8;

namespace vux::impl {

class DXRenderer;

// Serves the generic primitive interface on the Direct3D 8 device and also listens to the
// renderer's device events, so its buffers can follow device resets.
class DXPrimitiveRenderer : public PrimitiveRenderer, public DXRendererEventSink {
public:
    // Throws "Vertex Buffer creation failed." when the buffer cannot be made.
    DXPrimitiveRenderer(DXRenderer* renderer, int capacity, int stride, std::int32_t vertexFormat);
    ~DXPrimitiveRenderer() override;

    // Vertex colours are taken in BGRA order, blue first, the same order the texture code swaps
    // image pixels into for the device.
    ColorOrder GetColorOrder() override { return ColorOrderBGRA; }
    void PrepareVertices(void* vertices, int count, ColorOrder colorOrder) override;
    void* LockVertices(int first, int count, bool keepContents) override;
    void UnlockVertices() override;
    void DrawQuads(int first, int count, const RenderState& state) override;

    void OnDeviceLost(DXRenderer& renderer) override;
    void OnDeviceReset(DXRenderer& renderer) override;

    DWORD GetFvf() const { return m_fvf; }
    bool HasVertexBuffer() const { return m_vertexBuffer != nullptr; }

private:
    void CreateVertexBuffer();
    bool EnsureIndexBuffer();
    void SetStages(const RenderState& state, bool textured, bool twoStages);

    // A counted reference, so the renderer stays alive at least as long as this object.
    RefCounterPtr<DXRenderer> m_renderer;
    int m_capacity;
    int m_stride;
    std::int32_t m_format;
    // Zero until it is set, and returned as is by GetFvf.
    DWORD m_fvf = 0;
    // HasVertexBuffer reports whether this pointer is set; both buffers are held by shared
    // pointers, so this object's reference to them ends with it.
    std::shared_ptr<IDirect3DVertexBuffer8> m_vertexBuffer;
    std::shared_ptr<IDirect3DIndexBuffer8> m_indexBuffer;
};

} // namespace vux::impl
