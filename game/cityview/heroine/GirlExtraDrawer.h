#pragma once
// Tidewell::GirlExtraDrawer: the particle effects of the heroine's clips, drawn above the buildings' effects.

#include <vector>

#include "core/RefCounter.h"
#include "game/cityview/MapItemDrawer.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {

class GirlDrawer;

class GirlExtraDrawer : public CityCore::MapItemDrawer {
public:
    using Emitters = std::vector<vux::RefCounterPtr<vux::TParticleEmitter>>;

    // Not counted: the character drawer owns this drawer. Takes its drawing context.
    explicit GirlExtraDrawer(GirlDrawer* girlDrawer);

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::ActorExtras; }
    void GetBounds(vux::RectI& bounds) override { bounds = vux::RectI(0, 0, 0, 0); }
    bool Intersects(const vux::RectI& /*visibleCells*/, const vux::RectF& /*visibleWorld*/) override { return true; }
    // Moves the heroine's effects with her, steps every effect and drops the ones that are no longer alive, so the
    // lists stay bounded however long she works. Never finished.
    void Update(bool& finished) override;
    // Alike in the plain pass: the heroine's effects, then the ones at buildings.
    void Draw(bool plain) override;

    void AddGirlEffect(const vux::RefCounterPtr<vux::TParticleEmitter>& effect) { m_girlEffects.push_back(effect); }
    void AddBuildingEffect(const vux::RefCounterPtr<vux::TParticleEmitter>& effect) {
        m_buildingEffects.push_back(effect);
    }
    const Emitters& GetGirlEffects() const { return m_girlEffects; }
    const Emitters& GetBuildingEffects() const { return m_buildingEffects; }

private:
    GirlDrawer* m_girlDrawer;
    Emitters m_girlEffects;
    Emitters m_buildingEffects;
};

} // namespace Tidewell
