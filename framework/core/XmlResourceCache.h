#pragma once
// Parsed XML resources of one language by locator, and the cell settings loaders receive it in

#include <map>
#include <string>

#include "core/RefCounter.h"

namespace vux {

class ResourceDataSource;
class ResourceLocator;
class XmlNode;

// Parsed XML resources of one language, keyed by locator without letter case.
class XmlResourceCache {
public:
    explicit XmlResourceCache(ResourceDataSource& dataSource);

    XmlResourceCache(const XmlResourceCache&) = delete;
    XmlResourceCache& operator=(const XmlResourceCache&) = delete;

    // False when the resource cannot be opened; a resource that does not
    // parse throws. With `store` the parsed root is kept for later calls.
    bool Load(const ResourceLocator& locator, RefCounterPtr<XmlNode>& out, bool store);
    // Drops the kept root of one resource, so that the next Load reads the
    // file again while every other root stays; false when none was kept.
    bool Forget(const ResourceLocator& locator);

    ResourceDataSource& GetDataSource() const { return m_dataSource; }

private:
    ResourceDataSource& m_dataSource;
    std::map<std::wstring, RefCounterPtr<XmlNode>> m_roots;
};

// The form in which the settings loaders receive the cache: a cell that the
// resource loader refills after every cache clearing.
struct XmlResourceCacheRef {
    XmlResourceCache* cache = nullptr;
};

} // namespace vux
