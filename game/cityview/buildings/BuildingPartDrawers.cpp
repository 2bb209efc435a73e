// The demolition, closed and painted part drawers of a building's picture.
#include "game/cityview/buildings/BuildingPartDrawers.h"

#include <algorithm>
#include <cmath>

#include "display/render/Texture.h"
#include "game/cityview/BuildingExtraDrawer.h"
#include "game/cityview/CityObjects.h"

namespace Tidewell {

namespace {

// Never less than 1, even without a texture, so the last-frame clamp in Update never goes below
// frame 0.
int FrameCount(vux::Sprite& sprite) {
    const vux::RefCounterPtr<vux::Texture>& texture = sprite.GetTexture();
    return texture ? std::max(texture->GetFrameCount(), 1) : 1;
}

} // namespace

// Undoes the clipping that PaintedBuildingSubDrawer puts on the building's own sprite.
void ShowWholeFrame(vux::Sprite& sprite) {
    sprite.SetVisibleRect(
        vux::RectI(0, 0, static_cast<int>(sprite.GetFrameWidth()), static_cast<int>(sprite.GetFrameHeight())));
}

// The green flag wins over any size. Sizes match exactly in the order given, so a 3 × 2 type,
// unlike a 2 × 3 one, gets "DemolishBig".
std::wstring DemolishBuildingSubDrawer::PictureName(const CityCore::BuildingInfo& type) {
    if (type.demolish.DemolishGreen) return L"DemolishGreen";
    const int x = type.BuildingSizeX;
    const int y = type.BuildingSizeY;
    if ((x == 2 && y == 3) || (x == 1 && y == 2)) return L"DemolishSmall";
    if (x == 3 && y == 3) return L"DemolishMedium";
    return L"DemolishBig";
}

DemolishBuildingSubDrawer::DemolishBuildingSubDrawer(BuildingDrawer& buildingDrawer)
    : BuildingSubDrawer(buildingDrawer) {
    CityCore::Building& building = *buildingDrawer.GetBuilding();
    const CityCore::BuildingInfo& type = *building.GetInfo();
    const vux::TObjectList& objects = buildingDrawer.GetCityContext().GetCityObjects().GetOverlayObjects();
    // The size-based name is handed to FootprintPictureName with the footprint, and the clone is
    // required.
    m_picture = CloneRequiredOverlayObject<vux::TImage>(
        objects, FootprintPictureName(objects, PictureName(type), type.BuildingSizeX, type.BuildingSizeY));
    PlaceOverlayGraphic(m_picture->GetSprite()->GetPlacement(), building.GetMarkerPosition());
}

void DemolishBuildingSubDrawer::Update(float /*dt*/, bool& pictureReplaced) {
    const float progress = GetBuildingDrawer().GetBuilding()->GetDemolishState().DemolishProgress;
    // Before demolition starts, the building's own picture is left alone and pictureReplaced is
    // not touched.
    if (progress <= 0.0f) return;
    vux::Sprite& sprite = *m_picture->GetSprite();
    const auto frames = static_cast<float>(FrameCount(sprite));
    // The frame follows the progress and is clamped to the last one. Example: with 8 frames,
    // progress 0.5 gives 4.0, and progress 1.0 gives 8, clamped to 7.
    sprite.SetFramePosition(std::min(progress * frames, frames - 1.0f));
    pictureReplaced = true;
}

void DemolishBuildingSubDrawer::Draw() {
    // This is the same test as in Update, so no frame is drawn before demolition starts.
    if (GetBuildingDrawer().GetBuilding()->GetDemolishState().DemolishProgress > 0.0f) m_picture->Draw();
}

ClosedBuildingSubDrawer::ClosedBuildingSubDrawer(BuildingDrawer& buildingDrawer) : BuildingSubDrawer(buildingDrawer) {
    CityObjects& objects = buildingDrawer.GetCityContext().GetCityObjects();
    CityCore::Building& building = *buildingDrawer.GetBuilding();
    const CityCore::BuildingInfo& type = *building.GetInfo();
    objects.GetLuminanceSprite(type, m_closedSprite);
    // The grey sprite takes the building sprite's placement so that it covers it exactly.
    m_closedSprite->GetPlacement() = buildingDrawer.GetSprite().GetPlacement();
    m_closedMarker = CloneRequiredOverlayObject<vux::TImage>(objects.GetOverlayObjects(), L"MarkerClosed");
    PlaceOverlayGraphic(m_closedMarker->GetSprite()->GetPlacement(), building.GetMarkerPosition());
    // Only leisure types get the for-rent marker; for the others it stays null, and Update picks
    // the closed marker.
    if (type.BuildingCategory == CityCore::CategoryLeisure) {
        m_forRentMarker = CloneRequiredOverlayObject<vux::TImage>(objects.GetOverlayObjects(), L"MarkerForRent");
        PlaceOverlayGraphic(m_forRentMarker->GetSprite()->GetPlacement(), building.GetMarkerPosition());
    }
}

void ClosedBuildingSubDrawer::Update(float /*dt*/, bool& pictureReplaced) {
    const BuildingDrawer& drawer = GetBuildingDrawer();
    const CityCore::Building& building = *drawer.GetBuilding();
    const CityCore::BuildingInfo& type = *building.GetInfo();
    // Cleared on every update, so Draw shows nothing unless every test below passes.
    m_marker = nullptr;
    // The exits are: working, not fully built, paintable but with no colour yet, or being
    // demolished.
    if (building.IsWorking() || building.GetBuildState().BuildProgress < 1.0f ||
        (type.paint.PaintPossible && building.GetPaintState().Color == CityCore::ColorNone) ||
        building.GetDemolishState().DemolishProgress > 0.0f)
        return;
    // A leisure building shows for-rent until its OverdueProgress reaches 1, and closed after
    // that.
    m_marker = m_forRentMarker && building.GetClickState().OverdueProgress < 1.0f ? m_forRentMarker.Get()
                                                                                  : m_closedMarker.Get();
    // The grey sprite gets the same tint as the building.
    drawer.ApplyTint(*m_closedSprite);
    m_marker->Update();
    pictureReplaced = true;
}

void ClosedBuildingSubDrawer::Draw() {
    if (m_marker == nullptr) return;
    m_closedSprite->Draw();
    m_marker->Draw();
}

// Never sets pictureReplaced, because the building's own sprite stays, only clipped.
void PaintedBuildingSubDrawer::Update(float /*dt*/, bool& /*pictureReplaced*/) {
    BuildingDrawer& drawer = GetBuildingDrawer();
    const CityCore::Building& building = *drawer.GetBuilding();
    const CityCore::BuildingPaintState& paint = building.GetPaintState();
    // When no colour is in progress, the painted sprite is dropped and the whole frame restored,
    // once.
    if (paint.ColorInProgress == CityCore::ColorNone) {
        if (m_paintedSprite) {
            m_paintedSprite = nullptr;
            ShowWholeFrame(drawer.GetSprite());
        }
        return;
    }
    // Fetched once per painting. If GetColoredSprite fails, nothing is clipped and nothing extra
    // is drawn.
    if (!m_paintedSprite) {
        vux::RefCounterPtr<vux::Sprite> painted;
        if (drawer.GetCityContext().GetCityObjects().GetColoredSprite(*building.GetInfo(), paint.ColorInProgress,
                                                                      painted)) {
            painted->GetPlacement() = drawer.GetSprite().GetPlacement();
            m_paintedSprite = painted;
        }
    }
    if (!m_paintedSprite) return;
    drawer.ApplyTint(*m_paintedSprite);
    const float f = paint.PaintProgress;
    const int w = static_cast<int>(m_paintedSprite->GetFrameWidth());
    const int h = static_cast<int>(m_paintedSprite->GetFrameHeight());
    // The painted sprite shows its bottom rows. Example: h = 100 and f = 0.25 give the rect from
    // row 75 to 100.
    m_paintedSprite->SetVisibleRect(vux::RectI(0, h - static_cast<int>(std::trunc(static_cast<float>(h) * f)), w, h));
    vux::Sprite& own = drawer.GetSprite();
    const int ownW = static_cast<int>(own.GetFrameWidth());
    const int ownH = static_cast<int>(own.GetFrameHeight());
    // The building shows its top rows, 0 to 75 in the same example. With equal heights, the two
    // meet at one row.
    own.SetVisibleRect(vux::RectI(0, 0, ownW, ownH - static_cast<int>(std::trunc(static_cast<float>(ownH) * f))));
}

void PaintedBuildingSubDrawer::Draw() {
    if (m_paintedSprite) m_paintedSprite->Draw();
}

} // namespace Tidewell
