// Tidewell::CityUISubScreen: a plain layout panel of the head-up display.
#include "game/screens/hud/CityUISubScreen.h"

#include "display/graphics/Sprite.h"
#include "display/image/WorldProjection.h"
#include "display/window/Window.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectList.h"

namespace Tidewell {

// Builds the panel as a popup-kind layout in the manager's context and keeps a counted reference
// to the manager for GetScreenManager.
CityUISubScreen::CityUISubScreen(vux::ScreenManager& manager, const std::wstring& layoutPath,
                                 vux::LoadProgress progress)
    : vux::TScreen(vux::TScreenDescription(layoutPath, vux::TScreenKindPopup), manager.GetContext(), progress),
      m_manager(&manager) {}

// Left empty, so a reload request leaves the panel as it is; the display rebuilds its panels
// together.
void CityUISubScreen::Reload(vux::LoadProgress /*progress*/) {}

vux::WorldProjection* CityUISubScreen::GetWorldProjection() {
    // Falls back to the base screen's projection while none has been set, so
    // SetWorldProjection(nullptr) brings the base one back.
    return m_projection ? m_projection.Get() : vux::TScreen::GetWorldProjection();
}

// The base screen answers first; then a claim is added for each picture under the mouse, carrying
// that picture's draw stamp so the claim ranks by when the picture was drawn.
void CityUISubScreen::MouseOverQuery(vux::MouseInput& input, vux::MouseOverInfo& info) {
    vux::TScreen::MouseOverQuery(input, info);
    vux::WorldProjection* projection = GetWorldProjection();
    if (projection == nullptr) return;
    // The mouse's window point is turned into the panel's world coordinates, the frame the
    // sprites' scaled rectangles are compared in.
    const vux::Vec2F point = vux::WorldProjection::ScreenToWorld(
        info.X, info.Y, vux::WorldProjection::GetMapping(GetContext().GetWindow(), *projection));
    for (const vux::RefCounterPtr<vux::TObject>& object : GetTObjectList().GetObjects()) {
        auto* image = dynamic_cast<vux::TImage*>(object.Get());
        // Only enabled top-level images that have a sprite are tested; other kinds of object never
        // claim.
        if (image == nullptr || !image->IsEnabled() || image->GetSprite() == nullptr) continue;
        vux::Sprite& picture = *image->GetSprite();
        vux::RectF rect;
        picture.GetScaledRect(rect, true);
        // A picture never drawn (the panel not shown yet) claims nothing: its stamp is below every other.
        if (rect.Contains(point.x, point.y)) info.Claim(picture.GetDrawStamp(), L"HudPanelImage");
    }
}

} // namespace Tidewell
