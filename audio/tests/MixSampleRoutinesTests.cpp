// Tests of the sample loops: 16-bit conversion and clipping, mixing gains, stereo routines, fast paths
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "mix/SampleRoutines.h"
#include "mix/WaveFormat.h"

using namespace KestMix;

TEST(MixSampleRoutines, ConversionTruncatesTowardZeroAndClips) {
    struct Case {
        float in;
        int16_t out;
    } cases[] = {
        {0.0f, 0},         {-1.7f, -1},         {1.7f, 1},           {32767.0f, 32767}, {32767.9f, 32767},
        {40000.0f, 32767}, {-40000.0f, -32767}, {-32768.0f, -32767}, {1e30f, 32767},    {-1e30f, -32767},
        {NAN, 0},          {12345.99f, 12345},  {-0.99f, 0},
    };
    // Seven samples: the four-at-a-time loop and its tail both run.
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    std::vector<int16_t> out(in.size(), 777);
    ConvertFloatToInt16(in.data(), static_cast<uint32_t>(in.size() * 4), out.data());
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i], cases[i].out) << "input " << cases[i].in;
}

TEST(MixSampleRoutines, MixingGainsAndStereoRoutines) {
    const std::vector<int16_t> pcm = {100, -200, 300, -400, 500, -600, 7};
    // MixInt16IntoFloat: gain 1 adds the plain value, other gains multiply, gain 0 clears.
    std::vector<float> dst(7, 1.0f);
    MixInt16IntoFloat(pcm.data(), 14, dst.data(), 28, 1.0f);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(dst[i], 1.0f + pcm[i]);
    std::fill(dst.begin(), dst.end(), 0.0f);
    MixInt16IntoFloat(pcm.data(), 14, dst.data(), 28, 0.3f);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(dst[i], static_cast<float>(pcm[i]) * 0.3f);
    MixInt16IntoFloat(pcm.data(), 14, dst.data(), 28, 0.0f);
    for (float v : dst) EXPECT_EQ(v, 0.0f);
    // The destination size limits the samples read.
    MixInt16IntoFloat(pcm.data(), 14, dst.data(), 8, 1.0f);
    EXPECT_EQ(dst[1], -200.0f);
    EXPECT_EQ(dst[2], 0.0f);

    // Mono into stereo: each sample reaches both channels.
    std::vector<float> stereo(10, 0.0f);
    MixMonoInt16IntoStereoFloat(pcm.data(), 10, stereo.data(), 40, 0.5f);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(stereo[2 * i], pcm[i] * 0.5f);
        EXPECT_EQ(stereo[2 * i + 1], pcm[i] * 0.5f);
    }

    // MixFloatIntoFloat: gain 0 leaves the destination as it was.
    std::vector<float> a = {1, 2, 3, 4, 5}, b = {10, 10, 10, 10, 10};
    MixFloatIntoFloat(a.data(), 20, b.data(), 0.0f);
    EXPECT_EQ(b, (std::vector<float>{10, 10, 10, 10, 10}));
    MixFloatIntoFloat(a.data(), 20, b.data(), 2.0f);
    EXPECT_EQ(b, (std::vector<float>{12, 14, 16, 18, 20}));

    std::vector<float> lr = {10, 10, 10, 10, 10, 10};
    ApplyStereoGains(lr.data(), 24, 0.5f, 0.25f);
    EXPECT_EQ(lr, (std::vector<float>{5, 2.5f, 5, 2.5f, 5, 2.5f}));

    // Peaks: negative samples never count; the step picks one channel.
    std::vector<float> peaks = {-9000, 3, 200, -5, 100, 7};
    EXPECT_EQ(PeakOfChannel(peaks.data(), 24, 0, 2, 1.0f), 200.0f);
    EXPECT_EQ(PeakOfChannel(peaks.data(), 24, 1, 2, 2.0f), 14.0f);
    std::vector<float> negative = {-1, -2};
    EXPECT_EQ(PeakOfChannel(negative.data(), 8, 0, 1, 1.0f), 0.0f);
}

