#pragma once
// vux::TParticleEmitter: the layout object that runs a particle emitter on a screen.

#include <cstdint>
#include <functional>

#include "display/particles/ParticleEmitter.h"
#include "display/render/RendererClock.h"
#include "screens/tobjects/AnimateTraveling.h"
#include "screens/tobjects/ParticleEffectCache.h"
#include "screens/tobjects/TObject.h"
#include "screens/tobjects/TTavoSound.h"

namespace vux {

// Where the first update throws the emitter ("RandomPos").
enum RandomPositionMode : std::int32_t {
    RandomPositionNone = 0,
    RandomPositionContainer = 1, // "parent"
    RandomPositionScreen = 2,    // "screen" or "true"
};

class TParticleEmitter : public TObject, public ParticleEmitterEventSink {
public:
    // Keys: "Source" (required), "EmitterName" (default: the file's last
    // emitter), the placement keys, "RandomPos", "Scale", "StartDelay",
    // "RestartPeriod", "TravelPath"/"TravelSpeed"/"TravelMode", "AlwaysActive",
    // "ExactParticleCountEmitter" and a "Sound" child.
    TParticleEmitter(Screen* owner, SettingsNode* layoutNode);
    ~TParticleEmitter() override;

    // Installs the factory of "TParticleEmitter" in the registry.
    static void Register();

    void Reload() override {}
    TObject* Clone() override { return new TParticleEmitter(GetOwner(), GetLayoutNode()); }
    // Returns the emitter and its path to their start.
    void Restart() override;
    void Update() override;
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out = m_emitter; }

    void Started(ParticleEmitter& emitter) override;
    void Restarted(ParticleEmitter& emitter) override;

    // Starts the sound unless it is already playing.
    void PlaySound();

    const RefCounterPtr<ParticleEmitter>& GetEmitter() const { return m_emitter; }
    RandomPositionMode GetRandomPositionMode() const { return m_randomPositionMode; }
    bool IsExactParticleCountEmitter() const { return m_exactParticleCount; }
    bool IsRandomPositionPending() const { return m_randomPositionPending; }
    RendererClock& GetClock() const { return *m_clock; }
    // The clock whose delta steps the emitter; the owner screen's (or the
    // renderer's default one with "AlwaysActive") until a view sets its own.
    void SetClock(const RefCounterPtr<RendererClock>& clock) { m_clock = clock; }
    // False once the travel path has finished: no new particles then.
    bool IsTravelling() const { return m_travelling; }
    const RefCounterPtr<AnimateTraveling>& GetTravel() const { return m_travel; }
    const RefCounterPtr<TTavoSound>& GetSound() const { return m_sound; }

    // Numbers in [0, 1] for random positions, the vertical one drawn first.
    // Tests replace it; by default the standard generator scaled by RAND_MAX.
    static std::function<float()>& RandomUnit();

    // The game switches emission off and on by writing this.
    bool Emitting = true;

private:
    void ChooseRandomPosition();
    // Back at the path's start point with the path rewound.
    void RestartTravel();

    RefCounterPtr<impl::ParticleEffectCache> m_cache;
    RefCounterPtr<ParticleEmitter> m_emitter;
    RandomPositionMode m_randomPositionMode = RandomPositionNone;
    bool m_exactParticleCount = false;
    bool m_randomPositionPending = true;
    bool m_travelling = true;
    RefCounterPtr<AnimateTraveling> m_travel;
    Vec2F m_travelStart;
    RefCounterPtr<RendererClock> m_clock;
    RefCounterPtr<TTavoSound> m_sound;
};

} // namespace vux
