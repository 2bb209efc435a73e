// Tests of the output layer: ring refills, pausing, recording sinks, device choice and failed locks
// [SECTION] Helpers
// [SECTION] Refill with the manual sink
// [SECTION] Recording sinks
// [SECTION] Device choice
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/DebugLog.h"
#include "files/cIReader.h"
#include "mix/MixClock.h"
#include "mix/MixRoot.h"
#include "mix/WaveSourceReader.h"
#include "output/CriticalSection.h"
#include "output/KestDirectSoundPlayer.h"
#include "output/KestDirectSoundSystem.h"
#include "output/ManualOutputDevice.h"
#include "output/NullOutputDevice.h"
#include "output/OutputDeviceFactory.h"
#include "output/WavFileOutputDevice.h"
#include "system/cKestSoundSystem.h"
#include "system/cTavoRuntime.h"
#include "testing/BlockingReport.h"
#include "testing/EnvironmentGuard.h"
#include "testing/MessageCapture.h"
#include "testing/MixTestSources.h"
#include "testing/TempFolder.h"

using namespace Kest;

// [SECTION] Helpers

namespace {

// Records every read; fills with a running byte counter so regions can be told apart.
class cRecordingReader : public cIReader {
public:
    int Open() override { return 0; }
    int Close() override { return 0; }
    // Fills every requested byte from a wrapping 8-bit counter, logs the count and reports the
    // full count as read. It never gives a short read.
    int Read(void* buffer, uint32_t count, uint32_t* read) override {
        auto* bytes = static_cast<uint8_t*>(buffer);
        for (uint32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(mNext++);
        mReads.push_back(count);
        // The hook runs after the bytes are written and logged, so a test can act from inside a
        // refill.
        if (mOnRead) mOnRead();
        if (read) *read = count;
        return 0;
    }
    std::vector<uint32_t> mReads;
    uint32_t mNext = 1;
    std::function<void()> mOnRead;
};

// Installs a device for the life of a test, and the device object over it.
class OutputLayer : public ::testing::Test {
protected:
    // The factory hands ownership of each device to its caller and keeps only a raw pointer.
    // mDevice stays null until the sound system's Init calls the factory.
    void SetUp() override {
        SetOutputDeviceFactory([this]() -> std::unique_ptr<cIOutputDevice> {
            auto device = std::make_unique<cManualOutputDevice>();
            mDevice = device.get();
            return device;
        });
    }
    // The player is built on the system's Get() pointer, so it is released before Shutdown.
    // Clearing the factory keeps later tests from getting this fixture's manual device.
    void TearDown() override {
        mPlayer.reset();
        cKestDirectSoundSystem::Shutdown();
        SetOutputDeviceFactory(nullptr);
    }
    // ASSERT_* in a void helper returns only from the helper, and the test goes on after a failed
    // step.
    void StartPlayer(cIReader* reader) {
        ASSERT_EQ(cKestDirectSoundSystem::Init(nullptr), 0);
        mPlayer = std::make_unique<cKestDirectSoundPlayer>(cKestDirectSoundSystem::Get());
        ASSERT_EQ(mPlayer->Init(reader), 0);
        ASSERT_EQ(mPlayer->Play(), 0);
    }
    void Tick() { cKestDirectSoundSystem::Get()->Update(); }
    // Dereferences mDevice, so it is usable only after StartPlayer.
    cManualRingBuffer& Ring() { return *mDevice->GetRing(); }

    cManualOutputDevice* mDevice = nullptr;
    std::unique_ptr<cKestDirectSoundPlayer> mPlayer;
};

// Reinterprets the bytes from offset as native 16-bit samples. An odd trailing byte is dropped by
// the division, and offset must not exceed the size.
std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes, size_t offset = 0) {
    std::vector<int16_t> v((bytes.size() - offset) / 2);
    std::memcpy(v.data(), bytes.data() + offset, v.size() * 2);
    return v;
}

} // namespace

// [SECTION] Refill with the manual sink

