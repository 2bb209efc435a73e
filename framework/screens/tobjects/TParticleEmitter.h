#pragma once
// vux::TParticleEmitter: the layout object that runs a particle emitter on a screen.

#include <cstdint>
#include <functional>

#include "display/particles/ParticleEmitter.h"
#include "display/render/RendererClock.h"
#include "screens/tobjects/ParticleEffectCache.h"
#include "screens/tobjects/TObject.h"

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
    // "RestartPeriod", "AlwaysActive", "ExactParticleCountEmitter".
    TParticleEmitter(Screen* owner, SettingsNode* layoutNode);
    ~TParticleEmitter() override;

    // Installs the factory of "TParticleEmitter" in the registry.
    static void Register();

    void Reload() override {}
    TObject* Clone() override { return new TParticleEmitter(GetOwner(), GetLayoutNode()); }
    void Restart() override;
    void Update() override;
    void Draw() override;
    void GetGraphic(RefCounterPtr<Graphic>& out) override { out = m_emitter; }

    void Restarted(ParticleEmitter& emitter) override;

    const RefCounterPtr<ParticleEmitter>& GetEmitter() const { return m_emitter; }
    RandomPositionMode GetRandomPositionMode() const { return m_randomPositionMode; }
    bool IsExactParticleCountEmitter() const { return m_exactParticleCount; }
    bool IsRandomPositionPending() const { return m_randomPositionPending; }
    RendererClock& GetClock() const { return *m_clock; }

    // Numbers in [0, 1] for random positions, the vertical one drawn first.
    // Tests replace it; by default the standard generator scaled by RAND_MAX.
    static std::function<float()>& RandomUnit();

    // The game switches emission off and on by writing this.
    bool Emitting = true;

private:
    void ChooseRandomPosition();

    RefCounterPtr<impl::ParticleEffectCache> m_cache;
    RefCounterPtr<ParticleEmitter> m_emitter;
    RandomPositionMode m_randomPositionMode = RandomPositionNone;
    bool m_exactParticleCount = false;
    bool m_randomPositionPending = true;
    RefCounterPtr<RendererClock> m_clock;
};

} // namespace vux
