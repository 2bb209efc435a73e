// The bus node: its bus mixer, send returns, routing to its output bus and insert effects
#include "nodes/cBus.h"

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"
#include "graph/ISoundGraph.h"
#include "mix/BusMixer.h"
#include "nodes/cIEffectProgram.h"

namespace Kest {

cBus::cBus() : mBusMixer(std::make_unique<KestMix::cBusMixer>(KestMix::kMixFormat, false)) {}

// Detaching here unhooks this mixer from the send returns and output bus it was wired to before
// the mixer itself is freed.
cBus::~cBus() { DetachForRelease(); }

int cBus::Play(std::int64_t time) { return mBusMixer->Play(time); }

int cBus::StopNow() { return mBusMixer->StopNow(); }

int cBus::Stop(std::int64_t time) { return mBusMixer->Stop(time); }

int cBus::Kill() { return mBusMixer->Kill(); }

// A bus reports itself as playing at all times, whatever its mixer is doing.
bool cBus::IsPlaying() { return true; }

int cBus::GetOutputLevel(int, float& level, bool) {
    level = 0.0f;
    return 3;
}

int cBus::InheritParameters() { return 3; }

int cBus::HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) {
    // The stored number decides routing later: -1 marks an ordinary bus, and any other value makes
    // HandleOutputBusChange leave the bus alone and makes RouteToBus tag the mixer instead of
    // playing it.
    if (key == Key::kEffectsReturnNumber) {
        mEffectsReturnNumber = value.GetInt();
        return 0;
    }
    if (key == Key::kSoundList) {
        SetUpSendReturns(value);
        // While mSettingPatch is set, the send returns are still rebuilt, but routing to the
        // output bus is left as it was.
        if (!mSettingPatch) HandleOutputBusChange();
        return 0;
    }
    return cSound::HandleParameterChange(key, value, notify);
}

// Each name in the list leads through its patch's kChildName to a return patch; that patch's
// kEffectsReturnNumber picks the send slot, and the bus it names is wired both ways: as this
// mixer's send return, with its output set to this mixer.
void cBus::SetUpSendReturns(const tVariant& soundList) {
    // Clearing first means a name that was dropped from the list leaves no send and no child
    // behind; a value that is not a string set leaves the bus with neither.
    mBusMixer->ClearSends();
    mChildren.clear();
    const cStringSet* names = soundList.GetStringSet();
    if (!names) return;
    cISoundGraph* sounds = GetSoundGraph();
    if (!sounds) return;
    for (const cString& name : *names) {
        const cPropertySet* patch = sounds->FindPatchProperties(HashString(name));
        if (!patch) continue;
        const tVariant* childName = patch->Find(Key::kChildName);
        const cPropertySet* returnPatch = childName ? sounds->FindPatchProperties(childName->GetHash()) : nullptr;
        if (!returnPatch) continue;
        const int number = returnPatch->GetInt(Key::kEffectsReturnNumber, -1);
        // A return patch without kEffectsReturnNumber reads as -1 and is skipped.
        if (number == -1) continue;

        cSound* returnNode = sounds->FindSound(returnPatch->Get(Key::kName).GetHash());
        auto* returnBus = dynamic_cast<cBus*>(returnNode);
        if (!returnBus) continue;
        // The bus mixer has four returns; a higher number is wired to nothing.
        mBusMixer->SetSendReturn(number, returnBus->mBusMixer.get());
        returnBus->mBusMixer->SetOutput(mBusMixer.get());

        // The child attached is the listed sound itself, not its return bus, and only once its
        // return has been wired, so a name with no usable return adds no child.
        cSound* child = sounds->FindSound(HashString(name));
        if (!child) continue;
        mChildren.push_back(child);
        child->SetParent(this);
    }
}

int cBus::ApplyParameter(std::uint32_t key) {
    // The value is the effective parameter if set, else the graph's default, else the empty value
    // when there is no graph.
    const tVariant* effective = mEffectiveParameters.Find(key);
    cISoundGraph* sounds = GetSoundGraph();
    const cPropertySet* defaults = sounds ? sounds->GetDefaults() : nullptr;
    const tVariant& value = effective ? *effective : defaults ? defaults->Get(key) : cPropertySet::EmptyValue();
    if (key == Key::kPan) {
        mBusMixer->SetPan(value.GetFloat());
    } else if (key == Key::kVolume) {
        mBusMixer->SetVolume(value.GetFloat());
    } else if (key == Key::kMute) {
        // Mute takes no graph default: with no effective value, 1.0 is passed.
        mBusMixer->SetParameter(Key::kMute, effective ? effective->GetFloat() : 1.0f, false);
    } else if (key == Key::kInsertEffects) {
        SetUpInsertEffects();
    }
    return 0;
}

void cBus::HandleOutputBusChange() {
    // A send return is routed by the bus whose list leads to it, never through its own output bus.
    if (mEffectsReturnNumber != -1) return;
    std::uint32_t bus = 0;
    // A nonzero status from GetOutputBus leaves the current routing untouched.
    if (GetOutputBus(bus) == 0) RouteToBus(bus);
}

void cBus::RouteToBus(std::uint32_t busName) {
    cISoundGraph* sounds = GetSoundGraph();
    auto* target = sounds ? dynamic_cast<cBus*>(sounds->FindSound(busName)) : nullptr;
    if (!target) return;
    // A bus whose output bus names itself keeps its output as it was instead of feeding its own
    // mixer.
    if (target->mBusMixer.get() != mBusMixer.get()) mBusMixer->SetOutput(target->mBusMixer.get());
    if (mEffectsReturnNumber == -1)
        mBusMixer->Play(-1);
    else
        mBusMixer->SetTag(static_cast<std::uint32_t>(mEffectsReturnNumber));
}

// The chain is rebuilt in the order of effects; an entry counts only with a property set, a holder
// that is a cIEffectProgram, a status of 0 from GetPlugin and a non-null plug-in.
void cBus::SetInsertEffects(const tInsertEffects& effects) {
    mBusMixer->GetEffectsChain().Clear();
    std::vector<cSharedPtr<cIPatchHolder>> programs;
    cISoundGraph* sounds = GetSoundGraph();
    if (sounds) {
        for (const auto& effect : effects) {
            if (!effect.second) continue;
            const std::uint32_t name = effect.second->Get(Key::kName).GetHash();
            cIPatchHolder* holder = sounds->FindPatchHolder(name);
            // Only effect programs carry a plug-in.
            if (auto* program = dynamic_cast<cIEffectProgram*>(holder)) {
                KestVst::cIEffectProcessor* plugin = nullptr;
                if (program->GetPlugin(plugin) == 0 && plugin) {
                    mBusMixer->GetEffectsChain().AddPlugin(plugin);
                    // Each added plug-in's program is shared at the same index, so the program
                    // stays alive while the chain runs its plug-in.
                    programs.push_back(sounds->SharePatchHolder(name));
                }
            }
        }
    }
    // The old programs are let go only once the chain no longer runs them.
    mEffectPrograms.swap(programs);
}

void cBus::DetachForRelease() {
    // With no mixer there is nothing to detach.
    if (!mBusMixer) return;
    mBusMixer->Kill();
    mBusMixer->ClearSends();
    mBusMixer->SetOutput(nullptr);
}

} // namespace Kest
