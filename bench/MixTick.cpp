// Mixing cost of one 20 ms tick (882 frames) through the master reader, with
// 1, 8, 32 and 64 preloaded stereo voices spread over three buses, beside a
// plain loop that mixes the same voices with gain and pan into floats and
// converts to 16 bits. "rt_fraction" is CPU time per tick / 20 ms. At the end
// it prints the engine's CPU time over the reference's for each voice count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mix/BusMixer.h"
#include "mix/MixRoot.h"
#include "mix/SampleRoutines.h"
#include "mix/WaveSourceReader.h"

namespace {

// 44100 frames a second times 0.020 s gives 882 frames; as stereo 16-bit output that is 3528
// bytes.
constexpr uint32_t kTickFrames = 882;
// Four seconds at 44100 frames a second; the clip vector holds twice as many samples, left and
// right interleaved.
constexpr size_t kClipFrames = 44100 * 4;
constexpr size_t kBuses = 3;

// Deterministic noise that differs by seed: bits 16 to 30 of the generator give 0 to 32767, less
// 16384 gives -16384 to 16383, and the division by 4 leaves -4096 to 4095.
std::vector<int16_t> MakeClip(int seed) {
    std::vector<int16_t> clip(kClipFrames * 2);
    // The +1 means seed 0 starts the generator at 1 rather than 0.
    uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
    for (int16_t& s : clip) {
        state = state * 214013u + 2531011u;
        s = static_cast<int16_t>(static_cast<int>((state >> 16) & 0x7FFF) - 16384) / 4;
    }
    return clip;
}

// A preloaded clip that loops, so a voice never ends during the run.
class cLoopingClip : public KestMix::cIWaveSource {
public:
    explicit cLoopingClip(const std::vector<int16_t>* clip) : mClip(clip) {}
    int Prepare() override { return 0; }
    int GetState(int& state) override {
        state = kStateSignal;
        return 0;
    }
    // Like the runtime's preloaded voices, it writes over the block when asked.
    bool CanOverwrite() const override { return true; }
    // The target is stereo float, 8 bytes a frame, while the clip is stereo int16, 4 bytes a
    // frame; every byte asked for is reported produced. The loop splits a block at the clip's end:
    // at position kClipFrames - 100 with 882 frames, it mixes 100 frames, wraps to 0, then mixes
    // 782.
    int Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) override {
        uint32_t frames = bytes / 8;
        produced = bytes;
        const bool overwrite = (flags & kMixOverwrite) != 0;
        while (frames > 0) {
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(frames, kClipFrames - mPosition));
            if (overwrite)
                KestMix::WriteInt16AsFloat(mClip->data() + mPosition * 2, n * 4, buffer, n * 8, gain);
            else
                KestMix::MixInt16IntoFloat(mClip->data() + mPosition * 2, n * 4, buffer, n * 8, gain);
            // Two floats per frame.
            buffer += n * 2;
            frames -= n;
            mPosition = (mPosition + n) % kClipFrames;
        }
        return 0;
    }
    int GetValue(float& value, uint32_t) override {
        value = 0;
        return 3;
    }
    // Skips frames without mixing, wrapping around the clip like Mix does.
    int Advance(uint32_t frames) override {
        mPosition = (mPosition + frames) % kClipFrames;
        return 0;
    }

private:
    const std::vector<int16_t>* mClip;
    size_t mPosition = 0;
};

// Each voice is its own mixer with a single looping source, so its volume and pan apply before it
// feeds one of the shared buses.
class cVoice : public KestMix::cBusMixer {
public:
    cVoice(const std::vector<int16_t>* clip, KestMix::cBusMixer* bus) : cBusMixer(KestMix::kMixFormat), mClip(clip) {
        AddSource(&mClip);
        SetOutput(bus);
    }

private:
    cLoopingClip mClip;
};

// Volumes step through 0.50 to 0.85 (voice 3 gets 0.65); odd voices sit at centre pan 0.5, even
// ones at 0.1 × (v % 10), so voice 4 gets 0.4; buses get 0.6, 0.7 and 0.8.
float VoiceVolume(size_t v) { return 0.5f + 0.05f * static_cast<float>(v % 8); }
float VoicePan(size_t v) { return v % 2 ? 0.5f : 0.1f * static_cast<float>(v % 10); }
float BusVolume(size_t b) { return 0.6f + 0.1f * static_cast<float>(b); }

// rt_fraction is the share of real time used: 1000 ticks taking 2 s in total give 2 / (1000 ×
// 0.020) = 0.1. worst_us is the slowest single tick.
void SetCounters(benchmark::State& state, double totalSeconds, double worstSeconds) {
    const double ticks = static_cast<double>(state.iterations());
    state.counters["rt_fraction"] = ticks > 0 ? totalSeconds / (ticks * 0.020) : 0.0;
    state.counters["worst_us"] = worstSeconds * 1e6;
}

