// The player list: lookups, creating, activating and removing players, PlayerManager.xml
#include "core/PlayerManager.h"

#include "core/Conversions.h"
#include "core/DamagedFileKeeper.h"
#include "core/DirectoryEnumerator.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerNameScan.h"
#include "core/SafeFileWriter.h"
#include "core/StreamUtil.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "core/XmlTextChild.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

namespace vux {

namespace {

const wchar_t kPlayersFileName[] = L"/PlayerManager.xml";
// Each player's folder names its player in this file (root "Player", with
// "Id" and "Name" as in the list), so that a damaged list can be rebuilt.
const wchar_t kPlayerFileName[] = L"/Player.xml";

std::wstring CleanPlayerName(const std::wstring& name);

Guid ReadGuidChild(XmlNode& element, const std::wstring& child, const Guid& defaultValue) {
    bool missing = false;
    const std::wstring text = element.GetChildText(child, std::wstring(), &missing);
    Guid id = defaultValue;
    if (missing || !GuidFactory::Instance().Parse(text, id)) return defaultValue;
    return id;
}

RefCounterPtr<Player> ReadPlayerEntry(XmlNode& element) {
    const Guid id = ReadGuidChild(element, L"Id", Guid{});
    if (id.IsZero()) element.RaiseMissingChild(L"Id");
    // Cleaned as a new name is (character references can still bring blanks at
    // the ends), so that saving and reading again gives the same name. An empty
    // name is given one by AppendEntry: the player and its folder stay.
    return RefCounterPtr<Player>(new Player(id, CleanPlayerName(element.GetChildText(L"Name", std::wstring()))));
}

// A stand-in name is stored as no name: read back, the player gets a stand-in
// again, and her own name can still come from her folder or a kept list.
void WritePlayerEntry(XmlNode& entry, const Player& player) {
    SetChildElementText(entry, L"Id", GuidToString(player.GetId()));
    SetChildElementText(entry, L"Name", player.HasStandInName() ? std::wstring() : player.GetName());
}

bool IsNameBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// The name as the players file gives it back: the XML reader drops blanks at
// both ends and folds every run of blanks inside into one space.
std::wstring CleanPlayerName(const std::wstring& name) {
    std::wstring clean;
    bool blank = false;
    for (wchar_t c : name) {
        if (IsNameBlank(c)) {
            blank = !clean.empty();
            continue;
        }
        if (blank) clean += L' ';
        blank = false;
        clean += c;
    }
    return clean;
}

// A character that cannot be stored as UTF-8 or shown: a surrogate, a value
// above U+10FFFF or a control character; 0 when there is none.
wchar_t FindInvalidNameCharacter(const std::wstring& name) {
    for (wchar_t c : name) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code < 0x20 || code == 0x7F || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return c;
    }
    return 0;
}

std::wstring Describe(const Player& player) {
    return L" Name: " + player.GetName() + L" Id: " + GuidToString(player.GetId());
}

// The player's folder as the player data layer names it (that layer asks the
// manager, which may still be under construction here).
std::wstring PlayerFolder(const std::wstring& userData, const Guid& id) { return userData + L"/" + GuidToString(id); }

// Writes the player's own file when it is missing; a failure costs only the
// rebuild of a damaged list, so it is logged and play goes on.
void EnsurePlayerFile(const std::wstring& userData, const Player& player, bool createFolder) {
    // A stand-in would stand for good where her own name may still be found.
    if (player.HasStandInName()) return;
    const std::wstring folder = PlayerFolder(userData, player.GetId());
    FileSystem& files = FileSystem::Instance();
    if (files.Exists(folder + kPlayerFileName)) return;
    if (!createFolder && !(files.Exists(folder) && files.IsDirectory(folder))) return;
    try {
        RefCounterPtr<XmlNode> root;
        XmlFactory::CreateDocument(L"Player", root);
        WritePlayerEntry(*root, player);
        files.CreateDirectories(folder);
        XmlFactory::SaveToFile(folder + kPlayerFileName, *root);
    } catch (const Exception&) {
        Log(LogWarning) << L"Player file cannot be written in " << folder << Describe(player);
    }
}

// The whole file as bytes; empty when there is none or it cannot be read.
std::string ReadFileText(const std::wstring& path) {
    std::string text;
    return ReadWholeFile(path, text) ? text : std::string();
}

// The names a damaged list's text still gives, by id.
std::map<Guid, std::wstring> ScanNames(const std::string& text) {
    std::map<Guid, std::wstring> names;
    for (const ScannedPlayerName& found : ScanPlayerNames(text)) {
        const std::wstring name = CleanPlayerName(found.name);
        if (!name.empty() && !FindInvalidNameCharacter(name)) names.emplace(found.id, name);
    }
    return names;
}

// The name a player's folder gives in its name file; empty when the file is
// missing or no name can be read from it. A file that does not parse is set
// aside (its name, when whole, still read from its text).
std::wstring ReadFolderName(const std::wstring& folder, const Guid& id) {
    const std::wstring path = folder + kPlayerFileName;
    FileSystem& files = FileSystem::Instance();
    if (!files.Exists(path)) return std::wstring();
    try {
        RefCounterPtr<XmlNode> root;
        XmlFactory::LoadFromFile(path, root);
        return CleanPlayerName(root->GetChildText(L"Name", std::wstring()));
    } catch (const Exception&) {
    }
    const std::map<Guid, std::wstring> scanned = ScanNames(ReadFileText(path));
    const auto found = scanned.find(id);
    const std::wstring name = found == scanned.end() ? std::wstring() : found->second;
    try {
        const std::wstring aside = SetDamagedFileAside(path);
        Log(LogError) << L"Player file cannot be read and is kept as " << aside;
    } catch (const Exception& e) {
        Log(LogError) << L"Player file cannot be read nor set aside, so it stays as it is: " << path << L" ("
                      << e.GetMessage() << L")";
    }
    return name;
}

// A folder of the user data folder named by a player's id (the default player's excepted).
bool ParsePlayerFolderName(const DirectoryEntry& entry, Guid& id) {
    return entry.isDirectory && ParseGuidText(entry.name, id) && !id.IsZero() && GuidToString(id) == entry.name;
}

// Whether a player folder holds anything of its player: her name file, or her
// data (saved states, high scores, choices; also their kept damaged copies).
bool HoldsPlayerFiles(const std::wstring& folder) {
    if (FileSystem::Instance().Exists(folder + kPlayerFileName)) return true;
    try {
        RefCounterPtr<DirectoryEnumerator> enumerator;
        FileSystem::Instance().EnumerateDirectory(folder, enumerator);
        RefCounterPtr<DirectoryEntry> entry;
        while (enumerator->Next(entry)) {
            const std::wstring& name = entry->name;
            const std::size_t at = name.find(L".dat");
            if (!entry->isDirectory && at != std::wstring::npos && at > 0 &&
                (at + 4 == name.size() || name[at + 4] == L'.'))
                return true;
        }
    } catch (const Exception&) {
        // Logged by the exception; a folder that cannot be read is listed, as nothing shows it is empty.
        return true;
    }
    return false;
}

// The player of a player folder: the name from its name file, else from the
// names a damaged or kept list still gives, else a stand-in.
RefCounterPtr<Player> ReadPlayerFolder(const DirectoryEntry& entry, const Guid& id,
                                       const std::map<Guid, std::wstring>& listNames) {
    std::wstring name = ReadFolderName(entry.fullPath, id);
    if (name.empty()) {
        const auto found = listNames.find(id);
        if (found != listNames.end()) name = found->second;
    }
    if (!name.empty()) return RefCounterPtr<Player>(new Player(id, name));
    Log(LogWarning) << L"Player folder without a readable name: " << entry.fullPath;
    return RefCounterPtr<Player>(new Player(id, name, PlayerNameKind::StandIn));
}

} // namespace

