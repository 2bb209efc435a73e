// Tests of stream helpers and memory output: exact reads, integers, skips, random access, seeks
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/MemoryOutputStream.h"
#include "core/StreamUtil.h"
#include "core/testing/FakeStreams.h"
#include "core/testing/MessageOf.h"

namespace {

using vux::test::FakeInputStream;
using vux::test::FakeRandomAccessStream;
using vux::test::Narrow;

// Gives the bytes 1, 2, …, count, each cast to uint8 so the values wrap; i = 255 gives 0. A count
// of 0 gives an empty vector.
std::vector<std::uint8_t> Bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

// Joins the values with commas; an empty list gives an empty string, which the cases print as
// "reads=".
std::string Join(const std::vector<std::uint32_t>& values) {
    std::ostringstream out;
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
    return out.str();
}

// Writes two lowercase hex digits per byte, high nibble first; for example {0x01, 0xaa} gives
// "01aa".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::ostringstream out;
    for (std::uint8_t b : bytes) out << "0123456789abcdef"[b >> 4] << "0123456789abcdef"[b & 15];
    return out.str();
}

// Each case runs one operation and describes what it saw: the reads the
// stream received, the result, or the message of the exception it threw.
struct StreamCase {
    const char* name;
    std::function<std::string()> run;
    std::string expected;
};

// gtest prints a parameter through PrintTo; printing only the name keeps the std::function out of
// test output.
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

// Turns a vux::Exception into text starting with "throws: ", so errors compare as strings; any
// other exception type passes through.
std::string Outcome(const std::function<std::string()>& operation) {
    try {
        return operation();
    } catch (const vux::Exception& e) {
        return "throws: " + Narrow(e.GetMessage());
    }
}

