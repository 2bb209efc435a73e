// Telling the player, once, that the game cannot be saved: the reason and the folder.
#include "game/screens/SaveFailureNotice.h"

#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/TextTable.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

std::wstring DescribeSaveFailure(const std::wstring& reason, const std::wstring& folder) {
    // The folder stands on a line of its own: within the reason a file is named
    // by its name alone, so that no path too long for the box is said twice.
    std::wstring shortened = reason;
    const std::wstring prefix = folder + L"/";
    for (std::size_t at = shortened.find(prefix); !folder.empty() && at != std::wstring::npos;
         at = shortened.find(prefix, at))
        shortened.erase(at, prefix.size());
    return vux::GetText(L"Errors/GameCannotBeSaved") + L"\n" + shortened + L"\n" + folder;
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
