#pragma once
// Switching and restarting the particle effects of a layout screen.

namespace vux {
class TScreen;
} // namespace vux

namespace Tidewell {

// Sets the enabled flag of every particle emitter among the screen's objects; other objects are left alone.
void SetParticleEmittersEnabled(vux::TScreen& screen, bool enabled);
// Starts every particle emitter among the screen's objects again from its beginning.
void RestartParticleEmitters(vux::TScreen& screen);

} // namespace Tidewell
