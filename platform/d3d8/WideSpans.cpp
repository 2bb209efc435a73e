// Nearest-texel runs and runs at one texel per pixel of the software device eight pixels at a time with AVX2.
//
// Texels are loaded one by one (or read in a row), modulated and blended in 16-bit lanes with the one-pixel road's
// rounding. Only these functions are compiled for AVX2, and only called where the processor has it; the program runs on
// any x86-64.
#include "WideSpans.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define D3D8SOFT_WIDE_SPANS 1
#include <immintrin.h>
#endif

namespace d3d8soft {

#if defined(D3D8SOFT_WIDE_SPANS)
namespace {

#define WIDE __attribute__((target("avx2")))

// x × y / 255 rounded, in sixteen 16-bit lanes: (t + (t >> 8)) >> 8 with t = x y + 128 equals (t × 257) >> 16.
WIDE inline __m256i MulLanes(__m256i x, __m256i y) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Four pixels in 16-bit lanes (two in each half): modulated, then over the destination pixels d16.
template <bool kModulate, bool kBlend>
WIDE inline __m256i Finish(__m256i s16, __m256i d16, __m256i diffuse16) {
    if constexpr (kModulate) s16 = MulLanes(s16, diffuse16);
    if constexpr (!kBlend) {
        return s16;
    } else {
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
        return _mm256_add_epi16(MulLanes(s16, a), MulLanes(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
    }
}

// The lanes of pixels 0 .. 7 (index) from the value at pixel 0 and the step per pixel: value + step × k cut to
// 32 bits, which is the same sum taken modulo 2^32.
WIDE inline __m256i Lanes(std::int64_t value, std::int64_t step, __m256i index) {
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(value)),
                            _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(step)), index));
}

// The texels at four indices (never negative), taken from the 32-bit lanes two at a time.
WIDE inline __m128i FetchFour(const std::uint32_t* texels, __m128i at) {
    const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(at));
    const auto high = static_cast<std::uint64_t>(_mm_extract_epi64(at, 1));
    const auto texel = [texels](std::uint64_t index) { return static_cast<int>(texels[index]); };
    __m128i lanes = _mm_cvtsi32_si128(texel(low & 0xFFFFFFFFu));
    lanes = _mm_insert_epi32(lanes, texel(low >> 32), 1);
    lanes = _mm_insert_epi32(lanes, texel(high & 0xFFFFFFFFu), 2);
    return _mm_insert_epi32(lanes, texel(high >> 32), 3);
}

// The texels at eight indices. Loaded one by one: the gather instruction takes longer than eight loads on some
// processors (those of AMD among them) and is no faster on the others.
WIDE inline __m256i Fetch(const std::uint32_t* texels, __m256i at) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(FetchFour(texels, _mm256_castsi256_si128(at))),
                                   FetchFour(texels, _mm256_extracti128_si256(at, 1)), 1);
}

