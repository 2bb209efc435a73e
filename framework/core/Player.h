#pragma once
// A player profile: the GUID naming its data folder and the name the user typed

#include "core/Guid.h"
#include "core/RefCounter.h"

#include <string>

namespace vux {

// Where a player's name comes from: the one she typed, or a stand-in given to a
// player whose name could not be read anywhere. A stand-in is never stored as
// her name, so that her own may still come back.
enum class PlayerNameKind { Own, StandIn };

// A player profile: a GUID naming its data folder and the name the user typed.
// The built-in default player has the all-zero GUID.
class Player : public RefCounter {
public:
    Player(const Guid& id, std::wstring name, PlayerNameKind nameKind = PlayerNameKind::Own);

    const Guid& GetId() const { return m_id; }
    const std::wstring& GetName() const { return m_name; }
    bool HasStandInName() const { return m_nameKind == PlayerNameKind::StandIn; }
    bool IsDefault() const;

    // The handle the player data functions take to reach the player's folder.
    const Player& GetPlayerData() const { return *this; }

private:
    Guid m_id;
    std::wstring m_name;
    PlayerNameKind m_nameKind;
};

} // namespace vux
