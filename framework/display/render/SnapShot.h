#pragma once
// vux::SnapShotObject and CreateSnapshotImage: a whole world rendered tile by tile into one image.

#include "core/RefCounter.h"

namespace vux {

class Image;
class Renderer;
class WorldProjection;

// What a snapshot captures: the world rectangle of its projection's view.
class SnapShotObject {
public:
    virtual ~SnapShotObject() = default;
    virtual WorldProjection& GetWorldProjection() = 0;
    // Draws under the renderer's current projection.
    virtual void Draw() = 0;
};

// Renders the object's world at one pixel per world unit into `image`, in
// tiles of at most 512 × 512 (and never larger than the window's back
// buffer, where texture targets are drawn). Runs whole frames of its own, so
// only between the application's frames. Throws "Failed to create
// snapshot." when a tile cannot be had, with the renderer's target and
// projection restored.
void CreateSnapshotImage(SnapShotObject& object, Renderer& renderer, RefCounterPtr<Image>& image);

} // namespace vux
