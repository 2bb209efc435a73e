// Saving and loading a game state document in the active player's data, setting damaged files aside
#include "model/play/GameStateStorage.h"

#include <cstdint>

#include "core/DamagedFileKeeper.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/SafeFileWriter.h"
#include "core/XmlFactory.h"
#include "model/play/SavedStateDocuments.h"

namespace CityCore {

namespace {

const vux::Player& ActivePlayer() { return vux::PlayerManager::Instance().GetActivePlayerData(); }

} // namespace

void SaveGameStateDocument(const std::wstring& stateId, vux::XmlSerializable& state) {
    const vux::Player& player = ActivePlayer();
    const std::wstring path = vux::GetPlayerDataPath(player, stateId);
    // The document written last time stands for the file while the file is
    // unchanged; parsing it again would give the same elements.
    vux::RefCounterPtr<vux::XmlNode> root = SavedStateDocuments::Instance().Take(path);
    bool damaged = false;
    if (!root && vux::PlayerDataExists(player, stateId)) {
        try {
            vux::LoadPlayerData(player, stateId, root);
        } catch (const vux::Exception&) {
            damaged = true;
            root.Reset();
        }
    }
    if (!root) vux::XmlFactory::CreateDocument(stateId, root);
    state.Save(*root);
    // A file that cannot be read is kept for inspection, and only once its
    // successor is complete: a save that fails, or a process that dies before
    // it, leaves the state file where it was.
    auto keepDamaged = [&] {
        if (!damaged) return;
        try {
            const std::wstring aside = vux::SetDamagedFileAside(path);
            vux::Log(vux::LogWarning) << L"Saved game state cannot be read and is kept as \"" << aside
                                      << L"\"; a new one is written. State: " << stateId;
        } catch (const vux::Exception&) {
            // Logged by the exception; the new file replaces it anyway.
        }
    };
    vux::SavePlayerData(player, stateId, root, keepDamaged);
    SavedStateDocuments::Instance().Keep(path, root);
}

void ForgetSavedGameStateDocuments() { SavedStateDocuments::Instance().Clear(); }

vux::RefCounterPtr<vux::XmlNode> LoadGameStateDocument(const std::wstring& stateId) {
    vux::RefCounterPtr<vux::XmlNode> root;
    vux::LoadPlayerData(ActivePlayer(), stateId, root);
    return root;
}

bool HasGameState(const std::wstring& stateId) { return vux::PlayerDataExists(ActivePlayer(), stateId); }

std::wstring TakeKeptGameStateCopy(const std::wstring& stateId) {
    return vux::TakeKeptCopyPath(vux::GetPlayerDataPath(ActivePlayer(), stateId));
}

bool KeepGameStateFile(const std::wstring& stateId, std::string& bytes) {
    const std::wstring path = vux::GetPlayerDataPath(ActivePlayer(), stateId);
    if (!SavedStateDocuments::ReadFileBytes(path, bytes)) return false;
    if (SavedStateDocuments::Instance().Holds(path, bytes)) return true;
    try {
        LoadGameStateDocument(stateId);
        return true;
    } catch (const vux::Exception&) {
        // Logged by the exception.
        return false;
    }
}

vux::RefCounterPtr<vux::XmlNode> ParseGameStateFile(const std::wstring& stateId, const std::string& bytes) {
    vux::RefCounterPtr<vux::XmlNode> root;
    vux::LoadPlayerDataBytes(vux::GetPlayerDataPath(ActivePlayer(), stateId), bytes, root);
    return root;
}

void PutBackGameStateFile(const std::wstring& stateId, const std::string& bytes) {
    const vux::Player& player = ActivePlayer();
    vux::FileSystem::Instance().CreateDirectories(vux::GetPlayerFolder(player));
    vux::SafeFileWriter writer(vux::GetPlayerDataPath(player, stateId));
    writer.GetStream().Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    writer.Commit();
}

} // namespace CityCore