std::wstring GetPlayerManagerFilePath() { return PlayerManager::Instance().GetUserDataFolder() + kPlayersFileName; }

PlayerManager& PlayerManager::Instance() { return SingletonHolderT<PlayerManager>::Instance(); }

PlayerManager::PlayerManager() : m_defaultPlayer(new Player(Guid{}, L"Default")), m_activePlayer(m_defaultPlayer) {
    Load();
    Log(LogInfo) << L"Active player: " << m_activePlayer->GetName() << L" Id: "
                 << GuidToString(m_activePlayer->GetId());
    ApplicationDataStorage::Instance().AddEventSink(this);
}

PlayerManager::~PlayerManager() {
    if (auto* storage = SingletonHolderT<ApplicationDataStorage>::TryGet()) storage->RemoveEventSink(this);
}

std::wstring PlayerManager::GetUserDataFolder() const {
    return ApplicationDataStorage::Instance().GetPath(L"UserData");
}

void PlayerManager::SetCompressionEnabled(bool enabled) {
    m_compression = enabled;
    Log(LogInfo) << L"Player data compression changed: " << enabled;
}

void PlayerManager::ApplicationDataLocationChanged(ApplicationDataStorage& /*storage*/) {
    Load();
    FireEvent(&PlayerManagerEventSink::PlayerListReloaded);
}

