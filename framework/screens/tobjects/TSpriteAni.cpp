// vux::TSpriteAni: the animators from layout keys, the per-frame update and the sound of the animation.

#include "screens/tobjects/TSpriteAni.h"

#include <memory>

#include "core/SettingValue.h"
#include "display/graphics/SpriteAnimator.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"

namespace vux {

// The sprite is built first because the clock, the animation and all three animators below need
// it; an optional "Sound" child makes a sound that is started at once.
TSpriteAni::TSpriteAni(Screen* owner, SettingsNode* layoutNode) : TSpriteBase(owner, layoutNode) {
    const SettingsNode& node = *layoutNode;
    RefCounterPtr<Sprite> sprite;
    LoadSprite(*this, sprite);
    RefCounterPtr<SettingsNode> soundNode;
    if (node.GetChild(L"Sound", true, soundNode)) {
        m_sound = new TTavoSound(owner, soundNode.Get());
        // StartSound reads only m_sound and m_soundRun, so it can run before m_animation exists.
        StartSound();
    }
    // The owner screen's clock is taken by default; SetClock may replace it later.
    m_clock = RefCounterPtr<RendererClock>(&owner->GetClock());
    m_animation = new SpriteAnimation(m_clock, sprite);
    impl::SpriteRotationAnimator& rotation = m_animation->GetRotationAnimator();
    rotation.RotateSpeed = ReadSettingValue<float>(node, L"RotateSpeed", 0.0f);
    // Each animator gets its speed from the layout before it captures the sprite; a missing key
    // leaves that speed at 0.
    rotation.Capture(*sprite);
    impl::SpriteTransparencyAnimator& transparency = m_animation->GetTransparencyAnimator();
    transparency.AlphaSpeed = ReadSettingValue<float>(node, L"AlphaSpeed", 0.0f);
    transparency.Capture(*sprite);
    impl::SpriteFrameAnimator& frames = m_animation->GetFrameAnimator();
    frames.FrameRate = ReadSettingValue<float>(node, L"FrameRate", 0.0f);
    frames.Capture(*sprite);
    frames.LoopDelay = ReadSettingValue<float>(node, L"LoopDelay", 0.0f);
    frames.Loop = ReadSettingValue<bool>(node, L"Loop", true);
    // The sprite points back at this object; the destructor clears the link, since the counted
    // sprite may outlive it.
    sprite->GetPlacement().ParentCensor = this;
}

TSpriteAni::~TSpriteAni() {
    // GetSprite goes through m_animation, so this has to run before m_animation is released below.
    GetSprite()->GetPlacement().ParentCensor = nullptr;
    m_sound = nullptr;
    m_animation = nullptr;
}

void TSpriteAni::StartSound() {
    if (m_sound) m_soundRun.Start(*m_sound);
}

void TSpriteAni::Reload() { ReloadSprite(*GetLayoutNode(), *this, *GetSprite()); }

// The clone is rebuilt from the same layout node; a clock set by SetClock and the paused state are
// not carried over.
TObject* TSpriteAni::Clone() { return new TSpriteAni(GetOwner(), GetLayoutNode()); }

void TSpriteAni::Restart() {
    m_animation->Reset();
    // Stopping through m_soundRun lets the next Update start the sound again for the new run.
    if (m_sound) m_soundRun.Stop(*m_sound);
}

// While the animation runs, StartSound is called every frame and m_soundRun decides whether a
// start happens; once it is finished, the sound itself is stopped.
void TSpriteAni::Update() {
    m_animation->Update(m_clock->Delta);
    if (!m_sound) return;
    if (m_animation->IsFinished())
        m_sound->Stop();
    else
        StartSound();
}

void TSpriteAni::Draw() {
    // The sound is drawn before the animation.
    if (m_sound) m_sound->Draw();
    m_animation->Draw();
}

void TSpriteAni::RegisterType() { TObjectRegistry::Instance().SetFactory(std::make_unique<impl::TSpriteAniFactory>()); }

} // namespace vux
