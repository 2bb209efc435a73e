// The completion overlay: the effect panel on its own clock, its sound, and the dying out of its particles.
#include "game/cityview/BuildingCompleteDrawer.h"

#include "core/SettingValue.h"
#include "display/context/GameContext.h"
#include "display/render/Renderer.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TTavoSound.h"

namespace Tidewell {

namespace {

constexpr float kDefaultEffectDuration = 5.0f;

vux::Renderer& RendererOf(const BuildingExtraDrawer& drawer) {
    return *drawer.GetCityContext().GetScreen()->GetContext().GetRenderer();
}

// Dead once it has shown particles and none live any more, or, switched off, when it never showed any: an emitter
// still in its start delay, or one whose effect gives nothing, would otherwise keep the overlay for ever.
bool IsDead(const vux::TParticleEmitter& emitter) {
    const vux::ParticleEmitter& particles = *emitter.GetEmitter();
    if (!particles.GetParticlesSeen()) return !emitter.Emitting;
    return !particles.IsAlive();
}

} // namespace

BuildingCompleteDrawer::BuildingCompleteDrawer(BuildingDrawer* buildingDrawer) : BuildingExtraDrawer(buildingDrawer) {
    CityObjects& objects = GetCityContext().GetCityObjects();
    if (CloneOverlayObject(objects.GetOverlayObjects(), L"BuildingCompletePanel", m_panel)) {
        PlaceOverlayGraphic(m_panel->GetPlacement(), GetBuilding().GetSitePosition());
        m_remaining =
            vux::ReadSettingValue<float>(*m_panel->GetLayoutNode(), L"EffectDuration", kDefaultEffectDuration);
    } else {
        m_remaining = kDefaultEffectDuration;
    }

    RendererOf(*this).CreateClock(m_clock);
    if (m_panel) {
        for (const vux::RefCounterPtr<vux::TObject>& child : m_panel->GetChildList().GetObjects())
            if (auto* emitter = dynamic_cast<vux::TParticleEmitter*>(child.Get())) emitter->SetClock(m_clock);
    }

    if (CloneOverlayObject(objects.GetSoundObjects(), L"BuildingComplete", m_sound) && !m_sound->IsPlaying() &&
        m_sound->GetOwner()->IsActive())
        m_sound->Start();
}

BuildingCompleteDrawer::~BuildingCompleteDrawer() {
    RendererOf(*this).RemoveClock(m_clock.Get());
    m_clock = nullptr;
    m_sound = nullptr;
    m_panel = nullptr;
}

void BuildingCompleteDrawer::Update(bool& finished) {
    if (!m_panel) {
        finished = true;
        return;
    }
    m_panel->Update();
    m_remaining -= m_clock->Delta;
    if (m_remaining > 0.0f) return;
    if (m_remaining <= -kDieOutLimit) {
        finished = true;
        return;
    }
    finished = StopEmitting();
}

bool BuildingCompleteDrawer::StopEmitting() {
    for (const vux::RefCounterPtr<vux::TObject>& child : m_panel->GetChildList().GetObjects()) {
        auto* emitter = dynamic_cast<vux::TParticleEmitter*>(child.Get());
        if (emitter == nullptr) continue;
        emitter->Emitting = false;
        if (!IsDead(*emitter)) return false;
    }
    return true;
}

void BuildingCompleteDrawer::Draw(bool plain) {
    if (!plain && m_panel) m_panel->Draw();
}

} // namespace Tidewell
