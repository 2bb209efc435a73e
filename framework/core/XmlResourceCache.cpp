// Loading XML resources through the data source, keeping parsed roots when asked
#include "core/XmlResourceCache.h"

#include "core/ResourceDataSource.h"
#include "core/ResourceLocator.h"
#include "core/Stream.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"

namespace vux {

XmlResourceCache::XmlResourceCache(ResourceDataSource& dataSource) : m_dataSource(dataSource) {}

// The key is the lower-case text, so locators differing only in case share one entry, while the
// data source is opened with the original text. A kept root is returned even when `store` is
// false.
bool XmlResourceCache::Load(const ResourceLocator& locator, RefCounterPtr<XmlNode>& out, bool store) {
    const auto cached = m_roots.find(locator.GetLowerText());
    if (cached != m_roots.end()) {
        out = cached->second;
        return true;
    }
    RefCounterPtr<InputStream> stream;
    if (!m_dataSource.Open(locator.GetText(), stream)) {
        return false;
    }
    RefCounterPtr<XmlNode> root;
    // A parse failure throws from here, before anything is kept.
    XmlFactory::LoadFromStream(*stream, root);
    if (store) {
        // The kept handle holds the whole document alive until Forget or the cache's end.
        m_roots[locator.GetLowerText()] = root;
    }
    out = root;
    return true;
}

bool XmlResourceCache::Forget(const ResourceLocator& locator) { return m_roots.erase(locator.GetLowerText()) > 0; }

} // namespace vux
