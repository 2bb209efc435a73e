// Reading the vary ranges and varying the child's volume and pan on each play
#include "sounds/Randomizer.h"

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "sounds/GraphLookup.h"
#include "sounds/RandomNumbers.h"

namespace Kest {

int cRandomizer::HandleParameterChange(uint32_t key, const tVariant& value, bool notify) {
    struct Field {
        uint32_t key;
        double cRandomizer::*member;
    };
    static constexpr Field kFields[] = {
        {Key::kPitchVaryMin, &cRandomizer::mPitchVaryMin},   {Key::kPitchVaryMax, &cRandomizer::mPitchVaryMax},
        {Key::kVolumeVaryMin, &cRandomizer::mVolumeVaryMin}, {Key::kVolumeVaryMax, &cRandomizer::mVolumeVaryMax},
        {Key::kPanVaryMin, &cRandomizer::mPanVaryMin},       {Key::kPanVaryMax, &cRandomizer::mPanVaryMax},
    };
    for (const Field& f : kFields) {
        if (f.key == key) {
            this->*f.member = ValueOrDefault(key, value).GetFloat();
            return 0;
        }
    }
    return cSound::HandleParameterChange(key, value, notify);
}

int cRandomizer::Play(int64_t time) {
    if (mEnabled) {
        if (!mChild) return 2;
        // The volume is drawn before the pan, so a seed gives the same pair every time.
        if (mVolumeVaryMin != 1.0 || mVolumeVaryMax != 1.0)
            mChild->SetParameter(Key::kVolume, static_cast<float>(RandomBetween(mVolumeVaryMin, mVolumeVaryMax)), true);
        if (mPanVaryMin != 0.5 || mPanVaryMax != 0.5)
            mChild->SetParameter(Key::kPan, static_cast<float>(RandomBetween(mPanVaryMin, mPanVaryMax)), true);
    }
    return cSound::Play(time);
}

} // namespace Kest
