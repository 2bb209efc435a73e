#pragma once
// Tidewell::BuildingMenuScreen: the HUD's build menu: category buttons that open a choice panel, from which the
// player picks a building type to place on the map.

#include <array>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "core/SettingsNode.h"
#include "game/screens/buildmenu/BuildingChoiceCache.h"
#include "game/screens/buildmenu/BuildingChoicePanel.h"
#include "model/base/EnumNames.h"
#include "model/play/PlayCity.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TPanel.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class CityScreen;

class BuildingMenuScreen : public vux::TScreen, public CityCore::PlayCityEventSink {
public:
    // Placed with the rest of the head-up display.
    vux::WorldProjection* GetWorldProjection() override;
    static constexpr const wchar_t* kLayoutPath = L"project/Screens/Interface/Screens/BuildingChoice";

    // The buttons' and the panel's objects missing from the layout raise the not-found error.
    BuildingMenuScreen(CityScreen& cityScreen, vux::ScreenManager& manager, vux::LoadProgress progress);
    ~BuildingMenuScreen() override;

    void Reload(vux::LoadProgress progress) override;
    void Update() override;
    void Draw() override;

    void KeyDown(vux::KeyboardInput& input, int code) override;
    void ButtonUp(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;

    void StateChanged(vux::TButton* button, int state) override;
    void Click(vux::TButton* button) override;
    void AnyClick(vux::TButton* button, int mouseButton) override;
    void StateChanged(CityCore::PlayCity* city, int flags) override;

    // Button looks after the panel's state, the tutorial's lock and the input capture.
    void Refresh();

    BuildingChoicePanel& GetChoicePanel() const { return *m_choicePanel; }
    // Set by the tutorial to hold the choice panel open; cleared whenever the panel is found closed.
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }
    BuildingChoiceCache& GetCache() const { return *m_cache; }
    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    // The layout node the menu's objects are read through; its preprocessor decides the choices.
    vux::SettingsNode& GetLayoutNode() const { return *m_layoutNode; }
    // The category's button of the text row (`icons` false) or the icon row.
    vux::TButton& GetCategoryButton(CityCore::BuildingCategory category, bool icons) const;

protected:
    void OnDeactivated() override;

private:
    // One row of category buttons, indexed by category.
    struct ButtonRow {
        vux::RefCounterPtr<vux::TPanel> panel;
        std::array<vux::RefCounterPtr<vux::TButton>, 3> buttons;
    };

    BuildingMenuScreen(CityScreen& cityScreen, vux::ScreenManager& manager, const vux::TScreenDescription& description,
                       vux::LoadProgress progress);

    ButtonRow FindButtonRow(const wchar_t* panelName) const;
    void SetCategoryLooks();
    // The same-named button of the other row; null for a button of neither row.
    vux::TButton* GetTwin(const vux::TButton* button) const;
    void ResetOtherCategories(CityCore::BuildingCategory category);
    bool IsOnCategoryButton(const vux::MousePoint& point) const;
    bool IsMouseOver(vux::TButton& button, bool needInside) const;
    void PlaySound(const wchar_t* name);
    CityCore::PlayCity& GetPlayCity() const;

    vux::RefCounterPtr<vux::SettingsNode> m_layoutNode;
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    ButtonRow m_textButtons;
    ButtonRow m_iconButtons;
    bool m_mirroring = false;
    bool m_locked = false;
    vux::RefCounterPtr<BuildingChoiceCache> m_cache;
    vux::RefCounterPtr<BuildingChoicePanel> m_choicePanel;
};

} // namespace Tidewell
