#pragma once
// Tidewell::LoadDecadeScreen: one button per decade; those without a saved decade state look depressed.

#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "game/screens/SavedGameQuery.h"
#include "screens/core/TModalScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class LoadDecadeScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/LoadDecadePopup";
    static constexpr int DecadeButtonCount = 6;

    LoadDecadeScreen(vux::ScreenManager& manager, vux::LoadProgress progress, SavedGameQuery saved = {});

    void Reload(vux::LoadProgress progress) override;
    // Escape cancels; no other key chooses: no decade is shown as chosen, so Enter would pick one unseen.
    void KeyDown(vux::KeyboardInput& input, int code) override;
    // "OK" accepts, "Close" cancels, "Decade<n>" accepts decade n when it has a saved state; other controls, and
    // the buttons of decades not reached yet, do nothing.
    void Click(vux::TButton* button) override;

    // The decade the popup was accepted with; -1 before the first showing.
    int GetChosenDecade() const { return m_chosenDecade; }
    const std::vector<int>& GetAvailableDecades() const { return m_availableDecades; }

protected:
    // Lists the saved decades (none: closes at once, cancelled) and sets the buttons up.
    void OnShow(bool again) override;

private:
    // Depressed look and year caption of "Decade1" .. "Decade6"; a missing button raises the not-found error.
    void SetUpButtons();
    // Listed at the last showing: the decade has a saved state.
    bool IsAvailable(int decade) const;

    vux::RefCounterPtr<vux::ScreenManager> m_owner;
    SavedGameQuery m_saved;
    std::vector<int> m_availableDecades;
    int m_chosenDecade = -1;
};

// The decade of a control named "Decade" + digits; 0 for any other name, or when anything follows the digits.
int DecadeOfControlName(const std::wstring& name);

} // namespace Tidewell
