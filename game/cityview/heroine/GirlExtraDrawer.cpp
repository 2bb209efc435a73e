// The heroine's particle effects: following her, stepping and purging the ones that have died out.
#include "game/cityview/heroine/GirlExtraDrawer.h"

#include <algorithm>

#include "game/cityview/EmitterLife.h"
#include "game/cityview/heroine/GirlDrawer.h"

namespace Tidewell {

// Shares the character drawer's drawing context, so both draw on the same map.
GirlExtraDrawer::GirlExtraDrawer(GirlDrawer* girlDrawer)
    : MapItemDrawer(girlDrawer->GetContext()), m_girlDrawer(girlDrawer) {}

namespace {

// Each effect is stepped before it is tested, so one that dies out on this step is dropped before
// the next Draw instead of being drawn once more.
void StepAndPurge(GirlExtraDrawer::Emitters& effects) {
    for (const auto& effect : effects) effect->Update();
    std::erase_if(effects, [](const auto& effect) { return !IsEmitterAlive(*effect); });
}

} // namespace

void GirlExtraDrawer::Update(bool& /*finished*/) {
    // Her point is read once per update. Only her own effects are moved to it; effects at
    // buildings keep the place they were given.
    const CityCore::MapPoint point = m_girlDrawer->GetActorGirlPosition();
    for (const auto& effect : m_girlEffects)
        effect->GetEmitter()->GetPlacement().Position = vux::Vec2F(point.x, point.y);
    StepAndPurge(m_girlEffects);
    StepAndPurge(m_buildingEffects);
}

void GirlExtraDrawer::Draw(bool /*plain*/) {
    for (const auto& effect : m_girlEffects) effect->Draw();
    for (const auto& effect : m_buildingEffects) effect->Draw();
}

} // namespace Tidewell
