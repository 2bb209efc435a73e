// The grown city of level 80 of the default game on the city screen at 1920 × 1080, every building with its overlays,
// toured across the whole map for 600 frames of 1/60 s: on a recording renderer that rasterizes nothing (sprites,
// texture runs, batches and the processor's cost of updating and drawing) and on the software Direct3D 8 device the
// program draws with (the whole frame: update, draw and present); and the model's and the drawers' update alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <time.h>

#include "Direct3DDevice8.h"
#include "GrownCity.h"
#include "SoftSettings.h"
#include "core/LoadProgress.h"
#include "core/Random.h"
#include "core/ResourceLoader.h"
#include "core/SettingsLoader.h"
#include "display/context/GameContext.h"
#include "display/context/RendererFactory.h"
#include "display/render/PrimitiveRendererEvents.h"
#include "display/render/d3d8/DXRenderer.h"
#include "display/testing/ClockDriver.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/testing/QuietContextServices.h"
#include "display/testing/QuietRecordingRenderer.h"
#include "display/testing/RendererConstructorScope.h"
#include "display/testing/SoundTesting.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "display/window/Window.h"
#include "display/window/sdl/DesktopSdl.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/MapDrawer.h"
#include "model/buildings/BuildingList.h"
#include "model/city/CityModel.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/core/ScreenManager.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 600;
constexpr int kWarmUpFrames = 120;
constexpr float kFrameStep = 1.0f / 60.0f;
// What the game screen clears to under the map: the open sea.
constexpr vux::Color kSea{0x2E, 0x86, 0xC1, 0xFF};

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

// The processor time this thread has had: a frame's share of it, unlike the clock's, leaves out the time the
// thread waited for the processor while others ran.
Clock::duration ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The grown city of level 80 (or the last level the greedy player reaches), its start kept: every view starts from
// that state.
bench::GrownCity& Grown() {
    bench::GrownCity& grown = bench::GrownCity::Get();
    grown.KeepStart();
    return grown;
}

// Takes the quads like a device would and counts them; allocates nothing per draw.
// The game screen's stand-in: the city screen's parent, drawing nothing itself.
class ParentScreen : public vux::Screen {
public:
    explicit ParentScreen(vux::GameContext& context) : Screen(context) {}
    void Reload(vux::LoadProgress /*progress*/) override {}
    void Update() override {}
};

enum class BackEnd { Recording, Software };

// The overlays of a click-management request and of aging need their layout
// templates; data without them cannot show those overlays (their drawers throw).
bool HasOverlayTemplates() {
    vux::RefCounterPtr<vux::SettingsNode> node;
    return vux::TryLoadSettingsNode(L"project/Screens/City/OverlayObjects/TSpriteAni/TimedProgress", node) &&
           vux::TryLoadSettingsNode(L"project/Screens/City/OverlayObjects/TText/AgingCountdown", node);
}

// Game time the level runs before the view is made, so that requests, aging
// and queued tasks are under way and the view starts with their overlays.
constexpr int kSettleSteps = 600;
constexpr float kSettleStep = 0.25f;

// The grown city on a city screen in a 1920 × 1080 window of a context over
// the fake desktop, drawn by the chosen back end. One at a time: it sets the
// renderer factory and the device's settings for the process.
class Level80View {
public:
    explicit Level80View(BackEnd backEnd) : m_backEnd(backEnd), m_deviceSettings(DeviceSettings()) {
        CityCore::PlayCity& city = m_city;
        Grown().Restore();
        if (HasOverlayTemplates())
            for (int step = 0; step < kSettleSteps; ++step) city.UpdateCity(kSettleStep);
        // Pictures of an earlier view's renderer are not this one's.
        vux::ResourceLoader::Instance().ClearCache();
        vux::RegisterLayoutTypes();
        m_system.AddDisplay(L"Main", vux::test::Setting(kWidth, kHeight, 32),
                            {vux::test::Setting(1024, 768, 32), vux::test::Setting(kWidth, kHeight, 32)});
        const auto make = [this](vux::Window* window) {
            if (m_backEnd == BackEnd::Software)
                return vux::RefCounterPtr<vux::Renderer>(new vux::impl::DXRenderer(window, m_desktop));
            auto* renderer = new vux::test::QuietRecordingRenderer(window);
            m_recording = renderer;
            return vux::RefCounterPtr<vux::Renderer>(renderer);
        };
        m_renderers.emplace(make);

        vux::GameContextServices services = vux::test::QuietContextServices(m_desktop, m_sound.Get());
        m_game = new vux::GameContext(*vux::GetFrameworkSettings(), services);
        m_game->GetWindow().SetMode(vux::VideoMode{kWidth, kHeight, 32}, false);
        m_manager = new vux::ScreenManager(*m_game);
        m_parent = new ParentScreen(*m_game);
        m_screen = new Tidewell::CityScreen(&city, m_parent.Get(), m_manager.Get(), vux::LoadProgress());
        m_screen->SetActive(true);
        m_clock = std::make_unique<vux::test::ClockDriver>(m_screen->GetClock(), kFrameStep);

        const CityCore::MapGrid& grid = city.GetGroundMap()->GetGrid();
        m_world = vux::RectF(0.0f, 0.0f, static_cast<float>(grid.MapWidth), static_cast<float>(grid.MapHeight));
    }

