#pragma once
// vux::impl::PyroDeviceImpl: the particle library's graphics device over the program's renderer.

#include <cstdint>

#include "PyroGraphics.h"
#include "core/RefCounter.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/RenderState.h"
#include "display/render/Renderer.h"

namespace vux::impl {

class PyroDeviceImpl final : public PyroParticles::PyroGraphics::IDevice {
public:
    explicit PyroDeviceImpl(Renderer* renderer);
    ~PyroDeviceImpl() override;
    PyroDeviceImpl(const PyroDeviceImpl&) = delete;
    PyroDeviceImpl& operator=(const PyroDeviceImpl&) = delete;

    // State 0 switches blending; other states are ignored.
    int SetRenderState(int state, std::uint32_t value) override;
    // Codes 1..10 are kept as they are, anything else becomes BlendZero.
    int SetBlendFunc(int source, int destination) override;
    // Not supported: result 1.
    int CreateVertexBuffer(PyroParticles::PyroGraphics::IVertexBuffer** out, std::uint32_t vertexCount,
                           std::uint32_t vertexSize, std::uint32_t flags, std::uint32_t usage) override;
    int CreateVertexBuffer2(PyroParticles::PyroGraphics::IVertexBuffer2** out, std::uint32_t vertexCount,
                            std::uint32_t vertexSize, std::uint32_t flags, std::uint32_t usage) override;
    int CreateIndexBuffer(void**, std::uint32_t, std::uint32_t, std::uint32_t) override { return 1; }
    int CreateTexture(PyroParticles::PyroGraphics::ITexture** out, const PyroParticles::PyroGraphics::CBitmap* bitmap,
                      std::uint32_t flags) override;
    int CreateBitmap(PyroParticles::PyroGraphics::CBitmap** out, const void* pixels, int width, int height,
                     std::uint32_t user) override;
    int SetTransformMode(std::uint32_t) override { return 0; }
    // The stage is ignored: particles use one texture.
    int SetTexture(int stage, PyroParticles::PyroGraphics::ITexture* texture) override;
    int DrawIndexed(void*, std::uint32_t, std::uint32_t, std::uint32_t) override { return 1; }
    int DrawQuads(PyroParticles::PyroGraphics::IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount,
                  std::uint32_t flags) override;
    // 1 when the device takes colours red first (OpenGL), 0 otherwise.
    int GetColorOrder() override;

    const RenderState& GetRenderState() const { return m_renderState; }

private:
    RefCounterPtr<Renderer> m_renderer;
    // Four position-only vertices, made only to ask the device's colour order.
    RefCounterPtr<PrimitiveRenderer> m_colorOrderProbe;
    RenderState m_renderState;
};

} // namespace vux::impl