TEST_F(OutputLayer, RefillWritesWhatWasPlayedAndWrapsInOneLock) {
    cRecordingReader reader;
    StartPlayer(&reader);
    // Cursor where the last refill ended: nothing to write.
    Tick();
    EXPECT_TRUE(reader.mReads.empty());
    EXPECT_EQ(mPlayer->GetWriteOffset(), 0u);

    // 3528 bytes is 882 four-byte frames, which is 20 ms at 44100 Hz. The next refill fills
    // exactly the span the cursor has freed.
    Ring().Advance(3528);
    Tick();
    EXPECT_EQ(reader.mReads, (std::vector<uint32_t>{3528}));
    EXPECT_EQ(mPlayer->GetWriteOffset(), 3528u);
    // The cursor has not moved since the last refill, so the reader is not called again.
    Tick();
    EXPECT_EQ(reader.mReads.size(), 1u);

    // Up to 30000, then past the end: one lock, two reads, end first.
    Ring().Advance(30000 - 3528);
    Tick();
    // Clears the 26472-byte read of the previous tick, so only the wrapping refill is compared.
    reader.mReads.clear();
    // 30000 + 2768 reaches the 32768-byte end of the ring. The remaining 2000 bytes continue from
    // offset 0.
    Ring().Advance(2768 + 2000);
    Tick();
    // The tail region is read before the head region, and the write offset ends at 2000.
    EXPECT_EQ(reader.mReads, (std::vector<uint32_t>{2768, 2000}));
    EXPECT_EQ(mPlayer->GetWriteOffset(), 2000u);
}

TEST_F(OutputLayer, PauseDuringATickTakesEffectAfterIt) {
    cRecordingReader reader;
    StartPlayer(&reader);
    // Pausing from inside Read means the pause happens in the middle of the player's own refill.
    reader.mOnRead = [this] { mPlayer->Pause(); };
    Ring().Advance(400);
    Tick();
    EXPECT_EQ(reader.mReads.size(), 1u);
    // After the tick the paused player is out of the system's output list, and the ring is
    // stopped.
    EXPECT_FALSE(cKestDirectSoundSystem::Get()->GetOutputList().Contains(mPlayer.get()));
    EXPECT_FALSE(Ring().IsPlaying());
    // Stopped: the sink plays silence and its cursor stays; the player is not called.
    Ring().Advance(400);
    Tick();
    EXPECT_EQ(reader.mReads.size(), 1u);
    // Unpause resumes from the same position.
    reader.mOnRead = nullptr;
    // Play puts the player back. Only the 800 bytes advanced after the unpause are read, not the
    // 400 advanced while stopped.
    EXPECT_EQ(mPlayer->Play(), 0);
    Ring().Advance(800);
    Tick();
    EXPECT_EQ(reader.mReads, (std::vector<uint32_t>{400, 800}));
}

TEST_F(OutputLayer, PlayTwiceRefillsTwiceAndTheSecondFindsNothing) {
    cRecordingReader reader;
    StartPlayer(&reader);
    // A second Play adds the player to the output list a second time, so the list size is 2.
    EXPECT_EQ(mPlayer->Play(), 0);
    EXPECT_EQ(cKestDirectSoundSystem::Get()->GetOutputList().Size(), 2u);
    Ring().Advance(1000);
    Tick();
    // Only one 1000-byte read follows: the second refill in the same tick finds the cursor equal
    // to the write offset.
    EXPECT_EQ(reader.mReads, (std::vector<uint32_t>{1000}));
}

TEST_F(OutputLayer, WithoutADeviceNothingPlays) {
    // The factory yields no device, so Init fails with 1. Repeating Init gives the same result.
    SetOutputDeviceFactory([] { return std::unique_ptr<cIOutputDevice>(); });
    EXPECT_EQ(cKestDirectSoundSystem::Init(nullptr), 1);
    EXPECT_EQ(cKestDirectSoundSystem::Init(nullptr), 1); // kept: later attempts report the same
    cKestDirectSoundPlayer player(cKestDirectSoundSystem::Get());
    cRecordingReader reader;
    // With no device every player call returns 13, and nothing joins the output list.
    EXPECT_EQ(player.Init(&reader), 13);
    EXPECT_EQ(player.Play(), 13);
    EXPECT_EQ(player.Stop(), 13);
    EXPECT_EQ(cKestDirectSoundSystem::Get()->GetOutputList().Size(), 0u);
}

