#pragma once
// Creating the object a patch's "PlayerType" names, with replaceable creators for tests

#include <cstdint>
#include <memory>

namespace Kest {

class cIPatchHolder;

using tPatchCreator = std::unique_ptr<cIPatchHolder> (*)();

// Creates the object that a patch's "PlayerType" names. 0 with the object;
// 3 for a resource type (resources are data, not graph nodes); 11 for a type
// that has no object, "EditList" included.
int CreatePatchObject(std::uint32_t playerTypeHash, std::unique_ptr<cIPatchHolder>& object);

// Adds or replaces the creator of a player type; a null creator removes an
// added one. Lets a test put fakes into the graph the way data would.
void SetPatchCreator(std::uint32_t playerTypeHash, tPatchCreator creator);

} // namespace Kest
