#pragma once
// Tidewell::PopupTrailTransition: a popup rises from below into place and leaves upward, trailing particles.

#include "core/RefCounter.h"
#include "core/ScreenRefCounterPtr.h"
#include "core/SettingsNode.h"
#include "screens/core/ScreenEventSink.h"
#include "screens/core/ScreenTransitions.h"
#include "screens/core/TScreen.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {

class PopupTrailTransition : public vux::ScreenTransitionImpl, public vux::ScreenEventSink {
public:
    // `other` is the transition before this one in the screen's sequence (may be null); `node` is the
    // transition's layout element (may be null), whose child "TrailEmitter" describes the trail.
    PopupTrailTransition(vux::Screen* screen, bool opening, vux::ScreenTransition* other, float duration,
                         vux::SettingsNode* node);
    ~PopupTrailTransition() override;

    bool IsConcurrent() override { return GetProgress() < 1.0f; }
    // A closing transition with a trail stays until the trail's last particles have died.
    bool IsFinished() override;
    // Ends the screen's transition once the progress is over, whatever the trail still shows.
    bool End() override;
    void Update() override;
    void Draw() override;

    // The trail belongs to the replaced screen: it goes with it.
    void Replaced(vux::Screen* oldScreen, vux::Screen* replacement) override;

    float GetSign() const { return m_sign; }
    float GetDistance() const { return m_distance; }
    vux::TScreen* GetMovingScreen() const { return m_movingScreen.Get(); }
    const vux::RefCounterPtr<vux::TParticleEmitter>& GetTrail() const { return m_trail; }

private:
    bool IsProgressOver() { return ScreenTransitionImpl::IsFinished(); }
    bool HasTrailDiedOut() const;
    void CreateTrail(vux::TScreen& screen, vux::SettingsNode* trailNode);

    float m_sign;
    float m_distance = 0.0f;
    vux::ScreenRefCounterPtr<vux::TScreen> m_movingScreen;
    vux::RefCounterPtr<vux::TParticleEmitter> m_trail;
    // The screen whose events this transition receives.
    vux::Screen* m_subscribed = nullptr;
};

} // namespace Tidewell
