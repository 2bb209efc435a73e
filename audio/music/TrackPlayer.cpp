// The track player: timeline configuration, clip entries, play and stop, parameters and the tick
#include "music/TrackPlayer.h"

#include <algorithm>

#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"
#include "base/cStringSet.h"
#include "graph/ISoundGraph.h"
#include "mix/MixClock.h"
#include "mix/MixStatus.h"

namespace Kest {

cTrackPlayer::~cTrackPlayer() = default;

// Timeline keys update mTimeline and break out of the switch, so the new region is passed to every
// clip entry; all other cases return directly. An empty value resets start positions to 0 and end
// positions to kNoPosition.
int cTrackPlayer::HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) {
    auto position = [&](std::uint32_t fallback) {
        return value.IsEmpty() ? fallback : static_cast<std::uint32_t>(value.GetInt());
    };
    switch (key) {
    case Key::kTimeLineStartPosition:
        mTimeline.start = position(0);
        break;
    case Key::kTimeLineEndPosition:
        mTimeline.end = position(cClipEntry::kNoPosition);
        break;
    case Key::kTimeLineLoopStartPosition:
        mTimeline.loopStart = position(0);
        break;
    case Key::kTimeLineLoopEndPosition:
        mTimeline.loopEnd = position(cClipEntry::kNoPosition);
        break;
    case Key::kTimeLineLoopEnabled:
        mTimeline.loopEnabled = value.GetBool();
        break;
    case Key::kTimeUnitsType:
        // Units, tempo and the tempo flag are only stored here.
        mTimeUnits = value.GetInt();
        return kStatusOk;
    case Key::kTempo:
        mTempo = value.GetFloat();
        return kStatusOk;
    case Key::kTempoEnabled:
        mTempoEnabled = value.GetBool();
        return kStatusOk;
    // These keys are accepted without effect and never reach the base class.
    case Key::kDontKillChildren:
    case Key::kRowNumber:
    case Key::kAutomationObject:
    case Key::kAutomationTarget:
    case Key::kAutomationObjectList:
    case Key::kHeight:
    case Key::kAutomationController:
    case Key::kInsertBus:
        return kStatusOk;
    case Key::kSoundList: {
        // The base class handles the new list first, then the clip entries are rebuilt from it.
        const int status = cMixer::HandleParameterChange(key, value, notify);
        UpdateOrderedList();
        return status;
    }
    default:
        return cMixer::HandleParameterChange(key, value, notify);
    }
    for (auto& entry : mClipEntries) entry->SetTimeline(mTimeline);
    return kStatusOk;
}

void cTrackPlayer::SetTimeline(const cClipEntry::Timeline& timeline) {
    mTimeline = timeline;
    for (auto& entry : mClipEntries) entry->SetTimeline(mTimeline);
}

void cTrackPlayer::UpdateOrderedList() {
    // Entries are dropped before any check, so a missing patch, graph or list leaves the track
    // with no clips.
    mClipEntries.clear();
    cISoundGraph* graph = GetSoundGraph();
    if (mPatch == nullptr || graph == nullptr) return;
    const cStringSet* names = mPatch->Get(Key::kSoundList).GetStringSet();
    if (names == nullptr) return;
    for (const cString& name : *names) {
        const cPropertySet* clip = graph->FindPatchProperties(HashString(name));
        if (clip == nullptr) continue;
        const cPropertySet* last = FindLastChildPatch(clip);
        const std::uint32_t type = last->Get(Key::kPlayerType).GetHash();
        cSound* sound = nullptr;
        bool atOnce = false;
        // A loop box is found by its Name and an event clip by its ResourceName, the latter
        // flagged to start at once; any other type gets a null sound.
        if (type == Key::kLoopBox) {
            sound = graph->FindSound(last->Get(Key::kName).GetHash());
        } else if (type == Key::kEventClip) {
            sound = graph->FindSound(last->Get(Key::kResourceName).GetHash());
            atOnce = true;
        }
        auto entry = std::make_unique<cClipEntry>(sound, atOnce, mPendingPosition, mTimeline);
        entry->ReadClip(*last);
        mClipEntries.push_back(std::move(entry));
    }
    // Set-up runs only after every entry exists, and uses the track's current running state.
    for (auto& entry : mClipEntries) entry->SetUpClipEntry(IsRunning());
}