    ~Level80View() {
        m_clock.reset();
        m_screen = nullptr;
        m_parent = nullptr;
        if (m_manager) m_manager->Shutdown();
        m_manager = nullptr;
        m_game = nullptr;
    }
    Level80View(const Level80View&) = delete;
    Level80View& operator=(const Level80View&) = delete;

    // The view's middle for a frame: six parts of the map shown in turn, each
    // held still for a second and then left in a one-second glide to the next,
    // so that a tour of 600 frames shows the whole map once, still and moving.
    void Place(int frame) {
        static constexpr std::array<vux::Vec2F, 6> kStops = {{
            {0.25f, 0.25f},
            {0.5f, 0.25f},
            {0.75f, 0.25f},
            {0.75f, 0.75f},
            {0.5f, 0.75f},
            {0.25f, 0.75f},
        }};
        constexpr int kLeg = 120;
        const int leg = (frame / kLeg) % static_cast<int>(kStops.size());
        const int step = frame % kLeg;
        const vux::Vec2F from = kStops[static_cast<std::size_t>(leg)];
        const vux::Vec2F to = kStops[static_cast<std::size_t>(leg + 1) % kStops.size()];
        const float t = step < kLeg / 2 ? 0.0f : static_cast<float>(step - kLeg / 2) / static_cast<float>(kLeg / 2);
        const vux::Vec2F at(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        const vux::Vec2F point(m_world.left + at.x * m_world.Width(), m_world.top + at.y * m_world.Height());
        if (step == 0 || step >= kLeg / 2) m_screen->GetScroller().ScrollTo(CityCore::ScrollMode::Immediate, point);
    }

    // The screen's update, as the game screen runs it.
    void Update() {
        m_clock->Step();
        m_screen->Update();
    }
    // The game screen's draw of the map, between the start and the end of the frame's drawing.
    void Draw(CityCore::MapDrawMode mode = CityCore::MapDrawMode::Visible) {
        vux::Renderer& renderer = Renderer();
        if (m_recording) m_recording->Calls.clear();
        renderer.BeginFrame();
        renderer.Clear(kSea);
        if (mode == CityCore::MapDrawMode::Visible) {
            m_screen->Draw();
        } else {
            m_screen->GetSnapShotObject().Draw();
        }
        renderer.EndDrawing();
    }
    void Present() { Renderer().Present(); }
    void Frame(int frame) {
        Place(frame);
        Update();
        Draw();
        Present();
    }

    vux::Renderer& Renderer() const { return *m_game->GetRenderer(); }
    Tidewell::CityScreen& Screen() const { return *m_screen; }
    CityCore::MapDrawer& GetMapDrawer() const { return m_screen->GetCityDrawer().GetMapDrawer(); }
    vux::test::ClockDriver& GetClock() const { return *m_clock; }
    std::int64_t DeviceBatches() const { return m_recording ? m_recording->DrawCalls() : 0; }

    // Drawers in the layers from `first` to `last`.
    std::size_t DrawersIn(CityCore::MapLayer first, CityCore::MapLayer last) const {
        std::size_t count = 0;
        for (int layer = static_cast<int>(first); layer <= static_cast<int>(last); ++layer)
            count += GetMapDrawer().GetLayer(static_cast<CityCore::MapLayer>(layer)).size();
        return count;
    }

private:
    static d3d8soft::Settings DeviceSettings() {
        d3d8soft::Settings settings;
        settings.adapters = {{0, "Software adapter", {kWidth, kHeight, 60, D3DFMT_A8R8G8B8}}};
        return settings;
    }

    // First: growing the city starts the framework afresh, which the members below stand on.
    CityCore::PlayCity& m_city = Grown().City();
    BackEnd m_backEnd;
    d3d8soft::ScopedSettings m_deviceSettings;
    vux::test::ScopedSoundService m_sound{false};
    vux::test::FakeDisplaySystem m_system;
    vux::impl::DesktopSdl m_desktop{m_system};
    // Set in the constructor; it outlives the context and the screens below.
    std::optional<vux::test::RendererConstructorScope> m_renderers;
    vux::RefCounterPtr<vux::GameContext> m_game;
    vux::test::QuietRecordingRenderer* m_recording = nullptr; // the context holds it
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<ParentScreen> m_parent;
    vux::RefCounterPtr<Tidewell::CityScreen> m_screen;
    std::unique_ptr<vux::test::ClockDriver> m_clock;
    vux::RectF m_world;
};

// Per-frame samples: mean, median and the 99th percentile.
class Samples {
public:
    void Add(Clock::duration duration) { m_values.push_back(Microseconds(duration)); }
    void Report(benchmark::State& state, const std::string& name) {
        if (m_values.empty()) return;
        double sum = 0;
        for (const double value : m_values) sum += value;
        std::sort(m_values.begin(), m_values.end());
        const auto at = [this](double fraction) {
            const auto index = static_cast<std::size_t>(fraction * static_cast<double>(m_values.size() - 1));
            return m_values[index];
        };
        state.counters[name + "_us"] = sum / static_cast<double>(m_values.size());
        state.counters[name + "_p50_us"] = at(0.5);
        state.counters[name + "_p99_us"] = at(0.99);
    }

private:
    std::vector<double> m_values;
};

void DescribeCity(benchmark::State& state, const Level80View& view) {
    CityCore::PlayCity& city = Grown().City();
    state.counters["level"] = city.GetLevelIndex();
    state.counters["buildings"] = city.GetCityModel()->GetBuildings()->GetCount();
    state.counters["ground_drawers"] =
        static_cast<double>(view.DrawersIn(CityCore::MapLayer::Ground, CityCore::MapLayer::Ruins));
    state.counters["building_drawers"] =
        static_cast<double>(view.DrawersIn(CityCore::MapLayer::Objects, CityCore::MapLayer::Objects));
    state.counters["overlay_templates"] = HasOverlayTemplates() ? 1 : 0;
    state.counters["overlay_drawers"] =
        static_cast<double>(view.DrawersIn(CityCore::MapLayer::DecadeBuildings, CityCore::MapLayer::TutorialArrows));
}

// 600 frames of the tour: the screen's update, the draw up to the end of drawing and the present, each timed by
// the clock and the whole frame by the thread's processor time too, with the sprites and texture runs of each frame.
void CityFrames(benchmark::State& state, BackEnd backEnd) {
    Level80View view(backEnd);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) view.Frame(frame);

