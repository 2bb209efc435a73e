// The arrangement node: its timeline, event arguments, play, stop and volume fades
#include "music/Arrangement.h"

#include "base/PropertyKeys.h"
#include "graph/ISoundGraph.h"
#include "mix/MixClock.h"
#include "mix/MixStatus.h"
#include "music/SyncSystem.h"
#include "music/TrackPlayer.h"

namespace Kest {

namespace {

// Sync and region keys belong to the clips that play the arrangement.
bool IsIgnoredKey(std::uint32_t key) {
    // Scanned linearly on every call; a key listed here gets kStatusOk and never reaches
    // cMixer::HandleParameterChange, so adding a key to this table also hides it from the mixer.
    static constexpr std::uint32_t kIgnored[] = {Key::kSyncSource,
                                                 Key::kSyncSourceMode,
                                                 Key::kSyncSlave,
                                                 Key::kSyncSlaveMode,
                                                 Key::kSyncEnabled,
                                                 Key::kSyncNumerator,
                                                 Key::kSyncDenominator,
                                                 Key::kSourceModeSyncSource,
                                                 Key::kSourceModeSyncSourceMode,
                                                 Key::kSourceModeSyncSlave,
                                                 Key::kSourceModeSyncSlaveMode,
                                                 Key::kSourceModeSyncEnabled,
                                                 Key::kSourceModeSyncNumerator,
                                                 Key::kSourceModeSyncDenominator,
                                                 Key::kMasterModeSyncSource,
                                                 Key::kMasterModeSyncSourceMode,
                                                 Key::kMasterModeSyncSlave,
                                                 Key::kMasterModeSyncSlaveMode,
                                                 Key::kMasterModeSyncEnabled,
                                                 Key::kMasterModeSyncNumerator,
                                                 Key::kMasterModeSyncDenominator,
                                                 Key::kMasterModeFadeTime,
                                                 Key::kSourceModeFadeTime,
                                                 Key::kResourceStartPosition,
                                                 Key::kResourceEndPosition,
                                                 Key::kResourceLoopStartPosition,
                                                 Key::kResourceLoopEndPosition};
    for (std::uint32_t ignored : kIgnored) {
        if (key == ignored) return true;
    }
    return false;
}

} // namespace

// Points the inherited argument-set pointer at this arrangement's own set, the same set
// GetArgumentSet hands out, so both routes reach one object.
cArrangement::cArrangement() { mArgumentSet = &mArguments; }

cArrangement::~cArrangement() = default;

// Tempo, time units and the current clip are stored and return at once. The five timeline keys
// fall through to the push at the end. Any other key is either swallowed by IsIgnoredKey or handed
// to the mixer.
int cArrangement::HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) {
    // An empty value takes the fallback, so an unset end or loop end means kNoPosition, an open
    // end. A set value of -1 also becomes kNoPosition through the unsigned cast.
    auto position = [&](std::uint32_t fallback) {
        return value.IsEmpty() ? fallback : static_cast<std::uint32_t>(value.GetInt());
    };
    switch (key) {
    case Key::kTimeUnitsType:
        mTimeUnits = value.GetInt();
        return kStatusOk;
    case Key::kTempo:
        mTempo = value.GetFloat();
        return kStatusOk;
    case Key::kTempoEnabled:
        mTempoEnabled = value.GetBool();
        return kStatusOk;
    case Key::kCurrentClip: {
        cISoundGraph* graph = GetSoundGraph();
        // A zero raw value or a missing graph clears the clip; otherwise the clip's patch is
        // looked up by hash. Stop reads its fade time from this patch.
        mCurrentClip = value.GetRaw() == 0 || graph == nullptr ? nullptr : graph->FindPatchProperties(value.GetHash());
        return kStatusOk;
    }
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
    default:
        return IsIgnoredKey(key) ? kStatusOk : cMixer::HandleParameterChange(key, value, notify);
    }
    // While mSettingPatch is set the push is held back, and OnEndSetPatch sends the whole timeline
    // once instead.
    if (!mSettingPatch && notify) PushTimeline();
    return kStatusOk;
}

