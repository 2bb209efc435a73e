// Finding settings elements in the cached settings files, layering them and applying type defaults
#include "core/SettingsLoader.h"

#include "core/Exception.h"
#include "core/ResourceLoader.h"
#include "core/ResourceLocator.h"
#include "core/XmlResourceCache.h"

namespace vux {

namespace {

const wchar_t kFrameworkRoot[] = L"framework";

// "project/ui/button" gives head "project" and tail "ui/button"; a path without '/' gives an empty
// tail.
void SplitHead(const std::wstring& path, std::wstring& head, std::wstring& tail) {
    const std::size_t slash = path.find(L'/');
    head = path.substr(0, slash);
    tail = slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

// Separating a missing file from a missing element lets LoadSettingsNode raise a different error
// for each.
enum class Lookup { Found, NoFile, NoElement };

// A cell whose cache pointer was never set raises an invalid-call error instead of being
// dereferenced.
XmlResourceCache& CacheOf(XmlResourceCacheRef& cell) {
    if (cell.cache == nullptr) {
        RaiseInvalidCall(L"SettingsLoader(XmlResourceCacheRef)");
    }
    return *cell.cache;
}

// The head names the file "xml/<head>.xml", whose root element must carry the same name; the tail
// is the child path inside it. locatorText is set before loading, so callers can name the file
// even when it is missing.
Lookup FindSettingsElement(XmlResourceCacheRef& cell, const std::wstring& path, RefCounterPtr<XmlNode>& out,
                           std::wstring& locatorText) {
    std::wstring head;
    std::wstring rest;
    SplitHead(path, head, rest);
    const ResourceLocator locator(L"xml/" + head + L".xml");
    locatorText = locator.GetText();
    RefCounterPtr<XmlNode> root;
    if (!CacheOf(cell).Load(locator, root, true)) {
        return Lookup::NoFile;
    }
    if (root->GetName() != head || !root->GetChild(rest, out)) {
        return Lookup::NoElement;
    }
    return Lookup::Found;
}

// A missing file or element is not an error here; the node simply gets no extra layer.
bool TryAppendLayer(XmlResourceCacheRef& cell, const std::wstring& path, SettingsNode& node) {
    RefCounterPtr<XmlNode> element;
    std::wstring locatorText;
    if (FindSettingsElement(cell, path, element, locatorText) != Lookup::Found) {
        return false;
    }
    node.AppendLayer(element);
    return true;
}

} // namespace

// Unlike the Try variant, a failed lookup throws, and the error names either the missing resource
// or the missing element.
void LoadSettingsNode(XmlResourceCacheRef& cache, const std::wstring& path, RefCounterPtr<SettingsNode>& out) {
    RefCounterPtr<XmlNode> element;
    std::wstring locatorText;
    switch (FindSettingsElement(cache, path, element, locatorText)) {
    case Lookup::NoFile:
        RaiseResourceNotFound(locatorText);
    case Lookup::NoElement:
        throw Exception(L"Cannot find XML node \"" + path + L"\" in XML resource \"" + locatorText + L"\".");
    case Lookup::Found:
        break;
    }
    // A node built this way has no parent and holds a single layer, the element that was found.
    out = RefCounterPtr<SettingsNode>(new SettingsNode(nullptr, {element}));
}

RefCounterPtr<SettingsNode> LoadSettingsNode(const std::wstring& path) {
    RefCounterPtr<SettingsNode> node;
    LoadSettingsNode(ResourceLoader::Instance().GetXmlResourceCacheRef(), path, node);
    return node;
}

bool TryLoadSettingsNode(XmlResourceCacheRef& cache, const std::wstring& path, RefCounterPtr<SettingsNode>& out) {
    RefCounterPtr<XmlNode> element;
    std::wstring locatorText;
    if (FindSettingsElement(cache, path, element, locatorText) != Lookup::Found) {
        return false;
    }
    out = RefCounterPtr<SettingsNode>(new SettingsNode(nullptr, {element}));
    return true;
}

bool TryLoadSettingsNode(const std::wstring& path, RefCounterPtr<SettingsNode>& out) {
    return TryLoadSettingsNode(ResourceLoader::Instance().GetXmlResourceCacheRef(), path, out);
}

// A missing file or element gives an empty SettingsNode, so callers can read defaults without a
// check.
RefCounterPtr<SettingsNode> GetSettingsRoot(XmlResourceCacheRef& cache, const std::wstring& path) {
    RefCounterPtr<SettingsNode> node;
    if (!TryLoadSettingsNode(cache, path, node)) {
        node = RefCounterPtr<SettingsNode>(new SettingsNode());
    }
    return node;
}

RefCounterPtr<SettingsNode> GetSettingsRoot(const std::wstring& path) {
    return GetSettingsRoot(ResourceLoader::Instance().GetXmlResourceCacheRef(), path);
}

RefCounterPtr<SettingsNode> GetProjectSettings() { return GetSettingsRoot(L"project"); }

RefCounterPtr<SettingsNode> GetFrameworkSettings() { return GetSettingsRoot(kFrameworkRoot); }

// Layers are appended in falling priority: the element, then "<root>/<typeName>", then
// "framework/<typeName>". For "game/hud/score" with "Label" that is game.xml's hud/score, then
// game.xml's Label, then framework.xml's Label. Missing type layers are skipped.
void LoadLayoutNode(XmlResourceCacheRef& cache, const std::wstring& path, const std::wstring& typeName,
                    RefCounterPtr<SettingsNode>& out) {
    RefCounterPtr<SettingsNode> node;
    LoadSettingsNode(cache, path, node);
    std::wstring root;
    std::wstring rest;
    SplitHead(path, root, rest);
    TryAppendLayer(cache, root + L"/" + typeName, *node);
    // When the root already is "framework" its type layer was appended by the previous call, so it
    // is not added twice.
    if (root != kFrameworkRoot) {
        TryAppendLayer(cache, std::wstring(kFrameworkRoot) + L"/" + typeName, *node);
    }
    out = node;
}

RefCounterPtr<SettingsNode> LoadLayoutNode(const std::wstring& path, const std::wstring& typeName) {
    RefCounterPtr<SettingsNode> node;
    LoadLayoutNode(ResourceLoader::Instance().GetXmlResourceCacheRef(), path, typeName, node);
    return node;
}

// The type is the next-to-last segment of the first layer's path: for "project/Button/ok" the last
// '/' sits at 14 and the one before it at 7, giving "Button" and root "project".
void ApplyTypeDefaults(XmlResourceCacheRef& cache, SettingsNode& node) {
    RefCounterPtr<XmlNode> first;
    if (!node.GetFirstLayer(first)) {
        return;
    }
    const std::wstring path = first->GetPath();
    const std::size_t last = path.find_last_of(L'/');
    // A path with no '/', or whose only final '/' comes first, has no type segment, so nothing is
    // appended.
    if (last == std::wstring::npos || last == 0) {
        return;
    }
    const std::size_t previous = path.find_last_of(L'/', last - 1);
    const std::wstring type = path.substr(previous == std::wstring::npos ? 0 : previous + 1,
                                          previous == std::wstring::npos ? last : last - previous - 1);
    std::wstring root;
    std::wstring rest;
    SplitHead(path, root, rest);

    RefCounterPtr<XmlNode> group;
    RefCounterPtr<XmlNode> groupDefaults;
    // The defaults found under the first layer's parent come before the file-level type defaults,
    // so they take priority.
    if (first->GetParent(group) && group->GetChild(type, groupDefaults)) {
        node.AppendLayer(groupDefaults);
    }
    TryAppendLayer(cache, root + L"/" + type, node);
    if (root != kFrameworkRoot) {
        TryAppendLayer(cache, std::wstring(kFrameworkRoot) + L"/" + type, node);
    }
}

// Uses the loader's current cache cell, fetched fresh on each call.
void ApplyTypeDefaults(SettingsNode& node) {
    ApplyTypeDefaults(ResourceLoader::Instance().GetXmlResourceCacheRef(), node);
}

} // namespace vux
