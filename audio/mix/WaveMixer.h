#pragma once
// Sums its sources in the order they were added, so that rendered output is reproducible

#include <vector>

#include "mix/EffectsChain.h"
#include "mix/IMixNotify.h"
#include "mix/IWaveSource.h"
#include "mix/WaveFormat.h"

namespace KestMix {

// Sums its sources. Sources are kept in the order they were added so that
// float sums (and therefore the rendered output) are reproducible.
class cWaveMixer : public cIWaveSource, public Kest::cWaveFormatHolder {
public:
    explicit cWaveMixer(const Kest::cWaveFormat& format, bool advancesClock = false);
    ~cWaveMixer() override = default;
    cWaveMixer(const cWaveMixer&) = delete;
    cWaveMixer& operator=(const cWaveMixer&) = delete;

    int Prepare() override;
    int GetState(int& state) override;
    int Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) override;
    int GetValue(float& value, uint32_t frames) override;
    int Advance(uint32_t frames) override;

    const std::vector<cIWaveSource*>& GetSources() const { return mSources; }
    const std::vector<cIWaveSource*>& GetConstantSources() const { return mConstantSources; }
    const std::vector<cIWaveSource*>& GetSignalSources() const { return mSignalSources; }
    float GetConstantValue() const { return mConstantValue; }

    virtual int AddSource(cIWaveSource* source);
    virtual int RemoveSource(cIWaveSource* source);
    virtual bool HasSource(cIWaveSource* source) const;
    virtual int AddMixNotify(Kest::cIMixNotify* listener);
    virtual int RemoveMixNotify(Kest::cIMixNotify* listener);
    // A second listener set that is kept but never called.
    virtual int AddPassiveListener(Kest::cIMixNotify* listener);
    virtual int RemovePassiveListener(Kest::cIMixNotify* listener);

    bool AdvancesClock() const { return mAdvancesClock; }
    cEffectsChain& GetEffectsChain() { return mEffectsChain; }

protected:
    // Mixes the signal sources (already cleared or filled buffer) and reports the largest count produced.
    void MixSignalSources(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags);
    void NotifyMixStart(uint64_t startTime);

    // What Prepare and the mix read every block sits together, ahead of the
    // effect buffers: a bus holds many small mixers, walked each block.
    bool mAdvancesClock;
    int mState = kStateIdle;
    float mConstantValue = 1.0f;
    std::vector<cIWaveSource*> mSources;
    std::vector<cIWaveSource*> mConstantSources;
    std::vector<cIWaveSource*> mSignalSources;
    cEffectsChain mEffectsChain;
    std::vector<Kest::cIMixNotify*> mMixNotify;
    std::vector<Kest::cIMixNotify*> mPassiveListeners;

private:
    // Sources may leave while they are mixed, so the mix walks a copy; kept
    // across blocks so that steady-state mixing does not allocate.
    std::vector<cIWaveSource*> mMixCopy;
};

} // namespace KestMix
