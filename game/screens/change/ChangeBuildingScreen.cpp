// ChangeBuildingScreen: choosing the panel, the warnings before an order, the orders and the ways to leave.
#include "game/screens/change/ChangeBuildingScreen.h"

#include "game/cityview/CityObjects.h"
#include "model/buildings/LodgingList.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/work/PlayActor.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TTavoSound.h"
#include "screens/tobjects/TTavoSoundList.h"

namespace Tidewell {

// The progress is split: the first half for the layout, the second for the cache's texture fill;
// the cache takes *this as owner after the modal base exists, so its fill can reach the context.
ChangeBuildingScreen::ChangeBuildingScreen(vux::ScreenManager* screenManager, CityScreen* cityScreen,
                                           vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(kLayoutPath, vux::TScreenKindPopup), screenManager->GetContext(),
                        progress.SubRange(0.0f, 0.5f, "TScreen")),
      m_cityScreen(cityScreen),
      m_screenManager(screenManager),
      m_cache(*this, &cityScreen->GetPlayCity(), progress.SubRange(0.5f, 1.0f, "Cache")) {
    PlayCityContext& context = cityScreen->GetCityContext();
    // All three panels are made once and reused for every building, sharing the one cache.
    m_lodgingPanel = new ChangeLogdingPanel(m_cache, context);
    m_leisurePanel = new ChangeLeisurePanel(m_cache, context);
    m_recreationPanel = new ChangeRecreationPanel(m_cache, context);
}

ChangeBuildingScreen::~ChangeBuildingScreen() = default;

void ChangeBuildingScreen::SetBuilding(const vux::RefCounterPtr<CityCore::Building>& building) {
    PlaySound(L"ClickOnBuilding");
    m_building = building;
    // Every panel drops its old building first, so the panel of another category never keeps
    // showing the previous one.
    for (ChangeBuildingPanel* panel : {static_cast<ChangeBuildingPanel*>(m_lodgingPanel.Get()),
                                       static_cast<ChangeBuildingPanel*>(m_leisurePanel.Get()),
                                       static_cast<ChangeBuildingPanel*>(m_recreationPanel.Get())})
        panel->ClearBuilding();
    if (!building) {
        // With no current panel, OnOpened closes the popup at once.
        m_currentPanel = nullptr;
        return;
    }
    switch (building->GetCategory()) {
    case CityCore::CategoryRecreation:
        m_currentPanel = m_recreationPanel.Get();
        break;
    case CityCore::CategoryLeisure:
        m_currentPanel = m_leisurePanel.Get();
        break;
    // Any category other than recreation and leisure goes to the lodging panel.
    default:
        m_currentPanel = m_lodgingPanel.Get();
        break;
    }
    // Only x follows the tutorial's popup offset; y keeps its current value.
    SetTranslation(vux::Vec2F(GetPlayCity().GetTutorMode()->GetPopupOffset(), GetTranslation().y));
    m_currentPanel->SetBuilding(building);
}

float ChangeBuildingScreen::GetCurrentPanelWidth() const {
    if (!m_currentPanel) return 0.0f;
    vux::RectF bounds;
    m_currentPanel->GetPanel().GetRect(bounds, true);
    return bounds.right - bounds.left;
}

void ChangeBuildingScreen::OnOpened() {
    // The warnings reset on each opening, so each visit warns once before the first order.
    m_demolishWarned = false;
    m_paintWarned = false;
    if (!m_building || !m_currentPanel) {
        Close(true);
        return;
    }
    // The city view highlights the building while the popup shows it.
    m_building->SetFocused(true);
}

void ChangeBuildingScreen::Close(bool withSound) {
    // The focus is cleared before m_building is nulled below, since after that the building is no
    // longer reachable.
    if (m_building && m_building->IsFocused()) m_building->SetFocused(false);
    m_currentPanel = nullptr;
    m_building = nullptr;
    if (withSound) PlaySound(L"Close");
    // Leaving with the sound closes as cancelled; an order closes silently as accepted.
    vux::TModalScreen::Close(vux::ModalResult(withSound ? vux::ModalCancelled : vux::ModalAccepted, std::wstring()));
}

void ChangeBuildingScreen::Click(vux::TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"Exit")
        Close(true);
    else if (name == L"Demolish")
        Demolish();
    else if (name == L"Upgrade")
        Upgrade();
    else if (name == L"Paint")
        Paint();
}

