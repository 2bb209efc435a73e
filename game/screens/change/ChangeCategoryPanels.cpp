// The category panels: their figures (0 while a building is under construction) and their upgrade tabs.
#include "game/screens/change/ChangeCategoryPanels.h"

#include <string>

#include "core/TextTable.h"
#include "game/screens/change/UpgradeLodgingLeisurePanel.h"
#include "game/screens/change/UpgradeRecreationPanel.h"
#include "model/buildings/Leisure.h"
#include "model/buildings/Lodging.h"
#include "model/buildings/Recreation.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

// [Lodging]

ChangeLogdingPanel::ChangeLogdingPanel(ChangeBuildingCache& cache, PlayCityContext& context)
    : ChangeBuildingPanel(cache, context, kPanelName, CityCore::CategoryLodging) {
    const vux::TObjectList& children = GetPanel().GetChildList();
    m_capacity = vux::RequireTObjectRecursive<vux::TText>(children, L"CapacityValue");
    m_income = vux::RequireTObjectRecursive<vux::TText>(children, L"IncomeValue");
    m_guests = vux::RequireTObjectRecursive<vux::TText>(children, L"GuestsValue");
    m_occupancy = vux::RequireTObjectRecursive<vux::TImage>(children, L"Occupancy");
    // Lodging and leisure share the same upgrade tab type; it is made only when a lodging type can
    // be upgraded.
    if (HasUpgradableTypes(CityCore::CategoryLodging))
        SetUpgradePanel(vux::RefCounterPtr<UpgradePanel>(new UpgradeLodgingLeisurePanel(cache, context)));
}

void ChangeLogdingPanel::Fill() {
    // dynamic_cast gives null both without a building and for a building of another class; all
    // figures are cleared then.
    const auto* lodging = dynamic_cast<const CityCore::Lodging*>(GetBuilding().Get());
    if (lodging != nullptr) {
        const CityCore::BuildingEconomyInfo& economy = lodging->GetInfo()->economy;
        const bool building = IsUnderConstruction(*lodging);
        // Capacity reads 0 while under construction; the income is shown from the type's record
        // either way.
        SetFigure(*m_capacity, std::to_wstring(building ? 0 : economy.Capacity));
        SetFigure(*m_income, vux::FormatMoney(economy.CapacityIncome, false));
        SetFigure(*m_guests, std::to_wstring(lodging->GetGuestCount()));
        int width = 0;
        // A capacity of at least 1 keeps the division defined, and no bar is drawn during
        // construction or without a sprite.
        if (!building && economy.Capacity >= 1 && m_occupancy->GetSprite() != nullptr) {
            const auto frameWidth = static_cast<std::int64_t>(m_occupancy->GetSprite()->GetFrameWidth());
            // The product is taken in 64 bits and then divided, e.g. frame width 200, 3 guests,
            // capacity 4: 600 / 4 = 150 pixels; integer division rounds down.
            width = static_cast<int>(frameWidth * lodging->GetGuestCount() / economy.Capacity);
        }
        SetOccupancyWidth(width);
    } else {
        SetFigure(*m_capacity, std::wstring());
        SetFigure(*m_income, std::wstring());
        SetFigure(*m_guests, std::wstring());
        SetOccupancyWidth(0);
    }
    // The base part runs after the figures and sets the name, the demolish price and the tabs.
    ChangeBuildingPanel::Fill();
}

void ChangeLogdingPanel::SetOccupancyWidth(int width) {
    vux::Sprite* sprite = m_occupancy->GetSprite();
    if (sprite == nullptr) return;
    // Only the width is cut, from the left edge; the height stays the frame's full height.
    sprite->SetVisibleRect(vux::RectI(0, 0, width, static_cast<int>(sprite->GetFrameHeight())));
}

// [Leisure]

ChangeLeisurePanel::ChangeLeisurePanel(ChangeBuildingCache& cache, PlayCityContext& context)
    : ChangeBuildingPanel(cache, context, kPanelName, CityCore::CategoryLeisure) {
    const vux::TObjectList& children = GetPanel().GetChildList();
    m_needGuests = vux::RequireTObjectRecursive<vux::TText>(children, L"NeedGuestsValue");
    m_rent = vux::RequireTObjectRecursive<vux::TText>(children, L"RentValue");
    // Made only when some leisure type can be upgraded; otherwise the panel has no upgrade tab.
    if (HasUpgradableTypes(CityCore::CategoryLeisure))
        SetUpgradePanel(vux::RefCounterPtr<UpgradePanel>(new UpgradeLodgingLeisurePanel(cache, context)));
}

void ChangeLeisurePanel::Fill() {
    const auto* leisure = dynamic_cast<const CityCore::Leisure*>(GetBuilding().Get());
    if (leisure != nullptr) {
        const CityCore::BuildingEconomyInfo& economy = leisure->GetInfo()->economy;
        const bool building = IsUnderConstruction(*leisure);
        // Guests needed and rent both read 0 while the building is under construction.
        SetFigure(*m_needGuests, std::to_wstring(building ? 0 : economy.NeedGuests));
        SetFigure(*m_rent, vux::FormatMoney(building ? 0 : economy.Rent, false));
    } else {
        SetFigure(*m_needGuests, std::wstring());
        SetFigure(*m_rent, std::wstring());
    }
    ChangeBuildingPanel::Fill();
}

// [Recreation]

ChangeRecreationPanel::ChangeRecreationPanel(ChangeBuildingCache& cache, PlayCityContext& context)
    : ChangeBuildingPanel(cache, context, kPanelName, CityCore::CategoryRecreation) {
    const vux::TObjectList& children = GetPanel().GetChildList();
    m_relaxCapacity = vux::RequireTObjectRecursive<vux::TText>(children, L"RelaxCapacityValue");
    m_dailyCosts = vux::RequireTObjectRecursive<vux::TText>(children, L"DailyCostsValue");
    // Recreation has its own upgrade tab type, unlike lodging and leisure.
    if (HasUpgradableTypes(CityCore::CategoryRecreation))
        SetUpgradePanel(vux::RefCounterPtr<UpgradePanel>(new UpgradeRecreationPanel(cache, context)));
}

void ChangeRecreationPanel::Fill() {
    const auto* recreation = dynamic_cast<const CityCore::Recreation*>(GetBuilding().Get());
    if (recreation != nullptr) {
        const CityCore::BuildingEconomyInfo& economy = recreation->GetInfo()->economy;
        const bool building = IsUnderConstruction(*recreation);
        // Relax capacity and daily costs both read 0 while the building is under construction.
        SetFigure(*m_relaxCapacity, std::to_wstring(building ? 0 : economy.RelaxCapacity));
        SetFigure(*m_dailyCosts, vux::FormatMoney(building ? 0 : economy.Cost, false));
    } else {
        SetFigure(*m_relaxCapacity, std::wstring());
        SetFigure(*m_dailyCosts, std::wstring());
    }
    ChangeBuildingPanel::Fill();
}

} // namespace Tidewell
