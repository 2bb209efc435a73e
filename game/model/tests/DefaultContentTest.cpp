// The product's data directory: every file loads with the model's loaders,
// the levels form a whole game, the map is playable in every decade and every
// text the model and the city screen ask for exists in every language.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/TextTable.h"
#include "core/XmlNode.h"
#include "model/base/EnumNames.h"
#include "model/content/AvailableBuildingsPredicate.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/BuildingPredicates.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/TodoTask.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundElementFactory.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/DefaultContentFixture.h"

namespace CityCore {
namespace {

// With 80 levels over 8 decades, each decade has 10 levels.
constexpr int kLevelCount = 80;
constexpr int kDecades = 8;
const wchar_t* const kLanguages[] = {L"EN", L"DE"};

using Cell = std::pair<int, int>;

// Counts matches that do not overlap, because each search resumes after the previous match. For
// example, "aa" occurs 2 times in "aaaa".
long CountOf(const std::string& text, const std::string& needle) {
    long count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

// What stands on a cell of a decade view; the later kinds cover the earlier.
enum class Kind { None, Water, Beach, Land, Street, Plants, Landmark };

// Ground element types outside the six listed map to None.
Kind KindOfType(const std::wstring& type) {
    if (type == GroundElementType::kWater) return Kind::Water;
    if (type == GroundElementType::kBeach) return Kind::Beach;
    if (type == GroundElementType::kLand) return Kind::Land;
    if (type == GroundElementType::kStreet) return Kind::Street;
    if (type == GroundElementType::kPlants) return Kind::Plants;
    if (type == GroundElementType::kDecadeBuildings) return Kind::Landmark;
    return Kind::None;
}

// Visitor that marks every cell a visible tile covers. Each cell keeps the highest Kind seen, so
// the result does not depend on the order in which tiles are visited. Landmark tiles are also
// collected.
class CellKinds : public GroundTileOperation {
public:
    bool Apply(GroundTile* tile) override {
        const Kind kind = KindOfType(tile->element->GetTypeName());
        for (int i = tile->X; i < tile->X + tile->element->Width; ++i)
            for (int j = tile->Y; j < tile->Y + tile->element->Height; ++j) {
                // A cell seen for the first time is inserted as None, the lowest Kind, so the
                // tile's kind wins. For example, a street tile laid over land leaves the cell as
                // Street.
                Kind& cell = kinds[{i, j}];
                cell = std::max(cell, kind);
            }
        if (kind == Kind::Landmark) landmarks.push_back(tile);
        return true;
    }

    // Cells that no tile covers read as None, without being inserted.
    Kind At(Cell c) const {
        auto it = kinds.find(c);
        return it == kinds.end() ? Kind::None : it->second;
    }

    std::map<Cell, Kind> kinds;
    std::vector<GroundTile*> landmarks;
};

// Empty text, or text framed by question marks, counts as missing.
bool IsMissingText(const std::wstring& text) { return text.empty() || (text.front() == L'?' && text.back() == L'?'); }

class DefaultContent : public test::DefaultContentFixture {
protected:
    LevelDescriptionLoader& Levels() { return LevelDescriptionsFactory::Instance().GetLoader(); }

    BuildingInfoList AllBuildings() { return BuildingInfoFactory::Instance().GetAll(); }

    CellKinds KindsOfDecade(GroundMap& map, int decade) {
        CellKinds kinds;
        // Only the tiles visible in the given decade are visited.
        map.GetDecadeView(decade)->ForEachVisibleTile(kinds);
        return kinds;
    }

    vux::RefCounterPtr<GroundMap> Varno() {
        vux::RefCounterPtr<GroundMap> map;
        LoadGroundMap(L"Varno", map);
        return map;
    }
};

// [SECTION] Levels

TEST_F(DefaultContent, LevelsFormAWholeGameFrom1920) {
    LevelDescriptionLoader& levels = Levels();
    // Levels 1 to 80 start in 1920. After the last level the next index is 0.
    EXPECT_EQ(levels.GetStartYear(), 1920);
    EXPECT_EQ(levels.GetFirstLevelIndex(), 1);
    EXPECT_EQ(levels.GetLastLevelIndex(), kLevelCount);
    std::map<int, int> hurricanesPerDecade;
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE(n);
        auto level = levels.FindLevel(n);
        ASSERT_TRUE(level);
        EXPECT_EQ(levels.GetNextLevelIndex(n), n < kLevelCount ? n + 1 : 0);
        // Every level states its own year length (no reliance on the previous one).
        EXPECT_FALSE(level->UsePrevLevelDuration);
        EXPECT_GT(level->LevelDuration, 0.0f);
        EXPECT_GE(level->BuildingLicense, 5);
        EXPECT_FALSE(level->TodoList.empty());
        if (level->Hurricane) {
            // Level n belongs to decade (n - 1) / 10 + 1. For example, level 10 is in decade 1 and
            // level 11 in decade 2.
            ++hurricanesPerDecade[(n - 1) / 10 + 1];
            EXPECT_GT(level->hurricane.HurricaneStartDelay, 0.0f);
            // LevelDuration is treated as minutes, so times 60 it bounds the hurricane delay in
            // seconds: the storm must start within the level.
            EXPECT_LT(level->hurricane.HurricaneStartDelay, level->LevelDuration * 60.0f);
        }
    }
    for (int d = 1; d <= kDecades; ++d) EXPECT_GE(hurricanesPerDecade[d], 1) << "decade " << d;
}

TEST_F(DefaultContent, LaterDecadesAskForMore) {
    // Permits and the guests asked for grow from decade to decade; the years grow longer over the game.
    auto decadeMax = [&](auto value) {
        // For decade d, takes the highest value among levels 10d - 9 through 10d; for example,
        // decade 2 covers levels 11 to 20. Because it starts at 0, a decade of negative values
        // yields 0.
        std::vector<float> out;
        for (int d = 1; d <= kDecades; ++d) {
            float best = 0;
            for (int n = 10 * d - 9; n <= 10 * d; ++n) best = std::max(best, value(*Levels().FindLevel(n)));
            out.push_back(best);
        }
        return out;
    };
    const auto minutes = decadeMax([](const LevelDescription& l) { return l.LevelDuration; });
    const auto permits = decadeMax([](const LevelDescription& l) { return float(l.BuildingLicense); });
    const auto guests = decadeMax([](const LevelDescription& l) {
        // A guest goal counts as its amount or as its limit, depending on the goal type.
        return l.GuestsGoalType == GoalAmount ? l.GuestsGoal : float(l.GuestsGoalLimit);
    });
    // A year's length follows the work its level asks for (the dearest landmark parts and new types get minutes of
    // their own), so it grows over the game but not decade by decade.
    EXPECT_LT(minutes.front(), minutes.back());
    // is_sorted accepts equal neighbours, so a decade may ask for no more than the decade before
    // it.
    EXPECT_TRUE(std::is_sorted(permits.begin(), permits.end()));
    EXPECT_TRUE(std::is_sorted(guests.begin(), guests.end()));
    // The guests asked for grow more than threefold from the first decade to the last.
    EXPECT_LT(guests.front() * 3, guests.back());
}

TEST_F(DefaultContent, EveryTodoScriptParsesAtItsLevelAndAsksForWhatTheMenuOffers) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE(n);
        // Level 1 plays in the start year and level 80 in the start year plus 79. A script that
        // fails to parse is reported and its level is skipped.
        const int year = Levels().GetStartYear() + n - 1;
        std::vector<vux::RefCounterPtr<TodoTask>> tasks;
        try {
            ParseLevelTodoTasks(Levels().FindLevel(n)->TodoList, tasks);
        } catch (const vux::Exception& error) {
            ADD_FAILURE() << vux::WideToUtf8(error.GetMessage());
            continue;
        }
        int landmarkTasks = 0;
        for (const auto& task : tasks) {
            if (task->IsDecadeBuildingTask()) {
                ++landmarkTasks;
                continue;
            }
            // A type to build must be on offer that year, not only parseable.
            if (task->Action == TodoTask::kActionBuild && !task->HasCategory) {
                // Only build tasks that name a single type, not a category, are checked against
                // that year's menu.
                auto info = BuildingInfoFactory::Instance().GetInfo(task->BuildingName);
                EXPECT_TRUE(AvailableBuildingsPredicate(static_cast<BuildingCategory>(info->BuildingCategory), year)
                                .Matches(*info))
                    << vux::WideToUtf8(task->BuildingName);
            }
            // A colour asked of buildings needs a paintable type among them.
            for (auto sub = task; sub; sub = sub->GetSubTask()) {
                // Walks the task and every subtask chained after it.
                if (!sub->HasColor || !sub->HasCategory) continue;
                CategoryStatisticsOperation stats;
                BuildingInfoFactory::Instance().ForEachMatching(BuildingCategoryPredicate(sub->Category), stats);
                EXPECT_TRUE(stats.PaintPossible);
            }
        }
        // At most one landmark task per level.
        EXPECT_LE(landmarkTasks, 1);
    }
}

