// Tests of the shared high-score table: descriptions, ranking, the size limit, storage, damaged data and value texts
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/ResourceLoader.h"
#include "core/XmlNode.h"
#include "core/testing/LogRecorder.h"
#include "core/testing/UserDataSandbox.h"
#include "runtime/standard/HighScoresDescription.h"

namespace vux {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;
using Type = HighScoreColumnType;

// Exercises the high-score support through its public entry points: column type names, record
// comparison, table descriptions read from XML settings, insertion into a bounded ranked table,
// storage in the default player's data, and value texts. The fixture writes kSettings and kTexts
// into the sandbox's data folder and sets the module path there, so every HighScoresDescription
// built inside a TEST_F reads these settings. Descriptions either create a table from the store
// with CreateTable or add a record with AddRecord, which rewrites the stored file. Load and
// Describe turn the store back into a compact string that each case compares against; kGameTable
// names the game's own three-column table.
constexpr const wchar_t* kGameTable = L"framework/Screens/HighScores";

// Each element below "Tables" describes one table; the game's own has three columns.
const char kSettings[] =
    "<framework><Screens><HighScores><TableSize>3</TableSize><Type>money, amount, points</Type></HighScores>"
    "</Screens><Tables>"
    "<Points><Type>points</Type></Points>"
    "<Minutes><Type>minutes</Type></Minutes>"
    "<Seconds><Type>seconds</Type></Seconds>"
    "<Money><Type>money</Type></Money>"
    "<Amount><Type>amount</Type></Amount>"
    "<PointsMinutes><Type> points ,minutes</Type></PointsMinutes>"
    "<Two><TableSize>2</TableSize><Type>points</Type></Two>"
    "<TwoTimed><TableSize>2</TableSize><Type>points,minutes</Type></TwoTimed>"
    "<Capitalised><TableSize>4</TableSize><Type>points,Minutes,seconds</Type></Capitalised>"
    "<Unknown><Type>score, time</Type></Unknown>"
    "<Empty/>"
    "<Words><TableSize>ten</TableSize><Type></Type></Words>"
    "<Zero><TableSize>0</TableSize></Zero>"
    "<Negative><TableSize>-3</TableSize></Negative>"
    "</Tables></framework>";

// Sets the points divider to a comma; ValueTexts expects it between each group of three digits, as
// in 1,234,567.
const char kTexts[] = "<framework><PointsDivider>,</PointsDivider></framework>";

// Values are kept exactly as given; padding or cutting them to a table's columns happens only when
// a table takes the record.
HighScoreRecord Record(const wchar_t* name, std::vector<std::int64_t> values) { return {name, std::move(values)}; }

// "Name:1/2 Other:3/4", best first.
std::string Describe(const HighScoresTable& table) {
    // Records are visited in table order, so the string lists ranks from best to worst; an empty
    // table gives an empty string, which several cases expect.
    std::string text;
    for (const HighScoreRecord& record : table.GetRecords()) {
        // A space goes before every record but the first, so the string never starts or ends with
        // one.
        if (!text.empty()) text += ' ';
        // The name is converted as it is, so an empty player name gives a record that starts with
        // the colon, as in ":3".
        text += WideToUtf8(record.PlayerName) + ':';
        for (std::size_t i = 0; i < record.Values.size(); ++i) {
            // Values are joined by slashes, so a record holding {10, 0} shows as 10/0.
            if (i > 0) text += '/';
            text += std::to_string(record.Values[i]);
        }
    }
    return text;
}

// Settings and texts in a data folder, per-user data in a sandbox, English as the language.
class HighScoresTest : public ::testing::Test {
protected:
    // Both XML files are written and the module path set before any test body runs, so every
    // description built in the fixture reads these settings; the module path names an entry inside
    // the data folder where the two files sit.
    HighScoresTest() {
        const fs::path data = m_sandbox.GetRoot() / "data";
        WriteFileBytes(data / "xml" / "framework.xml", kSettings);
        WriteFileBytes(data / "xml" / "text_framework.xml", kTexts);
        OverrideModulePath(Utf8ToWide((data / "Bayvane").string()));
        ResourceLoader::Instance().SetLanguageId(L"EN");
    }
    // Resets the module path to empty once the test ends, so later tests do not go on reading this
    // sandbox's data folder.
    ~HighScoresTest() override { OverrideModulePath(L""); }