void cArrangement::OnEndSetPatch() {
    cMixer::OnEndSetPatch();
    PushTimeline();
}

void cArrangement::PushTimeline() {
    for (cSound* child : mChildren) {
        if (child == nullptr) continue;
        // A child that wraps another node is looked through to its inner node. Only track players
        // take the timeline; other children are skipped.
        cSound* node = child->GetChild() ? child->GetChild() : child;
        if (auto* track = dynamic_cast<cTrackPlayer*>(node)) track->SetTimeline(mTimeline);
    }
}

int cArrangement::GetArgumentSet(cPropertySet*& arguments) {
    arguments = &mArguments;
    return 0;
}

float cArrangement::OwnVolume() const { return mParameters.GetFloat(Key::kVolume, 1.0f); }

// Sends the unfaded own volume with notify; the fade gain is folded in by UpdateParameter, not
// here.
void cArrangement::PassVolumeOn() { SetParameter(Key::kVolume, OwnVolume(), true); }

int cArrangement::Play(std::int64_t time) {
    // Clearing the ramp first means a new play starts at full level, even after an earlier
    // fade-out left the level at 0.
    mFade.Reset();
    PassVolumeOn();
    const int status = cMixer::Play(time);
    if (status == 0 && !mRegistered) RegisterForUpdate();
    return status;
}

int cArrangement::Stop(std::int64_t time) {
    // A stop at a future time is a plain mixer stop with no fade. A stop now or in the past
    // becomes a fade-out that stops when it ends.
    if (time > KestMix::MixClockNow()) return cMixer::Stop(time);
    std::int32_t length = mPatch ? mPatch->GetInt(Key::kMasterModeFadeTime, 0) : 0;
    // The current clip's fade time overrides the patch's: 500 on the patch and 200 on the clip
    // give a 200 ms fade. With neither it is 0, an instant fade that ends, and kills, on the first
    // Update after the stop time.
    if (mCurrentClip != nullptr) length = mCurrentClip->GetInt(Key::kMasterModeFadeTime, length);
    return Fade(static_cast<float>(length), true, true, time);
}

int cArrangement::Fade(float lengthMs, bool stopAfter, bool fadeOut, std::int64_t startTime) {
    mFade.Start(lengthMs, stopAfter, fadeOut, startTime);
    PassVolumeOn();
    // An arrangement between clips has left the update list; without ticks the
    // fade, and the stop that follows it, would never happen.
    if (!mRegistered) RegisterForUpdate();
    return 0;
}

int cArrangement::UpdateParameter(std::uint32_t key) {
    // During a fade the effective volume is the squared fade level times the own volume. For
    // example, level 0.5 gives gain 0.25, and with own volume 0.8 an effective 0.2. At level 1 the
    // mixer's handling applies.
    if (key == Key::kVolume && mFade.Level() != 1.0) {
        mEffectiveParameters[key].SetFloat(mFade.Gain() * OwnVolume());
        return 0;
    }
    return cMixer::UpdateParameter(key);
}

int cArrangement::Update() {
    const cFadeRamp::eStep step = mFade.Advance(KestMix::GetMixClock());
    if (step != cFadeRamp::eStep::kIdle) {
        // kEnded comes once per fade, so a fade-out with stop-after calls Kill once.
        if (step == cFadeRamp::eStep::kEnded && mFade.StopAfter()) {
            Kill();
        }
        // Each moving or ending step resends the volume, the same path Play and Fade use, so the
        // new gain can be applied.
        PassVolumeOn();
    }
    // A fade keeps ticking between clips, when nothing below sounds for a while.
    if (!IsPlaying() && !mFade.IsRunning()) UnregisterFromUpdate();
    return 0;
}

int cArrangement::Kill() {
    // The position is rewound only when nothing below is playing. The arrangement is then taken
    // out of the sync system under its patch name and off the update list before the mixer's own
    // Kill.
    if (!IsPlaying()) SetCurrentPosition(0);
    if (mPatch != nullptr) cSyncSystem::Get()->RemoveArrangement(mPatch->Get(Key::kName));
    UnregisterFromUpdate();
    return cMixer::Kill();
}

} // namespace Kest
