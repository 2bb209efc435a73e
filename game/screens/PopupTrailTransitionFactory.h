#pragma once
// Tidewell::PopupTrailTransitionFactory: makes the "popuptrail" transitions and keeps their particle effect loaded.

#include <string>

#include "core/RefCounter.h"
#include "screens/core/CustomTransitionRegistry.h"
#include "screens/tobjects/ParticleEffectCache.h"

namespace Tidewell {

class PopupTrailTransitionFactory : public vux::CustomTransitionFactory {
public:
    std::wstring GetName() override { return L"popuptrail"; }
    // The first layout element with a "TrailEmitter" child loads the trail's effect file for good.
    void CreateTransition(vux::Screen* screen, bool opening, vux::ScreenTransition* previous, float duration,
                          vux::SettingsNode* element, vux::RefCounterPtr<vux::ScreenTransition>& out) override;

    const vux::RefCounterPtr<vux::CachedParticleEmitter>& GetCachedEmitter() const { return m_cachedEmitter; }

private:
    vux::RefCounterPtr<vux::CachedParticleEmitter> m_cachedEmitter;
};

} // namespace Tidewell
