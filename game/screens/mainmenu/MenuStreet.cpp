// Tidewell::MenuStreet: the menu scene's street, rolling towards the viewer, with its grass and the horizon strip.
#include "game/screens/mainmenu/MenuStreet.h"

#include <cmath>

#include "core/Log.h"
#include "display/render/Renderer.h"
#include "game/screens/mainmenu/MenuObjectRow.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

namespace {

// Takes the named TImage's sprite and clears both anchors, so that the Position set later places
// it directly; the TImage must be in the list.
vux::RefCounterPtr<vux::Sprite> PlainSprite(const vux::TObjectList& scene, const wchar_t* name) {
    const vux::RefCounterPtr<vux::TImage> image = vux::RequireTObject<vux::TImage>(scene, name);
    vux::RefCounterPtr<vux::Sprite> sprite(image->GetSprite());
    sprite->GetPlacement().HorizontalAnchor = vux::AnchorNone;
    sprite->GetPlacement().VerticalAnchor = vux::AnchorNone;
    return sprite;
}

} // namespace

MenuStreet::MenuStreet(const vux::TObjectList& scene, MenuPerspective& perspective)
    : m_perspective(&perspective),
      m_street(new PerspectiveSprite(*vux::RequireTObject<vux::TImage>(scene, L"Street"))),
      m_grass(PlainSprite(scene, L"Grass")),
      m_horizon(PlainSprite(scene, L"Horizon")) {
    // The factor by which depth grows from one street tile to the next nearer one.
    m_factor = perspective.GetLengthFactor(m_street->GetHeight(), m_street->GetWidth(), MenuSide::Street);
    // Starting one tile length beyond the horizon and wrapping at the horizon keeps a tile over
    // the horizon line at all times. For example, a horizon depth of 2 and a factor of 1.5 give a
    // start of 1.33 and a wrap of 2.0.
    m_startDepth = perspective.GetHorizonDepth() / m_factor;
    m_wrapDepth = m_startDepth * m_factor;
    // Places the street at its start depth. The strip is then pinned to the top-right corner of
    // that farthest tile.
    m_street->SetDepth(m_startDepth);
    MenuObjectRow::PlaceSprite(MenuSide::Street, perspective, *m_street);
    vux::RectF rect;
    m_street->GetSprite().GetScaledRect(rect, true);
    m_horizon->GetPlacement().Position = vux::Vec2F(rect.right, rect.top);
}

bool MenuStreet::HasSpacing() {
    // A tile without length, or a horizon at or beyond the vanishing point, would keep the tile loops from ending.
    if (std::isfinite(m_factor) && m_factor > 1.0f && std::isfinite(m_wrapDepth) && m_wrapDepth > 0.0f) return true;
    // The warning is logged only once per street, however many frames call this.
    if (!m_reported) {
        m_reported = true;
        vux::Log(vux::LogWarning) << L"Main-menu scene: the street has no tile length or no horizon below the "
                                     L"vanishing point; it stands still and is not drawn.";
    }
    return false;
}

void MenuStreet::Update(float dt) {
    if (!HasSpacing()) return;
    // Depth grows geometrically, so near tiles move faster on screen than far ones.
    float depth = m_street->GetDepth() * m_perspective->GetDepthStep(dt);
    while (depth >= m_wrapDepth) depth /= m_factor;
    m_street->SetDepth(depth);
}

// Takes the street tile's current scale, so the grass must be drawn after that tile has been
// placed.
void MenuStreet::DrawGrassRow() {
    vux::Sprite& street = m_street->GetSprite();
    vux::Sprite& grass = *m_grass;
    const vux::Vec2F scale = street.GetRenderState().Scale;
    grass.SetScale(scale.x, scale.y);
    vux::RectF rect;
    street.GetScaledRect(rect, true);
    vux::GraphicPlacement& placement = grass.GetPlacement();
    placement.Position = vux::Vec2F(rect.right, rect.top);
    grass.Draw();
    // The first copy keeps the grass's own Center. Each later copy is centred on 0,0, so its
    // top-left corner sits on the previous copy's top-right corner, and the copies tile towards
    // the screen's right edge.
    const vux::Vec2F center = placement.Center;
    placement.Center = vux::Vec2F(0.0f, 0.0f);
    const float screenRight = m_perspective->GetScreenRect().right;
    grass.GetScaledRect(rect, true);
    // Each copy must move right, or a grass picture without width would be drawn for ever.
    while (rect.right < screenRight && rect.right > rect.left) {
        placement.Position = vux::Vec2F(rect.right, rect.top);
        grass.Draw();
        grass.GetScaledRect(rect, true);
    }
    // Restoring Center lets the next row's first copy line up with its tile again.
    placement.Center = center;
}

void MenuStreet::Draw() {
    if (HasSpacing()) {
        // Everything drawn between here and the restore is clipped to the projection that ends at
        // the horizon.
        vux::Renderer& renderer = *m_perspective->GetScreen().GetContext().GetRenderer();
        const vux::RefCounterPtr<vux::WorldProjection> clip = m_perspective->GetClipProjection();
        const vux::RefCounterPtr<vux::WorldProjection> previous = renderer.SetWorldProjection(clip.Get());
        const float bottomDepth = m_perspective->GetBottomDepth();
        const float firstDepth = m_street->GetDepth();
        // Draws from the farthest tile to the nearest one. Each step multiplies the depth by the
        // tile factor until it reaches the screen's bottom depth, and later tiles are drawn over
        // earlier ones.
        for (float depth = firstDepth; depth < bottomDepth; depth *= m_factor) {
            m_street->SetDepth(depth);
            MenuObjectRow::PlaceSprite(MenuSide::Street, *m_perspective, *m_street);
            DrawGrassRow();
            m_street->GetSprite().Draw();
        }
        // Resetting the depth to the farthest tile's value leaves Update working from the same
        // tile it moved.
        m_street->SetDepth(firstDepth);
        renderer.SetWorldProjection(previous.Get());
    }
    // Drawn after the old projection is back, so the strip is not clipped. It is also drawn when
    // the street itself is not.
    m_horizon->Draw();
}

} // namespace Tidewell
