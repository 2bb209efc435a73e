#include "core/TextResources.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/ResourceLocator.h"
#include "core/XmlNode.h"
#include "core/XmlResourceCache.h"

namespace vux {

TextResources::TextResources(const std::wstring& languageId, XmlResourceCache& cache)
    : languageId_(languageId), cache_(cache) {}

const TextTable& TextResources::GetTable(const std::wstring& area) {
    if (languageId_.empty()) {
        throw Exception(L"Text resource language is not selected.");
    }
    const std::wstring key = ToLowerWide(area);
    const auto existing = tables_.find(key);
    if (existing != tables_.end()) {
        return *existing->second;
    }
    const ResourceLocator locator(L"xml/text_" + area + L".xml");
    RefCounterPtr<XmlNode> root;
    // Text files are read once per language into tables; caching the
    // documents as well would only hold memory.
    if (!cache_.Load(locator, root, false)) {
        RaiseResourceNotFound(locator.GetText());
    }
    auto table = std::make_unique<TextTable>();
    AddTexts(*root, std::wstring(), *table);
    return *tables_.emplace(key, std::move(table)).first->second;
}

const TextTable& TextResources::GetFrameworkTable() {
    if (frameworkTable_ == nullptr) {
        frameworkTable_ = &GetTable(L"framework");
    }
    return *frameworkTable_;
}

const TextTable& TextResources::GetProjectTable() {
    if (projectTable_ == nullptr) {
        projectTable_ = &GetTable(L"project");
    }
    return *projectTable_;
}

void TextResources::AddTexts(const XmlNode& element, const std::wstring& id, TextTable& table) const {
    if (!element.HasOnlyElementChildren()) {
        table[id] = element.GetText();
        return;
    }
    for (RefCounterPtr<XmlNode> child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::wstring name = child->GetName();
        if (name == languageId_) {
            table[id] = child->GetText();
        } else {
            AddTexts(*child, id.empty() ? name : id + L"/" + name, table);
        }
    }
}

} // namespace vux