int cTrackPlayer::SetPendingPlayPosition(std::uint32_t position) {
    mPendingPosition = position;
    for (auto& entry : mClipEntries) entry->SetPendingPosition(position);
    return 0;
}

int cTrackPlayer::Play(std::int64_t time) {
    const std::int64_t now = KestMix::MixClockNow();
    mPlayRequest = time;
    // A pending stop at or after the new play time is cancelled.
    if (mStopRequest != 0 && mStopRequest >= time) mStopRequest = 0;
    // Resetting the tick base while idle keeps the first Update from counting the time spent
    // stopped.
    if (!IsRunning()) mLastTick = now;
    mllPlayTime = time == -1 ? now : time;
    if (mParent != nullptr) mParent->GetArgumentSet(mArgumentSet);
    StartAutomation(mllPlayTime);
    // Entries get the resolved time: "now" must mean the same moment for all.
    for (auto& entry : mClipEntries) entry->OnTrackPlay(mllPlayTime, IsRunning());
    if (!mRegistered) {
        // When first registering, the position is backed off by the frames until play. A pending
        // position of 1000 with play 300 frames ahead gives 700, so the track reaches 1000 at the
        // play time. Failing that, the loop end is used the same way, otherwise the position
        // stays.
        const std::int64_t d = mllPlayTime - now;
        if (d <= static_cast<std::int64_t>(mPendingPosition)) {
            mTimelinePosition = mPendingPosition - static_cast<std::uint32_t>(d);
        } else if (d <= static_cast<std::int64_t>(mTimeline.loopEnd)) {
            mTimelinePosition = mTimeline.loopEnd - static_cast<std::uint32_t>(d);
        }
        RegisterForUpdate();
    }
    return 0;
}

int cTrackPlayer::Stop(std::int64_t time) {
    // The stop is only recorded; Update unregisters the track once the mix clock passes it.
    if (time == -1) time = KestMix::MixClockNow();
    mStopRequest = time;
    for (auto& entry : mClipEntries) entry->OnTrackStop(time);
    return 0;
}

int cTrackPlayer::Kill() {
    UnregisterFromUpdate();
    // With DontKillChildren set, neither the clips nor the base mixer are killed, though updates
    // have already stopped.
    if (mPatch != nullptr && mPatch->GetBool(Key::kDontKillChildren, false)) return kStatusOk;
    for (auto& entry : mClipEntries) {
        if (cISound* sound = entry->GetSound()) sound->Kill();
    }
    return cMixer::Kill();
}

int cTrackPlayer::GetOutputLevel(int channel, float& level, bool reset) {
    level = 0.0f;
    for (auto& entry : mClipEntries) {
        float clipLevel = 0.0f;
        // The loudest clip wins. Clips without a sound or with a failing read are skipped, and
        // with no entries the level is 0.
        if (cISound* sound = entry->GetSound(); sound && sound->GetOutputLevel(channel, clipLevel, reset) == 0) {
            level = std::max(level, clipLevel);
        }
    }
    return 0;
}

int cTrackPlayer::SetCurrentPosition(std::uint32_t position) {
    mTimelinePosition = position;
    // A running track is restarted at the current mix time through Play.
    if (IsRunning()) Play(-1);
    return 0;
}

int cTrackPlayer::GetCurrentPosition(std::uint32_t& position) {
    // While running, the position is extrapolated by the frames since the last tick, wrapping at
    // 32 bits.
    position = IsRunning() ? mTimelinePosition + static_cast<std::uint32_t>(KestMix::MixClockNow() - mLastTick)
                           : mTimelinePosition;
    return 0;
}

