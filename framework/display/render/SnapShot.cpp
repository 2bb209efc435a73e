// CreateSnapshotImage: the tile walk over the world and the assembly of the read-back tiles.

#include "display/render/SnapShot.h"

#include <algorithm>

#include "core/Exception.h"
#include "display/image/Image.h"
#include "display/image/WorldProjection.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"

namespace vux {

namespace {

// Caps each tile side; the screen size and the world's own size can only lower it further.
constexpr int MaxTileSide = 512;

// Puts the renderer's target and projection back however the capture ends.
class RendererStateKeeper {
public:
    explicit RendererStateKeeper(Renderer& renderer) : m_renderer(renderer) {}
    // Restores the projection before the target, and only what was actually replaced, so a throw
    // between the two setters leaves the projection alone; a previous value of null is put back as
    // null.
    ~RendererStateKeeper() {
        if (m_projectionSet) m_renderer.SetWorldProjection(m_projection.Get());
        if (m_targetSet) m_renderer.SetRenderTarget(m_target.Get());
    }
    RendererStateKeeper(const RendererStateKeeper&) = delete;
    RendererStateKeeper& operator=(const RendererStateKeeper&) = delete;

    // SetRenderTarget hands back the target it replaced, which stays referenced here until the
    // destructor restores it.
    void SetTarget(RenderTarget* target) {
        m_target = m_renderer.SetRenderTarget(target);
        m_targetSet = true;
    }
    void SetProjection(WorldProjection* projection) {
        m_projection = m_renderer.SetWorldProjection(projection);
        m_projectionSet = true;
    }

private:
    Renderer& m_renderer;
    RefCounterPtr<RenderTarget> m_target;
    RefCounterPtr<WorldProjection> m_projection;
    bool m_targetSet = false;
    bool m_projectionSet = false;
};

} // namespace

// Example: a world of 1200 × 300 on an 800 × 600 screen gives tiles of 512 × 300 at x = 0, 512 and
// 1024; the last view shifts back to 688..1200, and only its right 176 columns are copied, to x =
// 1024 of the image.
void CreateSnapshotImage(SnapShotObject& object, Renderer& renderer, RefCounterPtr<Image>& image) {
    const RectF world = object.GetWorldProjection().GetView().WorldRect;
    const RectI area(static_cast<int>(world.left), static_cast<int>(world.top), static_cast<int>(world.right),
                     static_cast<int>(world.bottom));
    if (area.IsEmpty()) ThrowException(L"Failed to create snapshot.");
    int screenWidth = 0;
    int screenHeight = 0;
    renderer.GetGraphicFactory().GetScreenSize(screenWidth, screenHeight);
    // The max with 1 keeps a tile side positive when the screen reports zero, since a zero step
    // would never end the loops below.
    const int tw = std::min({area.Width(), MaxTileSide, std::max(screenWidth, 1)});
    const int th = std::min({area.Height(), MaxTileSide, std::max(screenHeight, 1)});

    RefCounterPtr<TextureRenderTarget> target;
    renderer.GetGraphicFactory().CreateTextureRenderTarget(tw, th, target);
    RendererStateKeeper keeper(renderer);
    keeper.SetTarget(target.Get());
    // The image takes the target's pixel type, so each read-back tile can be copied into it.
    RefCounterPtr<Image> out = new Image(area.Width(), area.Height(), target->GetPixelType());
    RefCounterPtr<WorldProjection> projection = new WorldProjection(world);
    keeper.SetProjection(projection.Get());

    for (int x = area.left; x < area.right; x += tw) {
        for (int y = area.top; y < area.bottom; y += th) {
            // The view keeps itself inside the world: the last tile of a row
            // or column moves back and overlaps the one before.
            projection->GetView().SetVisibleRect(RectF(static_cast<float>(x), static_cast<float>(y),
                                                       static_cast<float>(x + tw), static_cast<float>(y + th)));
            renderer.BeginFrame();
            object.Draw();
            renderer.EndDrawing();
            renderer.Present();
            RefCounterPtr<Image> tile;
            if (!target->IsContentValid() || !target->GetTexture()->ReadFrameImage(0, tile, RectI()) ||
                tile == nullptr) {
                ThrowException(L"Failed to create snapshot.");
            }
            // Columns and rows of this tile that lie past the area, 0 for inner tiles; because the
            // view was shifted back, the new pixels are the tile's columns ox..tw and rows oy..th.
            const int ox = (x + tw) - std::min(x + tw, area.right);
            const int oy = (y + th) - std::min(y + th, area.bottom);
            if (!Image::CopyRect(RectI(ox, oy, tw, th), *out, *tile, x - area.left, y - area.top)) {
                ThrowException(L"Failed to create snapshot.");
            }
        }
    }
    // `image` is written only after every tile succeeded; on a throw it keeps its old value.
    image = out;
}

} // namespace vux
