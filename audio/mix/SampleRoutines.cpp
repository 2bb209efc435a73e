// The mixer's sample loops: mixing, scaling, stereo gains, peaks and 16-bit conversion
#include "mix/SampleRoutines.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace KestMix {

// A trailing partial float is ignored, since n is bytes / 4. Both gain paths are unrolled four
// samples a step, with a scalar tail for the last n % 4 samples. A gain of exactly 0 matches
// neither branch, so the destination is left untouched.
void MixFloatIntoFloat(const float* source, uint32_t bytes, float* destination, float gain) {
    const uint32_t n = bytes / 4;
    uint32_t i = 0;
    if (gain == 1.0f) {
        for (; i + 4 <= n; i += 4) {
            destination[i] += source[i];
            destination[i + 1] += source[i + 1];
            destination[i + 2] += source[i + 2];
            destination[i + 3] += source[i + 3];
        }
        for (; i < n; ++i) destination[i] += source[i];
    } else if (gain != 0.0f) {
        for (; i + 4 <= n; i += 4) {
            destination[i] += source[i] * gain;
            destination[i + 1] += source[i + 1] * gain;
            destination[i + 2] += source[i + 2] * gain;
            destination[i + 3] += source[i + 3] * gain;
        }
        for (; i < n; ++i) destination[i] += source[i] * gain;
    }
}

namespace {

// A voice's samples are seldom in the cache when its block starts, so the
// 16-bit loops ask for them a fixed distance ahead of their loads. A prefetch
// is only a hint: it never faults and changes no result.
constexpr uint32_t kLineSamples = 32;    // int16 samples in a 64-byte line
// One stereo frame of int16 is 4 bytes, so 2048 samples (4096 bytes) is 1024 frames, about 23 ms
// at 44100 Hz.
constexpr uint32_t kAheadSamples = 2048; // 4 KiB: a whole 20 ms stereo block

inline void Prefetch(const int16_t* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// The first lines of [source, source + n), before the loop reaches them.
inline void PrefetchStart(const int16_t* source, uint32_t n) {
    // The start is capped at kAheadSamples because PrefetchAhead covers everything beyond it. For
    // example, n = 100 prefetches samples 0, 32, 64 and 96, which is four lines.
    const uint32_t end = n < kAheadSamples ? n : kAheadSamples;
    for (uint32_t i = 0; i < end; i += kLineSamples) Prefetch(source + i);
}

// The line kAheadSamples past sample i, if it is still inside the n samples.
inline void PrefetchAhead(const int16_t* source, uint32_t i, uint32_t n) {
    // Written as n - i rather than i + kAheadSamples < n so that nothing can overflow. Callers
    // keep i <= n, so the subtraction never wraps.
    if (n - i > kAheadSamples) Prefetch(source + i + kAheadSamples);
}

#if defined(__SSE2__)
// Eight int16 samples, sign-extended and converted exactly to float.
inline void LoadInt16AsFloat(const int16_t* source, __m128& lo, __m128& hi) {
    // Unpacking x with itself puts each sample in the upper half of a 32-bit lane. The arithmetic
    // shift right by 16 then sign-extends it, and every int16 fits a float's mantissa, so the
    // conversion is exact.
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    lo = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
    hi = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16));
}
#endif

// destination[i] = source[i] x gain (kOverwrite) or destination[i] += source[i]
// x gain, for i < n; without kScaled the gain is 1 and no product is formed.
// Per sample the arithmetic is the scalar loop's, so every path gives the same bits.
template <bool kOverwrite, bool kScaled>
void Int16ToFloat(const int16_t* source, uint32_t n, float* destination, float gain) {
    uint32_t i = 0;
    // With n = 75, the SSE loops below handle two 32-sample lines (0..63) and one 8-sample step
    // (64..71). The scalar loop then finishes 72..74. Without SSE2, the scalar loop does all 75.
    PrefetchStart(source, n);
#if defined(__SSE2__)
    const __m128 g = _mm_set1_ps(gain);
    auto step = [&](uint32_t at) {
        __m128 lo, hi;
        LoadInt16AsFloat(source + at, lo, hi);
        if constexpr (kScaled) {
            lo = _mm_mul_ps(lo, g);
            hi = _mm_mul_ps(hi, g);
        }
        if constexpr (!kOverwrite) {
            lo = _mm_add_ps(_mm_loadu_ps(destination + at), lo);
            hi = _mm_add_ps(_mm_loadu_ps(destination + at + 4), hi);
        }
        _mm_storeu_ps(destination + at, lo);
        _mm_storeu_ps(destination + at + 4, hi);
    };
    // A line of samples a step, with one prefetch per line.
    for (; i + kLineSamples <= n; i += kLineSamples) {
        PrefetchAhead(source, i, n);
        step(i);
        step(i + 8);
        step(i + 16);
        step(i + 24);
    }
    for (; i + 8 <= n; i += 8) step(i);
#endif
    for (; i < n; ++i) {
        float v = static_cast<float>(source[i]);
        if constexpr (kScaled) v *= gain;
        if constexpr (kOverwrite)
            destination[i] = v;
        else
            destination[i] += v;
    }
}

} // namespace

