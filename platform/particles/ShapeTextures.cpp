// Procedural particle textures: white shapes whose alpha carries the form.

#include <algorithm>
#include <cmath>

#include "EffectDescription.h"

namespace PyroParticles::impl {

namespace {

// Coverage in 0..1 of the point (x, y), both in -1..1 from the centre.
float Coverage(const std::string& shape, float x, float y) {
    // r is the distance from the centre, so it reaches 1 at the middle of each edge and about
    // 1.414 at the corners.
    const float r = std::sqrt(x * x + y * y);
    // Full coverage up to r = 0.875, then a linear fall to 0 at r = 1; r = 0.9 gives 0.8.
    if (shape == "circle") return std::clamp((1.0f - r) * 8.0f, 0.0f, 1.0f);
    // The squared falloff makes the edge gentler: r = 0.5 gives 0.25.
    if (shape == "soft") return std::clamp(1.0f - r, 0.0f, 1.0f) * std::clamp(1.0f - r, 0.0f, 1.0f);
    if (shape == "square") return 1.0f;
    // Peaks at r = 0.7 and reaches 0 at 0.7 ± 1/6.
    if (shape == "ring") return std::clamp(1.0f - std::fabs(r - 0.7f) * 6.0f, 0.0f, 1.0f);
    if (shape == "spark") {
        // A bright core with two thin crossing rays.
        const float core = std::clamp(1.0f - r * 2.5f, 0.0f, 1.0f);
        // Each ray covers points within 0.1 of an axis and fades toward the edge as 1 - r.
        const float rays = std::max(std::clamp(1.0f - std::fabs(x) * 10.0f, 0.0f, 1.0f),
                                    std::clamp(1.0f - std::fabs(y) * 10.0f, 0.0f, 1.0f)) *
                           std::clamp(1.0f - r, 0.0f, 1.0f);
        return std::max(core, rays);
    }
    if (shape == "star") {
        const float angle = std::atan2(y, x);
        // The tip radius swings between 0.1 and 1.0 with five lobes.
        const float edge = 0.55f + 0.45f * std::cos(5.0f * angle);
        return std::clamp((edge - r) * 8.0f, 0.0f, 1.0f);
    }
    // -1 marks an unknown shape; MakeShapeTexture probes the centre for it.
    return -1.0f;
}

} // namespace

bool MakeShapeTexture(const std::string& shape, int size, TextureDescription& texture) {
    // An unknown shape returns false and leaves the texture untouched.
    if (Coverage(shape, 0.0f, 0.0f) < 0.0f) return false;
    texture.Width = size;
    texture.Height = size;
    // Every byte starts at 255, so RGB stays white and the loop rewrites only alpha.
    texture.Pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u, 255);
    const float half = static_cast<float>(size) / 2.0f;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // This maps the pixel centre into -1..1: with size 8, half is 4, column 0 gives -0.875
            // and column 4 gives 0.125.
            const float x = (static_cast<float>(column) + 0.5f - half) / half;
            const float y = (static_cast<float>(row) + 0.5f - half) / half;
            const float alpha = Coverage(shape, x, y);
            // This is the alpha byte, the fourth of four, of the RGBA pixel at row-major position
            // row·size+column.
            const std::size_t at =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(size) + static_cast<std::size_t>(column)) *
                    4u +
                3u;
            texture.Pixels[at] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return true;
}

} // namespace PyroParticles::impl
