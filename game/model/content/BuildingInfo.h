#pragma once
// One kind of building, read once from the building descriptions and never
// changed afterwards. Buildings on the map refer to it for costs, times,
// capacities and picture names.

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "core/XmlNode.h"
#include "model/base/EnumNames.h"

namespace CityCore {

class BuildingInfo;

struct ActorOffset {
    float x = 0.0f;
    float y = -1.0f;
};

struct BuildingEconomyInfo {
    const BuildingInfo* owner = nullptr;
    int Capacity = 0;
    std::int64_t CapacityIncome = 0;
    int NeedGuests = 0;
    std::int64_t Rent = 0;
    int RelaxCapacity = 0;
    std::int64_t Cost = 0;
};

struct BuildingAgingInfo {
    bool AgingPossible = false;
    int StartAging = 0;
    int AgingPeriod = 0;
};

struct BuildingBuildInfo {
    const BuildingInfo* owner = nullptr;
    bool CanBuildOnLand = true;
    bool CanBuildOnBeach = false;
    std::int64_t BuildingCost = 0;
    int BuildFrames = 0;
    float BuildTime = 5.0f;
    int BuildSound = 0;
    ActorOffset Build;
};

struct BuildingDemolishInfo {
    const BuildingInfo* owner = nullptr;
    bool DemolishPossible = false;
    bool DemolishGreen = false;
    std::int64_t DemolishCost = 0;
    float DemolishTime = 5.0f;
    ActorOffset Demolish;
};

struct BuildingUpgradeInfo {
    const BuildingInfo* owner = nullptr;
    bool UpgradePossible = false;
    std::int64_t UpgradeCost = 0;
    std::wstring UpgradeWithBuilding;
};

struct BuildingPaintInfo {
    const BuildingInfo* owner = nullptr;
    bool PaintPossible = false;
    std::int64_t PaintCost = 0;
    float PaintTime = 0.0f;
    ActorOffset Paint;
};

struct BuildingClickInfo {
    const BuildingInfo* owner = nullptr;
    bool CleanPossible = false;
    bool DeliveryPossible = false;
    bool RepairPossible = false;
    std::int64_t CleanCost = 0;
    std::int64_t DeliveryCost = 0;
    std::int64_t RepairCost = 0;
    std::int64_t CleanOverdueCost = 0;
    std::int64_t DeliveryOverdueCost = 0;
    std::int64_t RepairOverdueCost = 0;
    float WaitTime = 10.0f;
    float ManageTime = 5.0f;
    ActorOffset Clean;
    ActorOffset Deliver;
    ActorOffset Repair;
};

struct BuildingFancyInfo {
    const BuildingInfo* owner = nullptr;
    std::wstring FancyAnimationSuffix;
    int FancyAnimationFrames = 0;
    float FancyAnimationFrameRate = 0.0f;
    std::wstring FancySound;
};

// What the sections of the file shared by every type supply to one type.
struct BuildingFileSections {
    vux::RefCounterPtr<vux::XmlNode> sizes;
    std::wstring PathToElements;
    std::wstring PathToChoiceButtons;
    ActorOffset Build, Demolish, Paint, Clean, Deliver, Repair;
    float WaitTime = 10.0f;
    int StartYear = 1920;
};

class BuildingInfo : public virtual vux::RefCounter {
public:
    // Reads one "Building" element; a failing key throws the building error.
    BuildingInfo(vux::XmlNode& node, const BuildingFileSections& sections);
    BuildingInfo(const BuildingInfo&) = delete;
    BuildingInfo& operator=(const BuildingInfo&) = delete;

    std::wstring GetDisplayName() const;
    std::wstring GetChoiceButtonPath() const;
    std::wstring GetElementResourcePath() const;
    std::wstring GetColoredElementName(BuildingColor color) const;
    std::wstring GetBuildAnimationName() const;
    std::wstring GetFancyAnimationName() const { return GetFancyAnimationName(fancy); }
    std::wstring GetFancyAnimationName(const BuildingFancyInfo& fancyInfo) const;
    // False when no upgrade is possible; otherwise the type it becomes.
    bool GetUpgradeInfo(vux::RefCounterPtr<BuildingInfo>& target) const;
    // An upgrade is possible and its target may already be built in the year.
    bool IsUpgradeAvailable(int currentYear) const;

    std::wstring InternalName;
    int BuildingCategory = 0;
    int AvailableDecade = 0;
    int BuildingSizeType = 0;
    int BuildingSizeX = 0;
    int BuildingSizeY = 0;
    std::wstring BuildingName;
    std::wstring PathToElements;
    std::wstring PathToChoiceButtons;
    std::wstring ElementPath;
    int AnchorX = 0;
    int AnchorY = 0;
    BuildingEconomyInfo economy;
    BuildingAgingInfo aging;
    BuildingBuildInfo build;
    BuildingDemolishInfo demolish;
    BuildingUpgradeInfo upgrade;
    BuildingPaintInfo paint;
    BuildingClickInfo click;
    BuildingFancyInfo fancy;
};

std::wstring GetUpgradeWithBuilding(const BuildingUpgradeInfo& upgrade);

// Money is written as a decimal number and rounded half up to a whole amount.
std::int64_t RoundMoney(double value);

} // namespace CityCore
