#pragma once
// Plays its "ChildName" child again and again, with optionally random repeats and pauses

#include <cstdint>

#include "graph/GraphSound.h"

namespace Kest {

// Plays its "ChildName" child again and again: a number of repeats with a
// pause between them, either optionally random. Measured on the wall clock,
// so a paused output does not hold it.
class cRepeater : public cSound {
public:
    int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) override;
    int Play(int64_t time) override;
    int Stop(int64_t time) override;
    int StopNow() override { return Stop(0); }
    int Kill() override { return Stop(0); }
    bool IsPlaying() override;
    int Update() override;

    int32_t GetIntervalMin() const { return mIntervalMin; }
    int32_t GetIntervalMax() const { return mIntervalMax; }
    uint32_t GetRepeatsLeft() const { return mRepeatsLeft; }
    uint32_t GetInterval() const { return mInterval; }

private:
    void ScheduleNext();

    int32_t mIntervalMin = 0;
    int32_t mIntervalMax = 1000;
    int32_t mRepeatsMin = 1;
    int32_t mRepeatsMax = 1;
    bool mImmediate = false;
    bool mInfinite = false;
    bool mRandomRepeats = false;
    bool mRandomInterval = false;
    uint32_t mInterval = 0;
    uint32_t mRepeatsLeft = 0;
    uint32_t mLastTickTime = 0;
};

} // namespace Kest
