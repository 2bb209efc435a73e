// Vertex layout helpers, the quad index list and the primitive-renderer events.

#include "display/render/PrimitiveRenderer.h"

#include <utility>

#include "display/render/PrimitiveRendererEvents.h"

namespace vux {

// Position and normal take 12 bytes each, colour 4, and each texture stage 8; VertexPosition |
// VertexTexture0 gives 20, the batcher's SpriteStride.
int VertexFormatSize(std::int32_t format) {
    int size = 0;
    if (format & VertexPosition) size += 12;
    if (format & VertexNormal) size += 12;
    if (format & VertexColor) size += 4;
    if (format & VertexTexture0) size += 8;
    if (format & VertexTexture1) size += 8;
    return size;
}

int VertexColorOffset(std::int32_t format) {
    // The colour follows position and normal: Position|Color gives 12, Position|Normal|Color gives
    // 24.
    if (!(format & VertexColor)) return -1;
    int offset = 0;
    if (format & VertexPosition) offset += 12;
    if (format & VertexNormal) offset += 12;
    return offset;
}

void SwapVertexColorBytes(void* vertices, int count, int stride, std::int32_t format) {
    const int offset = VertexColorOffset(format);
    if (offset < 0 || vertices == nullptr) return;
    auto* bytes = static_cast<std::uint8_t*>(vertices);
    for (int i = 0; i < count; ++i) {
        std::uint8_t* color = bytes + static_cast<std::ptrdiff_t>(i) * stride + offset;
        // Exchanging bytes 0 and 2 turns RGBA into BGRA and back, so one call converts in either
        // direction.
        std::swap(color[0], color[2]);
    }
}

std::vector<std::uint16_t> BuildQuadIndices(int quadCount) {
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(quadCount) * 6);
    for (int k = 0; k < quadCount; ++k) {
        const auto base = static_cast<std::uint16_t>(4 * k);
        // Six indices per quad, two triangles sharing corners 3 and 1. Quad 1 gives 7, 5, 4, 7, 5,
        // 6.
        for (int corner : {3, 1, 0, 3, 1, 2}) indices.push_back(static_cast<std::uint16_t>(base + corner));
    }
    return indices;
}

PrimitiveRendererEvents& PrimitiveRendererEvents::Instance() {
    return SingletonHolderT<PrimitiveRendererEvents>::Instance();
}

void PrimitiveRendererEvents::FireBeforeDraw(PrimitiveRenderer& primitiveRenderer) {
    // Calls BeforeDraw on each registered sink with the renderer about to draw.
    FireEvent(&PrimitiveRendererEventSink::BeforeDraw, primitiveRenderer);
}

} // namespace vux
