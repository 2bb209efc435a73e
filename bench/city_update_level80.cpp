// One update of the running game (60 a second) on the grown city of level 80, with no player: the clock, the
// services' waiting, the character, the service requests and the buildings' idle animations, as every frame pays
// them. The level restarts from its saved start before its year ends, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Random.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/GreedyPolicy.h"
#include "model/testing/simulation/SimDriver.h"
#include "model/testing/simulation/SimEnvironment.h"

namespace {

// The default data: BAYVANE_DATA_DIR, else "data" below the current folder
// (scripts/bench runs from the repository root).
std::string DataDirectory() {
    const char* data = std::getenv("BAYVANE_DATA_DIR");
    return data && *data ? data : "data";
}

// The default game played by the greedy player up to the start of level 80,
// once per program.
class GrownCity {
public:
    static GrownCity& Get() {
        static GrownCity world;
        return world;
    }
    CityCore::PlayCity& City() { return m_driver->GetCity(); }

private:
    GrownCity() : m_environment(DataDirectory()) {
        vux::SeedRand(1);
        m_driver = std::make_unique<CityCore::sim::SimDriver>(m_player, 0.25f);
        CityCore::sim::LevelResult skip;
        skip.solved = true;
        while (City().GetLevelIndex() < 80) {
            const CityCore::sim::LevelResult result = m_driver->RunLevel();
            if (!m_driver->Advance(result.solved || result.tries >= 3 ? skip : result)) break;
        }
    }

    CityCore::sim::SimEnvironment m_environment;
    CityCore::sim::GreedyPolicy m_player;
    std::unique_ptr<CityCore::sim::SimDriver> m_driver;
};

void BM_Level80Update(benchmark::State& state) {
    CityCore::PlayCity& city = GrownCity::Get().City();
    city.RestartLevel();
    constexpr float kDt = 1.0f / 60.0f;
    for (auto _ : state) {
        city.UpdateCity(kDt);
        // Stands in for the view: an idle animation ends at once.
        CityCore::BuildingOffice& office = *city.GetBuildingOffice();
        if (office.GetRunningFancyAnimations() > 0) office.EndFancyAnimation(office.GetAnimating().front().Get());
        if (city.GetClock()->GetCityTime().YearProgress > 0.9f) {
            state.PauseTiming();
            city.RestartLevel();
            state.ResumeTiming();
        }
    }
    state.counters["buildings"] = city.GetCityModel()->GetBuildings()->GetCount();
}
BENCHMARK(BM_Level80Update)->Unit(benchmark::kMicrosecond);

} // namespace
