// Costs of counted pointers and event firing: both sit on every frame's path.
#include <benchmark/benchmark.h>

#include "core/EventSource.h"
#include "core/RefCounter.h"

namespace {

class Node : public vux::RefCounter {};

class Sink {
public:
    virtual ~Sink() = default;
    virtual void Tick(int value) = 0;
};

class CountingSink : public Sink {
public:
    void Tick(int value) override { total += value; }
    long total = 0;
};

// Each pass makes a copy of the counted pointer and drops it at the end of the pass, while node
// keeps its own reference throughout.
void BM_RefCounterPtrCopy(benchmark::State& state) {
    vux::RefCounterPtr<Node> node(new Node);
    for (auto _ : state) {
        vux::RefCounterPtr<Node> copy = node;
        benchmark::DoNotOptimize(copy.Get());
    }
}
BENCHMARK(BM_RefCounterPtrCopy);

void BM_FireEvent(benchmark::State& state) {
    // The vector is not resized after this point, so the addresses handed to the source stay
    // valid.
    std::vector<CountingSink> sinks(static_cast<std::size_t>(state.range(0)));
    vux::EventSourceT<Sink> source;
    for (auto& sink : sinks) source.AddEventSink(&sink);
    for (auto _ : state) source.FireEvent(&Sink::Tick, 1);
    benchmark::DoNotOptimize(sinks.front().total);
    // Each pass reaches range(0) sinks, so with Arg(16) and 1000 iterations this reports 16000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FireEvent)->Arg(1)->Arg(16)->Arg(256);

} // namespace
