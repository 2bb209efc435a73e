#pragma once
// Knows the data directory and current language and owns the caches, dropped on language change

#include <memory>
#include <string>

#include "core/EventSource.h"
#include "core/FrameworkSingleton.h"

namespace vux {

class ResourceDataSource;
class ResourceLoader;
class TextResources;
class XmlResourceCache;
struct ImageResourceAccess;
struct XmlResourceCacheRef;

class ResourceLoaderEventSink {
public:
    virtual ~ResourceLoaderEventSink() = default;
    // After every cache clearing (language change, renderer rebuild): data
    // taken from the old caches is stale.
    virtual void OnCacheCleared(ResourceLoader& /*loader*/) {}
};

// Knows the data directory and the current language, and owns the caches
// built for that language; a language change drops them all at once.
class ResourceLoader : public FrameworkSingleton, public EventSourceT<ResourceLoaderEventSink> {
public:
    static ResourceLoader& Instance();
    static ResourceLoader& Get() { return Instance(); }

    ResourceLoader();
    ~ResourceLoader() override;

    // Resolved once from "<program>.ResourceLoader.xml" or "ResourceLoader.xml"
    // beside the program; the program's folder without either.
    const std::wstring& GetDataDirectory();
    std::wstring GetLanguageId() const { return m_languageId; }
    void SetLanguageId(const std::wstring& languageId);

    ResourceDataSource& GetDataSource();
    XmlResourceCache& GetXmlResourceCache();
    // The cell is replaced by ClearCache: fetch it again, never keep it.
    XmlResourceCacheRef& GetXmlResourceCacheRef();
    ImageResourceAccess& GetImageResourceAccess();
    TextResources& GetTextResources();

    void ClearCache();

private:
    std::wstring ResolveDataDirectory() const;

    bool m_dataDirectoryResolved = false;
    std::wstring m_dataDirectory;
    std::wstring m_languageId;
    std::unique_ptr<ResourceDataSource> m_dataSource;
    std::unique_ptr<XmlResourceCache> m_xmlCache;
    std::unique_ptr<ImageResourceAccess> m_imageAccess;
    std::unique_ptr<XmlResourceCacheRef> m_cacheCell;
    std::unique_ptr<TextResources> m_textResources;
};

} // namespace vux
