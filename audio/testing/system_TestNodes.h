#pragma once
// Test node types for the sound system tests: recording nodes, a voice, an effect and its program

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/GraphSound.h"
#include "mix/IEffectProcessor.h"
#include "nodes/cIEffectProgram.h"

namespace Kest::test {
class cTestVoice;
}

namespace Kest::test {

// A plain node that records what reaches it; counts its lives so that tests
// can tell a fresh object from a kept one even when memory is reused.
class cTestNode : public Kest::cSound {
public:
    cTestNode();
    ~cTestNode() override;

    int Play(std::int64_t time) override;
    int Stop(std::int64_t time) override;
    int Kill() override;

    int Plays() const { return mPlays; }
    int Stops() const { return mStops; }
    int Kills() const { return mKills; }
    std::int64_t LastPlay() const { return mLastPlay; }
    std::int64_t LastStop() const { return mLastStop; }

    static void ResetCounts();
    static int Created();
    static int Destroyed();

private:
    int mPlays = 0;
    int mStops = 0;
    int mKills = 0;
    std::int64_t mLastPlay = 0;
    std::int64_t mLastStop = 0;
};

// The top node of an event with arguments: owns its argument set, as an
// arrangement does, so that event values are stored before it plays.
class cTestArgumentsNode : public cTestNode {
public:
    cTestArgumentsNode();
    Kest::cPropertySet& Arguments() { return mOwnArguments; }

private:
    Kest::cPropertySet mOwnArguments;
};

// Stands in for a resource player: a voice of known samples routed into the
// bus mixer of the bus its output bus names.
class cTestVoiceNode : public Kest::cSound {
public:
    static constexpr std::size_t kFrames = 44100;

    cTestVoiceNode();
    ~cTestVoiceNode() override;

    int Play(std::int64_t time) override;
    int StopNow() override;
    int Stop(std::int64_t time) override;
    int Kill() override;
    bool IsPlaying() override;
    int ApplyParameter(std::uint32_t key) override;
    void HandleOutputBusChange() override;

    Kest::test::cTestVoice& Voice() { return *mVoice; }
    // Frame i of the voice: (1 + i, -(1 + i)) below 20000.
    static std::vector<std::int16_t> Samples();

private:
    std::unique_ptr<Kest::test::cTestVoice> mVoice;
};

// An insert effect that doubles its input.
class cDoublingEffect : public KestVst::cIEffectProcessor {
public:
    void Process(float** inputs, float** outputs, std::int32_t frames) override;
    int Blocks() const { return mBlocks; }

private:
    int mBlocks = 0;
};

// An event parameter: only its patch (its "Index") matters to the event call.
class cTestParameter : public Kest::cPatchHolder {
public:
    int HandleParameterChange(std::uint32_t, const Kest::tVariant&, bool) override { return 0; }
};

class cTestEffectProgram : public Kest::cPatchHolder, public Kest::cIEffectProgram {
public:
    int HandleParameterChange(std::uint32_t key, const Kest::tVariant& value, bool notify) override;
    int GetPlugin(KestVst::cIEffectProcessor*& plugin) override;
    cDoublingEffect& Effect() { return mEffect; }

private:
    cDoublingEffect mEffect;
};

// Registers the player types "TestNode", "TestArguments", "TestVoice" and,
// standing in for the real ones, "Parameter" and "VstProgram", for the life
// of the object.
class cScopedTestNodes {
public:
    cScopedTestNodes();
    ~cScopedTestNodes();
    cScopedTestNodes(const cScopedTestNodes&) = delete;
    cScopedTestNodes& operator=(const cScopedTestNodes&) = delete;
};

} // namespace Kest::test
