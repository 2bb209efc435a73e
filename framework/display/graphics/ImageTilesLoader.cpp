// The image-tiles loader over the graphic cache.

#include "display/graphics/ImageTilesLoader.h"

#include "display/graphics/GraphicCache.h"
#include "display/graphics/Sprite.h"
#include "display/media/ImageLoader.h"
#include "display/render/Texture.h"

namespace vux::impl {

ImageTilesLoaderFromCache::ImageTilesLoaderFromCache(GraphicCache& cache, const ResourceLocator& locator)
    : m_cache(cache), m_locator(locator) {
    // When the size is already known, decoding is skipped and m_image stays empty. The first
    // MakeTile then has the cache load the image into m_image.
    if (m_cache.GetImageSize(m_locator, m_width, m_height)) return;
    LoadImageResource(m_locator.GetText(), m_cache.GetImageResourceAccess(), m_image);
    m_width = m_image->Width;
    m_height = m_image->Height;
    m_cache.SetImageSize(m_locator, m_width, m_height);
}

void ImageTilesLoaderFromCache::MakeTile(const RectI& rect, std::int32_t options, RefCounterPtr<Sprite>& sprite) {
    // m_image is passed by reference, so one decoded image serves every tile. The cache keys each
    // tile by its rectangle with a frame count of 0.
    const RefCounterPtr<Texture> texture = m_cache.GetTextureForRect(m_locator, options, m_image, rect);
    sprite = MakeRef<Sprite>(texture, &m_cache.GetRenderer());
}

} // namespace vux::impl
