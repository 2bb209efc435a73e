#pragma once
// Reads the language configuration from settings and keeps each player's language choice

#include "core/Locale.h"
#include "core/LocaleEventSink.h"
#include "core/PersistLocale.h"
#include "core/Player.h"
#include "core/PlayerManagerEventSink.h"

#include <string>
#include <vector>

namespace vux {

class SettingsNode;

namespace impl {

// Reads the language configuration from a settings node ("Active",
// "StandardLanguage", "Languages") and keeps each player's choice in the
// player's "framework" data, switching the language with the active player.
// With the choice disabled, stored languages are never applied.
class PersistLocaleImpl : public PersistLocale, public LocaleEventSink, public PlayerManagerEventSink {
public:
    explicit PersistLocaleImpl(std::wstring settingsPath);
    ~PersistLocaleImpl() override;
    PersistLocaleImpl(const PersistLocaleImpl&) = delete;
    PersistLocaleImpl& operator=(const PersistLocaleImpl&) = delete;

    void ReadConfiguration(std::vector<std::string>& languages, std::string& standardLanguage,
                           bool& choiceEnabled) override;
    bool ReadStoredLanguage(std::string& id) override;

    void LanguageChanged(Locale& locale, bool temporary) override;
    void ActivePlayerChanged(RefCounterPtr<Player> player, RefCounterPtr<Player> previous) override;
    void PlayerCreated(RefCounterPtr<Player> player) override;

private:
    std::wstring m_settingsPath;
};

} // namespace impl

void ReadLocaleConfiguration(const SettingsNode& node, std::vector<std::string>& languages,
                             std::string& standardLanguage, bool& choiceEnabled);
// Cut at every ","; pieces are trimmed of blanks and kept even when empty,
// except after a final ",".
std::vector<std::string> ParseLanguageList(const std::string& text);

bool ReadPlayerLanguage(const Player& player, std::string& id);
void SavePlayerLanguage(const Player& player, const std::string& id);

} // namespace vux
