// Triangle rasterisation of the software device: top-left fill rule, pixel centres at integer coordinates,
// affine interpolation, texture stages and frame-buffer blending.
#pragma once

#include <array>
#include <cstdint>

#include "D3D8Types.h"

namespace d3d8soft {

struct Sampler {
    const std::uint32_t* texels = nullptr; // ARGB; null samples as opaque white
    int width = 0;
    int height = 0;
    D3DTEXTUREFILTERTYPE magFilter = D3DTEXF_POINT;
    D3DTEXTUREFILTERTYPE minFilter = D3DTEXF_POINT;
    D3DTEXTUREADDRESS addressU = D3DTADDRESS_WRAP;
    D3DTEXTUREADDRESS addressV = D3DTADDRESS_WRAP;
    int coordSet = 0;
};

struct Stage {
    DWORD colorOp = D3DTOP_DISABLE;
    DWORD colorArg1 = D3DTA_TEXTURE;
    DWORD colorArg2 = D3DTA_CURRENT;
    DWORD alphaOp = D3DTOP_DISABLE;
    DWORD alphaArg1 = D3DTA_TEXTURE;
    DWORD alphaArg2 = D3DTA_CURRENT;
    bool usesTexture = false;
    Sampler sampler;
};

inline constexpr int kMaxStages = 8;
inline constexpr int kMaxCoordSets = 2;

// The span roads the rasteriser may take: the widest this processor runs, or narrower ones, which every wider
// road must match pixel for pixel.
enum class SpanWidth {
    Widest,    // eight pixels at a time where the processor has AVX2
    FourLanes, // four pixels at a time (SSE2)
    OnePixel,  // one pixel at a time
};

struct Pipeline {
    std::uint32_t* target = nullptr; // ARGB colour buffer
    int targetWidth = 0;             // pixels per row
    bool targetHasAlpha = true;      // false: destination alpha reads as opaque
    // Pixels drawn: [clipLeft, clipRight) × [clipTop, clipBottom).
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;
    std::array<Stage, kMaxStages> stages{};
    int stageCount = 0; // stages before the first disabled one
    std::uint32_t textureFactor = 0xFFFFFFFFu;
    bool blendEnabled = false;
    D3DBLEND sourceBlend = D3DBLEND_ONE;
    D3DBLEND destinationBlend = D3DBLEND_ZERO;
    D3DCULL cullMode = D3DCULL_CCW;
    SpanWidth spanWidth = SpanWidth::Widest;
};

// A vertex after transformation: position in pixels, colour as 0..255 per channel, texture coordinates.
struct RasterVertex {
    float x = 0.0f;
    float y = 0.0f;
    float a = 255.0f;
    float r = 255.0f;
    float g = 255.0f;
    float b = 255.0f;
    float uv[kMaxCoordSets][2] = {};
};

void RasterizeTriangle(const Pipeline& pipeline, const RasterVertex& v0, const RasterVertex& v1,
                       const RasterVertex& v2);

// The triangles (v0, v1, v2) and (v0, v1, v3), as RasterizeTriangle draws them one after the other; an upright
// sprite at its own size goes in one pass.
void RasterizeQuad(const Pipeline& pipeline, const RasterVertex& v0, const RasterVertex& v1, const RasterVertex& v2,
                   const RasterVertex& v3);

// Fills a rectangle of the colour buffer, as the device's Clear does.
void FillRect(std::uint32_t* target, int targetWidth, int left, int top, int right, int bottom, std::uint32_t argb);

} // namespace d3d8soft
