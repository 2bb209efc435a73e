#pragma once
// vux::MenuScreen: the main menu every game shares: greeting, version line, change of player, exit question.

#include <string>

#include "core/LoadProgress.h"
#include "core/PlayerManagerEventSink.h"
#include "core/RefCounter.h"
#include "screens/core/ModalResult.h"
#include "screens/core/TModalScreen.h"

namespace vux {

class ScreenManager;
class TButton;
class TText;
class Text;

// A modal layout screen (root "TScreen") whose buttons close it with their
// names, except "Welcome2" and "ChangePlayer", which change the player and
// leave the menu open. A change of the active player closes it with the
// control name "ChangePlayer", shown or not.
class MenuScreen : public TModalScreen, public PlayerManagerEventSink {
public:
    // "Welcome1" and "Welcome2" (texts) and "Version" (a text), and "Welcome2"
    // (a button) are optional and found inside panels too.
    MenuScreen(const std::wstring& layoutPath, ScreenManager& manager, LoadProgress progress);
    ~MenuScreen() override;

    // Escape asks whether to leave the game and closes with code 0 on Yes.
    void KeyDown(KeyboardInput& input, int code) override;
    // A new menu from the same layout path.
    void Reload(LoadProgress progress) override;
    // Shows the no-sound-hardware warning due since the menu opened, and runs the new-player prompt once while
    // only the built-in player exists.
    void Update() override;

    // The menu fills the world: a click beside it (on the window's border) leaves the menu open, where a popup
    // would be cancelled. Leaving the game goes through the exit question only.
    void OnOutsideClick(const MouseButtonEvent& event) override;
    void LanguageChanged(Locale& locale, bool temporary) override;
    void Click(TButton* button) override;
    void ActivePlayerChanged(RefCounterPtr<Player> player, RefCounterPtr<Player> previous) override;

    // Shows the greeting for a real player and hides it (with the welcome
    // button depressed) for the built-in one.
    void RefreshWelcome();
    // Renders the version placeholders into "Version" and keeps that text
    // through language changes. Derived menus call it once after construction.
    void RefreshVersionText();
    // The new-player popup while only the built-in player is active, else the
    // player selection; code 0 and no name when that popup is missing.
    ModalResult ChangePlayer();
    // True when the player answers Yes to the exit question.
    bool AskExit();

    // The no-sound-hardware warning is shown at most once per run, by the
    // first menu that opens; this arms it again (a new run).
    static void RearmNoSoundcardWarning();

    // The greeting with every "{PlayerName}" replaced by the name, shortened
    // with an ellipsis as far as it takes for the greeting to fit the text's
    // box (its width, and as many lines as its height holds, one at least).
    static std::wstring FitGreeting(Text& text, const std::wstring& greetingTemplate, const std::wstring& name);

protected:
    void OnShow(bool again) override;
    void OnOpened() override;

    // Whether the automatic new-player prompt may run now. A derived menu may
    // clear `keepChecking` to switch the prompt off for good.
    virtual bool AllowNewPlayerPrompt(bool noPlayerYet, bool& keepChecking);
    // The game's version for the "{Game…}" placeholders; zeros unless the game's menu tells.
    virtual void GetGameVersion(int& major, int& minor, int& build);

    // Every placeholder of the version template replaced.
    std::wstring FormatVersionText(const std::wstring& versionTemplate);

private:
    RefCounterPtr<ScreenManager> m_manager;
    RefCounterPtr<TText> m_welcome1;
    RefCounterPtr<TText> m_welcome2;
    RefCounterPtr<TText> m_version;
    RefCounterPtr<TButton> m_welcomeButton;
    std::wstring m_welcomeTemplate;
    bool m_noPlayerYet = false;
    bool m_keepChecking = true;
    bool m_noSoundcardWarningDue = false;
    std::wstring m_versionTemplate;
    std::wstring m_layoutPath;
};

} // namespace vux
