// The city map's frames: 64 × 64 ground tiles in a 1024 × 768 window, scrolled across the map for 600 frames of
// 1/60 s, drawn culled to the window and drawn whole. Per frame: sprites drawn, texture changes between consecutive
// sprites, batches sent to the device, and the time of the update and of the draw.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "display/testing/SpriteDrawRecorder.h"
#include "game/cityview/testing/MapDrawingRig.h"

namespace {

constexpr int kFrames = 600;
constexpr int kWarmUpFrames = 60;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

void MapFrames(benchmark::State& state, CityCore::MapDrawMode mode) {
    CityCore::test::MapDrawingRig rig;
    for (int frame = 0; frame < kWarmUpFrames; ++frame) rig.Frame(mode);

    vux::test::SpriteDrawRecorder recorder(vux::test::SpriteRecording::CountsOnly);
    const std::int64_t batchesBefore = rig.DeviceDrawCalls();
    Clock::duration updating{};
    Clock::duration drawing{};
    std::int64_t frames = 0;
    std::size_t sprites = 0;
    std::size_t textureChanges = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            const Clock::time_point start = Clock::now();
            rig.Update();
            const Clock::time_point updated = Clock::now();
            rig.Draw(mode);
            drawing += Clock::now() - updated;
            updating += updated - start;
            // Changes within the frame only, not from the last sprite of the frame before.
            sprites += recorder.Count();
            textureChanges += recorder.TextureChanges();
            recorder.Clear();
        }
        frames += kFrames;
    }

    const auto perFrame = [frames](double total) { return total / static_cast<double>(frames); };
    state.counters["sprite_draws"] = perFrame(static_cast<double>(sprites));
    state.counters["texture_changes"] = perFrame(static_cast<double>(textureChanges));
    state.counters["device_batches"] = perFrame(static_cast<double>(rig.DeviceDrawCalls() - batchesBefore));
    state.counters["update_us"] = perFrame(Microseconds(updating));
    state.counters["draw_us"] = perFrame(Microseconds(drawing));
}

void BM_MapFramesVisible(benchmark::State& state) { MapFrames(state, CityCore::MapDrawMode::Visible); }
void BM_MapFramesFull(benchmark::State& state) { MapFrames(state, CityCore::MapDrawMode::Full); }

BENCHMARK(BM_MapFramesVisible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFramesFull)->Unit(benchmark::kMillisecond);

} // namespace
