// Tests of zlib streams: round trips, standard output, truncated and corrupt input, failing targets
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "core/Exception.h"
#include "core/MemoryOutputStream.h"
#include "core/StreamUtil.h"
#include "core/ZlibStream.h"
#include "core/testing/FakeStreams.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/MessageOf.h"

namespace {

using vux::test::FailingOutputStream;
using vux::test::FakeInputStream;
using vux::test::Narrow;

// Compressible but not trivial: several output buffers' worth when large.
std::vector<std::uint8_t> Sample(std::size_t count) {
    // Sample uses a fixed seed, so every run gets the same bytes; each byte is one of the seven
    // letters 'a' to 'g'. The symbols repeat enough to compress but form no long runs.
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        // The state is unsigned 32-bit, so the multiply and add wrap modulo 2^32 and the overflow
        // is defined.
        state = state * 214013u + 2531011u;
        bytes[i] = static_cast<std::uint8_t>((state >> 16) % 7 + 'a');
    }
    return bytes;
}

// Sends data through a zlib output stream into an in-memory target and returns what the target
// holds after the zip stream is released.
std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& data) {
    vux::RefCounterPtr<vux::MemoryOutputStream> target(new vux::MemoryOutputStream(L"packed"));
    {
        // Compress never calls Finish, so the release of zip at the closing brace is what
        // completes the compressed data. GetBytes is called only after that block ends.
        vux::RefCounterPtr<vux::OutputStream> zip;
        vux::MakeZlibOutputStream(zip, target.Get());
        // Small, uneven writes cross the 16384-byte buffer many times.
        for (std::size_t at = 0; at < data.size(); at += 1000) {
            // The last chunk is the remainder: 100000 bytes give 100 writes of 1000, and an empty
            // vector gives no writes at all.
            const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(1000, data.size() - at));
            EXPECT_EQ(zip->Write(data.data() + at, count), count);
        }
        // Size and position count the uncompressed bytes taken in, not the compressed bytes sent
        // on, and the name is the target's.
        EXPECT_EQ(zip->GetSize(), data.size());
        EXPECT_EQ(zip->GetPosition(), data.size());
        EXPECT_EQ(zip->GetName(), L"packed");
    }
    return target->GetBytes();
}

// The declared size is only what GetSize reports. Whether it is 0, too small, exact or too large,
// the same bytes come out and reading stops at the real end of the zlib data.
TEST(ZlibStream, RoundTripWithAnyDeclaredSize) {
    const std::vector<std::uint8_t> data = Sample(100000);
    const std::vector<std::uint8_t> packed = Compress(data);
    // Checks that the sample really shrinks, so the data is actually compressed.
    ASSERT_LT(packed.size(), data.size());
    for (std::uint32_t declared : {0u, 7u, 100000u, 999999u}) {
        vux::RefCounterPtr<vux::InputStream> source(new FakeInputStream(L"save.dat", packed));
        vux::RefCounterPtr<vux::InputStream> unzip;
        vux::MakeZlibInputStream(unzip, source.Get(), declared);
        EXPECT_EQ(unzip->GetSize(), declared);
        EXPECT_EQ(unzip->GetName(), L"save.dat");
        std::vector<std::uint8_t> out;
        vux::ReadStreamBytes(*unzip, 100000, out);
        EXPECT_EQ(out, data);
        EXPECT_EQ(unzip->GetPosition(), 100000u);
        std::uint8_t more[8];
        // read starts at 1, so the check below proves that Read sets it to 0 at the end of the
        // data.
        std::uint32_t read = 1;
        // At the end of the zlib data, Read returns 0 instead of throwing, even when the declared
        // size (999999) is larger.
        EXPECT_EQ(unzip->Read(more, 8, read), 0u);
        EXPECT_EQ(read, 0u);
    }
}

