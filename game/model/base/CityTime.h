#pragma once
// A moment of city time: a year and the fraction of it that has passed.
// Buildings and the building office stamp their events with it.

#include <string>

#include "core/XmlSerializable.h"

namespace CityCore {

class CityTime : public vux::XmlSerializable {
public:
    CityTime() = default;
    CityTime(int year, float yearProgress, float yearDuration);

    // The empty time stands for "never".
    static CityTime Empty() { return CityTime(); }
    bool IsEmpty() const { return Year == -1; }

    // Month 1..12 and day 1..31 on a calendar of 365 days.
    void GetMonthDay(int& month, int& day) const;

    // Two times differ by year and progress only; the duration is not compared.
    bool operator==(const CityTime& other) const;
    bool operator!=(const CityTime& other) const { return !(*this == other); }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

    int Year = -1;
    float YearProgress = 0.0f;
    float YearDuration = 1.0f;
};

// Elapsed play time as "MM:SS:hh" (minutes, seconds, hundredths), each at least
// two digits.
std::wstring FormatPlayTime(float seconds);

// A city time as a child element of a saved state.
void WriteCityTime(vux::XmlNode& node, const std::wstring& path, CityTime& time);
void ReadRequiredCityTime(vux::XmlNode& node, const std::wstring& path, CityTime& time);

} // namespace CityCore
