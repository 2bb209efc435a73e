// MenuScreen: the greeting, the version line, the player popups, the exit question and the sound-hardware warning.
#include "runtime/standard/MenuScreen.h"

#include <algorithm>
#include <utility>

#include "core/Conversions.h"
#include "core/Player.h"
#include "core/PlayerManager.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/TextTable.h"
#include "display/graphics/Text.h"
#include "display/graphics/TextLayout.h"
#include "display/sound/Sound.h"
#include "display/window/KeyboardInput.h"
#include "runtime/standard/FrameworkVersion.h"
#include "runtime/standard/NewPlayerScreen.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/ScreenManager.h"
#include "screens/core/StandardScreens.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace vux {

namespace {

// Set at program start; the first menu that finds no sound hardware clears it.
bool g_noSoundcardWarningArmed = true;

bool IsDefaultPlayerActive() { return PlayerManager::Instance().GetActivePlayer()->GetId().IsZero(); }

void SetText(TText& text, const std::wstring& value) { text.GetText()->SetText(value); }

std::wstring GetText(const TText& text) { return text.GetText()->GetText(); }

// Whether `value` lies inside the text's box, in as many lines as the box holds (one at least).
bool FitsBox(Text& text, const std::wstring& value) {
    BitmapFontDrawer& drawer = text.GetDrawer();
    const TextLayout layout(RefCounterPtr<BitmapFontDrawer>(&drawer), text.GetBoxWidth(), text.GetBoxHeight(), value,
                            text.GetFlags());
    const float step = drawer.GetLineStep();
    const std::size_t lines =
        step > 0.0f ? std::max<std::size_t>(1, static_cast<std::size_t>(text.GetBoxHeight() / step)) : 1;
    if (layout.GetLines().size() > lines) return false;
    for (const TextLine& line : layout.GetLines())
        if (line.Rect.Width() > text.GetBoxWidth()) return false;
    return true;
}

} // namespace

std::wstring MenuScreen::FitGreeting(Text& text, const std::wstring& greetingTemplate, const std::wstring& name) {
    std::wstring greeting = greetingTemplate;
    ReplaceAllWide(greeting, L"{PlayerName}", name);
    // A box without a width takes any text.
    if (!(text.GetBoxWidth() > 0.0f) || FitsBox(text, greeting)) return greeting;
    // The longest start of the name that, with an ellipsis, lets the greeting fit; at worst the ellipsis alone.
    for (std::size_t kept = name.size(); kept-- > 0;) {
        std::wstring shortened = name.substr(0, kept);
        shortened.erase(shortened.find_last_not_of(L' ') + 1);
        shortened += L"\u2026";
        greeting = greetingTemplate;
        ReplaceAllWide(greeting, L"{PlayerName}", shortened);
        if (kept == 0 || FitsBox(text, greeting)) return greeting;
    }
    return greeting;
}

MenuScreen::MenuScreen(const std::wstring& layoutPath, ScreenManager& manager, LoadProgress progress)
    : TModalScreen(TScreenDescription(layoutPath, TScreenKindScreen), manager.GetContext(), progress),
      m_manager(&manager),
      m_noPlayerYet(IsDefaultPlayerActive()),
      m_layoutPath(layoutPath) {
    const TObjectList& objects = GetTObjectList();
    FindTObjectRecursive(objects, L"Welcome1", m_welcome1);
    FindTObjectRecursive(objects, L"Welcome2", m_welcome2);
    FindTObjectRecursive(objects, L"Version", m_version);
    FindTObjectRecursive(objects, L"Welcome2", m_welcomeButton);
    // The greeting stays hidden until RefreshWelcome knows the player.
    if (m_welcome1) {
        m_welcome1->SetEnabled(false);
        m_welcomeTemplate = GetText(*m_welcome1);
    }
    if (m_welcome2) m_welcome2->SetEnabled(false);
    if (m_version) m_versionTemplate = GetText(*m_version);
    RefreshWelcome();
    PlayerManager::Instance().AddEventSink(this);
}

MenuScreen::~MenuScreen() {
    if (PlayerManager* players = SingletonHolderT<PlayerManager>::TryGet()) players->RemoveEventSink(this);
}

void MenuScreen::RearmNoSoundcardWarning() { g_noSoundcardWarningArmed = true; }

void MenuScreen::RefreshWelcome() {
    const bool defaultPlayer = IsDefaultPlayerActive();
    if (m_welcome1) m_welcome1->SetEnabled(!defaultPlayer);
    if (m_welcome2) m_welcome2->SetEnabled(!defaultPlayer);
    if (m_welcomeButton) m_welcomeButton->SetPressedLook(defaultPlayer);
    if (defaultPlayer || !m_welcome1) return;
    // A long name is shortened, so that the greeting keeps to its place on the menu.
    SetText(*m_welcome1, FitGreeting(*m_welcome1->GetText(), m_welcomeTemplate,
                                     PlayerManager::Instance().GetActivePlayer()->GetName()));
}

void MenuScreen::GetGameVersion(int& major, int& minor, int& build) {
    major = 0;
    minor = 0;
    build = 0;
}