TEST(ZlibStream, OutputIsStandardZlibAtLevelSix) {
    const std::vector<std::uint8_t> data = Sample(5000);
    const std::vector<std::uint8_t> packed = Compress(data);
    // Header: deflate with a 32K window, default compression level.
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed[0], 0x78);
    EXPECT_EQ(packed[1], 0x9c);
    // out has exactly the original length, and uncompress fails when the output needs more room,
    // so Z_OK also confirms the length.
    std::vector<std::uint8_t> out(data.size());
    uLongf length = static_cast<uLongf>(out.size());
    ASSERT_EQ(uncompress(out.data(), &length, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    EXPECT_EQ(out, data);
}

// Even with no Write call, releasing the stream emits a complete empty zlib stream, and a reader
// sees a clean end instead of broken input.
TEST(ZlibStream, NothingWrittenStillGivesCompleteEmptyStream) {
    const std::vector<std::uint8_t> packed = Compress({});
    ASSERT_FALSE(packed.empty());
    vux::RefCounterPtr<vux::InputStream> source(new FakeInputStream(L"empty", packed));
    vux::RefCounterPtr<vux::InputStream> unzip;
    vux::MakeZlibInputStream(unzip, source.Get(), 0);
    std::uint8_t buffer[4];
    std::uint32_t read = 1;
    // Reading a complete empty stream returns 0 and does not throw.
    EXPECT_EQ(unzip->Read(buffer, 4, read), 0u);
}

// When half of the compressed bytes are cut off, Read delivers the prefix it could decode and
// comes back short instead of throwing.
TEST(ZlibStream, TruncatedSourceGivesShortRead) {
    const std::vector<std::uint8_t> data = Sample(50000);
    std::vector<std::uint8_t> packed = Compress(data);
    // For example, a packed size of 17000 keeps 8500 bytes, which is enough to decode part of the
    // 50000 but not all of it.
    packed.resize(packed.size() / 2);
    vux::RefCounterPtr<vux::InputStream> source(new FakeInputStream(L"cut.dat", packed));
    vux::RefCounterPtr<vux::InputStream> unzip;
    vux::MakeZlibInputStream(unzip, source.Get(), 50000);
    std::vector<std::uint8_t> out(50000);
    std::uint32_t read = 0;
    unzip->Read(out.data(), 50000, read);
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, 50000u);
    // Only the first read bytes are compared; the rest of out is not checked.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + read, data.begin()));
}

// Bytes that are not zlib data make the first Read throw. The message names the source stream and
// gives zlib's own error text.
TEST(ZlibStream, CorruptInputFailsOnFirstRead) {
    vux::RefCounterPtr<vux::InputStream> source(
        new FakeInputStream(L"plain.xml", {'<', '?', 'x', 'm', 'l', ' ', 'v', '>'}));
    vux::RefCounterPtr<vux::InputStream> unzip;
    vux::MakeZlibInputStream(unzip, source.Get(), 8);
    std::uint8_t buffer[8];
    std::uint32_t read = 0;
    try {
        unzip->Read(buffer, 8, read);
        FAIL() << "corrupt data was accepted";
    } catch (const vux::Exception& e) {
        EXPECT_EQ(Narrow(e.GetMessage()), "Error decompressing zip stream \"plain.xml\". Zip error: data error");
    }
}

// A zero-length read returns 0, resets read (which was 5) and takes nothing from the source, so a
// null buffer is accepted.
TEST(ZlibStream, ReadOfZeroBytesTouchesNothing) {
    // The raw pointer is kept so the fake's record of reads can be inspected after source owns it.
    auto* fake = new FakeInputStream(L"s", {1, 2, 3});
    vux::RefCounterPtr<vux::InputStream> source(fake);
    vux::RefCounterPtr<vux::InputStream> unzip;
    vux::MakeZlibInputStream(unzip, source.Get(), 3);
    std::uint32_t read = 5;
    EXPECT_EQ(unzip->Read(nullptr, 0, read), 0u);
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(fake->reads.empty());
}