TEST_F(OutputLayer, RingLocksCheckTheirSpan) {
    cManualOutputDevice device;
    // The ring is 32768 bytes.
    auto ring = device.CreateRing(32768, KestMix::kOutputFormat);
    ASSERT_TRUE(ring);
    cRingRegions regions;
    // An offset equal to the ring size is out of range, and a span larger than the ring is
    // refused.
    EXPECT_NE(ring->Lock(32768, 4, regions), 0);
    EXPECT_NE(ring->Lock(0, 32772, regions), 0);
    // The span 32000..33000 splits into 768 bytes at the end and 232 bytes at the start.
    EXPECT_EQ(ring->Lock(32000, 1000, regions), 0);
    EXPECT_EQ(regions.mFirstBytes, 768u);
    EXPECT_EQ(regions.mSecondBytes, 232u);
    cRingRegions again;
    EXPECT_NE(ring->Lock(0, 4, again), 0); // one writer at a time
    EXPECT_EQ(ring->Unlock(regions, 768, 232), 0);
    // A size of 32770 bytes makes no ring.
    EXPECT_FALSE(device.CreateRing(32770, KestMix::kOutputFormat));
}

// [SECTION] Recording sinks

TEST_F(OutputLayer, HeardStreamIsTheRenderDelayedByTheRingLatency) {
    // The first pass renders the reference straight from the master bus, with no output layer. The
    // root is shut down so the second pass starts from the same state.
    KestMix::cMixRoot::Init();
    KestMix::cBusMixer* master = KestMix::cMixRoot::Get()->GetMasterBus();
    auto expectedReader = std::make_unique<KestMix::cWaveSourceReader>(master, KestMix::kMasterFormat);
    const size_t frames = 20000;
    std::vector<int16_t> expected;
    {
        Kest::test::cTestVoice voice(Kest::test::Ramp(frames), 2);
        voice.Play(Kest::kTimeNow);
        expected = Kest::test::Render(*expectedReader, frames);
    }
    KestMix::cMixRoot::Shutdown();

    KestMix::cMixRoot::Init();
    master = KestMix::cMixRoot::Get()->GetMasterBus();
    KestMix::cWaveSourceReader reader(master, KestMix::kMasterFormat);
    Kest::test::cTestVoice voice(Kest::test::Ramp(frames), 2);
    voice.Play(Kest::kTimeNow);
    StartPlayer(&reader);
    // From here on the manual ring records every byte as it is consumed.
    Ring().SetCapture(true);
    Tick();
    // Ticks of uneven length, as a real device delivers them.
    const uint32_t steps[] = {3528, 3600, 3456, 4, 7000, 3528};
    size_t i = 0;
    // Plays on until the ring's initial 32768 bytes and then all frames * 4 bytes of the voice
    // have been consumed.
    while (Ring().GetConsumedBytes() < 32768 + frames * 4) {
        Ring().Advance(steps[i++ % std::size(steps)]);
        Tick();
    }
    const std::vector<int16_t> heard = AsSamples(Ring().TakeCaptured());
    // The first 8192 frames (32768 / 4 bytes, about 186 ms) are the ring's initial silence, on
    // both channels.
    for (size_t s = 0; s < 8192 * 2; ++s) ASSERT_EQ(heard[s], 0) << s;
    for (size_t s = 0; s < frames * 2; ++s) ASSERT_EQ(heard[8192 * 2 + s], expected[s]) << s;
    // The reader refers to the master bus, so the player goes before the root is shut down.
    mPlayer.reset();
    KestMix::cMixRoot::Shutdown();
}

