// The city screen at 1920 × 1080 with everything alive at once: the sky full of clouds (every type at its maximum)
// and the seagull, a hurricane crossing the view, the heroine at work and 150 finished buildings, on a recording
// renderer that rasterizes nothing. Counts the sprites drawn and the particle quads of each frame and times the
// frame's update and draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LoadProgress.h"
#include "core/Random.h"
#include "core/ResourceLoader.h"
#include "core/SettingsLoader.h"
#include "display/context/GameContext.h"
#include "display/context/RendererFactory.h"
#include "display/testing/ClockDriver.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/testing/ImageFixtures.h"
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
#include "model/content/BuildingInfoFactory.h"
#include "model/level/Disaster.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/PlacementOracle.h"
#include "model/testing/simulation/SimEnvironment.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/core/ScreenManager.h"
#include "testing/TempFolder.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 600;
constexpr int kWarmUpFrames = 60;
constexpr int kBuildings = 150;
constexpr float kFrameStep = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

// The default data: BAYVANE_DATA_DIR, else "data" below the current folder (scripts/bench runs from the root).
std::string DataDirectory() {
    const char* data = std::getenv("BAYVANE_DATA_DIR");
    return data && *data ? data : "data";
}

// The sky and the disasters as the city screen reads them; every cloud type wants its maximum of clouds.
constexpr const char* kCloudsXml = R"(
      <Clouds>
        <CloudAppearDelay>1</CloudAppearDelay>
        <Objects>
          <Large><TImage><CloudBody><Source>gfx/bench/cloud_large</Source></CloudBody>
            <ClodShadow><Source>gfx/bench/shadow_large</Source></ClodShadow></TImage>
            <MinClouds>10</MinClouds><MaxClouds>10</MaxClouds><MinSpeed>20</MinSpeed><MaxSpeed>40</MaxSpeed></Large>
          <Small><TImage><CloudBody><Source>gfx/bench/cloud_small</Source></CloudBody>
            <ClodShadow><Source>gfx/bench/shadow_small</Source></ClodShadow></TImage>
            <MinClouds>10</MinClouds><MaxClouds>10</MaxClouds><MinSpeed>30</MinSpeed><MaxSpeed>60</MaxSpeed></Small>
        </Objects>
      </Clouds>
      <Seagull><MinSpeed>80</MinSpeed><MinAppearDelay>0.5</MinAppearDelay>
        <TSpriteAni><Seagull><Source>gfx/bench/seagull</Source><Frames>4</Frames><FrameRate>8</FrameRate></Seagull>
        </TSpriteAni></Seagull>)";

constexpr const char* kDisasterObjectsXml = R"(
        <Objects>
          <TImage>
            <DestroyedSmall><Source>gfx/bench/ruin</Source><Frames>4</Frames></DestroyedSmall>
            <DestroyedMedium><Source>gfx/bench/ruin</Source><Frames>4</Frames></DestroyedMedium>
            <DestroyedBig><Source>gfx/bench/ruin</Source><Frames>4</Frames></DestroyedBig>
            <DestroyedGreen><Source>gfx/bench/ruin</Source><Frames>4</Frames></DestroyedGreen>
          </TImage>
          <TParticleEmitter>
            <Hurricane><Source>particles/effects.pyro</Source><EmitterName>HurricaneDebris</EmitterName></Hurricane>
            <Demolish><Source>particles/effects.pyro</Source><EmitterName>Dust</EmitterName></Demolish>
          </TParticleEmitter>
          <TTavoSound>
            <Demolish><Start>city_demolish</Start></Demolish>
            <HurricaneWarning><Start>city_hurricane_warning</Start></HurricaneWarning>
            <HurricaneSound><Start>city_hurricane</Start><Stop>city_hurricane_stop</Stop></HurricaneSound>
          </TTavoSound>
        </Objects>)";

void InsertAfter(std::string& text, const std::string& mark, const std::string& insert) {
    const std::size_t at = text.find(mark);
    if (at == std::string::npos) throw std::runtime_error("project.xml has no " + mark);
    text.insert(at + mark.size(), insert);
}

