#pragma once
// The interface of everything that can be mixed: resource players, bus mixers, control values

#include <cstdint>

namespace KestMix {

// Everything that can be mixed: resource players, bus mixers, control values.
class cIWaveSource {
public:
    enum : int { kStateIdle = 0, kStateConstant = 1, kStateSignal = 2 };
    // In Mix's flags: write the samples over the buffer instead of adding them,
    // zeroing whatever the source leaves out. Only sources that answer
    // CanOverwrite get it, so that a mixer can skip clearing its block first.
    static constexpr uint32_t kMixOverwrite = 0x80000000u;

    virtual ~cIWaveSource() = default;
    // Called once per block before mixing so that the source can settle its state.
    virtual int Prepare() = 0;
    virtual int GetState(int& state) = 0;
    // Adds gain x the source's samples into the buffer.
    virtual int Mix(float* buffer, uint32_t bytes, uint32_t& produced, float gain, uint32_t flags) = 0;
    virtual int GetValue(float& value, uint32_t frames) = 0;
    virtual int Advance(uint32_t frames) = 0;
    virtual bool CanOverwrite() const { return false; }
};

} // namespace KestMix
