// Tidewell::PauseMenuScreen: the pause menu.
#include "game/screens/popups/PauseMenuScreen.h"

#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TMessage.h"

namespace Tidewell {

PauseMenuScreen::PauseMenuScreen(vux::ScreenManager& manager, vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), manager.GetContext(), progress),
      m_manager(&manager) {}

void PauseMenuScreen::Reload(vux::LoadProgress progress) {
    vux::RefCounterPtr<PauseMenuScreen> replacement(new PauseMenuScreen(*m_manager, progress));
    Replace(replacement.Get());
}

void PauseMenuScreen::Click(vux::TButton* button) {
    // Copied, so the name is compared as a wide string.
    const std::wstring name = button->GetName();
    if (name == L"Close") {
        Cancel();
        return;
    }
    if (name == L"RestartLevel") {
        vux::MessageDescription question;
        // The question comes from the layout's "Restart" TMessage if there is one; otherwise it is
        // loaded from this layout's "/TMessage/Restart" path.
        if (!vux::GetMessageDescription(GetTObjectList(), L"Restart", question))
            vux::MessageDescription::Load(GetLayoutPath() + L"/TMessage/Restart", question, this);
        // Only a positive answer (OK or Yes) restarts; No, Cancel and Escape go back to play.
        const std::int32_t answer = m_manager->ShowMessage(question, 0.0);
        if (answer != vux::MessageResultOK && answer != vux::MessageResultYes) {
            // A refusal closes the menu just as "Close" does, so play resumes.
            Cancel();
            return;
        }
    }
    // Reached by a confirmed restart and by every other button; the button is passed as the
    // closing control.
    CloseByControl(button);
}

} // namespace Tidewell
