// Opening a data directory's resources and texts per language, the way the resource loader does.

#include "DataFolder.h"

#include <utility>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/PersistLocaleImpl.h"
#include "core/ResourceLocator.h"
#include "core/SettingsLoader.h"

namespace ContentCheck {

DataFolder::DataFolder(std::wstring directory) : m_directory(std::move(directory)) {
    // Data authored on a case-insensitive system is found here as the game finds it.
    vux::FileSystem::Instance().SetCaseInsensitiveRoot(m_directory);
    // The language list is not known yet, so the settings are first read through the "EN" cache;
    // after that the first listed language takes over, and the "EN" entry stays loaded.
    m_settingsCache.cache = Get(L"EN").Cache.get();
    std::vector<std::string> languages;
    std::string standard;
    bool choice = true;
    vux::ReadLocaleConfiguration(*vux::GetSettingsRoot(m_settingsCache, L"framework/Screens/Language"), languages,
                                 standard, choice);
    // With no list the standard language is used, so m_languages always has at least one entry and
    // front() is always valid.
    if (languages.empty()) languages.push_back(standard);
    for (const std::string& language : languages) m_languages.push_back(vux::WidenString(language));
    m_settingsCache.cache = Get(m_languages.front()).Cache.get();
}

std::vector<std::wstring> DataFolder::LanguagesOf(const std::wstring& locator) const {
    if (locator.find(L"{lng}") != std::wstring::npos) return m_languages;
    return {m_languages.front()};
}

// Creates a language's source, cache and text tables on first use, in that order, because each one
// is built on the one before; the members are destroyed in the reverse order, and std::map keeps
// the entry in place.
DataFolder::Language& DataFolder::Get(const std::wstring& language) {
    Language& entry = m_byLanguage[language];
    if (!entry.Source) {
        entry.Source = std::make_unique<vux::ResourceDataSource>(language, m_directory);
        entry.Cache = std::make_unique<vux::XmlResourceCache>(*entry.Source);
        entry.Texts = std::make_unique<vux::TextResources>(language, *entry.Cache);
    }
    return entry;
}

vux::ResourceDataSource& DataFolder::GetSource(const std::wstring& language) { return *Get(language).Source; }

vux::ImageResourceAccess DataFolder::GetImageAccess(const std::wstring& language) {
    return vux::ImageResourceAccess{language, &GetSource(language)};
}

vux::TextResources& DataFolder::GetTexts(const std::wstring& language) { return *Get(language).Texts; }

// Every failure to open counts as absent: an invalid locator, a thrown framework exception, or an
// open that yields no stream.
bool DataFolder::Exists(const std::wstring& locator, const std::wstring& language) {
    if (!vux::IsValidLocatorText(locator)) return false;
    try {
        vux::RefCounterPtr<vux::InputStream> stream;
        return GetSource(language).Open(locator, stream) && stream;
    } catch (const vux::Exception&) {
        return false;
    }
}

} // namespace ContentCheck