// [SECTION] Buildings

TEST_F(DefaultContent, EveryBuildingLoadsAndUpgradesKeepTheirFootprint) {
    const std::string file = ReadSourceFile("xml/buildings_info.xml");
    // Compares the raw count of Building entries with the loaded list, so entries the loader drops
    // show up.
    const long declared = CountOf(file, "<Building>");
    const BuildingInfoList all = AllBuildings();
    ASSERT_EQ(static_cast<long>(all.size()), declared);

    std::set<int> sizes;
    for (const auto& info : all) {
        SCOPED_TRACE(vux::WideToUtf8(info->InternalName));
        // Collects the size types; all three of 0, 1 and 2 must occur, and no others.
        sizes.insert(info->BuildingSizeType);
        EXPECT_GT(info->build.BuildTime, 0.0f);
        EXPECT_GT(info->demolish.DemolishTime, 0.0f);
        EXPECT_GT(info->click.ManageTime, 0.0f);
        if (info->paint.PaintPossible) {
            EXPECT_GT(info->paint.PaintTime, 0.0f);
        }
        EXPECT_TRUE(info->build.CanBuildOnLand || info->build.CanBuildOnBeach);
        if (!info->upgrade.UpgradePossible) continue;
        vux::RefCounterPtr<BuildingInfo> next;
        // An upgrade must keep the category, the footprint and the kinds of ground it can stand
        // on, and must appear in a later decade.
        ASSERT_TRUE(info->GetUpgradeInfo(next));
        EXPECT_EQ(next->BuildingCategory, info->BuildingCategory);
        EXPECT_EQ(next->BuildingSizeX, info->BuildingSizeX);
        EXPECT_EQ(next->BuildingSizeY, info->BuildingSizeY);
        EXPECT_GT(next->AvailableDecade, info->AvailableDecade);
        EXPECT_EQ(next->build.CanBuildOnBeach, info->build.CanBuildOnBeach);
        EXPECT_EQ(next->build.CanBuildOnLand, info->build.CanBuildOnLand);
    }
    EXPECT_EQ(sizes, (std::set<int>{0, 1, 2}));

    // Chains end: following upgrades from any type stops within the type count.
    for (const auto& info : all) {
        vux::RefCounterPtr<BuildingInfo> step = info;
        std::size_t steps = 0;
        vux::RefCounterPtr<BuildingInfo> next;
        // Stops after at most one more step than there are types. A chain that runs that long must
        // contain a cycle, and EXPECT_LE then fails.
        while (step->GetUpgradeInfo(next) && steps <= all.size()) {
            step = next;
            ++steps;
        }
        EXPECT_LE(steps, all.size()) << vux::WideToUtf8(info->InternalName);
    }
}

