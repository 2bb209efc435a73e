#pragma once
// The self-checking saves of the kill test: what save number n holds, and the number a loaded save proves.

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "core/XmlNode.h"

namespace CityCore {
class PlayCity;
}

namespace savetorture {

// The player data name and the game state id the saver writes.
inline constexpr const wchar_t* kDataName = L"torture";
inline constexpr const wchar_t* kStateId = L"game";

// Player data of save n: the number, a payload whose length (1 to 96 KB) and
// letters follow from n, and the payload's digest.
vux::RefCounterPtr<vux::XmlNode> MakePlayerDocument(std::int64_t n);
// The number a loaded document holds; -1 when any part disagrees with it,
// as in a torn save or one mixed from two.
std::int64_t CheckPlayerDocument(const vux::XmlNode& root);

// Sets the running game to save n: the balance, the view centre and the
// number of cabins (0 to 23) all follow from n.
void ShapeGame(CityCore::PlayCity& city, std::int64_t n);
// The number a loaded game holds; -1 when its parts disagree.
std::int64_t CheckGame(CityCore::PlayCity& city);

} // namespace savetorture