void MixInt16IntoFloat(const int16_t* source, uint32_t bytes, float* destination, uint32_t destinationBytes,
                       float gain) {
    // A zero gain clears the whole destination rather than adding nothing to it.
    if (gain == 0.0f) {
        std::memset(destination, 0, destinationBytes);
        return;
    }
    uint32_t n = bytes / 2;
    // The count is clamped to what the destination can hold. For example, bytes = 4000 gives 2000
    // samples, but destinationBytes = 6000 holds only 1500 floats, so 1500 are mixed and the rest
    // of the source is dropped.
    if (n > destinationBytes / 4) n = destinationBytes / 4;
    if (gain == 1.0f)
        Int16ToFloat<false, false>(source, n, destination, gain);
    else
        Int16ToFloat<false, true>(source, n, destination, gain);
}

void WriteInt16AsFloat(const int16_t* source, uint32_t bytes, float* destination, uint32_t destinationBytes,
                       float gain) {
    // Every float of the destination is written. Samples go into the first n floats and zeros into
    // the rest. For example, capacity 1500 with 1000 samples writes 1000 products and then clears
    // 500 floats (2000 bytes). A zero gain sets n to 0, so the whole destination becomes zeros.
    const uint32_t capacity = destinationBytes / 4;
    uint32_t n = bytes / 2;
    if (n > capacity) n = capacity;
    if (gain == 0.0f)
        n = 0;
    else if (gain == 1.0f)
        Int16ToFloat<true, false>(source, n, destination, gain);
    else
        Int16ToFloat<true, true>(source, n, destination, gain);
    if (n < capacity) std::memset(destination + n, 0, (capacity - n) * 4);
}

void MixMonoInt16IntoStereoFloat(const int16_t* source, uint32_t bytes, float* destination, uint32_t destinationBytes,
                                 float gain) {
    if (gain == 0.0f) {
        std::memset(destination, 0, destinationBytes);
        return;
    }
    uint32_t n = bytes / 2;
    // Each mono sample fills one stereo frame of two floats, so the capacity is destinationBytes /
    // 8. For example, 2000 source bytes are 1000 samples, and 8000 destination bytes fit exactly
    // those 1000 frames, that is, 2000 floats.
    if (n > destinationBytes / 8) n = destinationBytes / 8;
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        for (uint32_t k = 0; k < 4; ++k) {
            // The same value is added to both channels. At unity gain no product is formed,
            // matching the int16 loops above.
            const float v = gain == 1.0f ? static_cast<float>(source[i + k]) : static_cast<float>(source[i + k]) * gain;
            destination[2 * (i + k)] += v;
            destination[2 * (i + k) + 1] += v;
        }
    }
    for (; i < n; ++i) {
        const float v = gain == 1.0f ? static_cast<float>(source[i]) : static_cast<float>(source[i]) * gain;
        destination[2 * i] += v;
        destination[2 * i + 1] += v;
    }
}

// The loop is unrolled by four with a scalar tail. A partial float at the end of bytes is not
// touched.
void ScaleFloat(float* buffer, uint32_t bytes, float gain) {
    const uint32_t n = bytes / 4;
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        buffer[i] *= gain;
        buffer[i + 1] *= gain;
        buffer[i + 2] *= gain;
        buffer[i + 3] *= gain;
    }
    for (; i < n; ++i) buffer[i] *= gain;
}

