#pragma once
// Tidewell::DemolishScreen: the demolish-mode mini game on its own running game: the city view, the stop watch,
// clicks that demolish or cost time, the opening texts and the result.

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "game/cityview/demolish/Demolisher.h"
#include "screens/core/CompositeScreen.h"
#include "screens/core/MessageScreen.h"

namespace vux {
class ScreenManager;
} // namespace vux

namespace Tidewell {

class CityScreen;
class DemolishSolvedScreen;
class DemolishUIScreen;

class DemolishScreen : public vux::TCompositeScreen, public DemolisherEventSink {
public:
    static constexpr const wchar_t* LayoutPath = L"project/Screens/DemolishMode/Demolish";
    static constexpr int kDefaultEvilIntervalMin = 10;
    static constexpr int kDefaultEvilIntervalMax = 30;

    DemolishScreen(vux::ScreenManager& manager, Demolisher& demolisher, vux::LoadProgress progress);
    ~DemolishScreen() override;

    // The demolisher's settings again, then a new screen in this one's place.
    void Reload(vux::LoadProgress progress) override;
    // The demolitions and the clock, the "Evil" sound while active, then the children and the objects.
    void Update() override;
    // A left click that no control claimed: a building starts its demolition, anything else costs the penalty.
    void ButtonUp(vux::MouseInput& input, const vux::MouseButtonEvent& event) override;

    void OnAllDemolished(Demolisher* demolisher) override;
    void OnQuitRequested(Demolisher* demolisher) override;

    Demolisher& GetDemolisher() const { return *m_demolisher; }
    CityScreen& GetCityScreen() const { return *m_cityScreen; }
    DemolishUIScreen& GetUIScreen() const { return *m_uiScreen; }
    DemolishSolvedScreen& GetSolvedPopup() const { return *m_solvedPopup; }
    int GetEvilIntervalMin() const { return m_evilIntervalMin; }
    int GetEvilIntervalMax() const { return m_evilIntervalMax; }
    int GetNextEvil() const { return m_nextEvil; }

protected:
    // A new run: counters at zero; at the next update it is refused with "DecadeError" before the start decade,
    // else "TutorMessage" shows and then the clock runs.
    void OnOpened() override;

private:
    // "DecadeError" and closing, or "TutorMessage" and then the clock.
    void RunOpening();
    void UpdateEvilTimer(float dt);
    void HitTestClick();
    void PlaySound(const wchar_t* name);

    vux::RefCounterPtr<vux::ScreenManager> m_screenManager;
    vux::RefCounterPtr<Demolisher> m_demolisher;
    vux::RefCounterPtr<CityScreen> m_cityScreen;
    vux::ScreenRefCounterPtr<DemolishUIScreen> m_uiScreen;
    vux::ScreenRefCounterPtr<vux::MessageScreen> m_tutorPopup;
    vux::ScreenRefCounterPtr<DemolishSolvedScreen> m_solvedPopup;
    int m_evilIntervalMin = kDefaultEvilIntervalMin;
    int m_evilIntervalMax = kDefaultEvilIntervalMax;
    // Not reset between runs: the first running frame of the first run plays "Evil".
    float m_evilElapsed = 0.0f;
    int m_nextEvil = 0;
    bool m_openingPending = false;
};

} // namespace Tidewell
