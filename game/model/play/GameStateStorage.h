#pragma once
// Reading and writing one game state document in the active player's data.

#include <string>

#include "core/XmlNode.h"

namespace CityCore {

// Writes the state into the active player's data under the id. The existing
// document is written into so that elements of other writers survive; when it
// cannot be read, a fresh document is started and the damaged file is kept
// beside as "<file>.bad" once the new one is complete on the disk, so one
// damaged file cannot stop every later save, nor be lost by a failed one. A file that read but whose load the game
// refused was noted then, and is kept aside the same way (SafeFileWriter). A file that still
// holds what the last save wrote is not parsed again: that save's document is
// kept in memory (SavedStateDocuments).
void SaveGameStateDocument(const std::wstring& stateId, vux::XmlSerializable& state);
// Drops the documents kept from earlier saves, so that the next save of each
// state parses its file.
void ForgetSavedGameStateDocuments();
// The root of the active player's state document; throws when it is absent or
// unreadable.
vux::RefCounterPtr<vux::XmlNode> LoadGameStateDocument(const std::wstring& stateId);
bool HasGameState(const std::wstring& stateId);
// Where the active player's state file was last set aside this run (as "<file>.bad"), forgetting it; empty when
// it was not.
std::wstring TakeKeptGameStateCopy(const std::wstring& stateId);
// The state's file as it stands, to be put back later by PutBackGameStateFile; false when the state is absent or
// does not load. A file that still holds what this program's last save of it wrote is not parsed again.
bool KeepGameStateFile(const std::wstring& stateId, std::string& bytes);
// Writes the kept bytes back as the state's file, replacing the file only once they are complete on the disk.
void PutBackGameStateFile(const std::wstring& stateId, const std::string& bytes);
// The document of a state's file kept by KeepGameStateFile; throws as loading the file would.
vux::RefCounterPtr<vux::XmlNode> ParseGameStateFile(const std::wstring& stateId, const std::string& bytes);

} // namespace CityCore
