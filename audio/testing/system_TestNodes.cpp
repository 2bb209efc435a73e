// The test nodes, voice, doubling effect and program, and their registration as player types
#include "testing/system_TestNodes.h"

#include "base/HashString.h"
#include "mix/BusMixer.h"
#include "nodes/cBus.h"
#include "system/PatchFactory.h"
#include "system/cKestSoundSystem.h"
#include "testing/MixTestSources.h"

namespace Kest::test {

namespace {

// Shared counts over every cTestNode constructed or destroyed, which ResetCounts sets back to
// zero.
int gCreated = 0;
int gDestroyed = 0;

// Hashed at compile time, so ApplyParameter compares plain integers.
constexpr std::uint32_t kVolume = Kest::HashString("Volume");
constexpr std::uint32_t kPan = Kest::HashString("Pan");
constexpr std::uint32_t kSendLevel[4] = {Kest::HashString("SendLevel0"), Kest::HashString("SendLevel1"),
                                         Kest::HashString("SendLevel2"), Kest::HashString("SendLevel3")};

// The creator registered for a player type, which returns a fresh default-constructed T.
template <class T>
std::unique_ptr<Kest::cIPatchHolder> Make() {
    return std::make_unique<T>();
}

} // namespace

cTestNode::cTestNode() { ++gCreated; }

cTestNode::~cTestNode() { ++gDestroyed; }

// Records the call before passing it on to cSound, so tests can check how often it was called and
// with what last time.
int cTestNode::Play(std::int64_t time) {
    ++mPlays;
    mLastPlay = time;
    return cSound::Play(time);
}

int cTestNode::Stop(std::int64_t time) {
    ++mStops;
    mLastStop = time;
    return cSound::Stop(time);
}

int cTestNode::Kill() {
    ++mKills;
    return cSound::Kill();
}

void cTestNode::ResetCounts() {
    gCreated = 0;
    gDestroyed = 0;
}

int cTestNode::Created() { return gCreated; }

int cTestNode::Destroyed() { return gDestroyed; }

// Points the argument set at the node's own storage.
cTestArgumentsNode::cTestArgumentsNode() { mArgumentSet = &mOwnArguments; }

std::vector<std::int16_t> cTestVoiceNode::Samples() { return Kest::test::Ramp(kFrames); }

cTestVoiceNode::cTestVoiceNode() : mVoice(std::make_unique<Kest::test::cTestVoice>(Samples(), 2)) { mEnabled = true; }

cTestVoiceNode::~cTestVoiceNode() = default;

// cSound::Play still runs, but its result is dropped and the voice's result is returned. Stop,
// StopNow and Kill below go to the voice only.
int cTestVoiceNode::Play(std::int64_t time) {
    cSound::Play(time);
    return mVoice->Play(time);
}

int cTestVoiceNode::StopNow() { return mVoice->StopNow(); }

int cTestVoiceNode::Stop(std::int64_t time) { return mVoice->Stop(time); }

int cTestVoiceNode::Kill() { return mVoice->Kill(); }

bool cTestVoiceNode::IsPlaying() { return mVoice->IsPlaying(); }

int cTestVoiceNode::ApplyParameter(std::uint32_t key) {
    // A missing parameter resets the voice to a default: volume 1.0, pan 0.5 or send level 0.0.
    // Any other key is ignored, and the result is always 0.
    const Kest::tVariant* value = mEffectiveParameters.Find(key);
    if (key == kVolume) mVoice->SetVolume(value ? value->GetFloat() : 1.0f);
    if (key == kPan) mVoice->SetPan(value ? value->GetFloat() : 0.5f);
    for (int i = 0; i < 4; ++i)
        if (key == kSendLevel[i]) mVoice->SetSendLevel(i, value ? value->GetFloat() : 0.0f);
    return 0;
}

void cTestVoiceNode::HandleOutputBusChange() {
    std::uint32_t busName = 0;
    // When GetOutputBus fails, or the named patch is not a cBus, the voice keeps its current
    // output.
    if (GetOutputBus(busName) != 0) return;
    Kest::cSound* node = nullptr;
    Kest::cKestSoundSystem::Instance()->FindSoundPatch(busName, node);
    if (auto* bus = dynamic_cast<Kest::cBus*>(node)) mVoice->SetOutput(bus->GetBusMixer());
}

void cDoublingEffect::Process(float** inputs, float** outputs, std::int32_t frames) {
    ++mBlocks;
    // Exactly two channels are doubled whatever the buffers hold, and mBlocks counts the calls.
    for (int channel = 0; channel < 2; ++channel)
        for (std::int32_t i = 0; i < frames; ++i) outputs[channel][i] = inputs[channel][i] * 2.0f;
}

int cTestEffectProgram::HandleParameterChange(std::uint32_t, const Kest::tVariant&, bool) { return 0; }

int cTestEffectProgram::GetPlugin(KestVst::cIEffectProcessor*& plugin) {
    // Hands out a pointer to its own member, which stays valid only as long as this program lives.
    plugin = &mEffect;
    return 0;
}

// Registers these five player types for the object's lifetime, and the destructor clears the same
// five.
cScopedTestNodes::cScopedTestNodes() {
    Kest::SetPatchCreator(Kest::HashString("TestNode"), &Make<cTestNode>);
    Kest::SetPatchCreator(Kest::HashString("TestArguments"), &Make<cTestArgumentsNode>);
    Kest::SetPatchCreator(Kest::HashString("TestVoice"), &Make<cTestVoiceNode>);
    Kest::SetPatchCreator(Kest::HashString("VstProgram"), &Make<cTestEffectProgram>);
    Kest::SetPatchCreator(Kest::HashString("Parameter"), &Make<cTestParameter>);
}

cScopedTestNodes::~cScopedTestNodes() {
    for (const char* type : {"TestNode", "TestArguments", "TestVoice", "VstProgram", "Parameter"})
        Kest::SetPatchCreator(Kest::HashString(type), nullptr);
}

} // namespace Kest::test
