// Tests that steady-state mixing of buses and voices allocates nothing
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "testing/MixCountingAllocator.h"
#include "testing/MixTestSources.h"

using namespace KestMix;

TEST(MixAllocation, SteadyStateMixingAllocatesNothing) {
    Kest::test::StartCountingAllocations();
    // The probe makes exactly one counted allocation, which shows the counter works before the
    // zero check below relies on it.
    auto probe = std::make_unique<int>(1);
    ASSERT_EQ(Kest::test::StopCountingAllocations(), 1u); // the counter sees allocations
    cMixRoot::Init();
    cBusMixer* master = cMixRoot::Get()->GetMasterBus();
    cWaveSourceReader reader(master, kMasterFormat);
    std::vector<std::unique_ptr<cBusMixer>> buses;
    // Three buses with volumes 0.5, 0.6 and 0.7, each playing at once.
    for (int b = 0; b < 3; ++b) {
        buses.push_back(std::make_unique<cBusMixer>(kMixFormat));
        buses.back()->SetVolume(0.5f + 0.1f * static_cast<float>(b));
        buses.back()->Play(Kest::kTimeNow);
    }
    std::vector<std::unique_ptr<Kest::test::cTestVoice>> voices;
    // Sixteen voices are spread round-robin over the three buses, with pans stepping 0.0 to 0.9
    // and repeating.
    for (int v = 0; v < 16; ++v) {
        voices.push_back(std::make_unique<Kest::test::cTestVoice>(Kest::test::Ramp(44100), 2,
                                                                  buses[static_cast<size_t>(v % 3)].get()));
        voices.back()->SetPan(0.1f * static_cast<float>(v % 10));
        voices.back()->Play(Kest::kTimeNow);
    }
    // Read takes bytes: 882 stereo frames of 2-byte samples is 882 × 4 = 3528 bytes.
    std::vector<int16_t> out(882 * 2);
    uint32_t read = 0;
    for (int i = 0; i < 3; ++i) reader.Read(out.data(), 882 * 4, &read); // buffers settle

    Kest::test::StartCountingAllocations();
    // 3 warm-up reads plus 40 counted ones come to 43 × 882 = 37926 frames, below the 44100-frame
    // ramp, so the voices are still playing at the end, as the IsPlaying check confirms.
    for (int i = 0; i < 40; ++i) reader.Read(out.data(), 882 * 4, &read);
    const size_t allocations = Kest::test::StopCountingAllocations();
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(voices[0]->IsPlaying());
    // Voices go before buses, and both go before the root shuts down.
    voices.clear();
    buses.clear();
    cMixRoot::Shutdown();
}
