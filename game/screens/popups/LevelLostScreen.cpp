// Tidewell::LevelLostScreen: the popup of a lost level.
#include "game/screens/popups/LevelLostScreen.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/TextTable.h"
#include "display/graphics/Text.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/level/Level.h"
#include "model/level/LevelGoals.h"
#include "model/level/TodoVerifier.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// The text "Popups/LevelLost/<id>" with its "{value}" and "{goal}" filled in.
std::wstring MissedGoalLine(const wchar_t* id, const std::wstring& value, const std::wstring& goal) {
    // The id is appended to "Popups/LevelLost/", so "MissedBank" reads the project text
    // "Popups/LevelLost/MissedBank".
    std::wstring line = vux::GetProjectText(std::wstring(L"Popups/LevelLost/") + id);
    // Every "{value}" and every "{goal}" is replaced; a text without these placeholders is
    // returned unchanged.
    vux::ReplaceAllWide(line, L"{value}", value);
    vux::ReplaceAllWide(line, L"{goal}", goal);
    return line;
}

} // namespace

LevelLostScreen::LevelLostScreen(vux::GameContext& context, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), context, progress) {}

void LevelLostScreen::Reload(vux::LoadProgress progress) {
    vux::RefCounterPtr<LevelLostScreen> replacement(new LevelLostScreen(GetContext(), progress));
    Replace(replacement.Get());
}

std::wstring LevelLostScreen::DescribeMissedGoals(const CityCore::PlayCity& game) {
    const CityCore::Level& level = *game.GetLevel();
    const CityCore::CityInfo& info = game.GetCityModel()->GetCityInfo();
    std::wstring lines;
    // A line break goes only between lines, so the result has no leading or trailing break; with
    // no missed goal it stays empty.
    const auto add = [&lines](const std::wstring& line) { lines += (lines.empty() ? L"" : L"\n") + line; };
    // Compared as plain counts: 140 guests against a goal of 200 adds the "MissedGuests" line with
    // 140 and 200.
    if (info.GuestCount < level.GetGuestsGoal())
        add(MissedGoalLine(L"MissedGuests", std::to_wstring(info.GuestCount), std::to_wstring(level.GetGuestsGoal())));
    const std::int64_t balance = game.GetBankAccount()->GetBalance();
    if (balance < level.GetBankAccountGoal())
        add(MissedGoalLine(L"MissedBank", vux::FormatMoney(balance, false),
                           vux::FormatMoney(level.GetBankAccountGoal(), false)));
    // Stars, not raw attractivity, are compared and shown, so an attractivity below the goal that
    // gives the same star count adds no line.
    const int stars = CityCore::AttractivityToStars(info.Attractivity);
    const int starsGoal = CityCore::AttractivityToStars(level.GetAttractivityGoal());
    if (stars < starsGoal)
        add(MissedGoalLine(L"MissedAttractivity", std::to_wstring(stars), std::to_wstring(starsGoal)));
    // The level's own flag decides this goal; the shown value is the non-negative profit, not a
    // comparison made here.
    if (!level.IsDailyIncomeGoalReached())
        add(MissedGoalLine(L"MissedDailyIncome", vux::FormatMoney(info.GetNonNegativeProfit(), false),
                           vux::FormatMoney(level.GetDailyIncomeGoal(), false)));
    const auto& verifiers = level.GetVerifiers();
    // With 2 of 3 verifiers done the line reads 2 and 3; with no verifiers 0 < 0 is false and
    // nothing is added.
    const auto done = std::count_if(verifiers.begin(), verifiers.end(), [](const auto& v) { return v->IsDone(); });
    if (done < static_cast<std::ptrdiff_t>(verifiers.size()))
        add(MissedGoalLine(L"MissedTodos", std::to_wstring(done), std::to_wstring(verifiers.size())));
    return lines;
}

void LevelLostScreen::Fill(const CityCore::PlayCity& game) {
    vux::RefCounterPtr<vux::TText> text;
    // A layout without a "MissedGoals" text leaves the popup as it is.
    if (!vux::FindTObject(GetTObjectList(), L"MissedGoals", text)) return;
    // Without a level the text is cleared, because DescribeMissedGoals dereferences the level.
    text->GetText()->SetText(game.GetLevel() ? DescribeMissedGoals(game) : std::wstring());
}

} // namespace Tidewell
