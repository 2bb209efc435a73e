#pragma once
// The game's language: languages offered, the standard one, the player's choice and the active one

#include "core/EventSource.h"
#include "core/FrameworkSingleton.h"
#include "core/LocaleEventSink.h"
#include "core/PersistLocale.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vux {

// The game's language: the languages offered, the standard one, whether the
// player may choose, and the committed (active) language. The resource loader
// holds the language in use; a temporary change moves only the loader's
// language until it is committed or reverted.
class Locale : public FrameworkSingleton {
public:
    static Locale& Instance();

    void Restore(impl::PersistLocale& persistence);
    void SetLanguage(const std::string& id, bool temporary);
    // Steps n places from the loader's language through the list, wrapping
    // both ways; the change is temporary.
    void StepLanguage(int n);
    void CommitLanguage(bool revert);
    void NotifyLanguageChanged(bool temporary);
    std::size_t GetLanguageIndex(const std::string& id) const;

    const std::string& GetActiveId() const { return m_activeId; }
    const std::wstring& GetActiveIdWide() const { return m_activeIdWide; }
    const std::string& GetStandardLanguage() const { return m_standardLanguage; }
    const std::vector<std::string>& GetLanguages() const { return m_languages; }
    bool IsChoiceEnabled() const { return m_choiceEnabled; }
    bool IsStored() const { return m_stored; }

    // Fired first: caches that must drop what they hold before others redraw.
    EventSourceT<LocaleEventSink>& GetCacheListeners() { return m_cacheListeners; }
    EventSourceT<LocaleEventSink>& GetListeners() { return m_listeners; }

private:
    void SetActiveId(const std::string& id);
    bool IsListed(const std::string& id) const;

    std::string m_activeId;
    std::wstring m_activeIdWide;
    std::string m_standardLanguage;
    std::vector<std::string> m_languages;
    bool m_choiceEnabled = false;
    bool m_stored = false;
    EventSourceT<LocaleEventSink> m_cacheListeners;
    EventSourceT<LocaleEventSink> m_listeners;
};

} // namespace vux
