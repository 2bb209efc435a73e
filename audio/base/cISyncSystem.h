#pragma once
// What the sound system needs of the music synchronisation, and the factory that makes it

#include <memory>

namespace Kest {

// What the sound system needs of the music synchronisation: a tick on every
// mixing pass and a way to forget every clip when projects go. The concrete
// system registers a factory so that it is created only when music first asks.
class cISyncSystem {
public:
    virtual ~cISyncSystem() = default;
    virtual void Update() = 0;
    virtual void ClearLists() = 0;
};

using tSyncSystemFactory = std::unique_ptr<cISyncSystem> (*)();

} // namespace Kest