bool PlayerManager::FindPlayerByName(const std::wstring& name, RefCounterPtr<Player>& out) const {
    if (name.empty()) return false;
    return FindPlayer(nullptr, &name, out);
}

bool PlayerManager::FindPlayer(const Guid* id, const std::wstring* name, RefCounterPtr<Player>& out) const {
    if (!id && !name) return false;
    const std::wstring lowerName = name ? ToLowerWide(*name) : std::wstring();
    auto matches = [&](const RefCounterPtr<Player>& candidate) {
        if (id && *id == candidate->GetId()) return true;
        return name && lowerName == ToLowerWide(candidate->GetName());
    };
    for (const auto& player : m_players) {
        if (matches(player)) {
            out = player;
            return true;
        }
    }
    if (matches(m_defaultPlayer)) {
        out = m_defaultPlayer;
        return true;
    }
    return false;
}

void PlayerManager::CreatePlayer(const std::wstring& requestedName, RefCounterPtr<Player>& out) {
    // Stored exactly as it will read back, so that a restart finds the same name.
    const std::wstring name = CleanPlayerName(requestedName);
    if (name.empty()) {
        ThrowException(std::wstring(L"Error creating new player. The name is empty."));
    }
    if (const wchar_t invalid = FindInvalidNameCharacter(name)) {
        std::wostringstream message;
        message << L"Error creating new player. The name holds a character that cannot be stored (code "
                << static_cast<std::uint32_t>(invalid) << L").";
        ThrowException(message);
    }
    RefCounterPtr<Player> existing;
    if (FindPlayerByName(name, existing)) {
        std::wostringstream message;
        message << L"Error creating new player. Player with specified name already exist. Name = \"" << name << L"\".";
        ThrowException(message);
    }
    Guid id{};
    GuidFactory::Instance().Create(id);
    RefCounterPtr<Player> player(new Player(id, name));
    out = player;
    m_players.push_back(player);
    Log(LogInfo) << L"New player created." << Describe(*player);
    Save();
    FireEvent(&PlayerManagerEventSink::PlayerCreated, player);
}

void PlayerManager::SetActivePlayer(const RefCounterPtr<Player>& player) {
    if (!player || player == m_activePlayer) return;
    const RefCounterPtr<Player> previous = m_activePlayer;
    m_activePlayer = player;
    Log(LogInfo) << L"Active player changed." << Describe(*player);
    Save();
    FireEvent(&PlayerManagerEventSink::ActivePlayerChanged, player, previous);
}

void PlayerManager::RemovePlayer(const RefCounterPtr<Player>& player) {
    if (!player || player->IsDefault()) {
        std::wostringstream message;
        message << L"Error removing player. Default player can not be removed.";
        ThrowException(message);
    }
    const RefCounterPtr<Player> removed = player;
    if (removed == m_activePlayer) SetActivePlayer(m_defaultPlayer);
    for (auto it = m_players.begin(); it != m_players.end(); ++it) {
        if (*it == removed) {
            m_players.erase(it);
            break;
        }
    }
    RemovePlayerFolder(*removed);
    Log(LogInfo) << L"Player removed." << Describe(*removed);
    Save();
    FireEvent(&PlayerManagerEventSink::PlayerRemoved, removed);
}

void PlayerManager::Load() {
    m_players.clear();
    m_activePlayer = m_defaultPlayer;
    m_listFileState = ListFileState::Writable;

    const std::wstring path = GetUserDataFolder() + kPlayersFileName;
    FileSystem& files = FileSystem::Instance();
    if (files.Exists(path)) {
        LoadFromFile(path);
    } else if (files.Exists(GetUserDataFolder())) {
        // A list gone missing loses no player either (a fresh installation has
        // no folder yet). It may have been set aside as damaged with its
        // successor lost: the names it still holds stand in for missing name files.
        const std::string kept = ReadFileText(GetDamagedFileCopyPath(path, 0));
        AppendPlayerFolders(path, FolderChoice::HoldingPlayerFiles, ScanNames(kept));
    }
}