    vux::test::SpriteDrawRecorder recorder(vux::test::SpriteRecording::CountsOnly);
    // The whole map once, as a snapshot draws it.
    view.Draw(CityCore::MapDrawMode::Full);
    const auto wholeMapSprites = static_cast<double>(recorder.Count());
    view.Present();
    recorder.Clear();

    const std::int64_t batchesBefore = view.DeviceBatches();
    Samples updating;
    Samples drawing;
    Samples presenting;
    Samples whole;
    Samples wholeProcessor;
    std::int64_t frames = 0;
    std::size_t sprites = 0;
    std::size_t runs = 0;
    std::size_t maxSprites = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            view.Place(frame);
            const Clock::duration startProcessor = ThreadTime();
            const Clock::time_point start = Clock::now();
            view.Update();
            const Clock::time_point updated = Clock::now();
            view.Draw();
            const Clock::time_point drawn = Clock::now();
            view.Present();
            const Clock::time_point presented = Clock::now();
            wholeProcessor.Add(ThreadTime() - startProcessor);
            updating.Add(updated - start);
            drawing.Add(drawn - updated);
            presenting.Add(presented - drawn);
            whole.Add(presented - start);
            // Runs within the frame only, not from the last sprite of the frame before.
            sprites += recorder.Count();
            maxSprites = std::max(maxSprites, recorder.Count());
            if (recorder.Count() > 0) runs += recorder.TextureChanges() + 1;
            recorder.Clear();
        }
        frames += kFrames;
    }

    const auto perFrame = [frames](double total) { return total / static_cast<double>(frames); };
    DescribeCity(state, view);
    state.counters["sprite_draws"] = perFrame(static_cast<double>(sprites));
    state.counters["sprite_draws_max"] = static_cast<double>(maxSprites);
    state.counters["texture_runs"] = perFrame(static_cast<double>(runs));
    state.counters["whole_map_sprites"] = wholeMapSprites;
    if (backEnd == BackEnd::Recording)
        state.counters["device_batches"] = perFrame(static_cast<double>(view.DeviceBatches() - batchesBefore));
    updating.Report(state, "update");
    drawing.Report(state, "draw");
    presenting.Report(state, "present");
    whole.Report(state, "frame");
    wholeProcessor.Report(state, "frame_cpu");
}

void BM_Level80FramesRecording(benchmark::State& state) { CityFrames(state, BackEnd::Recording); }
void BM_Level80FramesSoftware(benchmark::State& state) { CityFrames(state, BackEnd::Software); }

// The model's update and the drawers' update of 600 frames, each timed alone, as the city screen makes them after the
// scroller's step; nothing is drawn.
void BM_Level80Updates(benchmark::State& state) {
    Level80View view(BackEnd::Recording);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) view.Frame(frame);

    CityCore::PlayCity& city = Grown().City();
    Samples model;
    Samples drawers;
    Samples both;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            view.Place(frame);
            view.GetClock().Step();
            view.Screen().GetScroller().Update(false);
            const Clock::time_point start = Clock::now();
            city.UpdateCity(view.Screen().GetClock().Delta);
            const Clock::time_point modelled = Clock::now();
            view.GetMapDrawer().Update();
            const Clock::time_point updated = Clock::now();
            model.Add(modelled - start);
            drawers.Add(updated - modelled);
            both.Add(updated - start);
        }
    }
    DescribeCity(state, view);
    model.Report(state, "model_update");
    drawers.Report(state, "drawers_update");
    both.Report(state, "model_and_drawers_update");
}

BENCHMARK(BM_Level80FramesRecording)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Level80FramesSoftware)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Level80Updates)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
