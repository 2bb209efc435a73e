#pragma once
// The names of the build menu's category buttons and the building category each one opens.

#include <array>
#include <optional>
#include <string>

#include "model/base/EnumNames.h"

namespace Tidewell {

// The three categories the menu offers, in the order of their numbers.
inline constexpr std::array<CityCore::BuildingCategory, 3> kMenuCategories = {
    CityCore::CategoryLodging, CityCore::CategoryRecreation, CityCore::CategoryLeisure};

// "Lodging", "Recreation" or "Leisure"; any other name opens no category.
std::optional<CityCore::BuildingCategory> CategoryFromName(const std::wstring& name);
// The name of the category's buttons.
const wchar_t* CategoryButtonName(CityCore::BuildingCategory category);

} // namespace Tidewell