void PlayerManager::LoadFromFile(const std::wstring& path) {
    RefCounterPtr<XmlNode> root;
    try {
        XmlFactory::LoadFromFile(path, root);
    } catch (const Exception&) {
        // The game must start and no player may be lost: the players are listed
        // from their folders, named as the damaged text still names them, and
        // the file stays in place until its successor is complete on the disk.
        Log(LogError) << L"Players file cannot be read; the list is made from the players' folders: " << path;
        m_listFileState = ListFileState::DamagedInPlace;
        RebuildFromFolders(path, ScanNames(ReadFileText(path)));
        return;
    }

    RefCounterPtr<XmlNode> players;
    bool refused = false;
    if (root->GetChild(L"Players", players)) {
        for (RefCounterPtr<XmlNode> entry = players->GetFirstChild(); entry; entry = entry->GetNextSibling()) {
            if (entry->GetName() == L"Player" && !AppendEntry(*entry, path)) refused = true;
        }
    }
    // A player whose entry is damaged or missing is still hers: the next save
    // would otherwise drop her for good, folder and saved games orphaned.
    AppendPlayerFolders(path, FolderChoice::HoldingPlayerFiles, {});

    const Guid activeId = ReadGuidChild(*root, L"ActivePlayer", Guid{});
    RefCounterPtr<Player> active;
    if (FindPlayer(&activeId, nullptr, active)) m_activePlayer = active;
    // Lists written before the players' own files: give every existing folder its file.
    for (const auto& player : m_players) EnsurePlayerFile(GetUserDataFolder(), *player, false);
    if (!refused) return;
    // The next write of the list would drop the refused entries for good: as a damaged file, it is kept aside and
    // the list read from it written at once.
    m_listFileState = ListFileState::DamagedInPlace;
    try {
        Save();
    } catch (const Exception&) {
        Log(LogError) << L"Players list with refused entries cannot be written anew; it stays in place: " << path;
    }
}

int PlayerManager::AppendPlayerFolders(const std::wstring& path, FolderChoice choice,
                                       const std::map<Guid, std::wstring>& listNames) {
    const std::wstring userData = GetUserDataFolder();
    PlayerList found;
    try {
        RefCounterPtr<DirectoryEnumerator> enumerator;
        FileSystem::Instance().EnumerateDirectory(userData, enumerator);
        RefCounterPtr<DirectoryEntry> entry;
        while (enumerator->Next(entry)) {
            Guid id{};
            if (!ParsePlayerFolderName(*entry, id)) continue;
            RefCounterPtr<Player> listed;
            // Listed folders are left unread (a damaged name file of a listed player is no matter here).
            if (FindPlayer(&id, nullptr, listed)) continue;
            if (choice == FolderChoice::HoldingPlayerFiles && !HoldsPlayerFiles(entry->fullPath)) continue;
            found.push_back(ReadPlayerFolder(*entry, id, listNames));
        }
    } catch (const Exception&) {
        Log(LogError) << L"Players' folders cannot be listed in " << userData;
    }
    // The list's own order is not known for them; by name reads best in the player list, the nameless last.
    std::stable_sort(found.begin(), found.end(), [](const RefCounterPtr<Player>& a, const RefCounterPtr<Player>& b) {
        if (a->HasStandInName() != b->HasStandInName()) return b->HasStandInName();
        return ToLowerWide(a->GetName()) < ToLowerWide(b->GetName());
    });
    const std::size_t before = m_players.size();
    for (const auto& player : found) {
        AppendPlayer(player, path);
        if (choice == FolderChoice::HoldingPlayerFiles && m_players.size() > before &&
            m_players.back()->GetId() == player->GetId())
            Log(LogWarning) << L"Player missing from the list added from the player's folder, in " << path
                            << Describe(*m_players.back());
    }
    return static_cast<int>(m_players.size() - before);
}

void PlayerManager::RebuildFromFolders(const std::wstring& path, const std::map<Guid, std::wstring>& listNames) {
    const int count = AppendPlayerFolders(path, FolderChoice::Every, listNames);
    Log(LogWarning) << L"Players list rebuilt from the players' folders: " << count << L" players.";
    try {
        Save();
    } catch (const Exception&) {
        // Logged by the exception (a full disk, a folder that cannot be written):
        // the damaged file stays, and the next start lists the same players again.
        Log(LogError) << L"Rebuilt players list cannot be written; the damaged one stays in place: " << path;
    }
    if (m_listFileState == ListFileState::UnreadableInPlace)
        Log(LogWarning) << L"Players listed from the players' folders for this run: "
                        << static_cast<int>(m_players.size()) << L" players.";
}

