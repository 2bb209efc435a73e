#pragma once
// Runs the whole runtime on a packed archive, each mixing pass one test step, and records what is heard

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/TempFolder.h"

namespace Kest::test {

// The whole runtime on a packed archive, heard through the WAV sink on a clock
// that only the test moves: every mixing pass is one step of the test, so the
// recording is the same on every run.
class cMusicRuntimeHarness {
public:
    struct Resource {
        std::string url;
        std::string oggBytes;
    };

    cMusicRuntimeHarness();
    ~cMusicRuntimeHarness();
    cMusicRuntimeHarness(const cMusicRuntimeHarness&) = delete;
    cMusicRuntimeHarness& operator=(const cMusicRuntimeHarness&) = delete;

    // Packs the project with tavpack into "<name>.TAV"; false with the packer's errors.
    bool Pack(const std::string& archiveName, const std::string& projectXml, const std::vector<Resource>& resources,
              std::string& errors);
    void Start();
    // Moves the output clock by whole 20 ms passes and refills the ring after each.
    void Render(std::uint32_t passes);
    void Event(const char* name);
    void Event(const char* name, double value);
    // Shuts the runtime down and returns the recording, interleaved stereo.
    std::vector<std::int16_t> Finish();

    std::uint64_t MixClock() const;
    const std::string& Folder() const { return mFolderText; }

private:
    bayvane::test::TempFolder mDir;
    std::string mFolderText;
    std::string mWavPath;
    std::atomic<std::uint64_t> mClockNs{0};
    bool mRunning = false;
};

// Mono view of the left channel of a recording.
std::vector<std::int16_t> LeftChannel(const std::vector<std::int16_t>& stereo);
// First index at or after `from` whose magnitude exceeds `threshold`, or -1.
std::int64_t FirstAbove(const std::vector<std::int16_t>& samples, int threshold, std::size_t from = 0);
int PeakIn(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to);

} // namespace Kest::test
