#pragma once
// Text and value conversions.
//
// Wide strings are std::wstring (UTF-32 here). Narrow strings at the
// program's outside interfaces and in file paths are UTF-8. Numbers as text
// always use the classic "C" conventions, whatever the process locale.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Guid.h"
#include "core/Random.h"
#include "core/Rect.h"

namespace vux {

// UTF-8 to wide. Invalid UTF-8 comes back widened byte by byte, so that no
// text is lost on the way in.
std::wstring Utf8ToWide(std::string_view text);
// Wide to UTF-8. Text with a character that has no UTF-8 form (a lone
// surrogate, a value above U+10FFFF) comes back as one "?" per character.
std::string WideToUtf8(std::wstring_view text);

// The offset of the first byte that does not belong to well-formed UTF-8 (overlong
// forms, surrogates, values above U+10FFFF and cut sequences included), or npos.
std::size_t FindInvalidUtf8(std::string_view text);

// Narrow (UTF-8) to wide, with the fallback of Utf8ToWide.
std::wstring WidenString(std::string_view text);
// A C string; null gives the empty text.
std::wstring WidenCString(const char* text);
// Wide to narrow (UTF-8); a character without a narrow form becomes "?".
std::string NarrowString(std::wstring_view text);

// Full Unicode case mapping, independent of the process locale.
std::wstring ToUpperWide(std::wstring_view text);
std::wstring ToLowerWide(std::wstring_view text);

//
// A parser succeeds when reading the number from the start of the text
// succeeds: leading blanks are skipped and trailing text is ignored ("12abc"
// reads 12, "7.5" reads 7 as an integer). On failure the out value is left
// as it was.

// Six significant digits, as written by default ("%g"). Saved data is
// written in the shortest form that reads back to the same value
// (FloatToRoundTripString); FloatRoundTripDigits / DoubleRoundTripDigits
// also read back equal, in a longer form.
inline constexpr int DefaultFloatDigits = 6;
inline constexpr int FloatRoundTripDigits = 9;
inline constexpr int DoubleRoundTripDigits = 17;

std::wstring IntToString(int value);
bool ParseInt(std::wstring_view text, int& value);
std::wstring Int64ToString(std::int64_t value);
bool ParseInt64(std::wstring_view text, std::int64_t& value);
std::wstring FloatToString(float value, int significantDigits = DefaultFloatDigits);
// The shortest text that reads back as the same value ("0.1", "1e+30",
// "-0"); infinities and NaN as FloatToString writes them ("inf", "-nan").
std::wstring FloatToRoundTripString(float value);
bool ParseFloat(std::wstring_view text, float& value);
std::wstring DoubleToString(double value, int significantDigits = DefaultFloatDigits);
std::wstring DoubleToRoundTripString(double value);
bool ParseDouble(std::wstring_view text, double& value);
// "true" / "false".
std::wstring BoolToString(bool value);
// True for exactly "true", "True" or "1", false for anything else; never
// fails, so it always returns true.
bool ParseBool(std::wstring_view text, bool& value);
// Six hex digits RRGGBB (alpha 255) or eight RRGGBBAA; any other length
// fails.
bool ParseColor(std::wstring_view text, Color& color);
// Upper-case hex, six digits when opaque, else eight.
std::wstring ColorToString(const Color& color);
// The GUID's text through the GUID factory.
std::wstring GuidToString(const Guid& guid);

template <class T>
std::wstring ToString(const T& value) = delete;
template <>
inline std::wstring ToString<int>(const int& value) {
    return IntToString(value);
}
template <>
inline std::wstring ToString<std::int64_t>(const std::int64_t& value) {
    return Int64ToString(value);
}
template <>
inline std::wstring ToString<float>(const float& value) {
    return FloatToString(value);
}
template <>
inline std::wstring ToString<double>(const double& value) {
    return DoubleToString(value);
}
template <>
inline std::wstring ToString<bool>(const bool& value) {
    return BoolToString(value);
}

// The parsed value, or `fallback` when the text does not parse.
template <class T>
T FromString(std::wstring_view text, const T& fallback) = delete;
template <>
inline int FromString<int>(std::wstring_view text, const int& fallback) {
    int value = fallback;
    return ParseInt(text, value) ? value : fallback;
}
template <>
inline std::int64_t FromString<std::int64_t>(std::wstring_view text, const std::int64_t& fallback) {
    std::int64_t value = fallback;
    return ParseInt64(text, value) ? value : fallback;
}
template <>
inline float FromString<float>(std::wstring_view text, const float& fallback) {
    float value = fallback;
    return ParseFloat(text, value) ? value : fallback;
}
template <>
inline double FromString<double>(std::wstring_view text, const double& fallback) {
    double value = fallback;
    return ParseDouble(text, value) ? value : fallback;
}
template <>
inline bool FromString<bool>(std::wstring_view text, const bool& /*fallback*/) {
    bool value = false;
    ParseBool(text, value);
    return value;
}

// Appends the pieces of a ","-separated text, each trimmed of blanks
// (U+0020 only). A final "," adds no empty piece; ",," does.
void SplitCommaList(std::wstring_view text, std::vector<std::wstring>& items);
// The text without leading and trailing characters from `characters`.
std::wstring TrimWideString(std::wstring_view text, std::wstring_view characters = L" \t\r\n");
// Replaces every occurrence, searching on after each inserted replacement.
// An empty search text changes nothing.
void ReplaceAllWide(std::wstring& text, std::wstring_view search, std::wstring_view replacement);
// "x,y": exactly two items, both numbers. The first is stored even when the
// second fails.
bool ParseFloatPair(std::wstring_view text, float& first, float& second);
bool ParseIntPair(std::wstring_view text, int& first, int& second);

// "/"-paths: the part before the first "/" (all of it without one), the
// part after it (empty without one), and the last `count` components (all of
// it when it has no more than `count`).
std::wstring GetPathHead(std::wstring_view path);
std::wstring GetPathTail(std::wstring_view path);
std::wstring GetPathEnd(std::wstring_view path, int count);

// -epsilon < value < epsilon.
inline bool IsNearZero(float value, double epsilon) { return -epsilon < value && value < epsilon; }

} // namespace vux
