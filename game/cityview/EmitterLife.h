#pragma once
// Whether a copied particle emitter of the city view still has something to show.

namespace vux {
class TParticleEmitter;
}

namespace Tidewell {

// An exact-count emitter lives while it emits. Any other lives while the particle library reports it alive (which
// counts an emitter whose start delay and duration have passed without a particle as dead); an emitter switched off
// before it produced anything is dead, so that an effect that shows nothing never holds its drawer for ever.
bool IsEmitterAlive(const vux::TParticleEmitter& emitter);

} // namespace Tidewell