    // The store always belongs to the default player, whichever player is active; the wide path is
    // converted to UTF-8 for std::filesystem.
    static fs::path StorePath() {
        return WideToUtf8(
            GetPlayerDataPath(PlayerManager::Instance().GetDefaultPlayer()->GetPlayerData(), L"HighScores"));
    }

    // Overwrites the store with a whole XML document whose root is HighScores around the given
    // record elements; an empty argument leaves a root with no records, which loads as an empty
    // table.
    static void Store(const std::string& records) {
        WriteFileBytes(StorePath(),
                       "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<HighScores>" + records + "</HighScores>");
    }

    // A fresh description and table are built on every call, so the stored file is read again
    // rather than any table the test already holds; Describe dereferences the table, so
    // CreateTable is expected to fill it even when the store is absent or unreadable.
    static std::string Load(const wchar_t* path) {
        RefCounterPtr<HighScoresTable> table;
        HighScoresDescription(path).CreateTable(table);
        return Describe(*table);
    }

    // Returns whatever reference CreatePlayer filled in; the result is not checked here.
    static RefCounterPtr<Player> Create(const std::wstring& name) {
        RefCounterPtr<Player> player;
        PlayerManager::Instance().CreatePlayer(name, player);
        return player;
    }

    // Its root holds both the data folder and the per-user data, so each test starts with no
    // stored table, as MissingStoreStartsEmpty asserts.
    test::UserDataSandbox m_sandbox;
};

// Parsing is exact: a capitalised name, a leading space, an empty name or an unknown word all give
// None.
TEST(HighScoreColumnTypeTest, NamesAreExact) {
    struct Case {
        const wchar_t* name;
        Type type;
    } const cases[] = {
        {L"points", Type::Points}, {L"minutes", Type::Minutes}, {L"seconds", Type::Seconds}, {L"money", Type::Money},
        {L"amount", Type::Amount}, {L"Minutes", Type::None},    {L"POINTS", Type::None},     {L" money", Type::None},
        {L"", Type::None},         {L"time", Type::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHighScoreColumnType(c.name), c.type) << WideToUtf8(c.name);
    }
    // The codes 7 and 9, used below as unknown types, lie outside the range pinned here from
    // Points at 0 to Amount at 4, with None at -1.
    EXPECT_EQ(static_cast<int>(Type::Points), 0);
    EXPECT_EQ(static_cast<int>(Type::Amount), 4);
    EXPECT_EQ(static_cast<int>(Type::None), -1);
}

TEST(CompareHighScoreRecordsTest, ColumnByColumn) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Comparing kMax with kMin checks that the result does not come from subtracting one value
    // from the other, since that difference would overflow int64.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* what;
        std::vector<Type> types;
        std::vector<std::int64_t> a, b;
        // expected is -1 when a ranks above b, 0 on a tie and 1 when a ranks below; it must be one
        // of these exactly so that negating it gives the swapped result.
        int expected;
    } const cases[] = {
        {"points: higher first", {Type::Points}, {120}, {90}, -1},
        {"money: higher first", {Type::Money}, {90}, {120}, 1},
        {"amount: higher first", {Type::Amount}, {7}, {6}, -1},
        {"minutes: lower first", {Type::Minutes}, {90}, {120}, -1},
        {"seconds: lower first", {Type::Seconds}, {121}, {120}, 1},
        {"equal", {Type::Points}, {5}, {5}, 0},
        {"money above 2^31", {Type::Money}, {3000000000}, {2147483647}, -1},
        {"signed values", {Type::Points}, {-1}, {0}, 1},
        {"extremes do not overflow", {Type::Points}, {kMax}, {kMin}, -1},
        {"first column decides", {Type::Points, Type::Minutes}, {11, 500}, {10, 90}, -1},
        {"later column breaks a tie", {Type::Points, Type::Minutes}, {10, 120}, {10, 90}, 1},
        {"untyped column takes no part", {Type::None, Type::Points}, {1, 5}, {9, 4}, -1},
        {"unknown code takes no part", {static_cast<Type>(7), Type::Points}, {1, 4}, {9, 4}, 0},
        {"a lacks a value", {Type::Points}, {}, {5}, 1},
        {"b lacks a value", {Type::Minutes}, {5}, {}, -1},
        {"both lack it", {Type::Points, Type::Points}, {3}, {3}, 0},
        {"values past the columns count for nothing", {Type::Points}, {3, 1}, {3, 9}, 0},
        {"no columns", {}, {1}, {2}, 0},
    };
    // Each case is checked both ways round, so swapping a and b must negate the result. Worked
    // example: with Points then Minutes, {10, 120} against {10, 90} ties on points and loses on
    // minutes, because the lower time ranks first, giving 1. A value that is absent ranks below a
    // present one whatever the column's direction. None and unknown codes skip their column, and
    // values past the last column are ignored.
    for (const Case& c : cases) {
        const HighScoreRecord a = Record(L"A", c.a);
        const HighScoreRecord b = Record(L"B", c.b);
        EXPECT_EQ(CompareHighScoreRecords(a, b, c.types), c.expected) << c.what;
        EXPECT_EQ(CompareHighScoreRecords(b, a, c.types), -c.expected) << c.what << " (swapped)";
    }
}

