// Fading effects: the particle emitter kind and the list's update, draw and clear.

#include "screens/tobjects/FadingEffect.h"

#include "screens/tobjects/TParticleEmitter.h"

namespace vux {

ParticleEmitterFadingEffect::ParticleEmitterFadingEffect(TParticleEmitter* emitter)
    : FadingEffect(emitter), m_emitter(emitter) {}

bool ParticleEmitterFadingEffect::IsAlive() {
    if (m_emitter->IsExactParticleCountEmitter()) return m_emitter->Emitting;
    return m_emitter->GetEmitter()->IsAlive();
}

void AddParticleEmitterFadingEffect(FadingEffectList& list, TParticleEmitter* emitter) {
    list.emplace_back(new ParticleEmitterFadingEffect(emitter));
}

void UpdateFadingEffects(FadingEffectList& list) {
    for (std::size_t i = 0; i < list.size();) {
        if (!list[i]->IsAlive()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        TObject* object = list[i]->GetTObject();
        if (object->IsEnabled()) object->Update();
        ++i;
    }
}

void DrawFadingEffects(FadingEffectList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        TObject* object = list[i]->GetTObject();
        if (object->IsEnabled()) object->Draw();
    }
}

void ClearFadingEffects(FadingEffectList& list) { list.clear(); }

} // namespace vux
