#pragma once
// SetSpriteAnchorPixels: a sprite's anchor given in pixels of its frame.

namespace vux {
class Sprite;
}

namespace CityCore {

// The anchor becomes (x / frame width, y / frame height); a frame without
// width or height keeps that component at 0.
void SetSpriteAnchorPixels(vux::Sprite& sprite, int x, int y);

} // namespace CityCore
