#pragma once
// One clip of a track player: a sound with a start and an end on the track's timeline

#include <cstdint>

namespace Kest {

class cISound;
class cPropertySet;

// One clip of a track player: a sound with a start and an end on the track's
// timeline. The entry works out the exact mix times at which the sound is
// played and stopped, through the track's loop and around pending restarts.
// Positions are unsigned 32-bit samples (all ones = none); times are mix-clock
// values (kNoTime = none).
class cClipEntry {
public:
    static constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;
    static constexpr std::int64_t kNoTime = -1;

    struct Timeline {
        std::uint32_t start = 0;
        std::uint32_t end = kNoPosition;
        std::uint32_t loopStart = 0;
        std::uint32_t loopEnd = kNoPosition;
        bool loopEnabled = false;
    };

    // playAtOnce: the sound is started with "now" instead of its exact time.
    cClipEntry(cISound* sound, bool playAtOnce, std::uint32_t pendingPosition, const Timeline& timeline);

    void ReadClip(const cPropertySet& clipPatch);
    void SetTimeline(const Timeline& timeline) { mTimeline = timeline; }
    void SetPendingPosition(std::uint32_t position) { mPendingPosition = position; }

    // Timeline position of the clip's (re)start for the two positions given, or none.
    std::uint32_t FindClipStart(std::uint32_t a, std::uint32_t b) const;
    // Frames from one timeline position to another, through the loop and a
    // pending restart of the track; none when `to` is never reached.
    std::uint32_t FramesUntil(std::uint32_t from, std::uint32_t to, bool restart) const;

    // trackRunning: the track's timeline is running (it is ticked).
    void SetUpClipEntry(bool trackRunning);
    void Update(bool trackRunning);
    void OnTrackPlay(std::int64_t time, bool trackRunning);
    void OnTrackStop(std::int64_t time);

    cISound* GetSound() const { return mSound; }
    bool IsPlayedAtOnce() const { return !mIsLoopBox; }
    std::uint32_t GetPosition() const { return mPosition; }
    std::int64_t GetNextPlayTime() const { return mllNextPlayTime; }
    std::int64_t GetNextStopTime() const { return mllNextStopTime; }
    std::uint32_t GetClipStart() const { return mClipStart; }
    std::uint32_t GetClipEnd() const { return mClipEnd; }
    std::int32_t GetPriority() const { return mPriority; }

private:
    bool LoopActiveAt(std::uint32_t position) const { return mTimeline.loopEnabled && position < mTimeline.loopEnd; }
    void AdvancePosition(std::uint64_t now);
    cISound* Sound() const;

    std::uint32_t mPendingPosition;
    bool mIsLoopBox;
    Timeline mTimeline;
    std::uint32_t mClipStart = kNoPosition;
    std::uint32_t mClipEnd = kNoPosition;
    std::int32_t mPriority = 0;
    bool mHasStart = false;
    bool mHasEnd = false;
    cISound* mSound;
    std::int64_t mllNextPlayTime = kNoTime;
    std::int64_t mllNextStopTime = kNoTime;
    std::uint32_t mPlayOffset = 0;
    std::int64_t mPlaySent = kNoTime;
    std::int64_t mStopSent = kNoTime;
    std::int64_t mTrackStopRequest = kNoTime;
    std::int64_t mTrackPlayTime = kNoTime;
    std::uint64_t mLastTick = 0;
    std::uint32_t mPosition = 0;
};

} // namespace Kest