TEST_F(DefaultContent, EveryCategoryCanBeBuiltPaintedAndUpgradedInEveryYear) {
    const BuildingInfoList all = AllBuildings();
    // Checks categories 0 to 2 in every year from 1920 to 1999.
    for (int category = 0; category <= 2; ++category) {
        CategoryStatisticsOperation stats;
        BuildingInfoFactory::Instance().ForEachMatching(
            BuildingCategoryPredicate(static_cast<BuildingCategory>(category)), stats);
        EXPECT_TRUE(stats.PaintPossible) << category;
        EXPECT_TRUE(stats.UpgradePossible) << category;
        for (int year = 1920; year < 2000; ++year) {
            // The build menu drops a type once its upgrade is available.
            BuildingInfoList menu;
            BuildingInfoFactory::Instance().Select(
                menu, AvailableBuildingsPredicate(static_cast<BuildingCategory>(category), year));
            // At least one type on that year's menu must already be available and able to stand on
            // land.
            const bool buildable = std::any_of(menu.begin(), menu.end(), [&](const auto& info) {
                return info->AvailableDecade <= year && info->build.CanBuildOnLand;
            });
            EXPECT_TRUE(buildable) << "category " << category << " in " << year;
        }
    }
}

// [SECTION] Map

TEST_F(DefaultContent, EveryTileOfVarnoNamesAKnownElement) {
    const std::string file = ReadSourceFile("xml/maps/Varno.xml");
    const long declared = CountOf(file, "<Tile>");
    // Checks each tile's corner against the map's width and height.
    auto map = Varno();
    // Unknown element names are skipped silently by the loader, so count them.
    EXPECT_EQ(static_cast<long>(map->GetTiles().size()), declared);
    EXPECT_EQ(map->GetDecadeCount(), kDecades);
    const vux::RectT<int> bounds = map->GetGrid().GetMapCellRect();
    for (const auto& tile : map->GetTiles()) {
        const MapPoint corner = map->GetGrid().CellToPoint(tile->X, tile->Y);
        EXPECT_GE(corner.x, 0.0f);
        EXPECT_LE(corner.x, static_cast<float>(map->GetGrid().MapWidth));
        EXPECT_GE(corner.y, 0.0f);
        EXPECT_LE(corner.y, static_cast<float>(map->GetGrid().MapHeight));
        EXPECT_GE(tile->X, bounds.left);
    }
}

