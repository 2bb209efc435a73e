// Switching and restarting the particle effects of a layout screen.
#include "game/screens/hud/ParticleEmitters.h"

#include "screens/core/TScreen.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {

namespace {

// Visits only the screen's own object list, picking out particle emitters by dynamic type and
// passing over every other object.
template <class Action>
void ForEachEmitter(vux::TScreen& screen, Action action) {
    for (const auto& object : screen.GetTObjectList().GetObjects()) {
        if (auto* emitter = dynamic_cast<vux::TParticleEmitter*>(object.Get())) action(*emitter);
    }
}

} // namespace

void SetParticleEmittersEnabled(vux::TScreen& screen, bool enabled) {
    // Every emitter gets the same switch; the flag is captured by value.
    ForEachEmitter(screen, [enabled](vux::TParticleEmitter& emitter) { emitter.SetEnabled(enabled); });
}

void RestartParticleEmitters(vux::TScreen& screen) {
    // Each emitter found is restarted.
    ForEachEmitter(screen, [](vux::TParticleEmitter& emitter) { emitter.Restart(); });
}

} // namespace Tidewell
