// ChangeBuildingPanel: the shared figures of the category panels, the demolish state and the tabs' slide.
#include "game/screens/change/ChangeBuildingPanel.h"

#include <algorithm>

#include "core/SettingValue.h"
#include "core/TextTable.h"
#include "model/city/BankAccount.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/BuildingPredicates.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TTavoSoundList.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

// Or-s one flag of the types' records.
class AnyTypeOperation : public CityCore::BuildingInfoOperation {
public:
    // Takes a plain function pointer; the capture-less lambdas of HasPaintableTypes and
    // HasUpgradableTypes convert to it.
    explicit AnyTypeOperation(bool (*flag)(const CityCore::BuildingInfo&)) : m_flag(flag) {}
    // Once true, the || skips the flag for every remaining type.
    void Apply(const CityCore::BuildingInfo& info) override { m_any = m_any || m_flag(info); }
    bool Any() const { return m_any; }

private:
    bool (*m_flag)(const CityCore::BuildingInfo&);
    bool m_any = false;
};

bool AnyTypeOfCategory(CityCore::BuildingCategory category, bool (*flag)(const CityCore::BuildingInfo&)) {
    AnyTypeOperation operation(flag);
    // Only types of the category are visited; with none, Any stays false and the tab is never
    // made.
    CityCore::BuildingInfoFactory::Instance().ForEachMatching(CityCore::BuildingCategoryPredicate(category), operation);
    return operation.Any();
}

// Only x changes; y and the rest of the placement keep their layout values.
void SetTranslationX(vux::TPanel& panel, float x) { panel.GetPlacement().Translation.x = x; }

} // namespace

ChangeBuildingPanel::ChangeBuildingPanel(ChangeBuildingCache& cache, PlayCityContext& context,
                                         const std::wstring& panelName, CityCore::BuildingCategory category)
    : ChangePanel(cache, FindPopupPanel(cache, panelName)), m_category(category), m_playCity(&context.GetPlayCity()) {
    const vux::TObjectList& children = GetPanel().GetChildList();
    m_buildingId = vux::RequireTObjectRecursive<vux::TText>(children, L"BuildingId");
    m_demolishCost = vux::RequireTObjectRecursive<vux::TText>(children, L"DemolishCost");
    m_demolish = vux::RequireTObjectRecursive<vux::TButton>(children, L"Demolish");
    // Seconds for the tabs to slide fully out; a missing setting gives 1 second.
    m_slideTime = vux::ReadSettingValue<float>(*GetPopup().GetDescription().LayoutNode, L"SubReiterSlideTime", 1.0f);
    // Only the paint tab is made here; m_upgradePanel stays null until a derived constructor calls
    // SetUpgradePanel.
    if (HasPaintableTypes(category)) m_colorPanel = new ColorPanel(cache, context);
}

ChangeBuildingPanel::~ChangeBuildingPanel() = default;

bool ChangeBuildingPanel::HasPaintableTypes(CityCore::BuildingCategory category) {
    return AnyTypeOfCategory(category, [](const CityCore::BuildingInfo& info) { return info.paint.PaintPossible; });
}

bool ChangeBuildingPanel::HasUpgradableTypes(CityCore::BuildingCategory category) {
    return AnyTypeOfCategory(category, [](const CityCore::BuildingInfo& info) { return info.upgrade.UpgradePossible; });
}

bool ChangeBuildingPanel::ContainsPoint(const vux::MouseButtonEvent& event) {
    // Slid-out tabs lie outside the panel's own rectangle, so each tab is checked too, letting a
    // click on it keep the popup open.
    return ChangePanel::ContainsPoint(event) || (m_upgradePanel && m_upgradePanel->ContainsPoint(event)) ||
           (m_colorPanel && m_colorPanel->ContainsPoint(event));
}

