#pragma once
// Varies the volume and pan of its "ChildName" child on every play

#include "graph/GraphSound.h"

namespace Kest {

// Varies the volume and pan of its "ChildName" child on every play. The pitch
// range is kept but not applied: resources play sample for sample.
class cRandomizer : public cSound {
public:
    int Play(int64_t time) override;
    int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) override;

    double GetPitchVaryMin() const { return mPitchVaryMin; }
    double GetPitchVaryMax() const { return mPitchVaryMax; }
    double GetVolumeVaryMin() const { return mVolumeVaryMin; }
    double GetVolumeVaryMax() const { return mVolumeVaryMax; }
    double GetPanVaryMin() const { return mPanVaryMin; }
    double GetPanVaryMax() const { return mPanVaryMax; }

private:
    double mPitchVaryMin = 0.0;
    double mPitchVaryMax = 0.0;
    double mVolumeVaryMin = 1.0;
    double mVolumeVaryMax = 1.0;
    double mPanVaryMin = 0.5;
    double mPanVaryMax = 0.5;
};

} // namespace Kest
