// The runtime as the game drives it, on an archive packed by tavpack:
// - MusicTick: one 20 ms mixing pass (882 frames) under the audio lock, with
//   N preloaded stereo loop boxes over three buses and the master, plus two
//   streamed Ogg Vorbis songs playing through track players and arrangements.
//   "rt_fraction" is CPU time per pass / 20 ms; "worst_us" the slowest pass.
// - FirstEventLockHold: the longest hold of the audio lock during the first
//   event of the largest patch tree (an arrangement of 4 tracks x 8 preloaded
//   loop boxes): what the mixing thread may have to wait. The clips are opened
//   and decoded before the lock is taken; "event_ms" is the whole call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/TavPack.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "output/CriticalSection.h"
#include "output/KestDirectSoundSystem.h"
#include "output/ManualOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/TavGen.h"

namespace {

constexpr std::uint32_t kTickFrames = 882;

std::string Ogg(const TavGen::Pcm& pcm) {
    std::string bytes, error;
    TavGen::EncodeOggVorbis(pcm, bytes, error);
    return bytes;
}

std::string Patch(const std::string& name, const std::string& type, const std::string& body) {
    return "<PropertySet><Name>" + name + "</Name><PlayerType>" + type + "</PlayerType>" + body + "</PropertySet>\n";
}

std::string List(const std::string& parent, const std::vector<std::string>& names) {
    std::string text = "<" + parent + "><StringList>";
    for (const std::string& name : names) text += "<String>" + name + "</String>";
    return text + "</StringList></" + parent + ">";
}

// A data folder with one archive; removed with the object.
class cBenchData {
public:
    cBenchData() {
        char pattern[] = "/tmp/tavo_music_XXXXXX";
        mFolder = mkdtemp(pattern);
    }
    ~cBenchData() { std::filesystem::remove_all(mFolder); }
    bool Pack(const std::string& project, const std::vector<TavPack::Resource>& resources) {
        std::string archive;
        TavPack::Report report;
        if (!TavPack::PackArchive("Sounds.TAV", project, resources, archive, report)) return false;
        std::ofstream(mFolder + "/Sounds.TAV", std::ios::binary) << archive;
        return true;
    }
    std::string Folder() const { return mFolder + "/"; }

private:
    std::string mFolder;
};

// Master section and three effect buses, "Bus 0" to "Bus 2" behind channels "Channel 0" to "Channel 2".
std::string MasterSection() {
    std::string text = Patch("Project Settings", "ProjectSettings", "<LoadPriority>0</LoadPriority>") +
                       Patch("Master Bus Bus", "Bus", "") +
                       Patch("Master Bus", "MixerChannel", "<ChildName>Master Bus Bus</ChildName>");
    for (int b = 0; b < 3; ++b) {
        const std::string id = std::to_string(b);
        text += Patch("Bus " + id, "Bus", "<OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>") +
                Patch("Channel " + id, "MixerChannel", "<ChildName>Bus " + id + "</ChildName>");
    }
    return text;
}

// One looping loop box per clip, in memory or streamed.
std::string LoopBox(const std::string& name, const std::string& resource, int bus, bool stream, bool preload) {
    return Patch(name, "LoopBox",
                 "<ResourceName>" + resource +
                     "</ResourceName><ResourceLoopEnabled>true</ResourceLoopEnabled>"
                     "<TimeLineStartPosition>0</TimeLineStartPosition>" +
                     std::string(stream ? "<Stream>true</Stream>" : "") +
                     std::string(preload ? "<Preload>true</Preload>" : "") + "<OutputBusMixerChannel>Channel " +
                     std::to_string(bus) + "</OutputBusMixerChannel>");
}

std::string Resource(const std::string& name, const std::string& url, std::uint32_t frames) {
    return Patch(name, "SampleResource",
                 "<Url>" + url + "</Url><ResourceEndPosition>" + std::to_string(frames) + "</ResourceEndPosition>");
}

// A song: arrangement over one track with one streamed loop box, and the clip that plays it.
std::string Song(const std::string& id, const std::string& resource, int bus) {
    return LoopBox(id + " Box", resource, bus, true, false) +
           Patch(id + " Track", "TrackPlayer", List("SoundList", {id + " Box"})) +
           Patch(id + " Song", "Arrangement", List("SoundList", {id + " Track"})) +
           Patch(id, "ArrangementClip",
                 "<ResourceName>" + id +
                     " Song</ResourceName><SourceModeSyncEnabled>false</SourceModeSyncEnabled>"
                     "<TimeLineLoopEnabled>true</TimeLineLoopEnabled><ResourceStartPosition>0</ResourceStartPosition>"
                     "<ResourceEndPosition>441000</ResourceEndPosition>");
}

// Runs the runtime on a device that never consumes, so that the benchmark
// alone pulls passes from the master bus.
class cRuntime {
public:
    explicit cRuntime(const std::string& folder) {
        Kest::SetOutputDeviceFactory([] { return std::make_unique<Kest::cManualOutputDevice>(); });
        Kest::cTavoRuntime::Init(folder.c_str(), nullptr);
        KestMix::cBusMixer* master = KestMix::cMixRoot::Get()->GetMasterBus();
        mReader = std::make_unique<KestMix::cWaveSourceReader>(master, master->GetFormat(), KestMix::kOutputFormat);
    }
    ~cRuntime() {
        mReader.reset();
        Kest::cTavoRuntime::Shutdown();
        Kest::cKestDirectSoundSystem::Shutdown();
        Kest::cKestSoundSystem::Shutdown();
        Kest::SetOutputDeviceFactory({});
    }
    void Event(const char* name) { Kest::cTavoRuntime::EventV(name, 0, nullptr); }
    // One pass as the mixing thread runs it: under the audio lock.
    void Pass(std::vector<std::int16_t>& out) {
        Kest::cAutoCriticalSection lock(Kest::GetAudioLock());
        std::uint32_t read = 0;
        mReader->Read(out.data(), kTickFrames * 4, &read);
    }

private:
    std::unique_ptr<KestMix::cWaveSourceReader> mReader;
};

void MusicTick(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    cBenchData data;
    std::string project = MasterSection();
    std::vector<TavPack::Resource> resources;
    std::vector<std::string> all;
    for (int v = 0; v < voices; ++v) {
        const std::string id = std::to_string(v);
        const std::uint32_t frames = 44100 + 441 * static_cast<std::uint32_t>(v % 8);
        resources.push_back(
            {"voice" + id + ".ogg", Ogg(TavGen::Noise(frames, 2, 4000, static_cast<std::uint32_t>(v)))});
        project += Resource("Voice " + id + " Resource", "voice" + id + ".ogg", frames) +
                   LoopBox("Voice " + id, "Voice " + id + " Resource", v % 3, false, true);
        all.push_back("Voice " + id);
    }
    for (int s = 0; s < 2; ++s) {
        const std::string id = "Song " + std::to_string(s);
        resources.push_back({"song" + std::to_string(s) + ".ogg", Ogg(TavGen::Sine(441000, 2, 220.0 * (s + 1), 6000))});
        project +=
            Resource(id + " Resource", "song" + std::to_string(s) + ".ogg", 441000) + Song(id, id + " Resource", s);
    }
    project += Patch("All Voices", "Mixer", List("SoundList", all));
    if (!data.Pack(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project><Name>Bench</Name>\n" + project + "</Project>\n",
            resources)) {
        state.SkipWithError("the project did not pack");
        return;
    }
    cRuntime runtime(data.Folder());
    runtime.Event("Song 0");
    runtime.Event("Song 1");
    if (voices > 0) runtime.Event("All Voices");
    std::vector<std::int16_t> out(kTickFrames * 2);
    for (int warm = 0; warm < 10; ++warm) runtime.Pass(out);
    double total = 0, worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime.Pass(out);
        benchmark::DoNotOptimize(out.data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        worst = std::max(worst, seconds);
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["rt_fraction"] = ticks > 0 ? total / (ticks * 0.020) : 0.0;
    state.counters["worst_us"] = worst * 1e6;
    // Proof that the voices sound: the loudest sample of the last pass.
    int peak = 0;
    for (std::int16_t sample : out) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    state.counters["peak"] = peak;
}
// 20 s of audio per case: 1000 passes.
BENCHMARK(MusicTick)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void FirstEventLockHold(benchmark::State& state) {
    cBenchData data;
    std::string project = MasterSection();
    std::vector<TavPack::Resource> resources;
    std::vector<std::string> tracks;
    for (int t = 0; t < 4; ++t) {
        std::vector<std::string> boxes;
        for (int c = 0; c < 8; ++c) {
            const std::string id = std::to_string(t) + "." + std::to_string(c);
            const std::uint32_t frames = 44100 * 2;
            resources.push_back(
                {"part" + id + ".ogg", Ogg(TavGen::Noise(frames, 2, 3000, static_cast<std::uint32_t>(t * 8 + c)))});
            project +=
                Resource("Part " + id + " Resource", "part" + id + ".ogg", frames) +
                Patch("Part " + id, "LoopBox",
                      "<ResourceName>Part " + id +
                          " Resource</ResourceName><Preload>true</Preload>"
                          "<TimeLineStartPosition>" +
                          std::to_string(c * 88200) + "</TimeLineStartPosition><TimeLineEndPosition>" +
                          std::to_string((c + 1) * 88200) + "</TimeLineEndPosition><OutputBusMixerChannel>Channel " +
                          std::to_string(t % 3) + "</OutputBusMixerChannel>");
            boxes.push_back("Part " + id);
        }
        project += Patch("Track " + std::to_string(t), "TrackPlayer", List("SoundList", boxes));
        tracks.push_back("Track " + std::to_string(t));
    }
    project += Patch("Big Tree", "Arrangement", List("SoundList", tracks));
    if (!data.Pack(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project><Name>Bench</Name>\n" + project + "</Project>\n",
            resources)) {
        state.SkipWithError("the project did not pack");
        return;
    }
    double worst = 0, worstEvent = 0;
    for (auto _ : state) {
        auto runtime = std::make_unique<cRuntime>(data.Folder());
        Kest::GetAudioLock().WatchHolds(true);
        const auto start = std::chrono::steady_clock::now();
        runtime->Event("Big Tree");
        const double event = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double hold = static_cast<double>(Kest::GetAudioLock().GetLongestHoldNanoseconds()) * 1e-9;
        Kest::GetAudioLock().WatchHolds(false);
        state.SetIterationTime(hold);
        worst = std::max(worst, hold);
        worstEvent = std::max(worstEvent, event);
        runtime.reset();
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["event_ms"] = worstEvent * 1e3;
}
BENCHMARK(FirstEventLockHold)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
