// Tests of .TAV archives: lengths, entry reads, shared positions, duplicates and damaged archives
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "base/HashString.h"
#include "files/cPersist.h"
#include "files/cTavFile.h"
#include "files/cTavReader.h"
#include "testing/ArchiveFixtures.h"
#include "testing/MessageCapture.h"
#include "testing/TempFolder.h"

namespace {

using Kest::cTavFile;
using Kest::cTavReader;
using Kest::test::RawArchive;

// Reads in 7-byte chunks until a call fails or yields no bytes, so the last, partial chunk of an
// entry is also exercised.
std::string ReadAll(Kest::cIReader& reader) {
    std::string all;
    char chunk[7];
    std::uint32_t got = 0;
    while (reader.Read(chunk, sizeof chunk, &got) == 0 && got > 0) all.append(chunk, got);
    return all;
}

// Byte i holds (offset + i) & 0xFF. The tests compare entry reads with Pattern at the entry's file
// offset, so a read from the wrong place shows; Pattern(270, 30), for example, starts with byte
// 14.
std::string Pattern(std::uint32_t offset, std::uint32_t size) {
    std::string bytes(size, '\0');
    for (std::uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((offset + i) & 0xFF);
    return bytes;
}

class TavArchive : public testing::Test {
protected:
    bayvane::test::TempFolder mDir;
    Kest::test::MessageCapture mMessages;
};

TEST_F(TavArchive, LengthIsTheLastEntrysEnd) {
    // Entries are listed as {hash, 0, size, offset}: here 50 bytes at 64 and 100 bytes at 4096.
    // The length is 4096 + 100 = 4196, not the file size of 10000, and a seek to 9000 clamps to
    // it.
    auto path = mDir.Write("big.TAV", RawArchive({{1, 0, 50, 64}, {2, 0, 100, 4096}}, 10000));
    cTavFile archive(path.c_str());
    ASSERT_FALSE(archive.IsCorrupt());
    std::uint32_t length = 0;
    archive.GetLength(&length);
    EXPECT_EQ(length, 4196u);
    std::uint32_t position = 0;
    archive.Seek(9000, &position);
    EXPECT_EQ(position, 4196u);
    EXPECT_EQ(mMessages.Count(), 0u);
}

// Alike whether the archive is held in memory or read from its file.
class TavArchiveKept : public TavArchive, public testing::WithParamInterface<std::uint64_t> {};

// Runs each test once with the in-memory limit and once with 0; with a limit of 0 the archive
// reads from the file, as the IsInMemory check below shows.
INSTANTIATE_TEST_SUITE_P(InMemoryOrFromTheFile, TavArchiveKept, testing::Values(cTavFile::kKeptInMemoryUpTo, 0),
                         [](const testing::TestParamInfo<std::uint64_t>& kept) {
                             return std::string(kept.param != 0 ? "HeldInMemory" : "ReadFromTheFile");
                         });

TEST_P(TavArchiveKept, EntryReadsClampAtTheEntryEnd) {
    // Entry 7 is 100 bytes at file offset 200.
    auto path = mDir.Write("a.TAV", RawArchive({{7, 0, 100, 200}}, 300));
    cTavFile archive(path.c_str(), GetParam());
    EXPECT_EQ(archive.IsInMemory(), GetParam() != 0);
    std::unique_ptr<cTavReader> reader;
    ASSERT_EQ(archive.OpenEntry(7, reader), 0);
    ASSERT_EQ(reader->Open(), 0);
    std::uint32_t length = 0;
    reader->GetLength(&length);
    EXPECT_EQ(length, 100u);

    std::uint32_t position = 0;
    // After a seek to 70, a read of 100 returns only the 30 bytes left, file bytes 270 to 299, and
    // the next read returns 0. A seek to 1000 clamps to the entry length of 100.
    reader->Seek(70, &position);
    EXPECT_EQ(position, 70u);
    char buffer[100];
    std::uint32_t got = 0;
    EXPECT_EQ(reader->Read(buffer, 100, &got), 0);
    EXPECT_EQ(got, 30u);
    EXPECT_EQ(std::string(buffer, got), Pattern(270, 30));
    EXPECT_EQ(reader->Read(buffer, 100, &got), 0);
    EXPECT_EQ(got, 0u);
    reader->Seek(1000, &position);
    EXPECT_EQ(position, 100u);

    std::unique_ptr<cTavReader> missing;
    // An unknown hash returns 2 and leaves the pointer null.
    EXPECT_EQ(archive.OpenEntry(8, missing), 2);
    EXPECT_EQ(missing, nullptr);
}

TEST_P(TavArchiveKept, ReadersOfOneArchiveTakingTurnsEachReadTheirOwnEntry) {
    auto path = mDir.Write("a.TAV", RawArchive({{1, 0, 40, 100}, {2, 0, 40, 200}}, 240));
    cTavFile archive(path.c_str(), GetParam());
    std::unique_ptr<cTavReader> first, second;
    ASSERT_EQ(archive.OpenEntry(1, first), 0);
    ASSERT_EQ(archive.OpenEntry(2, second), 0);
    char a[10], b[10];
    std::uint32_t got = 0;
    // Interleaved reads: the first reader reads bytes 100-109, the second 200-209, then the first
    // 110-119. Each reader keeps its own position in the shared archive.
    first->Read(a, 10, &got);
    second->Read(b, 10, &got);
    first->Read(a, 10, &got);
    EXPECT_EQ(std::string(a, 10), Pattern(110, 10));
    EXPECT_EQ(std::string(b, 10), Pattern(200, 10));
}

// An event opens and decodes its voices on the game thread while the mixing
// thread reads other entries of the same archive: each reader gets its own
// entry's bytes on every read.
TEST_P(TavArchiveKept, ReadersOfOneArchiveOnTwoThreadsEachReadTheirOwnEntry) {
    auto path = mDir.Write("a.TAV", RawArchive({{1, 0, 64, 256}, {2, 0, 64, 512}}, 600));
    cTavFile archive(path.c_str(), GetParam());
    // Each iteration seeks to i % 32 and reads 32 bytes. With 64-byte entries a full 32 bytes are
    // always left, so every read must equal Pattern(offset + i % 32, 32).
    const auto readMany = [&archive](std::uint32_t hash, std::uint32_t offset, int& wrong) {
        std::unique_ptr<cTavReader> reader;
        if (archive.OpenEntry(hash, reader) != 0) return;
        for (int i = 0; i < 20000; ++i) {
            reader->Seek(static_cast<std::uint32_t>(i % 32), nullptr);
            char bytes[32];
            std::uint32_t got = 0;
            reader->Read(bytes, sizeof bytes, &got);
            if (got != sizeof bytes ||
                std::string(bytes, got) != Pattern(offset + static_cast<std::uint32_t>(i % 32), sizeof bytes))
                ++wrong;
        }
    };
    int wrongFirst = 0;
    int wrongSecond = 0;
    // The second reader runs on another thread while this thread reads the first entry, each for
    // 20000 iterations.
    std::thread other([&] { readMany(2, 512, wrongSecond); });
    readMany(1, 256, wrongFirst);
    other.join();
    EXPECT_EQ(wrongFirst, 0);
    EXPECT_EQ(wrongSecond, 0);
    EXPECT_EQ(mMessages.Count(), 0u);
}

TEST_F(TavArchive, LaterDuplicateHashWinsInsideOneArchive) {
    // Both entries carry hash 5; the one listed later, at offset 100, is the one opened.
    auto path = mDir.Write("a.TAV", RawArchive({{5, 0, 10, 64}, {5, 0, 10, 100}}, 110));
    cTavFile archive(path.c_str());
    std::unique_ptr<cTavReader> reader;
    ASSERT_EQ(archive.OpenEntry(5, reader), 0);
    EXPECT_EQ(ReadAll(*reader), Pattern(100, 10));
}

TEST_F(TavArchive, EntryPastTheLastEntrysEndIsCutShort) {
    // The second entry ends first: reads of the first stop at its end.
    auto path = mDir.Write("a.TAV", RawArchive({{1, 0, 50, 100}, {2, 0, 10, 80}}, 200));
    cTavFile archive(path.c_str());
    std::unique_ptr<cTavReader> reader;
    ASSERT_EQ(archive.OpenEntry(1, reader), 0);
    // Entry 1 starts at 100, past the archive length of 80 + 10 = 90 set by entry 2, so none of it
    // is read and no message is logged.
    EXPECT_EQ(ReadAll(*reader).size(), 0u);
    EXPECT_EQ(mMessages.Count(), 0u);
}

TEST_F(TavArchive, EmptyDirectoryIsAnEmptyArchive) {
    // A 32-byte file with no entries is not corrupt, has length 0, and is accepted by OpenArchive.
    auto path = mDir.Write("empty.TAV", RawArchive({}, 32));
    cTavFile archive(path.c_str());
    EXPECT_FALSE(archive.IsCorrupt());
    std::uint32_t length = 1;
    archive.GetLength(&length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(Kest::cPersist::OpenArchive(path.c_str()), 0);
    // Shutdown clears the archive list that OpenArchive added to.
    Kest::cPersist::Shutdown();
}

struct DamagedCase {
    const char* label;
    std::string bytes;
};

// Damaged archives are refused as a whole with the corrupt message; run
// under the sanitizers, any read past the mapping fails the test.
TEST_F(TavArchive, DamagedArchivesAreRefusedWithoutCrashing) {
    std::string hugeCount = RawArchive({}, 64);
    // Bytes 12 to 15 are all set to 0xFF for the huge-count case.
    hugeCount[12] = hugeCount[13] = hugeCount[14] = hugeCount[15] = '\xFF';
    std::string good = RawArchive({{1, 0, 100, 64}}, 164);
    // The other cases: a file one byte short of its directory, an entry at 5000 in a 100-byte
    // file, a size whose end passes 32 bits, data cut at 120 of 164 bytes, and files of 10 and 0
    // bytes.
    const DamagedCase cases[] = {
        {"huge entry count", hugeCount},
        {"count one past the directory", RawArchive({{1, 0, 1, 40}}, 48).substr(0, 47)},
        {"offset past the end", RawArchive({{1, 0, 10, 5000}}, 100)},
        {"size past the end", RawArchive({{1, 0, 0xFFFFFFF0u, 64}}, 100)},
        {"truncated data", good.substr(0, 120)},
        {"10-byte file", std::string(10, 'x')},
        {"empty file", std::string()},
    };
    for (const DamagedCase& c : cases) {
        // The fixture's capture spans the whole test, so it is cleared for each case.
        mMessages.Clear();
        auto path = mDir.Write("damaged.TAV", c.bytes);
        EXPECT_EQ(Kest::cPersist::OpenArchive(path.c_str()), -1) << c.label;
        ASSERT_EQ(mMessages.Count(), 1u) << c.label;
        EXPECT_EQ(mMessages.Messages()[0], "Error: TAV File appears to be corrupt:\n" + path.string()) << c.label;
        // A refused archive is not added to the list.
        EXPECT_EQ(Kest::cPersist::ArchiveCount(), 0u) << c.label;
    }
}

TEST_F(TavArchive, UnopenableArchiveStaysListedAndEmpty) {
    const std::string path = mDir.Str() + "/missing.TAV";
    // A missing file still returns 0 and adds an archive with no entries, after one message.
    EXPECT_EQ(Kest::cPersist::OpenArchive(path.c_str()), 0);
    ASSERT_EQ(mMessages.Count(), 1u);
    EXPECT_EQ(mMessages.Messages()[0], "TAVO: Failed to open TAV file. Error 2\n");
    ASSERT_EQ(Kest::cPersist::ArchiveCount(), 1u);
    EXPECT_TRUE(Kest::cPersist::GetArchive(0)->Entries().empty());
    Kest::cPersist::Shutdown();
    EXPECT_EQ(Kest::cPersist::ArchiveCount(), 0u);
}

// A new archive copied over one the game reads from its file (one too long to
// be held in memory) cuts it short: the read is an error with one message and
// the sound stays silent, never a signal.
TEST_F(TavArchive, AnArchiveReadFromItsFileCutShortWhileOpenReadsNothingWithOneMessage) {
    auto path = mDir.Write("cut.TAV", RawArchive({{1, 0, 100, 64}, {2, 0, 1000, 8192}}, 10000));
    // A limit of 9000 is below the archive length of 8192 + 1000 = 9192, so the entries are read
    // from the file.
    cTavFile archive(path.c_str(), 9000);
    ASSERT_FALSE(archive.IsCorrupt());
    ASSERT_FALSE(archive.IsInMemory());
    std::unique_ptr<cTavReader> late;
    ASSERT_EQ(archive.OpenEntry(2, late), 0);
    ASSERT_EQ(late->Open(), 0);
    // Cutting the file to 40 bytes leaves both entries, at 64 and at 8192, beyond its end.
    std::filesystem::resize_file(path, 40);

    EXPECT_EQ(ReadAll(*late), "");
    char byte = 0;
    std::uint32_t got = 1;
    // Reading the archive directly fails too, with got set to 0.
    EXPECT_NE(archive.Read(&byte, 1, &got), 0);
    EXPECT_EQ(got, 0u);
    std::unique_ptr<cTavReader> early;
    ASSERT_EQ(archive.OpenEntry(1, early), 0);
    ASSERT_EQ(early->Open(), 0);
    EXPECT_EQ(ReadAll(*early), "");
    // The three failed reads give one message in all, and it names the file.
    ASSERT_EQ(mMessages.Count(), 1u);
    EXPECT_NE(mMessages.Messages()[0].find("cut short"), std::string::npos) << mMessages.Messages()[0];
    EXPECT_NE(mMessages.Messages()[0].find(path.string()), std::string::npos) << mMessages.Messages()[0];
}

// An archive held in memory was read whole when it was opened: its entries
// read from memory, the same bytes as the file's, and a file cut short or
// replaced afterwards changes nothing of what the game hears.
TEST_F(TavArchive, AnArchiveHeldInMemoryReadsItsEntriesFromMemoryWhateverBecomesOfItsFile) {
    auto path = mDir.Write("held.TAV", RawArchive({{1, 0, 100, 64}, {2, 0, 1000, 8192}}, 10000));
    // A limit of 9192 equals the archive length, so the archive is held in memory even though the
    // file is 10000 bytes.
    cTavFile archive(path.c_str(), 9192);
    ASSERT_TRUE(archive.IsInMemory());
    std::unique_ptr<cTavReader> late;
    ASSERT_EQ(archive.OpenEntry(2, late), 0);
    ASSERT_EQ(late->Open(), 0);
    std::filesystem::resize_file(path, 40);

    EXPECT_EQ(ReadAll(*late), Pattern(8192, 1000));
    std::unique_ptr<cTavReader> early;
    ASSERT_EQ(archive.OpenEntry(1, early), 0);
    ASSERT_EQ(early->Open(), 0);
    std::uint32_t position = 0;
    // Entry 1 is at offset 64, so from position 90 its last 10 bytes are file bytes 154 to 163.
    early->Seek(90, &position);
    EXPECT_EQ(ReadAll(*early), Pattern(154, 10));
    // No message is logged, although the file was cut.
    EXPECT_EQ(mMessages.Count(), 0u);
}

} // namespace
