#pragma once
// Localised texts by id, and the formatting of points and money.

#include <cstdint>
#include <map>
#include <string>

namespace vux {

// Text id ("Menu/Play") to text in one language, compared exactly.
using TextTable = std::map<std::wstring, std::wstring>;

// The text of the id, or "?" + id + "?" when absent (`found` cleared).
std::wstring LookupText(const TextTable& table, const std::wstring& id, bool* found = nullptr);

// Lookups in the current language's tables of the resource loader.
std::wstring GetText(const std::wstring& id, bool* found = nullptr); // "framework"
std::wstring GetProjectText(const std::wstring& id);                 // "project"
std::wstring GetAreaText(const std::wstring& area, const std::wstring& id, bool* found = nullptr);

// "-" for negative values, then groups of three digits joined by `separator`.
std::wstring FormatGroupedNumber(std::int64_t value, const std::wstring& separator);
// Grouped with the framework text "PointsDivider" (a blank when missing).
std::wstring FormatPoints(std::int64_t value);
// The framework text "Money" (default "${money}") with "{money}" replaced by
// the points text, with "+" before positive amounts when `plus` is set.
std::wstring FormatMoney(std::int64_t value, bool plus);

} // namespace vux
