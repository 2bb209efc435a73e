#pragma once
// The presentation's side of the character's state changes: the character
// drawer plays a short whirl between walking or idling and working, and calls
// ActorGirl::FinishWirl when it has ended.

#include "model/base/EnumNames.h"

namespace CityCore {

class ActorGirlWirlHandler {
public:
    virtual ~ActorGirlWirlHandler() = default;
    // A change to `state` is to be animated; the girl already holds it as
    // pending.
    virtual void StartWirl(ActorState state) = 0;
    // A loaded state replaced the girl's: drop an animation in progress.
    virtual void CancelWirl() = 0;
};

} // namespace CityCore
