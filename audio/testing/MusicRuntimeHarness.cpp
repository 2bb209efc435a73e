// The whole runtime on a packed archive, heard through a WAV sink on a test-driven clock
#include "testing/MusicRuntimeHarness.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "files/TavPack.h"
#include "mix/MixClock.h"
#include "output/KestDirectSoundSystem.h"
#include "output/OutputDeviceFactory.h"
#include "output/WavFileOutputDevice.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"

namespace Kest::test {

namespace {
// One pass of 882 frames at 44100 frames per second.
constexpr std::uint64_t kPassNs = 20000000;
} // namespace

// The folder text ends in a slash for the runtime's Init. The factory makes every output device
// the runtime opens a WAV recorder writing mWavPath, whose clock is mClockNs, which only Render
// moves.
cMusicRuntimeHarness::cMusicRuntimeHarness() : mFolderText(mDir.Str() + "/"), mWavPath(mDir.Str() + "/heard.wav") {
    Kest::SetOutputDeviceFactory(
        [this] { return std::make_unique<Kest::cWavFileOutputDevice>(mWavPath, [this] { return mClockNs.load(); }); });
}

cMusicRuntimeHarness::~cMusicRuntimeHarness() {
    // A harness destroyed without Finish still shuts the runtime down; clearing the factory
    // afterwards stops later devices from reaching this destroyed object.
    if (mRunning) Finish();
    Kest::SetOutputDeviceFactory({});
}

bool cMusicRuntimeHarness::Pack(const std::string& archiveName, const std::string& projectXml,
                                const std::vector<Resource>& resources, std::string& errors) {
    // Each resource's url and bytes are copied into the packer's type. On failure every packer
    // error is appended with a newline and no archive file is written.
    std::vector<TavPack::Resource> packed;
    for (const Resource& resource : resources) packed.push_back({resource.url, resource.oggBytes});
    std::string archive;
    TavPack::Report report;
    if (!TavPack::PackArchive(archiveName, projectXml, packed, archive, report)) {
        for (const std::string& error : report.errors) errors += error + "\n";
        return false;
    }
    mDir.Write(archiveName, archive);
    return true;
}

void cMusicRuntimeHarness::Start() {
    Kest::cTavoRuntime::Init(mFolderText.c_str(), nullptr);
    // mRunning is true only if Init succeeded, so the destructor calls Finish only after a
    // successful Start.
    mRunning = Kest::cTavoRuntime::IsInitialised();
}

void cMusicRuntimeHarness::Render(std::uint32_t passes) {
    for (std::uint32_t i = 0; i < passes; ++i) {
        // The clock moves before Update, so each refill sees a time exactly one pass later;
        // without a live output system a pass only moves the clock.
        mClockNs += kPassNs;
        if (Kest::cKestDirectSoundSystem* output = Kest::cKestDirectSoundSystem::Get()) output->Update();
    }
}

void cMusicRuntimeHarness::Event(const char* name) { Kest::cTavoRuntime::EventV(name, 0, nullptr); }

void cMusicRuntimeHarness::Event(const char* name, double value) { Kest::cTavoRuntime::EventV(name, 1, &value); }

std::uint64_t cMusicRuntimeHarness::MixClock() const { return KestMix::GetMixClock(); }

std::vector<std::int16_t> cMusicRuntimeHarness::Finish() {
    // The runtime, the output and then the sound system are shut down before the WAV file is read
    // back.
    Kest::cTavoRuntime::Shutdown();
    Kest::cKestDirectSoundSystem::Shutdown();
    Kest::cKestSoundSystem::Shutdown();
    mRunning = false;
    std::ifstream in(mWavPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    // The canonical 44-byte header of the recorder, then PCM.
    if (bytes.size() <= 44) return samples;
    // For example, 1764 bytes after the header give 882 samples, that is 441 stereo frames; an odd
    // trailing byte is dropped by the halving.
    samples.resize((bytes.size() - 44) / 2);
    // The bytes are copied raw, so samples come out in host byte order.
    std::copy_n(bytes.data() + 44, samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::vector<std::int16_t> LeftChannel(const std::vector<std::int16_t>& stereo) {
    std::vector<std::int16_t> left;
    left.reserve(stereo.size() / 2);
    // The condition i + 1 < size skips a lone trailing sample that has no right partner.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
}

std::int64_t FirstAbove(const std::vector<std::int16_t>& samples, int threshold, std::size_t from) {
    for (std::size_t i = from; i < samples.size(); ++i) {
        // The magnitude is taken as int so that -32768 compares correctly instead of overflowing
        // int16.
        if (std::abs(static_cast<int>(samples[i])) > threshold) return static_cast<std::int64_t>(i);
    }
    return -1;
}

int PeakIn(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    // The end is clamped to the recording's size; an empty range, or from at or past to, gives a
    // peak of 0.
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

} // namespace Kest::test
