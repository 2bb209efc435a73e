#pragma once
// Names and order of the saved game states, and the reading and writing of one
// state document in the active player's data.

#include <array>
#include <string>
#include <vector>

#include "core/XmlNode.h"

namespace vux {
class Exception;
}

namespace CityCore {

namespace GameStateId {
inline constexpr const wchar_t* kGame = L"game";
inline constexpr const wchar_t* kLevel = L"level";
inline constexpr const wchar_t* kTemp = L"temp";
inline constexpr const wchar_t* kDecadePrefix = L"decade_";

std::wstring Decade(int decade);
// True for "decade_" followed by a whole number of at least 1.
bool ParseDecade(const std::wstring& stateId, int& decade);
} // namespace GameStateId

struct GameStateElement {
    const wchar_t* name;
    int loadOrder;
};

// The children of a state in the order they are written. Loading follows
// loadOrder: the city model comes before everything that names a building,
// and the level before the building permits.
inline constexpr std::array<GameStateElement, 12> kGameStateElements = {{
    {L"Disaster", 9},
    {L"PlayActor", 8},
    {L"Level", 7},
    {L"BankAccount", 6},
    {L"Statistics", 5},
    {L"BuildingOffice", 4},
    {L"CityClock", 3},
    {L"CityModel", 2},
    {L"BuildLicense", 10},
    {L"ExpertBonus", 11},
    {L"TutorMode", 12},
    {L"ViewCenterCell", 1},
}};

inline constexpr const wchar_t* kViewCenterCell = L"ViewCenterCell";

// Element names sorted by load order.
std::vector<std::wstring> GetGameStateLoadOrder();

// Why a saved state did not load, as far as the error tells.
enum class LoadFailure {
    // Damaged, cut short or not to be opened.
    Unreadable,
    // Written in a format version this program does not read.
    OtherVersion,
};

LoadFailure KindOfLoadFailure(const vux::Exception& error);

} // namespace CityCore
