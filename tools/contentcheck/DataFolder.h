#pragma once
// A data directory as the game reads it: its languages, and per language the data source, XML cache and text tables.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "core/TextResources.h"
#include "core/XmlNode.h"
#include "core/XmlResourceCache.h"

namespace ContentCheck {

class DataFolder {
public:
    // Reads the language list "framework/Screens/Language/Languages" (else the standard language).
    explicit DataFolder(std::wstring directory);
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::wstring& GetDirectory() const { return m_directory; }
    const std::vector<std::wstring>& GetLanguages() const { return m_languages; }
    // The languages a locator resolves differently in: all of them with "{lng}", else the first.
    std::vector<std::wstring> LanguagesOf(const std::wstring& locator) const;

    // Settings and layouts, read in the first language.
    vux::XmlResourceCacheRef& GetSettingsCache() { return m_settingsCache; }
    vux::ResourceDataSource& GetSource(const std::wstring& language);
    vux::ImageResourceAccess GetImageAccess(const std::wstring& language);
    vux::TextResources& GetTexts(const std::wstring& language);

    // The resource exists (loose or packed) in that language; false also for an invalid locator.
    bool Exists(const std::wstring& locator, const std::wstring& language);

private:
    struct Language {
        std::unique_ptr<vux::ResourceDataSource> Source;
        std::unique_ptr<vux::XmlResourceCache> Cache;
        std::unique_ptr<vux::TextResources> Texts;
    };
    Language& Get(const std::wstring& language);

    std::wstring m_directory;
    std::vector<std::wstring> m_languages;
    std::map<std::wstring, Language> m_byLanguage;
    vux::XmlResourceCacheRef m_settingsCache;
};

} // namespace ContentCheck
