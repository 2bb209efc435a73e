// Tidewell::LoadDecadeScreen: the decade buttons, set up at every showing, and the decade they choose.
#include "game/screens/LoadDecadeScreen.h"

#include <algorithm>
#include <cwctype>

#include "core/Conversions.h"
#include "display/window/KeyboardInput.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

namespace {

constexpr std::wstring_view kDecadePrefix = L"Decade";

struct DecadeName {
    bool HasPrefix = false;
    // The leading decimal digits after the prefix, as far as they go; 0 without any.
    int Number = 0;
    // Nothing but those digits follows the prefix.
    bool Whole = false;
};

DecadeName ParseDecadeName(const std::wstring& name) {
    DecadeName parsed;
    if (name.compare(0, kDecadePrefix.size(), kDecadePrefix) != 0) return parsed;
    parsed.HasPrefix = true;
    std::size_t index = kDecadePrefix.size();
    long long value = 0;
    const std::size_t first = index;
    while (index < name.size() && std::iswdigit(static_cast<wint_t>(name[index]))) {
        // Far beyond any decade: the rest can no longer name one.
        if (value < 1000000) value = value * 10 + (name[index] - L'0');
        ++index;
    }
    parsed.Number = static_cast<int>(value);
    parsed.Whole = index > first && index == name.size() && value < 1000000;
    return parsed;
}

} // namespace

int DecadeOfControlName(const std::wstring& name) {
    const DecadeName parsed = ParseDecadeName(name);
    return parsed.HasPrefix && parsed.Whole && parsed.Number > 0 ? parsed.Number : 0;
}

LoadDecadeScreen::LoadDecadeScreen(vux::ScreenManager& manager, vux::LoadProgress progress, SavedGameQuery saved)
    : vux::TModalScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), manager.GetContext(), progress),
      m_owner(&manager),
      m_saved(std::move(saved)) {}

void LoadDecadeScreen::Reload(vux::LoadProgress progress) {
    vux::RefCounterPtr<LoadDecadeScreen> replacement(new LoadDecadeScreen(*m_owner, progress, m_saved));
    // Set up as a showing would, without closing a popup that is not shown.
    replacement->m_saved.ListDecadeStates(replacement->m_availableDecades);
    replacement->m_chosenDecade = m_chosenDecade;
    replacement->SetUpButtons();
    Replace(replacement.Get());
}

void LoadDecadeScreen::OnShow(bool again) {
    vux::TModalScreen::OnShow(again);
    m_availableDecades.clear();
    m_saved.ListDecadeStates(m_availableDecades);
    if (m_availableDecades.empty()) {
        Cancel();
        return;
    }
    m_chosenDecade = m_availableDecades.front();
    SetUpButtons();
}

void LoadDecadeScreen::SetUpButtons() {
    const int startYear = CityCore::LevelDescriptionsFactory::Instance().GetLoader().GetStartYear();
    for (int i = 1; i <= DecadeButtonCount; ++i) {
        const auto button =
            vux::RequireTObject<vux::TButton>(GetTObjectList(), std::wstring(kDecadePrefix) + vux::IntToString(i));
        // SetPressedLook recomputes the look only when the flag changes.
        button->SetPressedLook(!IsAvailable(i));
        vux::RefCounterPtr<vux::TText> caption;
        button->GetCaption(caption);
        if (caption.IsNull()) continue;
        caption->SetKeepText(true);
        // Text::SetText lays out again only for a new text.
        caption->GetText()->SetText(vux::IntToString(startYear + 10 * (i - 1)));
    }
}

void LoadDecadeScreen::KeyDown(vux::KeyboardInput& /*input*/, int code) {
    // A decade loaded replaces the saved game and the decades after it: only a click on a button starts one.
    if (code == vux::KeyCodeEscape) Cancel();
}

void LoadDecadeScreen::Click(vux::TButton* button) {
    const std::wstring& name = button->GetName();
    if (name == L"OK") {
        Accept();
    } else if (name == L"Close") {
        Cancel();
    } else if (const DecadeName parsed = ParseDecadeName(name); parsed.HasPrefix) {
        // A depressed button, of a decade not reached yet, still reports its click: it starts nothing.
        if (!IsAvailable(parsed.Number)) return;
        m_chosenDecade = parsed.Number;
        if (parsed.Whole) Accept();
    }
}

bool LoadDecadeScreen::IsAvailable(int decade) const {
    return decade > 0 &&
           std::find(m_availableDecades.begin(), m_availableDecades.end(), decade) != m_availableDecades.end();
}

} // namespace Tidewell
