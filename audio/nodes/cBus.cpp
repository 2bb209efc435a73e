#include "nodes/cBus.h"

#include "base/HashString.h"
#include "base/cPropertySet.h"
#include "mix/BusMixer.h"
#include "mix/KestSoundSystem.h"
#include "nodes/cIEffectProgram.h"
#include "system/cKestSoundSystem.h"

namespace Kest {

namespace {

constexpr std::uint32_t kEffectsReturnNumber = HashString("EffectsReturnNumber");
constexpr std::uint32_t kSoundList = HashString("SoundList");
constexpr std::uint32_t kChildName = HashString("ChildName");
constexpr std::uint32_t kName = HashString("Name");
constexpr std::uint32_t kPan = HashString("Pan");
constexpr std::uint32_t kVolume = HashString("Volume");
constexpr std::uint32_t kMute = HashString("Mute");
constexpr std::uint32_t kInsertEffects = HashString("InsertEffects");

} // namespace

cBus::cBus() : mBusMixer(std::make_unique<KestMix::cBusMixer>(KestMix::kMixFormat, false)) {}

cBus::~cBus() { DetachForRelease(); }

int cBus::Play(std::int64_t time) { return mBusMixer->Play(time); }

int cBus::StopNow() { return mBusMixer->StopNow(); }

int cBus::Stop(std::int64_t time) { return mBusMixer->Stop(time); }

int cBus::Kill() { return mBusMixer->Kill(); }

bool cBus::IsPlaying() { return true; }

int cBus::GetOutputLevel(int, float& level, bool) {
    level = 0.0f;
    return 3;
}

int cBus::InheritParameters() { return 3; }

int cBus::HandleParameterChange(std::uint32_t key, const tVariant& value, bool notify) {
    if (key == kEffectsReturnNumber) {
        mEffectsReturnNumber = value.GetInt();
        return 0;
    }
    if (key == kSoundList) {
        SetUpSendReturns(value);
        if (!mSettingPatch) HandleOutputBusChange();
        return 0;
    }
    return cSound::HandleParameterChange(key, value, notify);
}

void cBus::SetUpSendReturns(const tVariant& soundList) {
    mBusMixer->ClearSends();
    mChildren.clear();
    const cStringSet* names = soundList.GetStringSet();
    if (!names) return;
    cKestSoundSystem* sounds = cKestSoundSystem::Instance();
    for (const cString& name : *names) {
        cPropertySet* patch = nullptr;
        if (sounds->FindPatchPropertiesByName(name, patch) != 0) continue;
        const tVariant* childName = patch->Find(kChildName);
        cPropertySet* returnPatch = nullptr;
        if (!childName || sounds->FindPatchProperties(childName->GetHash(), returnPatch) != 0) continue;
        const int number = returnPatch->GetInt(kEffectsReturnNumber, -1);
        if (number == -1) continue;

        cSound* returnNode = nullptr;
        sounds->FindSoundPatch(returnPatch->Get(kName).GetHash(), returnNode);
        auto* returnBus = dynamic_cast<cBus*>(returnNode);
        if (!returnBus) continue;
        // The bus mixer has four returns; a higher number is wired to nothing.
        mBusMixer->SetSendReturn(number, returnBus->mBusMixer.get());
        returnBus->mBusMixer->SetOutput(mBusMixer.get());

        cSound* child = nullptr;
        sounds->FindSoundPatch(HashString(name), child);
        if (!child) continue;
        mChildren.push_back(child);
        child->SetParent(this);
    }
}

int cBus::ApplyParameter(std::uint32_t key) {
    const tVariant* effective = mEffectiveParameters.Find(key);
    const tVariant& value = effective ? *effective : cKestSoundSystem::Instance()->GetDefaults()->Get(key);
    if (key == kPan) {
        mBusMixer->SetPan(value.GetFloat());
    } else if (key == kVolume) {
        mBusMixer->SetVolume(value.GetFloat());
    } else if (key == kMute) {
        mBusMixer->SetParameter(kMute, effective ? effective->GetFloat() : 1.0f, false);
    } else if (key == kInsertEffects) {
        SetUpInsertEffects();
    }
    return 0;
}

void cBus::HandleOutputBusChange() {
    if (mEffectsReturnNumber != -1) return;
    std::uint32_t bus = 0;
    if (GetOutputBus(bus) == 0) RouteToBus(bus);
}

void cBus::RouteToBus(std::uint32_t busName) {
    cSound* node = nullptr;
    cKestSoundSystem::Instance()->FindSoundPatch(busName, node);
    auto* target = dynamic_cast<cBus*>(node);
    if (!target) return;
    if (target->mBusMixer.get() != mBusMixer.get()) mBusMixer->SetOutput(target->mBusMixer.get());
    if (mEffectsReturnNumber == -1)
        mBusMixer->Play(-1);
    else
        mBusMixer->SetTag(static_cast<std::uint32_t>(mEffectsReturnNumber));
}

void cBus::SetInsertEffects(const tInsertEffects& effects) {
    mBusMixer->GetEffectsChain().Clear();
    cKestSoundSystem* sounds = cKestSoundSystem::Instance();
    for (const auto& effect : effects) {
        if (!effect.second) continue;
        cIPatchHolder* holder = nullptr;
        sounds->FindPatch(effect.second->Get(kName).GetHash(), holder);
        // Only effect programs carry a plug-in.
        if (auto* program = dynamic_cast<cIEffectProgram*>(holder)) {
            KestVst::cIEffectProcessor* plugin = nullptr;
            if (program->GetPlugin(plugin) == 0 && plugin) mBusMixer->GetEffectsChain().AddPlugin(plugin);
        }
    }
}

void cBus::DetachForRelease() {
    if (!mBusMixer) return;
    mBusMixer->Kill();
    mBusMixer->ClearSends();
    mBusMixer->SetOutput(nullptr);
}

} // namespace Kest
