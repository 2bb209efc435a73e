#pragma once
// vux::NewPlayerScreen: the popup that asks for a player's name and makes that player active.

#include <string>

#include "core/LoadProgress.h"
#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class ScreenManager;
class TButton;
class TEdit;

// Closes with code 1 once the player of the typed name is active (made when
// no player, in any letter case, has that name) and with code 0 when cancelled.
class NewPlayerScreen : public TModalScreen {
public:
    // The layout's root is "TPopup". "Edit" (a TEdit) and "OK" (a TButton) are
    // required, "Cancel" (a TButton) is optional; all three are found inside
    // panels too. The manager shows the error boxes and gives the context.
    NewPlayerScreen(ScreenManager& manager, const std::wstring& layoutPath, LoadProgress progress);
    ~NewPlayerScreen() override;

    // Set by the opener before each run; true when built.
    void SetCancelAllowed(bool allowed) { m_cancelAllowed = allowed; }
    bool IsCancelAllowed() const { return m_cancelAllowed; }

    // OK is depressed exactly while the name is blank, Cancel exactly while
    // cancelling is not allowed.
    void UpdateButtons();
    // Nothing while OK is depressed. A refused name is shown in a message box
    // and the popup stays open for another name.
    void Accept();
    // Nothing while cancelling is not allowed.
    void Cancel();

    // The typed text without blanks (U+0020) at its ends.
    std::wstring GetTypedName() const;
    TEdit& GetEdit() const { return *m_edit; }

    // Escape cancels, either Enter accepts.
    void KeyDown(KeyboardInput& input, int code) override;
    // A new popup from the same layout path that keeps the text, the focus and the cancel switch.
    void Reload(LoadProgress progress) override;
    void Click(TButton* button) override;
    void TextChanged(TEdit* edit) override;
    void OnOutsideClick(const MouseButtonEvent& event) override;

protected:
    // An empty, focused entry.
    void OnShow(bool again) override;

private:
    // Not counted: the manager owns the registry that holds this popup.
    ScreenManager* m_manager;
    RefCounterPtr<TEdit> m_edit;
    RefCounterPtr<TButton> m_ok;
    RefCounterPtr<TButton> m_cancel;
    bool m_cancelAllowed = true;
    std::wstring m_layoutPath;
};

} // namespace vux
