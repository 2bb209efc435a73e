// The loop box: its voice, patch binding, play and stop, parameters, output bus and region
#include "sounds/LoopBox.h"

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "graph/ISoundGraph.h"
#include "mix/IMixNotify.h"
#include "nodes/cBus.h"
#include "sounds/GraphLookup.h"
#include "sounds/LoopRegion.h"

namespace Kest {

namespace {

// Timeline, tempo and automation keys that HandleParameterChange drops with status 0, never
// passing them to the base.
constexpr uint32_t kIgnoredKeys[] = {Key::kTimeLineStartPosition,
                                     Key::kTimeLineEndPosition,
                                     Key::kTimeLineLoopStartPosition,
                                     Key::kTimeLineLoopEndPosition,
                                     Key::kTimeLineLoopEnabled,
                                     Key::kTimeUnitsType,
                                     Key::kRowNumber,
                                     Key::kTempo,
                                     Key::kTempoEnabled,
                                     Key::kAutomationTarget,
                                     Key::kAutomationController};

// Index of the key among the ten send level keys, or -1; ApplyParameter routes a match to that
// send.
int SendIndexOf(uint32_t key) {
    for (int i = 0; i < 10; ++i) {
        if (Key::kSendLevel[i] == key) return i;
    }
    return -1;
}

// The bus mixer of the bus node of that name, or null when the name is no bus.
KestMix::cBusMixer* FindBusMixer(uint32_t name) {
    cISoundGraph* graph = GetSoundGraph();
    // dynamic_cast gives null when the named sound is not a bus, so FindBusMixer returns null.
    auto* bus = graph ? dynamic_cast<cBus*>(graph->FindSound(name)) : nullptr;
    return bus ? bus->GetBusMixer() : nullptr;
}

} // namespace

cLoopBox::cLoopBox() {
    // A loop box ends the forwarding walk: it is where sound is made.
    mEnabled = true;
}

cLoopBox::~cLoopBox() {
    // The clips are patch objects too and may already be gone: only the voice is stopped here.
    if (mSound) {
        // A preloaded voice releases its preload, and reading is stopped only if Play had started
        // it.
        if (mPreload) mSound->ReleasePreload();
        if (mStarted) mSound->StopReading();
        mSound->Kill();
    }
    mSound.reset();
}

void cLoopBox::CreateVoice() {
    // The old voice and its started flag are dropped first, so a missing resource patch leaves no
    // voice at all.
    mSound.reset();
    mStarted = false;
    const cPropertySet* resource = FindPatchByName(mResourceName);
    if (!resource) return;
    cISoundGraph* graph = GetSoundGraph();
    // The graph may hold a voice prepared for this patch; TakePreparedVoice is asked on every
    // rebuild.
    std::shared_ptr<KestMix::cVoiceSource> prepared = graph ? graph->TakePreparedVoice(GetPatch()) : nullptr;
    // Made ahead from the same description, unless the resource changed since.
    if (prepared && prepared->GetResourceName().Text() == resource->Get(Key::kUrl).Text())
        mSound = std::make_unique<KestMix::cSound>(*prepared);
    else
        mSound = std::make_unique<KestMix::cSound>(resource->Get(Key::kUrl));
    // The stored region and loop values go to the new buffer, since the region setters reach only
    // an existing buffer.
    if (cSoundReaderBuffer* buffer = Buffer()) {
        buffer->SetLoopEnabled(mLoopEnabled);
        buffer->SetLoopStart(mLoopStart);
        buffer->SetLoopEnd(mLoopEnd);
        buffer->SetStart(mStart);
        buffer->SetEnd(mEnd);
    }
    mSound->SetStreaming(mStream);
    if (mPreload) {
        // The stated length counts frames; the voice sizes it by the real layout.
        mSound->SetKnownLengthFrames(static_cast<uint32_t>(
            ValueOrDefault(Key::kResourceEndPosition, resource->Get(Key::kResourceEndPosition)).GetInt()));
        mSound->Preload();
    }
    mSound->DropReadyPreload();
}

// Stream, preload and resource name are also reported ignored; OnEndSetPatch refreshes them
// itself.
bool cLoopBox::IsPropertyIgnored(uint32_t key) {
    return key == Key::kStream || key == Key::kPreload || key == Key::kResourceName || cSound::IsPropertyIgnored(key);
}

void cLoopBox::OnEndSetPatch() {
    // The voice is made once the stream and preload flags are known, whatever the key order.
    RefreshProperty(Key::kStream, false);
    RefreshProperty(Key::kPreload, false);
    // Resource name comes last, so CreateVoice reads mStream and mPreload already set.
    RefreshProperty(Key::kResourceName, false);
    cSound::OnEndSetPatch();
}

int cLoopBox::HandleParameterChange(uint32_t key, const tVariant& value, bool notify) {
    // Ignored keys return 0 and never reach the base.
    for (uint32_t ignored : kIgnoredKeys) {
        if (key == ignored) return 0;
    }
    // An empty value falls back to the sound system's default for the key.
    const tVariant& v = ValueOrDefault(key, value);
    if (key == Key::kResourceName) {
        // The same name with a voice already made is a no-op, as is a zero name with no voice. A
        // new name rebuilds the voice and automation; while a patch is being bound the bus is
        // routed from the kSoundList branch instead.
        if (v.GetHash() == mResourceName && (mSound || v.GetHash() == 0)) return 0;
        mResourceName = v.GetHash();
        CreateVoice();
        SetUpAutomation();
        if (!mSettingPatch) HandleOutputBusChange();
    } else if (key == Key::kStream) {
        mStream = v.GetBool();
        if (mSound) mSound->SetStreaming(mStream);
    } else if (key == Key::kPreload) {
        // Changing preload stops the voice first, even when the flag ends up the same.
        Stop(0);
        const bool preload = v.GetBool();
        if (preload != mPreload) {
            mPreload = preload;
            if (mSound) {
                if (preload)
                    mSound->Preload();
                else
                    mSound->ReleasePreload();
            }
        }
    } else if (key == Key::kOffset) {
        mOffset = static_cast<uint32_t>(v.GetInt());
        // The offset counts from the region start: offset 100 with start 2000 seeks to 2100.
        if (mSound) mSound->SetPlayPosition(mOffset + mStart);
    } else if (key == Key::kResourceStartPosition) {
        // Stored as well, so CreateVoice can give it to a later voice; the setter does nothing
        // without a buffer.
        SetRegionStart(mStart = static_cast<uint32_t>(v.GetInt()));
    } else if (key == Key::kResourceEndPosition) {
        mEnd = static_cast<uint32_t>(v.GetInt());
        SetRegionEnd(mEnd);
        // The end also becomes the voice's known length in frames.
        if (mSound) mSound->SetKnownLengthFrames(mEnd);
    } else if (key == Key::kResourceLoopStartPosition) {
        SetRegionLoopStart(mLoopStart = static_cast<uint32_t>(v.GetInt()));
    } else if (key == Key::kResourceLoopEndPosition) {
        SetRegionLoopEnd(mLoopEnd = static_cast<uint32_t>(v.GetInt()));
    } else if (key == Key::kResourceLoopEnabled) {
        SetRegionLoopEnabled(mLoopEnabled = v.GetBool());
    } else if (key == Key::kSoundList) {
        cSound::HandleParameterChange(key, value, notify);
        // The base leaves the bus to the end of binding; a loop box hands it down at once.
        if (mSettingPatch) HandleOutputBusChange();
    } else {
        return cSound::HandleParameterChange(key, value, notify);
    }
    return 0;
}

int cLoopBox::SetPendingPlayPosition(uint32_t position) {
    // Clips get the timeline position as is; the voice gets it mapped into the resource. Returns 2
    // with no voice.
    for (cIAutomationClip* clip : mAutomationClips) clip->GetSoundFace().SetPendingPlayPosition(position);
    return mSound ? mSound->SetPendingPlayPosition(MapToResource(position)) : 2;
}

int cLoopBox::Play(int64_t time) {
    // Clips get the argument set and play even when there is no voice, which then returns 2.
    for (cIAutomationClip* clip : mAutomationClips) {
        clip->SetArgumentSet(mArgumentSet);
        clip->GetSoundFace().Play(time);
    }
    if (!mSound) return 2;
    // Reading starts once; Kill stops it and clears the flag, so the next Play starts reading
    // again.
    if (!mStarted) {
        mSound->StartReading();
        mStarted = true;
    }
    return mSound->Play(time);
}

int cLoopBox::StopNow() {
    for (cIAutomationClip* clip : mAutomationClips) clip->GetSoundFace().StopNow();
    return mSound ? mSound->Stop(0) : 0;
}

int cLoopBox::Stop(int64_t time) {
    for (cIAutomationClip* clip : mAutomationClips) clip->GetSoundFace().Stop(time);
    return mSound ? mSound->Stop(time) : 0;
}

int cLoopBox::CancelPlay() {
    for (cIAutomationClip* clip : mAutomationClips) clip->GetSoundFace().CancelPlay();
    return mSound ? mSound->CancelPlay() : 2;
}

int cLoopBox::Kill() {
    // Unlike the destructor, the voice is stopped at once rather than killed, and it stays for a
    // later Play.
    for (cIAutomationClip* clip : mAutomationClips) clip->GetSoundFace().Kill();
    if (!mSound) return 0;
    if (mStarted) {
        mSound->StopReading();
        mStarted = false;
    }
    return mSound->Stop(0);
}

bool cLoopBox::IsPlaying() { return mSound && mSound->IsPlaying(); }

int cLoopBox::GetOutputLevel(int channel, float& level, bool reset) {
    // Zeroed first, so the level reads 0 with no voice.
    level = 0.0f;
    return mSound ? mSound->GetOutputLevel(channel, level, reset) : 0;
}

int cLoopBox::SetCurrentPosition(uint32_t position) {
    if (!mSound) return 2;
    mSound->SetPlayPosition(position);
    return 0;
}

int cLoopBox::GetCurrentPosition(uint32_t& position) {
    position = 0;
    const cSoundReaderBuffer* buffer = Buffer();
    return buffer ? buffer->GetPosition(position) : 2;
}

int cLoopBox::InheritParameters() {
    // Seeks the voice to the region start before the base inherits; with no voice the seek returns
    // 2 and is ignored.
    SetCurrentPosition(mStart);
    return cSound::InheritParameters();
}

int cLoopBox::ApplyParameter(uint32_t key) {
    if (!mSound) return 0;
    const tVariant* effective = mEffectiveParameters.Find(key);
    // The effective value, else the default for the key. Mute with no effective value sends 1.0;
    // the bus mixer channel is accepted with no effect; other unknown keys return 2.
    const float value = effective ? effective->GetFloat() : ValueOrDefault(key, tVariant()).GetFloat();
    if (key == Key::kVolume) return mSound->SetVolume(value);
    if (key == Key::kPan) return mSound->SetPan(value);
    if (key == Key::kMute) return mSound->SetParameter(Key::kMute, effective ? value : 1.0f, false);
    if (key == Key::kOutputBusMixerChannel) return 0;
    const int send = SendIndexOf(key);
    if (send >= 0) return mSound->SetSendLevel(send, value);
    return 2;
}

void cLoopBox::HandleOutputBusChange() {
    uint32_t bus = 0;
    // Nothing changes when the base reports no output bus or there is no voice; a name that is no
    // bus keeps the current output.
    if (GetOutputBus(bus) != 0 || !mSound) return;
    if (KestMix::cBusMixer* mixer = FindBusMixer(bus)) mSound->SetOutput(mixer);
}

void cLoopBox::SetUpAutomation() {
    cSound::SetUpAutomation();
    // Rebuilt from the mixer entries of the base's automation: each clip becomes a control source
    // for its controller and, if it takes mix notifications, a notify target. With no voice the
    // list stays empty.
    mAutomationClips.clear();
    auto it = mAutomation.find(Key::kMixer);
    if (it == mAutomation.end() || !mSound) return;
    for (auto& [controller, clip] : it->second) {
        mSound->AddControlSource(controller, &clip->GetWaveSourceFace());
        if (auto* notify = dynamic_cast<cIMixNotify*>(clip)) mSound->AddMixNotify(notify);
        mAutomationClips.push_back(clip);
    }
}

uint32_t cLoopBox::MapToResource(uint32_t position) const {
    // Uses the stored fields, not the buffer. Example: start 0, loop 1000 to 3000, position 3500
    // wraps to 1000 + 500 % 2000 = 1500.
    return Kest::MapToResource(position, mStart, mLoopStart, mLoopEnd);
}

int cLoopBox::SetRegionStart(uint32_t frame) {
    cSoundReaderBuffer* buffer = Buffer();
    // Region setters return 2 without a voice; the stored fields are changed by
    // HandleParameterChange, not here.
    if (!buffer) return 2;
    buffer->SetStart(frame);
    return 0;
}

int cLoopBox::SetRegionEnd(uint32_t frame) {
    cSoundReaderBuffer* buffer = Buffer();
    if (!buffer) return 2;
    buffer->SetEnd(frame);
    return 0;
}

int cLoopBox::SetRegionLoopStart(uint32_t frame) {
    cSoundReaderBuffer* buffer = Buffer();
    if (!buffer) return 2;
    buffer->SetLoopStart(frame);
    return 0;
}

int cLoopBox::SetRegionLoopEnd(uint32_t frame) {
    cSoundReaderBuffer* buffer = Buffer();
    if (!buffer) return 2;
    buffer->SetLoopEnd(frame);
    return 0;
}

int cLoopBox::SetRegionLoopEnabled(bool enabled) {
    cSoundReaderBuffer* buffer = Buffer();
    if (!buffer) return 2;
    buffer->SetLoopEnabled(enabled);
    return 0;
}

int cLoopBox::GetRegionStart(uint32_t& frame) const {
    const cSoundReaderBuffer* buffer = Buffer();
    // Getters read the buffer, not the stored fields, giving 0 or false and status 2 without a
    // voice.
    frame = buffer ? buffer->GetStart() : 0;
    return buffer ? 0 : 2;
}

int cLoopBox::GetRegionEnd(uint32_t& frame) const {
    const cSoundReaderBuffer* buffer = Buffer();
    frame = buffer ? buffer->GetEnd() : 0;
    return buffer ? 0 : 2;
}

int cLoopBox::GetRegionLoopStart(uint32_t& frame) const {
    const cSoundReaderBuffer* buffer = Buffer();
    frame = buffer ? buffer->GetLoopStart() : 0;
    return buffer ? 0 : 2;
}

int cLoopBox::GetRegionLoopEnd(uint32_t& frame) const {
    const cSoundReaderBuffer* buffer = Buffer();
    frame = buffer ? buffer->GetLoopEnd() : 0;
    return buffer ? 0 : 2;
}

int cLoopBox::GetRegionLoopEnabled(bool& enabled) const {
    const cSoundReaderBuffer* buffer = Buffer();
    enabled = buffer && buffer->GetLoopEnabled();
    return buffer ? 0 : 2;
}

} // namespace Kest