TEST(MixSampleRoutines, WaveFormats) {
    EXPECT_EQ(kOutputFormat.mAvgBytesPerSec, 176400u);
    EXPECT_EQ(kOutputFormat.mBlockAlign, 4);
    EXPECT_EQ(kMasterFormat.mFormatTag, 3);
    EXPECT_EQ(kMasterFormat.mBlockAlign, 8);
    EXPECT_EQ(kMixFormat.mAvgBytesPerSec, 352800u);
    EXPECT_EQ(kControlFormat.mBlockAlign, 4);
    EXPECT_EQ(kEffectsFormat.mBlockAlign, 4);
}

TEST(MixSampleRoutines, FastPathsMatchTheSampleBySampleArithmetic) {
    // Lengths around the vector widths, so both the wide steps and the tails run.
    for (uint32_t frames : {1u, 2u, 3u, 4u, 5u, 11u, 441u}) {
        SCOPED_TRACE(frames);
        std::vector<int16_t> pcm(frames * 2);
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
        for (float gain : {1.0f, 0.8f, -0.3f}) {
            std::vector<float> dst(frames * 2, 0.5f);
            MixInt16IntoFloat(pcm.data(), frames * 4, dst.data(), frames * 8, gain);
            for (size_t i = 0; i < pcm.size(); ++i) {
                const float expect =
                    gain == 1.0f ? 0.5f + static_cast<float>(pcm[i]) : 0.5f + static_cast<float>(pcm[i]) * gain;
                ASSERT_EQ(dst[i], expect) << i;
            }
            // Written over a block: the same products, and zeros past the samples.
            std::vector<float> over(frames * 2 + 3, 0.5f);
            WriteInt16AsFloat(pcm.data(), frames * 4, over.data(), static_cast<uint32_t>(over.size() * 4), gain);
            for (size_t i = 0; i < over.size(); ++i) {
                const float product = i >= pcm.size() ? 0.0f
                                      : gain == 1.0f  ? static_cast<float>(pcm[i])
                                                      : static_cast<float>(pcm[i]) * gain;
                ASSERT_EQ(over[i], product) << i;
            }
        }
        std::vector<float> silenced(frames * 2, 0.5f);
        WriteInt16AsFloat(pcm.data(), frames * 4, silenced.data(), frames * 8, 0.0f);
        EXPECT_EQ(silenced, std::vector<float>(frames * 2, 0.0f));
        // The one-pass end of a block against the separate routines.
        for (bool gains : {false, true}) {
            for (float destinationGain : {1.0f, 0.5f, 0.0f}) {
                std::vector<float> block(frames * 2), dest(frames * 2, 3.0f);
                for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<float>(pcm[i]) * 0.37f;
                block[0] = NAN; // a stray NaN never becomes the peak
                std::vector<float> refBlock = block, refDest = dest;
                float peaks[2] = {5.0f, 0.0f};
                FinishStereoBlock(block.data(), frames * 8, gains, 0.8f, 0.4f, dest.data(), destinationGain, peaks);
                if (gains) ApplyStereoGains(refBlock.data(), frames * 8, 0.8f, 0.4f);
                const float refLeft = std::max(5.0f, PeakOfChannel(refBlock.data(), frames * 8, 0, 2, 1.0f));
                const float refRight = std::max(0.0f, PeakOfChannel(refBlock.data(), frames * 8, 1, 2, 1.0f));
                MixFloatIntoFloat(refBlock.data(), frames * 8, refDest.data(), destinationGain);
                EXPECT_EQ(peaks[0], refLeft);
                EXPECT_EQ(peaks[1], refRight);
                for (size_t i = 1; i < block.size(); ++i) {
                    ASSERT_EQ(block[i], refBlock[i]) << i;
                    ASSERT_EQ(dest[i], refDest[i]) << i;
                }
            }
        }
    }
}

namespace {

// The bits of a float: -0 and +0 differ, as they would in a rendered file.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// Samples that reach both 16-bit limits, zero and small values of both signs.
std::vector<int16_t> LimitSamples(size_t n) {
    const int16_t fixed[] = {-32768, 32767, 0, -1, 1, -32767, 32766};
    std::vector<int16_t> pcm(n);
    for (size_t i = 0; i < n; ++i)
        pcm[i] =
            i % 5 == 0 ? fixed[(i / 5) % 7] : static_cast<int16_t>(static_cast<int>((i * 40503u) % 65536u) - 32768);
    return pcm;
}

// Guards on both sides of a destination, to catch a wide step or tail that strays.
constexpr float kGuard = -12345.5f;
constexpr size_t kGuards = 9;

} // namespace

