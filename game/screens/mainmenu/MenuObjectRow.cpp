// Tidewell::MenuObjectRow: one side's row of houses and objects streaming towards the viewer in the menu's scene.
#include "game/screens/mainmenu/MenuObjectRow.h"

#include <cmath>

#include "core/Conversions.h"
#include "core/Log.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {

// Empty names between commas are skipped and each other name must exist as a TImage. With no
// templates the row stays empty, because SpawnBehind gives null.
MenuObjectRow::MenuObjectRow(MenuSide side, MenuPerspective& perspective, const std::wstring& names,
                             const vux::TObjectList& scene)
    : m_side(side), m_perspective(&perspective) {
    std::vector<std::wstring> items;
    vux::SplitCommaList(names, items);
    for (const std::wstring& name : items) {
        if (name.empty()) continue;
        const vux::RefCounterPtr<vux::TImage> image = vux::RequireTObject<vux::TImage>(scene, name);
        m_templates.emplace_back(new PerspectiveSprite(*image));
    }
    Layout();
}

// The scale is uniform; only beyond the horizon does GetRaise give a nonzero raise.
void MenuObjectRow::PlaceSprite(MenuSide side, const MenuPerspective& perspective, PerspectiveSprite& sprite) {
    const float depth = sprite.GetDepth();
    vux::Sprite& graphic = sprite.GetSprite();
    vux::GraphicPlacement& placement = graphic.GetPlacement();
    placement.Position = perspective.GetBasePoint(depth, side);
    const float scale = perspective.GetScale(depth, side, sprite.GetWidth());
    graphic.SetScale(scale, scale);
    placement.Translation.y = perspective.GetRaise(depth);
}

void MenuObjectRow::ReportBadData(const wchar_t* what) {
    // One warning per row; later reasons for stopping are not logged.
    if (m_reported) return;
    m_reported = true;
    vux::Log(vux::LogWarning) << L"Main-menu scene: the object row on side " << static_cast<int>(m_side)
                              << L" stops spawning: " << what;
}

bool MenuObjectRow::MaySpawnFurther() {
    const float horizonDepth = m_perspective->GetHorizonDepth();
    // The horizon depth must lie strictly between 0 and the bottom depth; the negated test also
    // refuses NaN.
    if (!(horizonDepth > 0.0f && horizonDepth < m_perspective->GetBottomDepth())) {
        ReportBadData(L"the horizon does not lie between the vanishing point and the bottom of the screen.");
        return false;
    }
    if (m_live.size() >= MaxLiveSprites) {
        ReportBadData(L"the row would hold too many objects.");
        return false;
    }
    return true;
}

PerspectiveSprite* MenuObjectRow::SpawnBehind(float depth) {
    if (m_templates.empty()) return nullptr;
    // Templates repeat in turn by the spawn counter; it grows only on success, so a failed spawn
    // retries the same template.
    const PerspectiveSprite& model = *m_templates[m_spawnCounter % m_templates.size()];
    const float factor = m_perspective->GetLengthFactor(model.GetHeight(), model.GetWidth(), m_side);
    // One object length behind means dividing by the length factor: factor 1.25 at depth 1.0 gives
    // 0.8.
    const float behind = depth / factor;
    // A spacing of zero or less (or a depth that no longer shrinks) would put every new object at the same place.
    if (!(std::isfinite(factor) && factor > 1.0f && behind > 0.0f && behind < depth)) {
        ReportBadData(L"an object's length (H, W) gives no spacing between objects.");
        return nullptr;
    }
    ++m_spawnCounter;
    vux::RefCounterPtr<PerspectiveSprite> sprite(new PerspectiveSprite(model.GetImage()));
    sprite->SetDepth(behind);
    PlaceSprite(m_side, *m_perspective, *sprite);
    // The front of the deque is the farthest sprite, which FindSprite and Draw rely on.
    m_live.push_front(sprite);
    return sprite.Get();
}

void MenuObjectRow::Layout() {
    // With an empty row the first sprite goes one length behind the bottom.
    const float bottomDepth = m_perspective->GetBottomDepth();
    float limit = bottomDepth;
    if (!m_live.empty()) {
        const PerspectiveSprite& nearest = *m_live.back();
        // The limit is one length of the nearest sprite past the bottom: bottom depth 2 and factor
        // 1.25 give 2.5. That one limit then drops every sprite at or beyond it.
        limit = bottomDepth * m_perspective->GetLengthFactor(nearest.GetHeight(), nearest.GetWidth(), m_side);
        while (!m_live.empty() && m_live.back()->GetDepth() >= limit) m_live.pop_back();
    }
    // A row emptied by the drop spawns behind that larger limit.
    PerspectiveSprite* current = m_live.empty() ? SpawnBehind(limit) : m_live.front().Get();
    if (current == nullptr) return;
    // The clip projection's world starts at the horizon's y, so this is the horizon line on
    // screen.
    const float horizonLine = m_perspective->GetClipProjection()->GetView().GetVisibleRect().top;
    for (;;) {
        // Measured where the sprite stands at its present depth, not where the last frame left it.
        PlaceSprite(m_side, *m_perspective, *current);
        vux::RectF rect;
        current->GetSprite().GetScaledRect(rect, true);
        // Spawning continues while the farthest sprite's scaled top still lies above the horizon
        // line and the scene checks pass.
        if (!(rect.top < horizonLine) || !MaySpawnFurther()) break;
        current = SpawnBehind(current->GetDepth());
        if (current == nullptr) break;
    }
}

void MenuObjectRow::Update(float dt) {
    const float step = m_perspective->GetDepthStep(dt);
    // Every depth grows by the same factor, so the spacing between objects keeps its ratio.
    for (const vux::RefCounterPtr<PerspectiveSprite>& sprite : m_live) sprite->SetDepth(sprite->GetDepth() * step);
    Layout();
    // Layout placed only the sprites it measured or spawned; the rest are placed here at their new
    // depths.
    for (const vux::RefCounterPtr<PerspectiveSprite>& sprite : m_live) PlaceSprite(m_side, *m_perspective, *sprite);
}

void MenuObjectRow::Draw(bool farPass) {
    const float horizonDepth = m_perspective->GetHorizonDepth();
    for (const vux::RefCounterPtr<PerspectiveSprite>& sprite : m_live) {
        // Farthest first, so nearer objects cover farther ones within a pass.
        if ((horizonDepth > sprite->GetDepth()) == farPass) sprite->GetSprite().Draw();
    }
}

// Clones share their template's image, so the name is the template's; the first match in deque
// order is the farthest.
vux::RefCounterPtr<PerspectiveSprite> MenuObjectRow::FindSprite(const std::wstring& name) const {
    for (const vux::RefCounterPtr<PerspectiveSprite>& sprite : m_live) {
        if (sprite->GetImage().GetName() == name) return sprite;
    }
    return nullptr;
}

} // namespace Tidewell
