// Tests of the effect program patch: loading from the data folder, and a plug-in return in the runtime
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/HashString.h"
#include "files/cPersist.h"
#include "output/KestDirectSoundSystem.h"
#include "output/ManualOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/ArchiveFixtures.h"
#include "testing/EnvironmentGuard.h"
#include "testing/MessageCapture.h"
#include "testing/MixTestSources.h"
#include "testing/SoundsTestGraph.h"
#include "testing/StreamFixtures.h"
#include "testing/TempFolder.h"
#include "testing/VstFixtures.h"
#include "vst/VstProgram.h"

using namespace Kest;
using Kest::test::CopyPlugin;
using Kest::test::cSoundsTestGraph;
using Kest::test::GainState;

TEST(VstProgram, LoadsFromTheDataFolderSelectsItsProgramAndAppliesItsParameters) {
    bayvane::test::TempFolder dir;
    // The main-only build is used here, so the program loads a library that has only the main
    // entry point.
    CopyPlugin(dir.Path() / "fx", KESTVST_TESTGAIN_MAIN_PATH, "gain.so");
    // The temporary folder is the data folder, so "fx/gain.so" resolves inside it.
    cPersist::Init(dir.Str().c_str());
    {
        cSoundsTestGraph graph;
        // ProgramNumber 3 selects the plug-in's program 3. The parameter list maps index 1 ("Mix")
        // to 0.25, and it is applied after the program.
        auto& program = graph.Add<cVstProgram>("Gain Program", {{"PlayerType", "VstProgram"},
                                                                {"Url", "fx/gain.so"},
                                                                {"ProgramNumber", 3},
                                                                {"VstParameterList", cFloatMap{{1, 0.25f}}}});
        // The patch is looked up through the graph before any check of its plug-in.
        graph.FindPatchHolder(HashString("Gain Program"));
        KestVst::cVstPlugin* plugin = nullptr;
        ASSERT_EQ(program.GetVstPlugin(plugin), 0);
        ASSERT_TRUE(plugin->HasEffect());
        auto* state = GainState(*plugin);
        EXPECT_EQ(state->program, 3);
        EXPECT_EQ(state->mix, 0.25f);
        int32_t index = -1;
        // "Width" is found only under program 3, which confirms that the program was selected
        // before the names were read.
        EXPECT_EQ(plugin->FindParameter(HashString("Width"), index), 0);

        // After binding, a key that is the hash of a parameter name sets that parameter.
        tVariant value;
        value.SetFloat(0.75f);
        // A key is routed to a parameter by comparing it with the hash of each parameter name.
        // "Mix" reaches index 1 and "Gain" reaches index 0.
        program.HandleParameterChange(HashString("Mix"), value, true);
        EXPECT_EQ(state->mix, 0.75f);
        program.HandleParameterChange(HashString("Gain"), value, true);
        EXPECT_EQ(state->gain, 0.75f);
        // A second "Url" changes nothing.
        tVariant other("fx/other.so");
        // Once a plug-in is loaded, a new "Url" neither reloads nor replaces it: the pointer stays
        // the same.
        program.HandleParameterChange(HashString("Url"), other, true);
        KestVst::cVstPlugin* same = nullptr;
        program.GetVstPlugin(same);
        EXPECT_EQ(same, plugin);
        KestVst::cIEffectProcessor* effect = nullptr;
        // GetPlugin returns 0 when an effect is loaded; the next test shows it returning 2 when
        // none is.
        EXPECT_EQ(program.GetPlugin(effect), 0);
    }
    cPersist::Shutdown();
}

