// Tests of the city clock: day and year events, year lengths, fallbacks, turning back, saving, city time
#include <gtest/gtest.h>

#include <cmath>

#include "core/testing/LogRecorder.h"
#include "model/city/CityClock.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// Counts each kind of event the clock reports, so a test can tell one event from several and can
// tell a day event from a year event.
struct ClockRecorder : CityClockEventSink {
    void YearPassed(CityClock*) override { ++years; }
    void ProfitDayPassed(CityClock*) override { ++days; }
    int years = 0;
    int days = 0;
};

class CityClockTest : public test::ModelTest {};

// Every case uses a day of 15 s and a year of 300 s. For 14.0 + 40, the frame passes 15, 30 and
// 45, yet only one day event fires. For 299 + 2, the frame passes 300, which ends both a day and
// the year. For 301 + 1, no multiple of 15 lies between 301 and 302. For the speed case, 10 + 2 ×
// 3 = 16 passes 15.
TEST_F(CityClockTest, UpdateFiresAtMostOneEventOfEachKind) {
    struct Case {
        float start;
        float dt;
        float speed;
        int days;
        int years;
    };
    // Level 1 lasts 5 minutes: a year of 300 s; a day lasts 15 s.
    const Case cases[] = {
        {14.8f, 0.5f, 1.0f, 1, 0},  // crosses one profit day
        {14.0f, 40.0f, 1.0f, 1, 0}, // crosses several days: one event
        {16.0f, 1.0f, 1.0f, 0, 0},  // inside a day
        {299.0f, 2.0f, 1.0f, 1, 1}, // the year's end is also a day's end
        {0.0f, 700.0f, 1.0f, 1, 1}, // a very long frame
        {301.0f, 1.0f, 1.0f, 0, 0}, // past the year: time keeps growing
        {10.0f, 3.0f, 2.0f, 1, 0},  // speed scales the frame
    };
    for (const Case& c : cases) {
        // The recorder is a local of this loop pass. It is detached at the end of the pass, so the
        // clock never keeps its address once the pass is over.
        vux::RefCounterPtr<CityClock> clock(new CityClock(1920));
        ClockRecorder recorder;
        clock->AddEventSink(&recorder);
        clock->SetYearTime(c.start);
        clock->SetSpeed(c.speed);
        clock->Update(c.dt);
        EXPECT_EQ(c.days, recorder.days) << c.start << " + " << c.dt;
        EXPECT_EQ(c.years, recorder.years) << c.start << " + " << c.dt;
        // Year time grows by speed × dt and is never wrapped at the year length. In the 700 s case
        // the time ends at 700, past a 300 s year.
        EXPECT_FLOAT_EQ(c.start + c.speed * c.dt, clock->GetYearTime());
        clock->RemoveEventSink(&recorder);
    }
}

// No sink is attached here, so the log lines come from the clock itself. The day line is written
// before the year line.
TEST_F(CityClockTest, EventsAreLogged) {
    CityClock clock(1920);
    clock.SetYearTime(299.0f);
    vux::test::LogRecorder log;
    clock.Update(2.0f);
    const std::vector<std::string> expected = {"(Info) City profit-day passed.", "(Info) City year passed."};
    EXPECT_EQ(expected, log.Lines());
}

// While stopped, Update ignores the 100 s frame: the time stays at its starting 0 and no day is
// reported.
TEST_F(CityClockTest, StoppedClockStandsStill) {
    vux::RefCounterPtr<CityClock> clock(new CityClock(1920));
    ClockRecorder recorder;
    clock->AddEventSink(&recorder);
    clock->SetStopped(true);
    clock->Update(100.0f);
    EXPECT_EQ(0.0f, clock->GetYearTime());
    EXPECT_EQ(0, recorder.days);
    clock->RemoveEventSink(&recorder);
}

// The constructor takes a calendar year, and 1920 picks the first level. The extreme int years
// must also reach the 600 s fallback.
TEST_F(CityClockTest, YearLengthComesFromTheLevelOfTheYear) {
    EXPECT_FLOAT_EQ(300.0f, CityClock(1920).GetYearLength());
    EXPECT_FLOAT_EQ(360.0f, CityClock(1921).GetYearLength());
    // Level 3 gives no duration of its own and uses the previous level's.
    EXPECT_FLOAT_EQ(360.0f, CityClock(1922).GetYearLength());
    // No level for the year: ten minutes.
    EXPECT_FLOAT_EQ(600.0f, CityClock(1950).GetYearLength());
    EXPECT_FLOAT_EQ(600.0f, CityClock(-2147483647 - 1).GetYearLength());
    EXPECT_FLOAT_EQ(600.0f, CityClock(2147483647).GetYearLength());
    EXPECT_FLOAT_EQ(15.0f, CityClock(1920).GetDayDuration());
}

