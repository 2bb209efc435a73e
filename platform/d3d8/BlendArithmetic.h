// Per-pixel arithmetic every road of the software device shares: x × y / 255 rounded, modulation by a diffuse
// colour and source alpha over the destination, on packed ARGB.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace d3d8soft {

// x × y / 255, rounded.
inline int Mul(int x, int y) {
    const int t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Mul on the two 8-bit channels held in the low bytes of two 16-bit lanes (0x00XX00YY), by one factor.
inline std::uint32_t MulLanes(std::uint32_t lanes, std::uint32_t factor) {
    const std::uint32_t t = lanes * factor + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Each channel of the texel times the same channel of the diffuse colour.
inline std::uint32_t ModulateArgb(std::uint32_t texel, std::uint32_t diffuse) {
    const auto channel = [&](int shift) {
        const int product =
            Mul(static_cast<int>((texel >> shift) & 0xFFu), static_cast<int>((diffuse >> shift) & 0xFFu));
        return static_cast<std::uint32_t>(product) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// Source alpha over the destination: each channel Mul(source, a) + Mul(destination, 255 - a).
inline std::uint32_t BlendOver(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t a = src >> 24;
    // Opaque and clear texels give exactly what the blend would.
    if (a == 255) return src;
    if (a == 0) return dst;
    const std::uint32_t ia = 255 - a;
    const std::uint32_t rb = MulLanes(src & 0x00FF00FFu, a) + MulLanes(dst & 0x00FF00FFu, ia);
    const std::uint32_t ag = MulLanes((src >> 8) & 0x00FF00FFu, a) + MulLanes((dst >> 8) & 0x00FF00FFu, ia);
    return rb | (ag << 8);
}

#if defined(__SSE2__)
// x × y / 255 rounded, in eight 16-bit lanes: (t + (t >> 8)) >> 8 with t = x y + 128 equals (t × 257) >> 16.
inline __m128i MulLanes16(__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}
#endif

} // namespace d3d8soft
