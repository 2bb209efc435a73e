#pragma once
// A constant control value, idle while it still holds its initial value

#include "mix/IWaveSource.h"

namespace KestMix {

// A constant control value; idle while it still holds its initial value.
class cStaticValueWaveSource : public cIWaveSource {
public:
    explicit cStaticValueWaveSource(float initial) : mInitial(initial), mValue(initial) {}

    int Prepare() override { return 0; }
    int GetState(int& state) override;
    int Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) override;
    int GetValue(float& value, uint32_t frames) override;
    int Advance(uint32_t) override { return 0; }

    void SetValue(float value) { mValue = value; }
    float GetCurrentValue() const { return mValue; }

private:
    float mInitial;
    float mValue;
};

} // namespace KestMix
