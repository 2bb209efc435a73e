#pragma once
// Telling the player that a game state cannot be saved (once: the reason and the folder) or loaded.

#include <string>

namespace CityCore {
class PlayCity;
}

namespace vux {
class ScreenManager;
}

namespace Tidewell {

// The reason a state file failed with the folder's files named by their names
// alone: no path too long for the box is said in it.
std::wstring ShortenStateFileReason(const std::wstring& reason, const std::wstring& folder);
// The text "Errors/GameCannotBeSaved", then the shortened reason and the folder, a line each.
std::wstring DescribeSaveFailure(const std::wstring& reason, const std::wstring& folder);
// What a start whose saved game does not load tells: the reason shortened, and where the game goes on.
std::wstring DescribeLoadFailure(const std::wstring& reason, const std::wstring& folder, const std::wstring& resumed);
// Shows the game's first failed save in a message box, the first time it is
// asked; afterwards, and when every save went well, nothing.
void TellSaveFailure(CityCore::PlayCity& game, vux::ScreenManager& manager);

} // namespace Tidewell
