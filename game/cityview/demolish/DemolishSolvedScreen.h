#pragma once
// Tidewell::DemolishSolvedScreen: the result popup of a demolish-mode run: buildings demolished, missed clicks and
// the total time.

#include "core/RefCounter.h"
#include "game/cityview/demolish/Demolisher.h"
#include "screens/core/TModalScreen.h"
#include "screens/tobjects/TText.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class DemolishSolvedScreen : public vux::TModalScreen {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Popups/DemolishSolved";

    // Throws when "DemolishedBuildings", "StayClicks" or "TotalTime" (TText) is missing.
    DemolishSolvedScreen(vux::ScreenManager& manager, Demolisher& demolisher, vux::LoadProgress progress);

    void Reload(vux::LoadProgress progress) override;
    // "OK" closes with 1; other controls do nothing.
    void Click(vux::TButton* button) override;

    vux::TText& GetDemolishedBuildings() const { return *m_demolishedBuildings; }
    vux::TText& GetStayClicks() const { return *m_stayClicks; }
    vux::TText& GetTotalTime() const { return *m_totalTime; }

protected:
    // The figures of the run just ended.
    void OnShow(bool again) override;

private:
    vux::RefCounterPtr<Demolisher> m_demolisher;
    vux::RefCounterPtr<vux::ScreenManager> m_screenManager;
    vux::RefCounterPtr<vux::TText> m_demolishedBuildings;
    vux::RefCounterPtr<vux::TText> m_stayClicks;
    vux::RefCounterPtr<vux::TText> m_totalTime;
};

} // namespace Tidewell
