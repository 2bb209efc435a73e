// Building a language's text tables from "xml/text_<area>.xml" on first use
#include "core/TextResources.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ResourceLocator.h"
#include "core/XmlNode.h"
#include "core/XmlResourceCache.h"

namespace vux {

TextResources::TextResources(const std::wstring& languageId, XmlResourceCache& cache)
    : m_languageId(languageId), m_cache(cache) {}

const TextTable& TextResources::GetTable(const std::wstring& area) {
    if (m_languageId.empty()) {
        throw Exception(L"Text resource language is not selected.");
    }
    // The key is lower-cased, so "Levels" and "levels" share one table, but the file name is built
    // from the area as given.
    const std::wstring key = ToLowerWide(area);
    const auto existing = m_tables.find(key);
    if (existing != m_tables.end()) {
        return *existing->second;
    }
    const ResourceLocator locator(L"xml/text_" + area + L".xml");
    RefCounterPtr<XmlNode> root;
    // Text files are read once per language into tables; caching the
    // documents as well would only hold memory.
    if (!m_cache.Load(locator, root, false)) {
        RaiseResourceNotFound(locator.GetText());
    }
    auto table = std::make_unique<TextTable>();
    AddTexts(*root, std::wstring(), *table);
    // The map owns each table through a unique_ptr, so returned references stay valid until Forget
    // drops that area.
    return *m_tables.emplace(key, std::move(table)).first->second;
}

const TextTable& TextResources::GetFrameworkTable() {
    if (m_frameworkTable == nullptr) {
        // The pointer spares later calls the lower-casing and the map lookup.
        m_frameworkTable = &GetTable(L"framework");
    }
    return *m_frameworkTable;
}

const TextTable& TextResources::GetProjectTable() {
    if (m_projectTable == nullptr) {
        m_projectTable = &GetTable(L"project");
    }
    return *m_projectTable;
}

bool TextResources::Forget(const std::wstring& area) {
    const auto existing = m_tables.find(ToLowerWide(area));
    if (existing == m_tables.end()) {
        return false;
    }
    // Cached pointers to the dropped table are cleared, so the next GetFrameworkTable or
    // GetProjectTable rebuilds the table instead of returning a dangling pointer.
    if (m_projectTable == existing->second.get()) {
        m_projectTable = nullptr;
    }
    if (m_frameworkTable == existing->second.get()) {
        m_frameworkTable = nullptr;
    }
    m_tables.erase(existing);
    return true;
}

// The root's own name is not part of any id, since the root is entered with an empty id. Example:
// with language "en", <Menu><Play><en>Play</en></Play></Menu> under the root gives the ids "Menu",
// then "Menu/Play", and the en child stores table["Menu/Play"] = "Play". A repeated id overwrites
// the earlier text.
void TextResources::AddTexts(const XmlNode& element, const std::wstring& id, TextTable& table) const {
    if (!element.HasOnlyElementChildren()) {
        table[id] = element.GetText();
        return;
    }
    for (RefCounterPtr<XmlNode> child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::wstring name = child->GetName();
        if (name == m_languageId) {
            table[id] = child->GetText();
        } else {
            AddTexts(*child, id.empty() ? name : id + L"/" + name, table);
        }
    }
}

} // namespace vux
