#pragma once
// Turns play time into city time: counts the seconds of the current year,
// announces every profit day and the end of the year.

#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "core/XmlSerializable.h"
#include "model/base/CityTime.h"

namespace CityCore {

class CityClock;

class CityClockEventSink {
public:
    virtual ~CityClockEventSink() = default;
    virtual void YearPassed(CityClock* /*clock*/) {}
    virtual void ProfitDayPassed(CityClock* /*clock*/) {}
};

class CityClock : public virtual vux::RefCounter,
                  public vux::EventSourceT<CityClockEventSink>,
                  public vux::XmlSerializable {
public:
    static constexpr float kDefaultDayDuration = 15.0f;
    static constexpr float kDefaultYearLength = 600.0f;
    static constexpr float kTurnBackSeconds = 300.0f;

    explicit CityClock(int year);

    // Fires at most one profit day and one year end per call, however many
    // multiples a long frame crosses.
    void Update(float dt);
    void TurnBack();
    void UpdateYearLength();

    CityTime GetCityTime() const;

    int GetYear() const { return m_year; }
    void SetYear(int year) { m_year = year; }
    float GetYearTime() const { return m_yearTime; }
    void SetYearTime(float seconds) { m_yearTime = seconds; }
    float GetYearLength() const { return m_yearLength; }
    float GetDayDuration() const { return m_dayDuration; }
    bool IsStopped() const { return m_stopped; }
    void SetStopped(bool stopped) { m_stopped = stopped; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    void Save(vux::XmlNode& node) override;
    void Load(vux::XmlNode& node) override;

private:
    int m_year;
    float m_yearTime = 0.0f;
    float m_dayDuration = kDefaultDayDuration;
    float m_yearLength = kDefaultYearLength;
    bool m_stopped = false;
    float m_speed = 1.0f;
};

} // namespace CityCore
