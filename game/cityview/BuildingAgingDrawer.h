#pragma once
// Tidewell::BuildingAgingDrawer: the aging star, the years left and, in the last year, the upgrade pulse of a building.

#include "core/RefCounter.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "model/buildings/BuildingEventSink.h"

namespace vux {
class TImage;
class TParticleEmitter;
class TText;
} // namespace vux

namespace Tidewell {

class BuildingAgingDrawer : public BuildingExtraDrawer, public CityCore::BuildingEventSink {
public:
    // "AgingStarGreen" or "AgingStarRed" and "AgingCountdown" are required, "UpgradePulse" too in the last year.
    explicit BuildingAgingDrawer(BuildingDrawer* buildingDrawer);
    ~BuildingAgingDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::BuildingOverlays; }
    BuildingExtraKind GetKind() override { return BuildingExtraKind::Aging; }
    // Finished once aging stops or demolition begins.
    void Update(bool& finished) override;
    void Draw(bool plain) override;

    void AgingChanged(CityCore::Building* building) override;

    vux::TImage* GetStar() const { return m_star.Get(); }
    vux::TText* GetCountdownText() const { return m_countdownText.Get(); }
    // Null unless the countdown is at most 1.
    vux::TParticleEmitter* GetPulse() const { return m_pulse.Get(); }

private:
    void BuildPictures();

    vux::RefCounterPtr<vux::TImage> m_star;
    vux::RefCounterPtr<vux::TParticleEmitter> m_pulse;
    vux::RefCounterPtr<vux::TText> m_countdownText;
};

} // namespace Tidewell
