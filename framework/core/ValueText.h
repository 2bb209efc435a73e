#pragma once
// One overload set for the text forms of values stored in XML (settings,
// saved data), so the XML and settings readers share a single template.

#include <cstdint>
#include <string>

#include "core/Color.h"
#include "core/Conversions.h"

namespace vux {

inline bool ParseValueText(const std::wstring& text, int& value) { return ParseInt(text, value); }
inline bool ParseValueText(const std::wstring& text, std::int64_t& value) { return ParseInt64(text, value); }
inline bool ParseValueText(const std::wstring& text, float& value) { return ParseFloat(text, value); }
inline bool ParseValueText(const std::wstring& text, double& value) { return ParseDouble(text, value); }
inline bool ParseValueText(const std::wstring& text, bool& value) { return ParseBool(text, value); }
inline bool ParseValueText(const std::wstring& text, Color& value) { return ParseColor(text, value); }
inline bool ParseValueText(const std::wstring& text, std::wstring& value) {
    value = text;
    return true;
}

inline std::wstring ValueToText(int value) { return IntToString(value); }
inline std::wstring ValueToText(std::int64_t value) { return Int64ToString(value); }
// Written values are read back by later runs: the shortest text that reads
// back as the same value.
inline std::wstring ValueToText(float value) { return FloatToRoundTripString(value); }
inline std::wstring ValueToText(double value) { return DoubleToRoundTripString(value); }
inline std::wstring ValueToText(bool value) { return BoolToString(value); }
inline std::wstring ValueToText(const Color& value) { return ColorToString(value); }
inline std::wstring ValueToText(const std::wstring& value) { return value; }

} // namespace vux
