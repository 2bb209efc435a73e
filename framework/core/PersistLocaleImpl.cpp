// The language configuration from settings and the active player's stored language choice
#include "core/PersistLocaleImpl.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerDataFile.h"
#include "core/PlayerManager.h"
#include "core/ResourceLoader.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/XmlNode.h"
#include "core/XmlTextChild.h"

#include <utility>

namespace vux {

namespace {

// Only spaces are trimmed; tabs and other blanks are kept.
std::string TrimBlanksNarrow(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

// For example, " EN, DE ,FR" gives "EN", "DE" and "FR". Empty text gives an empty list, and a
// trailing comma adds no entry because the loop stops when start reaches the end.
std::vector<std::string> ParseLanguageList(const std::string& text) {
    std::vector<std::string> languages;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            languages.push_back(TrimBlanksNarrow(text.substr(start)));
            break;
        }
        languages.push_back(TrimBlanksNarrow(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return languages;
}

void ReadLocaleConfiguration(const SettingsNode& node, std::vector<std::string>& languages,
                             std::string& standardLanguage, bool& choiceEnabled) {
    // The defaults are choice enabled, standard language "EN" and no languages.
    choiceEnabled = ReadSettingValue<bool>(node, L"Active", true);
    standardLanguage = NarrowString(node.GetValue(L"StandardLanguage", L"EN"));
    // A standard language given explicitly as an empty value also becomes "EN".
    if (standardLanguage.empty()) standardLanguage = "EN";
    languages = ParseLanguageList(NarrowString(node.GetValue(L"Languages", L"")));
}

// A missing or empty Language element counts as no stored choice, and id is left untouched.
bool ReadPlayerLanguage(const Player& player, std::string& id) {
    PlayerDataFile data(player, L"framework");
    const std::wstring text = data->GetChildText(L"Language", std::wstring());
    if (text.empty()) return false;
    id = NarrowString(text);
    return true;
}

void SavePlayerLanguage(const Player& player, const std::string& id) {
    PlayerDataFile data(player, L"framework");
    // The file is saved at once; an exception from Save propagates to the caller.
    SetChildElementText(*data.GetRoot(), L"Language", WidenString(id));
    data.Save();
}

namespace {

// As SavePlayerLanguage from an event: a choice that cannot be stored (a full
// disk) holds for the run and is logged; it never ends the program.
void KeepPlayerLanguage(const Player& player, const std::string& id) {
    try {
        SavePlayerLanguage(player, id);
    } catch (const Exception&) {
        // The exception has logged its reason.
        Log(LogWarning) << L"Language choice cannot be saved, it holds for this run: " << WidenString(id)
                        << L" Player: " << player.GetName();
    }
}

} // namespace

namespace impl {

// Registering with both sources requires Locale and PlayerManager to exist. The destructor removes
// both registrations.
PersistLocaleImpl::PersistLocaleImpl(std::wstring settingsPath) : m_settingsPath(std::move(settingsPath)) {
    Locale::Instance().GetListeners().AddEventSink(this);
    PlayerManager::Instance().AddEventSink(this);
}

PersistLocaleImpl::~PersistLocaleImpl() {
    // TryGet is used instead of Instance, so a singleton that is already gone is skipped.
    if (auto* locale = SingletonHolderT<Locale>::TryGet()) locale->GetListeners().RemoveEventSink(this);
    if (auto* players = SingletonHolderT<PlayerManager>::TryGet()) players->RemoveEventSink(this);
}

void PersistLocaleImpl::ReadConfiguration(std::vector<std::string>& languages, std::string& standardLanguage,
                                          bool& choiceEnabled) {
    RefCounterPtr<SettingsNode> node;
    LoadSettingsNode(ResourceLoader::Instance().GetXmlResourceCacheRef(), m_settingsPath, node);
    ReadLocaleConfiguration(*node, languages, standardLanguage, choiceEnabled);
}

bool PersistLocaleImpl::ReadStoredLanguage(std::string& id) {
    // This requires an active player, whose framework data file holds the choice.
    return ReadPlayerLanguage(*PlayerManager::Instance().GetActivePlayer(), id);
}

void PersistLocaleImpl::LanguageChanged(Locale& locale, bool temporary) {
    // Temporary previews are never stored; only committed changes reach the player's file.
    if (temporary) return;
    KeepPlayerLanguage(*PlayerManager::Instance().GetActivePlayer(), locale.GetActiveId());
}

void PersistLocaleImpl::ActivePlayerChanged(RefCounterPtr<Player> player, RefCounterPtr<Player> /*previous*/) {
    Locale& locale = Locale::Instance();
    // Without a player, or while choosing is disabled, the language stays as it is.
    if (!player || !locale.IsChoiceEnabled()) return;
    std::string id;
    // SetLanguage commits, and the commit's notification comes back to LanguageChanged, which
    // saves the resolved id to this player.
    if (ReadPlayerLanguage(*player, id)) locale.SetLanguage(id, false);
}

void PersistLocaleImpl::PlayerCreated(RefCounterPtr<Player> player) {
    // A new player starts with the language that is active now, stored in its own file.
    if (player) KeepPlayerLanguage(*player, Locale::Instance().GetActiveId());
}

} // namespace impl

} // namespace vux
