// LanguageScreen: stepping through the languages, committing or reverting, and whether to show at all.
#include "runtime/standard/LanguageScreen.h"

#include "core/Locale.h"
#include "core/ResourceLoader.h"
#include "display/window/KeyboardInput.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"

namespace vux {

LanguageScreen::LanguageScreen(const std::wstring& layoutPath, GameContext& context, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindScreen), context, std::move(progress)) {}

ModalResult LanguageScreen::ShowIfNeeded(LanguageScreen& screen, ScreenManager& manager, bool forced) {
    const Locale& locale = Locale::Instance();
    // Any of the three conditions answers code 1 at once; forced only overrides the stored
    // language.
    if (!locale.IsChoiceEnabled() || locale.GetLanguages().size() < 2 || (!forced && locale.IsStored()))
        return ModalResult(ModalAccepted, std::wstring());
    manager.ShowScreen(&screen, true, 0.0);
    ModalResult result;
    // The result is read once ShowScreen has waited for the screen to close.
    screen.GetResult(result);
    return result;
}

void LanguageScreen::Step(int n) {
    Locale::Instance().StepLanguage(n);
    // Reloading every object redraws this screen's texts in the tried language.
    GetTObjectList().ReloadAll();
}

void LanguageScreen::Accept() {
    // The screen closes with code 1 before the tried language is committed.
    TModalScreen::Accept();
    Locale::Instance().CommitLanguage(false);
}

void LanguageScreen::Revert() {
    TModalScreen::Cancel();
    Locale& locale = Locale::Instance();
    // The loader goes back to the locale's active language, undoing what Step set.
    ResourceLoader::Instance().SetLanguageId(locale.GetActiveIdWide());
    // Temporary: the screens that never followed the tried language keep their texts.
    locale.NotifyLanguageChanged(true);
}

void LanguageScreen::KeyDown(KeyboardInput& input, int code) {
    // The base class sees every key first; only the four keys below act here, and any other key
    // does nothing more.
    TScreen::KeyDown(input, code);
    switch (code) {
    case KeyCodeEscape:
        Revert();
        break;
    case KeyCodeLeft:
        Step(-1);
        break;
    case KeyCodeRight:
        Step(1);
        break;
    case KeyCodeEnter:
        Accept();
        break;
    default:
        break;
    }
}

void LanguageScreen::Reload(LoadProgress progress) {
    Replace(
        RefCounterPtr<LanguageScreen>(new LanguageScreen(GetLayoutPath(), GetContext(), std::move(progress))).Get());
}

// Closing through a control counts as a revert.
void LanguageScreen::CloseByControl(TObject*) { Revert(); }

// Every other button name reverts, so an unknown button never commits a language.
void LanguageScreen::Click(TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"Back")
        Step(-1);
    else if (name == L"Forward")
        Step(1);
    else if (name == L"OK" || name == L"Flag")
        Accept();
    else
        Revert();
}

void LanguageScreen::OnShow(bool again) {
    TModalScreen::OnShow(again);
    GetTObjectList().ReloadAll();
}

} // namespace vux
