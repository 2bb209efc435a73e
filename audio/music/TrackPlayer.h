#pragma once
// Plays the clips of its "SoundList" at exact mix times along a timeline, optionally looping

#include <cstdint>
#include <memory>
#include <vector>

#include "music/ClipEntry.h"
#include "nodes/cMixer.h"

namespace Kest {

class cSound;

// Plays the clips of its "SoundList" on a timeline: each clip's loop box is
// started and stopped at exact mix times while the timeline runs, optionally
// looping a region.
class cTrackPlayer : public cMixer {
public:
    cTrackPlayer() = default;
    ~cTrackPlayer() override;

    int SetPendingPlayPosition(std::uint32_t position) override;
    int Play(std::int64_t time) override;
    int Stop(std::int64_t time) override;
    int Kill() override;
    int GetOutputLevel(int channel, float& level, bool reset) override;
    int SetParameter(std::uint32_t key, float value, bool notify) override;
    int InheritParameters() override;
    int ApplyParameters() override;
    int SetCurrentPosition(std::uint32_t position) override;
    int GetCurrentPosition(std::uint32_t& position) override;
    int RemoveParameter(std::uint32_t key, bool notify) override;
    void SetInsertEffects(const tInsertEffects& effects) override;
    int Update() override;
    int HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) override;

    // The arrangement above hands down its timeline region.
    void SetTimeline(const cClipEntry::Timeline& timeline);
    const cClipEntry::Timeline& GetTimeline() const { return mTimeline; }
    void UpdateOrderedList();

    std::uint32_t GetTimelinePosition() const { return mTimelinePosition; }
    std::size_t GetClipCount() const { return mClipEntries.size(); }
    const cClipEntry& GetClip(std::size_t index) const { return *mClipEntries[index]; }

private:
    bool IsRunning() const { return mRegistered; }

    std::vector<std::unique_ptr<cClipEntry>> mClipEntries;
    std::int64_t mPlayRequest = 0;
    std::int64_t mStopRequest = 0;
    std::int64_t mLastTick = 0;
    std::uint32_t mPendingPosition = cClipEntry::kNoPosition;
    std::int32_t mTimeUnits = 2;
    double mTempo = 120.0;
    bool mTempoEnabled = true;
    std::uint32_t mTimelinePosition = 0;
    cClipEntry::Timeline mTimeline;
    cSound* mInsertBus = nullptr;
};

} // namespace Kest
