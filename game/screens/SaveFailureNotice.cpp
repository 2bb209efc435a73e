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
    return vux::GetText(L"Errors/GameCannotBeSaved") + L"\n" + reason + L"\n" + folder;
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
