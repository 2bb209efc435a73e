// A ground tile's sprite: built from its element, placed at its cell, drawn and kept in step with the tile.
#include "game/cityview/GroundTileDrawer.h"

#include "core/ResourceLocator.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "game/cityview/SpriteAnchor.h"
#include "screens/core/Screen.h"

namespace CityCore {

namespace {

// Passed to the graphic cache in place of 0 when the element asks for compression.
constexpr std::int32_t kTextureCompressed = 1;

} // namespace

// Builds the sprite from the element's texture and anchor and places it at the tile's cell before
// registering for the tile's changes, so Changed never meets a half-built drawer; the destructor
// unregisters.
GroundTileDrawer::GroundTileDrawer(MapDrawingContext* context, GroundTile* tile)
    : MapItemDrawer(context), m_tile(tile) {
    const GroundElement& element = *tile->element;
    vux::GameContext& game = context->GetScreen()->GetContext();
    const vux::RefCounterPtr<vux::Texture> texture = game.GetGraphicCache().GetTexture(
        vux::ResourceLocator(element.Source), element.UseCompression ? kTextureCompressed : 0, element.Frames);
    texture->SetPriority(element.TexturePriority, true);
    m_sprite = new vux::Sprite(texture, game.GetRenderer().Get());
    SetSpriteAnchorPixels(*m_sprite, element.AnchorX, element.AnchorY);
    PlaceSprite();
    m_tile->AddEventSink(this);
}

GroundTileDrawer::~GroundTileDrawer() { m_tile->RemoveEventSink(this); }

// The element's type is read on every call, so after Changed the map drawer asks again and files
// the drawer under the layer it now reports.
MapLayer GroundTileDrawer::GetLayer() {
    const std::wstring& type = m_tile->element->GetTypeName();
    if (type == GroundElementType::kStreet) return MapLayer::Streets;
    if (type == GroundElementType::kPlants || type == GroundElementType::kDecadeBuildings) return MapLayer::Objects;
    return MapLayer::Ground;
}

// Cells run from the tile's corner by the element's size: a 2 by 1 element at (4, 7) gives left 4,
// top 7, right 6, bottom 8.
void GroundTileDrawer::GetBounds(vux::RectI& bounds) {
    const GroundElement& element = *m_tile->element;
    bounds = vux::RectI(m_tile->X, m_tile->Y, m_tile->X + element.Width, m_tile->Y + element.Height);
}

void GroundTileDrawer::GetName(std::wstring& name) { name = m_tile->element->name; }

// Copies the tile's frame into the sprite each tick and never sets finished, so the map drawer
// never drops this drawer on its own.
void GroundTileDrawer::Update(bool& /*finished*/) { m_sprite->SetFramePosition(m_tile->frame); }

bool GroundTileDrawer::Intersects(const vux::RectI& /*visibleCells*/, const vux::RectF& visibleWorld) {
    vux::RectF picture;
    m_sprite->GetScaledRect(picture, true);
    return vux::RectF::Intersect(picture, visibleWorld);
}

void GroundTileDrawer::Draw(bool /*plain*/) { m_sprite->Draw(); }

// The sprite is moved first, so when the map drawer re-sorts on the event the picture already
// stands at the new cell.
void GroundTileDrawer::Changed(GroundTile* /*tile*/) {
    PlaceSprite();
    FireEvent(&MapItemDrawerEventSink::ItemDrawerChanged, this);
}

void GroundTileDrawer::PlaceSprite() {
    // The world point of the tile's top-left cell corner; the anchor set at construction decides
    // where the picture lies around it.
    const MapPoint corner =
        GetContext()->GetGrid().CellToPoint(static_cast<float>(m_tile->X), static_cast<float>(m_tile->Y));
    m_sprite->GetPlacement().Position = vux::Vec2F(corner.x, corner.y);
}

bool GroundTileDrawerPredicate::Matches(MapItemDrawer& drawer) const {
    // Matches by tile identity; drawers of other kinds fail the cast.
    const auto* tileDrawer = dynamic_cast<GroundTileDrawer*>(&drawer);
    return tileDrawer != nullptr && tileDrawer->GetTile() == m_tile;
}

} // namespace CityCore
