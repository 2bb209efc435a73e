// Tidewell::PerspectiveSprite: a private copy of a scene picture that stands at a depth of the menu's perspective.
#include "game/screens/mainmenu/PerspectiveSprite.h"

#include <utility>

#include "core/SettingValue.h"

namespace Tidewell {

namespace {

// The clone's counted reference is taken before anything can throw.
vux::RefCounterPtr<vux::TSpriteBase> CloneImage(vux::TSpriteBase& image) {
    const vux::RefCounterPtr<vux::TObject> clone(image.Clone());
    return vux::RefCounterPtr<vux::TSpriteBase>(dynamic_cast<vux::TSpriteBase*>(clone.Get()));
}

// The anchor's share of a frame side; a frame without size keeps the top-left corner on the base point.
float AnchorFraction(float anchor, float frameSize) { return frameSize > 0.0f ? anchor / frameSize : 0.0f; }

} // namespace

PerspectiveSprite::PerspectiveSprite(vux::TSpriteBase& image) : m_image(CloneImage(image)) {
    const vux::SettingsNode& node = *m_image->GetLayoutNode();
    m_height = vux::ReadRequiredSettingValue<float>(node, L"H");
    m_width = vux::ReadRequiredSettingValue<float>(node, L"W");
    const std::pair<float, float> anchor = vux::ReadRequiredFloatPair(node, L"Anchor");
    vux::Sprite& sprite = GetSprite();
    vux::GraphicPlacement& placement = sprite.GetPlacement();
    placement.Center = vux::Vec2F(AnchorFraction(anchor.first, sprite.GetFrameWidth()),
                                  AnchorFraction(anchor.second, sprite.GetFrameHeight()));
    placement.HorizontalAnchor = vux::AnchorNone;
    placement.VerticalAnchor = vux::AnchorNone;
}

} // namespace Tidewell
