#pragma once
// Telling the player that a game state cannot be saved (once per player's game: the reason and the folder) or
// loaded (what happened, the reason and where the game goes on), and that a won game's high-score record cannot be
// stored.

#include <string>

#include "model/play/GameState.h"

namespace CityCore {
class PlayCity;
}

namespace vux {
class Exception;
class ScreenManager;
} // namespace vux

namespace Tidewell {

using CityCore::KindOfLoadFailure;
using CityCore::LoadFailure;

// The reason a state file failed with the folder's files named by their names
// alone: no path too long for the box is said in it.
std::wstring ShortenStateFileReason(const std::wstring& reason, const std::wstring& folder);
// The text "Errors/GameCannotBeSaved", then the shortened reason and the folder, a line each.
std::wstring DescribeSaveFailure(const std::wstring& reason, const std::wstring& folder);
// As a failed save, under the text "Errors/RecordCannotBeSaved", for the high-score table's folder.
std::wstring DescribeRecordFailure(const std::wstring& reason, const std::wstring& folder);
// What a start whose saved game does not load tells, a line each: what happened ("Errors/GameCannotBeRead" or
// "Errors/GameFromAnotherVersion"), the reason shortened, where the file that failed is kept ("Errors/GameKeptAs",
// when `kept` names a copy) and where the game goes on.
std::wstring DescribeLoadFailure(const std::wstring& reason, const std::wstring& folder, const std::wstring& resumed,
                                 LoadFailure kind = LoadFailure::Unreadable, const std::wstring& kept = {});
// Where the game goes on after its saved game failed, by the state it resumed from (empty: none, a new game) and
// the year it stands in now.
std::wstring DescribeWhereGameGoesOn(const std::wstring& stateId, int year);
// Shows the first failed save of the player's game in a message box, the
// first time it is asked; afterwards, and when every save went well, nothing.
void TellSaveFailure(CityCore::PlayCity& game, vux::ScreenManager& manager);
// Shows in a message box that the won game's record cannot be stored in the high-score table, with the reason and
// the table's folder (the shared one of the built-in default player).
void TellRecordFailure(const std::wstring& reason, vux::ScreenManager& manager);

} // namespace Tidewell
