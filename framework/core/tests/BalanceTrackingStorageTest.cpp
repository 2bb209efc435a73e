// Tests of balance-tracking storage: exact lines, truncation, user id, location changes, write failures
#include "core/BalanceTrackingCounters.h"
#include "core/BalanceTrackingRecord.h"
#include "core/BalanceTrackingStorage.h"
#include "core/Conversions.h"
#include "core/Exception.h"

#include "../testing/LogRecorder.h"
#include "../testing/ScopedFileSizeLimit.h"
#include "../testing/UserDataSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vux {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Each test gets a fresh user-data sandbox. The storage files live in the BalanceTracking folder
// under the sandbox location, so these paths follow MoveTo.
class BalanceTrackingStorageTest : public ::testing::Test {
protected:
    fs::path Folder() const { return m_sandbox.GetLocation() / "BalanceTracking"; }
    fs::path DataFile() const { return Folder() / "BalancingData.csv"; }
    fs::path UserIdFile() const { return Folder() / "UserId.txt"; }

    // Builds a record whose line reads table;Count;Integer;<count>;Name;String;Anna.
    static RefCounterPtr<BalanceTrackingRecord> MakeRecord(const std::wstring& table, int count) {
        RefCounterPtr<BalanceTrackingRecord> record(new BalanceTrackingRecord(table));
        record->AddCounter(new IntTrackingCounter(L"Count", count));
        record->AddCounter(new StringTrackingCounter(L"Name", L"Anna"));
        return record;
    }

    test::UserDataSandbox m_sandbox;
};

