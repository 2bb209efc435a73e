// Tests of balance-tracking counters' type and value texts under any locale, records, interval tracking
#include "core/BalanceTrackingCounters.h"
#include "core/BalanceTrackingRecord.h"
#include "core/Conversions.h"
#include "core/TimeIntervalTracker.h"

#include "core/testing/FakeClock.h"
#include "testing/EnvironmentGuard.h"
#include "testing/LocaleGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace vux {
namespace {

// Value texts must not follow a user's locale (decimal comma, grouping) nor the time zone.
class ScopedUtcZone {
public:
    // tzset makes the C library read TZ now, so the date-time texts below come out in UTC.
    ScopedUtcZone() {
        m_environment.emplace("TZ", "UTC");
        tzset();
    }
    ~ScopedUtcZone() {
        m_environment.reset(); // TZ comes back before the C library reads it again
        tzset();
    }

private:
    // The guard is held in an optional so the destructor can restore TZ before calling tzset,
    // instead of after the destructor body as a plain member would.
    std::optional<bayvane::test::EnvironmentGuard> m_environment;
};

// One row of the table test: a label for SCOPED_TRACE, the counter, and its expected type name and
// value text.
struct ValueTextCase {
    const char* what;
    RefCounterPtr<BalanceTrackingCounter> counter;
    std::wstring typeName;
    std::wstring valueText;
};

// Builds a GUID that is zero except for its last byte, which gives a non-zero id with a known
// pattern.
Guid MakeGuid(std::uint8_t last) {
    Guid id{};
    id.Data4[7] = last;
    return id;
}

TEST(BalanceTrackingCounter, TypeAndValueTexts) {
    bayvane::test::LocaleGuard locale;
    // The global locale now uses a decimal comma, so each expected text below shows that
    // formatting ignores the locale and the time zone.
    locale.UseDecimalCommaGlobal();
    ScopedUtcZone utc;

    RefCounterPtr<StringTrackingCounter> limited(new StringTrackingCounter(L"PlayerName", L"Anna;B"));
    // Setting MaxLength turns the type name into String32; the value text stays as given,
    // semicolon included.
    limited->MaxLength = 32;

    // Doubles get six decimals, and intervals drop fractions of a second, with hours allowed past
    // 24. For example, 3725.9 s is 1 h 2 min 5 s, giving 01:02:05, and 90061 s gives 25:01:01. A
    // date-time at the int64 maximum cannot be converted and reads "time error".
    const ValueTextCase cases[] = {
        {"string", new StringTrackingCounter(L"Name", L"Anna"), L"String", L"Anna"},
        {"string with length", limited, L"String32", L"Anna;B"},
        {"blob", new BlobTrackingCounter(L"Image", std::vector<std::uint8_t>{0, 255}), L"Blob", L"0x00ff"},
        {"empty blob", new BlobTrackingCounter(L"Image", std::vector<std::uint8_t>{}), L"Blob", L"0x"},
        {"blob bytes", new BlobTrackingCounter(L"Image", std::vector<std::uint8_t>{0x0a, 0xb0, 0x7f}), L"Blob",
         L"0x0ab07f"},
        {"integer", new IntTrackingCounter(L"Count", 1234567), L"Integer", L"1234567"},
        {"negative integer", new IntTrackingCounter(L"Count", -42), L"Integer", L"-42"},
        {"int64", new Int64TrackingCounter(L"Money", -9000000000LL), L"Int64", L"-9000000000"},
        {"double", new DoubleTrackingCounter(L"Rate", 2.5), L"Double", L"2.500000"},
        {"double zero", new DoubleTrackingCounter(L"Rate", 0.0), L"Double", L"0.000000"},
        {"large double", new DoubleTrackingCounter(L"Rate", 1234567.125), L"Double", L"1234567.125000"},
        {"date-time epoch", new DateTimeTrackingCounter(L"Time", 0), L"DateTime", L"1970-01-01 00:00:00"},
        {"date-time", new DateTimeTrackingCounter(L"Time", 1234567890), L"DateTime", L"2009-02-13 23:31:30"},
        {"date-time overflow", new DateTimeTrackingCounter(L"Time", std::numeric_limits<std::int64_t>::max()),
         L"DateTime", L"time error"},
        {"interval 0", new TimeIntervalTrackingCounter(L"GameTime", 0.0), L"TimeInterval", L"00:00:00"},
        {"interval 59.99", new TimeIntervalTrackingCounter(L"GameTime", 59.99), L"TimeInterval", L"00:00:59"},
        {"interval 3725.9", new TimeIntervalTrackingCounter(L"GameTime", 3725.9), L"TimeInterval", L"01:02:05"},
        {"interval 90061", new TimeIntervalTrackingCounter(L"GameTime", 90061.0), L"TimeInterval", L"25:01:01"},
        {"interval 100 h", new TimeIntervalTrackingCounter(L"GameTime", 360000.0), L"TimeInterval", L"100:00:00"},
        {"negative interval", new TimeIntervalTrackingCounter(L"GameTime", -3725.9), L"TimeInterval", L"-01:02:05"},
        {"zero guid", new GuidTrackingCounter(L"UserId", Guid{}), L"Guid", L""},
        {"guid", new GuidTrackingCounter(L"UserId", MakeGuid(1)), L"Guid", GuidToString(MakeGuid(1))},
    };
    for (const ValueTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.counter->GetTypeName(), c.typeName);
        EXPECT_EQ(c.counter->GetValueText(), c.valueText);
    }
    // A GUID text is 36 characters, which is 32 hex digits and 4 hyphens.
    EXPECT_EQ(GuidToString(MakeGuid(1)).size(), 36u);
}

