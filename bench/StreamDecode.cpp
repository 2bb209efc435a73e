// Decoding cost of Ogg Vorbis resources: one streamed voice per 20 ms tick
// (882 frames), and the preload of a whole clip (held under the audio lock).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "files/cMemoryReader.h"
#include "stream/OggReader.h"
#include "stream/SoundReaderBuffer.h"
#include "testing/TavGen.h"

namespace {

std::string Clip(int channels, std::size_t frames) {
    std::string bytes, error;
    TavGen::EncodeOggVorbis(TavGen::Noise(frames, channels, 12000, 5), bytes, error);
    return bytes;
}

void StreamedTick(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const std::string bytes = Clip(channels, 44100 * 10);
    Kest::cMemoryReader source(bytes);
    Kest::cOggReader ogg(&source, true);
    Kest::cSoundReaderBuffer buffer(&ogg, &ogg, ogg.GetFormat());
    buffer.SetLoopEnabled(true); // wraps at the end, so every tick decodes
    std::vector<char> out(882 * 2 * static_cast<std::size_t>(channels));
    for (auto _ : state) {
        std::uint32_t got = 0;
        buffer.Read(out.data(), static_cast<std::uint32_t>(out.size()), &got);
        benchmark::DoNotOptimize(out.data());
    }
    // CPU time as a fraction of the tick it fills (20 ms of sound); SI prefixes apply (700u = 0.07 %).
    state.counters["tick_fraction"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.020,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StreamedTick)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void PreloadOneSecond(benchmark::State& state) {
    const std::string bytes = Clip(2, 44100);
    for (auto _ : state) {
        Kest::cMemoryReader source(bytes);
        Kest::cOggReader ogg(&source, true);
        Kest::cSoundReaderBuffer buffer(&ogg, &ogg, ogg.GetFormat());
        buffer.Open();
        std::uint32_t length = 0;
        ogg.GetLength(&length);
        buffer.Resize(length);
        Kest::cBufferLock hold(&buffer);
        benchmark::DoNotOptimize(buffer.GetData());
    }
}
BENCHMARK(PreloadOneSecond)->Unit(benchmark::kMillisecond);

} // namespace
