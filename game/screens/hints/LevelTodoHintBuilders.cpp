// The daily-income and decade-building hints.
#include "game/screens/hints/LevelTodoHintBuilders.h"

#include "game/screens/hints/FreeSpaceTarget.h"
#include "model/level/DecadeBuildingTodoVerifier.h"

namespace Tidewell {

void HintBuilderOneOpenedIncome::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    // Cleared first, so every early return below reports "nothing to say".
    text.clear();
    // No hint once the goal is met, and none without permits, since building more would be the
    // only way to raise the income.
    if (GetPlayCity().GetLevel()->IsDailyIncomeGoalReached() || GetPermits() <= 0) return;
    // GetOccupancy gives 0 for a city without lodging places, so such a city takes the
    // "NoFullOccupancy" cases.
    const bool full = GetOccupancy() >= 100.0;
    if (FreeSpaceForAny(*this))
        text = GetHintText(full ? L"FullOccupancy" : L"NoFullOccupancy");
    else
        text = GetHintText(full ? L"FullOccupancyNoFreeSpace" : L"NoFullOccupancyNoFreeSpace");
}

const wchar_t* HintBuilderOneOpenedDecadeBuilding::MoneyCase(std::int64_t balance, std::int64_t profit,
                                                             std::int64_t cost) {
    if (balance >= cost) return L"EnoughMoney";
    // balance + 5 × profit <= cost, written so that no sum of large values can overflow.
    const std::int64_t dailyProfit = profit < 0 ? 0 : profit;
    // Example: balance 100, cost 300: (300 - 100) / 5 = 40, so a profit of 40 or less gives
    // "NotEnoughMoneyBig" and 41 or more gives "NotEnoughMoney". Integer division keeps the test
    // equal to balance + 5 × profit <= cost for whole numbers.
    return (cost - balance) / kProfitDays >= dailyProfit ? L"NotEnoughMoneyBig" : L"NotEnoughMoney";
}

void HintBuilderOneOpenedDecadeBuilding::GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>&) {
    text.clear();
    const CityCore::DecadeBuildingTodoVerifier* verifier = GetPlayCity().GetLevel()->FindDecadeBuildingVerifier();
    // No hint without a decade-building task, once it is done, or while its verifier has no
    // building to name.
    if (verifier == nullptr || verifier->IsDone() || !verifier->GetDecadeBuilding()) return;
    const CityCore::DecadeBuilding& building = *verifier->GetDecadeBuilding();
    const std::wstring caseName =
        MoneyCase(GetBalance(), GetPlayCity().GetCityModel()->GetCityInfo().Profit, building.GetNextPartCost());
    // Only the case the player can act on at once glides the map to the building; the other two
    // leave the view where it is.
    if (caseName == L"EnoughMoney") ScrollTo(building.GetMapPoint());
    text = GetHintText(caseName);
}

} // namespace Tidewell