// A failing target is reported by Finish as an exception. Repeated Finish calls keep throwing the
// same message, and the final release must not throw.
TEST(ZlibStream, FailingTargetThrowsFromFinishNotFromDestructor) {
    const std::vector<std::uint8_t> data = Sample(60000);
    auto* disk = new FailingOutputStream(L"full.dat", 10);
    vux::RefCounterPtr<vux::OutputStream> target(disk);
    vux::RefCounterPtr<vux::impl::ZlibOutputStream> zip;
    vux::MakeZlibOutputStream(zip, target.Get());
    // Fits in the compressor's buffer: nothing reaches the target yet.
    zip->Write(data.data(), 1000);
    // 1000 bytes stay in the compressor, so the target sees no write until Finish flushes.
    EXPECT_TRUE(disk->written.empty());
    const std::string expected = "Error writing stream \"full.dat\". No space left on device.";
    try {
        zip->Finish();
        FAIL() << "finishing on a full disk reported success";
    } catch (const vux::Exception& e) {
        EXPECT_EQ(Narrow(e.GetMessage()), expected);
    }
    // Asking again does not pretend the data is complete.
    try {
        zip->Finish();
        FAIL() << "a failed stream finished the second time";
    } catch (const vux::Exception& e) {
        EXPECT_EQ(Narrow(e.GetMessage()), expected);
    }
    // The release after a failed Finish runs the destructor, and any exception escaping it would
    // end the test run.
    zip.Release();
}

// When an unfinished stream is released and the target write fails, the error is logged once with
// an "(Exception)" prefix instead of being thrown.
TEST(ZlibStream, DestructorLogsTargetFailureInsteadOfThrowing) {
    vux::test::LogRecorder log;
    const std::vector<std::uint8_t> data = Sample(1000);
    vux::RefCounterPtr<vux::OutputStream> target(new FailingOutputStream(L"full.dat", 0));
    {
        vux::RefCounterPtr<vux::OutputStream> zip;
        vux::MakeZlibOutputStream(zip, target.Get());
        zip->Write(data.data(), 1000);
        // Released unfinished: the process must survive the failing write.
    }
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"(Exception) Error writing stream \"full.dat\". No space left on device."});
}

// Once a Write has failed at the target, later Finish and Write calls also throw instead of adding
// to the broken output.
TEST(ZlibStream, FailedWriteIsNotFinishedLater) {
    // Random bytes do not compress: the buffer overflows to the target mid-write.
    std::vector<std::uint8_t> noise(100000);
    std::uint32_t state = 1;
    for (std::uint8_t& b : noise) {
        // The top byte of the wrapping 32-bit state gives bytes with no pattern for deflate to
        // use.
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    vux::RefCounterPtr<vux::OutputStream> target(new FailingOutputStream(L"full.dat", 100));
    vux::RefCounterPtr<vux::impl::ZlibOutputStream> zip;
    vux::MakeZlibOutputStream(zip, target.Get());
    // The 100000 incompressible bytes overflow the compressor's output buffer, so the target is
    // written to, and fails, inside this call.
    EXPECT_THROW(zip->Write(noise.data(), static_cast<std::uint32_t>(noise.size())), vux::Exception);
    EXPECT_THROW(zip->Finish(), vux::Exception);
    EXPECT_THROW(zip->Write(noise.data(), 1), vux::Exception);
}

// After a successful Finish, a second Finish and the release write nothing more, and the bytes
// written by the first Finish form a complete zlib stream.
TEST(ZlibStream, FinishIsIdempotentAndCompletesData) {
    const std::vector<std::uint8_t> data = Sample(3000);
    vux::RefCounterPtr<vux::MemoryOutputStream> target(new vux::MemoryOutputStream(L"m"));
    vux::RefCounterPtr<vux::impl::ZlibOutputStream> zip;
    vux::MakeZlibOutputStream(zip, target.Get());
    zip->Write(data.data(), 3000);
    zip->Finish();
    // The snapshot is taken before the second Finish and the release, so any later write would
    // show as a difference.
    const std::vector<std::uint8_t> finished = target->GetBytes();
    zip->Finish();
    zip.Release();
    EXPECT_EQ(target->GetBytes(), finished);
    std::vector<std::uint8_t> out(data.size());
    uLongf length = static_cast<uLongf>(out.size());
    ASSERT_EQ(uncompress(out.data(), &length, finished.data(), static_cast<uLong>(finished.size())), Z_OK);
    EXPECT_EQ(out, data);
}

} // namespace
