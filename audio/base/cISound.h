#pragma once
// The play, stop and parameter face shared by sound graph nodes and mixer sounds

#include <cstdint>

namespace Kest {

// Time value meaning "now" in play and stop requests.
inline constexpr int64_t kTimeNow = -1;

// The face shared by sound graph nodes and mixer sounds; operations a sound
// does not support answer status 3.
class cISound {
public:
    virtual ~cISound() = default;
    virtual int SetPendingPlayPosition(uint32_t position) = 0;
    virtual int GetPendingPlayPosition(uint32_t& position) = 0;
    virtual int Play(int64_t time) = 0;
    virtual int StopNow() = 0;
    virtual int Stop(int64_t time) = 0;
    virtual int CancelPlay() = 0;
    virtual int Kill() = 0;
    virtual bool IsPlaying() = 0;
    virtual int GetOutputLevel(int channel, float& level, bool reset) = 0;
    virtual int SetParameter(uint32_t key, float value, bool notify) = 0;
    virtual int InheritParameters() = 0;
    virtual int ApplyParameters() = 0;
};

} // namespace Kest