// A TableSize that is absent or not a number falls back to 10, and sizes of 0 or below become 1.
// Type lists are split on commas with spaces trimmed, unknown names (the capitalised Minutes among
// them) are dropped, and a list left empty becomes a single points column.
TEST_F(HighScoresTest, DescriptionsFromTheSettings) {
    struct Case {
        const wchar_t* path;
        int tableSize;
        std::vector<Type> types;
    } const cases[] = {
        {kGameTable, 3, {Type::Money, Type::Amount, Type::Points}},
        {L"framework/Tables/PointsMinutes", 10, {Type::Points, Type::Minutes}},
        {L"framework/Tables/Capitalised", 4, {Type::Points, Type::Seconds}},
        {L"framework/Tables/Unknown", 10, {Type::Points}},
        {L"framework/Tables/Empty", 10, {Type::Points}},
        {L"framework/Tables/Words", 10, {Type::Points}},
        {L"framework/Tables/Zero", 1, {Type::Points}},
        {L"framework/Tables/Negative", 1, {Type::Points}},
    };
    for (const Case& c : cases) {
        const HighScoresDescription description(c.path);
        EXPECT_EQ(description.GetTableSize(), c.tableSize) << WideToUtf8(c.path);
        EXPECT_EQ(description.GetColumnTypes(), c.types) << WideToUtf8(c.path);
    }
    // A table path with no element in the settings throws, as does a path outside the framework
    // settings altogether.
    EXPECT_THROW(HighScoresDescription(L"framework/Tables/Missing"), Exception);
    EXPECT_THROW(HighScoresDescription(L"nosuchfile/Tables"), Exception);
}

