// Tidewell::StartLevelPopup: the year of the level that begins.
#include "game/screens/popups/StartLevelPopup.h"

#include <string>

#include "core/SettingValue.h"
#include "display/graphics/Text.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/play/PlayCity.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {

StartLevelPopup::StartLevelPopup(vux::GameContext& context, CityCore::PlayCity& game, const std::wstring& layoutPath,
                                 vux::LoadProgress progress)
    : vux::TModalScreen(vux::TScreenDescription(layoutPath, vux::TScreenKindScreen), context, progress),
      m_game(&game),
      m_path(layoutPath) {
    // Without a "StopTime" property the countdown starts at 0, so the popup closes on its first
    // active, shown Update.
    m_stopTime = vux::ReadSettingValue<float>(*GetProperties(), L"StopTime", 0.0f);
    m_year = vux::RequireTObject<vux::TText>(GetTObjectList(), L"Year");
}

void StartLevelPopup::Reload(vux::LoadProgress progress) {
    // The path is kept, so a reload rebuilds from the same layout.
    vux::RefCounterPtr<StartLevelPopup> replacement(new StartLevelPopup(GetContext(), *m_game, m_path, progress));
    Replace(replacement.Get());
}

void StartLevelPopup::OnShow(bool again) {
    vux::TModalScreen::OnShow(again);
    // Reset on every showing, so each showing gets the full time again.
    m_countdown = m_stopTime;
    // Level index 1 shows the start year itself: with a start year of 1920, level 3 shows 1922.
    const int year = CityCore::LevelDescriptionsFactory::Instance().GetStartYear() + m_game->GetLevelIndex() - 1;
    const std::wstring text = std::to_wstring(year);
    vux::Text& yearText = *m_year->GetText();
    // The text is set only when it changes.
    if (yearText.GetText() != text) yearText.SetText(text);
}

void StartLevelPopup::Update() {
    vux::TModalScreen::Update();
    // Time spent inactive or hidden is not counted.
    if (!IsActive() || !IsShown()) return;
    m_countdown -= GetClock().Delta;
    // Closes as cancelled with an empty name.
    if (m_countdown <= 0.0f) Close(vux::ModalResult(vux::ModalCancelled, std::wstring()));
}

} // namespace Tidewell
