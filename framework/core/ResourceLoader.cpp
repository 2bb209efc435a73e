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

ResourceLoader& ResourceLoader::Instance() { return SingletonHolderT<ResourceLoader>::Instance(); }

ResourceLoader::ResourceLoader() { Log(0) << L"ResourceLoader created."; }

ResourceLoader::~ResourceLoader() {
    Log(0) << L"ResourceLoader destroying.";
    // Users of a cache go before the cache they read from.
    textResources_.reset();
    imageAccess_.reset();
    cacheCell_.reset();
    xmlCache_.reset();
    dataSource_.reset();
    Log(0) << L"ResourceLoader destroyed.";
}

const std::wstring& ResourceLoader::GetDataDirectory() {
    if (!dataDirectoryResolved_) {
        dataDirectory_ = ResolveDataDirectory();
        dataDirectoryResolved_ = true;
        // Data authored on a case-insensitive system keeps working here.
        FileSystem::Instance().SetCaseInsensitiveRoot(dataDirectory_);
    }
    return dataDirectory_;
}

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
        // The text is appended as it stands: "/data" names a subfolder.
        return base + root->GetChildText(L"DataDirectory", std::wstring());
    } catch (const Exception&) {
        // The exception has logged itself; the program's folder still works.
        return base;
    }
}

void ResourceLoader::SetLanguageId(const std::wstring& languageId) {
    if (languageId == languageId_) {
        return;
    }
    languageId_ = languageId;
    Log(0) << L"ResourceLoader language id changed: " << languageId_;
    ClearCache();
}

ResourceDataSource& ResourceLoader::GetDataSource() {
    if (!dataSource_) {
        dataSource_ = std::make_unique<ResourceDataSource>(languageId_, GetDataDirectory());
    }
    return *dataSource_;
}

XmlResourceCache& ResourceLoader::GetXmlResourceCache() {
    if (!xmlCache_) {
        xmlCache_ = std::make_unique<XmlResourceCache>(GetDataSource());
    }
    return *xmlCache_;
}

XmlResourceCacheRef& ResourceLoader::GetXmlResourceCacheRef() {
    if (!cacheCell_) {
        cacheCell_ = std::make_unique<XmlResourceCacheRef>();
    }
    cacheCell_->cache = &GetXmlResourceCache();
    return *cacheCell_;
}

ImageResourceAccess& ResourceLoader::GetImageResourceAccess() {
    if (!imageAccess_) {
        imageAccess_ = std::make_unique<ImageResourceAccess>();
        imageAccess_->languageId = languageId_;
        imageAccess_->dataSource = &GetDataSource();
    }
    return *imageAccess_;
}

TextResources& ResourceLoader::GetTextResources() {
    if (!textResources_) {
        textResources_ = std::make_unique<TextResources>(languageId_, GetXmlResourceCache());
    }
    return *textResources_;
}

void ResourceLoader::ClearCache() {
    Log(0) << L"ResourceLoader cache clearing.";
    textResources_.reset();
    xmlCache_.reset();
    imageAccess_.reset();
    cacheCell_.reset();
    dataSource_.reset();
    Log(0) << L"ResourceLoader cache cleared.";
    FireEvent(&ResourceLoaderEventSink::OnCacheCleared, *this);
}

} // namespace vux