TEST(MixSampleRoutines, SixteenBitLoopsMatchAScalarLoopAtEveryLengthAndStart) {
    // Lengths around the 8-sample step, the 32-sample line and the 2048-sample
    // prefetch distance; starts that leave source and destination unaligned.
    const uint32_t lengths[] = {0, 1, 7, 8, 9, 31, 32, 33, 63, 65, 1764, 2047, 2048, 2049, 2081, 4133};
    const uint32_t starts[] = {0, 1, 3, 6};
    const float gains[] = {1.0f, 0.8f, -0.3f, 2.5f, 0.0f};
    for (uint32_t n : lengths) {
        for (uint32_t start : starts) {
            for (float gain : gains) {
                SCOPED_TRACE(testing::Message() << "n " << n << " start " << start << " gain " << gain);
                const std::vector<int16_t> all = LimitSamples(n + start);
                const int16_t* pcm = all.data() + start;
                // Adding into a destination that already holds values.
                std::vector<float> mixed(n + start + 2 * kGuards, kGuard);
                for (size_t i = 0; i < n; ++i) mixed[kGuards + start + i] = 0.25f * static_cast<float>(i % 17) - 1.0f;
                std::vector<float> expect = mixed;
                for (size_t i = 0; i < n; ++i) {
                    float& d = expect[kGuards + start + i];
                    if (gain == 0.0f)
                        d = 0.0f; // gain 0 clears instead of adding
                    else
                        d += gain == 1.0f ? static_cast<float>(pcm[i]) : static_cast<float>(pcm[i]) * gain;
                }
                MixInt16IntoFloat(pcm, n * 2, mixed.data() + kGuards + start, n * 4, gain);
                for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(Bits(mixed[i]), Bits(expect[i])) << "mix at " << i;

                // Written over a destination two samples longer: the rest is zeroed.
                std::vector<float> written(n + 2 + start + 2 * kGuards, kGuard);
                expect = written;
                for (size_t i = 0; i < n + 2; ++i) {
                    float v = 0.0f;
                    if (i < n && gain != 0.0f)
                        v = gain == 1.0f ? static_cast<float>(pcm[i]) : static_cast<float>(pcm[i]) * gain;
                    expect[kGuards + start + i] = v;
                }
                WriteInt16AsFloat(pcm, n * 2, written.data() + kGuards + start, (n + 2) * 4, gain);
                for (size_t i = 0; i < written.size(); ++i)
                    ASSERT_EQ(Bits(written[i]), Bits(expect[i])) << "write at " << i;
            }
        }
    }
}

TEST(MixSampleRoutines, SixteenBitLoopsStopAtTheShorterOfSourceAndDestination) {
    const std::vector<int16_t> pcm = LimitSamples(100);
    struct Case {
        uint32_t sourceSamples;
        uint32_t destinationSamples;
    } cases[] = {{100, 37}, {37, 100}, {64, 33}, {33, 64}, {100, 0}, {0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceSamples << " into " << c.destinationSamples);
        const uint32_t used = std::min(c.sourceSamples, c.destinationSamples);
        std::vector<float> mixed(c.destinationSamples + kGuards, kGuard);
        std::vector<float> written = mixed;
        MixInt16IntoFloat(pcm.data(), c.sourceSamples * 2, mixed.data(), c.destinationSamples * 4, 0.5f);
        WriteInt16AsFloat(pcm.data(), c.sourceSamples * 2, written.data(), c.destinationSamples * 4, 0.5f);
        for (size_t i = 0; i < mixed.size(); ++i) {
            const float product = static_cast<float>(pcm[i % pcm.size()]) * 0.5f;
            if (i < used) {
                ASSERT_EQ(mixed[i], kGuard + product) << i;
                ASSERT_EQ(written[i], product) << i;
            } else if (i < c.destinationSamples) {
                ASSERT_EQ(mixed[i], kGuard) << i; // nothing added past the source
                ASSERT_EQ(written[i], 0.0f) << i; // written over: silence past the source
            } else {
                ASSERT_EQ(mixed[i], kGuard) << i;
                ASSERT_EQ(written[i], kGuard) << i;
            }
        }
    }
}

