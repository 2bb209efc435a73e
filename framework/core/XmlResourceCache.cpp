#include "core/XmlResourceCache.h"

#include "core/ResourceDataSource.h"
#include "core/ResourceLocator.h"
#include "core/Stream.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"

namespace vux {

XmlResourceCache::XmlResourceCache(ResourceDataSource& dataSource) : dataSource_(dataSource) {}

bool XmlResourceCache::Load(const ResourceLocator& locator, RefCounterPtr<XmlNode>& out, bool store) {
    const auto cached = roots_.find(locator.GetLowerText());
    if (cached != roots_.end()) {
        out = cached->second;
        return true;
    }
    RefCounterPtr<InputStream> stream;
    if (!dataSource_.Open(locator.GetText(), stream)) {
        return false;
    }
    RefCounterPtr<XmlNode> root;
    XmlFactory::LoadFromStream(*stream, root);
    if (store) {
        roots_[locator.GetLowerText()] = root;
    }
    out = root;
    return true;
}

} // namespace vux