template <bool kModulate, bool kBlend>
WIDE void Run(const NearestRun& r) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lastU = _mm256_set1_epi32(r.width - 1);
    const __m256i lastV = _mm256_set1_epi32(r.height - 1);
    // (column, row) pairs of 16-bit lanes times (1, pitch): the texel index in one multiply-add.
    const __m256i pitchPairs = _mm256_set1_epi32(static_cast<int>((static_cast<unsigned>(r.width) << 16) | 1u));
    // The diffuse channels b, g, r, a as four 16-bit lanes, repeated.
    const __m256i diffuse16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(r.diffuse)), zero);
    const __m256i keep = _mm256_set1_epi32(r.opaqueDestination ? static_cast<int>(0xFF000000u) : 0);
    const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i u = Lanes(r.u, r.du, index);
    __m256i v = Lanes(r.v, r.dv, index);
    __m256i stepU = _mm256_set1_epi32(static_cast<int>(r.du * 8));
    __m256i stepV = _mm256_set1_epi32(static_cast<int>(r.dv * 8));
    int switchAt = r.switchAt;
    const int xe = r.xe;
    for (int px = r.xs; px <= xe; px += 8, u = _mm256_add_epi32(u, stepU), v = _mm256_add_epi32(v, stepV)) {
        __m256i gu = u;
        __m256i gv = v;
        if (px + 7 >= switchAt) {
            // The group that holds the switch takes its lanes from either triangle; the next ones from the second.
            const __m256i su = Lanes(r.nextU + r.nextDu * (px - r.switchAt), r.nextDu, index);
            const __m256i sv = Lanes(r.nextV + r.nextDv * (px - r.switchAt), r.nextDv, index);
            const __m256i before =
                _mm256_cmpgt_epi32(_mm256_set1_epi32(switchAt), _mm256_add_epi32(_mm256_set1_epi32(px), index));
            gu = _mm256_blendv_epi8(su, u, before);
            gv = _mm256_blendv_epi8(sv, v, before);
            u = su;
            v = sv;
            stepU = _mm256_set1_epi32(static_cast<int>(r.nextDu * 8));
            stepV = _mm256_set1_epi32(static_cast<int>(r.nextDv * 8));
            switchAt = INT32_MAX;
        }
        const __m256i x = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(gu, 16), zero), lastU);
        const __m256i y = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(gv, 16), zero), lastV);
        const __m256i at = _mm256_madd_epi16(_mm256_or_si256(x, _mm256_slli_epi32(y, 16)), pitchPairs);
        const __m256i texel = Fetch(r.texels, at);
        // The lanes past the run are computed from clamped coordinates and not stored.
        const int count = xe - px + 1;
        const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), index);
        __m256i* out = reinterpret_cast<__m256i*>(r.row + px);
        __m256i result;
        if constexpr (!kModulate && !kBlend) {
            result = texel;
        } else {
            __m256i dst = zero;
            if constexpr (kBlend) {
                dst = count >= 8 || px + 8 <= r.rowEnd
                          ? _mm256_loadu_si256(out)
                          : _mm256_maskload_epi32(reinterpret_cast<const int*>(r.row + px), inside);
                dst = _mm256_or_si256(dst, keep);
            }
            const __m256i lo = Finish<kModulate, kBlend>(_mm256_unpacklo_epi8(texel, zero),
                                                         _mm256_unpacklo_epi8(dst, zero), diffuse16);
            const __m256i hi = Finish<kModulate, kBlend>(_mm256_unpackhi_epi8(texel, zero),
                                                         _mm256_unpackhi_epi8(dst, zero), diffuse16);
            result = _mm256_packus_epi16(lo, hi);
        }
        if (count >= 8) {
            _mm256_storeu_si256(out, result);
        } else if (px + 8 <= r.rowEnd) {
            // A masked store is slow on some processors: where the row holds the whole group, the pixels past the
            // run are written back as they were read.
            const __m256i before = _mm256_loadu_si256(out);
            _mm256_storeu_si256(out, _mm256_blendv_epi8(before, result, inside));
        } else {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(r.row + px), inside, result);
        }
    }
}

// A run at one texel per pixel (modulated, blended or both): groups of eight clear texels leave the destination
// (an opaque target still reads it as opaque), eight opaque ones are stored as they are unless modulated.
template <bool kModulate, bool kBlend>
WIDE void Copy(const CopyRun& r) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i keep = r.opaqueDestination ? alpha : zero;
    const __m256i diffuse16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(r.diffuse)), zero);
    const __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = 0; i < r.count; i += 8) {
        const int count = r.count - i;
        const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), index);
        int* out = reinterpret_cast<int*>(r.target + i);
        const int* in = reinterpret_cast<const int*>(r.source + i);
        const bool whole = count >= 8;
        const __m256i src =
            whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)) : _mm256_maskload_epi32(in, inside);
        __m256i dst = zero;
        if constexpr (kBlend) {
            if (whole) {
                if (_mm256_testz_si256(src, alpha)) {
                    if (r.opaqueDestination) {
                        auto* at = reinterpret_cast<__m256i*>(out);
                        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_loadu_si256(at), keep));
                    }
                    continue;
                }
                if (!kModulate && _mm256_testc_si256(src, alpha)) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), src);
                    continue;
                }
            }
            dst =
                whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out)) : _mm256_maskload_epi32(out, inside);
            dst = _mm256_or_si256(dst, keep);
        }
        const __m256i lo =
            Finish<kModulate, kBlend>(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero), diffuse16);
        const __m256i hi =
            Finish<kModulate, kBlend>(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero), diffuse16);
        const __m256i result = _mm256_packus_epi16(lo, hi);
        if (whole) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
        } else {
            _mm256_maskstore_epi32(out, inside, result);
        }
    }
}

#undef WIDE

} // namespace

bool HasWideSpans() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

void DrawNearestRunWide(const NearestRun& run) {
    if (run.modulate) {
        if (run.blend) {
            Run<true, true>(run);
        } else {
            Run<true, false>(run);
        }
    } else if (run.blend) {
        Run<false, true>(run);
    } else {
        Run<false, false>(run);
    }
}

void DrawCopyRunWide(const CopyRun& run) {
    if (run.modulate) {
        if (run.blend) {
            Copy<true, true>(run);
        } else {
            Copy<true, false>(run);
        }
    } else if (run.blend) {
        Copy<false, true>(run);
    } else {
        Copy<false, false>(run);
    }
}

#else

bool HasWideSpans() { return false; }

void DrawNearestRunWide(const NearestRun&) {}

void DrawCopyRunWide(const CopyRun&) {}

#endif

} // namespace d3d8soft
