#pragma once
// Each player's data documents under "UserData/<GUID>": paths, plain or compressed, load and save

#include "core/Exception.h"
#include "core/Guid.h"
#include "core/Player.h"
#include "core/RefCounter.h"

#include <functional>
#include <string>

namespace vux {

class XmlNode;

// Each player's data lives in "UserData/<GUID>/<name>.dat": plain XML, or,
// with the player manager's compression switch, "vuxpd", version byte 1, the
// 32-bit little-endian length of the XML text and a zlib stream of it. Both
// forms are read whatever the switch says.
std::wstring GetPlayerFolder(const Player& player);
std::wstring GetPlayerFolder(const Guid& playerId);
std::wstring GetPlayerDataPath(const Player& player, const std::wstring& name);
std::wstring GetPlayerDataPath(const Guid& playerId, const std::wstring& name);

bool PlayerDataExists(const Player& player, const std::wstring& name);
void DeletePlayerData(const Player& player, const std::wstring& name);
void RemovePlayerFolder(const Player& player);

// A player data file whose header names a format version this program does
// not read: written by another version of the program, not damaged.
class PlayerDataFormatError : public Exception {
public:
    using Exception::Exception;
};

// The file must exist; damaged data throws with the file's path in the
// message, a format version it does not read a PlayerDataFormatError.
void LoadPlayerData(const Player& player, const std::wstring& name, RefCounterPtr<XmlNode>& root);
void LoadPlayerData(const Guid& playerId, const std::wstring& name, RefCounterPtr<XmlNode>& root);
// The same from a player data file's bytes held in memory; name stands for the file in messages.
void LoadPlayerDataBytes(const std::wstring& name, const std::string& bytes, RefCounterPtr<XmlNode>& root);

// Replaces the file only once the new one is complete on disk.
void SavePlayerData(const Player& player, const std::wstring& name, const RefCounterPtr<XmlNode>& root);
void SavePlayerData(const Guid& playerId, const std::wstring& name, const RefCounterPtr<XmlNode>& root);
// As above; beforeReplace runs once the new file is complete, before it takes
// the old one's place (SafeFileWriter::Commit).
void SavePlayerData(const Player& player, const std::wstring& name, const RefCounterPtr<XmlNode>& root,
                    const std::function<void()>& beforeReplace);

} // namespace vux
