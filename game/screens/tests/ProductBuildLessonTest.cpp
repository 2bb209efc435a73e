// The product's tutorial script on the product's data: each building lesson's cell is a free plot for its building,
// and each lesson's text asks for what the lesson waits for.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/FrameworkSingleton.h"
#include "core/ResourceLoader.h"
#include "core/TextTable.h"
#include "core/testing/DataFixture.h"
#include "game/screens/tutorial/TutorScript.h"
#include "game/screens/tutorial/runners/PlaceLessonRunners.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/PlacementOracle.h"
#include "screens/tobjects/PositionExpression.h"

namespace Tidewell {
namespace {

class ProductBuildLessonTest : public vux::test::ProgramFolderTest {
protected:
    ProductBuildLessonTest() {
        std::filesystem::create_directory_symlink(BAYVANE_SOURCE_DATA_DIR, m_program.Path("product"));
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/product</DataDirectory></ResourceLoader>");
        ResetLoader();
        LoadTutorialScript(lessons);
    }
    ~ProductBuildLessonTest() override {
        // The catalogue, levels and map of the product stay loaded in the model's singletons: the suites after this
        // one read their own data.
        lessons.clear();
        vux::DestroyAllSingletons();
    }

    TutorLessonList lessons;
};

// Played in script order, every lesson that points at a cell points at a free plot for its building with a street in
// front, where the player can do what the lesson asks; the menu lessons name a building of their category.
TEST_F(ProductBuildLessonTest, TheBuildCellsOfTheScriptAreFreePlotsForTheLessonsBuildings) {
    const vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    CityCore::sim::PlacementOracle oracle(*city);
    oracle.ReadGround(1);
    oracle.SetStreetInFrontRequired(true);
    // The ground is read: a cabin on a street does not fit.
    ASSERT_FALSE(oracle.IsFree(*CityCore::BuildingInfoFactory::Instance().GetInfo(L"L_Cabin"), {-16, 17}));
    int checked = 0;
    for (const auto& lesson : lessons) {
        const vux::SettingsNode& node = *lesson->Node();
        const std::string id = vux::WideToUtf8(lesson->GetId());
        std::wstring typeId = node.GetValue(L"BuildingId", std::wstring());
        // The play lesson names no type; its text asks for a playground.
        if (lesson->GetId() == L"recreation1") typeId = L"R_Playground";
        if (typeId.empty()) continue;
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        ASSERT_TRUE(CityCore::BuildingInfoFactory::Instance().FindInfo(typeId, type)) << id;
        bool noCategory = false;
        const std::wstring category = node.GetValue(L"Category", std::wstring(), &noCategory);
        if (!noCategory) {
            EXPECT_EQ(category, CityCore::BuildingCategoryToName(type->BuildingCategory)) << id;
        }
        const std::wstring cellText = node.GetValue(L"BuildCell", std::wstring());
        if (cellText.empty()) continue;
        vux::Vec2F pair;
        vux::ParsePositionPair(cellText, pair);
        const CityCore::IntPair cell{static_cast<int>(std::floor(pair.x)), static_cast<int>(std::floor(pair.y))};
        EXPECT_TRUE(oracle.IsFree(*type, cell)) << id << ": " << vux::WideToUtf8(cellText);
        // The lesson's arrow marks that plot: a click where it points, with the build marker centring the footprint
        // on the mouse, puts the building on the cell, also when the mouse is a little off the tip.
        const CityCore::MapGrid& grid = city->GetGroundMap()->GetGrid();
        const vux::Vec2F tip = BuildCellClickPoint(grid, CityCore::CellPos{cell.first, cell.second}, type.Get());
        for (const float off : {0.0f, -8.0f, 8.0f}) {
            const CityCore::FloatPair at = grid.PointToCellFraction(tip.x + off, tip.y + off);
            const int column =
                static_cast<int>(std::floor(at.first - static_cast<float>(type->BuildingSizeX) / 2.0f + 0.5f));
            const int row =
                static_cast<int>(std::floor(at.second - static_cast<float>(type->BuildingSizeY) / 2.0f + 0.5f));
            EXPECT_EQ(CityCore::IntPair(column, row), cell) << id << " with the mouse " << off << " off the tip";
        }
        // The next lessons build beside it.
        city->GetCityModel()->AddBuilding(type, cell);
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

// What a lesson waits for, its text asks for: a lesson that points at a plot says the arrow marks it (nothing else on
// the map is marked), and a lesson that waits for a cabin's colour asks for the colour; the first cabin's lesson,
// whose clock stands until then, says that time waits.
TEST_F(ProductBuildLessonTest, EachLessonsTextAsksForWhatTheLessonWaitsFor) {
    vux::ResourceLoader::Instance().SetLanguageId(L"EN");
    const struct {
        const wchar_t* id;
        std::vector<std::wstring> asks;
    } waitingForColour[] = {
        {L"bungalow4", {L"colour", L"Time waits"}},
        {L"bungalow5", {L"colour"}},
        {L"diner3", {L"colour"}},
    };
    for (const auto& c : waitingForColour) {
        const std::wstring text = vux::GetProjectText(std::wstring(L"Tutorial/") + c.id);
        for (const std::wstring& word : c.asks)
            EXPECT_NE(text.find(word), std::wstring::npos) << vux::WideToUtf8(c.id) << ": " << vux::WideToUtf8(text);
        EXPECT_EQ(text.find(L"finished"), std::wstring::npos) << "the colour comes first: " << vux::WideToUtf8(text);
    }
    int pointing = 0;
    for (const auto& lesson : lessons) {
        const vux::SettingsNode& node = *lesson->Node();
        if (node.GetValue(L"BuildCell", std::wstring()).empty() ||
            node.GetValue(L"BuildingArrow", std::wstring(L"true")) == L"false")
            continue;
        const std::wstring text = vux::GetProjectText(L"Tutorial/" + lesson->GetId());
        EXPECT_NE(text.find(L"arrow"), std::wstring::npos)
            << vux::WideToUtf8(lesson->GetId()) << ": " << vux::WideToUtf8(text);
        EXPECT_EQ(text.find(L"marked"), std::wstring::npos) << vux::WideToUtf8(text);
        ++pointing;
    }
    EXPECT_GE(pointing, 6);
}

} // namespace
} // namespace Tidewell