std::vector<StreamCase> Cases() {
    return {
        {"ReadBytesCountZeroReadsNothing",
         [] {
             FakeInputStream stream(L"s", Bytes(4));
             std::vector<std::uint8_t> out(3, 9);
             // A zero count makes no read and empties out, which started with three bytes.
             vux::ReadStreamBytes(stream, 0, out);
             return "reads=" + Join(stream.reads) + " size=" + std::to_string(out.size());
         },
         "reads= size=0"},
        {"ReadBytesExact",
         [] {
             FakeInputStream stream(L"s", Bytes(5));
             std::vector<std::uint8_t> out;
             // Asking for three bytes makes a single read of 3, even though 5 are available.
             vux::ReadStreamBytes(stream, 3, out);
             return "reads=" + Join(stream.reads) + " data=" + Hex(out);
         },
         "reads=3 data=010203"},
        {"ReadBytesShort",
         [] {
             // Only 2 of the 3 requested bytes exist, and the error names the stream.
             FakeInputStream stream(L"data/short.bin", Bytes(2));
             std::vector<std::uint8_t> out;
             return Outcome([&] {
                 vux::ReadStreamBytes(stream, 3, out);
                 return std::string("no error");
             });
         },
         "throws: Error reading stream \"data/short.bin\". Unexpected end of stream."},
        {"ReadStringExact",
         [] {
             FakeInputStream stream(L"s", {'a', 'b', 'c'});
             std::string out = "old";
             // The string's old content is replaced, not appended to.
             vux::ReadStreamString(stream, 2, out);
             return "reads=" + Join(stream.reads) + " text=" + out;
         },
         "reads=2 text=ab"},
        {"ReadStringCountZero",
         [] {
             FakeInputStream stream(L"s", {'a'});
             std::string out = "old";
             vux::ReadStreamString(stream, 0, out);
             return "reads=" + Join(stream.reads) + " text=" + out;
         },
         "reads= text="},
        {"ReadAtEndReturnsZero",
         [] {
             FakeInputStream stream(L"s", {});
             std::uint8_t buffer[4];
             std::uint32_t read = 99;
             // At the end of the stream, Read returns 0 and sets read to 0 instead of throwing.
             const std::uint32_t result = stream.Read(buffer, 4, read);
             return "read=" + std::to_string(read) + " result=" + std::to_string(result);
         },
         "read=0 result=0"},
        {"UInt32LittleEndian",
         [] {
             // The least significant byte comes first: 78 56 34 12 gives 0x12345678, and the fifth
             // byte stays unread.
             FakeInputStream stream(L"s", {0x78, 0x56, 0x34, 0x12, 0xff});
             return std::to_string(vux::ReadStreamUInt32(stream));
         },
         std::to_string(0x12345678u)},
        {"UInt32ThreeBytesLeft",
         [] {
             // Three bytes are one short of a uint32, so the read throws.
             FakeInputStream stream(L"head.bin", {1, 2, 3});
             return Outcome([&] { return std::to_string(vux::ReadStreamUInt32(stream)); });
         },
         "throws: Error reading stream \"head.bin\". Unexpected end of stream."},
        {"UInt16LittleEndian",
         [] {
             FakeInputStream stream(L"s", {0xcd, 0xab});
             return std::to_string(vux::ReadStreamUInt16(stream));
         },
         std::to_string(0xabcdu)},
        {"UInt16OneByteLeft",
         [] {
             FakeInputStream stream(L"s", {1});
             return Outcome([&] { return std::to_string(vux::ReadStreamUInt16(stream)); });
         },
         "throws: Error reading stream \"s\". Unexpected end of stream."},
        {"SkipInChunksOf4096",
         [] {
             FakeInputStream stream(L"s", Bytes(10001));
             // 10000 bytes are skipped in reads of at most 4096: 4096 + 4096 + 1808, leaving the
             // position at 10000 of the 10001 bytes.
             vux::SkipStreamBytes(stream, 10000);
             return "reads=" + Join(stream.reads) + " position=" + std::to_string(stream.GetPosition());
         },
         "reads=4096,4096,1808 position=10000"},
        {"SkipZero",
         [] {
             FakeInputStream stream(L"s", Bytes(1));
             vux::SkipStreamBytes(stream, 0);
             return "reads=" + Join(stream.reads);
         },
         "reads="},
        {"SkipPastEnd",
         [] {
             FakeInputStream stream(L"s", Bytes(5000));
             return Outcome([&] {
                 // Skipping 6000 bytes from a 5000-byte stream throws the same end-of-stream error
                 // as a short read.
                 vux::SkipStreamBytes(stream, 6000);
                 return std::string("no error");
             });
         },
         "throws: Error reading stream \"s\". Unexpected end of stream."},
        {"RequireRandomAccessOnRandomAccessStream",
         [] {
             vux::RefCounterPtr<FakeRandomAccessStream> stream(new FakeRandomAccessStream(L"r", {}));
             vux::InputStream& input = *stream;
             // For a stream that supports it, RequireRandomAccess returns the very same object
             // through its random-access interface.
             return std::string(&vux::RequireRandomAccess(input) == stream.Get() ? "same object" : "other object");
         },
         "same object"},
        {"RequireRandomAccessOnPlainStream",
         [] {
             FakeInputStream stream(L"plain.bin", {});
             return Outcome([&] {
                 vux::RequireRandomAccess(stream);
                 return std::string("no error");
             });
         },
         "throws: Stream has no random access \"plain.bin\"."},
        {"RequireRandomAccessThroughSentry",
         [] {
             vux::RefCounterPtr<FakeRandomAccessStream> inner(new FakeRandomAccessStream(L"inner.pak", {7, 8}));
             vux::RefCounterPtr<vux::InputStream> hidden;
             // The sentry forwards reads, name, size and position, here 2 and 2 after reading both
             // bytes, but hides random access, so RequireRandomAccess throws with the inner
             // stream's name.
             vux::HideRandomAccess(inner.Get(), hidden);
             std::uint8_t buffer[2];
             std::uint32_t read = 0;
             hidden->Read(buffer, 2, read);
             const std::string forwarded = Narrow(hidden->GetName()) + " size=" + std::to_string(hidden->GetSize()) +
                                           " position=" + std::to_string(hidden->GetPosition()) + " ";
             return forwarded + Outcome([&] {
                        vux::RequireRandomAccess(*hidden);
                        return std::string("no error");
                    });
         },
         "inner.pak size=2 position=2 throws: Stream has no random access \"inner.pak\"."},
        {"MemoryWriteSeekBackCutsOff",
         [] {
             vux::MemoryOutputStream stream(L"m");
             stream.Write(Bytes(10).data(), 10);
             // Seeking back to 4 and writing 2 bytes leaves size 6: the write cuts off everything
             // after it, so bytes 7 to 10 are gone.
             stream.Seek(4, vux::SeekFromStart);
             const std::uint8_t patch[2] = {0xaa, 0xbb};
             stream.Write(patch, 2);
             return "size=" + std::to_string(stream.GetSize()) + " data=" + Hex(stream.GetBytes());
         },
         "size=6 data=01020304aabb"},
        {"MemorySeekBeyondEndFillsZeros",
         [] {
             vux::MemoryOutputStream stream(L"m");
             // Seeking past the end and then writing fills the gap with zeros: eight zeros
             // followed by 5a, size 9.
             stream.Seek(8, vux::SeekFromStart);
             const std::uint8_t one = 0x5a;
             stream.Write(&one, 1);
             return "size=" + std::to_string(stream.GetSize()) + " data=" + Hex(stream.GetBytes());
         },
         "size=9 data=00000000000000005a"},
        {"MemoryEmptyWriteChangesNothing",
         [] {
             vux::MemoryOutputStream stream(L"m");
             stream.Write(Bytes(10).data(), 10);
             stream.Seek(4, vux::SeekFromStart);
             // An empty write returns 0 and changes neither the size of 10 nor the position of 4,
             // so it does not cut anything off.
             const std::uint32_t result = stream.Write(nullptr, 0);
             return "result=" + std::to_string(result) + " size=" + std::to_string(stream.GetSize()) +
                    " position=" + std::to_string(stream.GetPosition());
         },
         "result=0 size=10 position=4"},
        {"MemorySeekOrigins",
         [] {
             vux::MemoryOutputStream stream(L"m");
             stream.Write(Bytes(6).data(), 6);
             std::string seen;
             // From the end, 6 - 2 = 4; then from the current position, 4 - 3 = 1.
             stream.Seek(-2, vux::SeekFromEnd);
             seen += std::to_string(stream.GetPosition());
             stream.Seek(-3, vux::SeekFromCurrent);
             seen += "," + std::to_string(stream.GetPosition());
             // With origin value 7, the expected position is 5, the same as a seek from the start.
             stream.Seek(5, 7);
             seen += "," + std::to_string(stream.GetPosition());
             return seen;
         },
         "4,1,5"},
    };
}

