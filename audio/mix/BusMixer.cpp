// The bus mixer: controls, sample-exact play and stop, mixing, sends, returns and routing
// [SECTION] Construction and teardown
// [SECTION] Controls
// [SECTION] Preparing and mixing
// [SECTION] Sends and returns
// [SECTION] Routing
// [SECTION] Sound face
#include "mix/BusMixer.h"
#include "base/PropertyKeys.h"

#include <algorithm>
#include <cstring>

#include "base/cIUpdate.h"
#include "mix/MixClock.h"
#include "mix/MixRoot.h"
#include "mix/MixStatus.h"
#include "mix/SampleRoutines.h"

namespace KestMix {

namespace {

// A send index is valid from 0 to kSendCount - 1; callers answer kStatusNotFound or do nothing for
// any other value.
bool ValidSend(int send) { return send >= 0 && send < kSendCount; }

template <class T>
void EraseAll(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

int64_t ClockNow() { return static_cast<int64_t>(GetMixClock()); }

} // namespace

// [SECTION] Construction and teardown

cBusMixer::cBusMixer(const Kest::cWaveFormat& format, bool advancesClock) : cWaveMixer(format, advancesClock) {
    // Each bus starts with constant control inputs of 1.0 for mute, volume, pan and pitch;
    // SetParameter later changes those constants.
    for (uint32_t key : {Kest::Key::kMute, Kest::Key::kVolume, Kest::Key::kPan, Kest::Key::kPitch})
        AddControlInput(key, 1.0f);
    // Send-level constants also start at 1.0, but mSendLevel starts at zero, so no send is joined
    // until SetSendLevel gives it a nonzero level.
    for (int i = 0; i < kSendCount; ++i) AddControlInput(Kest::Key::kSendLevel[i], 1.0f);
    // A clock-advancing bus gets no output; any other is routed to the master bus when a root
    // exists, registered there as a dependent but not yet connected.
    if (!advancesClock) {
        if (cMixRoot* system = cMixRoot::Get()) SetOutput(system->GetMasterBus());
    }
}

// Unhooks this bus from its output, returns, dependents and senders, including its own slot among
// the output's returns, so no bus keeps a pointer to it and teardown order does not matter.
cBusMixer::~cBusMixer() {
    Disconnect();
    DisconnectAllSends();
    if (mOutput) {
        mOutput->RemoveDependent(this);
        for (cBusMixer*& ret : mOutput->mSendReturn) {
            if (ret == this) ret = nullptr;
        }
    }
    for (cBusMixer* dependent : mDependents) {
        dependent->mOutput = nullptr;
        dependent->mConnected = false;
    }
    for (int i = 0; i < kSendCount; ++i) {
        for (cBusMixer* sender : mSendSources[static_cast<size_t>(i)]) {
            if (sender->mSentTo[i] == this) sender->mSentTo[i] = nullptr;
        }
    }
}

// [SECTION] Controls

const cBusMixer::cControl* cBusMixer::FindControl(uint32_t key) const {
    // Binary search, valid only because ControlOf inserts each new control at its lower_bound
    // position, keeping mControls sorted by key.
    auto it = std::lower_bound(mControls.begin(), mControls.end(), key,
                               [](const cControl& c, uint32_t k) { return c.mKey < k; });
    return it != mControls.end() && it->mKey == key ? &*it : nullptr;
}

// Inserting moves later controls, so a cControl reference held from before a new key was added no
// longer holds; the cWaveMixer each one owns stays where it is.
cBusMixer::cControl& cBusMixer::ControlOf(uint32_t key, const Kest::cWaveFormat& format) {
    auto it = std::lower_bound(mControls.begin(), mControls.end(), key,
                               [](const cControl& c, uint32_t k) { return c.mKey < k; });
    if (it == mControls.end() || it->mKey != key) {
        it = mControls.insert(it, cControl{});
        it->mKey = key;
        it->mMixer = std::make_unique<cWaveMixer>(format);
    }
    return *it;
}

// The constant's address survives mOwnedConstants growing because it sits behind a unique_ptr.
// Calling this again for a key adds a second constant to the same mixer, and GetConstant then
// reaches only the newest.
void cBusMixer::AddControlInput(uint32_t key, float initial) {
    // Whichever of this and AddControlSource first creates a key decides its format:
    // kControlFormat here, the bus format there.
    cControl& control = ControlOf(key, kControlFormat);
    mOwnedConstants.push_back(std::make_unique<cStaticValueWaveSource>(initial));
    cStaticValueWaveSource* constant = mOwnedConstants.back().get();
    control.mConstant = constant;
    control.mMixer->AddSource(constant);
    control.mBuffer.clear();
}

void cBusMixer::AddControlSource(uint32_t key, cIWaveSource* source) {
    ControlOf(key, mFormat).mMixer->AddSource(source);
}

cWaveMixer* cBusMixer::GetControl(uint32_t key) const {
    const cControl* control = FindControl(key);
    return control ? control->mMixer.get() : nullptr;
}

cStaticValueWaveSource* cBusMixer::GetConstant(uint32_t key) const {
    const cControl* control = FindControl(key);
    return control ? control->mConstant : nullptr;
}

int cBusMixer::SetMute(bool mute) { return SetParameter(Kest::Key::kMute, mute ? 0.0f : 1.0f, false); }

int cBusMixer::SetVolume(float volume) { return SetParameter(Kest::Key::kVolume, volume, false); }

int cBusMixer::SetPan(float pan) { return SetParameter(Kest::Key::kPan, pan, false); }

// The constant, which MixSend uses as the send gain, changes first. mSendLevel then decides
// joining, only on a connected bus and only when the level crosses zero: 0 to 0.5 joins, 0.5 to
// 0.8 only changes the gain, 0.8 to 0 leaves.
int cBusMixer::SetSendLevel(int send, float level) {
    if (!ValidSend(send)) return Kest::kStatusNotFound;
    SetParameter(Kest::Key::kSendLevel[send], level, false);
    const float old = mSendLevel[send];
    mSendLevel[send] = level;
    if (mConnected) {
        if (old == 0.0f && level != 0.0f)
            ConnectSend(send);
        else if (old != 0.0f && level == 0.0f)
            DisconnectSend(send);
    }
    return Kest::kStatusOk;
}

// [SECTION] Preparing and mixing

int cBusMixer::Prepare() {
    for (cControl& control : mControls) control.mMixer->Prepare();
    for (cBusMixer* ret : mSendReturn) {
        if (ret) ret->Prepare();
    }
    return cWaveMixer::Prepare();
}

int cBusMixer::GetState(int& state) {
    // Only a clock-advancing bus drives the pass: the update hook, or its own Prepare when none is
    // set, runs before its state is read.
    if (mAdvancesClock) {
        if (mUpdateHook)
            mUpdateHook->Update();
        else
            Prepare();
    }
    return cWaveMixer::GetState(state);
}

void cBusMixer::BeginPlay(uint64_t startTime) {
    NotifyMixStart(startTime);
    OnPlayStart();
    mPlaying = true;
}

// MarkFinalBlock records this pass when the end falls inside Mix, so this last partial block still
// reaches the returns through MixSend.
void cBusMixer::EndPlay() {
    // The stop time is cleared first so that a finished sound sees no pending stop and is freed.
    mStopTime = 0;
    mPlaying = false;
    MarkFinalBlock();
    OnPlayEnd();
    if (mKillWhenFinished) Kill();
}

// Splits the block at the scheduled start and stop frames and mixes only the playing stretches.
// For example, now 1000, 512 frames and mStartTime 1100 give startFrame 100: BeginPlay(1100) runs,
// frames 100 to 511 are mixed and the start time is cleared.
int cBusMixer::Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) {
    produced = 0;
    const uint32_t align = mFormat.mBlockAlign ? mFormat.mBlockAlign : 1;
    const uint32_t frames = bytes / align;
    const uint32_t floatsPerFrame = align / 4;
    const int64_t now = ClockNow();
    const int64_t end = now + frames;
    bool mixed = false;
    mMixing = true;

    // Marks the block handled even for an empty range, writes at the range's frame offset and
    // keeps produced as the furthest byte reached: starting at frame 100 with 412 frames made
    // gives 512 frames of bytes.
    auto mixRange = [&](uint32_t from, uint32_t to) {
        mixed = true;
        if (to <= from) return;
        uint32_t made = 0;
        MixNow(buffer + static_cast<size_t>(from) * floatsPerFrame, (to - from) * align, made, gain, flags);
        produced = std::max(produced, from * align + made);
    };
    // Stale times (already passed) clamp to the start of the block: nothing
    // is ever written before the buffer and no length goes negative.
    auto frameOf = [&](int64_t t) -> uint32_t {
        if (t <= now) return 0;
        return static_cast<uint32_t>(std::min<int64_t>(t - now, frames));
    };

    // Zero means nothing is scheduled. A stop is due when it falls at or before the block's end, a
    // start when it is kTimeNow or before the end.
    const bool stopDue = mStopTime != 0 && mStopTime <= end;
    const bool startDue = mStartTime != 0 && (mStartTime == Kest::kTimeNow || mStartTime < end);
    const uint32_t stopFrame = stopDue ? frameOf(mStopTime - 1) : 0; // the frame before the stop time is the last
    // A start already passed is clamped to now, so it plays late rather than never.
    const int64_t startTime = mStartTime == Kest::kTimeNow ? now : std::max(mStartTime, now);
    const uint32_t startFrame = startDue ? frameOf(startTime) : 0;

    // The stop comes first or alone: play up to it, end, and if a start is also due, begin again
    // at the start frame. mixed is set so the whole-block pass below is skipped.
    if (stopDue && (!startDue || mStopTime < startTime)) {
        if (mPlaying) mixRange(0, stopFrame);
        EndPlay();
        mixed = true;
        if (startDue) {
            BeginPlay(static_cast<uint64_t>(now) + startFrame);
            mixRange(startFrame, frames);
            mStartTime = 0;
        }
    } else if (startDue) {
        // A voice that already plays keeps playing up to its restart.
        if (mPlaying && mConnected) mixRange(0, startFrame);
        BeginPlay(static_cast<uint64_t>(now) + startFrame);
        if (stopDue) {
            mixRange(startFrame, std::max(startFrame, stopFrame));
            mStartTime = 0;
            EndPlay();
        } else {
            mixRange(startFrame, frames);
            mStartTime = 0;
            produced = bytes;
        }
    }
    // With no start or stop in this block, a playing bus mixes all of it and a stopped one
    // produces nothing.
    if (!mixed && mPlaying) mixRange(0, frames);
    mMixing = false;
    // Only a clock-advancing bus moves the clock, by this block's frame count, after its whole
    // block has been mixed.
    if (mAdvancesClock) AdvanceMixClock(frames);
    return Kest::kStatusOk;
}

int cBusMixer::MixNow(float* destination, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) {
    produced = 0;
    const uint32_t frames = mFormat.mBlockAlign ? bytes / mFormat.mBlockAlign : 0;
    mVolume = 1.0f;
    mPan = 0.0f;
    mMute = 1.0f;
    int volumeState = kStateIdle;
    int panState = kStateIdle;

    for (cControl& entry : mControls) {
        const uint32_t key = entry.mKey;
        cWaveMixer* control = entry.mMixer.get();
        int state = kStateIdle;
        control->GetState(state);
        if (state == kStateSignal) {
            const Kest::cWaveFormat& cf = control->GetFormat();
            // A signal control covers the same time at its own rate: 4096 bytes on a bus of 352800
            // bytes per second with a control of 44100 gives 512 bytes, then rounded down to whole
            // floats.
            uint32_t controlBytes =
                mFormat.mAvgBytesPerSec
                    ? static_cast<uint32_t>(static_cast<uint64_t>(bytes) * cf.mAvgBytesPerSec / mFormat.mAvgBytesPerSec)
                    : 0;
            controlBytes &= ~3u;
            std::vector<float>& buffer = entry.mBuffer;
            if (buffer.size() < controlBytes / 4) buffer.resize(controlBytes / 4);
            std::fill(buffer.begin(), buffer.begin() + controlBytes / 4, 1.0f);
            uint32_t made = 0;
            control->Mix(buffer.data(), controlBytes, made, 1.0f, 0);
        } else if (state == kStateConstant) {
            float value = 1.0f;
            control->GetValue(value, frames);
            if (key == Kest::Key::kVolume)
                mVolume = value;
            else if (key == Kest::Key::kPan)
                mPan = std::clamp(value, 0.0f, 1.0f); // beyond 1 a gain would turn negative
            else if (key == Kest::Key::kMute)
                mMute = value;
        }
        if (key == Kest::Key::kVolume)
            volumeState = state;
        else if (key == Kest::Key::kPan)
            panState = state;
    }
    // A constant pan of exactly 0.5 gives equal gains, so it takes the single-gain path.
    if (panState == kStateConstant && mPan == 0.5f) panState = kStateIdle;

    if (mMixBuffer.size() != bytes / 4) mMixBuffer.resize(bytes / 4);
    float* block = mMixBuffer.data();
    const bool stereo = mFormat.mChannels == 2;
    bool hasReturns = false;
    for (cBusMixer* ret : mSendReturn) hasReturns = hasReturns || ret != nullptr;
    bool hasSenders = false;
    for (const auto& senders : mSendSources) hasSenders = hasSenders || !senders.empty();
    // Without returns, sends or effects nothing reads the block between the
    // pan gains and the end, so the gains join the final pass (same arithmetic).
    const bool deferGains = stereo && !hasReturns && !hasSenders && !mEffectsChain.HasPlugins();
    bool pendingGains = false;
    float left = mVolume;
    float right = mVolume;

    uint32_t own = 0;
    // With neither a volume signal nor a pan, the sources mix with the volume as gain; with a
    // constant pan they mix at unit gain and one side is cut afterwards; otherwise the block is
    // zeroed.
    if (volumeState != kStateSignal && panState == kStateIdle) {
        // The wave mixer clears the block before adding its sources.
        cWaveMixer::Mix(block, bytes, own, mVolume, flags);
    } else if (volumeState != kStateSignal && panState == kStateConstant) {
        cWaveMixer::Mix(block, bytes, own, 1.0f, flags);
        // Gains follow the pan's distance from 0.5, capped at 1: volume 1 and pan 0.25 give right
        // 0.5 and left 1, while pan 0.75 gives left 0.5.
        if (mPan < 0.5f)
            right = std::min(mVolume * (1.0f - (0.5f - mPan) * 2.0f), 1.0f);
        else
            left = std::min(mVolume * (1.0f - (mPan - 0.5f) * 2.0f), 1.0f);
        if (deferGains)
            pendingGains = true;
        else
            ApplyStereoGains(block, bytes, left, right);
    } else {
        std::fill(mMixBuffer.begin(), mMixBuffer.end(), 0.0f);
    }
    produced = own;

    // Returns with signal add their blocks into this one at this bus's volume, and can only raise
    // produced.
    for (cBusMixer* ret : mSendReturn) {
        if (!ret) continue;
        int state = kStateIdle;
        ret->GetState(state);
        if (state == kStateSignal) {
            uint32_t made = 0;
            ret->Mix(block, bytes, made, mVolume, flags);
            produced = std::max(produced, made);
        }
    }
    // Each registered sender adds its last block at its send level; MixSend decides which senders
    // still contribute.
    for (int i = 0; i < kSendCount; ++i) {
        for (cBusMixer* sender : mSendSources[static_cast<size_t>(i)]) sender->MixSend(i, block, bytes);
    }
    // Runs after the senders have added their blocks, so a sender that ended mid-block is heard
    // for that final block before being let go.
    ReleaseLingeringSenders();
    if (mEffectsChain.HasPlugins()) {
        mEffectsChain.Process(block, bytes);
        produced = bytes;
    }
    // Meters, then into the output only when Mute is exactly 1. The output
    // bus's gain is applied here so that a bus's volume scales everything
    // routed into it, sub-buses and voices alike.
    float* target = mMute == 1.0f ? destination : nullptr;
    if (stereo) {
        // The block is read again only when this mixer sends into a return.
        bool sends = false;
        for (cBusMixer* ret : mSentTo) sends = sends || ret != nullptr;
        FinishStereoBlock(block, bytes, pendingGains, left, right, target, gain, mPeak, sends);
    } else {
        mPeak[0] = std::max(mPeak[0], PeakOfChannel(block, bytes, 0, 2, 1.0f));
        mPeak[1] = std::max(mPeak[1], PeakOfChannel(block, bytes, 1, 2, 1.0f));
        if (target) MixFloatIntoFloat(block, bytes, target, gain);
    }
    mProduced = produced;
    // A kill-when-finished resource that ran short with no start pending is killed; when this runs
    // inside Mix, Kill marks this pass as its final block and, if connected, leaves its sends
    // lingering.
    if (produced < bytes && mStartTime == 0 && mKillWhenFinished) Kill();
    return Kest::kStatusOk;
}

// [SECTION] Sends and returns

void cBusMixer::MixSend(int send, float* buffer, uint32_t bytes) {
    if (!ValidSend(send)) return;
    const cStaticValueWaveSource* level = GetConstant(Kest::Key::kSendLevel[send]);
    // A bus with no send-level constant, or one that produced nothing, sends nothing; a stopped
    // bus still sends in the pass that was its final block.
    if (!level || mProduced == 0) return;
    if (!mPlaying && mFinalBlockAt != ClockNow()) return;
    uint32_t count = std::min<uint32_t>(mProduced, bytes);
    count = std::min<uint32_t>(count, static_cast<uint32_t>(mMixBuffer.size() * 4));
    MixFloatIntoFloat(mMixBuffer.data(), count, buffer, level->GetCurrentValue());
}

// Replacing a return leaves its registered senders in place; their mSentTo still names it, which
// is how DisconnectSend finds it later.
int cBusMixer::SetSendReturn(int send, cBusMixer* ret) {
    if (!ValidSend(send)) return Kest::kStatusNotFound;
    mSendReturn[send] = ret;
    return Kest::kStatusOk;
}

int cBusMixer::ClearSendReturn(int send) { return SetSendReturn(send, nullptr); }

int cBusMixer::GetSendReturn(int send, cBusMixer*& ret) const {
    ret = ValidSend(send) ? mSendReturn[send] : nullptr;
    return ret ? Kest::kStatusOk : Kest::kStatusNotFound;
}

int cBusMixer::GetOutputSendReturn(int send, cBusMixer*& ret) const {
    ret = nullptr;
    if (!mOutput) return Kest::kStatusNotFound;
    return mOutput->GetSendReturn(send, ret);
}

int cBusMixer::AddSendSource(int send, cBusMixer* sender) {
    if (!ValidSend(send) || !sender) return Kest::kStatusNotFound;
    auto& list = mSendSources[static_cast<size_t>(send)];
    if (std::find(list.begin(), list.end(), sender) != list.end()) return Kest::kStatusAlreadyPresent;
    list.push_back(sender);
    sender->mSentTo[send] = this;
    return Kest::kStatusOk;
}

int cBusMixer::RemoveSendSource(int send, cBusMixer* sender) {
    if (!ValidSend(send)) return Kest::kStatusNotFound;
    auto& list = mSendSources[static_cast<size_t>(send)];
    auto it = std::find(list.begin(), list.end(), sender);
    if (it == list.end()) return Kest::kStatusNotFound;
    list.erase(it);
    if (sender->mSentTo[send] == this) sender->mSentTo[send] = nullptr;
    return Kest::kStatusOk;
}

void cBusMixer::ClearSends() {
    for (int i = 0; i < kSendCount; ++i) {
        for (cBusMixer* sender : mSendSources[static_cast<size_t>(i)]) {
            if (sender->mSentTo[i] == this) sender->mSentTo[i] = nullptr;
        }
        mSendSources[static_cast<size_t>(i)].clear();
        mSendReturn[i] = nullptr;
    }
}

int cBusMixer::ConnectSend(int send) {
    cBusMixer* ret = nullptr;
    if (GetOutputSendReturn(send, ret) != Kest::kStatusOk || !ret) return Kest::kStatusNotFound;
    return ret->AddSendSource(send, this);
}

int cBusMixer::DisconnectSend(int send) {
    if (!ValidSend(send)) return Kest::kStatusNotFound;
    // The return this one was added to, even when the output has changed its returns since.
    cBusMixer* ret = mSentTo[send];
    if (!ret) GetOutputSendReturn(send, ret);
    if (!ret) return Kest::kStatusNotFound;
    return ret->RemoveSendSource(send, this);
}

void cBusMixer::DisconnectAllSends() {
    for (int i = 0; i < kSendCount; ++i) DisconnectSend(i);
}

void cBusMixer::MarkFinalBlock() {
    if (mMixing) mFinalBlockAt = ClockNow();
}

void cBusMixer::ReleaseLingeringSenders() {
    for (int i = 0; i < kSendCount; ++i) {
        auto& senders = mSendSources[static_cast<size_t>(i)];
        // Walks backwards so erasing an entry leaves the indices still to visit in place. A sender
        // keeps lingering while it still sends into another return, which releases it in its own
        // pass.
        for (size_t n = senders.size(); n-- > 0;) {
            cBusMixer* sender = senders[n];
            if (!sender->mSendsLinger || sender->mConnected) continue;
            senders.erase(senders.begin() + static_cast<std::ptrdiff_t>(n));
            if (sender->mSentTo[i] == this) sender->mSentTo[i] = nullptr;
            bool stillSends = false;
            for (cBusMixer* ret : sender->mSentTo) stillSends = stillSends || ret != nullptr;
            sender->mSendsLinger = stillSends;
        }
    }
}

// [SECTION] Routing

void cBusMixer::AddDependent(cBusMixer* bus) { mDependents.push_back(bus); }

void cBusMixer::RemoveDependent(cBusMixer* bus) { EraseAll(mDependents, bus); }

// A connected bus leaves its old output and joins the new one, rejoining its sends against the new
// output's returns; an unconnected one only moves its dependent entry.
void cBusMixer::SetOutput(cBusMixer* output) {
    if (output == mOutput) return;
    const bool wasConnected = mConnected;
    if (mConnected) Disconnect();
    if (mOutput) mOutput->RemoveDependent(this);
    mOutput = output;
    if (mOutput) mOutput->AddDependent(this);
    if (wasConnected && mOutput) Connect();
}

int cBusMixer::Connect() {
    if (!mOutput) return Kest::kStatusNotFound;
    // Sends left from an ending inside a block are joined afresh, at today's levels.
    if (mSendsLinger) {
        DisconnectAllSends();
        mSendsLinger = false;
    }
    mOutput->AddSource(this);
    mConnected = true;
    for (int i = 0; i < kSendCount; ++i) {
        if (mSendLevel[i] != 0.0f) ConnectSend(i);
    }
    return Kest::kStatusOk;
}

int cBusMixer::Disconnect() {
    if (!mConnected) return Kest::kStatusOk;
    if (mOutput) mOutput->RemoveSource(this);
    // During Mix the sends are left lingering, so returns mixed later in the pass still receive
    // this bus's final block.
    if (mMixing)
        mSendsLinger = true;
    else
        DisconnectAllSends();
    mConnected = false;
    return Kest::kStatusOk;
}

// [SECTION] Sound face

int cBusMixer::SetPendingPlayPosition(uint32_t) { return Kest::kStatusNotSupported; }

int cBusMixer::GetPendingPlayPosition(uint32_t& position) {
    position = 0;
    return Kest::kStatusNotSupported;
}

// kTimeNow is stored as a start of 0, so Mix sees no start due and no BeginPlay or OnPlayStart
// runs for it. A stop time already passed is dropped.
int cBusMixer::Play(int64_t time) {
    const int64_t now = ClockNow();
    mStartTime = time == Kest::kTimeNow ? 0 : time;
    if (mStopTime != 0 && mStopTime < now) mStopTime = 0;
    const bool wasConnected = mConnected;
    if (!mConnected) Connect();
    // A mixer that was not connected starts only at its time; one that still
    // plays keeps playing until its new start.
    if (!wasConnected || !mPlaying) mPlaying = mStartTime == 0 || mStartTime == now;
    return Kest::kStatusOk;
}

int cBusMixer::StopNow() { return Stop(0); }

// A future time is scheduled for Mix; zero or a time already reached kills the bus now.
int cBusMixer::Stop(int64_t time) {
    if (time != 0 && time > ClockNow()) {
        mStopTime = time;
        return Kest::kStatusOk;
    }
    return Kill();
}

int cBusMixer::CancelPlay() {
    if (mStartTime > ClockNow()) mStartTime = 0;
    return Kest::kStatusOk;
}

void cBusMixer::ResetSchedule() {
    mStartTime = 0;
    mStopTime = 0;
    mPlaying = false;
}

int cBusMixer::Kill() {
    mStopTime = 0;
    mPlaying = false;
    MarkFinalBlock();
    Disconnect();
    return Kest::kStatusOk;
}

// Volume times the channel's peak, with one side cut by pan: volume 0.8, peak 1000 and pan 0.25 on
// channel 0 give 600.
int cBusMixer::GetOutputLevel(int channel, float& level, bool reset) {
    level = 0.0f;
    if (channel != 0 && channel != 1) return Kest::kStatusNotFound;
    level = mVolume * mPeak[channel];
    if (channel == 0 && mPan > 0.0f) level *= 1.0f - mPan;
    if (channel == 1 && mPan < 0.0f) level *= mPan + 1.0f;
    if (reset) mPeak[channel] = 0.0f;
    return Kest::kStatusOk;
}

int cBusMixer::SetParameter(uint32_t key, float value, bool) {
    cStaticValueWaveSource* constant = GetConstant(key);
    if (!constant) return Kest::kStatusNotFound;
    constant->SetValue(value);
    return Kest::kStatusOk;
}

} // namespace KestMix