void ChangeBuildingPanel::Fill() {
    // Resetting to 0 makes Update slide the tabs out again, with the sound, for the newly shown
    // building.
    m_slideProgress = 0.0f;
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    if (building) {
        SetFigure(*m_buildingId, building->GetDisplayName());
        if (CityCore::CanDemolishBuilding(*building)) {
            // allowed also covers the balance and an order already given, while
            // CanDemolishBuilding alone decides whether a price is shown at all.
            const bool allowed = CanDemolish();
            SetFigure(*m_demolishCost, vux::FormatMoney(building->GetInfo()->demolish.DemolishCost, false), allowed);
            m_demolish->SetGrayed(!allowed);
        } else {
            SetFigure(*m_demolishCost, std::wstring());
            m_demolish->SetGrayed(true);
        }
        // A tab that does not apply stays empty, also when this panel is refilled without being cleared.
        if (m_upgradePanel) {
            if (CityCore::CanUpgradeBuilding(*building)) {
                m_upgradePanel->SetBuilding(building);
                m_upgradePanel->AttachTo(*this);
                // The slide distance is the tab's own width, so at progress 0 the tab sits a full
                // width in, behind the panel.
                m_upgradeSlideDistance = m_upgradePanel->GetPanel().GetWidth();
            } else {
                m_upgradePanel->ClearBuilding();
            }
        }
        if (m_colorPanel) {
            // Only a working building of a paintable type fills the paint tab; any other building
            // leaves it empty.
            if (building->IsWorking() && building->GetInfo()->paint.PaintPossible) {
                m_colorPanel->SetBuilding(building);
                m_colorPanel->AttachTo(*this);
                m_colorSlideDistance = m_colorPanel->GetPanel().GetWidth();
            } else {
                m_colorPanel->ClearBuilding();
            }
        }
    } else {
        SetFigure(*m_buildingId, std::wstring());
        SetFigure(*m_demolishCost, std::wstring());
        m_demolish->SetGrayed(true);
        ClearContent();
    }
    // Runs after every branch above, so during the tutorial the button is grey whatever was
    // decided there.
    if (m_playCity->GetTutorMode()->IsActive()) m_demolish->SetGrayed(true);
    // With a paint tab the panel stays at 0; without one it moves 150 to the left.
    SetTranslationX(GetPanel(), m_colorPanel ? 0.0f : kShiftWithoutPaintTab);
}

void ChangeBuildingPanel::ClearContent() {
    if (m_upgradePanel) m_upgradePanel->ClearBuilding();
    if (m_colorPanel) m_colorPanel->ClearBuilding();
}

void ChangeBuildingPanel::Update(float elapsed) {
    // At 1 the tabs are fully out and their translations stay at 0 until the next Fill.
    if (m_slideProgress >= 1.0f) return;
    const float old = m_slideProgress;
    // Example: slide time 0.5 and 0.1 s elapsed give progress 0.2 and hidden 0.8, so the upgrade
    // tab sits at -0.8 of its width (left) and the paint tab at +0.8 of its (right); a slide time
    // of 0 or less jumps straight to 1.
    m_slideProgress = m_slideTime > 0.0f ? std::min(1.0f, m_slideProgress + elapsed / m_slideTime) : 1.0f;
    const float hidden = 1.0f - m_slideProgress;
    if (m_upgradePanel) SetTranslationX(m_upgradePanel->GetPanel(), -hidden * m_upgradeSlideDistance);
    if (m_colorPanel) SetTranslationX(m_colorPanel->GetPanel(), hidden * m_colorSlideDistance);
    const bool tabShown = (m_upgradePanel && m_upgradePanel->IsShown()) || (m_colorPanel && m_colorPanel->IsShown());
    // old is 0 only on the first step after Fill, so the sound plays once per slide, and only when
    // a tab has content.
    if (old == 0.0f && m_slideProgress > 0.0f && tabShown)
        GetPopup().GetTObjectList().GetSoundList().Play(L"SubReiterSlideOut");
}

bool ChangeBuildingPanel::CanDemolish() const {
    const vux::RefCounterPtr<CityCore::Building>& building = GetBuilding();
    // The checks run in order, so the building is used only when non-null; a demolish task already
    // queued for it blocks a second one.
    return building && CityCore::CanDemolishBuilding(*building) &&
           m_playCity->GetBankAccount()->GetBalance() >= building->GetInfo()->demolish.DemolishCost &&
           !m_playCity->GetActor()->HasDemolishTaskFor(*building);
}

} // namespace Tidewell
