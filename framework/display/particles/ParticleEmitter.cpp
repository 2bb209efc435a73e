// Particle emitters: start delay, stepping at the placement, restarts, drawing and the alive test.

#include "display/particles/ParticleEmitter.h"

namespace vux {

ParticleEmitter::ParticleEmitter(const RefCounterPtr<ParticleEffectsFile>& effectsFile, const std::string& emitterName)
    : m_effectsFile(effectsFile), m_emitter(effectsFile->GetEmitter(emitterName)), m_emitterName(emitterName) {}

// The rect is a single point at the placement's top-left.
void ParticleEmitter::GetRect(RectF& rect, bool resolved) {
    const Vec2F topLeft = GetPlacement().GetTopLeft(0.0f, 0.0f, resolved);
    rect = RectF{topLeft.x, topLeft.y, topLeft.x, topLeft.y};
}

void ParticleEmitter::SetStartDelay(float seconds) {
    m_startDelay = seconds;
    m_delayLeft = seconds;
}

void ParticleEmitter::SetRestartPeriod(float seconds) { m_restartPeriod = seconds; }

// Zero or negative factors fall back to 1.
void ParticleEmitter::SetScale(float factor) { m_emitter->SetScale(factor > 0.0f ? factor : 1.0f); }

// Until the delay runs out, nothing is stepped and false is returned. The frame that ends the
// delay steps at once with its full elapsed time. A nonzero restart period restarts the emitter
// when its time reaches the period, without replaying the delay.
bool ParticleEmitter::Update(float elapsed, bool emit) {
    if (!m_started) {
        m_delayLeft -= elapsed;
        if (m_delayLeft <= 0.0f) {
            m_started = true;
            FireEvent(&ParticleEmitterEventSink::Started, *this);
        }
        if (!m_started) return false;
    }
    Step(elapsed, emit);
    if (m_restartPeriod != 0.0f && m_restartPeriod <= m_time) {
        m_emitter->Restart();
        m_time = 0.0f;
        FireEvent(&ParticleEmitterEventSink::Restarted, *this);
    }
    return true;
}

void ParticleEmitter::Step(float elapsed, bool emit) {
    m_emitter->Prepare(m_time, elapsed);
    const Vec2F position = GetPlacement().GetAnchoredPosition();
    float scale = m_emitter->GetScale();
    // Keeps the division below away from zero or negative scales.
    if (!(scale > 0.0f)) scale = 1.0f;
    m_emitter->Move(m_time, elapsed, position.x / scale, position.y / scale, 0.0f, emit);
    // Stays true once particles have been live, until Restart.
    m_particlesSeen = m_particlesSeen || m_emitter->GetParticleState() == PyroParticles::ParticlesLive;
    m_time += elapsed;
}

void ParticleEmitter::Restart() {
    m_emitter->Restart();
    m_time = 0.0f;
    m_started = false;
    m_delayLeft = m_startDelay;
    m_particlesSeen = false;
}

void ParticleEmitter::Render() {
    if (m_started) m_emitter->Render();
    StampDraw(m_effectsFile->GetRenderer());
}

bool ParticleEmitter::IsAlive() const {
    // Before any particles have appeared, the emitter is alive unless it has started and reports
    // finished. After that, it is alive only while particles are live.
    if (!m_particlesSeen) return !(m_started && m_emitter->IsFinished());
    return m_emitter->GetParticleState() == PyroParticles::ParticlesLive;
}

} // namespace vux
