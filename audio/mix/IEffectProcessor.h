#pragma once
// What the effects chain needs of a hosted effect plug-in: replacing processing of channel buffers

#include <cstdint>

namespace KestVst {

// What the effects chain needs of a hosted effect plug-in: replacing
// processing of de-interleaved unit-scale channel buffers.
class cIEffectProcessor {
public:
    virtual ~cIEffectProcessor() = default;
    virtual void Process(float** inputs, float** outputs, int32_t frames) = 0;
};

} // namespace KestVst
