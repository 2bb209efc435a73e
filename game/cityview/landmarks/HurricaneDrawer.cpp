// The hurricane's effect and sound.
#include "game/cityview/landmarks/HurricaneDrawer.h"

#include <cmath>

#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/EmitterLife.h"
#include "screens/core/Screen.h"

namespace Tidewell {

// Uses floor, not truncation, so negative positions land in the right cell. For example, (-0.3,
// 2.7) gives column -1 and row 2, which is the rect (-1, 2, 0, 3); truncation would give column 0.
vux::RectI HurricaneDrawer::CellRectAt(CityCore::FloatPair position) {
    const int column = static_cast<int>(std::floor(position.first));
    const int row = static_cast<int>(std::floor(position.second));
    return vux::RectI(column, row, column + 1, row + 1);
}

HurricaneDrawer::HurricaneDrawer(CityCore::Hurricane* hurricane, CityCore::MapDrawingContext* context,
                                 const vux::TObjectList& objects, CityCore::Disaster* disaster)
    : MapItemDrawer(context), m_disaster(disaster), m_hurricane(hurricane) {
    // With no anchors, the Position that Follow sets is used as the emitter's point as it is.
    // Follow runs before the sink is added, so m_cellRect is valid before the first GetBounds.
    m_emitter = CloneRequiredOverlayObject<vux::TParticleEmitter>(objects, L"Hurricane");
    vux::GraphicPlacement& placement = m_emitter->GetEmitter()->GetPlacement();
    placement.HorizontalAnchor = vux::AnchorNone;
    placement.VerticalAnchor = vux::AnchorNone;
    m_sound = CloneRequiredOverlayObject<vux::TTavoSound>(objects, L"HurricaneSound");
    Follow();
    m_disaster->AddEventSink(this);
}

// The sound is stopped here so that a drawer destroyed in the middle of a storm does not leave its
// sound playing.
HurricaneDrawer::~HurricaneDrawer() {
    m_sound->Stop();
    m_disaster->RemoveEventSink(this);
}

void HurricaneDrawer::Follow() {
    const CityCore::FloatPair position = m_hurricane->GetPosition();
    // The 0.5 offsets move the point to the centre of the cell. A position of (3, 4) is drawn at
    // cell point (3.5, 4.5).
    const CityCore::MapPoint centre = GetContext()->GetGrid().CellToPoint(static_cast<double>(position.first) + 0.5,
                                                                          static_cast<double>(position.second) + 0.5);
    m_emitter->GetEmitter()->GetPlacement().Position = vux::Vec2F(centre.x, centre.y);
    m_cellRect = CellRectAt(position);
}

void HurricaneDrawer::Update(bool& finished) {
    if (m_hurricane) {
        const vux::RectI before = m_cellRect;
        Follow();
        // ItemDrawerChanged fires only when the whole cell changes, not on every fractional move.
        // This keeps the map drawer's bounds up to date at low cost.
        if (!(m_cellRect == before)) FireEvent(&CityCore::MapItemDrawerEventSink::ItemDrawerChanged, this);
    }
    m_emitter->Update();
    // The drawer ends in the very frame its sound stops.
    const bool alive = IsEmitterAlive(*m_emitter);
    // The drawer is finished only when its hurricane has been removed and the emitter has died
    // out. In that frame the sound is also stopped just below.
    if (!m_hurricane && !alive) finished = true;
    if (!alive)
        m_soundLife.Stop(*m_sound);
    else
        m_soundLife.Start(*m_sound);
}

void HurricaneDrawer::Draw(bool plain) {
    if (!plain) m_emitter->Draw();
}

void HurricaneDrawer::HurricaneRemoved(CityCore::Disaster* /*disaster*/, CityCore::Hurricane* hurricane) {
    // The removal of any other hurricane is ignored. For its own hurricane, clearing the pointer
    // stops Update from following it, and ending emission lets the remaining particles die out
    // where they are.
    if (hurricane != m_hurricane.Get()) return;
    m_hurricane = nullptr;
    m_emitter->Emitting = false;
}

} // namespace Tidewell
