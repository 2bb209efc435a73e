#pragma once
// The user's player profiles: the stored list, the active player and compressed-data switch

#include "core/ApplicationDataStorage.h"
#include "core/EventSource.h"
#include "core/FrameworkSingleton.h"
#include "core/Guid.h"
#include "core/Player.h"
#include "core/PlayerManagerEventSink.h"
#include "core/RefCounter.h"

#include <string>
#include <vector>

namespace vux {

class XmlNode;

// The player profiles of this user: the list kept in "UserData/PlayerManager.xml",
// the active player and the switch for compressed player data. The built-in
// "Default" player is never listed or stored and is active until another is chosen.
class PlayerManager : public FrameworkSingleton,
                      public EventSourceT<PlayerManagerEventSink>,
                      public ApplicationDataStorageEventSink {
public:
    using PlayerList = std::vector<RefCounterPtr<Player>>;

    static PlayerManager& Instance();

    PlayerManager();
    ~PlayerManager() override;

    std::wstring GetUserDataFolder() const;

    bool FindPlayerByName(const std::wstring& name, RefCounterPtr<Player>& out) const;
    // Either criterion may be left out (null); a candidate matching either one is found.
    bool FindPlayer(const Guid* id, const std::wstring* name, RefCounterPtr<Player>& out) const;

    void CreatePlayer(const std::wstring& name, RefCounterPtr<Player>& out);
    void SetActivePlayer(const RefCounterPtr<Player>& player);
    void RemovePlayer(const RefCounterPtr<Player>& player);

    // A damaged file never stops the game: bad entries are skipped; an
    // unreadable file is moved aside and the list rebuilt from the players'
    // folders (each holds "Player.xml" naming its player) and saved; each
    // with a log line.
    void Load();
    void Save();

    const RefCounterPtr<Player>& GetDefaultPlayer() const { return m_defaultPlayer; }
    const RefCounterPtr<Player>& GetActivePlayer() const { return m_activePlayer; }
    const PlayerList& GetPlayers() const { return m_players; }
    const Player& GetActivePlayerData() const { return m_activePlayer->GetPlayerData(); }

    bool IsCompressionEnabled() const { return m_compression; }
    void SetCompressionEnabled(bool enabled);

    void ApplicationDataLocationChanged(ApplicationDataStorage& storage) override;

private:
    void LoadFromFile(const std::wstring& path);
    void AppendEntry(XmlNode& entry, const std::wstring& path);
    void RebuildFromFolders(const std::wstring& path);

    bool m_compression = false;
    RefCounterPtr<Player> m_defaultPlayer;
    RefCounterPtr<Player> m_activePlayer;
    PlayerList m_players;
};

std::wstring GetPlayerManagerFilePath();

} // namespace vux
