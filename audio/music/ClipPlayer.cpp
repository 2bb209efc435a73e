// The arrangement clip: binding its resource and region, playing it through the sync system
#include "music/ClipPlayer.h"

#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"
#include "graph/ISoundGraph.h"
#include "mix/MixStatus.h"
#include "music/SyncSystem.h"

namespace Kest {

namespace {

// Keys a clip reads only when it plays, or that belong to the sync system.
bool IsClipOnlyKey(std::uint32_t key) {
    // Scanned linearly. These keys get kStatusOk only after the timeline keys and mix parameters
    // have been checked, so a mix parameter here would still be applied.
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
                                                 Key::kSourceModeSyncOverride,
                                                 Key::kMasterModeSyncSource,
                                                 Key::kMasterModeSyncSourceMode,
                                                 Key::kMasterModeSyncSlave,
                                                 Key::kMasterModeSyncSlaveMode,
                                                 Key::kMasterModeSyncEnabled,
                                                 Key::kMasterModeSyncNumerator,
                                                 Key::kMasterModeSyncDenominator,
                                                 Key::kMasterModeSyncOverride,
                                                 Key::kMasterModeFadeTime,
                                                 Key::kSourceModeFadeTime,
                                                 Key::kTempo,
                                                 Key::kTempoEnabled,
                                                 Key::kTimeUnitsType,
                                                 Key::kBeatsPerBar,
                                                 Key::kBeatsPerBarDenominator,
                                                 Key::kResourceStartPosition,
                                                 Key::kResourceEndPosition,
                                                 Key::kResourceLoopStartPosition,
                                                 Key::kResourceLoopEndPosition,
                                                 Key::kResourceLoopEnabled,
                                                 Key::kHeight,
                                                 Key::kRowNumber};
    for (std::uint32_t ignored : kIgnored) {
        if (key == ignored) return true;
    }
    return false;
}

} // namespace

cClipPlayer::cClipPlayer() { mEnabled = true; }

// A null patch skips the lookup and leaves the resource bound by an earlier patch. The resource
// name is sent without notify.
int cClipPlayer::SetPatch(const cPropertySet* patch) {
    // The resource must be known before the other keys are handled.
    if (patch != nullptr) HandleParameterChange(Key::kResourceName, patch->Get(Key::kResourceName), false);
    return cSound::SetPatch(patch);
}

int cClipPlayer::HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) {
    // Only the resource name and timeline keys return from the switch; every other key falls
    // through to the checks below.
    switch (key) {
    case Key::kResourceName: {
        cISoundGraph* graph = GetSoundGraph();
        // An empty name or a missing graph unbinds both the sound and its patch; otherwise both
        // are looked up by the same hash.
        const bool named = !value.IsEmpty() && graph != nullptr;
        mResource = named ? graph->FindSound(value.GetHash()) : nullptr;
        mResourcePatch = named ? graph->FindPatchProperties(value.GetHash()) : nullptr;
        return kStatusOk;
    }
    case Key::kTimeLineStartPosition:
        // Timeline keys are stored as given through an unsigned cast, with no fallback for an
        // empty value, and never reach the base class.
        mTimeline.start = static_cast<std::uint32_t>(value.GetInt());
        return kStatusOk;
    case Key::kTimeLineEndPosition:
        mTimeline.end = static_cast<std::uint32_t>(value.GetInt());
        return kStatusOk;
    case Key::kTimeLineLoopStartPosition:
        mTimeline.loopStart = static_cast<std::uint32_t>(value.GetInt());
        return kStatusOk;
    case Key::kTimeLineLoopEndPosition:
        mTimeline.loopEnd = static_cast<std::uint32_t>(value.GetInt());
        return kStatusOk;
    case Key::kTimeLineLoopEnabled:
        mTimeline.loopEnabled = value.GetBool();
        return kStatusOk;
    default:
        break;
    }
    // Mix parameters are applied directly, clip-only keys are swallowed, and anything else goes to
    // cSound.
    if (IsMixParameter(key)) return ApplyParameter(key);
    if (IsClipOnlyKey(key)) return kStatusOk;
    return cSound::HandleParameterChange(key, value, notify);
}

