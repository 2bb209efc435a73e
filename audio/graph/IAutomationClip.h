#pragma once
// What a sound node needs of an automation clip: play, event arguments, position and value

#include <cstdint>

#include "base/cISound.h"
#include "base/cPropertySet.h"
#include "mix/IWaveSource.h"

namespace Kest {

// What a sound node needs of an automation clip: it is played with the node,
// handed the event arguments, moved to a timeline position and read as a
// constant value.
class cIAutomationClip {
public:
    virtual ~cIAutomationClip() = default;
    virtual int SetPosition(uint32_t position) = 0;
    virtual int SetArgumentSet(cPropertySet* arguments) = 0;
    virtual cISound& GetSoundFace() = 0;
    virtual KestMix::cIWaveSource& GetWaveSourceFace() = 0;
};

} // namespace Kest
