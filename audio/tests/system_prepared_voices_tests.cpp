// Voices made ahead of an event: which loop boxes get one, and what adopting one changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/HashString.h"
#include "output/CriticalSection.h"
#include "output/KestDirectSoundSystem.h"
#include "output/ManualOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "sounds/LoopBox.h"
#include "stream/StreamSound.h"
#include "stream/VoiceSource.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/ArchiveFixtures.h"
#include "testing/MessageCapture.h"
#include "testing/StreamFixtures.h"
#include "testing/TempFolder.h"

using namespace Kest;

namespace {

// Clip length in frames; two channels of 16-bit samples make a fully decoded copy kClipFrames * 4
// = 44100 bytes, which the size checks below rely on.
constexpr uint32_t kClipFrames = 11025;

// Text of one loop box patch sent to the Sfx mixer channel; `extra` appends reading-mode keys such
// as Preload or Stream, or nothing for a plain box.
std::string Box(const std::string& name, const std::string& resource, const std::string& extra) {
    return "<Name>" + name + "</Name><PlayerType>LoopBox</PlayerType><ResourceName>" + resource +
           "</ResourceName><OutputBusMixerChannel>Sfx</OutputBusMixerChannel>" + extra;
}

// "Tree" (an arrangement over one track) holds a loop box of each reading mode;
// "Elsewhere" is no part of it.
std::string TreeProject() {
    return test::ProjectXml({
        "<Name>Master Bus Bus</Name><PlayerType>Bus</PlayerType>",
        "<Name>Master Bus</Name><PlayerType>MixerChannel</PlayerType><ChildName>Master Bus Bus</ChildName>",
        "<Name>Sfx Bus</Name><PlayerType>Bus</PlayerType><OutputBusMixerChannel>Master Bus</OutputBusMixerChannel>",
        "<Name>Sfx</Name><PlayerType>MixerChannel</PlayerType><ChildName>Sfx Bus</ChildName>",
        "<Name>Clip</Name><PlayerType>SampleResource</PlayerType><Url>clip.ogg</Url>"
        "<ResourceEndPosition>" +
            std::to_string(kClipFrames) + "</ResourceEndPosition>",
        Box("Preloaded", "Clip", "<Preload>true</Preload>"),
        Box("Streamed", "Clip", "<Stream>true</Stream>"),
        Box("Plain", "Clip", ""),
        Box("Streamed Preloaded", "Clip", "<Stream>true</Stream><Preload>true</Preload>"),
        "<Name>No Resource</Name><PlayerType>LoopBox</PlayerType><OutputBusMixerChannel>Sfx</OutputBusMixerChannel>",
        Box("Elsewhere", "Clip", "<Preload>true</Preload>"),
        "<Name>Track</Name><PlayerType>TrackPlayer</PlayerType><SoundList><StringList><String>Preloaded</String>"
        "<String>Streamed</String><String>Plain</String><String>Streamed Preloaded</String>"
        "<String>No Resource</String></StringList></SoundList>",
        "<Name>Tree</Name><PlayerType>Arrangement</PlayerType><SoundList><StringList><String>Track</String>"
        "</StringList></SoundList>",
    });
}

class PreparedVoices : public ::testing::Test {
protected:
    // The device factory is set before Init so the runtime opens a cManualOutputDevice; the packed
    // archive with the encoded clip must already sit in the temporary folder when Init reads it.
    void SetUp() override {
        mClip = test::EncodeClip(TavGen::Clicks(kClipFrames, 2, 2205, 20000));
        mDir.Write("Sounds.TAV", test::PackOrFail("Sounds.TAV", TreeProject(), {{"clip.ogg", mClip}}));
        SetOutputDeviceFactory([] { return std::make_unique<cManualOutputDevice>(); });
        cTavoRuntime::Init(mDir.Str().c_str(), nullptr);
        ASSERT_TRUE(cTavoRuntime::IsInitialised());
        mSounds = cKestSoundSystem::Instance();
    }
    // The runtime goes down before both sound systems, and the factory is cleared so the next test
    // starts from no leftover instance or device maker.
    void TearDown() override {
        cTavoRuntime::Shutdown();
        cKestDirectSoundSystem::Shutdown();
        cKestSoundSystem::Shutdown();
        SetOutputDeviceFactory({});
    }
    // Property set of the named patch, or null when there is none; prepared voices are keyed by
    // this pointer, so it is how a box's entry is looked up.
    const cPropertySet* Patch(const char* name) {
        cPropertySet* patch = nullptr;
        mSounds->FindPatchProperties(HashString(name), patch);
        return patch;
    }

