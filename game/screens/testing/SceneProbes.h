#pragma once
// Probes for the tests of animated scenes: the framework's random-generator guard and a record of the sprites drawn.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/testing/RandomStateGuard.h"
#include "display/graphics/Sprite.h"

namespace Tidewell::test {

using vux::test::RandomStateGuard;

// Records every sprite drawn while it lives, in order, with the quad it covered.
class DrawnSprites : public vux::SpriteDrawObserver {
public:
    DrawnSprites() : m_previous(vux::SetSpriteDrawObserver(this)) {}
    ~DrawnSprites() override { vux::SetSpriteDrawObserver(m_previous); }
    DrawnSprites(const DrawnSprites&) = delete;
    DrawnSprites& operator=(const DrawnSprites&) = delete;

    void SpriteDrawn(vux::Sprite& sprite, const vux::RectF& quad, const vux::Sprite*) override {
        Sprites.push_back(&sprite);
        Quads.push_back(quad);
    }
    int CountOf(const vux::Sprite& sprite) const {
        return static_cast<int>(std::count(Sprites.begin(), Sprites.end(), &sprite));
    }
    // The place of the sprite's first drawing, or -1.
    int IndexOf(const vux::Sprite& sprite) const {
        const auto it = std::find(Sprites.begin(), Sprites.end(), &sprite);
        return it == Sprites.end() ? -1 : static_cast<int>(it - Sprites.begin());
    }

    std::vector<vux::Sprite*> Sprites;
    std::vector<vux::RectF> Quads;

private:
    vux::SpriteDrawObserver* m_previous;
};

} // namespace Tidewell::test
