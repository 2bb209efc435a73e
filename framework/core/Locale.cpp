// Restoring, choosing, stepping through and committing the game's language
#include "core/Locale.h"

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/ResourceLoader.h"

namespace vux {

namespace {

void SetLoaderLanguage(const std::wstring& id) { ResourceLoader::Instance().SetLanguageId(id); }

std::wstring GetLoaderLanguage() { return ResourceLoader::Instance().GetLanguageId(); }

} // namespace

Locale& Locale::Instance() { return SingletonHolderT<Locale>::Instance(); }

// Restore reads the configuration before the stored choice, because whether the choice is honoured
// depends on m_choiceEnabled.
void Locale::Restore(impl::PersistLocale& persistence) {
    persistence.ReadConfiguration(m_languages, m_standardLanguage, m_choiceEnabled);

    std::string id;
    m_stored = persistence.ReadStoredLanguage(id);
    // A stored choice counts only while the player may choose; otherwise the standard language is
    // used.
    if (!m_stored || !m_choiceEnabled) id = m_standardLanguage;
    if (!IsListed(id)) {
        id = m_standardLanguage;
        // For example, with languages "DE,FR" and standard "EN", the result is "DE". With an empty
        // list the standard language is kept.
        if (!IsListed(id) && !m_languages.empty()) id = m_languages.front();
    }
    SetActiveId(id);
    SetLoaderLanguage(m_activeIdWide);
}

void Locale::SetLanguage(const std::string& id, bool temporary) {
    std::string chosen = id;
    // An unlisted id falls back to the active language, then to the first listed one. If both are
    // empty, the id is kept as given.
    if (!IsListed(chosen)) {
        if (!m_activeId.empty())
            chosen = m_activeId;
        else if (!m_languages.empty())
            chosen = m_languages.front();
    }
    // Only the loader's language changes here; m_activeId changes when CommitLanguage runs.
    SetLoaderLanguage(WidenString(chosen));
    if (temporary)
        NotifyLanguageChanged(true);
    else
        CommitLanguage(false);
}

void Locale::StepLanguage(int n) {
    if (m_languages.empty()) return;
    const auto size = static_cast<long long>(m_languages.size());
    // An unlisted loader language yields the index size. The double modulo wraps negative steps:
    // current 0, n -1, size 3 gives (-1 % 3 + 3) % 3 = 2.
    const auto current = static_cast<long long>(GetLanguageIndex(NarrowString(GetLoaderLanguage())));
    const long long next = ((current + n) % size + size) % size;
    SetLanguage(m_languages[static_cast<std::size_t>(next)], true);
}

void Locale::CommitLanguage(bool revert) {
    if (revert) {
        // Reverting sends the loader back to the committed language and tells listeners with the
        // temporary flag set.
        SetLoaderLanguage(m_activeIdWide);
        NotifyLanguageChanged(true);
        return;
    }
    const std::wstring inUse = GetLoaderLanguage();
    // A commit that changes nothing is silent. The first commit with no stored choice still
    // notifies, so listeners can store it.
    if (m_stored && inUse == m_activeIdWide) return;
    m_stored = true;
    m_activeIdWide = inUse;
    m_activeId = NarrowString(inUse);
    NotifyLanguageChanged(false);
}

void Locale::NotifyLanguageChanged(bool temporary) {
    Log(LogInfo) << L"Language changed." << L" Id: " << m_activeIdWide << L" Temporary: " << (temporary ? 1 : 0);
    // Cache listeners are told before the other listeners.
    m_cacheListeners.FireEvent(&LocaleEventSink::LanguageChanged, *this, temporary);
    m_listeners.FireEvent(&LocaleEventSink::LanguageChanged, *this, temporary);
}

std::size_t Locale::GetLanguageIndex(const std::string& id) const {
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i] == id) return i;
    }
    // The list size serves as the not-found index.
    return m_languages.size();
}

bool Locale::IsListed(const std::string& id) const { return GetLanguageIndex(id) < m_languages.size(); }

void Locale::SetActiveId(const std::string& id) {
    m_activeId = id;
    m_activeIdWide = WidenString(id);
}

} // namespace vux
