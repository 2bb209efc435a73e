#pragma once
// vux::TSpriteAni: a layout picture turned, faded and stepped through its frames, with an optional sound; and its
// factory.

#include "display/graphics/SpriteAnimation.h"
#include "display/render/RendererClock.h"
#include "screens/tobjects/SoundOccasion.h"
#include "screens/tobjects/TObjectFactory.h"
#include "screens/tobjects/TSpriteBase.h"
#include "screens/tobjects/TTavoSound.h"

namespace vux {

class TSpriteAni : public TSpriteBase {
public:
    // The sprite keys, "Sound", "RotateSpeed", "AlphaSpeed", "FrameRate", "LoopDelay" and "Loop".
    TSpriteAni(Screen* owner, SettingsNode* layoutNode);
    ~TSpriteAni() override;

    // A picture that names the language gets its new texture.
    void Reload() override;
    TObject* Clone() override;
    // Rewinds the animation and stops its sound; the sound may be sent again.
    void Restart() override;
    void Update() override;
    void Draw() override;
    Sprite* GetSprite() override { return &m_animation->GetSprite(); }

    // The clock whose delta drives the animation; the owner screen's by
    // default. Views with a clock of their own (the city view) set theirs.
    void SetClock(const RefCounterPtr<RendererClock>& clock) { m_clock = clock; }
    RendererClock& GetClock() const { return *m_clock; }
    // A paused animation stands still; its sound keeps its state.
    void SetPaused(bool paused) { m_animation->SetPaused(paused); }
    bool IsPaused() const { return m_animation->IsPaused(); }

    const RefCounterPtr<SpriteAnimation>& GetAnimation() const { return m_animation; }
    const RefCounterPtr<TTavoSound>& GetSound() const { return m_sound; }

    static void RegisterType();

private:
    // Starts the sound while the screen is active, once per run of the animation (from construction or Restart).
    void StartSound();

    RefCounterPtr<SpriteAnimation> m_animation;
    RefCounterPtr<TTavoSound> m_sound;
    RefCounterPtr<RendererClock> m_clock;
    SoundOccasion m_soundRun;
};

namespace impl {

class TSpriteAniFactory : public TObjectFactoryT<TSpriteAni> {
public:
    TSpriteAniFactory() : TObjectFactoryT<TSpriteAni>(L"TSpriteAni") {}
};

} // namespace impl

} // namespace vux