TEST_F(DefaultContent, VarnoIsPlayableInEveryDecade) {
    auto map = Varno();
    float startX = 0, startY = 0;
    // The start cell parsed from "0,32" must be a street in every decade.
    ASSERT_TRUE(vux::ParseFloatPair(L"0,32", startX, startY));
    for (int d = 1; d <= kDecades; ++d) {
        SCOPED_TRACE(d);
        const CellKinds kinds = KindsOfDecade(*map, d);
        std::set<Cell> streets;
        int water = 0, beach = 0;
        for (const auto& [cell, kind] : kinds.kinds) {
            water += kind == Kind::Water;
            beach += kind == Kind::Beach;
            if (kind == Kind::Street) streets.insert(cell);
        }
        EXPECT_GT(water, 0);
        EXPECT_GT(beach, 0);
        EXPECT_EQ(kinds.At({int(startX), int(startY)}), Kind::Street);

        // One street network.
        ASSERT_FALSE(streets.empty());
        // Breadth-first flood over the four neighbours of each cell, starting from one street
        // cell. The streets form one network only if the flood reaches all of them.
        std::set<Cell> reached{*streets.begin()};
        std::deque<Cell> open{*streets.begin()};
        while (!open.empty()) {
            const Cell c = open.front();
            open.pop_front();
            for (Cell n : {Cell{c.first + 1, c.second}, Cell{c.first - 1, c.second}, Cell{c.first, c.second + 1},
                           Cell{c.first, c.second - 1}})
                if (streets.count(n) && reached.insert(n).second) open.push_back(n);
        }
        EXPECT_EQ(reached.size(), streets.size());

        // Room for the largest buildings: disjoint 4 x 4 land plots whose work
        // spot, the cell before the first corner, is a street.
        std::set<Cell> used;
        int plots = 0;
        // Greedy scan over the corners in map order. Each 4 x 4 land plot that fits claims its 16
        // cells, so later plots cannot overlap it. The work spot is the cell at (x, y - 1).
        for (const auto& [corner, kind] : kinds.kinds) {
            bool fits = kinds.At({corner.first, corner.second - 1}) == Kind::Street;
            for (int i = 0; i < 4 && fits; ++i)
                for (int j = 0; j < 4 && fits; ++j) {
                    const Cell c{corner.first + i, corner.second + j};
                    fits = kinds.At(c) == Kind::Land && !used.count(c);
                }
            if (!fits) continue;
            ++plots;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) used.insert({corner.first + i, corner.second + j});
        }
        EXPECT_GE(plots, 6);
        // Besides the plots, each decade needs at least 300 land cells.
        EXPECT_GE(std::count_if(kinds.kinds.begin(), kinds.kinds.end(),
                                [](const auto& cell) { return cell.second == Kind::Land; }),
                  300);

        // The decade's landmark site stands on land, its builder on a street.
        const auto own = std::count_if(kinds.landmarks.begin(), kinds.landmarks.end(),
                                       [&](GroundTile* t) { return t->FirstDecade == d; });
        // Exactly one landmark must first appear in decade d. The cell just before its corner, at
        // (x, y - 1), must be a street.
        EXPECT_EQ(own, 1);
        for (GroundTile* site : kinds.landmarks) {
            if (site->FirstDecade == d) {
                EXPECT_EQ(kinds.At({site->X, site->Y - 1}), Kind::Street);
            }
        }
    }
}

