// Tests of the game's balance records: nothing while off, level-end counters, snapshots, global record
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/BalanceTrackingStorage.h"
#include "core/Conversions.h"
#include "model/base/BalanceTrackerImage.h"
#include "model/base/GlobalBalanceTracker.h"
#include "model/level/LevelBalanceTracker.h"
#include "model/testing/GameTest.h"

namespace CityCore {
namespace {

// An image with three fixed bytes, passed to WriteLevelRecord so that the images line can be
// checked.
class SnapshotImage : public BalanceTrackerImage {
public:
    std::wstring GetFileType() const override { return L"jpeg"; }
    const std::vector<std::uint8_t>& GetData() const override { return m_data; }

private:
    std::vector<std::uint8_t> m_data{0xFF, 0xD8, 0x01};
};

// One record line cut into its table and name/type/value triples.
struct Line {
    std::string table;
    std::vector<std::string> names;
    std::vector<std::string> values;

    // Looks a value up by its name, returning a "<missing name>" marker instead of an empty
    // string, so a failed expectation shows which field was absent.
    std::string Value(const std::string& name) const {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return values[i];
        return "<missing " + name + ">";
    }
};

class BalanceTrackerTest : public test::GameTest {
protected:
    // Reads the record file back one line at a time. Fields are split on ';'. The first field is
    // the table, and the rest are read as name/type/value triples, of which only the name and
    // value are kept.
    std::vector<Line> ReadLines() const {
        vux::BalanceTrackingStorage::Instance().CloseFile();
        std::ifstream in(vux::WideToUtf8(vux::GetBalancingDataPath()), std::ios::binary);
        std::vector<Line> lines;
        std::string text;
        while (std::getline(in, text)) {
            // Strips the carriage return from lines that end in CRLF.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            std::vector<std::string> fields;
            std::stringstream stream(text);
            std::string field;
            while (std::getline(stream, field, ';')) fields.push_back(field);
            // getline drops an empty field after a trailing ';', so one is added back to keep an
            // empty last value in its triple.
            if (text.back() == ';') fields.emplace_back();
            Line line;
            line.table = fields.empty() ? "" : fields[0];
            // A triple is taken while at least its name and type are present; a missing value
            // reads as "". For example, the fields {level, Time, t, v} yield Time = v.
            for (std::size_t i = 1; i + 2 < fields.size() + 1 && i + 2 <= fields.size(); i += 3) {
                line.names.push_back(fields[i]);
                line.values.push_back(i + 2 < fields.size() ? fields[i + 2] : "");
            }
            lines.push_back(line);
        }
        return lines;
    }
    static bool FileExists() { return std::ifstream(vux::WideToUtf8(vux::GetBalancingDataPath())).good(); }
};

// With tracking left off, neither writer creates the file, and no user id is assigned.
TEST_F(BalanceTrackerTest, NothingIsWrittenWhileTrackingIsOff) {
    vux::RefCounterPtr<PlayCity> city = NewCity();
    SnapshotImage image;
    LevelBalanceTracker::Instance().WriteLevelRecord(&image, LevelBalanceTracker::ConclusionSolved, *city);
    GlobalBalanceTracker::Get().WriteGlobalRecord();
    EXPECT_FALSE(FileExists());
    EXPECT_TRUE(vux::BalanceTrackingStorage::Instance().GetUserId().IsZero());
}

TEST_F(BalanceTrackerTest, ALevelEndWritesItsCountersInOrder) {
    WriteLevels(3, {{1, test::LevelSetup{1000, "", ""}}});
    WriteProject("<BankAccount>500</BankAccount>", "<TaxPercentRate>10</TaxPercentRate>");
    vux::BalanceTrackingStorage::Instance().SetEnabled(true);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    AddFinished(*city->GetCityModel(), L"hut", {2, 2});
    city->GetCityModel()->AddBuilding(Info(L"inn"), IntPair{6, 2});
    DropCityGoals(*city);
    city->GetBankAccount()->SetBalance(1500, nullptr);
    city->UpdateCity(2.0f);
    // Guards that the single update really ended the level as solved before the record is read.
    ASSERT_TRUE(city->GetLevel()->LevelSolved);

    LevelBalanceTracker::Instance().WriteLevelRecord(nullptr, LevelBalanceTracker::ConclusionSolved, *city);
    std::vector<Line> lines = ReadLines();
    ASSERT_EQ(1u, lines.size());
    const Line& level = lines[0];
    EXPECT_EQ("level", level.table);
    // The column order is fixed: the shared columns first, then one Build_ column per building
    // type in factory order, then Upgrade, Demolish and Closed, one Closed_ column per type, and
    // finally the CM columns.
    std::vector<std::string> expected = {
        "Time",       "UserId",        "PlayerName",      "Counter",         "Number",
        "Conclusion", "ImageId",       "GoalGuestsCount", "GoalBankAccount", "GoalAttractivity",
        "LevelTime",  "LevelDuration", "OpenedTodo",      "Profit",          "BankAccount",
        "Tax",        "Bonus",         "Total",           "BuildLicense",    "ExpertPoint",
        "GuestCount", "Capacity",      "RelaxCapacity",   "Attractivity",    "Occupancy",
        "Build"};
    for (const auto& type : BuildingInfoFactory::Instance().GetAll())
        expected.push_back("Build_" + vux::WideToUtf8(type->InternalName));
    expected.insert(expected.end(), {"Upgrade", "Demolish", "Closed"});
    for (const auto& type : BuildingInfoFactory::Instance().GetAll())
        expected.push_back("Closed_" + vux::WideToUtf8(type->InternalName));
    expected.insert(expected.end(), {"CM", "CMAccepted", "CMOverdue", "CMTime"});
    EXPECT_EQ(expected, level.names);

    EXPECT_EQ("1", level.Value("Conclusion"));
    EXPECT_EQ("", level.Value("ImageId"));
    // The hut's profit pays a bonus for the days left, then 10% tax.
    const long long bonus = std::stoll(level.Value("Bonus"));
    const long long tax = std::stoll(level.Value("Tax"));
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(bonus, std::stoll(level.Value("Profit")) * 19);
    EXPECT_EQ((1500 + bonus) / 10, tax);
    EXPECT_EQ("1500", level.Value("BankAccount"));
    EXPECT_EQ(1500 + bonus - tax, std::stoll(level.Value("Total")));
    // Two buildings were placed, but only the finished hut is expected to count as built.
    EXPECT_EQ("1", level.Value("Build"));
    EXPECT_EQ("1", level.Value("Build_hut"));
    EXPECT_EQ("0", level.Value("Build_hotel"));
    EXPECT_EQ(vux::WideToUtf8(vux::GuidToString(vux::BalanceTrackingStorage::Instance().GetUserId())),
              level.Value("UserId"));
}

// The level record comes first, followed by an images line. The shared id links the two.
TEST_F(BalanceTrackerTest, ASnapshotFollowsWithTheSameId) {
    vux::BalanceTrackingStorage::Instance().SetEnabled(true);
    vux::RefCounterPtr<PlayCity> city = NewCity();
    SnapshotImage image;
    LevelBalanceTracker::Instance().WriteLevelRecord(&image, LevelBalanceTracker::ConclusionRestarted, *city);
    std::vector<Line> lines = ReadLines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("images", lines[1].table);
    EXPECT_EQ((std::vector<std::string>{"Id", "Type", "Data"}), lines[1].names);
    EXPECT_FALSE(lines[0].Value("ImageId").empty());
    EXPECT_EQ(lines[0].Value("ImageId"), lines[1].Value("Id"));
    EXPECT_EQ("jpeg", lines[1].Value("Type"));
    // The image bytes are written as lowercase hex with a 0x prefix.
    EXPECT_EQ("0xffd801", lines[1].Value("Data"));
    // An empty city: no capacity, so no occupancy.
    EXPECT_EQ("0.000000", lines[0].Value("Occupancy"));
    EXPECT_EQ("0", lines[0].Value("Profit"));
}

TEST_F(BalanceTrackerTest, TheGlobalRecordAndASafePlayerName) {
    vux::BalanceTrackingStorage::Instance().SetEnabled(true);
    GlobalBalanceTracker& tracker = GlobalBalanceTracker::Get();
    // The Sessions column is expected to show this counter's value.
    tracker.plays->Value = 2;
    tracker.CountPainting(ColorBlue);
    // After counting one blue painting and one with the value 7, the record still has five color
    // columns, and Color_blue reads 1.
    tracker.CountPainting(static_cast<BuildingColor>(7));
    tracker.WriteGlobalRecord();
    std::vector<Line> lines = ReadLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(
        (std::vector<std::string>{"Time", "UserId", "PlayerName", "GameTime", "Sessions", "DemolishMode", "Snapshot",
                                  "Color_purple", "Color_red", "Color_yellow", "Color_green", "Color_blue"}),
        lines[0].names);
    EXPECT_EQ("2", lines[0].Value("Sessions"));
    EXPECT_EQ("1", lines[0].Value("Color_blue"));

    // Names are typed by players: separators and line breaks must not split
    // the record, and other scripts arrive as UTF-8.
    EXPECT_EQ(L"a b c d", SanitizeTrackingText(L"a;b\nc\rd"));
    const std::wstring wide = SanitizeTrackingText(L"J\u00F6rg \u674E");
    std::string bytes;
    // Each wide character is cut down to one byte, so this matches only if the sanitized text
    // holds the UTF-8 bytes one per wchar_t.
    for (wchar_t c : wide) bytes += static_cast<char>(c);
    EXPECT_EQ(vux::WideToUtf8(L"J\u00F6rg \u674E"), bytes);
}

} // namespace
} // namespace CityCore