// A copy of the default data whose city layout gains the sky and the disasters, with plain pictures for them.
class AliveData {
public:
    AliveData() {
        std::filesystem::copy(DataDirectory(), m_folder.Path("data"), std::filesystem::copy_options::recursive);
        std::string project = m_folder.Read("data/xml/project.xml");
        if (project.find("<Clouds>") == std::string::npos) InsertAfter(project, "<MapDrag/>", kCloudsXml);
        if (project.find("<HurricaneSound>") == std::string::npos)
            InsertAfter(project, "<Disaster>", kDisasterObjectsXml);
        m_folder.Write("data/xml/project.xml", project);
        const auto picture = [this](const char* name, int width, int height) {
            m_folder.Write(std::string("data/gfx/bench/") + name + ".png",
                           vux::test::EncodePng(*vux::test::MakePatternImage(width, height, vux::PixelRGBA)));
        };
        picture("cloud_large", 256, 128);
        picture("shadow_large", 256, 128);
        picture("cloud_small", 128, 64);
        picture("shadow_small", 128, 64);
        picture("seagull", 128, 24);
        picture("ruin", 256, 64);
    }
    std::string Path() const { return m_folder.Str("data"); }

private:
    bayvane::test::TempFolder m_folder{"bayvane-alive"};
};

// The game screen's stand-in: the city screen's parent, drawing nothing itself.
class ParentScreen : public vux::Screen {
public:
    explicit ParentScreen(vux::GameContext& context) : Screen(context) {}
    void Reload(vux::LoadProgress /*progress*/) override {}
    void Update() override {}
};

// The running game of the first level with 150 finished buildings, the heroine at work among them and a hurricane
// crossing the view, on the city screen over a recording renderer.
class AliveCity {
public:
    AliveCity() {
        vux::SeedRand(1);
        m_city = new CityCore::PlayCity(false, CityCore::PlayCity::StartMode::FreshGame);
        m_city->Enter();
        AddBuildings();
        vux::ResourceLoader::Instance().ClearCache();
        vux::RegisterLayoutTypes();
        m_system.AddDisplay(L"Main", vux::test::Setting(kWidth, kHeight, 32),
                            {vux::test::Setting(kWidth, kHeight, 32)});
        const auto make = [this](vux::Window* window) {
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
        m_screen = new Tidewell::CityScreen(m_city.Get(), m_parent.Get(), m_manager.Get(), vux::LoadProgress());
        m_screen->SetActive(true);
        m_clock = std::make_unique<vux::test::ClockDriver>(m_screen->GetClock(), kFrameStep);
        PutHeroineToWork();
        StartHurricane();
    }

    ~AliveCity() {
        m_clock.reset();
        m_screen = nullptr;
        m_parent = nullptr;
        if (m_manager) m_manager->Shutdown();
        m_manager = nullptr;
        m_game = nullptr;
        m_city = nullptr;
    }
    AliveCity(const AliveCity&) = delete;
    AliveCity& operator=(const AliveCity&) = delete;

    // The view's frame update with the model held still, so that she keeps painting: the scroller, the hurricane
    // (back to its start whenever its path is used up) and every drawer.
    void Update() {
        m_clock->Step();
        m_screen->GetScroller().Update(false);
        if (!m_hurricane->Move(kFrameStep)) StartHurricane();
        m_screen->GetCityDrawer().GetMapDrawer().Update();
    }
    void Draw() {
        m_recording->Calls.clear();
        m_recording->BeginFrame();
        m_screen->Draw();
        m_recording->EndDrawing();
    }

    std::int64_t DeviceQuads() const { return m_recording->Quads(); }
    std::size_t DrawersIn(CityCore::MapLayer layer) const {
        return m_screen->GetCityDrawer().GetMapDrawer().GetLayer(layer).size();
    }
    // Whether she is in her paint loop (after the whirl into it).
    bool HeroinePainting() const { return m_city->GetActor()->GetGirl()->State == CityCore::StatePaint; }
    int Buildings() const { return m_city->GetCityModel()->GetBuildings()->GetCount(); }
    std::size_t Clouds() const {
        std::size_t count = 0;
        if (const Tidewell::CloudsDrawer* clouds = m_screen->GetCityDrawer().GetCloudsDrawer())
            for (const auto& type : clouds->GetCloudTypes()) count += type.clouds.size();
        return count;
    }

private:
    // Finished buildings, mostly of the three smallest types in turn and then of whatever still fits, so that 150 stand
    // on the first decade's land, each on the first free plot for its type.
    void AddBuildings() {
        CityCore::sim::PlacementOracle oracle(*m_city);
        oracle.ReadGround(1);
        std::vector<vux::RefCounterPtr<CityCore::BuildingInfo>> types;
        for (const auto& info : CityCore::BuildingInfoFactory::Instance().GetAll()) types.push_back(info);
        std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) {
            return a->BuildingSizeX * a->BuildingSizeY < b->BuildingSizeX * b->BuildingSizeY;
        });
        for (int placed = 0; placed < kBuildings; ++placed) {
            bool fitted = false;
            for (std::size_t k = 0; k < types.size() && !fitted; ++k) {
                const vux::RefCounterPtr<CityCore::BuildingInfo>& type =
                    types[k < 3 ? (k + static_cast<std::size_t>(placed)) % std::min<std::size_t>(3, types.size()) : k];
                const std::vector<CityCore::IntPair> plots = oracle.FreePlots(*type);
                if (plots.empty()) continue;
                const vux::RefCounterPtr<CityCore::Building> building =
                    m_city->GetCityModel()->AddBuilding(type, plots[0]);
                building->GetBuildState().BuildProgress = 1.0f;
                m_site = plots[0];
                fitted = true;
            }
            if (!fitted) break;
        }
    }

    // She paints the last building; the view looks at her.
    void PutHeroineToWork() {
        CityCore::ActorGirl& girl = *m_city->GetActor()->GetGirl();
        girl.Position = {static_cast<float>(m_site.first), static_cast<float>(m_site.second)};
        // Through her drawer's whirl into the paint loops.
        girl.SetAction(CityCore::StatePaint);
        const CityCore::MapPoint at = m_city->GetGroundMap()->GetGrid().CellToPoint(m_site.first, m_site.second);
        m_screen->GetScroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(at.x, at.y));
    }

    // A storm across the cells in view, from ten cells before her to ten after.
    void StartHurricane() {
        const auto x = static_cast<float>(m_site.first);
        const auto y = static_cast<float>(m_site.second);
        m_hurricane =
            new CityCore::Hurricane(std::deque<CityCore::FloatPair>{{x - 10.0f, y - 4.0f}, {x + 10.0f, y + 4.0f}});
        m_hurricane->SetSpeed(3.0f);
        CityCore::Disaster& disaster = *m_city->GetDisaster();
        disaster.FireEvent(&CityCore::DisasterEventSink::HurricaneAdded, &disaster, m_hurricane.Get());
    }

    AliveData m_data;
    CityCore::sim::SimEnvironment m_environment{m_data.Path()};
    vux::test::ScopedSoundService m_sound{false};
    vux::test::FakeDisplaySystem m_system;
    vux::impl::DesktopSdl m_desktop{m_system};
    // Set in the constructor; it outlives the context and the screens below.
    std::optional<vux::test::RendererConstructorScope> m_renderers;
    vux::RefCounterPtr<CityCore::PlayCity> m_city;
    vux::RefCounterPtr<vux::GameContext> m_game;
    vux::test::QuietRecordingRenderer* m_recording = nullptr; // the context holds it
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<ParentScreen> m_parent;
    vux::RefCounterPtr<Tidewell::CityScreen> m_screen;
    std::unique_ptr<vux::test::ClockDriver> m_clock;
    vux::RefCounterPtr<CityCore::Hurricane> m_hurricane;
    CityCore::IntPair m_site{0, 0};
};

