#pragma once
// A curve of values over a sound's timeline, or one event argument, read as a constant source

#include <cstdint>

#include "base/cISound.h"
#include "base/cPropertySet.h"
#include "base/cStringSet.h"
#include "graph/IAutomationClip.h"
#include "graph/PatchHolder.h"
#include "mix/IMixNotify.h"
#include "mix/IWaveSource.h"

namespace Kest {

// A curve of values over a sound's timeline, or the value of one event
// argument. Owners read it as a constant-state wave source, once per block;
// each read moves its position on by the block.
class cAutomationClip : public cPatchHolder,
                        public cISound,
                        public KestMix::cIWaveSource,
                        public cIMixNotify,
                        public cIAutomationClip {
public:
    cAutomationClip() = default;

    int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) override;
    void SetPoints(const cFloatMap& points);
    const cFloatMap* GetPoints() const { return &mPoints; }
    int SetPosition(uint32_t position) override;
    int SetArgumentSet(cPropertySet* arguments) override;
    cISound& GetSoundFace() override { return *this; }
    KestMix::cIWaveSource& GetWaveSourceFace() override { return *this; }

    int SetPendingPlayPosition(uint32_t position) override;
    int GetPendingPlayPosition(uint32_t& position) override;
    int Play(int64_t time) override;
    int StopNow() override { return Stop(0); }
    int Stop(int64_t time) override;
    int CancelPlay() override;
    int Kill() override;
    bool IsPlaying() override { return false; }
    int GetOutputLevel(int, float& level, bool) override;
    int SetParameter(uint32_t, float, bool) override { return 3; }
    int InheritParameters() override { return 3; }
    int ApplyParameters() override { return 3; }

    int Prepare() override { return 0; }
    int GetState(int& state) override;
    int Mix(float*, uint32_t, uint32_t& produced, float, uint32_t) override;
    int GetValue(float& value, uint32_t frames) override;
    int Advance(uint32_t frames) override;
    void OnMixStart(uint64_t) override {}

    uint32_t GetPosition() const { return mPosition; }
    bool IsAdvancing() const { return mPlaying; }
    bool IsGainController() const { return mGainController; }
    const cPropertySet* GetEventParameter() const { return mEventParameter; }
    float GetCurrentValue() const { return mCurrentValue; }
    // The curve's value at a position, before squaring.
    float Evaluate(uint32_t position) const;

private:
    const cPropertySet* mArgumentSet = nullptr;
    float mCurrentValue = 0.0f;
    bool mGainController = false;
    const cPropertySet* mEventParameter = nullptr;
    cFloatMap mPoints;
    const cFloatMap* mPointsSource = nullptr;
    int64_t mStartTime = 0;
    int64_t mStopTime = 0;
    uint32_t mPendingPosition = 0xFFFFFFFFu;
    bool mPlaying = true;
    uint32_t mPosition = 0;
};

} // namespace Kest
