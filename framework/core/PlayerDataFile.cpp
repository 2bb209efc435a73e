// Opening one player data document, setting damaged choices or high scores aside as ".bad"
#include "core/PlayerDataFile.h"

#include "core/DamagedFileKeeper.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/XmlFactory.h"

namespace vux {

PlayerDataFile::PlayerDataFile(const Player& player, const std::wstring& name)
    : m_playerId(player.GetId()), m_name(name) {
    const std::wstring path = GetPlayerDataPath(m_playerId, m_name);
    if (!FileSystem::Instance().Exists(path)) {
        CreateEmpty();
        return;
    }
    if (!IsToleratedOnDamage(m_name)) {
        LoadPlayerData(m_playerId, m_name, m_root);
        return;
    }
    try {
        LoadPlayerData(m_playerId, m_name, m_root);
    } catch (const Exception&) {
        try {
            const std::wstring aside = SetDamagedFileAside(path);
            Log(LogError) << L"Player data cannot be read and is replaced by defaults; the file is kept as " << aside;
        } catch (const Exception&) {
            // Logged by the exception; the damaged file stays in place until the next save.
        }
        CreateEmpty();
    }
}

void PlayerDataFile::CreateEmpty() {
    m_root.Reset();
    XmlFactory::CreateDocument(m_name, m_root);
}

void PlayerDataFile::Save() { SavePlayerData(m_playerId, m_name, m_root); }

void PlayerDataFile::NoteRefused(const std::wstring& what) const {
    NoteRefusedFile(GetPlayerDataPath(m_playerId, m_name), what);
}

bool PlayerDataFile::IsToleratedOnDamage(const std::wstring& name) {
    return name == L"framework" || name == L"HighScores";
}

} // namespace vux
