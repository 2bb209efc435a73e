#pragma once
// Tidewell::FancyBuildingSubDrawer: the animation a building type plays now and then at the building office's
// request, faded in and out, with its sound while the building is in view.

#include "core/RefCounter.h"
#include "display/graphics/SpriteAnimation.h"
#include "game/cityview/BuildingDrawer.h"
#include "model/buildings/BuildingEventSink.h"
#include "screens/tobjects/SoundOccasion.h"
#include "screens/tobjects/TTavoSound.h"

namespace Tidewell {

class FancyBuildingSubDrawer : public BuildingSubDrawer, public CityCore::BuildingEventSink {
public:
    static constexpr float kFadeTime = 0.5f;

    // The type's fancy texture (none: the animations are still counted, nothing is drawn) and its optional sound
    // from the city sounds; listens to the building.
    explicit FancyBuildingSubDrawer(BuildingDrawer& buildingDrawer);
    // A running animation reports its end to the office.
    ~FancyBuildingSubDrawer() override;

    // A request while one runs goes back to the office at once; otherwise the animation runs for `seconds`.
    void FancyAnimationStarted(CityCore::Building* building, float seconds) override;
    // A building that stops working fades its animation out.
    void WorkingChanged(CityCore::Building* building) override;

    // Counts down (the end is reported once), plays the sound only while the building's site is in view, fades in
    // and out over kFadeTime and steps the animation unless it is paused.
    void Update(float dt, bool& pictureReplaced) override;
    void Draw() override;

    vux::SpriteAnimation* GetAnimation() const { return m_animation.Get(); }
    vux::TTavoSound* GetSound() const { return m_sound.Get(); }
    float GetRemaining() const { return m_remaining; }
    float GetDuration() const { return m_duration; }

private:
    void ReportEnd();

    vux::RefCounterPtr<vux::SpriteAnimation> m_animation;
    float m_duration = 0.0f;
    float m_remaining = 0.0f;
    vux::RefCounterPtr<vux::TTavoSound> m_sound;
    // A visit: the animation runs while the building is in view.
    vux::SoundOccasion m_soundVisit;
};

} // namespace Tidewell
