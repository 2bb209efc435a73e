#pragma once
// Fades its "ChildName" child's volume in on play and out on stop, one step per mixing pass

#include <cstdint>

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "graph/GraphSound.h"

namespace Kest {

// Fades the volume of its "ChildName" child in when it plays and out when it
// stops. One level step per mixing pass, applied squared.
class cEnvelope : public cSound {
public:
    enum ePhase : int { kIdle = 0, kAttack = 1, kSustain = 3, kRelease = 4 };

    int Play(int64_t time) override;
    int StopNow() override;
    int Stop(int64_t time) override;
    int Kill() override;
    int UpdateParameter(uint32_t key) override;
    int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) override;
    int Update() override;

    int GetPhase() const { return mPhase; }
    double GetLevel() const { return mLevel; }

private:
    void ApplyLevel();
    void FinishEnvelope();

    double mAttack = 1.0;
    double mRelease = 1.0;
    uint32_t mControlledKey = Key::kVolume;
    int64_t mLastTick = 0;
    int mPhase = kIdle;
    double mLevel = 0.0;
    double mRate = 0.0;
};

} // namespace Kest
