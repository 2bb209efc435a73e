// Library vertex buffers: flag translation and the fill into the program's vertex store.

#include "display/particles/PyroVertexBufferImpl.h"

#include <cstring>

namespace vux::impl {

using namespace PyroParticles::PyroGraphics;

// Each library flag sets one program format bit. Flags with no case here, such as VertexXYZW, add
// nothing, and flags that match none give format 0.
std::int32_t PyroVertexBufferImpl::TranslateFlags(std::uint32_t flags) {
    std::int32_t format = 0;
    if ((flags & VertexXYZ) != 0) format |= VertexPosition;
    if ((flags & VertexDiffuse) != 0) format |= VertexColor;
    if ((flags & PyroParticles::PyroGraphics::VertexNormal) != 0) format |= vux::VertexNormal;
    if ((flags & VertexTex1) != 0) format |= VertexTexture0;
    if ((flags & VertexTex2) != 0) format |= VertexTexture1;
    return format;
}

PyroVertexBufferImpl::PyroVertexBufferImpl(Renderer& renderer, std::uint32_t vertexCount, std::uint32_t vertexSize,
                                           std::uint32_t flags)
    : m_flags(flags), m_vertexSize(vertexSize) {
    // The store is sized by the program's format, not by the library's vertexSize, so a store
    // vertex can be smaller than a library vertex.
    const std::int32_t format = TranslateFlags(flags);
    renderer.GetGraphicFactory().CreatePrimitiveRenderer(static_cast<int>(vertexCount), VertexFormatSize(format),
                                                         format, m_store);
}

int PyroVertexBufferImpl::Fill(const void* data, std::uint32_t byteOffset, std::uint32_t byteCount, bool discard) {
    if (!m_store || m_vertexSize == 0) return 1;
    // Byte ranges become vertex indices by integer division. With 24-byte vertices, offset 96 and
    // 48 bytes give first 4 and count 2.
    const int first = static_cast<int>(byteOffset / m_vertexSize);
    const int count = static_cast<int>(byteCount / m_vertexSize);
    auto* target = static_cast<std::uint8_t*>(m_store->LockVertices(first, count, !discard));
    if (target == nullptr) return 1;
    const auto* source = static_cast<const std::uint8_t*>(data);
    // Without a fourth position float, the bytes are copied as they are, in the library's layout.
    if ((m_flags & VertexXYZW) == 0) {
        std::memcpy(target, source, byteCount);
    } else if (m_vertexSize >= 16) {
        const std::size_t programSize = static_cast<std::size_t>(VertexFormatSize(TranslateFlags(m_flags)));
        const std::size_t rest = m_vertexSize - 16u;
        for (int i = 0; i < count; ++i) {
            std::memcpy(target, source, 12);
            std::memcpy(target + 12, source + 16, rest);
            source += m_vertexSize;
            target += programSize;
        }
    }
    m_store->UnlockVertices();
    return 0;
}

} // namespace vux::impl
