// Tidewell::StopWatchScreen: the stop watch panel of the demolish mode.
#include "game/cityview/demolish/StopWatchScreen.h"

#include <string>
#include <utility>

#include "core/Random.h"
#include "core/SettingValue.h"
#include "display/graphics/SpriteAnimation.h"
#include "model/base/CityTime.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

StopWatchScreen::StopWatchScreen(Demolisher& demolisher, vux::ScreenManager& manager, vux::LoadProgress progress)
    : vux::TScreen(vux::TScreenDescription(LayoutPath, vux::TScreenKindPopup), manager.GetContext(), progress),
      m_demolisher(&demolisher),
      m_screenManager(&manager) {
    m_itemsRemaining = vux::RequireTObject<vux::TText>(GetTObjectList(), L"ItemsRemaining");
    m_spentTimeText = vux::RequireTObject<vux::TText>(GetTObjectList(), L"SpentTime");
    m_light = vux::RequireTObject<vux::TSpriteAni>(GetTObjectList(), L"Light");
    // The delay range comes from the light's own layout node, falling back to 1 and 10 seconds.
    const vux::SettingsNode& lightNode = *m_light->GetLayoutNode();
    m_minDelay = vux::ReadSettingValue<float>(lightNode, L"Parameters/MinDelay", kDefaultMinDelay);
    m_maxDelay = vux::ReadSettingValue<float>(lightNode, L"Parameters/MaxDelay", kDefaultMaxDelay);
    // The bounds are swapped when reversed, so the random delay always falls between them; 8 and 3
    // become 3 and 8.
    if (m_minDelay > m_maxDelay) std::swap(m_minDelay, m_maxDelay);
    // Registration comes last, after every lookup that can throw, so a failed construction never
    // leaves the screen registered; the destructor removes it.
    m_demolisher->AddEventSink(this);
}

StopWatchScreen::~StopWatchScreen() { m_demolisher->RemoveEventSink(this); }

void StopWatchScreen::Reload(vux::LoadProgress progress) {
    const vux::RefCounterPtr<StopWatchScreen> replacement(
        new StopWatchScreen(*m_demolisher, *m_screenManager, std::move(progress)));
    Replace(replacement.Get());
}

void StopWatchScreen::Update() {
    vux::TScreen::Update();
    UpdateLight();
    // The texts are rewritten only after OnProgressChanged has set the flag. The flag starts true,
    // so the first update fills them.
    if (!m_dirty) return;
    m_dirty = false;
    m_itemsRemaining->GetText()->SetText(std::to_wstring(m_demolisher->GetBuildingsLeft()));
    m_spentTimeText->GetText()->SetText(CityCore::FormatPlayTime(m_demolisher->GetSpentTime()));
}

void StopWatchScreen::UpdateLight() {
    vux::SpriteAnimation& animation = *m_light->GetAnimation();
    // While the flash is finished, the dark light counts its delay down with the screen clock. At
    // or below zero, the animation resets and the light is enabled again in the same frame.
    if (animation.IsFinished()) {
        m_lightDelay -= GetClock().Delta;
        if (m_lightDelay <= 0.0f) {
            animation.Reset();
            m_light->SetEnabled(true);
        }
        return;
    }
    // The enabled light's own update has advanced it once already: a flash runs at twice its frame rate.
    if (!animation.IsPaused()) animation.Update(m_light->GetClock().Delta);
    if (animation.IsFinished()) {
        // A fresh random delay is drawn between the bounds. With bounds 1 and 10 and a fraction of
        // 0.5, the light stays dark 1 + 9 × 0.5 = 5.5 seconds.
        m_lightDelay = m_minDelay + (m_maxDelay - m_minDelay) * vux::RandomFraction();
        m_light->SetEnabled(false);
    }
}

void StopWatchScreen::Click(vux::TButton* button) {
    // Only Menu acts. It fires MenuRequested to every sink of the play city, and the demolisher
    // relays that as OnQuitRequested.
    if (button->GetName() != L"Menu") return;
    CityCore::PlayCity& city = m_demolisher->GetPlayCity();
    city.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &city);
}

// The handler only marks the texts stale, so several announcements in one frame lead to a single
// rewrite on the next Update.
void StopWatchScreen::OnProgressChanged(Demolisher* /*demolisher*/) { m_dirty = true; }

} // namespace Tidewell