    bayvane::test::TempFolder mDir;
    std::string mClip;
    cKestSoundSystem* mSounds = nullptr;
};

} // namespace

TEST_F(PreparedVoices, OnlyTheLoopBoxesThatMakingThePatchCreatesGetAVoiceDecodedWhenTheyPreload) {
    test::MessageCapture messages;
    // Makes voices ahead for the loop boxes that creating "Tree" would make, keyed by each box's
    // property set; nothing is created in the registry yet.
    cKestSoundSystem::tPreparedVoices voices = mSounds->PrepareVoices(HashString("Tree"));
    struct Case {
        const char* box;
        bool made;
        bool decoded;
    };
    const Case cases[] = {
        {"Preloaded", true, true},
        {"Streamed", true, false},
        {"Plain", true, false},
        // Streaming reopens the buffer, which would throw a decoded copy away.
        {"Streamed Preloaded", true, false},
        {"No Resource", false, false},
        {"Elsewhere", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto found = voices.find(Patch(c.box));
        // Presence must match `made` exactly: a box with no resource, or one outside the tree,
        // must have no entry at all.
        ASSERT_EQ(found != voices.end(), c.made);
        if (!c.made) continue;
        EXPECT_TRUE(found->second->IsOpen());
        EXPECT_EQ(found->second->IsPreloaded(), c.decoded);
        if (c.decoded) {
            // A decoded copy holds the whole clip: 11025 frames * 4 bytes = 44100 bytes.
            EXPECT_EQ(found->second->GetBuffer()->GetSize(), kClipFrames * 4);
        }
    }
    // The four boxes that have a resource: Preloaded, Streamed, Plain and Streamed Preloaded.
    EXPECT_EQ(voices.size(), 4u);
    EXPECT_TRUE(mSounds->PrepareVoices(HashString("No Such Patch")).empty());

    // The locked step: every box the tree made took its voice.
    {
        // Offer, creation and withdrawal all run under the audio lock; creating "Tree" between
        // offer and withdrawal lets each box adopt its voice, so nothing is left over.
        cAutoCriticalSection lock(GetAudioLock());
        mSounds->OfferPreparedVoices(std::move(voices));
        ASSERT_NE(mSounds->FindSound(HashString("Tree")), nullptr);
        EXPECT_TRUE(mSounds->WithdrawPreparedVoices().empty());
    }
    // The preloaded box must hold the adopted voice as already decoded, with a preload count of 1.
    auto* preloaded = dynamic_cast<cLoopBox*>(mSounds->FindSound(HashString("Preloaded")));
    ASSERT_NE(preloaded, nullptr);
    auto* voice = dynamic_cast<KestMix::cSound*>(preloaded->GetVoice());
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->IsPreloaded());
    EXPECT_EQ(voice->GetPreloadCount(), 1);

    // A live patch is not made again, so nothing is made ahead for it.
    EXPECT_TRUE(mSounds->PrepareVoices(HashString("Tree")).empty());
    // Voices no loop box took are handed back.
    {
        cAutoCriticalSection lock(GetAudioLock());
        // No live patch contains "Elsewhere", so its single prepared voice is never adopted and
        // comes back on withdrawal.
        mSounds->OfferPreparedVoices(mSounds->PrepareVoices(HashString("Elsewhere")));
        EXPECT_EQ(mSounds->WithdrawPreparedVoices().size(), 1u);
    }
    // No framework message may be raised anywhere in this test.
    EXPECT_EQ(messages.Count(), 0u);
}

