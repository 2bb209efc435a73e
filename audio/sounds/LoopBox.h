#pragma once
// Plays one sound resource with the region, loop, routing and controls of its patch

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/GraphSound.h"
#include "graph/IAutomationClip.h"
#include "stream/StreamSound.h"

namespace Kest {

// Plays one sound resource: owns the voice over the resource named by its
// resource patch, gives it the region and loop of its patch, routes it into
// its output bus and drives its volume, pan, mute and send levels.
class cLoopBox : public cSound {
public:
    cLoopBox();
    ~cLoopBox() override;

    bool IsPropertyIgnored(uint32_t key) override;
    void OnEndSetPatch() override;
    int HandleParameterChange(uint32_t key, const tVariant& value, bool notify) override;

    int SetPendingPlayPosition(uint32_t position) override;
    int Play(int64_t time) override;
    int StopNow() override;
    int Stop(int64_t time) override;
    int CancelPlay() override;
    int Kill() override;
    bool IsPlaying() override;
    int GetOutputLevel(int channel, float& level, bool reset) override;
    int SetCurrentPosition(uint32_t position) override;
    int GetCurrentPosition(uint32_t& position) override;
    int InheritParameters() override;
    int ApplyParameter(uint32_t key) override;
    void HandleOutputBusChange() override;
    void SetUpAutomation() override;

    int SetRegionStart(uint32_t frame);
    int SetRegionEnd(uint32_t frame);
    int SetRegionLoopStart(uint32_t frame);
    int SetRegionLoopEnd(uint32_t frame);
    int SetRegionLoopEnabled(bool enabled);
    int GetRegionStart(uint32_t& frame) const;
    int GetRegionEnd(uint32_t& frame) const;
    int GetRegionLoopStart(uint32_t& frame) const;
    int GetRegionLoopEnd(uint32_t& frame) const;
    int GetRegionLoopEnabled(bool& enabled) const;

    uint32_t MapToResource(uint32_t position) const;
    KestMix::cSound* GetVoice() const { return mSound.get(); }
    const std::vector<cIAutomationClip*>& GetAutomationClips() const { return mAutomationClips; }

private:
    void CreateVoice();
    Kest::cSoundReaderBuffer* Buffer() const { return mSound ? mSound->GetBuffer() : nullptr; }

    std::vector<cIAutomationClip*> mAutomationClips;
    std::unique_ptr<KestMix::cSound> mSound;
    uint32_t mResourceName = 0;
    bool mStarted = false;
    bool mStream = false;
    bool mPreload = false;
    bool mLoopEnabled = false;
    uint32_t mOffset = 0;
    uint32_t mStart = 0;
    uint32_t mEnd = 0xFFFFFFFFu;
    uint32_t mLoopStart = 0;
    uint32_t mLoopEnd = 0xFFFFFFFFu;
};

} // namespace Kest
