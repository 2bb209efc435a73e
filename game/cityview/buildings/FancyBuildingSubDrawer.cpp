// The fancy animation of a building: its run time, fades, sound and the office's count of running animations.
#include "game/cityview/buildings/FancyBuildingSubDrawer.h"

#include "display/image/WorldProjection.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/CityObjects.h"
#include "model/city/BuildingOffice.h"
#include "screens/core/Screen.h"

namespace Tidewell {

FancyBuildingSubDrawer::FancyBuildingSubDrawer(BuildingDrawer& buildingDrawer) : BuildingSubDrawer(buildingDrawer) {
    PlayCityContext& context = buildingDrawer.GetCityContext();
    CityCore::Building& building = *buildingDrawer.GetBuilding();
    const CityCore::BuildingInfo& type = *building.GetInfo();
    vux::RefCounterPtr<vux::Sprite> sprite;
    // With no fancy sprite, m_animation stays null: the timing and the office's reports still run,
    // but nothing is drawn.
    if (context.GetCityObjects().GetFancySprite(type, sprite)) {
        sprite->GetPlacement() = buildingDrawer.GetSprite().GetPlacement();
        // Driven by the screen's clock; Update steps it with that clock's delta rather than dt.
        m_animation =
            new vux::SpriteAnimation(vux::RefCounterPtr<vux::RendererClock>(&context.GetScreen()->GetClock()), sprite);
        vux::impl::SpriteFrameAnimator& frames = m_animation->GetFrameAnimator();
        // The frames are taken from the sprite and loop with no pause at the type's frame rate.
        frames.Capture(*sprite);
        frames.FrameRate = type.fancy.FancyAnimationFrameRate;
        frames.Loop = true;
        frames.LoopDelay = 0.0f;
    }
    // The sound is looked up only when the type names one, and the lookup may still leave m_sound
    // null.
    if (!type.fancy.FancySound.empty())
        CloneOverlayObject(context.GetCityObjects().GetSoundObjects(), type.fancy.FancySound, m_sound);
    // Subscribes for FancyAnimationStarted and WorkingChanged; the destructor unsubscribes.
    building.GetEvents().AddEventSink(this);
}

FancyBuildingSubDrawer::~FancyBuildingSubDrawer() {
    GetBuildingDrawer().GetBuilding()->GetEvents().RemoveEventSink(this);
    // An animation still running at destruction is reported ended, so the office's count of
    // running animations is not left raised.
    if (m_remaining > 0.0f) {
        ReportEnd();
        if (m_sound) m_sound->Stop();
    }
}

void FancyBuildingSubDrawer::ReportEnd() {
    GetBuildingDrawer().GetCityContext().GetPlayCity().GetBuildingOffice()->EndFancyAnimation(
        GetBuildingDrawer().GetBuilding());
}

void FancyBuildingSubDrawer::FancyAnimationStarted(CityCore::Building* /*building*/, float seconds) {
    // A second request while one runs is reported ended at once, and the running one keeps its
    // time.
    if (m_remaining > 0.0f) {
        ReportEnd();
        return;
    }
    // The duration is kept so that Update can work out how far the fade-in has got.
    m_duration = m_remaining = seconds;
}

void FancyBuildingSubDrawer::WorkingChanged(CityCore::Building* building) {
    // Cuts the time left to at most kFadeTime, so the fade-out still plays. Example: 3 s left
    // becomes 0.5 s.
    if (!building->IsWorking() && m_remaining > 0.0f) m_remaining = std::min(m_remaining, kFadeTime);
}

void FancyBuildingSubDrawer::Update(float dt, bool& /*pictureReplaced*/) {
    if (m_remaining > 0.0f) {
        m_remaining -= dt;
        // Clamped to 0 so that later updates skip this block, and the end is reported once.
        if (m_remaining <= 0.0f) {
            m_remaining = 0.0f;
            ReportEnd();
        }
    }
    if (m_sound) {
        vux::Screen& screen = *GetBuildingDrawer().GetCityContext().GetScreen();
        bool inView = false;
        // Without a world projection, the building counts as out of view and the sound stops.
        if (vux::WorldProjection* projection = screen.GetWorldProjection()) {
            const vux::RectF visible = projection->GetView().GetVisibleRect();
            const CityCore::FloatPair site = GetBuildingDrawer().GetBuilding()->GetSitePosition();
            // The test is half-open: a site on the right or bottom edge is out of view.
            inView = visible.left <= site.first && site.first < visible.right && visible.top <= site.second &&
                     site.second < visible.bottom;
        }
        if (m_remaining > 0.0f && inView)
            m_soundVisit.Start(*m_sound);
        else
            m_soundVisit.Stop(*m_sound);
    }
    if (m_animation && m_remaining > 0.0f) {
        const float elapsed = m_duration - m_remaining;
        float alpha = 1.0f;
        // Fade-in, then fade-out, which wins when both apply. Example: duration 4 and elapsed 0.2
        // give 0.4; 0.1 s left gives 0.2.
        if (kFadeTime > elapsed) alpha = elapsed / kFadeTime;
        if (m_remaining < kFadeTime) alpha = m_remaining / kFadeTime;
        m_animation->GetSprite().SetAlpha(alpha);
        m_animation->Update(m_animation->GetClock().Delta);
    }
}

void FancyBuildingSubDrawer::Draw() {
    // Drawn only while the animation runs.
    if (m_animation && m_remaining > 0.0f) m_animation->Draw();
}

} // namespace Tidewell
