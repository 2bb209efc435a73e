#pragma once
// vux::Minificator: renders a large picture into a small sprite through texture targets, one step per frame.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/RefCounter.h"

namespace vux {

class Renderer;
class Sprite;
class TextureRenderTarget;
class WorldProjection;

// What a minificator draws: the whole picture into the current target.
class MinificatedImage : public virtual RefCounter {
public:
    virtual Renderer* GetRenderer() = 0;
    // Draws for an output of `width` × `height` pixels; the implementer sets
    // its own projection.
    virtual void Render(int width, int height) = 0;
};

// At most two levels: level 0 at the target size and, when the source is
// more than twice as large and twice the target still fits on the screen,
// level 1 at twice the target, halved into level 0 with linear filtering.
// Call RenderStep once per frame (between frames: it presents its own)
// until CurrentStep is below 0; LevelSprites[0] then shows the result.
class Minificator : public virtual RefCounter {
public:
    // Throws when not even the target size fits on the screen.
    Minificator(const RefCounterPtr<MinificatedImage>& source, std::pair<int, int> sourceSize,
                std::pair<int, int> targetSize);

    // True when the step succeeded or nothing was left; false after a logged
    // failure, and the same step runs again at the next call.
    bool RenderStep();

    RefCounterPtr<MinificatedImage> Source;
    std::vector<std::pair<int, int>> LevelSizes;
    std::vector<RefCounterPtr<TextureRenderTarget>> LevelTargets;
    std::vector<RefCounterPtr<Sprite>> LevelSprites;
    std::vector<RefCounterPtr<WorldProjection>> LevelProjections;
    std::int32_t CurrentStep = -1;

private:
    bool RenderSource(std::size_t level);
    bool HalveInto(std::size_t level);
};

} // namespace vux
