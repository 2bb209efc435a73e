// The automatic-hint generators and their once-per-run marks.
#include "game/cityview/AutoHintGenerator.h"

#include "model/city/CityModel.h"
#include "model/level/Disaster.h"
#include "model/level/Level.h"

namespace Tidewell {

namespace {

// Demolish mode and a running hurricane keep the advice for later.
bool IsQuietTime(const CityCore::PlayCity& city) {
    if (city.IsDemolishMode()) return true;
    const vux::RefCounterPtr<CityCore::Disaster>& disaster = city.GetDisaster();
    return disaster && !disaster->GetHurricanes().empty();
}

std::wstring Once(bool& shown, const wchar_t* id) {
    if (shown) return std::wstring();
    shown = true;
    return id;
}

} // namespace

bool& AutoHintMarks::ToDoDoneNoMainGoalsShown() {
    static bool shown = false;
    return shown;
}

bool& AutoHintMarks::MissingBuildLicenseShown() {
    static bool shown = false;
    return shown;
}

bool& AutoHintMarks::AfterTornadoShown() {
    static bool shown = false;
    return shown;
}

std::wstring AutoHintGeneratorToDoDoneNoMainGoals::NextHintId() {
    if (IsQuietTime(*m_playCity) || AutoHintMarks::ToDoDoneNoMainGoalsShown()) return std::wstring();
    const vux::RefCounterPtr<CityCore::Level>& level = m_playCity->GetLevel();
    if (!level || !level->AreAllTodosDone() || level->IsSolved()) return std::wstring();
    return Once(AutoHintMarks::ToDoDoneNoMainGoalsShown(), L"ToDoDoneNoMainGoals");
}

std::wstring AutoHintGeneratorNegativeProfit::NextHintId() {
    if (m_alreadyNegative || IsQuietTime(*m_playCity)) return std::wstring();
    if (m_playCity->GetCityModel()->GetCityInfo().Profit >= 0) return std::wstring();
    return L"NegativeProfit";
}

std::wstring AutoHintMissingBuildLicense::NextHintId() {
    return Once(AutoHintMarks::MissingBuildLicenseShown(), L"MissingBuildLicense");
}

std::wstring AutoHintGeneratorAfterTornado::NextHintId() {
    return Once(AutoHintMarks::AfterTornadoShown(), L"AfterTornado");
}

} // namespace Tidewell
