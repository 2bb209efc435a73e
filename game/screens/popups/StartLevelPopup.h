#pragma once
// Tidewell::StartLevelPopup: announces the year of the level that begins and closes itself after "StopTime".

#include "core/RefCounter.h"
#include "screens/core/TModalScreen.h"

namespace CityCore {
class PlayCity;
} // namespace CityCore

namespace vux {
class TText;
} // namespace vux

namespace Tidewell {

class StartLevelPopup : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/LevelStartPopup";

    // A plain screen layout whose "Year" text is required.
    StartLevelPopup(vux::GameContext& context, CityCore::PlayCity& game, const std::wstring& layoutPath,
                    vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // Counts the screen clock down while active; closes at 0.
    void Update() override;

    float GetStopTime() const { return m_stopTime; }
    float GetCountdown() const { return m_countdown; }

protected:
    void OnShow(bool again) override;

private:
    float m_stopTime = 0.0f;
    float m_countdown = 0.0f;
    vux::RefCounterPtr<CityCore::PlayCity> m_game;
    vux::RefCounterPtr<vux::TText> m_year;
    std::wstring m_path;
};

} // namespace Tidewell
