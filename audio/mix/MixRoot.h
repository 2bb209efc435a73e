#pragma once
// The single owner of the master bus, the root of the mixing tree

#include <memory>

#include "mix/BusMixer.h"

namespace KestMix {

// Owner of the master bus, the root of the mixing tree. One instance.
class cMixRoot {
public:
    // Creates the instance unless it exists and starts the mix clock at 0; 0.
    static int Init();
    static void Shutdown();
    static cMixRoot* Get();

    cBusMixer* GetMasterBus() const { return mMasterBus.get(); }
    const Kest::cWaveFormat& GetMixFormat() const { return mMixFormat; }

private:
    cMixRoot();

    std::unique_ptr<cBusMixer> mMasterBus;
    Kest::cWaveFormat mMixFormat;
};

} // namespace KestMix