// Both data files are overwritten for this test only. A day duration of 0 is replaced by 15 s.
// Level 1's duration of 1 becomes 60 s, and level 2 (year 1921) borrows it, so 59 + 2 = 61 passes
// the year's end once.
TEST_F(CityClockTest, UnusableDurationsFallBack) {
    WriteDataFile("xml/project.xml",
                  "<project><GameParameters><Gameplay><DayDuration>0</DayDuration>"
                  "</Gameplay></GameParameters></project>");
    WriteDataFile("xml/levels.xml",
                  "<levels><level><LevelIndex>1</LevelIndex><GuestsGoalType>AMOUNT</GuestsGoalType>"
                  "<GuestsGoal>1</GuestsGoal><BankAccountGoalType>AMOUNT</BankAccountGoalType>"
                  "<BankAccountGoal>1</BankAccountGoal><Attractivity>20</Attractivity>"
                  "<LevelDuration>1</LevelDuration></level>"
                  "<level><LevelIndex>2</LevelIndex><GuestsGoalType>AMOUNT</GuestsGoalType>"
                  "<GuestsGoal>1</GuestsGoal><BankAccountGoalType>AMOUNT</BankAccountGoalType>"
                  "<BankAccountGoal>1</BankAccountGoal><UsePrevLevelDuration>1</UsePrevLevelDuration>"
                  "</level></levels>");
    CityClock clock(1921);
    EXPECT_FLOAT_EQ(15.0f, clock.GetDayDuration());
    EXPECT_FLOAT_EQ(60.0f, clock.GetYearLength());
    ClockRecorder recorder;
    clock.AddEventSink(&recorder);
    clock.SetYearTime(59.0f);
    clock.Update(2.0f);
    EXPECT_EQ(1, recorder.years);
    clock.RemoveEventSink(&recorder);
}

// With both data files gone, 1920 matches no level, so the year takes the 600 s fallback while the
// day keeps 15 s.
TEST_F(CityClockTest, DefaultsWithoutSettingsOrLevels) {
    RemoveDataFile("xml/project.xml");
    RemoveDataFile("xml/levels.xml");
    CityClock clock(1920);
    EXPECT_EQ(15.0f, clock.GetDayDuration());
    EXPECT_EQ(600.0f, clock.GetYearLength());
    EXPECT_FALSE(clock.IsStopped());
    EXPECT_EQ(1.0f, clock.GetSpeed());
    EXPECT_EQ(0.0f, clock.GetYearTime());
}

// Turning back subtracts one 300 s year. From 120 that would go below zero, so the time is held at
// 0 and one profit day is reported. From 450 it gives 150.
TEST_F(CityClockTest, TurnBackStopsAtZeroAndPaysADay) {
    vux::RefCounterPtr<CityClock> clock(new CityClock(1920));
    ClockRecorder recorder;
    clock->AddEventSink(&recorder);
    clock->SetYearTime(120.0f);
    clock->TurnBack();
    EXPECT_EQ(0.0f, clock->GetYearTime());
    EXPECT_EQ(1, recorder.days);
    clock->SetYearTime(450.0f);
    clock->TurnBack();
    EXPECT_EQ(150.0f, clock->GetYearTime());
    clock->RemoveEventSink(&recorder);
}

// Progress is the year time over the year length: 90 / 360 = 0.25.
TEST_F(CityClockTest, CityTimeIsTheFractionOfTheYear) {
    CityClock clock(1921);
    clock.SetYearTime(90.0f);
    const CityTime time = clock.GetCityTime();
    EXPECT_EQ(1921, time.Year);
    EXPECT_FLOAT_EQ(0.25f, time.YearProgress);
    EXPECT_FLOAT_EQ(360.0f, time.YearDuration);

    // Times compare on year and progress only.
    EXPECT_EQ(CityTime(1921, 0.25f, 1.0f), time);
    // A different year makes the times unequal even at the same progress.
    EXPECT_NE(CityTime(1922, 0.25f, 360.0f), time);
    EXPECT_TRUE(CityTime::Empty().IsEmpty());
    EXPECT_EQ(1.0f, CityTime::Empty().YearDuration);
}

// Year and year time survive the round trip exactly, hence EXPECT_EQ rather than a float
// tolerance. Speed is not kept: the loaded clock's 5 comes back as 1. Year length is derived again
// from the loaded year, 1921, giving 360 s.
TEST_F(CityClockTest, SaveAndLoadRestoreTheYear) {
    CityClock clock(1921);
    clock.SetYearTime(123.456789f);
    clock.SetSpeed(3.0f);
    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("game");
    root->SaveChild(L"CityClock", clock);

    CityClock loaded(1920);
    loaded.SetSpeed(5.0f);
    root->LoadChild(L"CityClock", loaded);
    EXPECT_EQ(1921, loaded.GetYear());
    EXPECT_EQ(123.456789f, loaded.GetYearTime());
    EXPECT_EQ(1.0f, loaded.GetSpeed());
    EXPECT_FLOAT_EQ(360.0f, loaded.GetYearLength());
}

// Progress is turned into a calendar date: half the year lands on 2 July. Values at 1 or above,
// and NaN, give 31 December, while a negative value gives 1 January.
TEST(CityTimeTest, MonthAndDay) {
    struct Case {
        float progress;
        int month;
        int day;
    };
    const Case cases[] = {{0.0f, 1, 1},        {0.5f, 7, 2},      {1.0f, 12, 31}, {1.7f, 12, 31},
                          {31.0f / 365, 2, 1}, {0.9999f, 12, 31}, {-0.2f, 1, 1},  {NAN, 12, 31}};
    for (const Case& c : cases) {
        int month = 0, day = 0;
        CityTime(1920, c.progress, 600.0f).GetMonthDay(month, day);
        EXPECT_EQ(c.month, month) << c.progress;
        EXPECT_EQ(c.day, day) << c.progress;
    }
}

// The format is minutes, seconds and hundredths. 75.5 s is 1 min, 15 s and 50 hundredths. Minutes
// are not folded into hours, so 6000 s prints as 100 minutes.
TEST(CityTimeTest, PlayTimeFormat) {
    struct Case {
        float seconds;
        const wchar_t* text;
    };
    const Case cases[] = {{0.0f, L"00:00:00"}, {75.5f, L"01:15:50"}, {6000.0f, L"100:00:00"}, {59.25f, L"00:59:25"}};
    for (const Case& c : cases) EXPECT_EQ(c.text, FormatPlayTime(c.seconds)) << c.seconds;
}

} // namespace
} // namespace CityCore