TEST_F(DefaultContent, EveryLandmarkHasItsParts) {
    // Counts each landmark's parts by reading Part1Cost, Part2Cost and so on until one is missing
    // or not positive, since a missing one defaults to 0.
    auto root = ParseXml(ReadSourceFile("xml/buildings_info.xml"));
    vux::RefCounterPtr<vux::XmlNode> section;
    ASSERT_TRUE(root->GetChild(L"DecadeBuildings", section));
    std::map<std::wstring, int> parts;
    for (auto child = section->GetFirstChild(); child; child = child->GetNextSibling()) {
        int count = 0;
        while (vux::ReadXmlValue<std::int64_t>(*child, (L"Part" + std::to_wstring(count + 1) + L"Cost").c_str(), 0) > 0)
            ++count;
        parts[child->GetChildText(L"InternalName", std::wstring())] = count;
    }
    int sites = 0;
    for (const auto& type : GroundElementFactory::Instance().GetTypes()) {
        if (type->name != GroundElementType::kDecadeBuildings) continue;
        for (const auto& element : type->elements) {
            ++sites;
            // A site with N frames must have N - 1 parts. For example, 4 frames require 3 parts.
            EXPECT_EQ(parts[element->name], element->Frames - 1) << vux::WideToUtf8(element->name);
        }
    }
    // One landmark site per decade.
    EXPECT_EQ(sites, kDecades);
}

// [SECTION] Texts

