#pragma once
// vux::impl::PyroVertexBufferImpl: a particle library vertex buffer stored in a primitive renderer.

#include <cstdint>

#include "PyroGraphics.h"
#include "core/RefCounter.h"
#include "display/render/PrimitiveRenderer.h"
#include "display/render/Renderer.h"

namespace vux::impl {

class PyroVertexBufferImpl final : public PyroParticles::PyroGraphics::IVertexBuffer2 {
public:
    PyroVertexBufferImpl(Renderer& renderer, std::uint32_t vertexCount, std::uint32_t vertexSize, std::uint32_t flags);

    int Restore() override { return 0; }
    int Invalidate() override { return 0; }
    // Copies library vertices into the store, dropping the fourth position
    // float when the flags carry one; 1 without a store or when the lock fails.
    int Fill(const void* data, std::uint32_t byteOffset, std::uint32_t byteCount, bool discard) override;

    // The program's vertex format for library vertex flags.
    static std::int32_t TranslateFlags(std::uint32_t flags);

    // Null when the renderer could not make one.
    const RefCounterPtr<PrimitiveRenderer>& GetStore() const { return m_store; }
    std::uint32_t GetFlags() const { return m_flags; }
    std::uint32_t GetVertexSize() const { return m_vertexSize; }

private:
    RefCounterPtr<PrimitiveRenderer> m_store;
    std::uint32_t m_flags;
    std::uint32_t m_vertexSize;
};

} // namespace vux::impl
