#pragma once
// A player profile: the GUID naming its data folder and the name the user typed

#include "core/Guid.h"
#include "core/RefCounter.h"

#include <string>

namespace vux {

// A player profile: a GUID naming its data folder and the name the user typed.
// The built-in default player has the all-zero GUID.
class Player : public RefCounter {
public:
    Player(const Guid& id, std::wstring name);

    const Guid& GetId() const { return m_id; }
    const std::wstring& GetName() const { return m_name; }
    bool IsDefault() const;

    // The handle the player data functions take to reach the player's folder.
    const Player& GetPlayerData() const { return *this; }

private:
    Guid m_id;
    std::wstring m_name;
};

} // namespace vux