int cClipPlayer::Play(std::int64_t time) {
    const cPropertySet* patch = mPatch;
    // Without a patch nothing can be read, so the play fails before any state changes.
    if (patch == nullptr) return kStatusNotFound;
    cISoundGraph* graph = GetSoundGraph();
    const cPropertySet* defaults = graph ? graph->GetDefaults() : nullptr;
    // Each value comes from the clip's patch first, then the graph's defaults, then the given
    // fallback.
    auto readInt = [&](std::uint32_t key, std::int32_t fallback) {
        if (const tVariant* value = patch->Find(key)) return value->GetInt();
        return defaults ? defaults->GetInt(key, fallback) : fallback;
    };
    const bool syncEnabled = patch->GetBool(Key::kSourceModeSyncEnabled,
                                            defaults ? defaults->GetBool(Key::kSourceModeSyncEnabled, true) : true);
    // Sync playback defaults to on. A play for now then goes through the sync system and returns
    // its status, and nothing below runs.
    if (syncEnabled && time == kTimeNow) return cSyncSystem::Get()->Play(this, time);

    mActive = true;
    if (mResource == nullptr) return kStatusNotFound;
    const std::int32_t start = readInt(Key::kResourceStartPosition, 0);
    // The region end falls back to a fixed default when neither the patch nor the defaults carry
    // one.
    const std::int32_t end = readInt(Key::kResourceEndPosition, 5292000);
    tVariant value;
    // The resource is told which clip drives it by the clip's name; an arrangement looks that name
    // up to find the clip's fade time when stopped.
    value = patch->Get(Key::kName);
    mResource->HandleParameterChange(Key::kCurrentClip, value, false);
    value.SetInt(start);
    mResource->HandleParameterChange(Key::kTimeLineStartPosition, value, false);
    value.SetInt(end);
    mResource->HandleParameterChange(Key::kTimeLineEndPosition, value, false);
    // Loop bounds are read from the patch only, not the defaults, and fall back to the region:
    // start 1000 with no loop keys gives a loop from 1000 to the region end.
    value.SetInt(patch->GetInt(Key::kResourceLoopStartPosition, start));
    mResource->HandleParameterChange(Key::kTimeLineLoopStartPosition, value, false);
    value.SetInt(patch->GetInt(Key::kResourceLoopEndPosition, end));
    mResource->HandleParameterChange(Key::kTimeLineLoopEndPosition, value, false);
    // Last and with notify, so that an arrangement hands the whole region down once.
    value.SetBool(patch->GetBool(Key::kTimeLineLoopEnabled, false));
    mResource->HandleParameterChange(Key::kTimeLineLoopEnabled, value, true);
    // The resource is set to begin at the region start before it is played at the requested time.
    mResource->SetPendingPlayPosition(static_cast<std::uint32_t>(start));
    return mResource->Play(time);
}

// Stop, IsPlaying and Fade forward to the resource; without one they report not found, or not
// playing.
int cClipPlayer::Stop(std::int64_t time) { return mResource ? mResource->Stop(time) : kStatusNotFound; }

bool cClipPlayer::IsPlaying() { return mResource ? mResource->IsPlaying() : false; }

int cClipPlayer::Fade(float lengthMs, bool stopAfter, bool fadeOut, std::int64_t startTime) {
    return mResource ? mResource->Fade(lengthMs, stopAfter, fadeOut, startTime) : kStatusNotFound;
}

int cClipPlayer::GetCurrentPosition(std::uint32_t& position) {
    // With no resource the position reads 0 alongside the not-found status.
    if (mResource == nullptr) {
        position = 0;
        return kStatusNotFound;
    }
    return mResource->GetCurrentPosition(position);
}

} // namespace Kest
