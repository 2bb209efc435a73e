// The life of a copied particle emitter.
#include "game/cityview/EmitterLife.h"

#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {

bool IsEmitterAlive(const vux::TParticleEmitter& emitter) {
    if (emitter.IsExactParticleCountEmitter()) return emitter.Emitting;
    const vux::ParticleEmitter& particles = *emitter.GetEmitter();
    if (!particles.GetParticlesSeen() && !emitter.Emitting) return false;
    return particles.IsAlive();
}

} // namespace Tidewell