TEST_F(HighScoresTest, InsertKeepsRankAndSize) {
    struct Step {
        HighScoreRecord record;
        bool accepted;
    };
    struct Case {
        const char* what;
        const wchar_t* path;
        std::vector<Step> steps;
        const char* expected;
    };
    // Rules these cases pin down: a new record goes above every record it ties with, unless the
    // first record it ties with has the same, case-sensitive name; that insert counts as a repeat,
    // changes nothing and still returns true. A full table drops its last record to make room,
    // refuses a record ranking below the last, and lets a record tying with the last replace it.
    const Case cases[] = {
        {"points: higher first",
         L"framework/Tables/Points",
         {{Record(L"A", {90}), true}, {Record(L"B", {120}), true}, {Record(L"C", {100}), true}},
         "B:120 C:100 A:90"},
        {"minutes: lower first",
         L"framework/Tables/Minutes",
         {{Record(L"A", {120}), true}, {Record(L"B", {90}), true}, {Record(L"C", {100}), true}},
         "B:90 C:100 A:120"},
        {"seconds: lower first",
         L"framework/Tables/Seconds",
         {{Record(L"A", {120}), true}, {Record(L"B", {90}), true}},
         "B:90 A:120"},
        {"money: higher first, beyond 32 bits",
         L"framework/Tables/Money",
         {{Record(L"A", {2147483647}), true}, {Record(L"B", {3000000000}), true}, {Record(L"C", {-5}), true}},
         "B:3000000000 A:2147483647 C:-5"},
        {"amount: higher first",
         L"framework/Tables/Amount",
         {{Record(L"A", {1}), true}, {Record(L"B", {2}), true}},
         "B:2 A:1"},
        {"a tie goes above",
         L"framework/Tables/Points",
         {{Record(L"A", {100}), true}, {Record(L"B", {100}), true}, {Record(L"C", {100}), true}},
         "C:100 B:100 A:100"},
        {"the same player tying is a repeat",
         L"framework/Tables/Points",
         {{Record(L"A", {100}), true}, {Record(L"A", {100}), true}},
         "A:100"},
        {"letter case makes another player",
         L"framework/Tables/Points",
         {{Record(L"A", {100}), true}, {Record(L"a", {100}), true}},
         "a:100 A:100"},
        {"only the first tie is tested for a repeat",
         L"framework/Tables/Points",
         {{Record(L"A", {100}), true}, {Record(L"B", {100}), true}, {Record(L"A", {100}), true}},
         "A:100 B:100 A:100"},
        {"a later column breaks ties",
         L"framework/Tables/PointsMinutes",
         {{Record(L"A", {10, 120}), true}, {Record(L"B", {10, 90}), true}, {Record(L"C", {11, 500}), true}},
         "C:11/500 B:10/90 A:10/120"},
        {"values are padded and cut to the columns",
         L"framework/Tables/PointsMinutes",
         {{Record(L"A", {10}), true}, {Record(L"B", {20, 30, 40}), true}},
         "B:20/30 A:10/0"},
        {"the worst record drops out of a full table",
         L"framework/Tables/Two",
         {{Record(L"A", {1}), true}, {Record(L"B", {2}), true}, {Record(L"C", {3}), true}},
         "C:3 B:2"},
        {"a full table refuses a record below its last",
         L"framework/Tables/Two",
         {{Record(L"A", {5}), true}, {Record(L"B", {3}), true}, {Record(L"C", {2}), false}},
         "A:5 B:3"},
        {"a tie with the last of a full table replaces it",
         L"framework/Tables/Two",
         {{Record(L"A", {5}), true}, {Record(L"B", {3}), true}, {Record(L"C", {3}), true}},
         "A:5 C:3"},
        {"a repeat of the last of a full table changes nothing",
         L"framework/Tables/Two",
         {{Record(L"A", {5}), true}, {Record(L"B", {3}), true}, {Record(L"B", {3}), true}},
         "A:5 B:3"},
        {"a full table judges a short record before padding it",
         L"framework/Tables/TwoTimed",
         {{Record(L"A", {5, 0}), true},
          {Record(L"B", {5, 0}), true},
          {Record(L"C", {5}), false},
          {Record(L"D", {5, 0}), true}},
         "D:5/0 B:5/0"},
        {"a short record in a table with room is padded",
         L"framework/Tables/TwoTimed",
         {{Record(L"A", {5, 0}), true}, {Record(L"C", {5}), true}},
         "C:5/0 A:5/0"},
    };
    // Each case starts from a fresh table sized by its own description, and that same size bounds
    // the count after every step.
    for (const Case& c : cases) {
        const HighScoresDescription description(c.path);
        HighScoresTable table(description, description.GetTableSize());
        for (const Step& step : c.steps) {
            // Insert returns false only when the record does not get in; a repeat that changes
            // nothing still returns true.
            EXPECT_EQ(table.Insert(step.record), step.accepted) << c.what << ": " << WideToUtf8(step.record.PlayerName);
            EXPECT_LE(table.GetRecordCount(), static_cast<std::size_t>(description.GetTableSize())) << c.what;
        }
        EXPECT_EQ(Describe(table), c.expected) << c.what;
    }
}

TEST_F(HighScoresTest, GetRecordCopiesOrLeavesTheOutRecord) {
    const HighScoresDescription description(L"framework/Tables/Points");
    HighScoresTable table(description, description.GetTableSize());
    table.Insert(Record(L"A", {1}));
    table.Insert(Record(L"B", {2}));

    HighScoreRecord out = Record(L"untouched", {42});
    // Indexes run from 0 in rank order, so index 0 is B with 2 and index 1 is A, the lower record.
    ASSERT_TRUE(table.GetRecord(1, out));
    EXPECT_EQ(out.PlayerName, L"A");
    EXPECT_EQ(out.Values, std::vector<std::int64_t>{1});

    // out is reset first so the check shows that a failed call leaves it exactly as it was,
    // neither cleared nor overwritten.
    out = Record(L"untouched", {42});
    EXPECT_FALSE(table.GetRecord(2, out));
    EXPECT_EQ(out.PlayerName, L"untouched");
    EXPECT_EQ(out.Values, std::vector<std::int64_t>{42});
}