class StreamEdgeCase : public ::testing::TestWithParam<StreamCase> {};

// Running the case again through Outcome means a case that throws unexpectedly fails with the
// message shown in place of the expected text.
TEST_P(StreamEdgeCase, GivesExpectedOutcome) { EXPECT_EQ(Outcome(GetParam().run), GetParam().expected); }

// Each case's name becomes its test name, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Streams, StreamEdgeCase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StreamCase>& caseInfo) { return caseInfo.param.name; });

TEST(StreamCounting, OneObjectOneCountAcrossInterfaces) {
    // Both the input and the random-access side reach the same count.
    vux::RefCounterPtr<FakeRandomAccessStream> stream(new FakeRandomAccessStream(L"r", {}));
    vux::RefCounterPtr<vux::InputStream> asInput(stream.Get());
    vux::RefCounterPtr<vux::RandomAccessStream> asRandom(stream.Get());
    // The object itself, the input pointer and the random-access pointer together give a count of
    // 3, so both interfaces share one counter.
    EXPECT_EQ(stream->GetRefCount(), 3);
    asInput.Release();
    asRandom.Release();
    EXPECT_EQ(stream->GetRefCount(), 1);
}

TEST(StreamSentry, HoldsItsStreamUntilReleased) {
    vux::RefCounterPtr<FakeRandomAccessStream> inner(new FakeRandomAccessStream(L"r", {}));
    vux::RefCounterPtr<vux::InputStream> hidden;
    vux::HideRandomAccess(inner.Get(), hidden);
    // The sentry holds one reference to the inner stream, which makes the count 2.
    EXPECT_EQ(inner->GetRefCount(), 2);
    // Storing a new sentry releases the previous one and its reference.
    vux::HideRandomAccess(inner.Get(), hidden);
    EXPECT_EQ(inner->GetRefCount(), 2);
    // Releasing the sentry brings the inner stream's count back down to the single local
    // reference.
    hidden.Release();
    EXPECT_EQ(inner->GetRefCount(), 1);
}

} // namespace
