// The city clock: day and year lengths from the settings, profit days and year ends, persistence
#include "model/city/CityClock.h"

#include <cmath>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/XmlNode.h"
#include "model/base/SavedValues.h"
#include "model/content/LevelDescriptionsFactory.h"

namespace CityCore {

namespace {

float ReadDayDuration() {
    const float value = vux::ReadSettingValue<float>(*vux::GetProjectSettings(), L"GameParameters/Gameplay/DayDuration",
                                                     CityClock::kDefaultDayDuration);
    // A day of zero length or less would make every frame a profit day, or none.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        vux::Log(vux::LogWarning) << L"City clock: invalid DayDuration=" << value << L", using "
                                  << CityClock::kDefaultDayDuration << L".";
        return CityClock::kDefaultDayDuration;
    }
    return value;
}

// The year length in seconds from the levels file; 0 when it gives none.
float LookUpYearLength(int year) {
    LevelDescriptionLoader& loader = LevelDescriptionsFactory::Instance().GetLoader();
    vux::RefCounterPtr<LevelDescription> level = loader.FindLevelOfYear(year);
    if (!level) return 0.0f;
    const int levelIndex = level->LevelIndex;
    if (level->LevelDuration > 0.0f) return level->LevelDuration * 60.0f;
    if (!level->UsePrevLevelDuration) return 0.0f;
    // The flag means "as long as the level before": take the nearest earlier
    // level that gives a positive duration.
    float found = 0.0f;
    for (const vux::RefCounterPtr<LevelDescription>& earlier : loader.GetLevels()) {
        if (earlier->LevelIndex >= levelIndex) break;
        if (earlier->LevelDuration > 0.0f) found = earlier->LevelDuration * 60.0f;
    }
    return found;
}

} // namespace

CityClock::CityClock(int year) : m_year(year) {
    m_dayDuration = ReadDayDuration();
    UpdateYearLength();
}

void CityClock::Update(float dt) {
    if (m_stopped) return;
    const float old = m_yearTime;
    m_yearTime = old + m_speed * dt;
    if (std::floor(old / m_dayDuration) < std::floor(m_yearTime / m_dayDuration)) {
        vux::Log(vux::LogInfo) << L"City profit-day passed.";
        FireEvent(&CityClockEventSink::ProfitDayPassed, this);
    }
    if (std::floor(old / m_yearLength) < std::floor(m_yearTime / m_yearLength)) {
        vux::Log(vux::LogInfo) << L"City year passed.";
        FireEvent(&CityClockEventSink::YearPassed, this);
    }
}

void CityClock::TurnBack() {
    m_yearTime -= kTurnBackSeconds;
    if (m_yearTime < 0.0f) m_yearTime = 0.0f;
    FireEvent(&CityClockEventSink::ProfitDayPassed, this);
}

void CityClock::UpdateYearLength() {
    float length = 0.0f;
    try {
        length = LookUpYearLength(m_year);
    } catch (const vux::Exception&) {
        length = 0.0f; // the exception has logged itself
    }
    m_yearLength = (length > 0.0f && std::isfinite(length)) ? length : kDefaultYearLength;
}

CityTime CityClock::GetCityTime() const { return CityTime(m_year, m_yearTime / m_yearLength, m_yearLength); }

void CityClock::Save(vux::XmlNode& node) {
    vux::WriteXmlValue<int>(node, L"Year", m_year);
    WriteSavedFloat(node, L"YearTime", m_yearTime);
}

void CityClock::Load(vux::XmlNode& node) {
    const int year = vux::ReadRequiredXmlValue<int>(node, L"Year");
    const float yearTime = ReadRequiredFiniteFloat(node, L"YearTime");
    m_year = year;
    m_yearTime = yearTime;
    m_speed = 1.0f;
    UpdateYearLength();
}

} // namespace CityCore