// A size of 0 (or below) keeps the best record alone, read, inserted and stored like any table of one.
TEST_F(HighScoresTest, TablesOfSizeZeroOrBelowKeepOneRecord) {
    const HighScoresDescription description(L"framework/Tables/Points");
    for (const int size : {0, -4}) {
        // A size given to the table directly is raised to 1 in the same way as one read from the
        // settings.
        HighScoresTable table(description, size);
        EXPECT_EQ(table.GetTableSize(), 1u) << size;
        EXPECT_TRUE(table.Insert(Record(L"A", {1}))) << size;
        EXPECT_TRUE(table.Insert(Record(L"B", {3}))) << size;
        // C with 2 ranks below B, the only record, so the full one-record table refuses it.
        EXPECT_FALSE(table.Insert(Record(L"C", {2}))) << size;
        EXPECT_EQ(Describe(table), "B:3") << size;
    }

    Store(
        "<Record1><Player>A</Player><Score1>1</Score1></Record1>"
        "<Record2><Player>B</Player><Score1>5</Score1></Record2>");
    // Reading stops after as many stored records as the table holds, before any ranking, so
    // Record2, though better, is never seen.
    EXPECT_EQ(Load(L"framework/Tables/Zero"), "A:1") << "only Record1 is read";
    // C with 7 outranks A and pushes it out of the one-record table, and saving writes only that
    // table, so C is all the store then holds.
    HighScoresDescription(L"framework/Tables/Zero").AddRecord(Record(L"C", {7}));
    EXPECT_EQ(Load(L"framework/Tables/Points"), "C:7");
}

// Every player's records land in the default player's one table, in the
// stored form, compressed or not.
TEST_F(HighScoresTest, OneTableForAllPlayers) {
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        // Removing the store gives each pass an empty table, so records from the plain pass do not
        // carry into the compressed one.
        fs::remove(StorePath());
        PlayerManager& players = PlayerManager::Instance();
        players.SetCompressionEnabled(compressed);
        const RefCounterPtr<Player> ann = Create(compressed ? L"Ann2" : L"Ann");
        const RefCounterPtr<Player> bob = Create(compressed ? L"Bob2" : L"Bob");
        const HighScoresDescription description(kGameTable);

        // The active player changes between adds, yet every record lands in the one store, and
        // neither created player gets a HighScores entry of its own.
        players.SetActivePlayer(ann);
        // Values follow kGameTable's columns money, amount and points; money decides the ranking,
        // so Bob's 3000000000 heads the table above Ann's 2147483647, and Cy's -20 comes last.
        description.AddRecord(Record(L"Ann", {2147483647, 12, 300}));
        players.SetActivePlayer(bob);
        description.AddRecord(Record(L"Bob", {3000000000, 9, 100}));
        description.AddRecord(Record(L"Cy", {-20, 40, 5}));

        EXPECT_FALSE(PlayerDataExists(*ann, L"HighScores"));
        EXPECT_FALSE(PlayerDataExists(*bob, L"HighScores"));
        ASSERT_TRUE(fs::exists(StorePath()));
        // A compressed store begins with the bytes vuxpd and a plain one does not; rfind from
        // position 0 looks only at the start.
        EXPECT_EQ(ReadFileBytes(StorePath()).rfind("vuxpd", 0) == 0, compressed);

        RefCounterPtr<XmlNode> root;
        LoadPlayerData(players.GetDefaultPlayer()->GetPlayerData(), L"HighScores", root);
        EXPECT_EQ(root->GetName(), L"HighScores");
        // Records are stored as Record1, Record2 and on in rank order, each with a Player and one
        // ScoreN per column numbered from 1, and values are written as plain decimals without the
        // divider.
        EXPECT_EQ(root->GetChildText(L"Record1/Player", L""), L"Bob");
        EXPECT_EQ(root->GetChildText(L"Record1/Score1", L""), L"3000000000");
        EXPECT_EQ(root->GetChildText(L"Record1/Score2", L""), L"9");
        EXPECT_EQ(root->GetChildText(L"Record1/Score3", L""), L"100");
        EXPECT_EQ(root->GetChildText(L"Record2/Player", L""), L"Ann");
        EXPECT_EQ(root->GetChildText(L"Record3/Player", L""), L"Cy");
        EXPECT_EQ(root->GetChildText(L"Record3/Score1", L""), L"-20");
        bool missing = false;
        // The third argument reports an absent child: three columns give no Score4, and three
        // records give no Record4.
        root->GetChildText(L"Record1/Score4", L"", &missing);
        EXPECT_TRUE(missing);
        root->GetChildText(L"Record4", L"", &missing);
        EXPECT_TRUE(missing);

        players.SetActivePlayer(players.GetDefaultPlayer());
        // Loading as the default player gives back the same ranking checked element by element
        // above, in both passes.
        EXPECT_EQ(Load(kGameTable), "Bob:3000000000/9/100 Ann:2147483647/12/300 Cy:-20/40/5");
    }
}

