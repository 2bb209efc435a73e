// Tests of hosted effect plug-ins: loading, programs and parameters, block sizes, effects chains, paths
#include <gtest/gtest.h>

#include <vector>

#include "base/HashString.h"
#include "files/cPersist.h"
#include "mix/BusMixer.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "testing/MessageCapture.h"
#include "testing/MixTestSources.h"
#include "testing/TempFolder.h"
#include "testing/VstFixtures.h"
#include "vst/VstPluginPath.h"

using namespace KestVst;
using namespace KestVstAbi;
using bayvane::test::TempFolder;
using Kest::test::CopyPlugin;
using Kest::test::GainState;
using Kest::test::MessageCapture;

namespace {

// Copies the opcodes the test plug-in has recorded, from index from up to opcodeCount, so a step
// can compare only the calls made after a count it noted earlier.
std::vector<int32_t> Opcodes(const KestVstTest::TestGainState& s, int from = 0) {
    return std::vector<int32_t>(s.opcodes + from, s.opcodes + s.opcodeCount);
}

} // namespace

// Each case loads a plug-in copied into a temporary folder. The two entry-point builds load with
// status 0. A bad magic number, a text file or a missing file give status 2, leave no effect, and
// each produces the message named in the case.
TEST(VstPlugin, LoadsThroughEitherEntryAndRefusesUnusableLibraries) {
    TempFolder dir;
    dir.Write("notalib.so", "this is text, not a library");
    struct Case {
        const char* what;
        std::string path;
        int status;
        const char* message;
    };
    // A null message marks a case that must load; the later state checks apply only to those.
    const Case cases[] = {
        {"VSTPluginMain", CopyPlugin(dir.Path(), KESTVST_TESTGAIN_PATH, "gain.so").string(), 0, nullptr},
        {"main only", CopyPlugin(dir.Path(), KESTVST_TESTGAIN_MAIN_PATH, "gainmain.so").string(), 0, nullptr},
        {"bad magic", CopyPlugin(dir.Path(), KESTVST_TESTGAIN_BADMAGIC_PATH, "bad.so").string(), 2, "bad magic number"},
        {"not a library", (dir.Path() / "notalib.so").string(), 2, "Failed to load effect plug-in"},
        {"missing", (dir.Path() / "none.so").string(), 2, "Failed to load effect plug-in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture is made inside the loop, so its count covers only this case's load.
        MessageCapture messages;
        cVstPlugin plugin;
        EXPECT_EQ(plugin.Load(c.path.c_str()), c.status);
        EXPECT_EQ(plugin.HasEffect(), c.status == 0);
        if (c.message) {
            EXPECT_TRUE(messages.Contains(c.message));
            // A failed load has no plug-in state to inspect, so the case ends here.
            continue;
        }
        EXPECT_EQ(messages.Count(), 0u);
        const auto* state = GainState(plugin);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->hostVersion, 2400);
        // The open sequence always ends with two parameter-name queries; in the next test only
        // "Gain" and "Mix" can be found before a program change.
        EXPECT_EQ(Opcodes(*state), (std::vector<int32_t>{kEffOpen, kEffSetSampleRate, kEffSetProgram, kEffGetParamName,
                                                         kEffGetParamName}));
        EXPECT_EQ(state->sampleRate, 44100.0f);
        // values runs parallel to opcodes, so values[2] is the argument sent with kEffSetProgram:
        // loading selects program 0.
        EXPECT_EQ(state->values[2], 0);
    }
}

// The callback needs no effect pointer. kHostVersion answers 2400, and the automate and idle
// opcodes, as well as the numbers 7 and 42, all answer 0.
TEST(VstPlugin, HostAnswersVersionAndNothingElse) {
    EXPECT_EQ(cVstPlugin::HostCallback(nullptr, kHostVersion, 0, 0, nullptr, 0.0f), 2400);
    for (int32_t opcode : {int32_t{kHostAutomate}, int32_t{kHostIdle}, int32_t{7}, int32_t{42}})
        EXPECT_EQ(cVstPlugin::HostCallback(nullptr, opcode, 1, 1, nullptr, 1.0f), 0) << opcode;
}

