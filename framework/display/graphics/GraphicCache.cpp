// vux::GraphicCache: keyed lookups, loading through the image loader, purging and the language rule.

#include "display/graphics/GraphicCache.h"

#include <tuple>

#include "core/ImageResourceAccess.h"
#include "core/Locale.h"
#include "core/ResourceLoader.h"
#include "display/media/ImageLoader.h"
#include "display/render/GraphicFactory.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"

namespace vux {

// Orders keys lexicographically by options, locator, frame count and then the four rectangle
// edges. Two lookups share an entry only when all seven values match, so the same locator asked
// for with options 0 and with options 1 gives two separate textures.
bool GraphicCache::Key::operator<(const Key& other) const {
    return std::tie(Options, Locator, FrameCount, Rect.left, Rect.top, Rect.right, Rect.bottom) <
           std::tie(other.Options, other.Locator, other.FrameCount, other.Rect.left, other.Rect.top, other.Rect.right,
                    other.Rect.bottom);
}

// Registers with the locale's cache listeners so that LanguageChanged runs when the language
// switches; the destructor unregisters.
GraphicCache::GraphicCache(Renderer* renderer, const ImageResourceAccess* access)
    : m_renderer(renderer), m_access(access) {
    Locale::Instance().GetCacheListeners().AddEventSink(this);
}

GraphicCache::~GraphicCache() {
    // TryGet is used instead of Instance because at teardown the locale singleton may already be
    // gone, and then there is nothing to unregister from.
    if (Locale* locale = SingletonHolderT<Locale>::TryGet()) locale->GetCacheListeners().RemoveEventSink(this);
    m_textures.clear();
    m_sizes.clear();
}

const ImageResourceAccess& GraphicCache::GetImageResourceAccess() const {
    return m_access ? *m_access : ResourceLoader::Instance().GetImageResourceAccess();
}

bool GraphicCache::LoadImage(const ResourceLocator& locator, bool fallback, RefCounterPtr<Image>& image) {
    const ImageResourceAccess& access = GetImageResourceAccess();
    // With fallback, LoadImageResource is called unconditionally. Without it, a failed
    // TryLoadImageResource returns false at once. Either way, a null image returns false before
    // any size is recorded.
    if (fallback)
        LoadImageResource(locator.GetText(), access, image);
    else if (!TryLoadImageResource(access, image, locator.GetText()))
        return false;
    if (!image) return false;
    // The size is recorded by locator alone, so GetImageSize answers for that locator whatever
    // options or frame count later lookups use.
    m_sizes[locator] = {image->Width, image->Height};
    return true;
}

RefCounterPtr<Texture> GraphicCache::GetTexture(const ResourceLocator& locator, std::int32_t options, int frameCount) {
    return GetTextureEx(options, locator, nullptr, frameCount, true);
}

RefCounterPtr<Texture> GraphicCache::GetTexture(const std::wstring& locator, std::int32_t options, int frameCount) {
    return GetTexture(ResourceLocator(locator), options, frameCount);
}

RefCounterPtr<Texture> GraphicCache::GetTextureEx(std::int32_t options, const ResourceLocator& locator, Image* image,
                                                  int frameCount, bool fallback) {
    // operator[] inserts an empty pointer for a new key, and CreateTexture fills that entry in
    // place. When loading fails, the early return skips Purge, so the empty entry stays until a
    // later call's Purge removes it.
    RefCounterPtr<Texture>& entry = m_textures[Key{options, locator, frameCount, RectI()}];
    if (!entry) {
        RefCounterPtr<Image> source(image);
        if (!source && !LoadImage(locator, fallback, source)) return nullptr;
        m_renderer->GetGraphicFactory().CreateTexture(options, source, frameCount, entry);
    }
    // The copy raises a newly created texture's count from 1 to 2, so Purge, which drops entries
    // held only by the map, keeps it.
    RefCounterPtr<Texture> result = entry;
    Purge(result.Get());
    return result;
}

RefCounterPtr<Texture> GraphicCache::GetTextureForRect(const ResourceLocator& locator, std::int32_t options,
                                                       RefCounterPtr<Image>& image, const RectI& rect) {
    RefCounterPtr<Texture>& entry = m_textures[Key{options, locator, 0, rect}];
    if (!entry) {
        // The return value of LoadImage is ignored and the null check decides. If there is still
        // no image, the entry stays empty, the result is null, and the Purge below erases that
        // empty entry at once.
        if (!image) LoadImage(locator, true, image);
        if (image) m_renderer->GetGraphicFactory().CreateTextureFromRect(options, image, rect, entry);
    }
    RefCounterPtr<Texture> result = entry;
    Purge(result.Get());
    return result;
}

void GraphicCache::Put(const ResourceLocator& locator, const RefCounterPtr<Texture>& texture) {
    // This key equals the one GetTexture(locator, 0, 1) builds, so such a call returns the texture
    // put here.
    m_textures[Key{0, locator, 1, RectI()}] = texture;
}

bool GraphicCache::Find(const ResourceLocator& locator, RefCounterPtr<Texture>& texture) {
    texture = m_textures[Key{0, locator, 1, RectI()}];
    return static_cast<bool>(texture);
}

bool GraphicCache::GetImageSize(const ResourceLocator& locator, int& width, int& height) const {
    auto found = m_sizes.find(locator);
    if (found == m_sizes.end()) return false;
    width = found->second.first;
    height = found->second.second;
    return true;
}

void GraphicCache::SetImageSize(const ResourceLocator& locator, int width, int height) {
    m_sizes[locator] = {width, height};
}

void GraphicCache::Clear() {
    m_textures.clear();
    m_sizes.clear();
}

void GraphicCache::Purge(Texture* handedOut) {
    const RefCounterPtr<Texture> hold(handedOut);
    // Walks the whole map on every GetTextureEx and GetTextureForRect call. A texture no graphic
    // holds has count 1 and is erased; one held by a sprite has count 2 or more and stays.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (!it->second || it->second->GetRefCount() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

// Only the cache's references are dropped, and the size map is left as it is. Example: the
// relative "images/{lng}/title.png" is erased, so the next GetTexture for it loads the resource
// again under the new language; absolute locators are kept.
void GraphicCache::LanguageChanged(Locale& /*locale*/, bool /*temporary*/) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const ResourceLocator& locator = it->first.Locator;
        if (!locator.IsAbsolute() && locator.GetText().find(L"{lng}") != std::wstring::npos)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

} // namespace vux