TEST(BalanceTrackingCounter, ValueChangesInPlace) {
    RefCounterPtr<IntTrackingCounter> sessions(new IntTrackingCounter(L"Sessions", 0));
    EXPECT_EQ(sessions->GetName(), L"Sessions");
    // Value is a field changed in place, and the text always shows its current value.
    sessions->Value += 1;
    sessions->Value += 1;
    EXPECT_EQ(sessions->GetValueText(), L"2");

    // A time interval is a double counter: the owner adds seconds to it.
    RefCounterPtr<TimeIntervalTrackingCounter> time(new TimeIntervalTrackingCounter(L"GameTime", 0.0));
    // TimeIntervalTrackingCounter derives from DoubleTrackingCounter, so 61.5 seconds added
    // through the base reads as 00:01:01.
    DoubleTrackingCounter& asDouble = *time;
    asDouble.Value += 61.5;
    EXPECT_EQ(time->GetValueText(), L"00:01:01");
}

TEST(BalanceTrackingRecord, HoldsCountersInOrderAndSharesThem) {
    RefCounterPtr<IntTrackingCounter> shared(new IntTrackingCounter(L"Shared", 1));
    RefCounterPtr<BalanceTrackingCounter> other(new StringTrackingCounter(L"Other", L"x"));
    {
        RefCounterPtr<BalanceTrackingRecord> first(new BalanceTrackingRecord(L"global"));
        RefCounterPtr<BalanceTrackingRecord> second(new BalanceTrackingRecord(L"level"));
        first->AddCounter(shared);
        first->AddCounter(other);
        // second receives both of first's counters and then shared again. shared is therefore held
        // by the local pointer, by first once and by second twice, which gives a count of 4.
        second->AddCounters(first->GetCounters());
        second->AddCounter(shared);

        EXPECT_EQ(first->GetTableName(), L"global");
        ASSERT_EQ(second->GetCounters().size(), 3u);
        EXPECT_EQ(second->GetCounters()[0]->GetName(), L"Shared");
        EXPECT_EQ(second->GetCounters()[1]->GetName(), L"Other");
        EXPECT_EQ(second->GetCounters()[2]->GetName(), L"Shared");
        EXPECT_EQ(shared->GetRefCount(), 4);
    }
    // The records released their references.
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(other->GetRefCount(), 1);
}

TEST(TimeIntervalTracker, AddsTheTimeOfEachScope) {
    // The trackers below measure the time advanced on this fake clock, so no real waiting happens.
    test::FakeClock clock;
    RefCounterPtr<TimeIntervalTrackingCounter> gameTime(new TimeIntervalTrackingCounter(L"GameTime", 0.0));
    {
        // The tracker adds the time between its construction and its destruction, 10 s here. The 5
        // s advanced outside any scope are not counted, so the total is 10 + 20 = 30.
        TimeIntervalTracker tracker(gameTime);
        clock.Advance(10.0);
    }
    clock.Advance(5.0);
    {
        // A raw pointer works as well; while the tracker lives it holds a reference, so the count
        // is 2.
        TimeIntervalTracker tracker(gameTime.Get());
        clock.Advance(20.0);
        EXPECT_EQ(gameTime->GetRefCount(), 2);
    }
    EXPECT_DOUBLE_EQ(gameTime->Value, 30.0);
    EXPECT_EQ(gameTime->GetRefCount(), 1);
    EXPECT_EQ(gameTime->GetValueText(), L"00:00:30");

    // Without a counter the tracker measures into nothing.
    TimeIntervalTracker nothing(nullptr);
}

} // namespace
} // namespace vux