TEST_F(DefaultContent, EveryTextExistsInEveryLanguage) {
    // The hint keys and cases the city screen asks for.
    const std::map<std::wstring, std::vector<std::wstring>> hints = {
        {L"ClickManagmentOverdue", {L"Main"}},
        {L"ClickManagmentActive", {L"Main"}},
        {L"ManyOpenedBuildTodos", {L"NotZeroBuildingPermits", L"ZeroBuildingPermits", L"NoFreeSpace"}},
        {L"OneOpenedBuildTodoWithoutConditions", {L"NotZeroBuildingPermits", L"ZeroBuildingPermits", L"NoFreeSpace"}},
        {L"OpenedUpgradeTodo", {L"OneCandidate", L"ManyCandidates"}},
        {L"OpenedPaintTodo", {L"OneCandidate", L"ManyCandidates"}},
        {L"OneOpenedBuildTodoWithNearby",
         {L"NearbyBuildNotZeroBuildingPermits", L"NearbyBuildZeroBuildingPermits", L"NearbyBuildNoFreeSpace",
          L"NearbyNotBuildBuildingPermits2", L"NearbyNotBuildBuildingPermits2NoFreeSpace",
          L"NearbyNotBuildBuildingPermits01"}},
        {L"OneOpenedBuildTodoWithNearbyFaraway",
         {L"NearbyBuildNotZeroBuildingPermits", L"NearbyBuildZeroBuildingPermits", L"NearbyBuildNoFreeSpace",
          L"NearbyNotBuildBuildingPermits2", L"NearbyNotBuildBuildingPermits2NoFreeSpace",
          L"NearbyNotBuildBuildingPermits01"}},
        {L"OneOpenedBuildTodoWithFaraway",
         {L"NotZeroBuildingPermits", L"NotZeroBuildingPermitsNoFreeSpace", L"ZeroBuildingPermits"}},
        {L"OpenedIncomeTodo",
         {L"FullOccupancy", L"NoFullOccupancy", L"FullOccupancyNoFreeSpace", L"NoFullOccupancyNoFreeSpace"}},
        {L"OpenedDecadeBuildingTodo", {L"NotEnoughMoneyBig", L"NotEnoughMoney", L"EnoughMoney"}},
        {L"LeisureClosed",
         {L"FullOccupancyNotZeroBuildingPermits", L"NotFullOccupancyNotZeroBuildingPermits",
          L"FullOccupancyNotZeroBuildingPermitsNoFreeSpace", L"NotFullOccupancyNotZeroBuildingPermitsNoFreeSpace",
          L"FullOccupancyZeroBuildingPermits", L"NotFullOccupancyZeroBuildingPermits"}},
        {L"GuestsGoalNotDone",
         {L"NoFreeSpace", L"RxCapasityGreaterThenLdCapasity", L"RxCapasityEqualToLdCapacity",
          L"RxCapasityLessThanLdCapasity"}},
        {L"AttractivityGoalNotDone", {L"FreeSpaceFound", L"NoFreeSpace"}},
        {L"BankGoalNotDone", {L"CanBuild", L"CanNotBuild"}},
        {L"ZeroDailyProfit",
         {L"ZeroGuestsZeroStarsNotZeroBuildingPermits", L"ZeroGuestsNotZeroStarsNotZeroBuildingPermits",
          L"NotZeroGuestsFiveStarsNotZeroBuildingPermits", L"NotZeroGuestsFiveStarsNotZeroBuildingPermitsNoFreeSpace",
          L"NotZeroGuestsFiveStarsZeroBuildingPermits"}},
    };

    // Switches the global language for each pass, gathers every missing text id, then reports the
    // first one and the total count.
    for (const wchar_t* language : kLanguages) {
        SCOPED_TRACE(vux::WideToUtf8(language));
        vux::ResourceLoader::Instance().SetLanguageId(language);
        std::vector<std::wstring> missing;
        auto check = [&](const std::wstring& what, const std::wstring& text) {
            if (IsMissingText(text)) missing.push_back(what);
        };
        for (const auto& info : AllBuildings()) {
            // Each building needs a display name and a description.
            check(info->InternalName, info->GetDisplayName());
            check(L"BuildingDescriptions/" + info->BuildingName,
                  vux::GetProjectText(L"BuildingDescriptions/" + info->BuildingName));
        }
        for (const auto& type : GroundElementFactory::Instance().GetTypes())
            if (type->name == GroundElementType::kDecadeBuildings)
                for (const auto& element : type->elements)
                    check(element->name, vux::GetProjectText(L"DecadeBuildings/" + element->name));
        for (int n = 1; n <= kLevelCount; ++n)
            for (const auto& task : Levels().FindLevel(n)->TodoList) {
                // Each to-do task needs a tip, and a tutor text when it uses a tutor.
                check(L"level_" + std::to_wstring(n) + L" " + task->Id, task->GetTipText());
                if (task->UseTaskTutor)
                    check(L"tutor level_" + std::to_wstring(n) + L" " + task->Id, task->GetTutorText());
            }
        check(L"Hints/Header", vux::GetProjectText(L"Hints/Header"));
        for (const auto& [key, cases] : hints)
            for (const auto& kase : cases) check(key + L"/" + kase, vux::GetProjectText(L"Hints/" + key + L"/" + kase));
        for (const wchar_t* id : {L"ApplicationTitle", L"Money", L"PointsDivider"}) check(id, vux::GetText(id));
        EXPECT_TRUE(missing.empty()) << vux::WideToUtf8(missing.empty() ? L"" : missing.front()) << " and "
                                     << missing.size() << " more";
    }
}

TEST_F(DefaultContent, NoTextFileHoldsAMissingTextMarker) {
    // A "?id?" pasted from a screenshot would show as if the text were missing.
    for (const char* file : {"xml/text_project.xml", "xml/text_levels.xml", "xml/text_framework.xml"}) {
        // The pattern matches element text that starts and ends with a question mark, with no "<"
        // in between.
        const std::string text = ReadSourceFile(file);
        EXPECT_FALSE(std::regex_search(text, std::regex(">\\?[^<]*\\?<"))) << file;
    }
}

// [SECTION] Start conditions

TEST_F(DefaultContent, ANewGameStartsPlayable) {
    // A new game starts on Varno at level 1 with a balance of 5000.
    auto city = MakeTestCity();
    EXPECT_EQ(city->GetGroundMapName(), L"Varno");
    EXPECT_EQ(city->GetStartLevel(), 1);
    EXPECT_EQ(city->GetBankAccount()->GetBalance(), 5000);
    ASSERT_TRUE(city->GetGroundMap());
    EXPECT_EQ(city->GetGroundMap()->GetName(), L"Varno");
}

} // namespace
} // namespace CityCore