TEST_F(HighScoresTest, TheStoredTableIsRankedAndCutOnLoading) {
    // Out of order, a repeat and more records than the table keeps.
    Store(
        "<Record1><Player>A</Player><Score1>1</Score1></Record1>"
        "<Record2><Player>B</Player><Score1>5</Score1></Record2>"
        "<Record3><Player>B</Player><Score1>5</Score1></Record3>"
        "<Record4><Player>C</Player><Score1>9</Score1></Record4>"
        "<Record5><Player>D</Player><Score1>7</Score1></Record5>");
    // Size 10 takes all five stored records, ranks them and drops the second B as a repeat: C 9, D
    // 7, B 5, A 1.
    EXPECT_EQ(Load(L"framework/Tables/Points"), "C:9 D:7 B:5 A:1");
    // Size 2 reads only Record1 and Record2 before ranking, so C and D never enter the table.
    EXPECT_EQ(Load(L"framework/Tables/Two"), "B:5 A:1");

    // A record that does not get in still rewrites the store from the table as loaded.
    HighScoresDescription(L"framework/Tables/Two").AddRecord(Record(L"E", {0}));
    // E with 0 ranks below A in the full two-record table and is refused, yet the store now holds
    // only B and A, the two records that table loaded.
    EXPECT_EQ(Load(L"framework/Tables/Points"), "B:5 A:1");
}

TEST_F(HighScoresTest, DamagedRecordsEndTheReading) {
    struct Case {
        const char* what;
        std::string records;
        const char* expected;
        const char* logged; // empty when nothing is logged
    } const cases[] = {
        {"the end of the records",
         "<Record1><Player>A</Player><Score1>3</Score1></Record1>"
         "<Record3><Player>C</Player><Score1>1</Score1></Record3>",
         "A:3", ""},
        {"a record without its player",
         "<Record1><Player>A</Player><Score1>3</Score1></Record1>"
         "<Record2><Score1>2</Score1></Record2>"
         "<Record3><Player>C</Player><Score1>1</Score1></Record3>",
         "A:3", "Record2 has no player"},
        {"a missing score",
         "<Record1><Player>A</Player><Score1>3</Score1></Record1>"
         "<Record2><Player>B</Player></Record2>"
         "<Record3><Player>C</Player><Score1>1</Score1></Record3>",
         "A:3", "Record2/Score1 is missing or not a number"},
        {"a score that is not a number",
         "<Record1><Player>A</Player><Score1>3</Score1></Record1>"
         "<Record2><Player>B</Player><Score1>many</Score1></Record2>"
         "<Record3><Player>C</Player><Score1>1</Score1></Record3>",
         "A:3", "Record2/Score1 is missing or not a number"},
        {"an empty player name is a name", "<Record1><Player></Player><Score1>3</Score1></Record1>", ":3", ""},
        {"no records", "", "", ""},
    };
    // A gap in the numbering ends the reading without a warning. A record without its Player, or
    // with a score that is absent or not a number, ends it with a warning naming that record.
    // Either way the records read before that point stay.
    for (const Case& c : cases) {
        Store(c.records);
        test::LogRecorder log;
        EXPECT_EQ(Load(L"framework/Tables/Points"), c.expected) << c.what;
        // Cases with nothing to log must produce no warning of any kind.
        if (*c.logged != '\0') {
            EXPECT_TRUE(log.Contains(std::string("(Warning) High scores: ") + c.logged)) << c.what;
            // The warning must also carry the store's path, so the damaged file can be found.
            EXPECT_TRUE(log.Contains(StorePath().string())) << c.what;
        } else {
            EXPECT_FALSE(log.Contains("(Warning)")) << c.what;
        }
    }

    // What was read before the damage is all the next save keeps.
    Store(
        "<Record1><Player>A</Player><Score1>3</Score1></Record1>"
        "<Record2><Player>B</Player><Score1>x</Score1></Record2>"
        "<Record3><Player>C</Player><Score1>1</Score1></Record3>");
    // D with 2 goes below A; B and C, which come after the bad Record2, are not in the rewritten
    // store.
    HighScoresDescription(L"framework/Tables/Points").AddRecord(Record(L"D", {2}));
    EXPECT_EQ(Load(L"framework/Tables/Points"), "A:3 D:2");
}