// The plug-in sits in the temporary root, while the data folder is its "data" subfolder. An
// absolute path to the plug-in, a parent-relative path and a missing file are each refused with
// one message.
TEST(VstProgram, APluginOutsideTheDataFolderIsNeverLoaded) {
    bayvane::test::TempFolder dir;
    const auto outside = CopyPlugin(dir.Path(), KESTVST_TESTGAIN_PATH, "outside.so");
    std::filesystem::create_directory(dir.Path() / "data");
    cPersist::Init((dir.Path() / "data").string().c_str());
    {
        cSoundsTestGraph graph;
        for (const std::string& url : {outside.string(), std::string("../outside.so"), std::string("missing.so")}) {
            SCOPED_TRACE(url);
            test::MessageCapture messages;
            // The URL itself serves as the patch name, so each case adds a distinct patch to the
            // same graph.
            auto& program = graph.Add<cVstProgram>(url, {{"Url", url.c_str()}, {"ProgramNumber", 1}});
            graph.FindPatchHolder(HashString(url.c_str()));
            EXPECT_EQ(messages.Count(), 1u);
            KestVst::cVstPlugin* plugin = nullptr;
            // Even when the load is refused, GetVstPlugin returns 0 and a plug-in object; only its
            // effect is absent.
            EXPECT_EQ(program.GetVstPlugin(plugin), 0);
            EXPECT_FALSE(plugin->HasEffect());
            KestVst::cIEffectProcessor* effect = nullptr;
            // Without an effect, GetPlugin returns 2.
            EXPECT_EQ(program.GetPlugin(effect), 2);
        }
    }
    cPersist::Shutdown();
}

// TAVO_EFFECT_PLUGINS is read when a program loads. When it is unset, empty or "on", the plug-in
// loads. "off" and "0" leave it unloaded, with one "switched off" message.
TEST(VstProgram, TheSwitchTurnsEveryPluginOff) {
    struct Case {
        const char* setting; // null: the variable is unset
        bool loaded;
    };
    const Case cases[] = {{nullptr, true}, {"", true}, {"on", true}, {"off", false}, {"0", false}};
    bayvane::test::TempFolder dir;
    CopyPlugin(dir.Path() / "fx", KESTVST_TESTGAIN_PATH, "gain.so");
    cPersist::Init(dir.Str().c_str());
    {
        cSoundsTestGraph graph;
        // A counter gives each case its own patch name in the shared graph.
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.setting ? c.setting : "(unset)");
            // The guard is built per case, so the variable is restored before the next case
            // assigns its own value.
            bayvane::test::EnvironmentGuard environment;
            environment.Assign("TAVO_EFFECT_PLUGINS",
                               c.setting ? std::optional<std::string>(c.setting) : std::optional<std::string>());
            test::MessageCapture messages;
            const std::string name = "Program " + std::to_string(n++);
            auto& program = graph.Add<cVstProgram>(name, {{"Url", "fx/gain.so"}, {"ProgramNumber", 1}});
            graph.FindPatchHolder(HashString(name.c_str()));
            KestVst::cVstPlugin* plugin = nullptr;
            ASSERT_EQ(program.GetVstPlugin(plugin), 0);
            EXPECT_EQ(plugin->HasEffect(), c.loaded);
            KestVst::cIEffectProcessor* effect = nullptr;
            EXPECT_EQ(program.GetPlugin(effect), c.loaded ? 0 : 2);
            // Switched off, its parameters go nowhere and one message says why.
            EXPECT_EQ(messages.Count(), c.loaded ? 0u : 1u);
            if (!c.loaded) {
                EXPECT_TRUE(messages.Contains("switched off"));
            }
        }
    }
    cPersist::Shutdown();
}

