#pragma once
// Reading and writing one game state document in the active player's data.

#include <string>

#include "core/XmlNode.h"

namespace CityCore {

// Writes the state into the active player's data under the id. The existing
// document is written into so that elements of other writers survive; when it
// cannot be read, it is kept beside as "<file>.bad" and a fresh document is
// started, so one damaged file cannot stop every later save.
void SaveGameStateDocument(const std::wstring& stateId, vux::XmlSerializable& state);
// The root of the active player's state document; throws when it is absent or
// unreadable.
vux::RefCounterPtr<vux::XmlNode> LoadGameStateDocument(const std::wstring& stateId);
bool HasGameState(const std::wstring& stateId);

} // namespace CityCore
