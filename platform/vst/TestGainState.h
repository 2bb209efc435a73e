#pragma once
// What the test gain plug-in keeps in its record's object field, so tests see what the host asked

#include <cstdint>

// What the test gain plug-in keeps in its record's `object` field, so that
// tests can see what the host asked of it.
namespace KestVstTest {

inline constexpr int kLogCapacity = 64;
inline constexpr int kProgramCount = 4;

// Parameter values are 0..1 as the record's interface has them: "Gain" v gives
// the factor 2v (0.5 = unity); "Mix" is the share of the processed signal.
struct TestGainState {
    float gain = 0.5f;
    float mix = 1.0f;
    float width = 0.0f;
    std::int32_t program = 0;
    float sampleRate = 0.0f;
    std::int32_t blockSize = 0;
    std::int32_t mainsOn = 0;
    std::intptr_t hostVersion = 0;
    std::int32_t processCalls = 0;
    std::int32_t setParameterCalls = 0;
    // Every dispatcher opcode in the order received, and its value argument.
    std::int32_t opcodes[kLogCapacity] = {};
    std::intptr_t values[kLogCapacity] = {};
    std::int32_t opcodeCount = 0;

    float Factor() const { return (1.0f - mix) + 2.0f * gain * mix; }
};

} // namespace KestVstTest
