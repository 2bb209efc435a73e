#pragma once
// The user's player profiles: the stored list, the active player and compressed-data switch

#include "core/ApplicationDataStorage.h"
#include "core/EventSource.h"
#include "core/FrameworkSingleton.h"
#include "core/Guid.h"
#include "core/Player.h"
#include "core/PlayerManagerEventSink.h"
#include "core/RefCounter.h"

#include <map>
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

    // A damaged file never stops the game nor loses a player: bad entries are
    // skipped, and every player folder the list lacks that holds her name file
    // or her data is listed again (written at the next change), also when the
    // file is missing. An unreadable file is listed afresh from every player
    // folder, named by each folder's name file or else by what the damaged
    // text still names; it is set aside only once its successor is written,
    // and left alone for the run when it cannot be moved aside. A player named
    // by nothing gets a stand-in name, never stored as hers. Each with a log line.
    void Load();
    // Writes the list, unless it is the unreadable one left in place, and each
    // listed player's name file where it is missing.
    void Save();

    const RefCounterPtr<Player>& GetDefaultPlayer() const { return m_defaultPlayer; }
    const RefCounterPtr<Player>& GetActivePlayer() const { return m_activePlayer; }
    const PlayerList& GetPlayers() const { return m_players; }
    const Player& GetActivePlayerData() const { return m_activePlayer->GetPlayerData(); }

    bool IsCompressionEnabled() const { return m_compression; }
    void SetCompressionEnabled(bool enabled);

    void ApplicationDataLocationChanged(ApplicationDataStorage& storage) override;

private:
    // How Save may write PlayerManager.xml: over a good file; over an unreadable
    // one once it is set aside; not at all (unreadable and it cannot be moved).
    enum class ListFileState { Writable, DamagedInPlace, UnreadableInPlace };
    // Which player folders count when the list is made from the folders.
    enum class FolderChoice { Every, HoldingPlayerFiles };

    void LoadFromFile(const std::wstring& path);
    // False when the entry is refused (no valid id, or an id listed before) and skipped.
    bool AppendEntry(XmlNode& entry, const std::wstring& path);
    void AppendPlayer(RefCounterPtr<Player> player, const std::wstring& path);
    // Lists the players of the folders not listed yet, a folder without a name
    // file named by listNames where it can be; returns how many.
    int AppendPlayerFolders(const std::wstring& path, FolderChoice choice,
                            const std::map<Guid, std::wstring>& listNames);
    void RebuildFromFolders(const std::wstring& path, const std::map<Guid, std::wstring>& listNames);
    void WriteListFile(const std::wstring& path, const XmlNode& root);

    bool m_compression = false;
    ListFileState m_listFileState = ListFileState::Writable;
    RefCounterPtr<Player> m_defaultPlayer;
    RefCounterPtr<Player> m_activePlayer;
    PlayerList m_players;
};

std::wstring GetPlayerManagerFilePath();

} // namespace vux
