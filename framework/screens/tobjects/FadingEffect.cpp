// Fading effects: the particle emitter, flying text and sprite animation kinds and the list's update, draw and clear.

#include "screens/tobjects/FadingEffect.h"

#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"

namespace vux {

// The base holds the counted reference, and m_emitter is the same object seen with its emitter
// type.
ParticleEmitterFadingEffect::ParticleEmitterFadingEffect(TParticleEmitter* emitter)
    : FadingEffect(emitter), m_emitter(emitter) {}

bool ParticleEmitterFadingEffect::IsAlive() {
    // Exact-count emitters are judged by their Emitting flag; other emitters are judged by their
    // inner emitter.
    if (m_emitter->IsExactParticleCountEmitter()) return m_emitter->Emitting;
    return m_emitter->GetEmitter()->IsAlive();
}

void AddParticleEmitterFadingEffect(FadingEffectList& list, TParticleEmitter* emitter) {
    list.emplace_back(new ParticleEmitterFadingEffect(emitter));
}

FlyingTextFadingEffect::FlyingTextFadingEffect(TFlyingText* text) : FadingEffect(text), m_text(text) {}

bool FlyingTextFadingEffect::IsAlive() { return m_text->GetAlpha() > 0.0f; }

SpriteAniFadingEffect::SpriteAniFadingEffect(TSpriteAni* animation) : FadingEffect(animation), m_animation(animation) {}

bool SpriteAniFadingEffect::IsAlive() { return m_animation->GetSprite()->GetAlpha() > 0.0f; }

void AddFlyingTextFadingEffect(FadingEffectList& list, TFlyingText* text) {
    list.emplace_back(new FlyingTextFadingEffect(text));
}

void AddSpriteAniFadingEffect(FadingEffectList& list, TSpriteAni* animation) {
    list.emplace_back(new SpriteAniFadingEffect(animation));
}

void UpdateFadingEffects(FadingEffectList& list) {
    // The index does not advance after an erase, so the element that moves into slot i is checked
    // too.
    for (std::size_t i = 0; i < list.size();) {
        if (!list[i]->IsAlive()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        TObject* object = list[i]->GetTObject();
        // A disabled effect stays in the list while it is alive, but it is not updated.
        if (object->IsEnabled()) object->Update();
        ++i;
    }
}

// No alive check is made here; an effect found dead is dropped only on the next update.
void DrawFadingEffects(FadingEffectList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        TObject* object = list[i]->GetTObject();
        if (object->IsEnabled()) object->Draw();
    }
}

// Clearing releases the list's references; each object goes when no other holder keeps it.
void ClearFadingEffects(FadingEffectList& list) { list.clear(); }

} // namespace vux
