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

    // A damaged file never stops the game nor loses a player: bad entries are
    // skipped and every player folder the list lacks, or all when the file is
    // missing (each holds "Player.xml" naming its player), is listed again
    // (written at the next change); an unreadable file is moved aside and
    // the list rebuilt from the players' folders and saved; one that cannot be
    // moved aside is left alone for the run, the players listed from their
    // folders. Each with a log line.
    void Load();
    // Writes the list, unless it is the unreadable one left in place.
    void Save();

    const RefCounterPtr<Player>& GetDefaultPlayer() const { return m_defaultPlayer; }
    const RefCounterPtr<Player>& GetActivePlayer() const { return m_activePlayer; }
    const PlayerList& GetPlayers() const { return m_players; }
    const Player& GetActivePlayerData() const { return m_activePlayer->GetPlayerData(); }

    bool IsCompressionEnabled() const { return m_compression; }
    void SetCompressionEnabled(bool enabled);

    void ApplicationDataLocationChanged(ApplicationDataStorage& storage) override;

private:
    // Whether Save may write PlayerManager.xml.
    enum class ListFileState { Writable, UnreadableInPlace };
    // Which player folders count when the list is made from the folders.
    enum class FolderChoice { Every, WithPlayerFile };

    void LoadFromFile(const std::wstring& path);
    void AppendEntry(XmlNode& entry, const std::wstring& path);
    // Lists the players of the folders not listed yet; returns how many.
    int AppendPlayerFolders(const std::wstring& path, FolderChoice choice);
    void RebuildFromFolders(const std::wstring& path);

    bool m_compression = false;
    ListFileState m_listFileState = ListFileState::Writable;
    RefCounterPtr<Player> m_defaultPlayer;
    RefCounterPtr<Player> m_activePlayer;
    PlayerList m_players;
};

std::wstring GetPlayerManagerFilePath();

} // namespace vux
