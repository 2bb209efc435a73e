#pragma once
// Tidewell::DemolishBangDrawer: the burst of dust when the demolition of a building begins.

#include "core/RefCounter.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {

class DemolishBangDrawer : public BuildingExtraDrawer {
public:
    // The overlay objects' "Demolish" emitter (required) at the building's site.
    explicit DemolishBangDrawer(BuildingDrawer* buildingDrawer);

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::BuildingEffects; }
    BuildingExtraKind GetKind() override { return BuildingExtraKind::DemolishBang; }
    // Finished once its particles have died out (or the effect has ended without any).
    void Update(bool& finished) override;
    void Draw(bool plain) override;

    vux::TParticleEmitter& GetEmitter() const { return *m_emitter; }

private:
    vux::RefCounterPtr<vux::TParticleEmitter> m_emitter;
};

} // namespace Tidewell