int cTrackPlayer::InheritParameters() {
    // The pending play position is reset to the timeline start before the base class inherits its
    // parameters.
    mPendingPosition = mTimeline.start;
    return cMixer::InheritParameters();
}

int cTrackPlayer::SetParameter(std::uint32_t key, float value, bool notify) {
    // Once SetInsertEffects has found an insert bus, parameters go to it and bypass the mixer.
    if (mInsertBus != nullptr) return mInsertBus->SetParameter(key, value, notify);
    return cMixer::SetParameter(key, value, notify);
}

int cTrackPlayer::RemoveParameter(std::uint32_t key, bool notify) {
    if (mInsertBus != nullptr) return mInsertBus->RemoveParameter(key, notify);
    return cMixer::RemoveParameter(key, notify);
}

int cTrackPlayer::ApplyParameters() {
    if (mInsertBus != nullptr) return mInsertBus->ApplyParameters();
    return cMixer::ApplyParameters();
}

void cTrackPlayer::SetInsertEffects(const tInsertEffects& effects) {
    if (mPatch == nullptr || effects.empty()) return;
    const tVariant* insertBus = mPatch->Find(Key::kInsertBus);
    cISoundGraph* graph = GetSoundGraph();
    if (insertBus == nullptr || graph == nullptr) return;
    // The insert bus is looked up only while none is cached, so a failed lookup is retried on the
    // next call.
    if (mInsertBus == nullptr) {
        mInsertBus = graph->FindSound(insertBus->GetHash());
        if (mInsertBus == nullptr) return;
    }
    mInsertBus->SetInsertEffects(effects);
    // Into the track's own bus: the insert bus the patch names would be the
    // bus itself, and the effects would bypass the track's channel.
    const std::uint32_t output = mOutputBusOverride != 0 ? mOutputBusOverride : mOutputBus;
    // Skipped when no output bus is known or when it is the insert bus itself.
    if (output != 0 && output != insertBus->GetHash()) mInsertBus->SetOutputBus(output);
    // Every child is routed into the insert bus that received the effects.
    for (cSound* child : mChildren) {
        if (child != nullptr) child->SetOutputBus(insertBus->GetHash());
    }
}

int cTrackPlayer::Update() {
    const std::int64_t now = KestMix::MixClockNow();
    const std::int64_t elapsed = now - mLastTick;
    mLastTick = now;
    // Unregistering here makes IsRunning false for the entries updated later in this tick.
    if (mStopRequest != 0 && now > mStopRequest) {
        UnregisterFromUpdate();
        mStopRequest = 0;
    }
    // This is evaluated before advancing, so only a position that was inside the loop wraps; a
    // position already past the loop end runs on.
    const bool loopActive = mTimeline.loopEnabled && mTimelinePosition < mTimeline.loopEnd;
    mTimelinePosition += static_cast<std::uint32_t>(elapsed);
    if (mllPlayTime != -1 && now >= mllPlayTime) {
        // Reaching the play time replaces the advanced position with the pending position plus the
        // frames since the play time, and skips the loop wrap.
        mTimelinePosition = mPendingPosition + static_cast<std::uint32_t>(now - mllPlayTime);
        mllPlayTime = -1;
    } else if (loopActive && mTimelinePosition >= mTimeline.loopEnd) {
        // For a loop from 1000 to 5000, position 4800 advanced by 512 reaches 5312 and wraps to
        // 1312; only one wrap happens per tick.
        mTimelinePosition = mTimelinePosition - mTimeline.loopEnd + mTimeline.loopStart;
    }
    for (auto& entry : mClipEntries) entry->Update(IsRunning());
    // Automation follows the timeline position after any jump or wrap.
    ApplyAutomation(mTimelinePosition);
    return 0;
}

} // namespace Kest
