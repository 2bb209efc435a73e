// State and value of a constant control source
#include "mix/StaticValueWaveSource.h"

#include "mix/MixStatus.h"

namespace KestMix {

int cStaticValueWaveSource::GetState(int& state) {
    state = mValue == mInitial ? kStateIdle : kStateConstant;
    return Kest::kStatusOk;
}

int cStaticValueWaveSource::Mix(float*, uint32_t, uint32_t& produced, float, uint32_t) {
    produced = 0;
    return Kest::kStatusNotSupported;
}

int cStaticValueWaveSource::GetValue(float& value, uint32_t) {
    value = mValue;
    return Kest::kStatusOk;
}

} // namespace KestMix
