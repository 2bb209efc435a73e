#pragma once
// vux::FadingEffect: a T-object kept updated and drawn until it has faded out by itself; the list operations.

#include <vector>

#include "core/RefCounter.h"
#include "screens/tobjects/TObject.h"

namespace vux {

class TParticleEmitter;

class FadingEffect : public virtual RefCounter {
public:
    explicit FadingEffect(TObject* object) : m_object(object) {}
    virtual TObject* GetTObject() { return m_object.Get(); }
    virtual bool IsAlive() = 0;

private:
    RefCounterPtr<TObject> m_object;
};

// Alive while emitting (exact-count emitters), else while the emitter has particles to show.
class ParticleEmitterFadingEffect : public FadingEffect {
public:
    explicit ParticleEmitterFadingEffect(TParticleEmitter* emitter);
    bool IsAlive() override;

private:
    TParticleEmitter* m_emitter; // held through the base
};

using FadingEffectList = std::vector<RefCounterPtr<FadingEffect>>;

void AddParticleEmitterFadingEffect(FadingEffectList& list, TParticleEmitter* emitter);
// Drops the effects that are no longer alive, then updates the enabled ones.
void UpdateFadingEffects(FadingEffectList& list);
// Draws the enabled ones, alive or not.
void DrawFadingEffects(FadingEffectList& list);
// Releases every effect.
void ClearFadingEffects(FadingEffectList& list);

} // namespace vux
