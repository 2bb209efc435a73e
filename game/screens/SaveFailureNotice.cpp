// Telling the player that a game state cannot be saved (once per player's game) or loaded, and that a won game's
// high-score record cannot be stored, in the texts of the current language.
#include "game/screens/SaveFailureNotice.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/PlayerData.h"
#include "core/PlayerManager.h"
#include "core/TextTable.h"
#include "model/play/GameState.h"
#include "model/play/PlayCity.h"
#include "screens/core/ScreenManager.h"

namespace Tidewell {

// Every occurrence of the folder followed by "/" is cut out of the reason. For example, the folder
// "data/p1" turns "data/p1/game.sav cannot be opened" into "game.sav cannot be opened". An empty
// folder returns the reason unchanged, which is how the log lines in TidewellGame keep the whole
// path.
std::wstring ShortenStateFileReason(const std::wstring& reason, const std::wstring& folder) {
    std::wstring shortened = reason;
    if (folder.empty()) return shortened;
    const std::wstring prefix = folder + L"/";
    // The search starts again at the same index after each erase, because the rest of the text has
    // moved into that place; a prefix written twice in a row is removed both times.
    for (std::size_t at = shortened.find(prefix); at != std::wstring::npos; at = shortened.find(prefix, at))
        shortened.erase(at, prefix.size());
    return shortened;
}

namespace {

// What failed (a text's key), the shortened reason and the folder that could not be written, a line each.
std::wstring DescribeWriteFailure(const wchar_t* what, const std::wstring& reason, const std::wstring& folder) {
    // Only the reason line is shortened; the last line names the folder in full, so the box still
    // says where the files are.
    return vux::GetText(what) + L"\n" + ShortenStateFileReason(reason, folder) + L"\n" + folder;
}

// Each text shown to the player here is written to the log as a warning first, and then shown in a
// message box.
void Tell(const std::wstring& text, vux::ScreenManager& manager) {
    vux::Log(vux::LogWarning) << L"The player is told: " << text;
    manager.ShowMessageBox(text);
}

} // namespace

std::wstring DescribeSaveFailure(const std::wstring& reason, const std::wstring& folder) {
    return DescribeWriteFailure(L"Errors/GameCannotBeSaved", reason, folder);
}

std::wstring DescribeRecordFailure(const std::wstring& reason, const std::wstring& folder) {
    return DescribeWriteFailure(L"Errors/RecordCannotBeSaved", reason, folder);
}

// Any kind other than OtherVersion gets the "cannot be read" headline. Unlike the other lines, the
// `resumed` line is appended last with no newline after it.
std::wstring DescribeLoadFailure(const std::wstring& reason, const std::wstring& folder, const std::wstring& resumed,
                                 LoadFailure kind, const std::wstring& kept) {
    const wchar_t* what =
        kind == LoadFailure::OtherVersion ? L"Errors/GameFromAnotherVersion" : L"Errors/GameCannotBeRead";
    std::wstring text = vux::GetText(what) + L"\n" + ShortenStateFileReason(reason, folder) + L"\n";
    if (!kept.empty()) {
        std::wstring keptLine = vux::GetText(L"Errors/GameKeptAs");
        // Only "{file}" is replaced, with the kept copy's path shortened in the same way as the
        // reason.
        vux::ReplaceAllWide(keptLine, L"{file}", ShortenStateFileReason(kept, folder));
        text += keptLine + L"\n";
    }
    return text + resumed;
}

// A level id gets the year text, and a decade id that ParseDecade accepts gets the decade text.
// Any other id, including an empty one, gets the new-game text with no year in it. The parsed
// decade is not used in the text: level or decade in 1950 both put "1950" in place of "{year}".
std::wstring DescribeWhereGameGoesOn(const std::wstring& stateId, int year) {
    int decade = 0;
    std::wstring text;
    if (stateId == CityCore::GameStateId::kLevel)
        text = vux::GetText(L"Errors/GameGoesOnFromYear");
    else if (CityCore::GameStateId::ParseDecade(stateId, decade))
        text = vux::GetText(L"Errors/GameGoesOnFromDecade");
    else
        return vux::GetText(L"Errors/GameStartsAnew");
    vux::ReplaceAllWide(text, L"{year}", vux::IntToString(year));
    return text;
}

void TellSaveFailure(CityCore::PlayCity& game, vux::ScreenManager& manager) {
    std::wstring reason;
    // Nothing is shown when the game hands out no notice.
    if (!game.TakeSaveFailureNotice(reason)) return;
    // The folder named is the active player's.
    Tell(DescribeSaveFailure(reason, vux::GetPlayerFolder(vux::PlayerManager::Instance().GetActivePlayerData())),
         manager);
}

void TellRecordFailure(const std::wstring& reason, vux::ScreenManager& manager) {
    // The high-score table belongs to the default player, so a failed record names that player's
    // folder and not the active one's.
    const vux::Player& tableOwner = vux::PlayerManager::Instance().GetDefaultPlayer()->GetPlayerData();
    Tell(DescribeRecordFailure(reason, vux::GetPlayerFolder(tableOwner)), manager);
}

} // namespace Tidewell
