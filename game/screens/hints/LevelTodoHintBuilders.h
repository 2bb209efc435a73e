#pragma once
// The hint rules of the level's daily-income goal and its decade-building task.

#include "game/screens/hints/HintBuilder.h"

namespace Tidewell {

// The daily income is below the level's goal while permits are left.
class HintBuilderOneOpenedIncome : public TodoHintBuilder {
public:
    explicit HintBuilderOneOpenedIncome(CityScreen* cityScreen) : TodoHintBuilder(cityScreen, L"OpenedIncomeTodo") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

// The decade building's task is open: whether the bank can pay its next part.
class HintBuilderOneOpenedDecadeBuilding : public TodoHintBuilder {
public:
    // The days of profit that count towards a part the bank cannot pay yet.
    static constexpr std::int64_t kProfitDays = 5;

    explicit HintBuilderOneOpenedDecadeBuilding(CityScreen* cityScreen)
        : TodoHintBuilder(cityScreen, L"OpenedDecadeBuildingTodo") {}
    // The case of a part that costs `cost`: "EnoughMoney" when the bank pays it, "NotEnoughMoney" when five days of
    // profit (a loss counts as none) would make up for it, else "NotEnoughMoneyBig".
    static const wchar_t* MoneyCase(std::int64_t balance, std::int64_t profit, std::int64_t cost);
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

} // namespace Tidewell
