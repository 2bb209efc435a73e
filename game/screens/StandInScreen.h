#pragma once
// Tidewell::StandInScreen: a layout screen that the keyboard closes by its controls' names, until the screen's own
// controls exist.

#include <map>
#include <string>

#include "screens/core/TModalScreen.h"

namespace Tidewell {

// Escape cancels; a typed character named in the layout's "Properties/Keys"
// ("p=Play;h=HighScores", letters compared without case) closes the screen as
// the control of that name would.
class StandInScreen : public vux::TModalScreen {
public:
    StandInScreen(const std::wstring& layoutPath, vux::TScreenKind kind, vux::GameContext& context,
                  vux::LoadProgress progress);

    void Char(vux::KeyboardInput& input, wchar_t character) override;

    // The control names of the keys, by lower-case character.
    const std::map<wchar_t, std::wstring>& GetKeys() const { return m_keys; }

protected:
    void ReadKeys();
    // Asked before the screen closes for `control`; false keeps it open.
    virtual bool Confirm(const std::wstring& control) {
        (void)control;
        return true;
    }

private:
    std::map<wchar_t, std::wstring> m_keys;
};

} // namespace Tidewell
