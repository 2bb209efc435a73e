// A building's drawer: its map points, picture, construction frames, planned marker, tint and part drawers.
#include "game/cityview/BuildingDrawer.h"

#include <algorithm>

#include "display/graphics/Sprite.h"
#include "display/render/Texture.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/buildings/BuildingPartDrawers.h"
#include "game/cityview/buildings/FancyBuildingSubDrawer.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

// Only the second argument differs between the two cases. On a focused building its own tint is
// ignored for this frame, and it returns once its part drawers stop replacing the picture.
void ApplyBuildingTint(const CityCore::Building& building, const CityObjects& objects, vux::Sprite& sprite) {
    // The sprite multiplies its alpha factor into the colour's alpha itself.
    if (building.IsFocused())
        sprite.SetColor(objects.GetFocusedBuildingAddColor(), true);
    else
        sprite.SetColor(building.GetTint(), false);
}

BuildingDrawer::BuildingDrawer(CityCore::MapDrawingContext* drawingContext, PlayCityContext* cityContext,
                               CityCore::Building* building)
    : MapItemDrawer(drawingContext), m_cityContext(cityContext), m_building(building) {
    // Work in doubles so that odd sizes keep their half cells. For a 3-wide building at x 4 the
    // centre is 5.5, not 5.
    const CityCore::BuildingInfo& type = *building->GetInfo();
    const CityCore::MapGrid& grid = drawingContext->GetGrid();
    const CityCore::IntPair position = building->GetPosition();
    const double x = position.first;
    const double y = position.second;
    const double w = type.BuildingSizeX;
    const double h = type.BuildingSizeY;
    // The site is the footprint's centre and the marker is the middle of its edge at the
    // building's own row. For a 2x3 building at cell (4,6), the site is CellToPoint(5, 7.5) and
    // the marker is CellToPoint(5, 6).
    const CityCore::MapPoint site = grid.CellToPoint(x + w / 2.0, y + h / 2.0);
    const CityCore::MapPoint marker = grid.CellToPoint(x + w / 2.0, y);
    building->SetMapPoints(CityCore::FloatPair{site.x, site.y}, CityCore::FloatPair{marker.x, marker.y});

    CityObjects& objects = cityContext->GetCityObjects();
    const CityCore::BuildingPaintState& paint = building->GetPaintState();
    const CityCore::BuildingBuildState& build = building->GetBuildState();
    // A chosen colour shows only on a finished building of a paintable type. At progress 0.99 the
    // plain picture is used, as it is when the cache has no coloured picture for that colour.
    const bool painted = build.BuildProgress >= 1.0f && type.paint.PaintPossible && paint.Color != CityCore::ColorNone;
    if (!painted || !objects.GetColoredSprite(type, paint.Color, m_sprite)) objects.GetBuildingSprite(type, m_sprite);

    // Only a new building that has not started gets the marker. Update drops it as soon as
    // progress rises above zero, so it never comes back.
    if (!build.IsUpgrade && build.BuildProgress == 0.0f) {
        m_plannedMarker = new BuildMarkerDrawer(cityContext, type, false);
        m_plannedMarker->SetCell(CityCore::CellPos{position.first, position.second});
    }
    // PlaceSprite needs m_sprite, which was chosen above. The part drawers are made after it so
    // that they find the picture already placed.
    PlaceSprite();
    CreateSubDrawers();
    m_building->GetEvents().AddEventSink(this);
}

BuildingDrawer::~BuildingDrawer() {
    // The sink is removed before any member is released, so no event reaches a drawer whose sprite
    // or part drawers are gone.
    m_building->GetEvents().RemoveEventSink(this);
    m_subDrawers.clear();
    m_plannedMarker = nullptr;
    m_sprite = nullptr;
}