void ApplyStereoGains(float* buffer, uint32_t bytes, float left, float right) {
    // Equal gains need no channel pattern, so the flat scaling loop is used instead.
    if (left == right) {
        ScaleFloat(buffer, bytes, left);
        return;
    }
    const uint32_t n = bytes / 4;
    uint32_t i = 0;
    // Each group of four starts at an even index, so the L, R, L, R pattern stays aligned with the
    // channels. The tail uses parity for the same reason. For example, with n = 6 the loop covers
    // 0..3, and the tail scales 4 by left and 5 by right.
    for (; i + 4 <= n; i += 4) {
        buffer[i] *= left;
        buffer[i + 1] *= right;
        buffer[i + 2] *= left;
        buffer[i + 3] *= right;
    }
    for (; i < n; ++i) buffer[i] *= (i % 2 == 0) ? left : right;
}

float PeakOfChannel(const float* buffer, uint32_t bytes, uint32_t first, uint32_t step, float gain) {
    const uint32_t n = bytes / 4;
    // A step of 0 would never advance i, so it is treated as 1.
    if (step == 0) step = 1;
    // Starting at 0 means an empty range or an all-negative channel gives 0 times the gain. The
    // gain is applied once, after the maximum is found.
    float largest = 0.0f;
    for (uint32_t i = first; i < n; i += step) {
        if (buffer[i] > largest) largest = buffer[i];
    }
    return gain * largest;
}

namespace {

// One instance per combination, so that the loop carries no branches.
template <bool kGains, bool kAdd, bool kUnity, bool kStore>
void FinishStereo(float* block, uint32_t frames, float left, float right, float* destination, float destinationGain,
                  float& peakLeft, float& peakRight) {
    float pl = peakLeft;
    float pr = peakRight;
    uint32_t f = 0;
#if defined(__SSE2__)
    // Two frames a step. max(x, peak) keeps the peak for NaN samples, as the
    // scalar comparison does; products and sums are the same per sample.
    const __m128 gains = _mm_setr_ps(left, right, left, right);
    const __m128 dg = _mm_set1_ps(destinationGain);
    // The lanes are laid out as left, right, left, right, so one vector holds two interleaved
    // frames. v holds frames f and f + 1, and w holds frames f + 2 and f + 3.
    __m128 peak = _mm_setr_ps(pl, pr, pl, pr);
    // Four frames a step in two independent halves; their peaks join after the loop.
    __m128 peak2 = peak;
    // For example, frames = 7 runs one four-frame step (0..3), one two-frame step (4..5), and one
    // scalar frame (6).
    for (; f + 4 <= frames; f += 4) {
        __m128 v = _mm_loadu_ps(block + 2 * f);
        __m128 w = _mm_loadu_ps(block + 2 * f + 4);
        if constexpr (kGains) {
            v = _mm_mul_ps(v, gains);
            w = _mm_mul_ps(w, gains);
            // Without kStore, v and w still carry the gains into the peaks and the destination,
            // but the block keeps its original samples.
            if constexpr (kStore) {
                _mm_storeu_ps(block + 2 * f, v);
                _mm_storeu_ps(block + 2 * f + 4, w);
            }
        }
        peak = _mm_max_ps(v, peak);
        peak2 = _mm_max_ps(w, peak2);
        if constexpr (kAdd) {
            const __m128 d = _mm_loadu_ps(destination + 2 * f);
            const __m128 e = _mm_loadu_ps(destination + 2 * f + 4);
            // kUnity is a compile-time constant, so the unity case never multiplies by dg. This
            // keeps its sums identical to the scalar += l.
            _mm_storeu_ps(destination + 2 * f, _mm_add_ps(d, kUnity ? v : _mm_mul_ps(v, dg)));
            _mm_storeu_ps(destination + 2 * f + 4, _mm_add_ps(e, kUnity ? w : _mm_mul_ps(w, dg)));
        }
    }
    peak = _mm_max_ps(peak2, peak);
    for (; f + 2 <= frames; f += 2) {
        __m128 v = _mm_loadu_ps(block + 2 * f);
        if constexpr (kGains) {
            v = _mm_mul_ps(v, gains);
            if constexpr (kStore) _mm_storeu_ps(block + 2 * f, v);
        }
        peak = _mm_max_ps(v, peak);
        if constexpr (kAdd) {
            const __m128 d = _mm_loadu_ps(destination + 2 * f);
            _mm_storeu_ps(destination + 2 * f, _mm_add_ps(d, kUnity ? v : _mm_mul_ps(v, dg)));
        }
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, peak);
    // Lanes 0 and 2 are both left channels and lanes 1 and 3 are both right, so each pair is
    // reduced to one running peak. The scalar tail then continues from these values.
    pl = lanes[0] > lanes[2] ? lanes[0] : lanes[2];
    pr = lanes[1] > lanes[3] ? lanes[1] : lanes[3];
#endif
    for (; f < frames; ++f) {
        float l = block[2 * f];
        float r = block[2 * f + 1];
        if constexpr (kGains) {
            l *= left;
            r *= right;
            if constexpr (kStore) {
                block[2 * f] = l;
                block[2 * f + 1] = r;
            }
        }
        pl = l > pl ? l : pl;
        pr = r > pr ? r : pr;
        if constexpr (kAdd) {
            if constexpr (kUnity) {
                destination[2 * f] += l;
                destination[2 * f + 1] += r;
            } else {
                destination[2 * f] += l * destinationGain;
                destination[2 * f + 1] += r * destinationGain;
            }
        }
    }
    peakLeft = pl;
    peakRight = pr;
}

} // namespace

