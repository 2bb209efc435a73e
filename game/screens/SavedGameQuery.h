#pragma once
// Tidewell::SavedGameQuery: what the game selection asks about the active player's saved states.

#include <functional>
#include <vector>

#include "model/play/PlayCity.h"

namespace Tidewell {

// The player's saved game and decade states; the running game's static queries unless a caller gives its own.
struct SavedGameQuery {
    std::function<bool()> HasSavedGame = [] { return CityCore::PlayCity::HasSavedGame(); };
    std::function<void(std::vector<int>&)> ListDecadeStates = [](std::vector<int>& decades) {
        CityCore::PlayCity::ListDecadeStates(decades);
    };
};

} // namespace Tidewell