// 600 frames of the screen's update and draw with the sprites and particle quads of each.
void BM_CityAliveFrames(benchmark::State& state) {
    AliveCity view;
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        view.Update();
        view.Draw();
    }
    vux::test::SpriteDrawRecorder recorder(vux::test::SpriteRecording::CountsOnly);
    std::vector<double> frameTimes;
    std::int64_t frames = 0;
    std::size_t sprites = 0;
    std::int64_t particleQuads = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            const std::int64_t quadsBefore = view.DeviceQuads();
            const Clock::time_point start = Clock::now();
            view.Update();
            view.Draw();
            frameTimes.push_back(Microseconds(Clock::now() - start));
            const std::size_t drawn = recorder.Count();
            sprites += drawn;
            // Every sprite is one quad of the batcher; the rest are the particles'.
            particleQuads += view.DeviceQuads() - quadsBefore - static_cast<std::int64_t>(drawn);
            recorder.Clear();
        }
        frames += kFrames;
    }
    const auto perFrame = [frames](double total) { return total / static_cast<double>(frames); };
    std::sort(frameTimes.begin(), frameTimes.end());
    double sum = 0;
    for (const double value : frameTimes) sum += value;
    state.counters["buildings"] = view.Buildings();
    state.counters["heroine_painting"] = view.HeroinePainting() ? 1 : 0;
    state.counters["clouds"] = static_cast<double>(view.Clouds());
    state.counters["hurricanes"] = static_cast<double>(view.DrawersIn(CityCore::MapLayer::Hurricane));
    state.counters["seagull_drawers"] = static_cast<double>(view.DrawersIn(CityCore::MapLayer::Seagulls));
    state.counters["sprite_draws"] = perFrame(static_cast<double>(sprites));
    state.counters["particle_quads"] = perFrame(static_cast<double>(particleQuads));
    state.counters["frame_us"] = sum / static_cast<double>(frameTimes.size());
    state.counters["frame_p99_us"] =
        frameTimes[static_cast<std::size_t>(0.99 * static_cast<double>(frameTimes.size() - 1))];
}

BENCHMARK(BM_CityAliveFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
