// The names of the build menu's category buttons.
#include "game/screens/buildmenu/BuildingCategoryButtons.h"

namespace Tidewell {

std::optional<CityCore::BuildingCategory> CategoryFromName(const std::wstring& name) {
    // Compares the name with each menu category's button name, so the two functions always agree;
    // "Leisure" gives CategoryLeisure, while the name of CategoryAll is never matched because it
    // is not in kMenuCategories.
    for (CityCore::BuildingCategory category : kMenuCategories)
        if (name == CategoryButtonName(category)) return category;
    return std::nullopt;
}

const wchar_t* CategoryButtonName(CityCore::BuildingCategory category) {
    switch (category) {
    case CityCore::CategoryLodging:
        return L"Lodging";
    case CityCore::CategoryRecreation:
        return L"Recreation";
    case CityCore::CategoryLeisure:
        return L"Leisure";
    // CategoryAll, and any value without a case, gets an empty name.
    case CityCore::CategoryAll:
        break;
    }
    return L"";
}

} // namespace Tidewell
