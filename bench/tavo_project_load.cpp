// Cost of the audio runtime's start-up work: hashing names and reading a
// project of a few hundred patches from XML.

#include <benchmark/benchmark.h>

#include <string>

#include "base/HashString.h"
#include "base/PropertySchema.h"
#include "base/cUnhasher.h"
#include "files/cKestProject.h"
#include "files/cMemoryReader.h"
#include "files/cXmlProjectReader.h"

namespace {

// Builds one settings set plus one LoopBox set per patch, each carrying a string list and a float
// map, so read cost grows with the count; Arg(100) yields 101 property sets.
std::string MakeProject(int patches) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Project><Name>Bench</Name>"
        "<PropertySet><Name>Project Settings</Name><PlayerType>ProjectSettings</PlayerType>"
        "<LoadPriority>0</LoadPriority></PropertySet>";
    // Each patch gets its own name "Sound i" and resource "Resource i", so no two patch names in
    // the project are the same.
    for (int i = 0; i < patches; ++i) {
        const std::string n = std::to_string(i);
        xml += "<PropertySet><Name>Sound " + n +
               "</Name><PlayerType>LoopBox</PlayerType>"
               "<ResourceName>Resource " +
               n +
               "</ResourceName><Volume>0.75</Volume><Pan>0.5</Pan>"
               "<Stream>false</Stream><ResourceEndPosition>44100</ResourceEndPosition>"
               "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>"
               "<SoundList><StringList><String>a</String><String>b</String></StringList></SoundList>"
               "<AutomationPoints><FloatMap><FloatMapEntry><FloatMapKey>0</FloatMapKey>"
               "<FloatMapValue>0.5</FloatMapValue></FloatMapEntry></FloatMap></AutomationPoints>"
               "</PropertySet>";
    }
    return xml + "</Project>";
}

void BM_HashString(benchmark::State& state) {
    // Four names are hashed per iteration, which is why the items processed are iterations times
    // 4.
    const char* names[] = {"ResourceName", "Root Control Mixer Channel", "Volume", "Sound 1234"};
    std::uint32_t sum = 0;
    for (auto _ : state)
        for (const char* name : names) sum += Kest::HashString(name);
    // The sum runs across all iterations and is passed to DoNotOptimize, so the hashing calls are
    // not dropped as unused.
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_HashString);

void BM_ReadProject(benchmark::State& state) {
    // The schema is registered before the loop, outside the timed part, so the first read has the
    // same set-up as the later ones.
    Kest::RegisterPropertySchema();
    const std::string xml = MakeProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Kest::cMemoryReader reader(xml);
        Kest::cKestProject project;
        Kest::ReadProject(reader, project);
        benchmark::DoNotOptimize(project.Patches().size());
        // Clearing the unhasher and registering the schema again is paused out of the timing, so
        // each timed read starts from the state set up before the loop.
        state.PauseTiming();
        Kest::cUnhasher::Clear();
        Kest::RegisterPropertySchema();
        state.ResumeTiming();
    }
    // Reports the bytes of XML read per second: every iteration reads the whole string once.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_ReadProject)->Arg(100)->Arg(1000);

} // namespace
