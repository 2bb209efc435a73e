#pragma once
// vux::ImageTilesLoader: cuts a large image into tile sprites; the implementation over the graphic cache.

#include <cstdint>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/ResourceLocator.h"
#include "display/image/Image.h"

namespace vux {

class GraphicCache;
class Sprite;

class ImageTilesLoader {
public:
    virtual ~ImageTilesLoader() = default;
    virtual int GetImageWidth() = 0;
    virtual int GetImageHeight() = 0;
    // A new sprite of the rectangle replaces what `sprite` held.
    virtual void MakeTile(const RectI& rect, std::int32_t options, RefCounterPtr<Sprite>& sprite) = 0;
};

namespace impl {

class ImageTilesLoaderFromCache : public ImageTilesLoader {
public:
    // The size comes from the cache's size map, or from decoding the image
    // once (which records it there). The cache outlives the loader.
    ImageTilesLoaderFromCache(GraphicCache& cache, const ResourceLocator& locator);

    int GetImageWidth() override { return m_width; }
    int GetImageHeight() override { return m_height; }
    void MakeTile(const RectI& rect, std::int32_t options, RefCounterPtr<Sprite>& sprite) override;

private:
    GraphicCache& m_cache;
    ResourceLocator m_locator;
    int m_width = 0;
    int m_height = 0;
    RefCounterPtr<Image> m_image;
};

} // namespace impl
} // namespace vux
