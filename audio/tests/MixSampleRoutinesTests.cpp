// Tests of the sample loops: 16-bit conversion and clipping, mixing gains, stereo routines, fast paths
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
