#pragma once
// The top node of an event: owns its arguments, hands its timeline to track players and fades

#include <cstdint>

#include "base/cPropertySet.h"
#include "music/ClipEntry.h"
#include "music/FadeRamp.h"
#include "nodes/cMixer.h"

namespace Kest {

// The top node of an event: owns the event's arguments, hands its timeline to
// its track players and fades its volume in and out.
class cArrangement : public cMixer {
public:
    cArrangement();
    ~cArrangement() override;

    int Play(std::int64_t time) override;
    int Stop(std::int64_t time) override;
    int Kill() override;
    int Fade(float lengthMs, bool stopAfter, bool fadeOut, std::int64_t startTime) override;
    int GetArgumentSet(cPropertySet*& arguments) override;
    int UpdateParameter(std::uint32_t key) override;
    int Update() override;
    int HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) override;
    void OnEndSetPatch() override;

    void PushTimeline();
    const cFadeRamp& GetFade() const { return mFade; }
    const cClipEntry::Timeline& GetTimeline() const { return mTimeline; }

private:
    float OwnVolume() const;
    void PassVolumeOn();

    std::int32_t mTimeUnits = 2;
    double mTempo = 120.0;
    bool mTempoEnabled = true;
    const cPropertySet* mCurrentClip = nullptr;
    cClipEntry::Timeline mTimeline;
    cFadeRamp mFade;
    cPropertySet mArguments;
};

} // namespace Kest
