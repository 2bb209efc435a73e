#pragma once
// The change-building popup on a real city screen: a small building catalogue, the popup's layout with its panels
// and tabs, its pictures and the two warning hints.

#include <filesystem>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "model/base/EnumNames.h"
#include "model/buildings/Building.h"
#include "screens/core/ModalResult.h"
#include "screens/tobjects/TButton.h"

namespace Tidewell::test {

// The popup's layout (an element of <Popups>) and what it reads: the font "grey", the frame and bar pictures and
// the popup pictures of the catalogue's types.
std::string ChangeBuildingPopupLayout();
void WriteChangeBuildingResources(const std::filesystem::path& programFolder);

// Types, all of the first decade unless told: cottage (lodging, paintable, demolish 10, upgrade 50 to the villa,
// paint 20), villa (lodging of 1922, plain picture), kiosk (leisure, demolish 4, upgrade 30 to the cafe), cafe
// (leisure, no picture), park (recreation, demolish 25, upgrade 100 to the pool), pool (recreation) and tower (lodging
// of 1930, the second decade). Level 1 has no to-do task unless a test writes one before the game is made. The popup
// is 300 × 300 at the world's top-left; each category panel 200 × 200 at (20, 20), the paint tab 120 wide on its
// right (so it reaches beyond the popup) and the upgrade tabs 100 wide on its left; "SubReiterSlideTime" 0.5.
class ChangeBuildingTest : public CityViewTest {
protected:
    ChangeBuildingTest();
    ~ChangeBuildingTest() override;

    // Level 1 with one to-do task of the script (for example "2 lodging"); before the game is made.
    void WriteTodo(const std::string& script);

    // The real city screen, made and activated on first use.
    ::Tidewell::CityScreen& Screen();
    // The popup on the city screen, made on first use.
    ChangeBuildingScreen& Popup();
    // Hands the building over as the HUD does, shows the popup and ends its opening.
    void Open(const vux::RefCounterPtr<CityCore::Building>& building);

    // The first button of the name among the popup's objects.
    vux::TButton& Button(const wchar_t* name);
    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const wchar_t* name);
    // A finished building at the cell: built and, when a colour is given, painted.
    vux::RefCounterPtr<CityCore::Building> Built(const wchar_t* type, CityCore::IntPair cell,
                                                 CityCore::BuildingColor colour = CityCore::ColorNone);
    void SetBalance(std::int64_t balance);

    vux::ModalResult Result();
    // The message of the hint balloon; empty while none shows.
    std::wstring Hint();
    // The sound events sent since the last call.
    static std::vector<std::string> Heard();
    // A left-button release at the window point that no control claimed, as the frame loop passes it on.
    void ReleaseAt(int x, int y);

    static constexpr const wchar_t* kLastLodgingText = L"Keep one lodging.";
    static constexpr const wchar_t* kDestroyNewText = L"It counts for a task.";

private:
    vux::RefCounterPtr<::Tidewell::CityScreen> m_cityScreen;
    vux::RefCounterPtr<ChangeBuildingScreen> m_popup;
};

} // namespace Tidewell::test
