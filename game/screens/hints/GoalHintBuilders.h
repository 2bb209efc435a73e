#pragma once
// The hint rules of the city's state and the level's goals: closed leisures, guests, attractivity, bank and profit.

#include "game/screens/hints/HintBuilder.h"

namespace Tidewell {

// A leisure building is closed for want of guests.
class LeisureClosedHintBuilder : public HintBuilder {
public:
    explicit LeisureClosedHintBuilder(CityScreen* cityScreen) : HintBuilder(cityScreen, L"LeisureClosed") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

// Fewer guests than the level's goal: compares the lodging places with the relax capacity.
class GuestsGoalHintBuilder : public HintBuilder {
public:
    explicit GuestsGoalHintBuilder(CityScreen* cityScreen) : HintBuilder(cityScreen, L"GuestsGoalNotDone") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

// Fewer stars than the level's attractivity goal.
class AttractivityGoalHintBuilder : public HintBuilder {
public:
    explicit AttractivityGoalHintBuilder(CityScreen* cityScreen)
        : HintBuilder(cityScreen, L"AttractivityGoalNotDone") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

// Why the stars fell, said unasked once they have (the generator asks it only for that, after the rules of an overdue
// service and of a missed stars goal): a place to relax that closed (its paid service under way, rebuilt,
// demolished, worn out), pointed at; else fewer places to relax than the beds need.
class StarsFellHintBuilder : public HintBuilder {
public:
    explicit StarsFellHintBuilder(CityScreen* cityScreen) : HintBuilder(cityScreen, L"StarsFell") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

// Less money than the level's bank goal.
class BankGoalHintBuilder : public HintBuilder {
public:
    explicit BankGoalHintBuilder(CityScreen* cityScreen) : HintBuilder(cityScreen, L"BankGoalNotDone") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

// The city earns nothing a day.
class ZeroDailyProfitHintBuilder : public HintBuilder {
public:
    explicit ZeroDailyProfitHintBuilder(CityScreen* cityScreen) : HintBuilder(cityScreen, L"ZeroDailyProfit") {}
    void GetHint(std::wstring& text, vux::RefCounterPtr<TutorBalloonCloseHandler>& handler) override;
};

} // namespace Tidewell