TEST(VstProgramRuntime, ASendIntoAReturnWithThePluginIsMixedThroughItsGainInTheSameBlock) {
    bayvane::test::TempFolder dir;
    cManualOutputDevice* device = nullptr;
    // The factory hands out the device it makes and keeps its address, so the test can drive that
    // device's ring by hand.
    SetOutputDeviceFactory([&device] {
        auto made = std::make_unique<cManualOutputDevice>();
        device = made.get();
        return made;
    });
    CopyPlugin(dir.Path() / "fx", KESTVST_TESTGAIN_PATH, "gain.so");
    // A whole number of 1024-frame blocks: a voice that runs out inside a block
    // leaves the mix, and its send, before the return is mixed.
    const std::string clip = test::EncodeClip(TavGen::Sine(4096, 2, 441.0, 12000));
    // The reference is the decoded clip, so the expectation compares against what the runtime
    // itself plays.
    const std::vector<int16_t> tone = test::DecodeReference(clip);
    // The destructor shuts the systems down in this order and clears the factory, even when an
    // ASSERT leaves the test early.
    struct cShutdown {
        ~cShutdown() {
            cTavoRuntime::Shutdown();
            cKestDirectSoundSystem::Shutdown();
            cKestSoundSystem::Shutdown();
            SetOutputDeviceFactory({});
        }
    } shutdown;
    // A loaded plug-in makes the expected gain 2; the missing one makes it 1 and produces one
    // message.
    for (const char* url : {"fx/gain.so", "fx/missing.so"}) {
        SCOPED_TRACE(url);
        test::MessageCapture messages;
        // "Doubler" selects program 2 and is inserted on "Fx Return", which is return 0. "Fx" sits
        // in the SoundList of "Sfx Bus", and "Ping" plays into "Sfx".
        const std::string project = test::ProjectXml({
            "<Name>Master Bus Bus</Name><PlayerType>Bus</PlayerType>",
            "<Name>Master Bus</Name><PlayerType>MixerChannel</PlayerType><ChildName>Master Bus Bus</ChildName>",
            std::string("<Name>Doubler</Name><PlayerType>VstProgram</PlayerType><Url>") + url +
                "</Url><ProgramNumber>2</ProgramNumber>",
            "<Name>Fx Return</Name><PlayerType>Bus</PlayerType><EffectsReturnNumber>0</EffectsReturnNumber>"
            "<InsertEffects><StringList><String>Doubler</String></StringList></InsertEffects>",
            "<Name>Fx</Name><PlayerType>MixerChannel</PlayerType><ChildName>Fx Return</ChildName>",
            "<Name>Sfx Bus</Name><PlayerType>Bus</PlayerType><OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>"
            "<SoundList><StringList><String>Fx</String></StringList></SoundList>",
            "<Name>Sfx</Name><PlayerType>MixerChannel</PlayerType><ChildName>Sfx Bus</ChildName>",
            "<Name>Tone</Name><PlayerType>SampleResource</PlayerType><Url>tone.ogg</Url>",
            "<Name>Ping</Name><PlayerType>LoopBox</PlayerType><ResourceName>Tone</ResourceName>"
            "<OutputBusMixerChannel>Sfx</OutputBusMixerChannel>",
        });
        std::string archive;
        TavPack::Report report;
        // The packer checks resources, not plug-ins: pack without its verdict on the missing one.
        TavPack::PackArchive("Sounds.TAV", project, {{"tone.ogg", clip}}, archive, report);
        ASSERT_FALSE(archive.empty());
        dir.Write("Sounds.TAV", archive);
        cTavoRuntime::Init(dir.Str().c_str(), nullptr);
        ASSERT_TRUE(cTavoRuntime::IsInitialised());
        cSound* ping = nullptr;
        cKestSoundSystem::Instance()->FindSoundPatch(HashString("Ping"), ping);
        ASSERT_NE(ping, nullptr);
        // SendLevel0 matches EffectsReturnNumber 0 of "Fx Return".
        ping->SetParameter(HashString("SendLevel0"), 0.5f, true);
        cTavoRuntime::EventV("Ping", 0, nullptr);
        cManualRingBuffer* ring = device->GetRing();
        ring->SetCapture(true);
        // Advance counts bytes: 4096 is 1024 stereo frames of 16-bit samples. The eight updates
        // fill the ring's latency, and their capture is discarded below.
        for (int i = 0; i < 8; ++i) { // the ring's latency, 1024 frames at a time
            ring->Advance(4096);
            cKestDirectSoundSystem::Get()->Update();
        }
        ring->TakeCaptured();
        // 4096 x 4 bytes is 4096 frames, the length of the clip.
        ring->Advance(4096 * 4);
        cKestDirectSoundSystem::Get()->Update();
        std::vector<uint8_t> bytes = ring->TakeCaptured();
        // Each 16-bit sample is two bytes, so the byte count halves; the resulting size must equal
        // the reference's sample count.
        std::vector<int16_t> heard(bytes.size() / 2);
        std::memcpy(heard.data(), bytes.data(), bytes.size());
        // The dry signal plus the send: 0.5 x the block x the plug-in's 2, all in one block.
        const bool loaded = std::strcmp(url, "fx/gain.so") == 0;
        const float gain = loaded ? 2.0f : 1.0f;
        ASSERT_EQ(heard.size(), tone.size());
        for (size_t i = 0; i < tone.size(); ++i)
            ASSERT_EQ(heard[i], Kest::test::Expect(static_cast<float>(tone[i]), gain)) << i;
        EXPECT_EQ(messages.Count(), loaded ? 0u : 1u);
        // The runtime is shut down per URL so that the next case starts it fresh; the guard's
        // destructor calls Shutdown again at the end.
        cTavoRuntime::Shutdown();
    }
}
