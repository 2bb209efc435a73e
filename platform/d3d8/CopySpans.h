// Rows of sprites drawn at their own size: a run of texels written, or blended by source alpha, onto a run of
// the target's pixels, one, four or eight pixels at a time with the same result.
#pragma once

#include <cstdint>

#include "Rasterizer.h"

namespace d3d8soft {

struct CopyRun {
    const std::uint32_t* source = nullptr; // ARGB texels, one for each pixel
    std::uint32_t* target = nullptr;       // ARGB pixels
    int count = 0;
    bool modulate = false;          // texels times the diffuse colour
    std::uint32_t diffuse = 0;      // ARGB
    bool blend = false;             // source alpha over the destination
    bool opaqueDestination = false; // destination alpha reads as 255
};

// Draws the run by the given road (the widest where the processor lacks it falls back to four pixels).
void DrawCopyRun(const CopyRun& run, SpanWidth width);

} // namespace d3d8soft
