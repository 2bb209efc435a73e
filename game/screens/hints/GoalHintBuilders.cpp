// The goal and city-state hints.
#include "game/screens/hints/GoalHintBuilders.h"

#include "game/screens/hints/FreeSpaceTarget.h"
#include "game/screens/hints/HintBuildingHighlightHandler.h"
#include "model/buildings/BuildingList.h"
#include "model/buildings/BuildingStates.h"
#include "model/level/LevelGoals.h"

namespace Tidewell {

namespace {

const CityCore::CityInfo& Info(const HintBuilder& builder) {
    return builder.GetPlayCity().GetCityModel()->GetCityInfo();
}

// The case of a place to relax that is closed for a reason that lasts, or empty when it works (or is closed only
// because it is new and not finished yet).
std::wstring ClosedRecreationCase(const CityCore::Building& building) {
    // A working building has no case, whatever its other states are.
    if (building.IsWorking()) return std::wstring();
    const CityCore::BuildingClickState& click = building.GetClickState();
    // The checks run in order and the first match wins, so an overdue call with its service
    // started is reported even if another state also holds.
    if (click.IsOverdue() && click.ManagementStarted) return L"ServiceUnderway";
    if (building.GetDemolishState().DemolishProgress > 0.0f) return L"Demolished";
    if (building.GetBuildState().IsUpgrade && !building.IsFullyBuilt()) return L"Rebuilding";
    if (building.GetAgingState().IsExpired()) return L"WornOut";
    // Closed for none of these reasons (for example, new and still being built): the loop passes
    // over it.
    return std::wstring();
}

} // namespace

void StarsFellHintBuilder::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) {
    text.clear();
    // The first recreation with a lasting case is highlighted and named; only when none has one
    // does the general text follow, without a handler.
    for (const auto& building : GetPlayCity().GetCityModel()->GetRecreations()->GetItems()) {
        const std::wstring closed = ClosedRecreationCase(*building);
        if (closed.empty()) continue;
        handler = new HintBuildingHighlightHandler(building.Get(), GetCityScreen());
        text = GetHintText(closed);
        return;
    }
    text = GetHintText(L"FewerPlacesToRelax");
}

void LeisureClosedHintBuilder::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    vux::RefCounterPtr<CityCore::Leisure> closed;
    if (!GetPlayCity().GetCityModel()->GetLeisures()->FindRedundant(closed)) return;
    // Exact equality: 50 guests in 50 places give 100.0 and the full case, while zero capacity
    // gives 0.0 and the not-full case.
    const std::wstring occupancy = GetOccupancy() == 100.0 ? L"FullOccupancy" : L"NotFullOccupancy";
    if (GetPermits() <= 0) {
        // The case name is assembled from parts, for example FullOccupancyZeroBuildingPermits.
        text = GetHintText(occupancy + L"ZeroBuildingPermits");
        return;
    }
    // With permits, a map without free space adds a suffix, for example
    // NotFullOccupancyNotZeroBuildingPermitsNoFreeSpace.
    const std::wstring freeSpace = FreeSpaceForAny(*this) ? L"" : L"NoFreeSpace";
    text = GetHintText(occupancy + L"NotZeroBuildingPermits" + freeSpace);
}

void GuestsGoalHintBuilder::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    if (Info(*this).GuestCount >= GetPlayCity().GetLevel()->GetGuestsGoal()) return;
    // A map with no free space is reported before capacities are compared, since no new building
    // could stand anyway.
    if (!FreeSpaceForAny(*this)) {
        text = GetHintText(L"NoFreeSpace");
        return;
    }
    const CityCore::CityModel& model = *GetPlayCity().GetCityModel();
    const int relax = model.GetRecreations()->GetTotalRelaxCapacity(true);
    const int lodging = model.GetLodgings()->GetTotalCapacity(true);
    // The case names are written from the relax side: relax 120 against lodging 80 gives
    // RxCapasityGreaterThenLdCapasity.
    if (lodging < relax)
        text = GetHintText(L"RxCapasityGreaterThenLdCapasity");
    else if (lodging == relax)
        text = GetHintText(L"RxCapasityEqualToLdCapacity");
    else
        text = GetHintText(L"RxCapasityLessThanLdCapasity");
}

void AttractivityGoalHintBuilder::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    // The goal is converted to stars before the comparison, so any attractivity that reaches the
    // goal's star count counts as done.
    if (GetStars() >= CityCore::AttractivityToStars(GetPlayCity().GetLevel()->GetAttractivityGoal())) return;
    text = GetHintText(FreeSpaceForAny(*this) ? L"FreeSpaceFound" : L"NoFreeSpace");
}

void BankGoalHintBuilder::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    if (GetBalance() >= GetPlayCity().GetLevel()->GetBankAccountGoal()) return;
    // With no permits, the short-circuit skips the map search and the answer is CanNotBuild.
    text = GetHintText(GetPermits() > 0 && FreeSpaceForAny(*this) ? L"CanBuild" : L"CanNotBuild");
}

void ZeroDailyProfitHintBuilder::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    const CityCore::CityInfo& info = Info(*this);
    if (info.Profit > 0) return;
    const int permits = GetPermits();
    const int stars = GetStars();
    // Without guests, a hint is given only while permits remain; its case depends on whether the
    // city has zero stars.
    if (info.GuestCount == 0) {
        if (permits <= 0) return;
        text = GetHintText(stars == 0 ? L"ZeroGuestsZeroStarsNotZeroBuildingPermits"
                                      : L"ZeroGuestsNotZeroStarsNotZeroBuildingPermits");
        return;
    }
    // With guests, only a city of five or more stars gets a hint; fewer stars leave the text
    // empty.
    if (stars < 5) return;
    if (permits <= 0)
        text = GetHintText(L"NotZeroGuestsFiveStarsZeroBuildingPermits");
    else
        text = GetHintText(FreeSpaceForAny(*this) ? L"NotZeroGuestsFiveStarsNotZeroBuildingPermits"
                                                  : L"NotZeroGuestsFiveStarsNotZeroBuildingPermitsNoFreeSpace");
}

} // namespace Tidewell
