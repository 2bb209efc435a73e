// Tidewell::CityUISlider: slides the head-up display's panels in and out.
#include "game/screens/hud/CityUISlider.h"

#include <algorithm>

#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "display/render/Renderer.h"
#include "game/screens/buildmenu/BuildingMenuScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/MinimapScreen.h"
#include "game/screens/hud/ParticleEmitters.h"
#include "game/screens/hud/PlannedScreen.h"
#include "game/screens/hud/SnapshotScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/hud/TodoScreen.h"

namespace Tidewell {

CityUISlider::CityUISlider(CityUIScreen& owner) : m_owner(owner) {
    vux::RefCounterPtr<vux::SettingsNode> project = vux::GetProjectSettings();
    vux::RefCounterPtr<vux::SettingsNode> properties;
    // Without the properties node, and for each value it lacks, the member's initial value stays.
    if (project->GetChild(kPropertiesPath, true, properties)) {
        m_slideTime = vux::ReadSettingValue<float>(*properties, L"SlideTime", m_slideTime);
        m_topHeight = vux::ReadSettingValue<float>(*properties, L"TopHeight", m_topHeight);
        m_bottomHeight = vux::ReadSettingValue<float>(*properties, L"BottomHeight", m_bottomHeight);
        vux::RefCounterPtr<vux::SettingsNode> sound;
        // The slide sound is optional; without the "SlideTavoEvent" node StartSlideSound does
        // nothing.
        if (properties->GetChild(L"SlideTavoEvent", true, sound))
            m_slideSound = new vux::TTavoSound(&owner, sound.Get());
    }

    // Paused with its first frame skipped: no time passes before the first activation.
    owner.GetContext().GetRenderer()->CreateClock(m_clock);
    m_clock->Delta = 0.0f;
    // Activated takes this pause back; Deactivated never pauses the clock again.
    ++m_clock->PauseCount;
    m_clock->SkipNextFrame = 1;

    // The top group slides upward out of the picture, the bottom group downward.
    m_topGroup.emplace_back(owner.GetPlannedScreen());
    m_topGroup.emplace_back(owner.GetBuildingMenuScreen());
    m_bottomGroup.emplace_back(owner.GetStatisticsScreen());
    m_bottomGroup.emplace_back(owner.GetTodoScreen());
    m_bottomGroup.emplace_back(owner.GetMinimapScreen());
    m_bottomGroup.emplace_back(owner.GetSnapshotScreen());
    // Out of the picture until the first activation, also when a popup takes over before any update.
    PlacePanels();
    owner.GetEventSource().AddEventSink(this);
}

CityUISlider::~CityUISlider() {
    m_owner.GetEventSource().RemoveEventSink(this);
    // The renderer may already be gone while the screen is torn down.
    if (vux::Renderer* renderer = m_owner.GetContext().GetRenderer().Get()) renderer->RemoveClock(m_clock.Get());
    m_slideSound = nullptr;
    m_clock = nullptr;
}

void CityUISlider::Update() {
    // A finished slide costs nothing; a new Activated or Deactivated turns the direction and lets
    // it run again.
    if (m_direction > 0.0f && m_progress >= 1.0f) return;
    if (m_direction < 0.0f && m_progress <= 0.0f) return;
    // Example: SlideTime 0.5, Delta 0.1 and direction 1 add 0.2, so a full slide takes five
    // frames.
    m_progress = std::clamp(m_progress + m_clock->Delta * m_direction / m_slideTime, 0.0f, 1.0f);
    PlacePanels();
    // Particles come on only once the panels rest fully in place; Deactivated turns them off as
    // the slide out begins.
    if (m_direction > 0.0f && m_progress >= 1.0f) SetEmittersEnabled(true);
}

void CityUISlider::PlacePanels() {
    for (auto& panel : m_bottomGroup) {
        if (vux::TScreen* screen = panel.Get()) {
            vux::Vec2F translation = screen->GetTranslation();
            // At progress 0 the bottom panels sit BottomHeight below their place; with progress
            // 0.5 and a height of 120 they are 60 down, and at 1 they are back in place.
            translation.y = (1.0f - m_progress) * m_bottomHeight;
            screen->SetTranslation(translation);
        }
    }
    for (auto& panel : m_topGroup) {
        if (vux::TScreen* screen = panel.Get()) {
            vux::Vec2F translation = screen->GetTranslation();
            // The same for the top panels, but upward: the offset goes from -TopHeight at progress
            // 0 to 0 at 1.
            translation.y = (m_progress - 1.0f) * m_topHeight;
            screen->SetTranslation(translation);
        }
    }
}

void CityUISlider::Activated(vux::Screen* /*screen*/) {
    // The guard keeps repeated activations from driving the count below zero.
    if (m_clock->PauseCount > 0) --m_clock->PauseCount;
    m_direction = 1.0f;
    StartSlideSound();
}

void CityUISlider::Deactivated(vux::Screen* /*screen*/) {
    m_direction = -1.0f;
    SetEmittersEnabled(false);
    StartSlideSound();
}

void CityUISlider::StartSlideSound() {
    // A sound still playing is not restarted, and a screen that is not active slides without
    // sound.
    if (m_slideSound && !m_slideSound->IsPlaying() && m_owner.IsActive()) m_slideSound->Start();
}

void CityUISlider::SetEmittersEnabled(bool enabled) {
    if (StatisticsScreen* statistics = m_owner.GetStatisticsScreen()) SetParticleEmittersEnabled(*statistics, enabled);
    if (MinimapScreen* minimap = m_owner.GetMinimapScreen()) SetParticleEmittersEnabled(*minimap, enabled);
}

} // namespace Tidewell
