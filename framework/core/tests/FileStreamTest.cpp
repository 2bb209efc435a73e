// Tests of C runtime file streams: short reads, error messages, seek origins, truncate and append
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/FileStreamStdIO.h"
#include "core/testing/MessageOf.h"
#include "testing/TempFolder.h"

namespace {

using bayvane::test::TempFolder;
using vux::impl::FileStreamStdIO;
using vux::test::MessageOf;
using vux::test::Narrow;

// Read both returns the count and stores it in its out parameter. Asking for 100 bytes from a
// 40-byte file gives 40, and the next read at the end gives 0 rather than failing.
TEST(FileStream, ShortReadAtEndThenZero) {
    TempFolder dir;
    dir.Write("forty.bin", std::string(40, 'x'));
    vux::RefCounterPtr<FileStreamStdIO> stream(new FileStreamStdIO(dir.Wide("forty.bin"), "rb"));
    std::vector<std::uint8_t> buffer(100);
    std::uint32_t read = 0;
    EXPECT_EQ(stream->Read(buffer.data(), 100, read), 40u);
    EXPECT_EQ(read, 40u);
    EXPECT_EQ(stream->Read(buffer.data(), 100, read), 0u);
    EXPECT_EQ(read, 0u);
}

// The constructor throws, and the message names the path in quotes followed by the C runtime's
// reason.
TEST(FileStream, OpeningMissingFileNamesPathAndReason) {
    TempFolder dir;
    const std::string path = dir.Str("missing.bin");
    EXPECT_EQ(MessageOf([&] { FileStreamStdIO stream(dir.Wide("missing.bin"), "rb"); }),
              "Error opening stream \"" + path + "\". No such file or directory.");
}

// A file opened with "wb" cannot be read; the C runtime reason "Bad file descriptor" ends the
// message.
TEST(FileStream, ReadingAWriteOnlyFileFails) {
    TempFolder dir;
    vux::RefCounterPtr<FileStreamStdIO> stream(new FileStreamStdIO(dir.Wide("out.bin"), "wb"));
    std::uint8_t buffer[4];
    std::uint32_t read = 0;
    EXPECT_EQ(MessageOf([&] { stream->Read(buffer, 4, read); }),
              "Error reading stream \"" + dir.Str("out.bin") + "\". Bad file descriptor.");
}

TEST(FileStream, WritingAReadOnlyFileFails) {
    TempFolder dir;
    dir.Write("in.bin", "abc");
    vux::RefCounterPtr<FileStreamStdIO> stream(new FileStreamStdIO(dir.Wide("in.bin"), "rb"));
    EXPECT_EQ(MessageOf([&] { stream->Write("x", 1); }),
              "Error writing stream \"" + dir.Str("in.bin") + "\". Bad file descriptor.");
}

// Seeking to -10 from the start fails with "Invalid argument". Unlike the other messages, this one
// has two blanks before the reason.
TEST(FileStream, SeekErrorHasTwoBlanks) {
    TempFolder dir;
    dir.Write("in.bin", "abc");
    vux::RefCounterPtr<FileStreamStdIO> stream(new FileStreamStdIO(dir.Wide("in.bin"), "rb"));
    EXPECT_EQ(MessageOf([&] { stream->Seek(-10, vux::SeekFromStart); }),
              "Error setting stream position \"" + dir.Str("in.bin") + "\".  Invalid argument.");
}

// GetSize leaves the position at 3. A seek of 2 from the current position gives 5, and -1 from the
// end lands on the last byte, '9'.
TEST(FileStream, SizeKeepsPositionAndSeekOrigins) {
    TempFolder dir;
    dir.Write("ten.bin", "0123456789");
    vux::RefCounterPtr<FileStreamStdIO> stream(new FileStreamStdIO(dir.Wide("ten.bin"), "rb"));
    stream->Seek(3, vux::SeekFromStart);
    EXPECT_EQ(stream->GetSize(), 10u);
    EXPECT_EQ(stream->GetPosition(), 3u);
    stream->Seek(2, vux::SeekFromCurrent);
    EXPECT_EQ(stream->GetPosition(), 5u);
    stream->Seek(-1, vux::SeekFromEnd);
    char last = 0;
    std::uint32_t read = 0;
    stream->Read(&last, 1, read);
    EXPECT_EQ(last, '9');
    EXPECT_EQ(stream->GetName(), dir.Wide("ten.bin"));
}

// "wb" drops the old content, leaving "new"; "ab" writes at the end even after a seek to 0, giving
// "new+more". Each block ends the stream's only reference before the file is read back.
TEST(FileStream, WriteTruncatesAndAppendAppends) {
    TempFolder dir;
    dir.Write("f.txt", "old content");
    {
        vux::RefCounterPtr<FileStreamStdIO> stream(new FileStreamStdIO(dir.Wide("f.txt"), "wb"));
        stream->Write("new", 3);
        stream->Flush(true);
    }
    EXPECT_EQ(dir.Read("f.txt"), "new");
    {
        vux::RefCounterPtr<FileStreamStdIO> stream(new FileStreamStdIO(dir.Wide("f.txt"), "ab"));
        // Appending ignores the position a seek set.
        stream->Seek(0, vux::SeekFromStart);
        stream->Write("+more", 5);
    }
    EXPECT_EQ(dir.Read("f.txt"), "new+more");
}

} // namespace
