#pragma once
// Telling the player, once, that the game cannot be saved: the reason and the folder.

#include <string>

namespace CityCore {
class PlayCity;
}

namespace vux {
class ScreenManager;
}

namespace Tidewell {

// The reason with the folder's files named by their names alone: the folder
// stands on a line of its own, and no path too long for the box is said twice.
std::wstring ShortenSaveFailureReason(const std::wstring& reason, const std::wstring& folder);
// The text "Errors/GameCannotBeSaved", then the shortened reason and the folder, a line each.
std::wstring DescribeSaveFailure(const std::wstring& reason, const std::wstring& folder);
// Shows the game's first failed save in a message box, the first time it is
// asked; afterwards, and when every save went well, nothing.
void TellSaveFailure(CityCore::PlayCity& game, vux::ScreenManager& manager);

} // namespace Tidewell
