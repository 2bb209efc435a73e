#pragma once
// Where sounds are summed: a bus mixer routed to its output bus, or a send return

#include <cstdint>
#include <memory>
#include <vector>

#include "base/cSharedPtr.h"
#include "graph/GraphSound.h"

namespace KestMix {
class cBusMixer;
}

namespace Kest {

// Where sounds are summed: the bus owns a bus mixer into which resource
// players route their output, and routes that mixer into the bus named by its
// output bus, down to the master. A bus with an "EffectsReturnNumber" of 0 to
// 3 is a send return, mixed by the bus whose "SoundList" leads to it.
class cBus : public cSound {
public:
    cBus();
    ~cBus() override;

    int Play(std::int64_t time) override;
    int StopNow() override;
    int Stop(std::int64_t time) override;
    int Kill() override;
    bool IsPlaying() override;
    int GetOutputLevel(int channel, float& level, bool reset) override;
    int InheritParameters() override;
    int ApplyParameter(std::uint32_t key) override;
    void HandleOutputBusChange() override;
    void SetInsertEffects(const tInsertEffects& effects) override;
    int HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) override;

    void RouteToBus(std::uint32_t busName);

    // Silences the bus and unhooks its mixer from every other mixer, so that
    // nodes may then be freed in any order.
    void DetachForRelease();

    KestMix::cBusMixer* GetBusMixer() const { return mBusMixer.get(); }
    int GetEffectsReturnNumber() const { return mEffectsReturnNumber; }

private:
    void SetUpSendReturns(const tVariant& soundList);

    // The effect programs whose plug-ins run in the chain, counted so that they
    // outlive their project's unloading; declared first, so the mixer and its
    // chain go before them.
    std::vector<cSharedPtr<cIPatchHolder>> mEffectPrograms;
    std::unique_ptr<KestMix::cBusMixer> mBusMixer;
    int mEffectsReturnNumber = -1;
};

} // namespace Kest