TEST_F(BalanceTrackingStorageTest, DisabledWritesNothing) {
    // The sandbox's destructor destroys all singletons, so every test starts from a new instance,
    // which is disabled.
    BalanceTrackingStorage& storage = BalanceTrackingStorage::Instance();
    EXPECT_FALSE(storage.IsEnabled());
    // While disabled, records are dropped, no user id is made, and not even the folder is created.
    storage.AddRecord(*MakeRecord(L"global", 1));
    EXPECT_TRUE(storage.GetUserId().IsZero());
    storage.SetEnabled(false);
    storage.AddRecord(*MakeRecord(L"global", 2));
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(BalanceTrackingStorageTest, LinesAreByteExactWithPrefixAndCrLf) {
    test::LogRecorder log;
    BalanceTrackingStorage& storage = BalanceTrackingStorage::Instance();
    storage.SetEnabled(true);
    // The prefix goes in front of each table name, giving Pglobal and Pempty.
    storage.SetTablesPrefix(L"P");

    RefCounterPtr<BalanceTrackingRecord> record(new BalanceTrackingRecord(L"global"));
    record->AddCounter(new IntTrackingCounter(L"Sessions", 3));
    record->AddCounter(new DoubleTrackingCounter(L"Rate", 2.5));
    record->AddCounter(new StringTrackingCounter(L"Player", L"A;B\r\nC\u00e9\u20ac"));
    storage.AddRecord(*record);
    storage.AddRecord(BalanceTrackingRecord(L"empty"));

    // Fields are separated by ';' and lines end with CR LF. In string values, CR and LF each
    // become a blank while a semicolon is kept; é is written as the byte 0xE9 and the euro sign as
    // '?'. A record with no counters is just its table name.
    const std::string expected =
        "Pglobal;Sessions;Integer;3;Rate;Double;2.500000;Player;String;A;B  C\xe9?\r\n"
        "Pempty\r\n";
    EXPECT_EQ(ReadFileBytes(DataFile()), expected);
    EXPECT_TRUE(log.Contains("Add balance tracking record. Table: Pglobal"));
    EXPECT_TRUE(log.Contains("Balance tracking tables prefix: P"));
}

TEST_F(BalanceTrackingStorageTest, FirstRecordOfRunTruncatesLaterOnesAppend) {
    // The first record of a run replaces this leftover content instead of appending to it.
    WriteFileBytes(DataFile(), "left over from the previous run\r\n");
    BalanceTrackingStorage& storage = BalanceTrackingStorage::Instance();
    storage.SetEnabled(true);

    // One counter in two records shows the value it had at each write.
    RefCounterPtr<IntTrackingCounter> shared(new IntTrackingCounter(L"Count", 1));
    BalanceTrackingRecord first(L"level");
    first.AddCounter(shared);
    storage.AddRecord(first);
    // Records hold the counter itself, so each line shows the value it had when that record was
    // written.
    shared->Value = 2;
    BalanceTrackingRecord second(L"global");
    second.AddCounter(shared);
    storage.AddRecord(second);
    EXPECT_EQ(ReadFileBytes(DataFile()), "level;Count;Integer;1\r\nglobal;Count;Integer;2\r\n");

    // After closing, the next record starts the file again.
    storage.CloseFile();
    // After CloseFile the file is truncated again, and first now shows 2 because shared changed.
    storage.AddRecord(first);
    EXPECT_EQ(ReadFileBytes(DataFile()), "level;Count;Integer;2\r\n");
}

TEST_F(BalanceTrackingStorageTest, UserIdPersistsAndIsRecreatedWhenDeleted) {
    test::LogRecorder log;
    Guid first{};
    {
        // Separate instances stand in for separate program runs that share the same UserId.txt.
        BalanceTrackingStorage run;
        run.SetEnabled(true);
        first = run.GetUserId();
        EXPECT_FALSE(first.IsZero());
        // The file holds exactly the GUID text, with no line end.
        EXPECT_EQ(ReadFileBytes(UserIdFile()), WideToUtf8(GuidToString(first)));
        EXPECT_TRUE(log.Contains("Balance tracking enabled. UserId: " + WideToUtf8(GuidToString(first))));
    }
    {
        BalanceTrackingStorage nextRun;
        nextRun.SetEnabled(true);
        EXPECT_EQ(nextRun.GetUserId(), first);
    }
    {
        // Edited by hand on another system: a line end does not spoil the id.
        WriteFileBytes(UserIdFile(), WideToUtf8(GuidToString(first)) + "\r\n");
        BalanceTrackingStorage edited;
        edited.SetEnabled(true);
        EXPECT_EQ(edited.GetUserId(), first);
    }
    fs::remove(UserIdFile());
    {
        // Once the file is deleted, enabling makes a new, different id and writes it.
        BalanceTrackingStorage afterDelete;
        afterDelete.SetEnabled(true);
        const Guid replaced = afterDelete.GetUserId();
        EXPECT_FALSE(replaced.IsZero());
        EXPECT_NE(replaced, first);
        EXPECT_EQ(ReadFileBytes(UserIdFile()), WideToUtf8(GuidToString(replaced)));
    }
    {
        // Read but refused: kept beside before the new id replaces it.
        WriteFileBytes(UserIdFile(), "not a guid");
        // Content that is not a GUID is moved to UserId.txt.bad, a new id is written in its place,
        // and a log line names the .bad path.
        BalanceTrackingStorage garbled;
        garbled.SetEnabled(true);
        EXPECT_EQ(ReadFileBytes(UserIdFile()), WideToUtf8(GuidToString(garbled.GetUserId())));
        EXPECT_EQ(ReadFileBytes(UserIdFile().string() + ".bad"), "not a guid");
        EXPECT_TRUE(log.Contains("The balance-tracking user id file holds what this program refused and is kept as \"" +
                                 UserIdFile().string() + ".bad\""));
    }
}

TEST_F(BalanceTrackingStorageTest, LocationChangeMovesFileAndUserId) {
    BalanceTrackingStorage& storage = BalanceTrackingStorage::Instance();
    storage.SetEnabled(true);
    storage.AddRecord(*MakeRecord(L"global", 1));
    const Guid oldId = storage.GetUserId();
    const fs::path oldFile = DataFile();

    // After the move, the next record opens a new file in the new folder, while the old file keeps
    // its one line. The new folder also gets its own new user id.
    m_sandbox.MoveTo(L"Moved");
    storage.AddRecord(*MakeRecord(L"global", 2));
    EXPECT_EQ(ReadFileBytes(DataFile()), "global;Count;Integer;2;Name;String;Anna\r\n");
    EXPECT_EQ(ReadFileBytes(oldFile), "global;Count;Integer;1;Name;String;Anna\r\n");

    const Guid newId = storage.GetUserId();
    EXPECT_NE(newId, oldId);
    EXPECT_EQ(ReadFileBytes(UserIdFile()), WideToUtf8(GuidToString(newId)));
}

TEST_F(BalanceTrackingStorageTest, UnopenableFileThrowsOnceThenDropsRecords) {
    BalanceTrackingStorage& storage = BalanceTrackingStorage::Instance();
    storage.SetEnabled(true);
    // A directory at the data file's path makes opening the file fail.
    fs::create_directories(DataFile());

    try {
        storage.AddRecord(*MakeRecord(L"global", 1));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(),
                  L"Error opening balance tracking file for writing. Path: " + Utf8ToWide(DataFile().string()));
    }
    // Later records are dropped without an exception, and the directory is left in place.
    EXPECT_NO_THROW(storage.AddRecord(*MakeRecord(L"global", 2)));
    EXPECT_TRUE(fs::is_directory(DataFile()));
}

TEST_F(BalanceTrackingStorageTest, RecordThatCannotBeWrittenIsLoggedNotAdded) {
    BalanceTrackingStorage& storage = BalanceTrackingStorage::Instance();
    storage.SetEnabled(true);
    storage.AddRecord(*MakeRecord(L"global", 1));
    const std::string before = ReadFileBytes(DataFile());

    test::LogRecorder log;
    RefCounterPtr<BalanceTrackingRecord> images(new BalanceTrackingRecord(L"images"));
    images->AddCounter(new BlobTrackingCounter(L"Image", std::vector<std::uint8_t>(100000, 0x5a)));
    {
        // The limit allows the earlier content plus 1000 bytes, far less than the blob's 200000
        // hex digits, so the write fails part-way. The failure is logged rather than thrown, and
        // the record is not reported as added.
        test::ScopedFileSizeLimit limit(before.size() + 1000);
        EXPECT_NO_THROW(storage.AddRecord(*images));
    }
    EXPECT_TRUE(log.Contains("Error writing balance tracking file. Path: "));
    EXPECT_FALSE(log.Contains("Add balance tracking record. Table: images"));

    // Later records are written again.
    storage.AddRecord(*MakeRecord(L"global", 2));
    // The next record is added and logged, so one failed write does not stop the storage.
    EXPECT_TRUE(log.Contains("Add balance tracking record. Table: global"));
}

} // namespace
} // namespace vux
