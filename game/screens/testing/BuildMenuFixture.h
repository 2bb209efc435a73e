#pragma once
// A running game with the build menu's layout over a real city screen, for the build menu's suite.

#include <filesystem>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "display/window/MouseInput.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "model/content/BuildingInfo.h"

namespace Tidewell::test {

// The menu's layout (the element <BuildingChoice>, without the object named `without`) and its two fonts.
std::string BuildingChoiceLayout(const std::string& without = std::string());
void WriteBuildMenuFonts(const std::filesystem::path& programFolder);

// Buildings (start year 1920, level 1, 1500 in the bank, three permits):
//   lodging    tower (from 1922, 50), cottage (100), villa (300), in this order;
//   leisure    kiosk (40);
//   recreation park (60, daily cost 300).
// The layout offers four choices; its category rows and choice pictures stand at
// known window points (the world is the 800 × 600 window).
class BuildMenuTest : public CityViewTest {
protected:
    // Window points: the first category button of each row, the choices' row, a free spot of the panel.
    static constexpr int kTextRowY = 15;
    static constexpr int kIconRowY = 55;
    static constexpr int kChoiceY = 130;
    static constexpr int kPanelGapX = 450;

    BuildMenuTest();
    ~BuildMenuTest() override;

    // The city screen and the menu over it (active), made on first use.
    ::Tidewell::CityScreen& Map();
    BuildingMenuScreen& Menu();
    BuildingChoicePanel& Panel() { return Menu().GetChoicePanel(); }
    // The layout without the object of that name (for the construction errors).
    void WriteLayoutWithout(const std::string& objectName);

    // The centre of choice button `number` (from 1) and of a category button.
    static vux::MousePoint ChoicePoint(int number);
    static vux::MousePoint CategoryPoint(CityCore::BuildingCategory category, bool icons);

    // "Choice" + number of the open panel, or null.
    vux::TButton* Choice(int number);
    // The caption of choice `number` of the open panel, or null.
    vux::TText* Caption(int number);
    // Presses and releases `mouseButton` on the button, as the button's core reports it.
    static void ClickButton(vux::TButton& button, int mouseButton = vux::MouseButtonLeft);
    void ClickCategory(CityCore::BuildingCategory category, bool icons = false);
    void MoveMouse(const vux::MousePoint& point);
    void ReleaseMouse(const vux::MousePoint& point, int mouseButton = vux::MouseButtonLeft);
    // One frame of the menu at menu-clock time `time`.
    void FrameAt(float time);

    // The sound events sent since the last call.
    static std::vector<std::string> Heard();
    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const wchar_t* internalName);

private:
    std::string Layout(const std::string& without) const;

    vux::RefCounterPtr<::Tidewell::CityScreen> m_map;
    vux::RefCounterPtr<BuildingMenuScreen> m_menu;
};

} // namespace Tidewell::test
