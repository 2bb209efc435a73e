#pragma once
// The building types of the default content and the decade landmarks: one row
// per type, from which the building descriptions, their texts and the level
// rules are all derived.

#include <string>
#include <vector>

namespace contentgen {

inline constexpr int kStartYear = 1920;
inline constexpr int kDecadeCount = 8;

enum class Category { Lodging, Recreation, Leisure };

const char* CategoryName(Category category);

// Service flags of a type (cleaning, delivery, repair).
enum Service : unsigned { kNoService = 0, kClean = 1, kDeliver = 2, kRepair = 4 };

struct BuildingType {
    std::string name; // InternalName
    Category category;
    int year;             // first year it may be built
    const char* sizeType; // small, medium, large
    int sizeX, sizeY;
    long cost;             // BuildingCost
    int amount;            // beds, relax capacity or guests needed, by category
    long money;            // income per guest, upkeep or rent per day, by category
    std::string upgradeTo; // empty: no upgrade
    long upgradeCost;
    long paintCost; // 0: not paintable
    long demolishCost;
    unsigned services;
    const char* buildSound;
    bool beach;                  // may stand on the beach
    bool land;                   // may stand on land
    bool green;                  // leaves a green ruin
    int startAging, agingPeriod; // 0: no aging
    int fancyFrames;             // 0: no idle animation
    std::string nameEn, nameDe;
    std::string descriptionEn, descriptionDe;
    bool pluralNameEn = false; // the English name is a plural ("Beach Chairs"): a sentence puts no "a" before it
};

struct DecadeSite {
    std::string name; // ground element and text id
    int decade;
    int width, height, frames;
    std::vector<long> partCosts;
    float partBuildTime;
    std::string nameEn, nameDe;
};

const std::vector<BuildingType>& Buildings();
const std::vector<DecadeSite>& DecadeSites();
const BuildingType* FindBuilding(const std::string& name);

// Cost of a service while in time, and once overdue.
long ServiceCost(const BuildingType& type);
long ServiceOverdueCost(const BuildingType& type);

// What the build menu offers in a year: available and not replaced by an
// available upgrade.
bool IsBuildable(const BuildingType& type, int year);
// The cheapest buildable type of a category in a year (the one a thrifty
// player builds), or null.
const BuildingType* CheapestBuildable(Category category, int year);

std::string BuildingsInfoXml();

} // namespace contentgen
