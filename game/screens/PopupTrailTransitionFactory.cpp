// Tidewell::PopupTrailTransitionFactory: makes the "popuptrail" transitions and keeps their particle effect loaded.
#include "game/screens/PopupTrailTransitionFactory.h"

#include "game/screens/PopupTrailTransition.h"

namespace Tidewell {

void PopupTrailTransitionFactory::CreateTransition(vux::Screen* screen, bool opening, vux::ScreenTransition* previous,
                                                   float duration, vux::SettingsNode* element,
                                                   vux::RefCounterPtr<vux::ScreenTransition>& out) {
    vux::RefCounterPtr<vux::SettingsNode> trailNode;
    // Only the first element with a "TrailEmitter" child fills the cache; later elements, even
    // with other emitters, add nothing to it.
    if (!m_cachedEmitter && element && element->GetChild(L"TrailEmitter", true, trailNode))
        vux::CachedParticleEmitter::Create(m_cachedEmitter, screen->GetContext().GetRenderer().Get(), *trailNode);
    // A transition is made on every call, also when nothing was cached or the element is null.
    out = new PopupTrailTransition(screen, opening, previous, duration, element);
}

} // namespace Tidewell
