#pragma once
// An arrangement clip: plays a region of another sound, synchronised when an event starts it

#include <cstdint>

#include "graph/GraphSound.h"
#include "music/ClipEntry.h"

namespace Kest {

// An arrangement clip: plays a region of another sound (its resource, usually
// an arrangement), through the sync system when it is started by an event.
class cClipPlayer : public cSound {
public:
    cClipPlayer();

    int Play(std::int64_t time) override;
    int Stop(std::int64_t time) override;
    bool IsPlaying() override;
    int Fade(float lengthMs, bool stopAfter, bool fadeOut, std::int64_t startTime) override;
    int GetCurrentPosition(std::uint32_t& position) override;
    int SetPatch(const cPropertySet* patch) override;
    int HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) override;

    cSound* GetResource() const { return mResource; }

private:
    cSound* mResource = nullptr;
    const cPropertySet* mResourcePatch = nullptr;
    cClipEntry::Timeline mTimeline;
};

} // namespace Kest
