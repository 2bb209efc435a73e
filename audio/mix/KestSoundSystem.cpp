#include "mix/KestSoundSystem.h"

#include "mix/MixClock.h"

namespace KestMix {

namespace {
std::unique_ptr<cKestSoundSystem> gInstance;
}

cKestSoundSystem::cKestSoundSystem()
    : mMasterBus(std::make_unique<cBusMixer>(kMasterFormat, true)), mMixFormat(kMixFormat) {}

int cKestSoundSystem::Init() {
    if (!gInstance) {
        // A fresh start after a shutdown: every scheduled time is relative to this clock.
        ResetMixClock();
        gInstance.reset(new cKestSoundSystem());
    }
    return 0;
}

void cKestSoundSystem::Shutdown() { gInstance.reset(); }

cKestSoundSystem* cKestSoundSystem::Get() { return gInstance.get(); }

} // namespace KestMix
