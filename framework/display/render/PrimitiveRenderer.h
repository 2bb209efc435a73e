#pragma once
// vux::PrimitiveRenderer: a device store of vertices drawn as quads; the
// vertex layout helpers and the shared quad index list.

#include <cstdint>
#include <vector>

#include "core/RefCounter.h"

namespace vux {

struct RenderState;

// Vertex format bits; in a vertex the parts follow in the order position,
// normal, colour, texture stage 0, texture stage 1.
enum VertexFormat : std::int32_t {
    VertexPosition = 1, // three floats
    VertexColor = 2,    // four bytes
    VertexNormal = 4,   // three floats
    VertexTexture0 = 8, // two floats
    VertexTexture1 = 16,
};

// Byte order of vertex colours.
enum ColorOrder : std::int32_t {
    ColorOrderRGBA = 0, // the program's own and OpenGL's
    ColorOrderBGRA = 1, // Direct3D's
};

// Bytes of one vertex of the format, and the offset of its colour bytes
// (-1 without colour).
int VertexFormatSize(std::int32_t format);
int VertexColorOffset(std::int32_t format);

// Swaps the first and third colour byte of `count` vertices in place.
void SwapVertexColorBytes(void* vertices, int count, int stride, std::int32_t format);

// 16-bit indices for `quadCount` quads: quad k is the triangles
// (4k+3, 4k+1, 4k) and (4k+3, 4k+1, 4k+2).
std::vector<std::uint16_t> BuildQuadIndices(int quadCount);

class PrimitiveRenderer : public virtual RefCounter {
public:
    virtual ColorOrder GetColorOrder() = 0;
    // Converts `count` vertices given in `colorOrder` to the device's needs.
    virtual void PrepareVertices(void* vertices, int count, ColorOrder colorOrder) = 0;
    // The store for vertices first .. first + count - 1, or null. Without
    // keepContents the device may discard what the store held.
    virtual void* LockVertices(int first, int count, bool keepContents) = 0;
    virtual void UnlockVertices() = 0;
    // Draws `count` vertices (a multiple of 4) from `first` as quads; fires
    // BeforeDraw on PrimitiveRendererEvents first.
    virtual void DrawQuads(int first, int count, const RenderState& state) = 0;
};

} // namespace vux
