// Nearest-texel runs of clamped sprites and runs at one texel per pixel eight pixels at a time with AVX2, chosen
// at run time where the processor has it; the same texels, sums and rounding as the rasteriser's one-pixel road.
#pragma once

#include <cstdint>

#include "CopySpans.h"

namespace d3d8soft {

// One run [xs, xe] of a row. Texture coordinates are 16.16 fixed point in texels; every lane the run
// computes (rounded up to whole groups of eight, and from seven before switchAt) must fit 32 bits.
struct NearestRun {
    const std::uint32_t* texels = nullptr; // ARGB, `width` a row
    int width = 0;                         // 1..32767
    int height = 0;                        // 1..32767
    std::uint32_t* row = nullptr;          // the target row; pixel x is row[x]
    int rowEnd = 0;                        // pixels [0, rowEnd) of the row may be read and written back as they are
    int xs = 0;
    int xe = -1;
    std::int64_t u = 0; // at xs
    std::int64_t v = 0;
    std::int64_t du = 0; // per pixel
    std::int64_t dv = 0;
    // From column switchAt on, the pixels take a second triangle's coordinates, given at switchAt.
    int switchAt = INT32_MAX;
    std::int64_t nextU = 0;
    std::int64_t nextV = 0;
    std::int64_t nextDu = 0;
    std::int64_t nextDv = 0;
    bool modulate = false;          // times the diffuse colour
    std::uint32_t diffuse = 0;      // ARGB
    bool blend = false;             // source alpha over the destination
    bool opaqueDestination = false; // destination alpha reads as 255
};

// Whether this processor runs DrawNearestRunWide.
bool HasWideSpans();

// Draws the run; only where HasWideSpans().
void DrawNearestRunWide(const NearestRun& run);

// Draws a run at one texel per pixel; only where HasWideSpans().
void DrawCopyRunWide(const CopyRun& run);

} // namespace d3d8soft
