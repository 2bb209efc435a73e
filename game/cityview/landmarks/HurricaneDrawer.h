#pragma once
// Tidewell::HurricaneDrawer: the storm's effect and sound following a hurricane across the map, dying out where it
// ends.

#include "core/RefCounter.h"
#include "game/cityview/MapItemDrawer.h"
#include "model/level/Disaster.h"
#include "model/level/Hurricane.h"
#include "screens/tobjects/SoundOccasion.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TTavoSound.h"

namespace Tidewell {

class HurricaneDrawer : public CityCore::MapItemDrawer, public CityCore::DisasterEventSink {
public:
    // The disaster objects' "Hurricane" emitter and "HurricaneSound" (both required).
    HurricaneDrawer(CityCore::Hurricane* hurricane, CityCore::MapDrawingContext* context,
                    const vux::TObjectList& objects, CityCore::Disaster* disaster);
    ~HurricaneDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Hurricane; }
    // The one cell under the hurricane.
    void GetBounds(vux::RectI& bounds) override { bounds = m_cellRect; }
    // Finished once the hurricane is over and its particles have died out.
    void Update(bool& finished) override;
    void Draw(bool plain) override;

    // Its own hurricane's end: no new particles, the storm dies out where it stands.
    void HurricaneRemoved(CityCore::Disaster* disaster, CityCore::Hurricane* hurricane) override;

    // The one-cell rectangle under a fractional cell position.
    static vux::RectI CellRectAt(CityCore::FloatPair position);

    vux::TParticleEmitter& GetEmitter() const { return *m_emitter; }
    vux::TTavoSound& GetSound() const { return *m_sound; }
    bool IsHurricaneOver() const { return !m_hurricane; }

private:
    void Follow();

    vux::RefCounterPtr<CityCore::Disaster> m_disaster;
    vux::RefCounterPtr<CityCore::Hurricane> m_hurricane;
    vux::RefCounterPtr<vux::TParticleEmitter> m_emitter;
    vux::RefCounterPtr<vux::TTavoSound> m_sound;
    // The storm's life: from the drawer's first update to the last of its particles.
    vux::SoundOccasion m_soundLife;
    vux::RectI m_cellRect;
};

} // namespace Tidewell
