// The resource loader: data directory, language, and the caches built for that language
#include "core/ResourceLoader.h"

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/ImageResourceAccess.h"
#include "core/Log.h"
#include "core/ResourceDataSource.h"
#include "core/TextResources.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "core/XmlResourceCache.h"

namespace vux {

// SingletonHolderT provides the single shared loader.
ResourceLoader& ResourceLoader::Instance() { return SingletonHolderT<ResourceLoader>::Instance(); }

ResourceLoader::ResourceLoader() { Log(0) << L"ResourceLoader created."; }

ResourceLoader::~ResourceLoader() {
    Log(0) << L"ResourceLoader destroying.";
    // Users of a cache go before the cache they read from.
    m_textResources.reset();
    m_imageAccess.reset();
    m_cacheCell.reset();
    m_xmlCache.reset();
    // The data source goes last because the XML cache and the image access were both built holding
    // it.
    m_dataSource.reset();
    Log(0) << L"ResourceLoader destroyed.";
}

// Resolved on the first call and kept; SetLanguageId and ClearCache do not resolve it again.
const std::wstring& ResourceLoader::GetDataDirectory() {
    if (!m_dataDirectoryResolved) {
        m_dataDirectory = ResolveDataDirectory();
        m_dataDirectoryResolved = true;
        // Data authored on a case-insensitive system keeps working here.
        FileSystem::Instance().SetCaseInsensitiveRoot(m_dataDirectory);
    }
    return m_dataDirectory;
}

// The program-specific config file is tried before the shared one; when neither exists, or the
// config fails to load, the program's folder is the data directory.
std::wstring ResourceLoader::ResolveDataDirectory() const {
    FileSystem& fs = FileSystem::Instance();
    const std::wstring base = fs.GetBaseDirectory();
    std::wstring config = base + L"/" + fs.GetApplicationName() + L"." + L"ResourceLoader.xml";
    if (!fs.Exists(config)) {
        config = base + L"/" + L"ResourceLoader.xml";
        if (!fs.Exists(config)) {
            return base;
        }
    }
    try {
        RefCounterPtr<XmlNode> root;
        XmlFactory::LoadFromFile(config, root);
        // The text is appended as it stands: "/data" names a subfolder. Written
        // with "\" as separator ("\..\data"), it names the same folder.
        std::wstring relative = root->GetChildText(L"DataDirectory", std::wstring());
        for (wchar_t& c : relative)
            if (c == L'\\') c = L'/';
        // No separator is inserted: base "/opt/app" with "data" gives "/opt/appdata", and an
        // absent element gives base itself.
        return base + relative;
    } catch (const Exception&) {
        // The exception has logged itself; the program's folder still works.
        return base;
    }
}

// Setting the same id again keeps the caches and fires no event.
void ResourceLoader::SetLanguageId(const std::wstring& languageId) {
    if (languageId == m_languageId) {
        return;
    }
    m_languageId = languageId;
    Log(0) << L"ResourceLoader language id changed: " << m_languageId;
    // Every cache was built for the old language, so all of them are dropped.
    ClearCache();
}

// Each getter builds its object on first use with the current language; after ClearCache the next
// call builds a fresh one.
ResourceDataSource& ResourceLoader::GetDataSource() {
    if (!m_dataSource) {
        m_dataSource = std::make_unique<ResourceDataSource>(m_languageId, GetDataDirectory());
    }
    return *m_dataSource;
}

XmlResourceCache& ResourceLoader::GetXmlResourceCache() {
    if (!m_xmlCache) {
        m_xmlCache = std::make_unique<XmlResourceCache>(GetDataSource());
    }
    return *m_xmlCache;
}

XmlResourceCacheRef& ResourceLoader::GetXmlResourceCacheRef() {
    if (!m_cacheCell) {
        m_cacheCell = std::make_unique<XmlResourceCacheRef>();
    }
    // The cell's pointer is refreshed on every call, since the XML cache it names may have been
    // rebuilt since the last call.
    m_cacheCell->cache = &GetXmlResourceCache();
    return *m_cacheCell;
}

ImageResourceAccess& ResourceLoader::GetImageResourceAccess() {
    if (!m_imageAccess) {
        m_imageAccess = std::make_unique<ImageResourceAccess>();
        // The language id is copied when the object is built; a language change reaches it only
        // through ClearCache.
        m_imageAccess->languageId = m_languageId;
        m_imageAccess->dataSource = &GetDataSource();
    }
    return *m_imageAccess;
}

TextResources& ResourceLoader::GetTextResources() {
    if (!m_textResources) {
        m_textResources = std::make_unique<TextResources>(m_languageId, GetXmlResourceCache());
    }
    return *m_textResources;
}

void ResourceLoader::ClearCache() {
    Log(0) << L"ResourceLoader cache clearing.";
    m_textResources.reset();
    m_xmlCache.reset();
    m_imageAccess.reset();
    m_cacheCell.reset();
    m_dataSource.reset();
    Log(0) << L"ResourceLoader cache cleared.";
    // The event fires after every reset, so a sink that calls the getters from inside it gets
    // objects built for the new language.
    FireEvent(&ResourceLoaderEventSink::OnCacheCleared, *this);
}

} // namespace vux
