#pragma once
// vux::GraphicCache: textures of image resources shared by locator and options while graphics hold them.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/LocaleEventSink.h"
#include "core/Rect.h"
#include "core/RefCounter.h"
#include "core/ResourceLocator.h"
#include "display/image/Image.h"

namespace vux {

class Renderer;
class Texture;
struct ImageResourceAccess;

class GraphicCache : public LocaleEventSink {
public:
    // Without an access record the resource loader's serves, fetched anew at
    // every load (the loader rebuilds it when its caches are cleared).
    explicit GraphicCache(Renderer* renderer, const ImageResourceAccess* access = nullptr);
    ~GraphicCache() override;
    GraphicCache(const GraphicCache&) = delete;
    GraphicCache& operator=(const GraphicCache&) = delete;

    // With the placeholder for a missing image.
    RefCounterPtr<Texture> GetTexture(const ResourceLocator& locator, std::int32_t options, int frameCount);
    // The same for a locator's text (which must be a valid locator).
    RefCounterPtr<Texture> GetTexture(const std::wstring& locator, std::int32_t options, int frameCount);
    // A given image is used as it is and does not enter the size map; without
    // one the resource is loaded. Null when there is no image (fallback off).
    RefCounterPtr<Texture> GetTextureEx(std::int32_t options, const ResourceLocator& locator, Image* image,
                                        int frameCount, bool fallback);
    // One rectangle of the image as a texture. `image` keeps the decoded image
    // across calls: used when set, filled when a load happens.
    RefCounterPtr<Texture> GetTextureForRect(const ResourceLocator& locator, std::int32_t options,
                                             RefCounterPtr<Image>& image, const RectI& rect);
    // Under the key {0, locator, 1, whole image}.
    void Put(const ResourceLocator& locator, const RefCounterPtr<Texture>& texture);
    // A miss leaves an empty entry, which the next purge removes.
    bool Find(const ResourceLocator& locator, RefCounterPtr<Texture>& texture);
    // Known only for images this cache decoded.
    bool GetImageSize(const ResourceLocator& locator, int& width, int& height) const;
    void SetImageSize(const ResourceLocator& locator, int width, int height);
    void Clear();

    // Forgets the textures of relative locators with "{lng}"; graphics keep theirs.
    void LanguageChanged(Locale& locale, bool temporary) override;

    Renderer& GetRenderer() const { return *m_renderer; }
    const ImageResourceAccess& GetImageResourceAccess() const;
    std::size_t GetEntryCount() const { return m_textures.size(); }

private:
    struct Key {
        std::int32_t Options = 0;
        ResourceLocator Locator;
        std::int32_t FrameCount = 0;
        RectI Rect;

        bool operator<(const Key& other) const;
    };

    // Drops empty entries and textures only the cache still holds, keeping `handedOut`.
    void Purge(Texture* handedOut);
    // Loads through the access record and records the size; false without an image.
    bool LoadImage(const ResourceLocator& locator, bool fallback, RefCounterPtr<Image>& image);

    RefCounterPtr<Renderer> m_renderer;
    const ImageResourceAccess* m_access;
    std::map<Key, RefCounterPtr<Texture>> m_textures;
    std::map<ResourceLocator, std::pair<int, int>> m_sizes;
};

} // namespace vux