void ChangeBuildingScreen::Demolish() {
    if (!m_building) return;
    CityCore::PlayCity& city = GetPlayCity();
    // The city's only lodging is never demolished: the hint shows and nothing is ordered, on every
    // press.
    if (m_building->GetCategory() == CityCore::CategoryLodging && city.GetCityModel()->GetLodgings()->GetCount() <= 1) {
        ShowAutoHint(L"LastLodging");
        return;
    }
    // A building counted by the level's build to-do only warns on the first press; a second press
    // in the same opening orders the demolition.
    if (!m_demolishWarned && city.GetLevel() && city.GetLevel()->IsBuildingCountedByBuildTodo(*m_building)) {
        ShowAutoHint(L"DestroyNewBuilding");
        m_demolishWarned = true;
        return;
    }
    city.GetActor()->AddDemolishTask(m_building);
    Close(false);
}

void ChangeBuildingScreen::Upgrade() {
    if (!m_building) return;
    GetPlayCity().GetActor()->AddUpgradeTask(m_building);
    Close(false);
}

void ChangeBuildingScreen::Paint() {
    if (!m_building) return;
    CityCore::PlayCity& city = GetPlayCity();
    if (!m_paintWarned && city.GetLevel() && city.GetLevel()->IsBuildingCountedByColorTodo(*m_building)) {
        ShowAutoHint(L"DestroyNewBuilding");
        m_paintWarned = true;
        return;
    }
    int colour = CityCore::ColorNone;
    // Without a paint tab, or for a type that cannot be painted, ColorNone is ordered.
    if (m_currentPanel && m_currentPanel->GetColorPanel() != nullptr && m_building->GetInfo()->paint.PaintPossible)
        colour = m_currentPanel->GetColorPanel()->GetSelected();
    city.GetActor()->AddPaintTask(m_building, static_cast<CityCore::BuildingColor>(colour));
    Close(false);
}

void ChangeBuildingScreen::KeyDown(vux::KeyboardInput& input, int code) {
    // Not the modal base's: its Escape would close without the popup's own leaving.
    vux::TScreen::KeyDown(input, code);
    // The key is passed to the base screen first; closing waits until the tutorial is over.
    if (code == vux::KeyCodeEscape && IsTutorialOver()) Close(true);
}

void ChangeBuildingScreen::OnOutsideClick(const vux::MouseButtonEvent& event) {
    if (!IsTutorialOver()) return;
    // A release on the current panel or one of its slid-out tabs keeps the popup open.
    if (m_currentPanel && m_currentPanel->ContainsPoint(event)) return;
    Close(true);
}

void ChangeBuildingScreen::CloseByControl(vux::TObject*) { Close(true); }

void ChangeBuildingScreen::Update() {
    // The panel slides by the clock's delta before the modal base updates.
    if (m_currentPanel) m_currentPanel->Update(GetClock().Delta);
    vux::TModalScreen::Update();
}

void ChangeBuildingScreen::Reload(vux::LoadProgress progress) {
    // The replacement loads with the given progress on the same managers, then takes the building
    // before replacing this screen; its SetBuilding plays the click sound again.
    vux::RefCounterPtr<ChangeBuildingScreen> replacement(
        new ChangeBuildingScreen(m_screenManager.Get(), m_cityScreen.Get(), progress));
    if (m_building) replacement->SetBuilding(m_building);
    Replace(replacement.Get());
}

bool ChangeBuildingScreen::IsTutorialOver() const {
    // The tutorial counts as over only when the lesson id equals the marker.
    return GetPlayCity().GetTutorMode()->GetLessonId() == CityCore::TutorMode::kTutorOverMarker;
}

void ChangeBuildingScreen::ShowAutoHint(const wchar_t* id) {
    m_cityScreen->GetCityContext().GetCityObjects().ShowAutoHint(id, true);
}

void ChangeBuildingScreen::PlaySound(const wchar_t* name) {
    vux::TObjectList& objects = GetTObjectList();
    if (IsActive()) {
        objects.GetSoundList().Play(name);
        return;
    }
    // The HUD hands the building over before it runs the popup, while the popup is not active yet; the sound
    // list would only record the sound then.
    vux::RefCounterPtr<vux::TTavoSound> sound;
    // When no sound object of that name exists, nothing plays.
    if (vux::FindTObject(objects, name, sound)) sound->Start();
}

} // namespace Tidewell