TEST_F(OutputLayer, WavSinkRecordsAToneDelayedByTheRingLatency) {
    bayvane::test::TempFolder dir;
    const std::string path = (dir.Path() / "heard.wav").string();
    uint64_t now = 1000;
    SetOutputDeviceFactory([&]() -> std::unique_ptr<cIOutputDevice> {
        // The clock is in nanoseconds, so each 20'000'000 step below is 20 ms.
        return std::make_unique<cWavFileOutputDevice>(path, [&now] { return now; });
    });
    KestMix::cMixRoot::Init();
    KestMix::cWaveSourceReader reader(KestMix::cMixRoot::Get()->GetMasterBus(), KestMix::kMasterFormat);
    std::vector<int16_t> tone(44100);
    for (size_t f = 0; f < tone.size(); ++f)
        tone[f] = static_cast<int16_t>(
            std::lround(10000.0 * std::sin(2.0 * M_PI * 441.0 * static_cast<double>(f) / 44100.0)));
    Kest::test::cTestVoice voice(tone, 1);
    voice.Play(Kest::kTimeNow);
    StartPlayer(&reader);
    // The file is written after each tick has let go of the audio lock: a slow disk never holds up the game thread.
    Kest::test::cBlockingCapture blocking;
    // 60 ticks of 20 ms cover 1.2 s.
    for (int tick = 0; tick < 60; ++tick) { // 1.2 s in 20 ms steps
        Tick();
        now += 20'000'000;
    }
    // One more tick after the last clock step writes the final 20 ms.
    Tick();
    EXPECT_EQ(blocking.Calls(), std::vector<std::string>{}) << "blocking calls under the audio lock";
    mPlayer.reset(); // closes the file
    KestMix::cMixRoot::Shutdown();

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(file.size(), 44u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, file.data() + 40, 4);
    EXPECT_EQ(dataBytes, file.size() - 44);
    // 60 steps of 882 frames at 4 bytes each give 211680 bytes.
    EXPECT_EQ(dataBytes, 60u * 882 * 4); // exactly the frames that played
    const std::vector<int16_t> heard = AsSamples(file, 44);
    // The initial ring silence is checked on the left channel only. From frame 8192 on, both
    // channels are checked.
    for (size_t f = 0; f < 8192; ++f) ASSERT_EQ(heard[2 * f], 0) << f;
    for (size_t f = 8192; f < heard.size() / 2; ++f) {
        // The mono tone is copied to both channels. After its 44100 frames the file holds silence
        // until the end (frame 52920).
        const int16_t expect = f - 8192 < tone.size() ? tone[f - 8192] : 0; // the tone lasts one second
        ASSERT_EQ(heard[2 * f], expect) << f;
        ASSERT_EQ(heard[2 * f + 1], expect) << f;
    }
}

TEST(OutputSinks, NullSinkConsumesInRealTimeOnlyWhilePlaying) {
    uint64_t now = 5'000'000'000;
    cNullOutputDevice device([&now] { return now; });
    auto ring = device.CreateRing(32768, KestMix::kOutputFormat);
    // The cursor starts at 1, so the check shows that the call really wrote 0 while stopped.
    uint32_t cursor = 1;
    ring->GetPlayCursor(cursor);
    EXPECT_EQ(cursor, 0u);
    ring->Play();
    now += 20'000'000;
    ring->GetPlayCursor(cursor);
    // 20 ms is 882 frames, which is 3528 bytes.
    EXPECT_EQ(cursor, 3528u);
    ring->Stop();
    now += 1'000'000'000;
    ring->GetPlayCursor(cursor);
    // The second spent stopped adds nothing.
    EXPECT_EQ(cursor, 3528u);
    ring->Play();
    // A third of a frame's time never drifts: 3 x 7559 ns add up to one frame.
    for (int i = 0; i < 3; ++i) now += 7559;
    ring->GetPlayCursor(cursor);
    EXPECT_EQ(cursor, 3532u);
    now += 200'000'000; // past the end: wraps
    ring->GetPlayCursor(cursor);
    // 200 ms is 8820 frames, or 35280 bytes. (3532 + 35280) % 32768 = 6044.
    EXPECT_EQ(cursor, (3532u + 8820u * 4) % 32768u);
}

