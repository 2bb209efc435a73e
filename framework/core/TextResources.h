#pragma once
// The text tables of one language, one per area, each built on first use

#include <map>
#include <memory>
#include <string>

#include "core/TextTable.h"

namespace vux {

class XmlNode;
class XmlResourceCache;

// The text tables of one language, one per area ("framework", "project",
// "levels"), each built on first use from "xml/text_<area>.xml".
class TextResources {
public:
    TextResources(const std::wstring& languageId, XmlResourceCache& cache);

    TextResources(const TextResources&) = delete;
    TextResources& operator=(const TextResources&) = delete;

    // Throws "Text resource language is not selected." without a language
    // and resource-not-found for a missing file.
    const TextTable& GetTable(const std::wstring& area);
    const TextTable& GetFrameworkTable();
    const TextTable& GetProjectTable();
    // Drops the built table of one area, so that its next use reads the file
    // again while every other table stays; false when none was built. A
    // reference to the dropped table is no longer valid.
    bool Forget(const std::wstring& area);

    const std::wstring& GetLanguageId() const { return m_languageId; }

private:
    void AddTexts(const XmlNode& element, const std::wstring& id, TextTable& table) const;

    std::wstring m_languageId;
    XmlResourceCache& m_cache;
    const TextTable* m_projectTable = nullptr;
    const TextTable* m_frameworkTable = nullptr;
    std::map<std::wstring, std::unique_ptr<TextTable>> m_tables;
};

} // namespace vux
