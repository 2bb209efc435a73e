// The one buildings catalogue of the model's tests, and the variations that suites play on it.
#include "model/testing/BuildingCatalogue.h"

#include "model/testing/ContentMutator.h"

namespace CityCore::test {

namespace {

using Edits = ContentMutator::BuildingEdits;
// Used as the value of a building edit, it takes that element out: the villa below, edited with
// DemolishPossible set to kDrop, can no longer be demolished.
constexpr std::nullopt_t kDrop = std::nullopt;

} // namespace

// Keeps these eleven ids and leaves the catalogue's sizes, actor positions and decade buildings as
// they are.
std::string CityBuildingsXml() {
    return ContentMutator::KeepBuildings(
        kBuildingsXml, {"hut", "lodge", "villa", "inn", "hotel", "park", "pool", "garden", "cafe", "bar", "cinema"});
}

// Seven types are kept. The hut's upgrade target is pointed at cottage, because lodge, its target
// in the catalogue, is not kept. The sizes that follow change every kept building's times: a small
// building builds in 10 instead of 4, and a medium one gains the demolish, paint and manage times
// it lacked (4, 4, 3). No large size is given, and once the villa is made medium, none of the kept
// types is large.
std::string WorkBuildingsXml() {
    std::string xml =
        ContentMutator::KeepBuildings(kBuildingsXml, {"hut", "cottage", "villa", "tower", "park", "kiosk", "fountain"});
    // A one-cell hut for 5 guests that upgrades to the cottage, with prices and no upkeep.
    xml = ContentMutator::EditBuilding(xml, "hut",
                                       Edits{{"BuildingSizeX", "1"},
                                             {"BuildingSizeY", "1"},
                                             {"Capacity", "5"},
                                             {"CapacityIncome", "2"},
                                             {"BuildingCost", "80"},
                                             {"UpgradeWithBuilding", "cottage"},
                                             {"UpgradeCost", "40"},
                                             {"DemolishCost", "5"},
                                             {"AgingPossible", kDrop},
                                             {"StartAging", kDrop},
                                             {"AgingPeriod", kDrop},
                                             {"CleanPossible", kDrop},
                                             {"CleanCost", kDrop},
                                             {"CleanOverdueCost", kDrop},
                                             {"RepairPossible", kDrop},
                                             {"RepairCost", kDrop},
                                             {"RepairOverdueCost", kDrop}});
    // The end of the upgrade chain: a large villa of 1925 that can be painted, not demolished.
    xml = ContentMutator::EditBuilding(xml, "villa",
                                       Edits{{"AvailableDecade", "1925"},
                                             {"BuildingSizeType", "medium"},
                                             {"BuildingSizeX", "3"},
                                             {"BuildingSizeY", "2"},
                                             {"BuildingName", "Villa"},
                                             {"Capacity", "25"},
                                             {"CapacityIncome", "6"},
                                             {"BuildingCost", "300"},
                                             {"BuildFrames", "10"},
                                             {"PaintCost", "30"},
                                             {"DemolishPossible", kDrop}});
    // The catalogue's park has Cost 300 and neither BuildingCost nor BuildingName. Here it costs
    // 10, takes 60 to build and has a name.
    xml = ContentMutator::EditBuilding(xml, "park",
                                       Edits{{"BuildingName", "Park"}, {"Cost", "10"}, {"BuildingCost", "60"}});
    // Small buildings take longer here, and every size states all its times.
    xml = ContentMutator::ReplaceSection(xml, "BuildingSizes", R"(    <BuildingSizes>
        <Size>
            <SizeType>small</SizeType>
            <BuildTime>10</BuildTime>
            <DemolishTime>2</DemolishTime>
            <PaintTime>5</PaintTime>
            <ManageTime>2</ManageTime>
        </Size>
        <Size>
            <SizeType>medium</SizeType>
            <BuildTime>8</BuildTime>
            <DemolishTime>4</DemolishTime>
            <PaintTime>4</PaintTime>
            <ManageTime>3</ManageTime>
        </Size>
    </BuildingSizes>
)");
    // All actor positions become whole-number offsets, and a Repair position is added, which the
    // catalogue's section does not have. Clean moves from 2, 0.5 to -1, 0, and Deliver from 0, 3
    // to -1, 1.
    xml = ContentMutator::ReplaceSection(xml, "ActorPositions", R"(    <ActorPositions>
        <Build>0, -1</Build>
        <Demolish>1, -1</Demolish>
        <Paint>0, 2</Paint>
        <Clean>-1, 0</Clean>
        <Deliver>-1, 1</Deliver>
        <Repair>2, 0</Repair>
    </ActorPositions>
)");
    // The catalogue's decade buildings ("elsewhere" and two tower entries) give way to an Other
    // named lighthouse at 999 and a two-part pier. The pier's parts cost 250 and then 300, and
    // each takes 4. The tower type stays only as the plain lodging of 1960.
    return ContentMutator::ReplaceSection(xml, "DecadeBuildings", R"(    <DecadeBuildings>
        <Other><InternalName>lighthouse</InternalName><Part1Cost>999</Part1Cost></Other>
        <Pier>
            <InternalName>pier</InternalName>
            <Part1Cost>250</Part1Cost>
            <Part2Cost>300</Part2Cost>
            <PartBuildTime>4</PartBuildTime>
            <ActorPosition>1, -1</ActorPosition>
        </Pier>
    </DecadeBuildings>
)");
}

// The edits below leave out fields the catalogue gives, so loaders meet missing values. The kiosk
// loses its name and building cost, and the villa loses its income. The cottage loses its upgrade
// cost while its UpgradePossible stays true.
std::string FixtureBuildingsXml() {
    // Only these three ids stay, and villa, the cottage's upgrade target, is among them.
    std::string xml = ContentMutator::KeepBuildings(kBuildingsXml, {"cottage", "villa", "kiosk"});
    // A cottage from the start, with fractional figures, that cannot be demolished or cleaned.
    xml = ContentMutator::EditBuilding(xml, "cottage",
                                       Edits{{"AvailableDecade", "1"},
                                             {"CapacityIncome", "4.5"},
                                             {"BuildingCost", "199.5"},
                                             {"UpgradeCost", kDrop},
                                             {"DemolishPossible", kDrop},
                                             {"DemolishCost", kDrop},
                                             {"CleanPossible", kDrop},
                                             {"CleanCost", kDrop},
                                             {"CleanOverdueCost", kDrop}});
    // A villa of 1935 (a year where the others give a decade) with no income and no services.
    xml = ContentMutator::EditBuilding(xml, "villa",
                                       Edits{{"AvailableDecade", "1935"},
                                             {"BuildingSizeType", "medium"},
                                             {"BuildingSizeX", "3"},
                                             {"BuildingSizeY", "2"},
                                             {"BuildingName", "Villa"},
                                             {"Capacity", "25"},
                                             {"CapacityIncome", kDrop},
                                             {"BuildFrames", "10"},
                                             {"PaintPossible", kDrop},
                                             {"DemolishPossible", kDrop}});
    // A kiosk of the second decade with a meaningless capacity, cleaned but nothing else.
    xml = ContentMutator::EditBuilding(xml, "kiosk",
                                       Edits{{"AvailableDecade", "2"},
                                             {"BuildingName", kDrop},
                                             {"Capacity", "-1"},
                                             {"BuildingCost", kDrop},
                                             {"RepairPossible", kDrop},
                                             {"RepairCost", kDrop},
                                             {"DemolishPossible", kDrop},
                                             {"DemolishCost", kDrop},
                                             {"FancyAnimationSuffix", kDrop}});
    // No large size, a fractional manage time, and an actor position that does not read.
    xml = ContentMutator::ReplaceSection(xml, "BuildingSizes", R"(    <BuildingSizes>
        <Size>
            <SizeType>small</SizeType>
            <BuildTime>4</BuildTime>
            <DemolishTime>2</DemolishTime>
            <PaintTime>3</PaintTime>
            <ManageTime>1.5</ManageTime>
        </Size>
        <Size>
            <SizeType>medium</SizeType>
            <BuildTime>8</BuildTime>
        </Size>
    </BuildingSizes>
)");
    // Demolish and Deliver are left out entirely, and Build and Paint keep the catalogue's values.
    // Clean holds text that is not two numbers.
    xml = ContentMutator::ReplaceSection(xml, "ActorPositions", R"(    <ActorPositions>
        <Build>0.5, 1.5</Build>
        <Paint>1, 2</Paint>
        <Clean>bad</Clean>
    </ActorPositions>
)");
    // The decade buildings section is given std::nullopt, the same empty value kDrop stands for in
    // a building's fields.
    return ContentMutator::ReplaceSection(xml, "DecadeBuildings", std::nullopt);
}

} // namespace CityCore::test
