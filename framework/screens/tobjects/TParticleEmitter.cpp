// The particle T-object: loading from the layout through the effect cache, random placement, update and draw.

#include "screens/tobjects/TParticleEmitter.h"

#include <cstdlib>

#include "core/Conversions.h"
#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TParentObjectLink.h"

namespace vux {

// Builds a ParticleEmitter from an effects file obtained through the renderer's shared effect
// cache, places it from the layout and steps it each frame with a clock chosen at construction. On
// its first Update it picks a random position if RandomPos asks for one. It then steps the emitter
// and, after any start delay, the optional travel path; once the path ends, m_travelling turns
// false and the emitter is stepped without emission. As the emitter's event sink, Started and
// Restarted both play the sound, and Restarted either picks a new random place and moves the
// path's start there, or rewinds the path. With ExactParticleCountEmitter, clearing Emitting stops
// both stepping and drawing.
std::function<float()>& TParticleEmitter::RandomUnit() {
    // The whole range of rand(): a division by 32767 would throw emitters far
    // outside the area where RAND_MAX is larger.
    static std::function<float()> unit = [] {
        return static_cast<float>(static_cast<double>(std::rand()) / static_cast<double>(RAND_MAX));
    };
    return unit;
}

void TParticleEmitter::Register() { RegisterTObjectType<TParticleEmitter>(L"TParticleEmitter"); }

TParticleEmitter::TParticleEmitter(Screen* owner, SettingsNode* layoutNode)
    : TObject(owner, layoutNode),
      m_cache(impl::ParticleEffectCache::GetShared(owner->GetContext().GetRenderer().Get())) {
    const SettingsNode& node = *layoutNode;
    // Only the clock is chosen here; Update reads its Delta every frame, and SetClock can replace
    // it later.
    m_clock = ReadSettingValue<bool>(node, L"AlwaysActive", false)
                  ? &owner->GetContext().GetRenderer()->GetDefaultClock()
                  : &owner->GetClock();

    RefCounterPtr<ParticleEffectsFile> file;
    m_cache->GetEffectsFile(node.GetRequiredValue(L"Source"), file);
    bool defaultName = false;
    const std::wstring name = node.GetValue(L"EmitterName", std::wstring(), &defaultName);
    // Without EmitterName the file's last emitter is used: for a file of three emitters, index 2.
    // A given name is narrowed to the emitter's string type.
    const std::string emitterName =
        defaultName ? file->GetEmitterName(file->GetEmitterCount() - 1) : NarrowString(name);
    m_emitter = new ParticleEmitter(file, emitterName);
    LoadPlacement(node, m_emitter->GetPlacement());

    const std::wstring randomPos = node.GetValue(L"RandomPos", std::wstring());
    // Any other value leaves the mode at RandomPositionNone.
    if (randomPos == L"screen" || randomPos == L"true")
        m_randomPositionMode = RandomPositionScreen;
    else if (randomPos == L"parent")
        m_randomPositionMode = RandomPositionContainer;
    m_emitter->SetScale(ReadSettingValue<float>(node, L"Scale", 1.0f));
    m_emitter->SetStartDelay(ReadSettingValue<float>(node, L"StartDelay", 0.0f));
    m_emitter->SetRestartPeriod(ReadSettingValue<float>(node, L"RestartPeriod", 0.0f));
    // The loaded position becomes the path's start point. RestartTravel puts the emitter back
    // here.
    m_travelStart = m_emitter->GetPlacement().Position;
    m_travel = AnimateTraveling::ReadFromNode(node, m_travelStart);
    m_exactParticleCount = ReadSettingValue<bool>(node, L"ExactParticleCountEmitter", false);
    RefCounterPtr<SettingsNode> soundNode;
    if (layoutNode->GetChild(L"Sound", true, soundNode)) m_sound = new TTavoSound(owner, soundNode.Get());

    m_emitter->GetPlacement().MaintainIntegerPosition = false;
    m_emitter->GetPlacement().ParentCensor = this;
    m_emitter->AddEventSink(this);
}

TParticleEmitter::~TParticleEmitter() {
    m_emitter->GetPlacement().ParentCensor = nullptr;
    m_emitter->RemoveEventSink(this);
    m_cache = nullptr;
    m_sound = nullptr;
    m_clock = nullptr;
    m_travel = nullptr;
    m_emitter = nullptr;
}

void TParticleEmitter::Restart() {
    m_emitter->Restart();
    if (m_travel) RestartTravel();
}

void TParticleEmitter::Update() {
    // With ExactParticleCountEmitter, a paused emitter is neither stepped here nor rendered in
    // Draw, so its existing particles do not advance.
    if (!Emitting && m_exactParticleCount) return;
    // The pending flag makes this a one-time choice at the first Update; later random places come
    // only from Restarted.
    if (m_randomPositionMode != RandomPositionNone && m_randomPositionPending) {
        m_randomPositionPending = false;
        ChooseRandomPosition();
    }
    const float elapsed = m_clock->Delta;
    // Emission is requested only while the game allows it and the path has not ended. The path
    // does not advance while the emitter reports false.
    if (!m_emitter->Update(elapsed, Emitting && m_travelling)) return; // still in its start delay
    // At the path's end the emitter stops emitting and its particles live out.
    if (m_travel && !m_travel->Update(*m_emitter, elapsed)) m_travelling = false;
}

void TParticleEmitter::Draw() {
    if (!Emitting && m_exactParticleCount) return;
    m_emitter->Render();
}

void TParticleEmitter::PlaySound() {
    if (m_sound && !m_sound->IsPlaying()) m_sound->Start();
}

void TParticleEmitter::Started(ParticleEmitter&) { PlaySound(); }

void TParticleEmitter::Restarted(ParticleEmitter&) {
    PlaySound();
    if (m_randomPositionMode != RandomPositionNone) {
        // The path goes on from the new place.
        ChooseRandomPosition();
        if (m_travel) {
            m_travelStart = m_emitter->GetPlacement().Position;
            m_travel->SetStartPoint(m_travelStart);
        }
    } else if (m_travel) {
        RestartTravel();
    }
}

void TParticleEmitter::RestartTravel() {
    m_emitter->GetPlacement().Position = m_travelStart;
    m_travel->Reset();
    m_travelling = true;
}

// Anchors are cleared so the random Position is used as it stands. For an 800 × 600 area at (0, 0)
// with fy 0.5 and fx 0.25, the emitter goes to (200, 300).
void TParticleEmitter::ChooseRandomPosition() {
    RectF area;
    if (m_randomPositionMode == RandomPositionContainer) {
        if (GetParentLink() != nullptr)
            GetParentLink()->GetContainerRect(area);
        else
            GetOwner()->GetRect(area);
    } else {
        // The qualified call takes the Screen class's own rectangle even if the owner's class
        // overrides GetRect.
        GetOwner()->Screen::GetRect(area);
    }
    GraphicPlacement& placement = m_emitter->GetPlacement();
    placement.HorizontalAnchor = AnchorNone;
    placement.VerticalAnchor = AnchorNone;
    // The vertical number is drawn before the horizontal one, so a replacement RandomUnit sees its
    // calls in that order.
    const float fy = RandomUnit()();
    const float fx = RandomUnit()();
    placement.Position = Vec2F(area.left + fx * (area.right - area.left), area.top + fy * (area.bottom - area.top));
}

} // namespace vux