TEST(OutputSinks, NullAndWavSinksCountUnderrunsAndLogOneLinePerBurst) {
    struct Case {
        const char* what;
        std::vector<int> stallsMs; // writer pauses, each followed by a second of 10 ms refills
        uint64_t bursts;
    };
    // The 32768-byte ring holds about 186 ms. A 150 ms stall stays within it, while 250 ms and 400
    // ms each overrun it once.
    const Case cases[] = {{"a writer that keeps pace", {}, 0},
                          {"a pause shorter than the ring", {150}, 0},
                          {"a pause longer than the ring", {250}, 1},
                          {"two long pauses", {250, 400}, 2}};
    bayvane::test::TempFolder folder;
    for (const bool wav : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (wav ? " (wav)" : " (null)"));
            std::vector<std::string> lines;
            struct cLogGuard {
                tDebugLogHandler previous;
                ~cLogGuard() { SetDebugLogHandler(std::move(previous)); }
            } guard{SetDebugLogHandler([&lines](const std::string& line) { lines.push_back(line); })};

            uint64_t now = 1'000'000'000;
            cNullOutputDevice null([&now] { return now; });
            cWavFileOutputDevice file(folder.Str("out.wav"), [&now] { return now; });
            cIOutputDevice& device = wav ? static_cast<cIOutputDevice&>(file) : null;
            const cUnderrunCounter& counter = wav ? file.GetUnderruns() : null.GetUnderruns();
            auto ring = device.CreateRing(32768, KestMix::kOutputFormat);
            ASSERT_NE(ring, nullptr);
            uint32_t written = 0;
            // What the player does on every tick: fill what the cursor has freed.
            auto refill = [&] {
                uint32_t cursor = 0;
                ring->GetPlayCursor(cursor);
                // Counts the bytes freed since the last write, modulo the ring. For example,
                // cursor 100 and written 32700 give 168. Equal positions give 0.
                const uint32_t amount = (cursor + 32768 - written) % 32768;
                if (amount == 0) return;
                cRingRegions regions;
                ASSERT_EQ(ring->Lock(written, amount, regions), 0);
                // The locked regions are released unfilled, because only the timing matters here.
                ring->Unlock(regions, regions.mFirstBytes, regions.mSecondBytes);
                written = (written + amount) % 32768;
            };
            auto steady = [&] {
                for (int i = 0; i < 100; ++i) {
                    now += 10'000'000;
                    refill();
                }
            };
            ring->Play();
            steady();
            for (int stall : c.stallsMs) {
                now += static_cast<uint64_t>(stall) * 1'000'000;
                refill();
                steady();
            }
            EXPECT_EQ(counter.GetBursts(), c.bursts);
            // Each burst of underruns logs exactly one line, and holds one or more underruns.
            EXPECT_EQ(counter.GetUnderruns() > 0, c.bursts > 0);
            EXPECT_GE(counter.GetUnderruns(), counter.GetBursts());
            EXPECT_EQ(lines.size(), c.bursts);
        }
    }
}

TEST(OutputSinks, AMixingThreadHeldOffLongerThanTheRingIsCountedByTheRunningRuntime) {
    std::vector<std::string> lines;
    std::mutex linesMutex;
    struct cLogGuard {
        tDebugLogHandler previous;
        ~cLogGuard() { SetDebugLogHandler(std::move(previous)); }
    } guard{SetDebugLogHandler([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(linesMutex);
        lines.push_back(line);
    })};
    cNullOutputDevice* device = nullptr;
    // The running runtime calls this factory. The raw pointer lets the test read the device's
    // counters afterwards.
    SetOutputDeviceFactory([&device] {
        auto made = std::make_unique<cNullOutputDevice>();
        device = made.get();
        return made;
    });
    // The destructor tears everything down in this order, even when an ASSERT ends the test early.
    struct cShutdown {
        ~cShutdown() {
            cTavoRuntime::Shutdown();
            cKestDirectSoundSystem::Shutdown();
            cKestSoundSystem::Shutdown();
            SetOutputDeviceFactory({});
        }
    } shutdown;
    bayvane::test::TempFolder data;
    cTavoRuntime::Init(data.Str().c_str(), nullptr);
    ASSERT_TRUE(cTavoRuntime::IsInitialised());
    ASSERT_NE(device, nullptr);
    // Gives the mixing thread time to start ticking before it is held off.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        // The mixing thread waits for the lock while the sink plays on: past
        // the ring's 186 ms it reads what it has played before. The sleep is
        // the blocking the blocking check reports.
        Kest::test::cBlockingCapture blocking;
        {
            // Holding the audio lock for 400 ms keeps the mixing thread out for longer than the
            // ring lasts.
            cAutoCriticalSection lock(GetAudioLock());
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        EXPECT_EQ(blocking.Calls(), std::vector<std::string>{"nanosleep"});
    }
    // Gives the mixing thread time, after release, to notice the underrun and log it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Read under the lock: the mixing thread counts only while it holds it.
    cAutoCriticalSection lock(GetAudioLock());
    const uint64_t bursts = device->GetUnderruns().GetBursts();
    EXPECT_GE(bursts, 1u);
    EXPECT_GE(device->GetUnderruns().GetUnderruns(), bursts);
    std::lock_guard<std::mutex> linesLock(linesMutex);
    EXPECT_EQ(lines.size(), bursts);
}

