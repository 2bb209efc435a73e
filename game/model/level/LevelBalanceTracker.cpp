// Writing the balance-tracking record of a level's end or restart from the running game
#include "model/level/LevelBalanceTracker.h"

#include <map>

#include "core/BalanceTrackingCounters.h"
#include "core/BalanceTrackingStorage.h"
#include "core/Guid.h"
#include "model/base/BalanceTrackerImage.h"
#include "model/base/GlobalBalanceTracker.h"
#include "model/buildings/Building.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityInfo.h"
#include "model/city/CityModel.h"
#include "model/city/CityStatistics.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/BuildLicense.h"
#include "model/level/Level.h"

namespace CityCore {

namespace {

using CounterPtr = vux::RefCounterPtr<vux::BalanceTrackingCounter>;

// Each helper wraps one value in a reference-counted counter under the given column name; only
// Text runs its value through SanitizeTrackingText before storing it.
CounterPtr Int(const std::wstring& name, int value) { return CounterPtr(new vux::IntTrackingCounter(name, value)); }
CounterPtr Int64(const std::wstring& name, std::int64_t value) {
    return CounterPtr(new vux::Int64TrackingCounter(name, value));
}
CounterPtr Double(const std::wstring& name, double value) {
    return CounterPtr(new vux::DoubleTrackingCounter(name, value));
}
CounterPtr Interval(const std::wstring& name, double seconds) {
    return CounterPtr(new vux::TimeIntervalTrackingCounter(name, seconds));
}
CounterPtr Text(const std::wstring& name, const std::wstring& value) {
    return CounterPtr(new vux::StringTrackingCounter(name, SanitizeTrackingText(value)));
}

} // namespace

LevelBalanceTracker& LevelBalanceTracker::Instance() { return vux::SingletonHolderT<LevelBalanceTracker>::Instance(); }

// Closed needs all four conditions at once: fully built, painted enough, no demolition progress
// above zero, and not working.
bool LevelBalanceTracker::IsClosed(const Building& building) {
    return building.IsFullyBuilt() && building.IsPaintedEnough() &&
           building.GetDemolishState().DemolishProgress <= 0.0f && !building.IsWorking();
}

void LevelBalanceTracker::WriteLevelRecord(const BalanceTrackerImage* image, Conclusion conclusion,
                                           LevelContext& city) {
    vux::BalanceTrackingStorage& storage = vux::BalanceTrackingStorage::Instance();
    // Returns before anything is read from the game, so a disabled storage writes nothing and
    // never touches the level or the city.
    if (!storage.IsEnabled()) return;
    vux::Guid imageId{};
    // A fresh id is created only when an image will be written, so the level record's ImageId
    // matches the Id of the images record added at the end.
    if (image) vux::GuidFactory::Instance().Create(imageId);

    // Level, model, statistics, bank account, clock and build license are dereferenced unchecked;
    // the context must hold all of them when a record is written.
    const Level& level = *city.GetLevel();
    const CityModel& model = *city.GetCityModel();
    const CityInfo& info = model.GetCityInfo();
    const CityStatistics& statistics = *city.GetStatistics();
    const std::int64_t balance = city.GetBankAccount()->GetBalance();

    vux::BalanceTrackingRecord record(L"level");
    AddCommonBalanceCounters(record);
    record.AddCounter(Int(L"Counter", level.TryCounter));
    record.AddCounter(Int(L"Number", level.GetLevelIndex()));
    record.AddCounter(Int(L"Conclusion", conclusion));
    record.AddCounter(CounterPtr(new vux::GuidTrackingCounter(L"ImageId", imageId)));
    record.AddCounter(Int(L"GoalGuestsCount", level.GetGuestsGoal()));
    record.AddCounter(Int64(L"GoalBankAccount", level.GetBankAccountGoal()));
    record.AddCounter(Double(L"GoalAttractivity", level.GetAttractivityGoal()));
    record.AddCounter(Interval(L"LevelTime", city.GetClock()->GetYearTime()));
    // The description's LevelDuration is multiplied by 60 to give the seconds the interval counter
    // takes; for example 15 becomes 900 seconds.
    record.AddCounter(Interval(L"LevelDuration", static_cast<double>(level.GetDescription()->LevelDuration) * 60.0));
    record.AddCounter(Text(L"OpenedTodo", level.GetOpenTodoIds()));
    record.AddCounter(Int64(L"Profit", info.GetNonNegativeProfit()));
    // Removes the bonus and adds back the tax to give the balance before the level-end money; with
    // balance 12,000, Bonus 3,000 and Tax 2,000 it records 11,000, and with both at zero it equals
    // Total.
    record.AddCounter(Int64(L"BankAccount", balance - level.Bonus + level.Tax));
    record.AddCounter(Int64(L"Tax", level.Tax));
    record.AddCounter(Int64(L"Bonus", level.Bonus));
    record.AddCounter(Int64(L"Total", balance));
    record.AddCounter(Int(L"BuildLicense", city.GetBuildLicense()->GetAvailable()));
    record.AddCounter(Int(L"ExpertPoint", level.ExpertPoint ? 1 : 0));
    record.AddCounter(Int(L"GuestCount", info.GuestCount));
    record.AddCounter(Int(L"Capacity", info.Capacity));
    record.AddCounter(Int(L"RelaxCapacity", info.RelaxCapacity));
    record.AddCounter(Double(L"Attractivity", info.Attractivity));
    // Guests as a percentage of capacity, 0 when capacity is zero to avoid dividing by it; 150
    // guests in a capacity of 200 give 75.
    const float occupancy = info.Capacity != 0 ? static_cast<float>(info.GuestCount * 100.0 / info.Capacity) : 0.0f;
    record.AddCounter(Double(L"Occupancy", occupancy));

    const BuildingInfoList& types = BuildingInfoFactory::Instance().GetAll();
    record.AddCounter(Int(L"Build", statistics.GetBuildings().BuildCount));
    // One Build_ column per known building type, with 0 for types missing from the statistics'
    // detail map, so every record carries the same columns.
    for (const auto& type : types) {
        auto at = statistics.GetDetail().find(type->InternalName);
        record.AddCounter(
            Int(L"Build_" + type->InternalName, at != statistics.GetDetail().end() ? at->second.BuildCount : 0));
    }
    record.AddCounter(Int(L"Upgrade", statistics.GetBuildings().UpgradeCount));
    record.AddCounter(Int(L"Demolish", statistics.GetBuildings().DemlishCount));

    int closed = 0;
    std::map<std::wstring, int> closedByType;
    // Buildings of a type outside the factory list still add to Closed but get no Closed_ column;
    // operator[] gives 0 for types with no closed building.
    for (const auto& building : model.GetBuildings()->GetItems()) {
        if (!IsClosed(*building)) continue;
        ++closed;
        ++closedByType[building->GetTypeId()];
    }
    record.AddCounter(Int(L"Closed", closed));
    for (const auto& type : types)
        record.AddCounter(Int(L"Closed_" + type->InternalName, closedByType[type->InternalName]));

    const ClickManagmentStatistics& clicks = statistics.GetClickManagement();
    record.AddCounter(Int(L"CM", clicks.HappenedCount));
    record.AddCounter(Int(L"CMAccepted", clicks.AcceptedCount));
    record.AddCounter(Int(L"CMOverdue", clicks.OverdueCount));
    // Average reaction time over the accepted clicks only, 0 when none were accepted; 3 accepted
    // with 12 seconds in total give 4 seconds.
    record.AddCounter(
        Interval(L"CMTime", clicks.AcceptedCount > 0 ? clicks.TotalReactionTime / clicks.AcceptedCount : 0.0));
    storage.AddRecord(record);

    // The images record is added only after the level record, and only when an image was passed.
    if (!image) return;
    vux::BalanceTrackingRecord images(L"images");
    images.AddCounter(CounterPtr(new vux::GuidTrackingCounter(L"Id", imageId)));
    images.AddCounter(CounterPtr(new vux::StringTrackingCounter(L"Type", image->GetFileType())));
    images.AddCounter(CounterPtr(new vux::BlobTrackingCounter(L"Data", image->GetData())));
    storage.AddRecord(images);
}

} // namespace CityCore