bool PlayerManager::AppendEntry(XmlNode& entry, const std::wstring& path) {
    RefCounterPtr<Player> player;
    try {
        player = ReadPlayerEntry(entry);
    } catch (const Exception&) {
        Log(LogWarning) << L"Invalid player entry skipped in " << path;
        return false;
    }
    RefCounterPtr<Player> existing;
    if (FindPlayer(&player->GetId(), nullptr, existing)) {
        Log(LogWarning) << L"Player listed twice, second entry skipped in " << path << Describe(*player);
        return false;
    }
    if (player->GetName().empty()) {
        // Listed without a name (a stand-in was stored as none): her folder may name her.
        const std::wstring named = ReadFolderName(PlayerFolder(GetUserDataFolder(), player->GetId()), player->GetId());
        player = RefCounterPtr<Player>(
            new Player(player->GetId(), named, named.empty() ? PlayerNameKind::StandIn : PlayerNameKind::Own));
    }
    AppendPlayer(player, path);
    return true;
}

void PlayerManager::AppendPlayer(RefCounterPtr<Player> player, const std::wstring& path) {
    // A player whose name is empty or taken (files written before names were
    // checked) keeps its id and folder under a distinct name.
    const std::wstring base = player->GetName().empty() ? std::wstring(L"Player") : player->GetName();
    std::wstring name = base;
    RefCounterPtr<Player> existing;
    for (int n = 2; FindPlayerByName(name, existing); ++n) name = base + L" (" + std::to_wstring(n) + L")";
    if (name != player->GetName()) {
        Log(LogWarning) << L"Player renamed to \"" << name << L"\", its name is empty or taken, in " << path
                        << Describe(*player);
        const PlayerNameKind kind = player->GetName().empty() ? PlayerNameKind::StandIn : PlayerNameKind::Own;
        player = RefCounterPtr<Player>(new Player(player->GetId(), name, kind));
    }
    m_players.push_back(player);
}

void PlayerManager::Save() {
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateDocument(L"PlayerManager", root);
    RefCounterPtr<XmlNode> players;
    root->AddChild(L"Players", players);
    for (const auto& player : m_players) {
        RefCounterPtr<XmlNode> entry;
        players->AddChild(L"Player", entry);
        WritePlayerEntry(*entry, *player);
    }
    SetChildElementText(*root, L"ActivePlayer", GuidToString(m_activePlayer->GetId()));

    const std::wstring folder = GetUserDataFolder();
    FileSystem::Instance().CreateDirectories(folder);
    if (m_listFileState == ListFileState::UnreadableInPlace) {
        // Each player's own file still names her, so the folders list her next time.
        Log(LogWarning) << L"Players file not written, it could not be read nor moved aside: " << folder
                        << kPlayersFileName;
    } else {
        WriteListFile(folder + kPlayersFileName, *root);
    }
    for (const auto& player : m_players) EnsurePlayerFile(folder, *player, true);
}

void PlayerManager::WriteListFile(const std::wstring& path, const XmlNode& root) {
    // Written beside the old file and renamed over it; a damaged old file is
    // set aside only once its successor is complete on the disk, so that a
    // failed write (a full disk) or a kill before it leaves a list in place.
    SafeFileWriter writer(path);
    XmlFactory::SaveToStream(writer.GetStream(), root);
    bool keptInPlace = false;
    try {
        writer.Commit([&] {
            // One removed meanwhile leaves nothing to keep.
            if (m_listFileState != ListFileState::DamagedInPlace || !FileSystem::Instance().Exists(path)) return;
            try {
                const std::wstring aside = SetDamagedFileAside(path);
                Log(LogWarning) << L"Damaged players file kept as " << aside << L"; the rebuilt list replaces it.";
            } catch (const Exception& e) {
                // Writing over it would lose the only list there is and whatever
                // it still holds; the folders name every player for this run.
                Log(LogError) << L"Players file cannot be read nor moved aside, so it is left as it is and not "
                                 L"written this run: "
                              << path << L" (" << e.GetMessage() << L")";
                keptInPlace = true;
                throw;
            }
        });
    } catch (const Exception&) {
        if (!keptInPlace) throw;
        m_listFileState = ListFileState::UnreadableInPlace;
        return;
    }
    m_listFileState = ListFileState::Writable;
}

} // namespace vux