void FinishStereoBlock(float* block, uint32_t bytes, bool applyGains, float left, float right, float* destination,
                       float destinationGain, float peaks[2], bool keepBlock) {
    // Trailing bytes that do not fill a whole frame are ignored. For example, bytes = 100 gives 12
    // frames and leaves 4 bytes untouched.
    const uint32_t frames = bytes / 8;
    // The incoming peaks are clamped at 0. A NaN peak also becomes 0, because the comparison is
    // false for NaN.
    float pl = peaks[0] > 0.0f ? peaks[0] : 0.0f;
    float pr = peaks[1] > 0.0f ? peaks[1] : 0.0f;
    // A null destination or a zero destinationGain both mean no mixing. unity only matters once
    // add is true.
    const bool add = destination && destinationGain != 0.0f;
    const bool unity = destinationGain == 1.0f;
    if (applyGains && keepBlock) {
        if (!add)
            FinishStereo<true, false, false, true>(block, frames, left, right, destination, destinationGain, pl, pr);
        else if (unity)
            FinishStereo<true, true, true, true>(block, frames, left, right, destination, destinationGain, pl, pr);
        else
            FinishStereo<true, true, false, true>(block, frames, left, right, destination, destinationGain, pl, pr);
    } else if (applyGains) {
        // Nothing reads the block again: one pass less over memory.
        if (!add)
            FinishStereo<true, false, false, false>(block, frames, left, right, destination, destinationGain, pl, pr);
        else if (unity)
            FinishStereo<true, true, true, false>(block, frames, left, right, destination, destinationGain, pl, pr);
        else
            FinishStereo<true, true, false, false>(block, frames, left, right, destination, destinationGain, pl, pr);
    } else {
        // Without gains, nothing in the block changes, so kStore has no effect. The peaks come
        // from the block as it is.
        if (!add)
            FinishStereo<false, false, false, true>(block, frames, left, right, destination, destinationGain, pl, pr);
        else if (unity)
            FinishStereo<false, true, true, true>(block, frames, left, right, destination, destinationGain, pl, pr);
        else
            FinishStereo<false, true, false, true>(block, frames, left, right, destination, destinationGain, pl, pr);
    }
    peaks[0] = pl;
    peaks[1] = pr;
}

int16_t ConvertSampleToInt16(float sample) {
    // NaN is the only value that does not equal itself. It maps to silence.
    if (!(sample == sample)) return 0; // NaN
    // The range checks come before the casts so that the int32 conversion always receives an
    // in-range value. Clipping at -32767 means -32768 is never produced.
    if (sample >= 32767.0f) return 32767;
    if (sample <= -32767.0f) return -32767;
    // The cast truncates toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int16_t>(static_cast<int32_t>(sample));
}

// The destination must hold bytes / 2 bytes: one int16 per source float.
void ConvertFloatToInt16(const float* source, uint32_t bytes, int16_t* destination) {
    const uint32_t n = bytes / 4;
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        destination[i] = ConvertSampleToInt16(source[i]);
        destination[i + 1] = ConvertSampleToInt16(source[i + 1]);
        destination[i + 2] = ConvertSampleToInt16(source[i + 2]);
        destination[i + 3] = ConvertSampleToInt16(source[i + 3]);
    }
    for (; i < n; ++i) destination[i] = ConvertSampleToInt16(source[i]);
}

} // namespace KestMix
