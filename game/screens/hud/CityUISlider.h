#pragma once
// Tidewell::CityUISlider: slides the head-up display's panels into the picture when it is activated and out again.

#include <vector>

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "display/render/RendererClock.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TTavoSound.h"

namespace Tidewell {

class CityUIScreen;

class CityUISlider : public virtual vux::RefCounter, public vux::ScreenEventSink {
public:
    static constexpr const wchar_t* kPropertiesPath = L"Screens/Interface/Properties";

    // Reads "SlideTime", "TopHeight", "BottomHeight" and the optional "SlideTavoEvent" sound.
    explicit CityUISlider(CityUIScreen& owner);
    ~CityUISlider() override;
    CityUISlider(const CityUISlider&) = delete;
    CityUISlider& operator=(const CityUISlider&) = delete;

    // Moves the panels by the clock's step towards the current direction.
    void Update();

    void Activated(vux::Screen* screen) override;
    void Deactivated(vux::Screen* screen) override;

    // 0 out of the picture, 1 in place.
    float GetProgress() const { return m_progress; }
    // +1 sliding in, -1 sliding out, 0 before the first activation.
    float GetDirection() const { return m_direction; }
    float GetSlideTime() const { return m_slideTime; }
    float GetTopHeight() const { return m_topHeight; }
    float GetBottomHeight() const { return m_bottomHeight; }
    vux::TTavoSound* GetSlideSound() const { return m_slideSound.Get(); }

private:
    // Each panel at its slide position for the current progress.
    void PlacePanels();
    void StartSlideSound();
    void SetEmittersEnabled(bool enabled);

    CityUIScreen& m_owner;
    std::vector<vux::ScreenRefCounterPtr<vux::TScreen>> m_topGroup;
    std::vector<vux::ScreenRefCounterPtr<vux::TScreen>> m_bottomGroup;
    float m_progress = 0.0f;
    float m_direction = 0.0f;
    float m_slideTime = 1.0f;
    float m_topHeight = 50.0f;
    float m_bottomHeight = 300.0f;
    vux::RefCounterPtr<vux::RendererClock> m_clock;
    vux::RefCounterPtr<vux::TTavoSound> m_slideSound;
};

} // namespace Tidewell
