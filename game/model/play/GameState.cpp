// The names of the decade game states and the order in which saved states are tried
#include "model/play/GameState.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/PlayerData.h"
#include "model/content/LevelDescription.h"

namespace CityCore {

namespace GameStateId {

// Decade(3) gives "decade_3", and ParseDecade reads that string back as 3.
std::wstring Decade(int decade) { return kDecadePrefix + vux::IntToString(decade); }

bool ParseDecade(const std::wstring& stateId, int& decade) {
    const std::wstring prefix = kDecadePrefix;
    if (stateId.compare(0, prefix.size(), prefix) != 0) return false;
    int value = 0;
    // The rest after the prefix must parse as a whole number of at least 1, so "decade_" and
    // "decade_0" are refused; on refusal `decade` is left unchanged.
    if (!ParseWholeInt(stateId.substr(prefix.size()), value) || value < 1) return false;
    decade = value;
    return true;
}

} // namespace GameStateId

// Copies the fixed table and sorts it by loadOrder, so ViewCenterCell (1) comes first, CityModel
// (2) second and TutorMode (12) last.
std::vector<std::wstring> GetGameStateLoadOrder() {
    std::vector<GameStateElement> elements(kGameStateElements.begin(), kGameStateElements.end());
    std::sort(elements.begin(), elements.end(),
              [](const GameStateElement& a, const GameStateElement& b) { return a.loadOrder < b.loadOrder; });
    std::vector<std::wstring> names;
    for (const GameStateElement& element : elements) names.emplace_back(element.name);
    return names;
}

// Only a PlayerDataFormatError counts as another format version; every other exception is taken as
// an unreadable file.
LoadFailure KindOfLoadFailure(const vux::Exception& error) {
    return dynamic_cast<const vux::PlayerDataFormatError*>(&error) != nullptr ? LoadFailure::OtherVersion
                                                                              : LoadFailure::Unreadable;
}

} // namespace CityCore
