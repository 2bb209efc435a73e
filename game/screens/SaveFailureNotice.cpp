// Telling the player that a game state cannot be saved (once: the reason and the folder) or loaded.
#include "game/screens/SaveFailureNotice.h"

#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/TextTable.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

std::wstring ShortenStateFileReason(const std::wstring& reason, const std::wstring& folder) {
    std::wstring shortened = reason;
    if (folder.empty()) return shortened;
    const std::wstring prefix = folder + L"/";
    for (std::size_t at = shortened.find(prefix); at != std::wstring::npos; at = shortened.find(prefix, at))
        shortened.erase(at, prefix.size());
    return shortened;
}

std::wstring DescribeSaveFailure(const std::wstring& reason, const std::wstring& folder) {
    return vux::GetText(L"Errors/GameCannotBeSaved") + L"\n" + ShortenStateFileReason(reason, folder) + L"\n" + folder;
}

std::wstring DescribeLoadFailure(const std::wstring& reason, const std::wstring& folder, const std::wstring& resumed) {
    return L"Game state cannot be loaded, the data format has changed.\n" + ShortenStateFileReason(reason, folder) +
           L"\n" + resumed;
}

void TellSaveFailure(CityCore::PlayCity& game, vux::ScreenManager& manager) {
    std::wstring reason;
    if (!game.TakeSaveFailureNotice(reason)) return;
    const std::wstring text =
        DescribeSaveFailure(reason, vux::GetPlayerFolder(vux::PlayerManager::Instance().GetActivePlayerData()));
    vux::Log(vux::LogWarning) << L"The player is told: " << text;
    manager.ShowMessageBox(text);
}

} // namespace Tidewell
