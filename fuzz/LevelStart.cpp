// What a level start builds, for the harnesses of the data descriptions.
#include "LevelStart.h"

#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "core/Conversions.h"
#include "core/Random.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundElement.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"

namespace bayvane::fuzz {

namespace {

// A landmark of the product has a handful of parts; a damaged frame count is
// not followed further than this.
constexpr int kMaxPartsTried = 64;
// Caps the decades RunLevelStart visits, so a map that reports many decades is followed no further
// than 16.
constexpr int kMaxDecadesTried = 16;

// The 40 tiles of the groundmap seed and the decade-site tiles of the product's map.
std::string SmallMapWithDecadeSites() {
    // Each tile is cut from its "<Tile>" through the end of its "</Tile>", which is 7 characters
    // long: a tile opening at 100 whose "</Tile>" starts at 150 gives substr(100, 57). Only tiles
    // whose text holds "<Source>DecadeSite" are kept.
    std::string map = ReadFuzzFile("corpus/groundmap/varno-40.xml");
    const std::string product = FuzzWorld::ReadSourceFile("xml/maps/Varno.xml");
    std::string sites;
    // The search resumes one past the last opening tag, so each tile is found once; a tile without
    // a closing tag ends the scan.
    for (std::size_t at = product.find("<Tile>"); at != std::string::npos; at = product.find("<Tile>", at + 1)) {
        const std::size_t end = product.find("</Tile>", at);
        if (end == std::string::npos) break;
        const std::string tile = product.substr(at, end + 7 - at);
        if (tile.find("<Source>DecadeSite") != std::string::npos) sites += tile + "\n";
    }
    // The kept tiles go just before the seed map's last "</Tiles>", so they join its tile list;
    // with neither that tag nor any decade site, the start fails.
    const std::size_t close = map.rfind("</Tiles>");
    if (close == std::string::npos || sites.empty()) Fail("the seed map or the product's decade sites are missing");
    map.insert(close, sites);
    return map;
}

// The loop raises the part's progress to 0.5, then 1.0, each round, until the part index reaches
// the last of the site element's Frames or kMaxPartsTried rounds have run, so a part index that
// never advances cannot hold the loop.
void BuildEveryPart(CityCore::PlayCity& city, CityCore::DecadeBuilding& building) {
    building.GetDisplayName();
    building.GetWorkSite().GetFootprint();
    const int frames = building.GetSite()->element->Frames;
    for (int part = 0; part < kMaxPartsTried && building.GetPartIndex() + 1 < frames; ++part) {
        building.SetPartProgress(0.5f, city.GetClock()->GetCityTime());
        building.SetPartProgress(1.0f, city.GetClock()->GetCityTime());
    }
    // Saving the building after its parts were driven runs the save on whatever state they left.
    vux::RefCounterPtr<vux::XmlNode> saved;
    vux::XmlFactory::CreateDocument(L"DecadeBuilding", saved);
    building.Save(*saved);
}

} // namespace

void RunLevelStart() {
    FuzzWorld& world = FuzzWorld::Instance();
    // The static initialiser runs once per process: it writes the map under the name of
    // kDefaultGroundMap and reloads it, and later calls reuse it.
    static const bool mapWritten = [&world] {
        const std::string file = "xml/maps/" + vux::WideToUtf8(CityCore::PlayCity::kDefaultGroundMap) + ".xml";
        world.WriteDataFile(file, SmallMapWithDecadeSites());
        world.ReloadFile(file);
        return true;
    }();
    (void)mapWritten;
    // Reseeding before the city is made gives every input the same random numbers.
    vux::SeedRand(1);
    const vux::RefCounterPtr<CityCore::PlayCity> city(
        new CityCore::PlayCity(false, CityCore::PlayCity::StartMode::FreshGame));
    CityCore::BuildingOffice& office = *city->GetBuildingOffice();
    // The loop counts from CategoryLodging through CategoryAll inclusive, and asks for the upgrade
    // of every type the office offers in each.
    for (int category = CityCore::CategoryLodging; category <= CityCore::CategoryAll; ++category) {
        CityCore::BuildingInfoList offer;
        office.GetAvailableBuildings(offer, static_cast<CityCore::BuildingCategory>(category));
        for (const auto& type : offer) office.IsUpgradeAvailable(*type);
    }
    const int decades = city->GetGroundMap()->GetDecadeCount();
    for (int decade = 1; decade <= decades && decade <= kMaxDecadesTried; ++decade)
        if (const vux::RefCounterPtr<CityCore::DecadeBuilding> building = office.GetDecadeBuilding(decade))
            BuildEveryPart(*city, *building);
    // Four updates of 0.25 each run the started city before the function returns.
    for (int frame = 0; frame < 4; ++frame) city->UpdateCity(0.25f);
}

} // namespace bayvane::fuzz
