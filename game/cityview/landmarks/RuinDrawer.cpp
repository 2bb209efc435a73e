// A ruin's picture by its dying progress, and its dust.
#include "game/cityview/landmarks/RuinDrawer.h"

#include <algorithm>

#include "display/render/Texture.h"
#include "game/cityview/BuildingExtraDrawer.h"

namespace Tidewell {

RuinDrawer::RuinDrawer(CityCore::Disaster* disaster, CityCore::MapDrawingContext* context,
                       const vux::TObjectList& objects, bool withEffect, CityCore::Ruin* ruin)
    : MapItemDrawer(context), m_disaster(disaster), m_ruin(ruin) {
    const CityCore::CellArea& area = ruin->GetOccupiedArea();
    m_cellRect = vux::RectI(area.left, area.top, area.right, area.bottom);
    const CityCore::MapGrid& grid = context->GetGrid();
    // The picture is chosen by the footprint's width and height. An area with left 4, right 6, top
    // 1 and bottom 4 passes 2 and 3.
    m_picture = CloneRequiredOverlayObject<vux::TImage>(
        objects, FootprintPictureName(objects, ruin->GetImageName(), area.right - area.left, area.bottom - area.top));
    // The picture's foot is the horizontal middle of the area's top edge. With left 4, right 6 and
    // top 1, that is cell point (5, 1).
    const CityCore::MapPoint foot =
        grid.CellToPoint(area.left + (area.right - area.left) / 2.0, static_cast<double>(area.top));
    PlaceOverlayGraphic(m_picture->GetSprite()->GetPlacement(), {foot.x, foot.y});
    if (withEffect) {
        m_emitter = CloneRequiredOverlayObject<vux::TParticleEmitter>(objects, L"Demolish");
        // The dust is placed at the centre of the area, which is only made for ruins created with
        // the effect.
        const CityCore::MapPoint centre =
            grid.CellToPoint((area.left + area.right) / 2.0, (area.top + area.bottom) / 2.0);
        PlaceOverlayGraphic(m_emitter->GetEmitter()->GetPlacement(), {centre.x, centre.y});
    }
    m_disaster->AddEventSink(this);
}

RuinDrawer::~RuinDrawer() { m_disaster->RemoveEventSink(this); }

void RuinDrawer::Update(bool& finished) {
    // After RuinRemoved clears m_ruin, the next update reports the drawer as finished.
    if (!m_ruin) {
        finished = true;
        return;
    }
    vux::Sprite& sprite = *m_picture->GetSprite();
    // With no texture the sprite counts as one frame, so the frame position below is always 0.
    const int frames = sprite.GetTexture() ? sprite.GetTexture()->GetFrameCount() : 1;
    const float count = static_cast<float>(frames);
    // The dying progress is scaled by the frame count and clamped to the last frame. With 8
    // frames, progress 0.5 gives frame 4, and progress 1.0 gives 8, which is clamped to 7.
    sprite.SetFramePosition(std::min(m_ruin->GetDyingProgress() * count, count - 1.0f));
    if (m_emitter) m_emitter->Update();
}

void RuinDrawer::Draw(bool plain) {
    // The picture is drawn in every pass, the plain one included. The dust is not drawn in the
    // plain pass.
    m_picture->Draw();
    if (!plain && m_emitter) m_emitter->Draw();
}

void RuinDrawer::RuinRemoved(CityCore::Disaster* /*disaster*/, CityCore::Ruin* ruin) {
    if (ruin == m_ruin.Get()) m_ruin = nullptr;
}

} // namespace Tidewell
