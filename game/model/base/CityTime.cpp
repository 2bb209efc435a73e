// Calendar month and day of a city time, its persistence, and the text form of play time
#include "model/base/CityTime.h"

#include <iomanip>
#include <sstream>

#include "core/XmlNode.h"
#include "model/base/SavedValues.h"

namespace CityCore {

CityTime::CityTime(int year, float yearProgress, float yearDuration)
    : Year(year), YearProgress(yearProgress), YearDuration(yearDuration) {}

void CityTime::GetMonthDay(int& month, int& day) const {
    static const int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Progress is spread over a 365-day year with no leap days, e.g. 0.1 gives day 36.5.
    const double dayOfYear = static_cast<double>(YearProgress) * 365.0;
    // A garbled progress must not walk off the calendar.
    if (!(dayOfYear < 365.0)) {
        month = 12;
        day = 31;
        return;
    }
    // Negative progress is clamped to the first day, and the fraction of a day is cut off.
    int left = dayOfYear > 0.0 ? static_cast<int>(dayOfYear) : 0;
    // Month lengths are subtracted until the rest fits, e.g. day index 36 passes January's 31 and
    // leaves 5, which gives 6 February.
    for (int m = 0; m < 12; ++m) {
        if (kMonthLengths[m] > left) {
            month = m + 1;
            day = left + 1;
            return;
        }
        left -= kMonthLengths[m];
    }
    month = 12;
    day = 31;
}

bool CityTime::operator==(const CityTime& other) const {
    return Year == other.Year && YearProgress == other.YearProgress;
}

void CityTime::Save(vux::XmlNode& node) {
    vux::WriteXmlValue<int>(node, L"Year", Year);
    WriteSavedFloat(node, L"YearProgress", YearProgress);
    WriteSavedFloat(node, L"YearDuration", YearDuration);
}

void CityTime::Load(vux::XmlNode& node) {
    // All three values are read before any field is set, so a read that fails leaves the time
    // unchanged.
    const int year = vux::ReadRequiredXmlValue<int>(node, L"Year");
    const float progress = ReadRequiredFiniteFloat(node, L"YearProgress");
    const float duration = ReadRequiredFiniteFloat(node, L"YearDuration");
    Year = year;
    YearProgress = progress;
    YearDuration = duration;
}

std::wstring FormatPlayTime(float seconds) {
    // For 125.5 seconds: 2 minutes, a rest of 5.5, 5 whole seconds and 50 hundredths, printed as
    // "02:05:50". Minutes above 99 print with more digits.
    const int minutes = static_cast<int>(seconds / 60.0f);
    const float rest = seconds - static_cast<float>(minutes) * 60.0f;
    const int wholeSeconds = static_cast<int>(rest);
    const int hundredths = static_cast<int>((rest - static_cast<float>(wholeSeconds)) * 100.0f);
    std::wostringstream text;
    // setw applies to one output only, so it is repeated before each field, while setfill stays in
    // effect.
    text << std::setfill(L'0') << std::setw(2) << minutes << L':' << std::setw(2) << wholeSeconds << L':'
         << std::setw(2) << hundredths;
    return text.str();
}

void WriteCityTime(vux::XmlNode& node, const std::wstring& path, CityTime& time) { node.SaveChild(path, time); }

void ReadRequiredCityTime(vux::XmlNode& node, const std::wstring& path, CityTime& time) { node.LoadChild(path, time); }

} // namespace CityCore