// [SECTION] Device choice

TEST(OutputSinks, EnvironmentChoosesTheSink) {
    bayvane::test::TempFolder dir;
    test::MessageCapture messages;
    bayvane::test::EnvironmentGuard environment;
    struct Case {
        std::string value;
        const char* name; // null: no device
        bool message;
    } cases[] = {
        {"none", nullptr, false},
        {"null", "null", false},
        {"wav:" + (dir.Path() / "out.wav").string(), "wav", false},
        {"wav:" + (dir.Path() / "missing" / "out.wav").string(), nullptr, true},
        {"wav:", nullptr, true},
        {"loudspeaker", "null", true}, // unknown: the default, which is null when headless
    };
    // In headless mode the default sink is null.
    environment.Set("BAYVANE_HEADLESS", "1"); // what the test runner sets anyway
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        messages.Clear();
        environment.Set("TAVO_AUDIO_OUTPUT", c.value);
        // Reads TAVO_AUDIO_OUTPUT. An unusable wav path or an empty path yields no device and a
        // message that names the variable.
        auto device = OpenOutputDevice();
        if (c.name) {
            ASSERT_TRUE(device);
            EXPECT_STREQ(device->GetName(), c.name);
        } else {
            EXPECT_FALSE(device);
        }
        // Only the invalid values may produce a message.
        EXPECT_EQ(messages.Count() > 0, c.message);
        if (c.message) {
            EXPECT_TRUE(messages.Contains("TAVO_AUDIO_OUTPUT"));
        }
    }
}

namespace {

// A ring whose locks fail on demand, over a manual cursor.
class cFlakyRing : public cManualRingBuffer {
public:
    using cManualRingBuffer::cManualRingBuffer;
    int Lock(uint32_t offset, uint32_t bytes, cRingRegions& regions) override {
        // Fails the next mFailLocks locks with code 12, handing back empty regions.
        if (mFailLocks > 0) {
            --mFailLocks;
            regions = cRingRegions{};
            return 12;
        }
        return cManualRingBuffer::Lock(offset, bytes, regions);
    }
    int mFailLocks = 0;
};

class cFlakyDevice : public cIOutputDevice {
public:
    std::unique_ptr<cIRingBuffer> CreateRing(uint32_t bytes, const cWaveFormat& format) override {
        // Ownership goes to the caller. mRing keeps a raw pointer to the most recently made ring.
        auto ring = std::make_unique<cFlakyRing>(bytes, format);
        mRing = ring.get();
        return ring;
    }
    const char* GetName() const override { return "flaky"; }
    cFlakyRing* mRing = nullptr;
};

} // namespace

TEST_F(OutputLayer, AFailedLockKeepsTheWriteOffsetForTheNextTick) {
    cFlakyDevice* device = nullptr;
    SetOutputDeviceFactory([&device]() -> std::unique_ptr<cIOutputDevice> {
        auto d = std::make_unique<cFlakyDevice>();
        device = d.get();
        return d;
    });
    cRecordingReader reader;
    StartPlayer(&reader);
    device->mRing->Advance(1000);
    device->mRing->mFailLocks = 1;
    // The failed lock's code 12 comes back from Update. No read happens, and the write offset
    // stays at 0.
    EXPECT_EQ(mPlayer->Update(), 12);
    EXPECT_EQ(mPlayer->GetWriteOffset(), 0u);
    EXPECT_TRUE(reader.mReads.empty());
    device->mRing->Advance(500);
    Tick();
    // The next tick fills both spans, 1000 + 500 bytes, in one read.
    EXPECT_EQ(reader.mReads, (std::vector<uint32_t>{1500}));
    EXPECT_EQ(mPlayer->GetWriteOffset(), 1500u);
}
