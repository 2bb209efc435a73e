// The WAV recorder against a full disk: a message on the first failed write and a header that matches the file
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "mix/WaveFormat.h"
#include "output/WavFileWriter.h"
#include "testing/MessageCapture.h"
#include "testing/TempFolder.h"

namespace {

// Builds the value from four bytes starting at `at`, with the lowest byte first (little-endian),
// so the bytes 0xD4 0x0F 0x00 0x00 give 4052. The caller must make sure that at + 4 is within the
// string.
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    return v;
}

// What the child saw, as its exit code: bit 0 no failure noticed, bit 1 not one message.
int RecordPastTheLimit(const std::string& path, rlim_t limit) {
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of killing the
    // child. Without this, the parent's WIFEXITED check would fail.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits are the same. Exit codes 64 and 65 are kept above the two result bits,
    // so setup failures can't be mistaken for results.
    const rlimit small{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 64;
    Kest::test::MessageCapture messages;
    Kest::cWavFileWriter writer;
    if (!writer.Open(path, KestMix::kOutputFormat)) return 65;
    const std::vector<std::uint8_t> chunk(1024, 0x5A);
    // 8 × 1024 bytes plus the header is far more than the 4096-byte limit, so several writes in a
    // row are refused. The writer must report only the first of them.
    for (int i = 0; i < 8; ++i) writer.Write(chunk.data(), static_cast<std::uint32_t>(chunk.size()));
    // Close runs after the failures and must still leave a header that matches what actually
    // reached the disk.
    writer.Close();
    int result = 0;
    if (!writer.HasFailed()) result |= 1;
    if (messages.Count() != 1 || !messages.Contains(path)) result |= 2;
    return result;
}

TEST(OutputWavFullDisk, AFileSizeLimitStopsTheRecordingWithOneMessageAndAMatchingHeader) {
    const bayvane::test::TempFolder folder("tavo-wav-full");
    const std::string path = folder.Str("full.wav");
    constexpr rlim_t kLimit = 4096;

    // The limit and the signal setting apply only to the forked child. The parent can then read
    // the file back without the limit, and its own test state is left alone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // `_exit` skips the child's static destructors and at-exit handlers, which belong to the
    // parent's test run.
    if (child == 0) _exit(RecordPastTheLimit(path, kLimit));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the recorder died of signal " << WTERMSIG(status);
    const int seen = WEXITSTATUS(status);
    EXPECT_EQ(seen & 1, 0) << "the failed write went unnoticed";
    EXPECT_EQ(seen & 2, 0) << "not exactly one message naming the file";
    // Result bits only reach 3, so 64 or more can only mean a setup failure.
    ASSERT_LT(seen, 64) << "the child could not set up the limit or open the file";

    const std::string bytes = folder.Read("full.wav");
    // The writer is expected to have filled the file exactly up to the limit.
    ASSERT_EQ(bytes.size(), kLimit);
    // In the 44-byte header, the data size is at offset 40. Here it should be 4096 − 44 = 4052,
    // which is a whole number of 4-byte frames (1013).
    const std::uint32_t data = Get32(bytes, 40);
    EXPECT_EQ(data, bytes.size() - 44) << "the header counts data the disk refused";
    EXPECT_EQ(data % 4, 0u);
    // The RIFF size at offset 4 counts everything after its own 8 bytes: 36 + 4052 = 4088.
    EXPECT_EQ(Get32(bytes, 4), 36 + data);
}

} // namespace
