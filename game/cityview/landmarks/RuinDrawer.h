#pragma once
// Tidewell::RuinDrawer: what a hurricane leaves of a building, fading by its dying progress, with dust when it is new.

#include "core/RefCounter.h"
#include "game/cityview/MapItemDrawer.h"
#include "model/level/Disaster.h"
#include "model/level/Ruin.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace Tidewell {

class RuinDrawer : public CityCore::MapItemDrawer, public CityCore::DisasterEventSink {
public:
    // The ruin's picture (required; the one drawn for its footprint when there is one) from the disaster objects; with
    // the effect also their "Demolish" emitter (required). Ruins restored from a saved game come without the effect.
    RuinDrawer(CityCore::Disaster* disaster, CityCore::MapDrawingContext* context, const vux::TObjectList& objects,
               bool withEffect, CityCore::Ruin* ruin);
    ~RuinDrawer() override;

    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Ruins; }
    void GetBounds(vux::RectI& bounds) override { bounds = m_cellRect; }
    // Finished once the ruin is gone.
    void Update(bool& finished) override;
    // The picture also in the plain pass; the effect only in the others.
    void Draw(bool plain) override;

    void RuinRemoved(CityCore::Disaster* disaster, CityCore::Ruin* ruin) override;

    vux::TImage& GetPicture() const { return *m_picture; }
    vux::TParticleEmitter* GetEmitter() const { return m_emitter.Get(); }

private:
    vux::RefCounterPtr<CityCore::Disaster> m_disaster;
    vux::RefCounterPtr<CityCore::Ruin> m_ruin;
    vux::RefCounterPtr<vux::TImage> m_picture;
    vux::RefCounterPtr<vux::TParticleEmitter> m_emitter;
    vux::RectI m_cellRect;
};

} // namespace Tidewell
