#include "music/ClipPlayer.h"

#include "base/cPropertySet.h"
#include "graph/GraphKeys.h"
#include "graph/ISoundGraph.h"
#include "mix/MixStatus.h"
#include "music/MusicKeys.h"
#include "music/SyncSystem.h"

namespace Kest {

namespace {

// Keys a clip reads only when it plays, or that belong to the sync system.
bool IsClipOnlyKey(std::uint32_t key) {
    static constexpr std::uint32_t kIgnored[] = {HashString("SyncSource"),
                                                 HashString("SyncSourceMode"),
                                                 HashString("SyncSlave"),
                                                 HashString("SyncSlaveMode"),
                                                 HashString("SyncEnabled"),
                                                 HashString("SyncNumerator"),
                                                 HashString("SyncDenominator"),
                                                 HashString("SourceModeSyncSource"),
                                                 MusicKey::kSourceModeSyncSourceMode,
                                                 HashString("SourceModeSyncSlave"),
                                                 HashString("SourceModeSyncSlaveMode"),
                                                 MusicKey::kSourceModeSyncEnabled,
                                                 MusicKey::kSourceModeSyncNumerator,
                                                 MusicKey::kSourceModeSyncDenominator,
                                                 MusicKey::kSourceModeSyncOverride,
                                                 HashString("MasterModeSyncSource"),
                                                 MusicKey::kMasterModeSyncSourceMode,
                                                 HashString("MasterModeSyncSlave"),
                                                 HashString("MasterModeSyncSlaveMode"),
                                                 HashString("MasterModeSyncEnabled"),
                                                 MusicKey::kMasterModeSyncNumerator,
                                                 MusicKey::kMasterModeSyncDenominator,
                                                 MusicKey::kMasterModeSyncOverride,
                                                 MusicKey::kMasterModeFadeTime,
                                                 MusicKey::kSourceModeFadeTime,
                                                 MusicKey::kTempo,
                                                 MusicKey::kTempoEnabled,
                                                 MusicKey::kTimeUnitsType,
                                                 MusicKey::kBeatsPerBar,
                                                 HashString("BeatsPerBarDenominator"),
                                                 MusicKey::kResourceStart,
                                                 MusicKey::kResourceEnd,
                                                 MusicKey::kResourceLoopStart,
                                                 MusicKey::kResourceLoopEnd,
                                                 HashString("ResourceLoopEnabled"),
                                                 HashString("Height"),
                                                 HashString("RowNumber")};
    for (std::uint32_t ignored : kIgnored) {
        if (key == ignored) return true;
    }
    return false;
}

} // namespace

cClipPlayer::cClipPlayer() { mEnabled = true; }

int cClipPlayer::SetPatch(const cPropertySet* patch) {
    // The resource must be known before the other keys are handled.
    if (patch != nullptr) HandleParameterChange(MusicKey::kResourceName, patch->Get(MusicKey::kResourceName), false);
    return cSound::SetPatch(patch);
}

int cClipPlayer::HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) {
    switch (key) {
    case MusicKey::kResourceName: {
        cISoundGraph* graph = GetSoundGraph();
        const bool named = !value.IsEmpty() && graph != nullptr;
        mResource = named ? graph->FindSound(value.GetHash()) : nullptr;
        mResourcePatch = named ? graph->FindPatchProperties(value.GetHash()) : nullptr;
        return kStatusOk;
    }
    case MusicKey::kTimeLineStart:
        mTimeline.start = static_cast<std::uint32_t>(value.GetInt());
        return kStatusOk;
    case MusicKey::kTimeLineEnd:
        mTimeline.end = static_cast<std::uint32_t>(value.GetInt());
        return kStatusOk;
    case MusicKey::kTimeLineLoopStart:
        mTimeline.loopStart = static_cast<std::uint32_t>(value.GetInt());
        return kStatusOk;
    case MusicKey::kTimeLineLoopEnd:
        mTimeline.loopEnd = static_cast<std::uint32_t>(value.GetInt());
        return kStatusOk;
    case MusicKey::kTimeLineLoopEnabled:
        mTimeline.loopEnabled = value.GetBool();
        return kStatusOk;
    default:
        break;
    }
    if (IsMixParameter(key)) return ApplyParameter(key);
    if (IsClipOnlyKey(key)) return kStatusOk;
    return cSound::HandleParameterChange(key, value, notify);
}

int cClipPlayer::Play(std::int64_t time) {
    const cPropertySet* patch = mPatch;
    if (patch == nullptr) return kStatusNotFound;
    cISoundGraph* graph = GetSoundGraph();
    const cPropertySet* defaults = graph ? graph->GetDefaults() : nullptr;
    auto readInt = [&](std::uint32_t key, std::int32_t fallback) {
        if (const tVariant* value = patch->Find(key)) return value->GetInt();
        return defaults ? defaults->GetInt(key, fallback) : fallback;
    };
    const bool syncEnabled = patch->GetBool(
        MusicKey::kSourceModeSyncEnabled, defaults ? defaults->GetBool(MusicKey::kSourceModeSyncEnabled, true) : true);
    if (syncEnabled && time == kTimeNow) return cSyncSystem::Get()->Play(this, time);

    mActive = true;
    if (mResource == nullptr) return kStatusNotFound;
    const std::int32_t start = readInt(MusicKey::kResourceStart, 0);
    const std::int32_t end = readInt(MusicKey::kResourceEnd, 5292000);
    tVariant value;
    value = patch->Get(MusicKey::kName);
    mResource->HandleParameterChange(MusicKey::kCurrentClip, value, false);
    value.SetInt(start);
    mResource->HandleParameterChange(MusicKey::kTimeLineStart, value, false);
    value.SetInt(end);
    mResource->HandleParameterChange(MusicKey::kTimeLineEnd, value, false);
    value.SetInt(patch->GetInt(MusicKey::kResourceLoopStart, start));
    mResource->HandleParameterChange(MusicKey::kTimeLineLoopStart, value, false);
    value.SetInt(patch->GetInt(MusicKey::kResourceLoopEnd, end));
    mResource->HandleParameterChange(MusicKey::kTimeLineLoopEnd, value, false);
    // Last and with notify, so that an arrangement hands the whole region down once.
    value.SetBool(patch->GetBool(MusicKey::kTimeLineLoopEnabled, false));
    mResource->HandleParameterChange(MusicKey::kTimeLineLoopEnabled, value, true);
    mResource->SetPendingPlayPosition(static_cast<std::uint32_t>(start));
    return mResource->Play(time);
}

int cClipPlayer::Stop(std::int64_t time) { return mResource ? mResource->Stop(time) : kStatusNotFound; }

bool cClipPlayer::IsPlaying() { return mResource ? mResource->IsPlaying() : false; }

int cClipPlayer::Fade(float lengthMs, bool stopAfter, bool fadeOut, std::int64_t startTime) {
    return mResource ? mResource->Fade(lengthMs, stopAfter, fadeOut, startTime) : kStatusNotFound;
}

int cClipPlayer::GetCurrentPosition(std::uint32_t& position) {
    if (mResource == nullptr) {
        position = 0;
        return kStatusNotFound;
    }
    return mResource->GetCurrentPosition(position);
}

} // namespace Kest