// Records the reading drops from a well-formed table are not lost at the next record's write: the table as it stood
// is kept beside as "HighScores.dat.bad", named in the log, before the new one replaces it. A table read whole is
// written over as ever.
TEST_F(HighScoresTest, ATableWithRefusedRecordsIsKeptBesideBeforeTheNextRecordIsWritten) {
    const std::string first = "<Record1><Player>A</Player><Score1>3</Score1></Record1>";
    const std::string third = "<Record3><Player>C</Player><Score1>1</Score1></Record3>";
    struct Case {
        const char* what;
        std::string records;
        const char* after; // the table once D has scored 2
        bool kept;
    } const cases[] = {
        {"a record without its player", first + "<Record2><Score1>2</Score1></Record2>" + third, "A:3 D:2", true},
        {"a missing score", first + "<Record2><Player>B</Player></Record2>" + third, "A:3 D:2", true},
        {"a score that is not a number", first + "<Record2><Player>B</Player><Score1>many</Score1></Record2>" + third,
         "A:3 D:2", true},
        {"read whole", first + "<Record2><Player>B</Player><Score1>2</Score1></Record2>" + third, "A:3 B:2 D:2 C:1",
         false},
    };
    // The copy's name is the store path with ".bad" appended, so it sits beside the store.
    fs::path copy = StorePath();
    copy += ".bad";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing any copy left by the previous case lets each case test on its own whether a
        // copy is made.
        fs::remove(copy);
        Store(c.records);
        // The bytes as stored before the add, which the copy must match exactly.
        const std::string refused = ReadFileBytes(StorePath());
        test::LogRecorder log;
        HighScoresDescription(L"framework/Tables/Points").AddRecord(Record(L"D", {2}));
        EXPECT_EQ(Load(L"framework/Tables/Points"), c.after);
        // Only a table that lost records while being read is copied aside; one read whole is
        // overwritten without a copy.
        EXPECT_EQ(fs::exists(copy), c.kept);
        if (!c.kept) continue;
        EXPECT_EQ(ReadFileBytes(copy), refused);
        EXPECT_TRUE(
            log.Contains("The high-score table holds what this program refused and is kept as \"" + copy.string()))
            << "the log names the copy";
    }
}

TEST_F(HighScoresTest, MissingStoreStartsEmpty) {
    ASSERT_FALSE(fs::exists(StorePath()));
    // With nothing stored, loading gives an empty table and writes no file; the file first appears
    // when AddRecord saves.
    EXPECT_EQ(Load(kGameTable), "");
    EXPECT_FALSE(fs::exists(StorePath()));
    HighScoresDescription(kGameTable).AddRecord(Record(L"A", {1, 2, 3}));
    EXPECT_EQ(Load(kGameTable), "A:1/2/3");
}

TEST_F(HighScoresTest, UnreadableStoreIsSetAsideAndStartsEmpty) {
    const std::string damaged = "<HighScores><Record1><Player>A</Pla";
    // The content stops partway through an element, so it cannot be parsed as XML; loading it logs
    // an error and starts from an empty table.
    WriteFileBytes(StorePath(), damaged);
    test::LogRecorder log;
    EXPECT_EQ(Load(kGameTable), "");
    EXPECT_TRUE(log.Contains("(Error) Player data cannot be read"));

    HighScoresDescription(kGameTable).AddRecord(Record(L"B", {4, 5, 6}));
    EXPECT_EQ(Load(kGameTable), "B:4/5/6");
    fs::path aside = StorePath();
    aside += ".bad";
    // The next add writes a fresh store and leaves the unparsable bytes, unchanged, in the ".bad"
    // file beside it.
    EXPECT_EQ(ReadFileBytes(aside), damaged);
}

