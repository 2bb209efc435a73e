// Cost of planning the character's route over a street grid: it runs every
// time she gets a new target, and the nearest-street search also when she is
// far off the streets.
#include <benchmark/benchmark.h>

#include "core/Random.h"
#include "model/map/ActorRoadMap.h"
#include "model/map/RouteFinding.h"

namespace {

// Streets every `block` cells in both directions over a square of `size` cells.
CityCore::ActorRoadMap MakeGrid(int size, int block) {
    CityCore::ActorRoadMap map;
    for (int a = 0; a < size; ++a)
        for (int b = 0; b < size; b += block) {
            map.Insert(a, b);
            map.Insert(b, a);
        }
    return map;
}

void BM_PlanRoute(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const CityCore::ActorRoadMap map = MakeGrid(size, 6);
    vux::Random random(3);
    CityCore::Route route;
    for (auto _ : state) {
        const CityCore::FloatPair from{random.NextFraction() * static_cast<float>(size),
                                       random.NextFraction() * static_cast<float>(size)};
        const CityCore::FloatPair to{random.NextFraction() * static_cast<float>(size),
                                     random.NextFraction() * static_cast<float>(size)};
        CityCore::PlanRoute(map, from, to, route);
        benchmark::DoNotOptimize(route.size());
    }
}
BENCHMARK(BM_PlanRoute)->Arg(32)->Arg(96)->Arg(192);

void BM_NearestRoadCellFarAway(benchmark::State& state) {
    const CityCore::ActorRoadMap map = MakeGrid(96, 6);
    const float distance = static_cast<float>(state.range(0));
    CityCore::RoadCell cell;
    for (auto _ : state) benchmark::DoNotOptimize(CityCore::FindNearestRoadCell(map, {distance, -distance}, cell));
}
BENCHMARK(BM_NearestRoadCellFarAway)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