// FindParameter returns 0 and sets index when the hash of a name matches, and 2 when nothing
// matches. After program 3 is selected, "Width" is found at index 2, so the name table is rebuilt
// on a program change.
TEST(VstPlugin, ProgramsRebuildTheParameterNamesAndParametersAreFoundByNameHash) {
    TempFolder dir;
    cVstPlugin plugin;
    ASSERT_EQ(plugin.Load(CopyPlugin(dir.Path(), KESTVST_TESTGAIN_PATH, "gain.so").c_str()), 0);
    int32_t index = -5;
    EXPECT_EQ(plugin.FindParameter(Kest::HashString("Gain"), index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(plugin.FindParameter(Kest::HashString("Mix"), index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(plugin.FindParameter(Kest::HashString("Width"), index), 2);

    EXPECT_EQ(plugin.SetProgram(3), 0);
    auto* state = GainState(plugin);
    EXPECT_EQ(state->program, 3);
    EXPECT_EQ(state->gain, 0.125f);
    EXPECT_EQ(plugin.FindParameter(Kest::HashString("Width"), index), 0);
    EXPECT_EQ(index, 2);

    plugin.SetPluginParameter(1, 0.25f);
    EXPECT_EQ(state->mix, 0.25f);
    plugin.SetPluginParameter(7, 1.0f); // no such parameter: not sent
    // Only the call for index 1 reached the plug-in.
    EXPECT_EQ(state->setParameterCalls, 1);
}

// A block longer than the size already announced is announced as suspend (mainsChanged 0), set
// block size, then resume (mainsChanged 1). Shorter or equal blocks send nothing. The size sent is
// eight times the frame count: 441 frames give 3528 and 882 give 7056.
TEST(VstPlugin, ALargerBlockIsAnnouncedBetweenSuspendAndResumeOnce) {
    TempFolder dir;
    cVstPlugin plugin;
    ASSERT_EQ(plugin.Load(CopyPlugin(dir.Path(), KESTVST_TESTGAIN_PATH, "gain.so").c_str()), 0);
    auto* state = GainState(plugin);
    // Four buffers of 882 frames each, which is the longest step, used as two input and two output
    // channels.
    std::vector<float> buffers[4];
    for (auto& b : buffers) b.assign(882, 0.0f);
    float* in[2] = {buffers[0].data(), buffers[1].data()};
    float* out[2] = {buffers[2].data(), buffers[3].data()};
    struct Step {
        int32_t frames;
        std::vector<int32_t> opcodes;
        std::vector<intptr_t> values;
    };
    const Step steps[] = {
        {441, {kEffMainsChanged, kEffSetBlockSize, kEffMainsChanged}, {0, 3528, 1}},
        {441, {}, {}},
        {200, {}, {}},
        {882, {kEffMainsChanged, kEffSetBlockSize, kEffMainsChanged}, {0, 7056, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frames);
        // Noting the count first lets each step check only what this Process call sent.
        const int before = state->opcodeCount;
        plugin.Process(in, out, step.frames);
        EXPECT_EQ(Opcodes(*state, before), step.opcodes);
        EXPECT_EQ(std::vector<intptr_t>(state->values + before, state->values + state->opcodeCount), step.values);
    }
    // Every step is processed, including the three that announce nothing.
    EXPECT_EQ(state->processCalls, 4);
    // The announced size stays at the largest block seen.
    EXPECT_EQ(plugin.GetBlockSize(), 7056);
}

TEST(VstPlugin, AReturnWithThePluginAppliesItsGainToTheSendInTheSameBlock) {
    TempFolder dir;
    // The inner block destroys the reader, the plug-in and both buses before Shutdown tears down
    // the mix root.
    KestMix::cMixRoot::Init();
    {
        KestMix::cWaveSourceReader reader(KestMix::cMixRoot::Get()->GetMasterBus(), KestMix::kMasterFormat);
        cVstPlugin plugin;
        ASSERT_EQ(plugin.Load(CopyPlugin(dir.Path(), KESTVST_TESTGAIN_PATH, "gain.so").c_str()), 0);
        // "Gain" 1.0 doubles the signal.
        plugin.SetPluginParameter(0, 1.0f);
        KestMix::cBusMixer bus(KestMix::kMixFormat);
        bus.Play(Kest::kTimeNow);
        KestMix::cBusMixer ret(KestMix::kMixFormat);
        ret.GetEffectsChain().AddPlugin(&plugin);
        ret.SetOutput(&bus);
        // Send 2 of bus feeds ret, and ret outputs back into bus. This is the loop that lets the
        // return be mixed in the same block as the send.
        bus.SetSendReturn(2, &ret);
        // Left 1000 and right -600. Right: -600 + (-600 x 0.5 x 2) = -1200, as checked below.
        Kest::test::cTestVoice voice(Kest::test::Constant(4000, 1000, -600), 2, &bus);
        voice.SetSendLevel(2, 0.5f);
        voice.Play(Kest::kTimeNow);
        const auto out = Kest::test::Render(reader, 441, 441);
        // Dry 1000 plus the return: 1000 x 0.5 x 2 (the plug-in works on the unit scale).
        for (size_t f = 0; f < 441; ++f) {
            ASSERT_EQ(out[2 * f], 2000) << f;
            ASSERT_EQ(out[2 * f + 1], -1200) << f;
        }
        // The 441-frame render reached the plug-in as a block of 3528, the size the previous test
        // derives from 441 frames.
        EXPECT_EQ(GainState(plugin)->blockSize, 3528);
        // The voice is killed before the buses it plays into leave scope.
        voice.Kill();
    }
    KestMix::cMixRoot::Shutdown();
}

// Resolution succeeds only for a file that lies inside the data folder after canonicalisation.
// Every refusal yields false and exactly one message.
TEST(VstPluginPath, OnlyRegularFilesInsideTheDataFolderResolve) {
    TempFolder dir;
    const auto data = dir.Path() / "data";
    CopyPlugin(data / "fx", KESTVST_TESTGAIN_PATH, "gain.so");
    CopyPlugin(dir.Path(), KESTVST_TESTGAIN_PATH, "outside.so");
    // escape/outside.so names a path inside the data folder, but its target lies outside it.
    std::filesystem::create_directory_symlink(dir.Path(), data / "escape");
    Kest::cPersist::Init((data.string() + "/").c_str());
    struct Case {
        std::string url;
        bool ok;
    };
    // A backslash is accepted as a separator. A parent step, an absolute path, the symlink escape,
    // a directory, a missing file and an empty string are all refused.
    const Case cases[] = {
        {"fx/gain.so", true},         {"fx\\gain.so", true},
        {"../outside.so", false},     {(dir.Path() / "outside.so").string(), false},
        {"escape/outside.so", false}, {"fx", false},
        {"fx/none.so", false},        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        MessageCapture messages;
        Kest::cString path;
        EXPECT_EQ(ResolvePluginPath(c.url.c_str(), path), c.ok);
        if (c.ok) {
            // The resolved path is the canonical one, whichever separator the URL used.
            EXPECT_EQ(path.Str(), std::filesystem::canonical(data / "fx/gain.so").string());
            EXPECT_EQ(messages.Count(), 0u);
        } else {
            EXPECT_EQ(messages.Count(), 1u);
        }
    }
    Kest::cPersist::Shutdown();
}
