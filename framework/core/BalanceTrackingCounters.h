#pragma once
// The balance-tracking counter types: string, blob, integer, double, date-time, interval and GUID

#include "core/BalanceTrackingCounter.h"
#include "core/Guid.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace vux {

class StringTrackingCounter : public BalanceTrackingCounter {
public:
    StringTrackingCounter(std::wstring name, std::wstring value);

    std::wstring GetTypeName() const override;
    std::wstring GetValueText() const override;

    int MaxLength = -1;
    std::wstring Value;
};

// Bytes written as "0x" and lowercase hex pairs (JPEG snapshots travel this way).
class BlobTrackingCounter : public BalanceTrackingCounter {
public:
    BlobTrackingCounter(std::wstring name, std::vector<std::uint8_t> value);
    BlobTrackingCounter(std::wstring name, const void* data, std::size_t size);

    std::wstring GetTypeName() const override;
    std::wstring GetValueText() const override;

    std::vector<std::uint8_t> Value;
};

class IntTrackingCounter : public BalanceTrackingCounter {
public:
    IntTrackingCounter(std::wstring name, int value);

    std::wstring GetTypeName() const override;
    std::wstring GetValueText() const override;

    int Value;
};

class Int64TrackingCounter : public BalanceTrackingCounter {
public:
    Int64TrackingCounter(std::wstring name, std::int64_t value);

    std::wstring GetTypeName() const override;
    std::wstring GetValueText() const override;

    std::int64_t Value;
};

class DoubleTrackingCounter : public BalanceTrackingCounter {
public:
    DoubleTrackingCounter(std::wstring name, double value);

    std::wstring GetTypeName() const override;
    std::wstring GetValueText() const override;

    double Value;
};

// Seconds since 1970-01-01 UTC, written as local "YYYY-MM-DD hh:mm:ss".
class DateTimeTrackingCounter : public BalanceTrackingCounter {
public:
    DateTimeTrackingCounter(std::wstring name, std::int64_t value);

    std::wstring GetTypeName() const override;
    std::wstring GetValueText() const override;

    std::int64_t Value;
};

// Seconds (the inherited double), written as h:mm:ss with truncated parts.
class TimeIntervalTrackingCounter : public DoubleTrackingCounter {
public:
    TimeIntervalTrackingCounter(std::wstring name, double seconds);

    std::wstring GetTypeName() const override;
    std::wstring GetValueText() const override;
};

// The empty text stands for "no id" (all zero).
class GuidTrackingCounter : public BalanceTrackingCounter {
public:
    GuidTrackingCounter(std::wstring name, const Guid& value);

    std::wstring GetTypeName() const override;
    std::wstring GetValueText() const override;

    Guid Value;
};

} // namespace vux
