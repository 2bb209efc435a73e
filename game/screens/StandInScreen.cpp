// Keyboard choices of a stand-in layout screen.
#include "game/screens/StandInScreen.h"

#include <cwctype>

#include "core/SettingsNode.h"

namespace Tidewell {

StandInScreen::StandInScreen(const std::wstring& layoutPath, vux::TScreenKind kind, vux::GameContext& context,
                             vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(layoutPath, kind), context, std::move(progress)) {
    ReadKeys();
}

// "Keys" is split at ';'. An entry counts only when '=' is its second character and a name follows
// it. For example, "P=Play;hx=Scores;q=" gives only 'p' mapped to "Play". A later entry for the
// same letter overwrites an earlier one.
void StandInScreen::ReadKeys() {
    m_keys.clear();
    const std::wstring text = GetProperties()->GetValue(L"Keys", std::wstring());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L';', start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring entry = text.substr(start, end - start);
        const std::size_t equals = entry.find(L'=');
        if (equals == 1 && entry.size() > 2) {
            m_keys[static_cast<wchar_t>(std::towlower(static_cast<wint_t>(entry[0])))] = entry.substr(2);
        }
        start = end + 1;
    }
}

void StandInScreen::Char(vux::KeyboardInput& input, wchar_t character) {
    vux::TModalScreen::Char(input, character);
    // The base class may close the screen on this character (Escape cancels); once it is no longer
    // active, no key is looked up.
    if (!IsActive()) return;
    const auto found = m_keys.find(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(character))));
    // The result carries the control's name, as a click on that control would have.
    if (found != m_keys.end() && Confirm(found->second)) Close(vux::ModalResult(found->second));
}

} // namespace Tidewell
