#pragma once
// The largest patch tree of a project, started again and again by the game thread while the mixing thread plays
// into a null sink: the project, its archive and the runtime around it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/NullOutputDevice.h"
#include "testing/TempFolder.h"

namespace Kest::test {

// An arrangement of 4 tracks x 8 preloaded 2 s stereo loop boxes, one after another on each track, and a
// "Music Volume" event driving its channel, packed into "Sounds.TAV" once for the suite.
class BigTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts the runtime on the archive with the null sink; false (and a failure) when it did not start.
    bool InitRuntime();
    // Lets go of every object of the tree, so that the next start builds it anew, then starts the tree with a
    // volume event (loud on even starts, half on odd ones).
    static void StartTreeAfresh(int start);
    // Whether the tree plays, once the mixing thread has run a pass over its last start (ten seconds at most: a
    // bound for a thread that never runs, not a measure).
    static bool WaitForTreePlaying();

    bayvane::test::TempFolder mDir;
    cNullOutputDevice* mDevice = nullptr;

private:
    static std::string* sArchive;
    static std::vector<std::string> sTreePatches;
};

} // namespace Kest::test
