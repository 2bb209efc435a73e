// Looking texts up by id in the framework, project or an area's table, and formatting points and money
#include "core/TextTable.h"

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/TextResources.h"

namespace vux {

namespace {

std::wstring GroupDigits(std::uint64_t magnitude, const std::wstring& separator) {
    // Example: 1234567 with "," gives "567", then "234", then "1", joined as "1,234,567". The
    // padding keeps inner zeros: 1005 gives "1,005".
    if (magnitude <= 999) {
        return std::to_wstring(magnitude);
    }
    std::wstring group = std::to_wstring(magnitude % 1000);
    group.insert(0, 3 - group.size(), L'0');
    return GroupDigits(magnitude / 1000, separator) + separator + group;
}

} // namespace

std::wstring LookupText(const TextTable& table, const std::wstring& id, bool* found) {
    const auto entry = table.find(id);
    if (found != nullptr) {
        *found = entry != table.end();
    }
    // The marked fallback makes a missing id show in the interface rather than disappear.
    return entry != table.end() ? entry->second : L"?" + id + L"?";
}

std::wstring GetText(const std::wstring& id, bool* found) {
    // Each call reaches the table through the singleton; the framework and project getters cache
    // the table pointer after their first use.
    return LookupText(ResourceLoader::Instance().GetTextResources().GetFrameworkTable(), id, found);
}

std::wstring GetProjectText(const std::wstring& id) {
    return LookupText(ResourceLoader::Instance().GetTextResources().GetProjectTable(), id);
}

std::wstring GetAreaText(const std::wstring& area, const std::wstring& id, bool* found) {
    return LookupText(ResourceLoader::Instance().GetTextResources().GetTable(area), id, found);
}

std::wstring FormatGroupedNumber(std::int64_t value, const std::wstring& separator) {
    // The magnitude is taken unsigned so that the smallest value has one.
    const std::uint64_t magnitude =
        value < 0 ? 0U - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return (value < 0 ? L"-" : L"") + GroupDigits(magnitude, separator);
}

std::wstring FormatPoints(std::int64_t value) {
    bool found = false;
    // Any text that is found is used, even an empty one, which joins the digit groups directly.
    const std::wstring separator = GetText(L"PointsDivider", &found);
    return FormatGroupedNumber(value, found ? separator : L" ");
}

std::wstring FormatMoney(std::int64_t value, bool plus) {
    bool found = false;
    std::wstring pattern = GetText(L"Money", &found);
    if (!found) {
        pattern = L"${money}";
    }
    // Zero and negative values never get a plus. Example: 1500 with plus set and no "Money" text
    // gives "+1 500" and then "$+1 500".
    const std::wstring amount = (plus && value > 0 ? L"+" : L"") + FormatPoints(value);
    // Every occurrence of "{money}" in the pattern is replaced.
    ReplaceAllWide(pattern, L"{money}", amount);
    return pattern;
}

} // namespace vux
