#pragma once
// The listener of the player manager: list reloads, active player changes, creations, removals

#include "core/Player.h"
#include "core/RefCounter.h"

namespace vux {

// Listener of the player manager. Players are passed as counted references by
// value; the defaults only release them.
class PlayerManagerEventSink {
public:
    virtual ~PlayerManagerEventSink() = default;

    // The list was read again because the storage location changed.
    virtual void PlayerListReloaded() {}
    // Both players stay alive until every sink has been called: the locale
    // applies the new player's choices, the game context saves into the previous one.
    virtual void ActivePlayerChanged(RefCounterPtr<Player> player, RefCounterPtr<Player> previous) {
        (void)player;
        (void)previous;
    }
    virtual void PlayerCreated(RefCounterPtr<Player> player) { (void)player; }
    virtual void PlayerRemoved(RefCounterPtr<Player> player) { (void)player; }
};

} // namespace vux
