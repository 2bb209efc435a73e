// One update of the running game (60 a second) on the grown city of level 80, with no player: the clock, the
// services' waiting, the character, the service requests and the buildings' idle animations, as every frame pays
// them. The level restarts from its saved start before its year ends, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GrownCity.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/play/PlayCity.h"

namespace {

using bench::GrownCity;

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
