// The build menu of the HUD.
#include "game/screens/buildmenu/BuildingMenuScreen.h"

#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/buildmenu/BuildingCategoryButtons.h"
#include "game/screens/buildmenu/BuildingChoicePreprocessor.h"
#include "model/city/TutorMode.h"
#include "model/work/PlayActor.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButtonTheme.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TTavoSoundList.h"

namespace Tidewell {

namespace {

// The panel of the layout has no choices: they are added per category when it opens.
vux::TScreenDescription MakeDescription() {
    // The description carries a default-constructed preprocessor. Its empty building list drops
    // every choice element when the layout is first read.
    return vux::TScreenDescription(BuildingMenuScreen::kLayoutPath, vux::TScreenKindPopup,
                                   new BuildingChoicePreprocessor());
}

} // namespace

BuildingMenuScreen::BuildingMenuScreen(CityScreen& cityScreen, vux::ScreenManager& manager, vux::LoadProgress progress)
    : BuildingMenuScreen(cityScreen, manager, MakeDescription(), progress) {}

// Loading progress is split: 0 to 17% goes to the screen's layout and the rest to the choice
// cache. The screen registers with the city only after the cache exists, since the decade handler
// replaces it.
BuildingMenuScreen::BuildingMenuScreen(CityScreen& cityScreen, vux::ScreenManager& manager,
                                       const vux::TScreenDescription& description, vux::LoadProgress progress)
    : vux::TScreen(description, manager.GetContext(), progress.SubRange(0.0f, 0.17f, "TScreen")),
      m_layoutNode(description.LayoutNode),
      m_cityScreen(&cityScreen),
      m_manager(&manager) {
    m_textButtons = FindButtonRow(L"ButtonsPanel");
    m_iconButtons = FindButtonRow(L"IconsPanel");
    m_choicePanel = new BuildingChoicePanel(cityScreen.GetCityContext(), *this);
    m_cache = new BuildingChoiceCache(*this, GetPlayCity(), progress.SubRange(0.17f, 1.0f, "Cache"));
    GetPlayCity().AddEventSink(static_cast<CityCore::PlayCityEventSink*>(this));
}

// Unregistering first keeps city events from reaching a screen that is being torn down. The panel
// and cache go next, then the button rows, all before the TScreen base goes.
BuildingMenuScreen::~BuildingMenuScreen() {
    GetPlayCity().RemoveEventSink(static_cast<CityCore::PlayCityEventSink*>(this));
    // The panel's and the cache's objects belong to this screen: they go before it.
    m_choicePanel = nullptr;
    m_cache = nullptr;
    m_iconButtons = ButtonRow();
    m_textButtons = ButtonRow();
}

// Each button is stored at its category's enum value as index. The categories in kMenuCategories
// must therefore fit the row's three slots, and each must have its named button under the panel.
BuildingMenuScreen::ButtonRow BuildingMenuScreen::FindButtonRow(const wchar_t* panelName) const {
    ButtonRow row;
    row.panel = vux::RequireTObject<vux::TPanel>(GetTObjectList(), panelName);
    for (CityCore::BuildingCategory category : kMenuCategories) {
        const wchar_t* name = CategoryButtonName(category);
        row.buttons[static_cast<std::size_t>(category)] =
            vux::RequireTObject<vux::TButton>(row.panel->GetChildList(), name);
    }
    return row;
}

CityCore::PlayCity& BuildingMenuScreen::GetPlayCity() const { return m_cityScreen->GetPlayCity(); }

// at() throws for a category value above 2.
vux::TButton& BuildingMenuScreen::GetCategoryButton(CityCore::BuildingCategory category, bool icons) const {
    return *(icons ? m_iconButtons : m_textButtons).buttons.at(static_cast<std::size_t>(category));
}

// Builds a whole new screen from the layout and swaps it in with Replace. The open category and
// lock of this screen are not passed on.
void BuildingMenuScreen::Reload(vux::LoadProgress progress) {
    vux::RefCounterPtr<BuildingMenuScreen> replacement(new BuildingMenuScreen(*m_cityScreen, *m_manager, progress));
    Replace(replacement.Get());
}

// The tooltip's hide delay only advances here; without this call a requested hide would never take
// effect.
void BuildingMenuScreen::Update() {
    GetTObjectList().UpdateAll();
    m_choicePanel->UpdateTooltip();
}

// Overlays are drawn after the screen, so the year marks and the tooltip lie over the choice
// buttons.
void BuildingMenuScreen::Draw() {
    vux::TScreen::Draw();
    m_choicePanel->DrawOverlays();
}

// An open panel closes without sound when the screen is deactivated, and Refresh then releases the
// input the screen held.
void BuildingMenuScreen::OnDeactivated() {
    if (!m_choicePanel->IsOpen()) return;
    m_choicePanel->Close(false);
    Refresh();
}

// Escape acts only while the panel is open and not locked by the tutorial.
void BuildingMenuScreen::KeyDown(vux::KeyboardInput& /*input*/, int code) {
    if (code != vux::KeyCodeEscape || !m_choicePanel->IsOpen() || m_locked) return;
    m_choicePanel->Close(true);
    Refresh();
}

// A release outside the category buttons and the panel closes the panel with sound. A release on a
// category button is left to Click, which toggles it.
void BuildingMenuScreen::ButtonUp(vux::MouseInput& /*input*/, const vux::MouseButtonEvent& event) {
    const vux::MousePoint point{event.Info.X, event.Info.Y};
    if (!m_choicePanel->IsOpen() || IsOnCategoryButton(point) || m_choicePanel->ContainsPoint(point) || m_locked)
        return;
    m_choicePanel->Close(true);
    Refresh();
}

// Both rows are tested, since a button of either row toggles the panel.
bool BuildingMenuScreen::IsOnCategoryButton(const vux::MousePoint& point) const {
    for (const ButtonRow* row : {&m_textButtons, &m_iconButtons})
        for (const auto& button : row->buttons)
            if (button->GetCore().HitTest(point.X, point.Y)) return true;
    return false;
}

void BuildingMenuScreen::Click(vux::TButton* button) {
    // The panel may replace its objects: keep the button until the click is handled.
    vux::RefCounterPtr<vux::TButton> keep(button);
    // A category button toggles its panel unless the panel is locked. Any other button is taken as
    // a choice: the panel closes, and a build marker starts only while the actor's task queue has
    // room. With 3 tasks and a maximum of 3, QueueFull fires and "Fail" plays instead.
    if (const auto category = CategoryFromName(button->GetName())) {
        if (!m_locked) m_choicePanel->Toggle(*category);
    } else {
        m_choicePanel->Close(false);
        CityCore::PlayActor& actor = *GetPlayCity().GetActor();
        if (actor.GetTaskCount() < actor.GetMaxPlannedTasks()) {
            // FindBuilding returns null for names that are no choice, so such buttons only close
            // the panel.
            if (vux::RefCounterPtr<CityCore::BuildingInfo> type = m_choicePanel->FindBuilding(button->GetName()))
                m_cityScreen->StartBuildMarker(*type);
        } else {
            actor.FireEvent(&CityCore::PlayActorEventSink::QueueFull, &actor);
            PlaySound(L"Fail");
        }
    }
    Refresh();
}

void BuildingMenuScreen::AnyClick(vux::TButton* button, int mouseButton) {
    if (button->IsGrayed() && mouseButton == vux::MouseButtonLeft) PlaySound(L"Fail");
}

// The lock clears whenever the panel is closed. While it is open outside the tutorial, the
// keyboard and mouse relays of the window go to this screen alone; otherwise the capture is
// released.
void BuildingMenuScreen::Refresh() {
    SetCategoryLooks();
    const bool open = m_choicePanel->IsOpen();
    if (!open) m_locked = false;
    if (open && !GetPlayCity().GetTutorMode()->IsActive()) {
        // Everything the player does now belongs to the menu, until the panel closes.
        vux::Window& window = GetContext().GetWindow();
        window.GetKeyboardInput().GetRelay().SetExclusiveReceiver(&GetKeyboardRelay());
        window.GetMouseInput().GetRelay().SetExclusiveReceiver(&GetMouseRelay());
    } else {
        ReleaseInputCapture();
    }
}

void BuildingMenuScreen::SetCategoryLooks() {
    for (CityCore::BuildingCategory category : kMenuCategories) {
        const bool pressed = m_choicePanel->IsOpenOn(category);
        GetCategoryButton(category, false).SetPressedLook(pressed);
        GetCategoryButton(category, true).SetPressedLook(pressed);
    }
}

// Both arrays are indexed by category, so a button's twin sits at the same index of the other row.
vux::TButton* BuildingMenuScreen::GetTwin(const vux::TButton* button) const {
    for (std::size_t i = 0; i < m_textButtons.buttons.size(); ++i) {
        if (m_textButtons.buttons[i].Get() == button) return m_iconButtons.buttons[i].Get();
        if (m_iconButtons.buttons[i].Get() == button) return m_textButtons.buttons[i].Get();
    }
    return nullptr;
}

void BuildingMenuScreen::ResetOtherCategories(CityCore::BuildingCategory category) {
    for (CityCore::BuildingCategory other : kMenuCategories) {
        if (other == category) continue;
        for (bool icons : {false, true}) {
            vux::TButton& button = GetCategoryButton(other, icons);
            button.SetPressedLook(false);
            button.SetHighlighted(false);
        }
    }
}

// With needInside, the mouse must also be inside the window; without it, the last known position
// is hit-tested.
bool BuildingMenuScreen::IsMouseOver(vux::TButton& button, bool needInside) const {
    const vux::MouseInput& mouse = GetContext().GetWindow().GetMouseInput();
    if (needInside && !mouse.Inside) return false;
    return button.GetCore().HitTest(mouse.Position.X, mouse.Position.Y);
}

// While the panel is closed, a category button's state is copied to its twin in the other row;
// while it is open, SetCategoryLooks sets the looks. m_mirroring marks changes made by this
// method. If setting the twin's look calls back into StateChanged, the Pressed and Highlighted
// cases see wasMirroring and do nothing, so the two buttons do not echo each other. The flag is
// saved and restored to allow such nesting.
void BuildingMenuScreen::StateChanged(vux::TButton* button, int state) {
    if (m_choicePanel->IsOpen()) return;
    vux::TButton* twin = GetTwin(button);
    if (twin == nullptr) return;
    const auto category = CategoryFromName(twin->GetName());
    if (!category) return;
    const bool wasMirroring = m_mirroring;
    m_mirroring = true;
    switch (state) {
    case vux::impl::TButtonStateMouseOver:
        twin->SetPressedLook(false);
        twin->SetHighlighted(true);
        ResetOtherCategories(*category);
        break;
    case vux::impl::TButtonStatePressed:
        if (!wasMirroring) {
            twin->SetHighlighted(false);
            twin->SetPressedLook(true);
            ResetOtherCategories(*category);
        }
        break;
    // If the mouse is still over the twin inside the window, this button takes the pressed look in
    // its place and the other categories are reset.
    case vux::impl::TButtonStateNormal:
        twin->SetHighlighted(false);
        twin->SetPressedLook(false);
        if (IsMouseOver(*twin, true)) {
            button->SetPressedLook(true);
            ResetOtherCategories(*category);
        }
        break;
    case vux::impl::TButtonStateHighlighted:
        if (!wasMirroring && !IsMouseOver(*twin, false)) {
            button->SetHighlighted(false);
            ResetOtherCategories(*category);
        }
        break;
    default:
        break;
    }
    m_mirroring = wasMirroring;
}

// Only the decade flag matters. A new decade builds a new cache with a fresh progress object,
// which replaces the old one.
void BuildingMenuScreen::StateChanged(CityCore::PlayCity* city, int flags) {
    if ((flags & CityCore::PlayCityEventSink::kDecadeChanged) == 0) return;
    m_cache = new BuildingChoiceCache(*this, *city, vux::LoadProgress());
}

void BuildingMenuScreen::PlaySound(const wchar_t* name) { GetTObjectList().GetSoundList().Play(name); }

vux::WorldProjection* BuildingMenuScreen::GetWorldProjection() { return m_cityScreen->GetInterfaceProjection(); }

} // namespace Tidewell
