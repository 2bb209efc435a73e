#pragma once
// Tidewell::MainMenuScreen: the main menu over the street scene, with the sliding board, neon signs and bulbs.

#include <memory>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "game/screens/mainmenu/NeonSign.h"
#include "runtime/standard/MenuScreen.h"

namespace vux {
class ScreenManager;
class TImage;
class TObjectList;
class TPanel;
class TTiledImage;
} // namespace vux

namespace Tidewell {

class MenuNora;
class MenuObjectRow;
class MenuPerspective;
class MenuStreet;
class MenuSun;
class MenuTrees;

// The intro streams the scene towards the viewer until Nora has reached her stop size; then the board slides in
// and only the idle animations run. Any key or mouse button speeds the intro up. The menu closes with the name
// of the control pressed (code 4), or with code 0 after the exit question.
class MainMenuScreen : public vux::MenuScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/MainMenu";

    // Throws when a required node, key or object of the layout or the scene is missing.
    MainMenuScreen(vux::ScreenManager& manager, vux::LoadProgress progress);
    ~MainMenuScreen() override;

    void KeyDown(vux::KeyboardInput& input, int code) override;
    void ButtonDown(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;
    void Reload(vux::LoadProgress progress) override;
    void Update() override;
    void Draw() override;

    // Whether the intro is over: Nora has reached her stop scale, or she cannot be placed at all.
    bool IsSceneStopped() const;
    // Whether the board has finished sliding in.
    bool IsSlideOver() const { return m_interfaceSlideTime <= m_slideElapsed; }

    MenuPerspective& GetPerspective() const { return *m_perspective; }
    MenuObjectRow& GetLeftRow() const { return *m_leftRow; }
    MenuObjectRow& GetRightRow() const { return *m_rightRow; }
    MenuStreet& GetStreet() const { return *m_street; }
    MenuNora& GetNora() const { return *m_nora; }
    MenuSun& GetSun() const { return *m_sun; }
    MenuTrees& GetTrees() const { return *m_trees; }
    vux::TPanel& GetMenuInterface() const { return *m_menuInterface; }
    vux::TImage& GetMenuCaption() const { return *m_menuCaption; }
    vux::TImage& GetPlaySign() const { return *m_playSign; }
    vux::TImage& GetDemolishSign() const { return *m_demolishSign; }
    const NeonSign& GetPlayNeon() const { return m_playNeon; }
    const NeonSign& GetDemolishNeon() const { return m_demolishNeon; }
    const std::vector<std::vector<vux::RefCounterPtr<vux::TImage>>>& GetBulbGroups() const { return m_bulbGroups; }
    float GetNoraStopScale() const { return m_noraStopScale; }

protected:
    bool AllowNewPlayerPrompt(bool noPlayerYet, bool& keepChecking) override;
    void GetGameVersion(int& major, int& minor, int& build) override;

    // Nora one object length (to the power NoraPositionCoef) in front of the farthest "InProgress" of the left row.
    void PlaceNora();
    // The board and the caption slide in; then the signs and the bulbs run.
    void AnimateInterface(float dt);
    void UpdateBulbs(float dt);

private:
    void LoadSigns();
    void LoadBulbs();
    void DrawScene();

    vux::RefCounterPtr<vux::ScreenManager> m_manager;
    vux::RefCounterPtr<vux::TObjectList> m_scene;
    vux::RefCounterPtr<vux::TTiledImage> m_background;
    vux::RefCounterPtr<vux::TPanel> m_menuInterface;
    vux::RefCounterPtr<vux::TImage> m_menuCaption;
    vux::RefCounterPtr<vux::TImage> m_playSign;
    vux::RefCounterPtr<vux::TImage> m_demolishSign;
    NeonSign m_playNeon;
    NeonSign m_demolishNeon;

    std::vector<std::vector<vux::RefCounterPtr<vux::TImage>>> m_bulbGroups;
    float m_bulbsGroupDelay = 1.0f;
    float m_bulbsBlinkRate = 1.0f;
    int m_bulbsBlinkCount = 3;
    std::size_t m_bulbGroupIndex = 0;
    bool m_bulbsLight = true;
    float m_bulbsTimer = 0.0f;
    int m_bulbsBlinkCounter = 0;

    float m_interfaceSlideTime = 1.0f;
    float m_slideElapsed = 0.0f;
    float m_noraStopScale = 1.0f;
    float m_noraPositionCoef = 1.0f;
    // Set when the left row can never show "InProgress": Nora is never placed and the intro ends at once.
    bool m_noraUnplaceable = false;

    std::unique_ptr<MenuPerspective> m_perspective;
    std::unique_ptr<MenuStreet> m_street;
    std::unique_ptr<MenuObjectRow> m_leftRow;
    std::unique_ptr<MenuObjectRow> m_rightRow;
    std::unique_ptr<MenuNora> m_nora;
    std::unique_ptr<MenuSun> m_sun;
    std::unique_ptr<MenuTrees> m_trees;
};

} // namespace Tidewell
