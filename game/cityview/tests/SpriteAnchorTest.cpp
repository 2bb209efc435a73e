// A sprite's anchor set in pixels of its frame.
#include <gtest/gtest.h>

#include "core/ResourceLocator.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "display/graphics/Sprite.h"
#include "display/render/Renderer.h"
#include "game/cityview/SpriteAnchor.h"
#include "game/cityview/testing/MapViewFixture.h"

namespace CityCore {
namespace {

using SpriteAnchorTest = test::MapViewTest;

TEST_F(SpriteAnchorTest, PixelsAreDividedByTheFrameSize) {
    // "plot" holds three frames of 128 × 64 side by side.
    const auto texture = m_game->GetGraphicCache().GetTexture(vux::ResourceLocator(L"pics/plot.png"), 0, 3);
    vux::RefCounterPtr<vux::Sprite> sprite(new vux::Sprite(texture, m_game->GetRenderer().Get()));
    SetSpriteAnchorPixels(*sprite, 32, 48);
    EXPECT_EQ(sprite->GetPlacement().Center, vux::Vec2F(0.25f, 0.75f));
    SetSpriteAnchorPixels(*sprite, -64, 0);
    EXPECT_EQ(sprite->GetPlacement().Center, vux::Vec2F(-0.5f, 0.0f));
}

} // namespace
} // namespace CityCore
