#pragma once
// vux::LanguageScreen: the screen on which the player tries languages and commits one.

#include <string>

#include "core/LoadProgress.h"
#include "screens/core/ModalResult.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class ScreenManager;

// Stepping changes the resource loader's language only for this screen;
// every way out either commits the tried language (code 1) or puts the
// committed one back (code 0), so that both agree again once it has closed.
class LanguageScreen : public TModalScreen {
public:
    // The layout's root is "TScreen". Buttons "Back" and "Forward" step,
    // "OK" and "Flag" accept, any other button reverts.
    LanguageScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress);

    // Code 1 without showing anything when the choice is switched off, fewer
    // than two languages are listed, or (unless forced) a language is stored;
    // else the screen is shown, waited for, and its result returned.
    static ModalResult ShowIfNeeded(LanguageScreen& screen, ScreenManager& manager, bool forced);

    // Tries the language n places away (wrapping) and reloads this screen's objects.
    void Step(int n);
    // Closes with code 1 and commits the tried language.
    void Accept();
    // Closes with code 0 and puts the committed language back.
    void Revert();

    void KeyDown(KeyboardInput& input, int code) override;
    void Reload(LoadProgress progress) override;
    void CloseByControl(TObject* control) override;
    void Click(TButton* button) override;

protected:
    // Opens in the loader's current language.
    void OnShow(bool again) override;
};

} // namespace vux
