// Type names and value texts of the balance-tracking counters, made in the classic locale
#include "core/BalanceTrackingCounters.h"

#include "core/Conversions.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

namespace vux {

namespace {

// Every value text is made in the classic locale, whatever the user's locale.
std::wostringstream MakeTextStream() {
    std::wostringstream out;
    // With the classic locale, numbers get a '.' decimal point and no digit grouping; 12345.5 is
    // written as "12345.5" whatever the global locale.
    out.imbue(std::locale::classic());
    return out;
}

// Used for int and long long values, which default formatting writes as plain digits with a
// leading '-' for negatives.
template <typename T>
std::wstring DecimalText(T value) {
    std::wostringstream out = MakeTextStream();
    out << value;
    return out.str();
}

} // namespace

StringTrackingCounter::StringTrackingCounter(std::wstring name, std::wstring value)
    : BalanceTrackingCounter(std::move(name)), Value(std::move(value)) {}

std::wstring StringTrackingCounter::GetTypeName() const {
    // A MaxLength of -1 gives the bare type "String"; any other value is appended, so 64 gives
    // "String64".
    if (MaxLength == -1) return L"String";
    return L"String" + DecimalText(MaxLength);
}

std::wstring StringTrackingCounter::GetValueText() const { return Value; }

BlobTrackingCounter::BlobTrackingCounter(std::wstring name, std::vector<std::uint8_t> value)
    : BalanceTrackingCounter(std::move(name)), Value(std::move(value)) {}

BlobTrackingCounter::BlobTrackingCounter(std::wstring name, const void* data, std::size_t size)
    : BalanceTrackingCounter(std::move(name)) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // A null pointer or a zero size leaves Value empty, so its text is just "0x".
    if (bytes && size > 0) Value.assign(bytes, bytes + size);
}

std::wstring BlobTrackingCounter::GetTypeName() const { return L"Blob"; }

std::wstring BlobTrackingCounter::GetValueText() const {
    std::wostringstream out = MakeTextStream();
    // std::hex writes lowercase digits. setw is set again for each byte because the width resets
    // after every output. The cast makes the byte print as a number, not a character; {0x0A, 0xFF}
    // gives "0x0aff".
    out << L"0x" << std::hex << std::setfill(L'0');
    for (std::uint8_t byte : Value) out << std::setw(2) << static_cast<unsigned>(byte);
    return out.str();
}

IntTrackingCounter::IntTrackingCounter(std::wstring name, int value)
    : BalanceTrackingCounter(std::move(name)), Value(value) {}

std::wstring IntTrackingCounter::GetTypeName() const { return L"Integer"; }

std::wstring IntTrackingCounter::GetValueText() const { return DecimalText(Value); }

Int64TrackingCounter::Int64TrackingCounter(std::wstring name, std::int64_t value)
    : BalanceTrackingCounter(std::move(name)), Value(value) {}

std::wstring Int64TrackingCounter::GetTypeName() const { return L"Int64"; }

// The cast to long long picks one exact operator<< overload, whichever type std::int64_t is.
std::wstring Int64TrackingCounter::GetValueText() const { return DecimalText(static_cast<long long>(Value)); }

DoubleTrackingCounter::DoubleTrackingCounter(std::wstring name, double value)
    : BalanceTrackingCounter(std::move(name)), Value(value) {}

std::wstring DoubleTrackingCounter::GetTypeName() const { return L"Double"; }

std::wstring DoubleTrackingCounter::GetValueText() const {
    std::wostringstream out = MakeTextStream();
    // Fixed notation writes six decimals, so 0.5 gives "0.500000".
    out << std::fixed << Value;
    return out.str();
}

DateTimeTrackingCounter::DateTimeTrackingCounter(std::wstring name, std::int64_t value)
    : BalanceTrackingCounter(std::move(name)), Value(value) {}

std::wstring DateTimeTrackingCounter::GetTypeName() const { return L"DateTime"; }

std::wstring DateTimeTrackingCounter::GetValueText() const {
    using Limits = std::numeric_limits<std::time_t>;
    // Values outside time_t's range are caught before the cast, so the conversion never wraps;
    // they give "time error".
    if (Value < static_cast<std::int64_t>(Limits::min()) || Value > static_cast<std::int64_t>(Limits::max()))
        return L"time error";
    const std::time_t time = static_cast<std::time_t>(Value);
    std::tm local{};
    // localtime_r converts in the local time zone; if it fails, the text is "time error".
    if (!localtime_r(&time, &local)) return L"time error";

    std::wostringstream out = MakeTextStream();
    // tm_year counts from 1900 and tm_mon from 0, so both are adjusted. Each field is zero-padded
    // on its own, because setw applies to one output only.
    out << std::setfill(L'0') << std::setw(4) << (local.tm_year + 1900) << L"-" << std::setw(2) << (local.tm_mon + 1)
        << L"-" << std::setw(2) << local.tm_mday << L" " << std::setw(2) << local.tm_hour << L":" << std::setw(2)
        << local.tm_min << L":" << std::setw(2) << local.tm_sec;
    return out.str();
}

TimeIntervalTrackingCounter::TimeIntervalTrackingCounter(std::wstring name, double seconds)
    : DoubleTrackingCounter(std::move(name), seconds) {}

std::wstring TimeIntervalTrackingCounter::GetTypeName() const { return L"TimeInterval"; }

std::wstring TimeIntervalTrackingCounter::GetValueText() const {
    // The sign is written first, and the rest works on the magnitude so all parts stay
    // non-negative; -61 gives "-00:01:01".
    double magnitude = Value;
    std::wostringstream out = MakeTextStream();
    if (magnitude < 0.0) {
        out << L"-";
        magnitude = -magnitude;
    }
    // Keep the integer conversions defined for absurd inputs.
    constexpr double kLargest = 9.0e15;
    // NaN and infinity become 0, giving "00:00:00". The 9e15 cap stays below the long long limit,
    // so the casts below are defined.
    if (!std::isfinite(magnitude)) magnitude = 0.0;
    if (magnitude > kLargest) magnitude = kLargest;

    // 3725.9 gives hours 1, rest 125.9, minutes 2 and seconds 5, so "01:02:05". Hours are not
    // capped at 24: 90000 gives "25:00:00".
    const auto hours = static_cast<long long>(magnitude / 3600.0);
    const double rest = magnitude - 3600.0 * static_cast<double>(hours);
    const auto minutes = static_cast<long long>(rest / 60.0);
    const auto seconds = static_cast<long long>(rest - 60.0 * static_cast<double>(minutes));
    out << std::setfill(L'0') << std::setw(2) << hours << L":" << std::setw(2) << minutes << L":" << std::setw(2)
        << seconds;
    return out.str();
}

GuidTrackingCounter::GuidTrackingCounter(std::wstring name, const Guid& value)
    : BalanceTrackingCounter(std::move(name)), Value(value) {}

std::wstring GuidTrackingCounter::GetTypeName() const { return L"Guid"; }

std::wstring GuidTrackingCounter::GetValueText() const {
    // An all-zero GUID gives the empty text; any other value goes through GuidToString.
    if (Value.IsZero()) return std::wstring();
    return GuidToString(Value);
}

} // namespace vux
