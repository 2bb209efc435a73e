#pragma once
// Tidewell::StopWatchScreen: the demolish mode's stop watch: the buildings left, the time spent, a blinking light
// and the "Menu" button.

#include "core/RefCounter.h"
#include "game/cityview/demolish/Demolisher.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TText.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class StopWatchScreen : public vux::TScreen, public DemolisherEventSink {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/DemolishMode/StopWatch";
    static constexpr float kDefaultMinDelay = 1.0f;
    static constexpr float kDefaultMaxDelay = 10.0f;

    // Throws when "ItemsRemaining", "SpentTime" (TText) or "Light" (TSpriteAni) is missing.
    StopWatchScreen(Demolisher& demolisher, vux::ScreenManager& manager, vux::LoadProgress progress);
    ~StopWatchScreen() override;

    void Reload(vux::LoadProgress progress) override;
    // The objects, the light, then the texts when the demolisher announced a change.
    void Update() override;
    // "Menu" asks the demolish game for the pause menu, which the mode takes as leaving.
    void Click(vux::TButton* button) override;

    void OnProgressChanged(Demolisher* demolisher) override;

    vux::TText& GetItemsRemaining() const { return *m_itemsRemaining; }
    vux::TText& GetSpentTimeText() const { return *m_spentTimeText; }
    vux::TSpriteAni& GetLight() const { return *m_light; }
    float GetMinDelay() const { return m_minDelay; }
    float GetMaxDelay() const { return m_maxDelay; }
    float GetLightDelay() const { return m_lightDelay; }

private:
    void UpdateLight();

    vux::RefCounterPtr<Demolisher> m_demolisher;
    vux::RefCounterPtr<vux::ScreenManager> m_screenManager;
    bool m_dirty = true;
    vux::RefCounterPtr<vux::TText> m_itemsRemaining;
    vux::RefCounterPtr<vux::TText> m_spentTimeText;
    vux::RefCounterPtr<vux::TSpriteAni> m_light;
    float m_minDelay = kDefaultMinDelay;
    float m_maxDelay = kDefaultMaxDelay;
    // A light already dark when the watch is built flashes at once.
    float m_lightDelay = 0.0f;
};

} // namespace Tidewell
