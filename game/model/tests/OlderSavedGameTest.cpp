// Tests of games saved by an earlier version: orders queued behind the upgrade that replaced their building
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/testing/LogRecorder.h"
#include "model/base/EnumNames.h"
#include "model/buildings/BuildingList.h"
#include "model/testing/GameTest.h"

namespace CityCore {
namespace {

namespace fs = std::filesystem;

std::string ReadFixture(const std::string& name) {
    std::ifstream in(fs::path(BAYVANE_MODEL_FIXTURES_DIR) / "older-games" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::int64_t SavedBalance(const std::string& state) {
    std::smatch match;
    if (!std::regex_search(state, match, std::regex("<Balance>(-?[0-9]+)</Balance>"))) return -1;
    return std::stoll(match[1].str());
}

// Without the upgrade that replaced the hut: nothing tells the hut's type.
std::string WithoutTheUpgrade(std::string state) {
    const std::size_t upgrade = state.find("<TaskId>Upgrade</TaskId>");
    const std::size_t start = state.rfind("<Task>", upgrade);
    const std::size_t end = state.find("</Task>", upgrade) + std::string("</Task>").size();
    return state.erase(start, end - start);
}

class OlderSavedGameTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The content the games were played on: a paintable hut with prices of its own.
        const vux::RefCounterPtr<BuildingInfo> hut = Info(L"hut");
        hut->upgrade.UpgradeCost = 40;
        hut->demolish.DemolishCost = 7;
        hut->paint.PaintCost = 11;
        hut->paint.PaintPossible = true;
    }

    static std::vector<std::wstring> TaskTypes(const PlayActor& actor) {
        std::vector<std::wstring> types;
        for (const auto& task : actor.GetQueue()) types.push_back(task->GetTypeName());
        return types;
    }
};

// The hut's order is dropped with its price back, the log names it, and the rest of the game plays on: the
// upgrade ends and the neighbour is painted, with no money moving after the load.
TEST_F(OlderSavedGameTest, AnOrderBehindTheUpgradeThatReplacedItsBuildingIsDroppedWithItsPrice) {
    struct Case {
        const char* file;
        bool withUpgrade;
        const char* dropped;
        std::int64_t givenBack;
        std::vector<std::wstring> left;
    };
    const Case cases[] = {
        {"demolish-behind-upgrade.dat", true, "Demolish", 7, {L"Upgrade", L"Paint"}},
        {"paint-behind-upgrade.dat", true, "Paint", 11, {L"Upgrade", L"Paint"}},
        {"demolish-behind-upgrade.dat", false, "Demolish", 0, {L"Paint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.withUpgrade ? "" : " without the upgrade"));
        fs::remove_all(PlayerFolder());
        const std::string fixture = ReadFixture(c.file);
        ASSERT_FALSE(fixture.empty());
        const std::string state = c.withUpgrade ? fixture : WithoutTheUpgrade(fixture);
        fs::create_directories(PlayerFolder());
        std::ofstream(StatePath("game"), std::ios::binary) << state;

        vux::test::LogRecorder log;
        vux::RefCounterPtr<PlayCity> city;
        try {
            city = NewCity();
        } catch (const vux::Exception& error) {
            FAIL() << "the saved game does not load: " << error.what();
        }
        PlayActor& actor = *city->GetActor();
        EXPECT_EQ(c.left, TaskTypes(actor));
        const std::int64_t loaded = city->GetBankAccount()->GetBalance();
        EXPECT_EQ(SavedBalance(state) + c.givenBack, loaded);
        const std::string line = std::string("A saved order whose building the city no longer has is dropped. Task: ") +
                                 c.dropped + " Building: 00000001-0000-0000-0000-000000000000 Given back: " +
                                 (c.givenBack > 0 ? std::to_string(c.givenBack) : "nothing");
        EXPECT_TRUE(log.Contains(line)) << line;

        for (int i = 0; i < 20000 && actor.GetTaskCount() > 0; ++i) actor.Update(0.1f);
        EXPECT_EQ(0, actor.GetTaskCount());
        EXPECT_EQ(loaded, city->GetBankAccount()->GetBalance());
        std::vector<std::string> buildings;
        for (const auto& building : city->GetCityModel()->GetBuildings()->GetItems())
            buildings.push_back(
                vux::WideToUtf8(building->GetTypeId() + L" " + ColorToName(building->GetPaintState().Color)));
        // Without its upgrade the lodge stays as the save left it, half built.
        EXPECT_EQ((std::vector<std::string>{"hut blue", c.withUpgrade ? "lodge green" : "lodge none"}), buildings);
    }
}

} // namespace
} // namespace CityCore
