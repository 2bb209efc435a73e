// UpgradePanel: the target's figures, the grey state of "Upgrade" and the year mark of a target still to come.
#include "game/screens/change/UpgradePanel.h"

#include <string>

#include "core/TextTable.h"
#include "game/cityview/CityObjects.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

// Each tab passes its own panel name. The three figure objects it needs are required children of
// that panel.
UpgradePanel::UpgradePanel(ChangeBuildingCache& cache, PlayCityContext& context, const std::wstring& panelName)
    : ChangePanel(cache, FindPopupPanel(cache, panelName)), m_context(&context), m_playCity(&context.GetPlayCity()) {
    const vux::TObjectList& children = GetPanel().GetChildList();
    m_capacity = vux::RequireTObjectRecursive<vux::TText>(children, L"UpgradeCapacity");
    m_cost = vux::RequireTObjectRecursive<vux::TText>(children, L"UpgradeCost");
    m_upgrade = vux::RequireTObjectRecursive<vux::TButton>(children, L"Upgrade");
}

// Takes the mark back out of the panel's child list, which would otherwise keep it after this tab
// is gone.
UpgradePanel::~UpgradePanel() { RemoveYearMark(); }

// The target is reset first so that a building with no upgrade does not keep the previous
// building's target. Without a target the picture is not refreshed, and the Upgrade button ends
// greyed because CanUpgrade needs m_target.
void UpgradePanel::Fill() {
    m_target = nullptr;
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    if (building) building->GetInfo()->GetUpgradeInfo(m_target);
    if (m_target) {
        int capacity = 0;
        // Each category shows the target's matching figure: RelaxCapacity for recreation,
        // NeedGuests for leisure, Capacity for every other category.
        switch (building->GetCategory()) {
        case CityCore::CategoryRecreation:
            capacity = m_target->economy.RelaxCapacity;
            break;
        case CityCore::CategoryLeisure:
            capacity = m_target->economy.NeedGuests;
            break;
        default:
            capacity = m_target->economy.Capacity;
            break;
        }
        SetFigure(*m_capacity, std::to_wstring(capacity));
        SetFigure(*m_cost, vux::FormatMoney(building->GetInfo()->upgrade.UpgradeCost, false), CanUpgrade());
        // The mark is centred on the target's picture, so that picture has to be in place first.
        ShowPicture();
        ShowYearMark();
    } else {
        SetFigure(*m_capacity, std::wstring());
        SetFigure(*m_cost, std::wstring());
        RemoveYearMark();
    }
    m_upgrade->SetGrayed(!CanUpgrade());
}

void UpgradePanel::ClearContent() { RemoveYearMark(); }

// Always true, with a null type when there is no target, so ShowPicture then returns without
// changing the picture.
bool UpgradePanel::GetPictureType(vux::RefCounterPtr<CityCore::BuildingInfo>& type) const {
    type = m_target;
    return true;
}

// The building check must come first: IsUpgradeAvailableNow dereferences the building
// unconditionally.
bool UpgradePanel::UseGreyPicture() const { return GetBuilding() && !IsUpgradeAvailableNow(); }

// Both the target and the building are required. An upgrade or demolish task already queued for
// the building also blocks it, besides the availability year and the balance.
bool UpgradePanel::CanUpgrade() const {
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    if (!building || !m_target) return false;
    const CityCore::PlayActor& actor = *m_playCity->GetActor();
    return CityCore::CanUpgradeBuilding(*building) && IsUpgradeAvailableNow() &&
           m_playCity->GetBankAccount()->GetBalance() >= building->GetInfo()->upgrade.UpgradeCost &&
           !actor.HasDemolishTaskFor(*building) && !actor.HasUpgradeTaskFor(*building);
}

// Requires a building; the current clock year is passed to the type's availability test.
bool UpgradePanel::IsUpgradeAvailableNow() const {
    return GetBuilding()->GetInfo()->IsUpgradeAvailable(m_playCity->GetClock()->GetYear());
}

// Requires m_target, which only Fill guarantees. The old mark is removed first, so the panel holds
// at most one. No mark appears when the target is already available, or when no mark image exists
// for its decade.
void UpgradePanel::ShowYearMark() {
    RemoveYearMark();
    vux::RefCounterPtr<vux::TImage> mark;
    if (IsUpgradeAvailableNow() || !m_context->GetCityObjects().GetYearMark(m_target->AvailableDecade, mark)) return;
    vux::Sprite* markSprite = mark->GetSprite();
    vux::Sprite* picture = GetPicture().GetSprite();
    if (markSprite == nullptr || picture == nullptr) return;
    // The mark stands centred on the picture and keeps the picture's anchors, so it follows the tab's slide.
    vux::GraphicPlacement placement = picture->GetPlacement();
    vux::RectF rect;
    picture->GetRect(rect, false);
    // Shifts the anchor point to the picture's centre. Example: Center (0,0) and a 100×60 rect
    // move Position by +50,+30; with Center then set to 0.5, the mark's centre lands on the
    // picture's centre.
    placement.Position.x += (0.5f - placement.Center.x) * (rect.right - rect.left);
    placement.Position.y += (0.5f - placement.Center.y) * (rect.bottom - rect.top);
    placement.Center = vux::Vec2F(0.5f, 0.5f);
    // The mark keeps its own ParentCensor, while position and anchors come from the picture.
    placement.ParentCensor = markSprite->GetPlacement().ParentCensor;
    markSprite->GetPlacement() = placement;
    mark->SetEnabled(true);
    m_yearMark = mark;
    GetPanel().GetChildList().Append({vux::RefCounterPtr<vux::TObject>(mark)});
}

// Safe to call repeatedly; a null m_yearMark means nothing is attached.
void UpgradePanel::RemoveYearMark() {
    if (!m_yearMark) return;
    GetPanel().GetChildList().Remove(m_yearMark.Get());
    m_yearMark = nullptr;
}

} // namespace Tidewell
