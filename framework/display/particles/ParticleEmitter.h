#pragma once
// vux::ParticleEmitter: a graphic running one emitter of an effect file at its placement.

#include <string>

#include "PyroParticles.h"
#include "core/EventSource.h"
#include "core/RefCounter.h"
#include "display/graphics/Graphic.h"
#include "display/particles/ParticleEffectsFile.h"
#include "display/particles/ParticleEmitterEventSink.h"

namespace vux {

class ParticleEmitter : public Graphic, public EventSourceT<ParticleEmitterEventSink> {
public:
    // Throws a vux::Exception when the file has no emitter of that name.
    ParticleEmitter(const RefCounterPtr<ParticleEffectsFile>& effectsFile, const std::string& emitterName);

    // A box of size zero at the placement's top-left.
    void GetRect(RectF& rect, bool resolved) override;

    // Sets the delay and what is left of it.
    void SetStartDelay(float seconds);
    // 0 never restarts; a negative period restarts at every update.
    void SetRestartPeriod(float seconds);
    // A scale of 0 or below is taken as 1: positions are divided by it.
    void SetScale(float factor);

    // Runs the start delay, then steps the emitter at the placement and
    // restarts it when its period is up. False while the delay runs.
    bool Update(float elapsed, bool emit);
    // Back to the state after construction, without an event.
    void Restart();
    // Draws the particles once started; stamps the draw always.
    void Render();
    // True until particles were seen; then while particles live. An emitter
    // that has shown none counts as dead once started with the library
    // reporting its emission over, so fading lists do not keep it forever.
    bool IsAlive() const;

    const RefCounterPtr<ParticleEffectsFile>& GetEffectsFile() const { return m_effectsFile; }
    PyroParticles::IPyroParticleEmitter& GetLibraryEmitter() const { return *m_emitter; }
    const std::string& GetEmitterName() const { return m_emitterName; }
    float GetStartDelay() const { return m_startDelay; }
    float GetRestartPeriod() const { return m_restartPeriod; }
    bool IsStarted() const { return m_started; }
    float GetTime() const { return m_time; }
    float GetDelayLeft() const { return m_delayLeft; }
    bool GetParticlesSeen() const { return m_particlesSeen; }

private:
    void Step(float elapsed, bool emit);

    RefCounterPtr<ParticleEffectsFile> m_effectsFile;
    PyroParticles::IPyroParticleEmitter* m_emitter = nullptr; // belongs to the file
    std::string m_emitterName;
    float m_startDelay = 0.0f;
    float m_restartPeriod = 0.0f;
    bool m_started = false;
    float m_time = 0.0f;
    float m_delayLeft = 0.0f;
    bool m_particlesSeen = false;
};

} // namespace vux
