#pragma once
// vux::FadingEffect: a T-object kept updated and drawn until it has faded out by itself; the list operations.

#include <vector>

#include "core/RefCounter.h"
#include "screens/tobjects/TObject.h"

namespace vux {

class TParticleEmitter;
class TFlyingText;
class TSpriteAni;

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

// Alive while the text's alpha is above 0.
class FlyingTextFadingEffect : public FadingEffect {
public:
    explicit FlyingTextFadingEffect(TFlyingText* text);
    bool IsAlive() override;

private:
    TFlyingText* m_text; // held through the base
};

// Alive while the sprite's alpha is above 0.
class SpriteAniFadingEffect : public FadingEffect {
public:
    explicit SpriteAniFadingEffect(TSpriteAni* animation);
    bool IsAlive() override;

private:
    TSpriteAni* m_animation; // held through the base
};

using FadingEffectList = std::vector<RefCounterPtr<FadingEffect>>;

void AddParticleEmitterFadingEffect(FadingEffectList& list, TParticleEmitter* emitter);
void AddFlyingTextFadingEffect(FadingEffectList& list, TFlyingText* text);
void AddSpriteAniFadingEffect(FadingEffectList& list, TSpriteAni* animation);
// Drops the effects that are no longer alive, then updates the enabled ones.
void UpdateFadingEffects(FadingEffectList& list);
// Draws the enabled ones, alive or not.
void DrawFadingEffects(FadingEffectList& list);
// Releases every effect.
void ClearFadingEffects(FadingEffectList& list);

} // namespace vux
