#pragma once

#include <memory>

#include "mix/BusMixer.h"

namespace KestMix {

// Owner of the master bus, the root of the mixing tree. One instance.
class cKestSoundSystem {
public:
    // Creates the instance unless it exists and starts the mix clock at 0; 0.
    static int Init();
    static void Shutdown();
    static cKestSoundSystem* Get();

    cBusMixer* GetMasterBus() const { return mMasterBus.get(); }
    const Kest::cWaveFormat& GetMixFormat() const { return mMixFormat; }

private:
    cKestSoundSystem();

    std::unique_ptr<cBusMixer> mMasterBus;
    Kest::cWaveFormat mMixFormat;
};

} // namespace KestMix
