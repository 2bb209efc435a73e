// Runs of texels onto the target at one texel per pixel, by the one-, four- and eight-pixel roads.
//
// Sprites are mostly opaque or clear: a group of pixels whose texels are all clear is left as it is, and one whose
// texels are all opaque (and not modulated) is the texels themselves; only the rest is blended. Every road gives
// the one-pixel road's pixels.
#include "CopySpans.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "BlendArithmetic.h"
#include "WideSpans.h"

namespace d3d8soft {
namespace {

void OnePixelAtATime(const CopyRun& r) {
    const std::uint32_t keep = r.opaqueDestination ? 0xFF000000u : 0u;
    for (int i = 0; i < r.count; ++i) {
        const std::uint32_t src = r.modulate ? ModulateArgb(r.source[i], r.diffuse) : r.source[i];
        r.target[i] = r.blend ? BlendOver(src, r.target[i] | keep) : src;
    }
}

#if defined(__SSE2__)
// Two pixels in 16-bit lanes: modulated by the diffuse lanes, then (when blending) over the destination lanes.
template <bool kModulate, bool kBlend>
inline __m128i Finish(__m128i s16, __m128i d16, __m128i diffuse16) {
    if constexpr (kModulate) s16 = MulLanes16(s16, diffuse16);
    if constexpr (!kBlend) {
        return s16;
    } else {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        return _mm_add_epi16(MulLanes16(s16, a), MulLanes16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)));
    }
}

template <bool kModulate, bool kBlend>
void FourAtATime(const CopyRun& r) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i keep = r.opaqueDestination ? alpha : zero;
    // The diffuse channels b, g, r, a as four 16-bit lanes, twice.
    const __m128i diffuse16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(r.diffuse)), zero);
    int i = 0;
    for (; i + 4 <= r.count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.source + i));
        auto* out = reinterpret_cast<__m128i*>(r.target + i);
        __m128i dst = zero;
        if constexpr (kBlend) {
            const __m128i a = _mm_and_si128(src, alpha);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) {
                // Clear texels leave the destination, which an opaque target still reads as opaque.
                if (r.opaqueDestination) _mm_storeu_si128(out, _mm_or_si128(_mm_loadu_si128(out), keep));
                continue;
            }
            if (!kModulate && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
                _mm_storeu_si128(out, src);
                continue;
            }
            dst = _mm_or_si128(_mm_loadu_si128(out), keep);
        }
        const __m128i lo =
            Finish<kModulate, kBlend>(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), diffuse16);
        const __m128i hi =
            Finish<kModulate, kBlend>(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), diffuse16);
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
    // The last one to three pixels.
    if (i < r.count) {
        CopyRun rest = r;
        rest.source += i;
        rest.target += i;
        rest.count -= i;
        OnePixelAtATime(rest);
    }
}
#endif

} // namespace

void DrawCopyRun(const CopyRun& r, SpanWidth width) {
    if (r.count <= 0) return;
    if (!r.modulate && !r.blend) {
        std::memcpy(r.target, r.source, static_cast<std::size_t>(r.count) * sizeof(std::uint32_t));
        return;
    }
    if (width == SpanWidth::Widest && HasWideSpans()) {
        DrawCopyRunWide(r);
        return;
    }
#if defined(__SSE2__)
    if (width != SpanWidth::OnePixel) {
        if (r.modulate) {
            if (r.blend) {
                FourAtATime<true, true>(r);
            } else {
                FourAtATime<true, false>(r);
            }
        } else {
            FourAtATime<false, true>(r);
        }
        return;
    }
#endif
    OnePixelAtATime(r);
}

} // namespace d3d8soft