void BuildingDrawer::CreateSubDrawers() {
    const CityCore::BuildingInfo& type = *m_building->GetInfo();
    // The demolition picture and the closed markers are required: their part drawers raise when one is missing.
    m_subDrawers.emplace_back(new DemolishBuildingSubDrawer(*this));
    m_subDrawers.emplace_back(new ClosedBuildingSubDrawer(*this));
    m_subDrawers.emplace_back(new PaintedBuildingSubDrawer(*this));
    // A type with an empty suffix gets no fancy part drawer at all.
    if (!type.fancy.FancyAnimationSuffix.empty()) m_subDrawers.emplace_back(new FancyBuildingSubDrawer(*this));
}

// The sprite sits at the point of the building's own cell, not at the site centre stored in the
// building.
void BuildingDrawer::PlaceSprite() {
    const CityCore::IntPair position = m_building->GetPosition();
    const CityCore::MapPoint origin = GetContext()->GetGrid().CellToPoint(position.first, position.second);
    m_sprite->GetPlacement().Position = vux::Vec2F(origin.x, origin.y);
}

void BuildingDrawer::GetBounds(vux::RectI& bounds) { bounds = m_building->GetFootprint(); }

void BuildingDrawer::ApplyTint(vux::Sprite& sprite) const {
    ApplyBuildingTint(*m_building, m_cityContext->GetCityObjects(), sprite);
}

void BuildingDrawer::Update(bool& /*finished*/) {
    const float progress = m_building->GetBuildState().BuildProgress;
    // While the building is still only planned, the marker takes the building's current tint on
    // every update.
    if (m_plannedMarker) {
        if (progress > 0.0f)
            m_plannedMarker = nullptr;
        else
            m_plannedMarker->SetColor(m_building->GetTint());
    }
    // A sprite without a texture counts as one frame and keeps its frame. Example: with 4 frames,
    // progress 0.5 gives frame 2, and progress 1.0 gives 4, which is clamped to 3.
    const int frames = m_sprite->GetTexture() ? m_sprite->GetTexture()->GetFrameCount() : 1;
    if (frames > 1) {
        const auto count = static_cast<float>(frames);
        m_sprite->SetFramePosition(std::min(progress * count, count - 1.0f));
    }

    // The flag is cleared each frame and can only be set by the part drawers. Once one of them
    // sets it, the later ones see it set, and Draw skips the sprite too.
    m_pictureReplaced = false;
    const float dt = GetContext()->GetScreen()->GetClock().Delta;
    // A part drawer may not drop itself, but keep the list alive through the calls all the same.
    const SubDrawerList parts = m_subDrawers;
    for (const auto& part : parts) part->Update(dt, m_pictureReplaced);
    if (!m_pictureReplaced) ApplyTint(*m_sprite);
}

void BuildingDrawer::Draw(bool /*plain*/) {
    // While the marker exists, neither the picture nor any part drawer is drawn.
    if (m_plannedMarker) {
        m_plannedMarker->Draw();
        return;
    }
    if (!m_pictureReplaced) m_sprite->Draw();
    for (const auto& part : m_subDrawers) part->Draw();
}

// Unlike the constructor, this does not check the build progress. When the cache lacks the colour,
// the current picture stays.
void BuildingDrawer::Painted(CityCore::Building* building) {
    vux::RefCounterPtr<vux::Sprite> colored;
    if (!m_cityContext->GetCityObjects().GetColoredSprite(*building->GetInfo(), building->GetPaintState().Color,
                                                          colored))
        return;
    m_sprite = colored;
    PlaceSprite();
}

void BuildingDrawer::GetMapHit(MapHit& hit) const {
    hit.kind = MapHitKind::Building;
    hit.building = m_building;
}

bool BuildingDrawerPredicate::Matches(CityCore::MapItemDrawer& drawer) const {
    const auto* buildingDrawer = dynamic_cast<BuildingDrawer*>(&drawer);
    // The match is by the address of the work site, so a building whose work site is not that
    // object never matches.
    return buildingDrawer != nullptr && &buildingDrawer->GetBuilding()->GetWorkSite() == m_workSite;
}

} // namespace Tidewell