TEST(MixSampleRoutines, SixteenBitLimitsSurviveTheRoundTripAndLoudGainsClip) {
    // int16 -> float -> int16 keeps every sample but -32768, which the output
    // clips to -32767; a gain that overshoots clips at +-32767, never wraps.
    struct Case {
        float gain;
        int16_t in;
        int16_t out;
    } cases[] = {
        {1.0f, 32767, 32767},   {1.0f, -32768, -32767}, {1.0f, -32767, -32767}, {1.0f, 0, 0},
        {2.0f, 16384, 32767},   {2.0f, -16384, -32767}, {2.0f, 16383, 32766},   {-1.0f, -32768, 32767},
        {-1.0f, 32767, -32767}, {0.5f, -1, 0},          {0.5f, 3, 1},           {1.5f, -32768, -32767},
    };
    // 41 samples a case: a line step, an 8-sample step and a tail all see the limits.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain << " sample " << c.in);
        std::vector<int16_t> one(41, c.in);
        std::vector<float> block(one.size());
        WriteInt16AsFloat(one.data(), static_cast<uint32_t>(one.size() * 2), block.data(),
                          static_cast<uint32_t>(block.size() * 4), c.gain);
        std::vector<float> added(one.size(), 0.0f);
        MixInt16IntoFloat(one.data(), static_cast<uint32_t>(one.size() * 2), added.data(),
                          static_cast<uint32_t>(added.size() * 4), c.gain);
        std::vector<int16_t> out(one.size(), 777), outAdded(one.size(), 777);
        ConvertFloatToInt16(block.data(), static_cast<uint32_t>(block.size() * 4), out.data());
        ConvertFloatToInt16(added.data(), static_cast<uint32_t>(added.size() * 4), outAdded.data());
        for (size_t i = 0; i < one.size(); ++i) {
            ASSERT_EQ(out[i], c.out) << i;
            ASSERT_EQ(outAdded[i], c.out) << i;
        }
    }
}

TEST(MixSampleRoutines, FinishingABlockAtUnalignedStartsAndOddLengths) {
    // A block whose gains only reach the destination leaves the block as it was;
    // the peaks and the destination are the same either way.
    for (uint32_t frames : {1u, 3u, 4u, 7u, 9u, 882u, 883u}) {
        for (uint32_t start : {0u, 1u, 3u}) {
            SCOPED_TRACE(testing::Message() << "frames " << frames << " start " << start);
            const std::vector<int16_t> pcm = LimitSamples(frames * 2);
            std::vector<float> storage(start + frames * 2 + kGuards, kGuard);
            float* block = storage.data() + start;
            for (size_t i = 0; i < frames * 2; ++i) block[i] = static_cast<float>(pcm[i]) * 0.9f;
            const std::vector<float> original = storage;
            std::vector<float> destStorage(start + 1 + frames * 2 + kGuards, kGuard);
            float* dest = destStorage.data() + start + 1;
            for (size_t i = 0; i < frames * 2; ++i) dest[i] = static_cast<float>(i % 7);
            std::vector<float> refDest = destStorage;
            float peaks[2] = {-3.0f, 40000.0f}; // a negative running peak counts as 0

            // Straightforward scalar arithmetic: gain, peak, then the destination.
            float refLeft = 0.0f, refRight = 40000.0f;
            for (uint32_t f = 0; f < frames; ++f) {
                const float l = block[2 * f] * 0.75f;
                const float r = block[2 * f + 1] * 0.5f;
                refLeft = l > refLeft ? l : refLeft;
                refRight = r > refRight ? r : refRight;
                refDest[start + 1 + 2 * f] += l * 0.6f;
                refDest[start + 1 + 2 * f + 1] += r * 0.6f;
            }
            FinishStereoBlock(block, frames * 8, true, 0.75f, 0.5f, dest, 0.6f, peaks, false);
            EXPECT_EQ(Bits(peaks[0]), Bits(refLeft));
            EXPECT_EQ(Bits(peaks[1]), Bits(refRight));
            for (size_t i = 0; i < storage.size(); ++i) ASSERT_EQ(Bits(storage[i]), Bits(original[i])) << i;
            for (size_t i = 0; i < destStorage.size(); ++i) ASSERT_EQ(Bits(destStorage[i]), Bits(refDest[i])) << i;
        }
    }
}
