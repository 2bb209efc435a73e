#pragma once
// A node of the mixing tree: mixes its sources, applies controls, sends and insert effects

#include <array>
#include <memory>
#include <vector>

#include "base/PropertyKeys.h"
#include "base/cISound.h"
#include "mix/StaticValueWaveSource.h"
#include "mix/WaveMixer.h"

namespace Kest {
class cIUpdate;
}

namespace KestMix {

// Sends a bus mixer has: the first four of the send-level keys.
inline constexpr int kSendCount = 4;

// A node of the mixing tree: mixes its sources (resource samples, other bus
// mixers) into its own block, applies its controls, sends, returns and insert
// effects, and adds the block to its output. Its play/stop schedule is sample
// exact against the mix clock.
class cBusMixer : public cWaveMixer, public Kest::cISound {
public:
    // A bus mixer without the clock flag starts with the master bus as output.
    explicit cBusMixer(const Kest::cWaveFormat& format, bool advancesClock = false);
    ~cBusMixer() override;

    int Prepare() override;
    // On the master bus this first runs the pass update (or, with none set, its own Prepare).
    int GetState(int& state) override;
    int Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) override;

    virtual void OnPlayStart() {}
    virtual void OnPlayEnd() {}
    virtual int MixNow(float* destination, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags);
    // Called on a sending bus by its return: adds this bus's last block x its send level.
    virtual void MixSend(int send, float* buffer, uint32_t bytes);
    virtual int Connect();
    virtual int Disconnect();
    bool IsConnected() const { return mConnected; }
    int SetSendReturn(int send, cBusMixer* ret);
    int ClearSendReturn(int send);
    int GetSendReturn(int send, cBusMixer*& ret) const;
    int AddSendSource(int send, cBusMixer* sender);
    int RemoveSendSource(int send, cBusMixer* sender);
    void ClearSends();
    int ConnectSend(int send);
    int DisconnectSend(int send);
    void DisconnectAllSends();
    int SetMute(bool mute);
    int SetVolume(float volume);
    int SetPan(float pan);
    int SetSendLevel(int send, float level);
    void SetOutput(cBusMixer* output);
    cBusMixer* GetOutput() const { return mOutput; }
    void SetTag(uint32_t tag) { mTag = tag; }
    uint32_t GetTag() const { return mTag; }
    int GetOutputSendReturn(int send, cBusMixer*& ret) const;

    void AddControlInput(uint32_t key, float initial);
    void AddControlSource(uint32_t key, cIWaveSource* source);
    // The pass update run by the master bus's GetState (not owned).
    void SetUpdateHook(Kest::cIUpdate* hook) { mUpdateHook = hook; }

    int SetPendingPlayPosition(uint32_t position) override;
    int GetPendingPlayPosition(uint32_t& position) override;
    int Play(int64_t time) override;
    int StopNow() override;
    int Stop(int64_t time) override;
    int CancelPlay() override;
    int Kill() override;
    bool IsPlaying() override { return mConnected; }
    int GetOutputLevel(int channel, float& level, bool reset) override;
    int SetParameter(uint32_t key, float value, bool notify) override;
    int InheritParameters() override { return 0; }
    int ApplyParameters() override { return 0; }

    bool IsPlayingFlag() const { return mPlaying; }
    int64_t GetStartTime() const { return mStartTime; }
    int64_t GetStopTime() const { return mStopTime; }
    float GetVolume() const { return mVolume; }
    float GetPan() const { return mPan; }
    float GetMute() const { return mMute; }
    float GetPeak(int channel) const { return channel == 0 || channel == 1 ? mPeak[channel] : 0.0f; }
    float GetSendLevel(int send) const { return send >= 0 && send < kSendCount ? mSendLevel[send] : 0.0f; }
    const std::vector<float>& GetMixBuffer() const { return mMixBuffer; }
    uint32_t GetProducedBytes() const { return mProduced; }
    cWaveMixer* GetControl(uint32_t key) const;
    cStaticValueWaveSource* GetConstant(uint32_t key) const;

protected:
    // A finished resource: freed when its samples run out or its scheduled stop passes.
    void SetKillWhenFinished(bool kill) { mKillWhenFinished = kill; }
    // Forgets the scheduled start and stop and stops playing; the connection stays.
    void ResetSchedule();
    // A start due at the first frame of the next block, even while playing:
    // the start runs (OnPlayStart) as a scheduled one would.
    void StartAgainNow() { mStartTime = Kest::kTimeNow; }

private:
    struct cControl;
    const cControl* FindControl(uint32_t key) const;
    // The control of the key, made with the format given when it is missing.
    cControl& ControlOf(uint32_t key, const Kest::cWaveFormat& format);
    void BeginPlay(uint64_t startTime);
    void EndPlay();
    void AddDependent(cBusMixer* bus);
    void MarkFinalBlock();
    void ReleaseLingeringSenders();
    void RemoveDependent(cBusMixer* bus);

    cBusMixer* mOutput = nullptr;
    // Sends and returns need this so that a mixer that was never played still mixes.
    bool mPlaying = true;
    int64_t mStartTime = 0;
    int64_t mStopTime = 0;
    std::vector<float> mMixBuffer;
    uint32_t mProduced = 0;
    float mVolume = 1.0f;
    float mPan = 0.0f;
    float mMute = 1.0f;
    float mPeak[2] = {0.0f, 0.0f};
    float mSendLevel[kSendCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    cBusMixer* mSendReturn[kSendCount] = {nullptr, nullptr, nullptr, nullptr};
    bool mConnected = false;
    std::array<std::vector<cBusMixer*>, kSendCount> mSendSources;
    // One control: its mixer, the constant it starts from (none when it was
    // made by AddControlSource alone) and the block a signal control mixes into.
    struct cControl {
        uint32_t mKey = 0;
        std::unique_ptr<cWaveMixer> mMixer;
        cStaticValueWaveSource* mConstant = nullptr;
        std::vector<float> mBuffer;
    };
    // Kept in key order, the order every block prepares and reads them in; a
    // flat array because each block walks all of them for every mixer.
    std::vector<cControl> mControls;
    std::vector<std::unique_ptr<cStaticValueWaveSource>> mOwnedConstants;
    uint32_t mTag = 0;
    bool mKillWhenFinished = false;
    // A voice that ends inside its own block still sends that last partial
    // block: its returns mix later in the same pass. While it mixes, ending
    // leaves its sends in place; each return lets go of it once it has mixed.
    bool mMixing = false;
    bool mSendsLinger = false;
    int64_t mFinalBlockAt = -1; // the pass (mix clock) whose block was its last
    Kest::cIUpdate* mUpdateHook = nullptr;
    // Back references that keep teardown safe in any order.
    std::vector<cBusMixer*> mDependents;                                   // bus mixers whose output is this one
    cBusMixer* mSentTo[kSendCount] = {nullptr, nullptr, nullptr, nullptr}; // returns this one sends into
};

} // namespace KestMix
