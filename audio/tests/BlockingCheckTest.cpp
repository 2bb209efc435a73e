// The blocking check: each blocking call of the runtime, and any sleep, reported by name when its thread holds the
// audio lock, and only then
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/cIUpdate.h"
#include "files/cReadOnlyFile.h"
#include "mix/WaveFormat.h"
#include "output/CallbackTimer.h"
#include "output/CriticalSection.h"
#include "output/WavFileWriter.h"
#include "system/cWriterFirstMutex.h"
#include "testing/BlockingReport.h"
#include "testing/TempFolder.h"

using namespace Kest;

namespace {

// An update that does nothing, so the timer's thread has no work and only its start and the join
// at Stop can block.
struct cNoWork : cIUpdate {
    int Update() override { return 0; }
};

} // namespace

TEST(BlockingCheck, EachBlockingCallIsReportedByNameOnlyUnderTheAudioLock) {
    bayvane::test::TempFolder dir;
    dir.Write("data.bin", "0123456789");
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> names;
    };
    // The names are listed in the order the call takes its blocking steps. In the recording case
    // the header's fwrite shows before and after the data's fwrite, so the writer writes its
    // header both at open and at close.
    const Case cases[] = {
        {"a sleep", [] { std::this_thread::sleep_for(std::chrono::microseconds(10)); }, {"nanosleep"}},
        {"a read of a file",
         [&dir] {
             cReadOnlyFile file;
             char bytes[4];
             ASSERT_EQ(file.Open(dir.Str("data.bin").c_str()), cReadOnlyFile::kOpened);
             EXPECT_TRUE(file.ReadAt(2, bytes, sizeof bytes));
         },
         {"open of a file", "pread of a file"}},
        {"the writes of a recording",
         [&dir] {
             cWavFileWriter writer;
             ASSERT_TRUE(writer.Open(dir.Str("out.wav"), KestMix::kOutputFormat));
             // Four zero bytes, one frame's worth of data, give Write something to pass to fwrite.
             const std::uint8_t frame[4] = {};
             writer.Write(frame, sizeof frame);
             writer.Close();
         },
         {"fopen of the recording", "fwrite of the recording's header", "fwrite of the recording",
          "fwrite of the recording's header", "fclose of the recording"}},
        {"the waits for the runtime's life lock",
         [] {
             cWriterFirstMutex life;
             life.lock();
             life.unlock();
             life.lock_shared();
             life.unlock_shared();
         },
         {"wait for the runtime's life lock", "wait for the runtime's life lock (shared)"}},
        {"the join of the timer's thread",
         [] {
             cNoWork work;
             cCallbackTimer timer;
             timer.Init(&work, 60000);
             ASSERT_EQ(timer.Start(), 0);
             timer.Stop();
         },
         {"join of the timer's thread"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so names reported while an earlier case ran cannot appear
        // in this case's list.
        test::cBlockingCapture blocking;
        c.call();
        {
            // A lock of the same kind that is not the audio lock (the timer's own) holds nothing up.
            cCriticalSection other;
            cAutoCriticalSection held(other);
            // The call runs a second time with an unrelated critical section held, which must be
            // reported no more than the bare run above.
            c.call();
        }
        // Checked after both unlocked runs, so an empty list proves that neither the bare run nor
        // the run under the other lock was reported.
        EXPECT_EQ(blocking.Calls(), std::vector<std::string>{}) << "reported without the audio lock";
        {
            cAutoCriticalSection held(GetAudioLock());
            {
                // Taken again and let go once: the thread still holds it.
                cAutoCriticalSection again(GetAudioLock());
            }
            c.call();
        }
        // Only the run under the audio lock may add names, and it must add exactly the case's
        // list, each name once and in order.
        EXPECT_EQ(blocking.Calls(), c.names);
    }
}