// Compares a voice that decodes for itself with one built from a source decoded ahead. Adoption
// happens only when both lengths match, with 0 for the whole clip on both sides.
TEST_F(PreparedVoices, AVoiceTakingASourceDecodedAheadHoldsWhatItWouldHaveDecodedItself) {
    struct Case {
        const char* what;
        uint32_t aheadFrames;
        uint32_t askedFrames;
        bool adopted;
    };
    const Case cases[] = {
        {"same length", kClipFrames, kClipFrames, true},
        {"whole clip", 0, 0, true},
        {"decoded ahead for a shorter length", 4410, kClipFrames, false},
        {"decoded ahead for a longer length", kClipFrames, 4410, false},
    };
    const tVariant url("clip.ogg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cAutoCriticalSection lock(GetAudioLock());
        KestMix::cSound itself(url);
        itself.SetKnownLengthFrames(c.askedFrames);
        itself.Preload();

        KestMix::cVoiceSource ahead(url);
        ahead.Preload(c.aheadFrames);
        // The copy decoded ahead is marked, so that a voice that took it can be told from one that decoded its
        // own (which may well lie where the freed copy was).
        ASSERT_GT(ahead.GetBuffer()->GetSize(), 0u);
        // Flips the first byte of the copy decoded ahead so an adopted buffer can be told from a
        // fresh decode.
        const_cast<uint8_t*>(ahead.GetBuffer()->GetData())[0] ^= 0xFF;
        KestMix::cSound adopting(ahead);
        adopting.SetKnownLengthFrames(c.askedFrames);
        adopting.Preload();
        adopting.DropReadyPreload();

        const cSoundReaderBuffer* mine = itself.GetBuffer();
        const cSoundReaderBuffer* theirs = adopting.GetBuffer();
        ASSERT_TRUE(mine && theirs);
        EXPECT_TRUE(adopting.IsPreloaded());
        std::vector<uint8_t> expected(mine->GetData(), mine->GetData() + mine->GetSize());
        // An adopting voice holds the marked copy, so the expected bytes get the same flip;
        // otherwise it must equal `itself` byte for byte.
        if (c.adopted) expected[0] ^= 0xFF;
        ASSERT_EQ(theirs->GetSize(), expected.size());
        EXPECT_EQ(std::memcmp(theirs->GetData(), expected.data(), expected.size()), 0);
        // Whether the buffer is left open must also match the voice that decoded its own copy.
        EXPECT_EQ(theirs->IsOpened(), mine->IsOpened());
    }
}

TEST_F(PreparedVoices, AVoiceThatStreamsLetsGoOfADecodedCopyAndReadsFromTheStart) {
    cAutoCriticalSection lock(GetAudioLock());
    const tVariant url("clip.ogg");
    KestMix::cVoiceSource ahead(url);
    ahead.Preload(kClipFrames);
    KestMix::cSound voice(ahead);
    // Streaming is set before StartReading, so the voice drops the copy decoded ahead: its buffer
    // is not loaded, and reading 44100 bytes yields the reference decode from frame 0.
    voice.SetStreaming(true);
    voice.StartReading();
    const cSoundReaderBuffer* buffer = voice.GetBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->IsLoaded());
    // Two int16 samples per frame, so kClipFrames * 2 elements hold exactly kClipFrames * 4 bytes.
    std::vector<int16_t> streamed(kClipFrames * 2);
    uint32_t got = 0;
    voice.GetBuffer()->Read(streamed.data(), kClipFrames * 4, &got);
    EXPECT_EQ(got, kClipFrames * 4);
    EXPECT_TRUE(streamed == test::DecodeReference(mClip));
}