// Voice v plays its own clip into bus v % 3, and the reader pulls each tick from the master bus in
// the master format; the setup stays outside the timed loop.
void BM_EngineTick(benchmark::State& state) {
    const size_t voices = static_cast<size_t>(state.range(0));
    KestMix::cMixRoot::Init();
    KestMix::cBusMixer* master = KestMix::cMixRoot::Get()->GetMasterBus();
    KestMix::cWaveSourceReader reader(master, KestMix::kMasterFormat);
    std::vector<std::vector<int16_t>> clips;
    for (size_t v = 0; v < voices; ++v) clips.push_back(MakeClip(static_cast<int>(v)));
    std::vector<std::unique_ptr<KestMix::cBusMixer>> buses;
    for (size_t b = 0; b < kBuses; ++b) {
        buses.push_back(std::make_unique<KestMix::cBusMixer>(KestMix::kMixFormat));
        buses.back()->SetVolume(BusVolume(b));
        buses.back()->Play(-1);
    }
    std::vector<std::unique_ptr<cVoice>> playing;
    for (size_t v = 0; v < voices; ++v) {
        playing.push_back(std::make_unique<cVoice>(&clips[v], buses[v % kBuses].get()));
        playing.back()->SetVolume(VoiceVolume(v));
        playing.back()->SetPan(VoicePan(v));
        playing.back()->Play(-1);
    }
    std::vector<int16_t> out(kTickFrames * 2);
    uint32_t read = 0;
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Asks for one tick of stereo 16-bit output: 882 frames × 4 bytes.
        reader.Read(out.data(), kTickFrames * 4, &read);
        benchmark::DoNotOptimize(out.data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        worst = std::max(worst, seconds);
    }
    SetCounters(state, total, worst);
    // Teardown runs opposite to the wiring: voices, which output into buses, go first, then the
    // buses, and the mix root last.
    playing.clear();
    buses.clear();
    KestMix::cMixRoot::Shutdown();
}

// The same voices, gains and pans as the engine, mixed by hand.
void BM_ReferenceTick(benchmark::State& state) {
    const size_t voices = static_cast<size_t>(state.range(0));
    std::vector<std::vector<int16_t>> clips;
    for (size_t v = 0; v < voices; ++v) clips.push_back(MakeClip(static_cast<int>(v)));
    std::vector<size_t> positions(voices, 0);
    std::vector<float> gainL(voices), gainR(voices);
    for (size_t v = 0; v < voices; ++v) {
        const float volume = VoiceVolume(v), pan = VoicePan(v);
        // A side is cut only when the pan leans away from it: with volume 0.6 and pan 0.2 the left
        // gets 0.6 and the right 0.6 × (1 - 0.3 × 2) = 0.24; at pan 0.5 both sides get the full
        // volume.
        gainL[v] = pan <= 0.5f ? volume : volume * (1.0f - (pan - 0.5f) * 2.0f);
        gainR[v] = pan >= 0.5f ? volume : volume * (1.0f - (0.5f - pan) * 2.0f);
    }
    std::vector<std::vector<float>> busBuffers(kBuses, std::vector<float>(kTickFrames * 2));
    std::vector<float> master(kTickFrames * 2);
    std::vector<int16_t> out(kTickFrames * 2);
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Voices add into the bus buffers, so each tick starts them from silence.
        for (auto& b : busBuffers) std::fill(b.begin(), b.end(), 0.0f);
        for (size_t v = 0; v < voices; ++v) {
            float* bus = busBuffers[v % kBuses].data();
            const int16_t* clip = clips[v].data();
            size_t p = positions[v];
            const float l = gainL[v], r = gainR[v];
            for (uint32_t f = 0; f < kTickFrames; ++f) {
                bus[2 * f] += static_cast<float>(clip[2 * p]) * l;
                bus[2 * f + 1] += static_cast<float>(clip[2 * p + 1]) * r;
                // Wraps per frame, so a tick may straddle the clip's end.
                if (++p == kClipFrames) p = 0;
            }
            positions[v] = p;
        }
        std::fill(master.begin(), master.end(), 0.0f);
        for (size_t b = 0; b < kBuses; ++b) {
            const float g = BusVolume(b);
            // Bus volume is applied only when the buses are summed into the master.
            for (size_t i = 0; i < master.size(); ++i) master[i] += busBuffers[b][i] * g;
        }
        // The byte count is for the float source: 1764 floats × 4 bytes.
        KestMix::ConvertFloatToInt16(master.data(), static_cast<uint32_t>(master.size() * 4), out.data());
        benchmark::DoNotOptimize(out.data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        worst = std::max(worst, seconds);
    }
    SetCounters(state, total, worst);
}

} // namespace

// Both run with 1, 8, 32 and 64 voices so the report can pair them by voice count.
BENCHMARK(BM_EngineTick)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceTick)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

namespace {

// The console report, and the tick times kept by voice count: the median when
// repetitions are asked for, otherwise the one run.
class cRatioReporter : public benchmark::ConsoleReporter {
public:
    cRatioReporter() : ConsoleReporter(OO_Tabular) {}
    // Prints as usual, then records CPU time per voice count. A median aggregate always overwrites
    // the stored time; a plain run is stored only when none is stored yet, so with repetitions the
    // median wins and other aggregates such as mean are ignored.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            // Any benchmark not named BM_EngineTick is filed as reference.
            auto& times = run.run_name.function_name == "BM_EngineTick" ? mEngine : mReference;
            // The argument text, such as "32", becomes the map key.
            const int voices = std::atoi(run.run_name.args.c_str());
            if (median || !times.count(voices)) times[voices] = run.GetAdjustedCPUTime();
        }
    }
    // Voice counts with no reference time, or a reference time of zero, are skipped rather than
    // divided by.
    void PrintRatios() const {
        std::printf("\nengine / reference CPU time per tick (at most 1.0 is the goal):\n");
        for (const auto& [voices, engine] : mEngine) {
            auto reference = mReference.find(voices);
            if (reference == mReference.end() || reference->second <= 0.0) continue;
            std::printf("  %3d voices: %.2f\n", voices, engine / reference->second);
        }
    }

private:
    std::map<int, double> mEngine;
    std::map<int, double> mReference;
};

} // namespace

// A custom main so the ratios print after every benchmark has reported.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Any argument the library does not recognise ends the program with 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    cRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
