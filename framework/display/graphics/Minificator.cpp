// vux::Minificator: the level plan, and each step as a whole frame of its own into a texture target.

#include "display/graphics/Minificator.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "display/graphics/Sprite.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"

namespace vux {

Minificator::Minificator(const RefCounterPtr<MinificatedImage>& source, std::pair<int, int> sourceSize,
                         std::pair<int, int> targetSize)
    : Source(source) {
    Renderer* renderer = Source->GetRenderer();
    int screenWidth = 0;
    int screenHeight = 0;
    renderer->GetGraphicFactory().GetScreenSize(screenWidth, screenHeight);
    std::pair<int, int> size = targetSize;
    // Example: source 1000 × 800, target 200 × 160 and screen 1920 × 1080. Level 0 is 200 × 160
    // and level 1 is 400 × 320, then the loop stops at two levels. With a 300 × 240 source, 400 is
    // not below 300, so only level 0 is made.
    while (size.first < sourceSize.first) {
        if (size.second >= sourceSize.second || size.first > screenWidth || size.second > screenHeight) break;
        LevelSizes.push_back(size);
        RefCounterPtr<TextureRenderTarget> target;
        renderer->GetGraphicFactory().CreateTextureRenderTarget(size.first, size.second, target);
        LevelTargets.push_back(target);
        RefCounterPtr<Sprite> sprite = new Sprite(target->GetTexture(), renderer);
        sprite->GetPlacement().MaintainIntegerPosition = false;
        LevelSprites.push_back(sprite);

        // Each level's projection spans twice its own size, so a sprite of the next level up,
        // being twice as large, fills the level's target when it is drawn.
        size = {size.first * 2, size.second * 2};
        // Halving samples between texel centres: each target pixel then
        // averages the four texels it covers.
        const float h = 0.5f - target->GetTexelOffset();
        RefCounterPtr<WorldProjection> projection =
            new WorldProjection(RectF(h, h, static_cast<float>(size.first) + h, static_cast<float>(size.second) + h));
        projection->GetView().IntegerPositions = false;
        LevelProjections.push_back(projection);
        if (LevelSizes.size() == 2) break;
    }
    // This list is also empty when the target is not smaller than the source in width or height,
    // because the loop then never adds a level.
    if (LevelSizes.empty()) {
        ThrowException(L"Minification result is too large, bigger than the available render target texture (" +
                       IntToString(targetSize.first) + L", " + IntToString(targetSize.second) + L".");
    }
    // Steps run from the largest level down to level 0.
    CurrentStep = static_cast<std::int32_t>(LevelSizes.size()) - 1;
}

bool Minificator::RenderStep() {
    if (CurrentStep < 0) return true;
    const auto level = static_cast<std::size_t>(CurrentStep);
    // The largest level draws the source; every lower level halves the one above it. With two
    // levels, step 1 renders the source at 400 × 320 and step 0 halves that into 200 × 160.
    const bool ok = level + 1 == LevelSizes.size() ? RenderSource(level) : HalveInto(level);
    if (ok) {
        --CurrentStep;
        return true;
    }
    Log(LogError) << L"Minificator render step failed." << L" Step count: " << static_cast<int>(LevelSizes.size())
                  << L" Current step: " << CurrentStep << L" (" << LevelSizes[level].first << L", "
                  << LevelSizes[level].second << L").";
    return false;
}

bool Minificator::RenderSource(std::size_t level) {
    Renderer& renderer = *Source->GetRenderer();
    TextureRenderTarget& target = *LevelTargets[level];
    RefCounterPtr<RenderTarget> previous = renderer.SetRenderTarget(&target);
    renderer.BeginFrame();
    Source->Render(LevelSizes[level].first, LevelSizes[level].second);
    renderer.EndDrawing();
    renderer.Present();
    // Restores the caller's target after presenting, so the frame that called RenderStep continues
    // drawing where it was.
    renderer.SetRenderTarget(previous.Get());
    // Set again after the render so the sprite takes the target's texture and frame size afresh.
    LevelSprites[level]->SetTexture(target.GetTexture());
    // A false result makes RenderStep log the failure and leave CurrentStep unchanged.
    return target.IsContentValid();
}

bool Minificator::HalveInto(std::size_t level) {
    Renderer& renderer = *Source->GetRenderer();
    TextureRenderTarget& target = *LevelTargets[level];
    RefCounterPtr<RenderTarget> previousTarget = renderer.SetRenderTarget(&target);
    // Swaps in the level's projection so that the next level's sprite, drawn at its own size, maps
    // onto this half-size target. The projection is restored before the target, the reverse of the
    // order they were set.
    RefCounterPtr<WorldProjection> previousProjection = renderer.SetWorldProjection(LevelProjections[level].Get());
    renderer.BeginFrame();
    LevelSprites[level + 1]->Draw();
    renderer.EndDrawing();
    renderer.Present();
    renderer.SetWorldProjection(previousProjection.Get());
    renderer.SetRenderTarget(previousTarget.Get());
    LevelSprites[level]->SetTexture(target.GetTexture());
    return target.IsContentValid();
}

} // namespace vux
