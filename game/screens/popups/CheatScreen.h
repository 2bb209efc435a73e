#pragma once
// Tidewell::CheatScreen: the one-line field whose text the head-up display hands to the running game's cheats.

#include <string>

#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"

namespace vux {
class TEdit;
} // namespace vux

namespace Tidewell {

class CheatScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/CheatPopup";

    // The layout's "Edit" field is required.
    CheatScreen(vux::GameContext& context, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // Escape cancels, Enter accepts; other keys reach the field.
    void KeyDown(vux::KeyboardInput& input, int code) override;
    // "OK" accepts, any other button cancels.
    void Click(vux::TButton* button) override;

    std::wstring GetText() const;

protected:
    // An empty field with the keyboard on it, at every showing.
    void OnShow(bool again) override;

private:
    vux::RefCounterPtr<vux::TEdit> m_edit;
};

} // namespace Tidewell
