// Setting a sprite's anchor from pixels.
#include "game/cityview/SpriteAnchor.h"

#include "display/graphics/Sprite.h"

namespace CityCore {

void SetSpriteAnchorPixels(vux::Sprite& sprite, int x, int y) {
    const float width = sprite.GetFrameWidth();
    const float height = sprite.GetFrameHeight();
    // An empty texture has no frame size; dividing by it would give infinities.
    vux::Vec2F& center = sprite.GetPlacement().Center;
    center.x = width > 0.0f ? static_cast<float>(x) / width : 0.0f;
    center.y = height > 0.0f ? static_cast<float>(y) / height : 0.0f;
}

} // namespace CityCore
