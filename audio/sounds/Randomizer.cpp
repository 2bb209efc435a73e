#include "sounds/Randomizer.h"

#include "base/HashString.h"
#include "sounds/GraphLookup.h"
#include "sounds/RandomNumbers.h"

namespace Kest {

namespace {

constexpr uint32_t kKeyVolume = HashString("Volume");
constexpr uint32_t kKeyPan = HashString("Pan");

} // namespace

int cRandomizer::HandleParameterChange(uint32_t key, const tVariant& value, bool notify) {
    struct Field {
        uint32_t key;
        double cRandomizer::*member;
    };
    static constexpr Field kFields[] = {
        {HashString("PitchVaryMin"), &cRandomizer::mPitchVaryMin},
        {HashString("PitchVaryMax"), &cRandomizer::mPitchVaryMax},
        {HashString("VolumeVaryMin"), &cRandomizer::mVolumeVaryMin},
        {HashString("VolumeVaryMax"), &cRandomizer::mVolumeVaryMax},
        {HashString("PanVaryMin"), &cRandomizer::mPanVaryMin},
        {HashString("PanVaryMax"), &cRandomizer::mPanVaryMax},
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
            mChild->SetParameter(kKeyVolume, static_cast<float>(RandomBetween(mVolumeVaryMin, mVolumeVaryMax)), true);
        if (mPanVaryMin != 0.5 || mPanVaryMax != 0.5)
            mChild->SetParameter(kKeyPan, static_cast<float>(RandomBetween(mPanVaryMin, mPanVaryMax)), true);
    }
    return cSound::Play(time);
}

} // namespace Kest
