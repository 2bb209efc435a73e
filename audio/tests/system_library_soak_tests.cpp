// The shared library recording a click through the WAV sink in real time: the whole clip, sample for sample, which
// only a mixing thread that the machine lets run on time delivers. The audio suite awaits the clip's first sound
// through the same exports (SoundsEndToEndTests.cpp), which load cannot break.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "testing/ArchiveFixtures.h"
#include "testing/StreamFixtures.h"
#include "testing/TavoLibrary.h"
#include "testing/TempFolder.h"

using namespace Kest;

TEST(LibrarySoak, TheExportsRecordTheWholeClipThroughTheWavSinkInRealTime) {
    const std::string clip = test::EncodeClip(TavGen::Sine(8820, 1, 660.0, 15000));
    const std::vector<int16_t> reference = test::MonoToStereo(test::DecodeReference(clip));
    bayvane::test::TempFolder dir;
    dir.Write("Sounds.TAV", test::PackOrFail("Sounds.TAV", test::ClickProject(""), {{"click.ogg", clip}}));
    const std::string wav = (dir.Path() / "exports.wav").string();

    test::cTavoLibrary library(TAVO_API_PATH);
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    // The folder without its trailing separator, as the game may pass it.
    library.InitRecordingTo(dir.Str(), wav);
    library.Event("Click");
    // The clip lasts 200 ms and the ring holds 186 ms more.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    library.Shutdown();

    const std::vector<int16_t> heard = test::RecordedSamples(wav);
    ASSERT_FALSE(heard.empty());
    auto at = std::search(heard.begin(), heard.end(), reference.begin(), reference.end());
    ASSERT_NE(at, heard.end()) << "the clip is not in the recording of " << heard.size() / 2 << " frames";
    EXPECT_EQ((at - heard.begin()) % 2, 0);
}
