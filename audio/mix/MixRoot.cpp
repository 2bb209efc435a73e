// Creating the one mixing root and its master bus, restarting the mix clock
#include "mix/MixRoot.h"

#include "mix/MixClock.h"

namespace KestMix {

namespace {
std::unique_ptr<cMixRoot> gInstance;
}

cMixRoot::cMixRoot() : mMasterBus(std::make_unique<cBusMixer>(kMasterFormat, true)), mMixFormat(kMixFormat) {}

int cMixRoot::Init() {
    if (!gInstance) {
        // A fresh start after a shutdown: every scheduled time is relative to this clock.
        ResetMixClock();
        gInstance.reset(new cMixRoot());
    }
    return 0;
}

void cMixRoot::Shutdown() { gInstance.reset(); }

cMixRoot* cMixRoot::Get() { return gInstance.get(); }

} // namespace KestMix
