// Working out a clip's exact play and stop times through the track's loop and pending restarts
#include "music/ClipEntry.h"

#include "base/PropertyKeys.h"
#include "base/cISound.h"
#include "base/cPropertySet.h"
#include "mix/MixClock.h"

namespace Kest {

namespace {
// Stands in for the missing sound of an entry: every request is refused.
class cNoSound final : public cISound {
public:
    int SetPendingPlayPosition(std::uint32_t) override { return 3; }
    // Outputs are zeroed, so a caller reading a position or a level gets 0 alongside the non-zero
    // status.
    int GetPendingPlayPosition(std::uint32_t& position) override {
        position = 0;
        return 2;
    }
    int Play(std::int64_t) override { return 3; }
    int StopNow() override { return 3; }
    int Stop(std::int64_t) override { return 3; }
    int CancelPlay() override { return 2; }
    int Kill() override { return 3; }
    bool IsPlaying() override { return false; }
    int GetOutputLevel(int, float& level, bool) override {
        level = 0.0f;
        return 3;
    }
    int SetParameter(std::uint32_t, float, bool) override { return 2; }
    int InheritParameters() override { return 3; }
    int ApplyParameters() override { return 3; }
};

} // namespace

cClipEntry::cClipEntry(cISound* sound, bool playAtOnce, std::uint32_t pendingPosition, const Timeline& timeline)
    : mPendingPosition(pendingPosition), mIsLoopBox(!playAtOnce), mTimeline(timeline), mSound(sound) {}

// An entry whose clip is neither a loop box nor an event clip has no sound;
// its times still run, with nothing to tell.
cISound* cClipEntry::Sound() const {
    // One function-local instance is shared by every entry without a sound.
    static cNoSound none;
    return mSound ? mSound : &none;
}

void cClipEntry::ReadClip(const cPropertySet& clipPatch) {
    mHasStart = clipPatch.Has(Key::kTimeLineStartPosition);
    mHasEnd = clipPatch.Has(Key::kTimeLineEndPosition);
    // A missing key reads as -1, which the unsigned cast turns into kNoPosition; mHasStart and
    // mHasEnd record whether the values are real.
    mClipStart = static_cast<std::uint32_t>(clipPatch.GetInt(Key::kTimeLineStartPosition, -1));
    mClipEnd = static_cast<std::uint32_t>(clipPatch.GetInt(Key::kTimeLineEndPosition, -1));
    mPriority = clipPatch.GetInt(Key::kPriority, 0);
}

std::uint32_t cClipEntry::FindClipStart(std::uint32_t a, std::uint32_t b) const {
    // Without a loop the clip starts only ahead of b: with clip start 1000, b 500 gives 1000 and b
    // 1000 gives none.
    if (!mTimeline.loopEnabled) return b < mClipStart ? mClipStart : kNoPosition;
    // Past the loop end the timeline runs straight, so only a clip start still ahead counts.
    if (a >= mTimeline.loopEnd) return a < mClipStart ? mClipStart : kNoPosition;
    // A clip ending at or before the loop start is not reached again once a has passed its start.
    if (mClipEnd <= mTimeline.loopStart && a > mClipStart) return kNoPosition;
    // A clip that began before the loop is re-entered at the loop start.
    if (b >= mClipStart && mClipStart < mTimeline.loopStart) return mTimeline.loopStart;
    // For loop 2000–6000, a clip at 3000 with b 2500 keeps 3000, while a clip at 6000 gives none.
    // A clip at 1000–3000 with b 2500 was given 2000 just above.
    return mClipStart < mTimeline.loopEnd ? mClipStart : kNoPosition;
}

std::uint32_t cClipEntry::FramesUntil(std::uint32_t from, std::uint32_t to, bool restart) const {
    const std::uint32_t loopStart = mTimeline.loopStart;
    const std::uint32_t loopEnd = mTimeline.loopEnd;
    if (!mTimeline.loopEnabled) return to - from;
    // From beyond the loop end a target behind gives none. A target past the loop end, seen from
    // inside it, is never reached.
    if (from > loopEnd) return to >= from ? to - from : kNoPosition;
    if (to > loopEnd) return kNoPosition;

    const bool wraps = to < from;
    // A target behind `from` is reached by wrapping: loop 1000–5000, from 4000 and to 2000 give
    // 1000 + 1000 = 2000 frames.
    const std::uint32_t d = wraps ? (loopEnd - from) + (to - loopStart) : to - from;
    if (mTrackPlayTime == kNoTime) return d;
    // w is the frames left until the pending restart; if the restart comes no sooner than the
    // target, the plain distance stands.
    const std::int64_t w = mTrackPlayTime - KestMix::MixClockNow();
    if (w >= static_cast<std::int64_t>(d)) return d;

    // The track restarts from its pending position before `to` comes round.
    const std::uint32_t p = mPendingPosition;
    if (!wraps) {
        // With restart set the plain distance is kept. Otherwise the count runs to the restart and
        // on from the pending position: w 300, p 500 and to 1500 give 1300.
        return restart ? d : static_cast<std::uint32_t>(w + static_cast<std::int64_t>(to - p));
    }
    if (p >= loopEnd) return kNoPosition;
    if (to >= p) return static_cast<std::uint32_t>(w + static_cast<std::int64_t>(to - p));
    // Loop 1000–5000, p 3000, to 2000 and w 100 give 100 + 2000 to the loop end + 1000 from the
    // loop start = 3100.
    return static_cast<std::uint32_t>(w + static_cast<std::int64_t>(loopEnd - loopStart - p + to));
}

void cClipEntry::SetUpClipEntry(bool trackRunning) {
    const std::int64_t now = KestMix::MixClockNow();
    // The next play time is rebuilt on each call; a play already sent for the future is withdrawn
    // below.
    mllNextPlayTime = kNoTime;

    // A restart of the track ends the pass that is playing now.
    if (mPlaySent <= now && mStopSent > now && mTrackPlayTime != kNoTime && mTrackPlayTime < mStopSent) {
        Sound()->Stop(mTrackPlayTime);
        mStopSent = mTrackPlayTime;
        mllNextStopTime = kNoTime;
    }
    if (mPlaySent > now) {
        Sound()->CancelPlay();
        mllNextPlayTime = kNoTime;
    }
    // Inside the loop the clip is never reached.
    if (LoopActiveAt(mPosition) && mClipStart >= mTimeline.loopEnd) return;

    std::uint32_t startAt = mPosition;
    if (mHasStart) {
        const std::uint32_t d = FindClipStart(mPosition, mPosition);
        // Only a running track schedules a start from its current position. The play offset is the
        // distance into the clip: re-entry at loop start 2000 of a clip at 1000 gives offset 1000.
        if (d != kNoPosition && trackRunning) {
            const std::uint32_t frames = FramesUntil(mPosition, d, false);
            if (frames != kNoPosition) {
                mllNextPlayTime = now + frames;
                mPlayOffset = d - mClipStart;
                startAt = d;
            }
        }
    }
    if (mHasStart && mTrackPlayTime != kNoTime) {
        if (mPendingPosition == kNoPosition) mPendingPosition = mTimeline.start;
        const bool beforeRestart = mllNextPlayTime != kNoTime && mllNextPlayTime < mTrackPlayTime;
        const bool insideClip = mPendingPosition >= mClipStart && mPendingPosition < mClipEnd;
        // A restart landing inside the clip plays it from there. FramesUntil of a position to
        // itself gives 0, so the play falls at the restart time with offset 1500 − 1000 = 500 for
        // pending 1500 and clip start 1000.
        const std::uint32_t d =
            (beforeRestart || insideClip) ? mPendingPosition : FindClipStart(mPendingPosition, mPendingPosition);
        if (d == kNoPosition) {
            mllNextPlayTime = kNoTime;
        } else {
            const std::uint32_t r = FramesUntil(mPendingPosition, d, true);
            // The restart-based time wins only when it is no later than the time already found.
            // mPlaySent is cleared so that Update sends the new play.
            if (r != kNoPosition &&
                (mllNextPlayTime == kNoTime || mTrackPlayTime + static_cast<std::int64_t>(r) <= mllNextPlayTime)) {
                mllNextPlayTime = mTrackPlayTime + r;
                mPlayOffset = d - mClipStart;
                startAt = d;
                mPlaySent = kNoTime;
            }
        }
    }
    if (mHasEnd && (mllNextPlayTime != kNoTime || !mHasStart)) {
        // The sounding length ends at the clip end, or at the loop end when the loop cuts into the
        // clip: clip end 8000, loop end 6000 and startAt 2000 give 4000 frames.
        const bool loopCuts = mTimeline.loopEnabled && mTimeline.loopEnd < mClipEnd;
        const std::uint32_t length = (loopCuts ? mTimeline.loopEnd : mClipEnd) - startAt;
        mllNextStopTime = (mHasStart ? mllNextPlayTime : now) + length;
        // A restart between the play and that stop pulls the stop back to the restart time.
        if (mTrackPlayTime != kNoTime && mTrackPlayTime > mllNextPlayTime && mllNextStopTime > mTrackPlayTime) {
            mllNextStopTime = mTrackPlayTime;
        }
    }
}

void cClipEntry::AdvancePosition(std::uint64_t now) {
    const std::uint64_t elapsed = now - mLastTick;
    mLastTick = now;
    // Whether the loop applies is judged before moving, so a position already past the loop end is
    // not pulled back.
    const bool loopActive = LoopActiveAt(mPosition);
    mPosition += static_cast<std::uint32_t>(elapsed);
    if (mTrackPlayTime != kNoTime && static_cast<std::int64_t>(now) >= mTrackPlayTime) {
        mPosition = mPendingPosition + static_cast<std::uint32_t>(static_cast<std::int64_t>(now) - mTrackPlayTime);
        mTrackPlayTime = kNoTime;
    } else if (loopActive && mPosition >= mTimeline.loopEnd) {
        // One wrap per tick: with loop 1000–5000, position 4900 plus 300 gives 5200, then 1200.
        mPosition = mPosition - mTimeline.loopEnd + mTimeline.loopStart;
    }
}

void cClipEntry::Update(bool trackRunning) {
    const std::int64_t now = KestMix::MixClockNow();
    AdvancePosition(static_cast<std::uint64_t>(now));

    const bool playReached = mllNextPlayTime == kNoTime || mllNextPlayTime <= now;
    // A stop is sent once for each new stop time, and only after the play has been sent or when
    // the clip has no start.
    if (((playReached && mPlaySent != kNoTime) || !mHasStart) && mllNextStopTime != kNoTime &&
        mllNextStopTime != mStopSent) {
        Sound()->Stop(mllNextStopTime);
        mStopSent = mllNextStopTime;
    }

    // A loop box takes its exact start time ahead; a sound played at once is
    // started when its time comes, so that it does not sound early.
    const bool due = mIsLoopBox || (mllNextPlayTime != kNoTime && mllNextPlayTime <= now);
    if (mPlaySent <= now && mllNextPlayTime != kNoTime && mllNextPlayTime != mPlaySent && due) {
        // A track stop at or before the play time holds the play back. A late play time is moved
        // to now, and the offset is set before Play.
        const bool stopFirst = mTrackStopRequest != kNoTime && mllNextPlayTime >= mTrackStopRequest;
        if (!stopFirst) {
            Sound()->SetPendingPlayPosition(mPlayOffset);
            if (mllNextPlayTime < now) mllNextPlayTime = now;
            Sound()->Play(mIsLoopBox ? mllNextPlayTime : kNoTime);
            mPlaySent = mllNextPlayTime;
        }
    }

    // The pass is fully handed over: prepare the next pass through the loop.
    if (mllNextPlayTime != kNoTime && mllNextPlayTime == mPlaySent && mllNextStopTime == mStopSent &&
        mPlaySent <= now) {
        SetUpClipEntry(trackRunning);
    }
}

void cClipEntry::OnTrackPlay(std::int64_t time, bool trackRunning) {
    // A stop request at or after the new play time is dropped, while an earlier one stays. An idle
    // track resets the tick base so its idle time is not counted as elapsed.
    mTrackPlayTime = time;
    if (mTrackStopRequest != kNoTime && mTrackStopRequest >= time) mTrackStopRequest = kNoTime;
    if (!trackRunning) mLastTick = static_cast<std::uint64_t>(KestMix::MixClockNow());
    SetUpClipEntry(trackRunning);
}

void cClipEntry::OnTrackStop(std::int64_t time) {
    // Everything at or after the stop time is pulled back: a later stop already sent moves to it,
    // a play sent at or after it is cancelled, the next stop is capped and the next play dropped.
    mTrackStopRequest = time;
    if (mStopSent != kNoTime && mStopSent > time) {
        Sound()->Stop(time);
        mStopSent = time;
    }
    if (mPlaySent != kNoTime && mPlaySent >= time) Sound()->CancelPlay();
    if (mllNextStopTime == kNoTime || mllNextStopTime > time) mllNextStopTime = time;
    if (mllNextPlayTime != kNoTime && mllNextPlayTime >= time) mllNextPlayTime = kNoTime;
}

} // namespace Kest
