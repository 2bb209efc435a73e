// Cost of one frame of the running game (clock, buildings, the character's
// queue, the office, the disasters, the level's end) in a busy city, and of
// planning a hurricane's path over it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/ApplicationDataStorage.h"
#include "core/FrameworkSingleton.h"
#include "core/Random.h"
#include "core/ResourceLoader.h"
#include "core/testing/ProgramSandbox.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/play/PlayCity.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ModelFixtureData.h"

namespace {

// A data folder beside a sandboxed program, as the model's tests use it.
class BenchWorld {
public:
    BenchWorld() {
        vux::DestroyAllSingletons();
        m_sandbox = std::make_unique<vux::test::ProgramSandbox>();
        auto& dir = m_sandbox->dir;
        std::filesystem::create_directories(dir.Str("data/xml/maps"));
        dir.Write("bin/Bayvane.ResourceLoader.xml",
                  "<ResourceLoader><DataDirectory>/../data</DataDirectory></ResourceLoader>");
        // No autosave falls inside the timed frames: saving has its own benchmarks (save_load).
        std::string project = CityCore::test::kProjectXml;
        const std::string day = "<DayDuration>15</DayDuration>";
        project.replace(project.find(day), day.size(), day + "<AutoSaveInterval>1000000</AutoSaveInterval>");
        dir.Write("data/xml/project.xml", project);
        dir.Write("data/xml/levels.xml", CityCore::test::kLevelsXml);
        dir.Write("data/xml/text_levels.xml", CityCore::test::kTextLevelsXml);
        dir.Write("data/xml/text_project.xml", CityCore::test::kTextProjectXml);
        dir.Write("data/xml/text_framework.xml", CityCore::test::kTextFrameworkXml);
        dir.Write("data/xml/buildings_info.xml", CityCore::test::CityBuildingsXml());
        dir.Write("data/xml/ground_elements.xml", CityCore::test::kGroundElementsXml);
        dir.Write("data/xml/maps/Test.xml", CityCore::test::kTestMapXml);
        vux::ResourceLoader::Instance().SetLanguageId(L"EN");
        vux::ApplicationDataStorage::Instance().SetLocation(L"Bayvane", L"Bench");
    }
    ~BenchWorld() { vux::DestroyAllSingletons(); }

    // A city of finished buildings of every category in a grid.
    static vux::RefCounterPtr<CityCore::PlayCity> MakeCity(int buildings) {
        vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
        const wchar_t* types[] = {L"hut", L"inn", L"park", L"cafe", L"bar", L"garden"};
        CityCore::CityModel& model = *city->GetCityModel();
        const CityCore::CityTime now = city->GetClock()->GetCityTime();
        for (int i = 0; i < buildings; ++i) {
            auto type = CityCore::BuildingInfoFactory::Instance().GetInfo(types[i % 6]);
            auto building = model.AddBuilding(type, CityCore::IntPair{(i % 16) * 3, (i / 16) * 3});
            building->GetBuildState().SetProgress(1.0f, now);
        }
        city->GetBankAccount()->SetBalance(100000000, nullptr);
        return city;
    }

private:
    std::unique_ptr<vux::test::ProgramSandbox> m_sandbox;
};

void BM_UpdateCity(benchmark::State& state) {
    BenchWorld world;
    vux::SeedRand(1);
    vux::RefCounterPtr<CityCore::PlayCity> city = BenchWorld::MakeCity(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        city->UpdateCity(1.0f / 60.0f);
        // Stay inside the year so every frame is an ordinary one.
        if (city->GetClock()->GetYearTime() > city->GetClock()->GetYearLength() - 1.0f)
            city->GetClock()->SetYearTime(0.0f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateCity)->Arg(16)->Arg(64)->Arg(256);

void BM_HurricanePath(benchmark::State& state) {
    BenchWorld world;
    vux::SeedRand(1);
    vux::RefCounterPtr<CityCore::PlayCity> city = BenchWorld::MakeCity(static_cast<int>(state.range(0)));
    CityCore::HurricaneTargets targets;
    targets.tiles = 1000000;
    std::vector<vux::RefCounterPtr<CityCore::Building>> victims;
    for (auto _ : state) {
        auto path = city->GetDisaster()->BuildPath({0.0f, 0.0f}, {50.0f, 50.0f}, targets, victims);
        benchmark::DoNotOptimize(path);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HurricanePath)->Arg(16)->Arg(64)->Arg(256);

} // namespace