TEST_F(HighScoresTest, FailedSaveKeepsTheStoredTable) {
    const HighScoresDescription description(kGameTable);
    EXPECT_TRUE(description.AddRecord(Record(L"A", {1, 2, 3})));
    // The bytes of the good store, compared again after the failed save.
    const std::string stored = ReadFileBytes(StorePath());

    // A folder where the temporary file would go makes the save fail.
    fs::path temporary = StorePath();
    temporary += ".tmp";
    // The child folder keeps the blocking folder from being empty where the temporary file would
    // be written.
    fs::create_directories(temporary / "blocker");

    test::LogRecorder log;
    bool added = true;
    std::wstring reason;
    // AddRecord reports the failure by returning false and filling reason, which names the
    // temporary path, rather than by throwing, and the stored bytes stay as they were.
    EXPECT_NO_THROW(added = description.AddRecord(Record(L"B", {9, 9, 9}), &reason));
    EXPECT_FALSE(added) << "the caller learns that the record is not stored";
    EXPECT_NE(reason.find(temporary.wstring()), std::wstring::npos) << WideToUtf8(reason);
    EXPECT_TRUE(log.Contains("(Error) High scores are not saved"));
    EXPECT_EQ(ReadFileBytes(StorePath()), stored);

    // Table Save fails the same way while the folder stands and succeeds once it is removed; the
    // table holds B, inserted in memory, above A, read from the store.
    RefCounterPtr<HighScoresTable> table;
    description.CreateTable(table);
    table->Insert(Record(L"B", {9, 9, 9}));
    EXPECT_FALSE(table->Save(description));
    fs::remove_all(temporary);
    EXPECT_TRUE(table->Save(description));
    EXPECT_EQ(Load(kGameTable), "B:9/9/9 A:1/2/3");
}

// The stored scores follow the description used for saving: a narrower one drops columns, a wider one writes zeros.
TEST_F(HighScoresTest, SavedColumnsFollowTheDescription) {
    HighScoresDescription(kGameTable).AddRecord(Record(L"A", {7, 8, 9}));
    // Saving through the two-column description writes only Score1 and Score2: B's absent minutes
    // become 0 and A's third value is dropped.
    HighScoresDescription(L"framework/Tables/PointsMinutes").AddRecord(Record(L"B", {1}));
    RefCounterPtr<XmlNode> root;
    LoadPlayerData(PlayerManager::Instance().GetDefaultPlayer()->GetPlayerData(), L"HighScores", root);
    EXPECT_EQ(root->GetChildText(L"Record1/Score2", L""), L"8");
    EXPECT_EQ(root->GetChildText(L"Record2/Score2", L""), L"0");
    bool missing = false;
    root->GetChildText(L"Record1/Score3", L"", &missing);
    EXPECT_TRUE(missing);

    const HighScoresDescription wide(kGameTable);
    RefCounterPtr<HighScoresTable> table;
    HighScoresDescription(L"framework/Tables/Points").CreateTable(table);
    // Read through the one-column Points description, the table holds only the first value of each
    // record.
    ASSERT_EQ(Describe(*table), "A:7 B:1");
    // Saving with the three-column description writes zeros for the two columns the table lacks.
    ASSERT_TRUE(table->Save(wide));
    EXPECT_EQ(Load(kGameTable), "A:7/0/0 B:1/0/0");
}

TEST_F(HighScoresTest, ValueTexts) {
    struct Case {
        Type type;
        std::int64_t value;
        const wchar_t* expected;
    } const cases[] = {
        {Type::Minutes, 125, L"2:05"},
        {Type::Minutes, 59, L"0:59"},
        {Type::Minutes, 3600, L"60:00"},
        {Type::Minutes, 0, L"0:00"},
        {Type::Minutes, 61, L"1:01"},
        {Type::Minutes, 6000000, L"100000:00"},
        {Type::Minutes, -65, L"-1:05"},
        {Type::Minutes, -30, L"-0:30"},
        {Type::Minutes, std::numeric_limits<std::int64_t>::min(), L"-153722867280912930:08"},
        {Type::Points, 1234567, L"1,234,567"},
        {Type::Points, -1500, L"-1,500"},
        {Type::Seconds, 1500, L"1,500"},
        {Type::Amount, 12, L"12"},
        {Type::None, 1000, L"1,000"},
        {static_cast<Type>(9), 1000, L"1,000"},
        {Type::Money, 3000000000, L"$3,000,000,000"},
        {Type::Money, 1500, L"$1,500"},
        {Type::Money, -1500, L"$-1,500"},
    };
    // Minutes values are seconds shown as minutes and two-digit seconds with no hour rollover, and
    // a negative value gets one minus sign before the whole text; even the smallest int64 formats,
    // as 153722867280912930 minutes and 8 seconds. Seconds, Points, None and unknown codes use the
    // comma divider every three digits, and Money puts a dollar sign before any minus sign, as in
    // $-1,500.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatHighScoreValue(c.type, c.value), c.expected) << static_cast<int>(c.type) << " " << c.value;
    }
}

} // namespace
} // namespace vux