std::wstring MenuScreen::FormatVersionText(const std::wstring& versionTemplate) {
    int major = 0;
    int minor = 0;
    int build = 0;
    GetGameVersion(major, minor, build);
    const int resources = ResourceLoader::Instance().GetDataSource().GetResourceVersion();
    const std::pair<const wchar_t*, std::wstring> replacements[] = {
        {L"{GameMajor}", std::to_wstring(major)},
        {L"{GameMinor}", std::to_wstring(minor)},
        {L"{GameBuild}", std::to_wstring(build)},
        {L"{FrameworkMajor}", std::to_wstring(FrameworkVersionMajor)},
        {L"{FrameworkMinor}", std::to_wstring(FrameworkVersionMinor)},
        {L"{FrameworkBuild}", std::to_wstring(FrameworkVersionBuild)},
        {L"{SystemExtension}", L"PC"},
        {L"{ResourceVersion}", std::to_wstring(resources)},
    };
    std::wstring text = versionTemplate;
    for (const auto& [placeholder, value] : replacements) ReplaceAllWide(text, placeholder, value);
    return text;
}

void MenuScreen::RefreshVersionText() {
    if (!m_version) return;
    SetText(*m_version, FormatVersionText(m_versionTemplate));
    m_version->SetKeepText(true);
}

ModalResult MenuScreen::ChangePlayer() {
    StandardScreens& screens = m_manager->GetStandardScreens();
    if (IsDefaultPlayerActive()) {
        ScreenRefCounterPtr<NewPlayerScreen> popup;
        if (!screens.GetScreenAs(StandardScreenNewPlayer, popup)) return ModalResult();
        popup->SetCancelAllowed(true);
        popup->UpdateButtons();
        m_manager->RunModalScreen(popup.Get(), true, 0.0);
        ModalResult result;
        popup->GetResult(result);
        RefreshWelcome();
        return result;
    }
    // The player selection runs as any modal popup; its own class does the rest.
    ScreenRefCounterPtr<TModalScreen> popup;
    if (!screens.GetScreenAs(StandardScreenSelectPlayer, popup)) return ModalResult();
    m_manager->RunModalScreen(popup.Get(), true, 0.0);
    ModalResult result;
    popup->GetResult(result);
    RefreshWelcome();
    return result;
}

bool MenuScreen::AskExit() {
    const MessageDescription question(vux::GetText(L"Common/Question"), vux::GetText(L"Messages/GameExit"),
                                      {MessageButtonYes, MessageButtonNo}, "");
    // A missing message-box layout answers 0, so the question counts as declined.
    return m_manager->ShowMessage(question, 0.0) == MessageResultYes;
}

void MenuScreen::KeyDown(KeyboardInput& input, int code) {
    if (code != KeyCodeEscape) {
        TModalScreen::KeyDown(input, code);
        return;
    }
    if (AskExit()) Close(ModalResult(ModalCancelled, std::wstring()));
}

void MenuScreen::Reload(LoadProgress progress) {
    RefCounterPtr<MenuScreen> replacement(new MenuScreen(m_layoutPath, *m_manager, progress));
    Replace(replacement.Get());
}

bool MenuScreen::AllowNewPlayerPrompt(bool /*noPlayerYet*/, bool& /*keepChecking*/) { return true; }

void MenuScreen::Update() {
    GetTObjectList().UpdateAll();
    if (m_noSoundcardWarningDue && IsActive()) {
        m_noSoundcardWarningDue = false;
        m_manager->ShowMessageBox(vux::GetText(L"Errors/NoSoundcard"));
    }
    if (!m_keepChecking || !m_noPlayerYet || !IsActive()) return;
    if (!AllowNewPlayerPrompt(m_noPlayerYet, m_keepChecking)) return;
    // The prompt runs at most once per menu, however it was closed.
    m_noPlayerYet = false;
    ScreenRefCounterPtr<NewPlayerScreen> popup;
    if (!m_manager->GetStandardScreens().GetScreenAs(StandardScreenNewPlayer, popup)) return;
    popup->SetCancelAllowed(false);
    popup->UpdateButtons();
    m_manager->RunModalScreen(popup.Get(), true, 0.0);
}

void MenuScreen::OnShow(bool again) {
    TModalScreen::OnShow(again);
    RefreshWelcome();
}

void MenuScreen::OnOpened() {
    TModalScreen::OnOpened();
    if (g_noSoundcardWarningArmed && !Sound::Instance().IsHardwareAvailable()) {
        g_noSoundcardWarningArmed = false;
        // Shown by the next update: a popup run from here would nest a frame loop inside the end of the menu's
        // own opening, whose open event would then come after anything done in that loop, even a close.
        m_noSoundcardWarningDue = true;
    }
    RefreshWelcome();
}

void MenuScreen::OnOutsideClick(const MouseButtonEvent& /*event*/) {}

void MenuScreen::LanguageChanged(Locale& locale, bool temporary) {
    if (temporary) return;
    TModalScreen::LanguageChanged(locale, temporary);
    if (m_welcome1) m_welcomeTemplate = GetText(*m_welcome1);
    RefreshWelcome();
}

void MenuScreen::Click(TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"Welcome2" || name == L"ChangePlayer")
        ChangePlayer();
    else
        CloseByControl(button);
}

void MenuScreen::ActivePlayerChanged(RefCounterPtr<Player> /*player*/, RefCounterPtr<Player> /*previous*/) {
    // The game's states read this as a press of "ChangePlayer".
    Close(ModalResult(L"ChangePlayer"));
}

} // namespace vux
