// The sound graph node: forwarding, parameters, patch binding, output bus, insert effects, automation
// [SECTION] Helpers
// [SECTION] Forwarding and playing
// [SECTION] Parameters
// [SECTION] Binding and property changes
// [SECTION] Output bus and insert effects
// [SECTION] Parameter list and automation
#include "graph/GraphSound.h"

#include "base/PropertyKeys.h"
#include "base/cStringSet.h"
#include "graph/ISoundGraph.h"
#include "mix/MixClock.h"
#include "mix/MixStatus.h"
#include "output/UpdateList.h"

namespace Kest {

// [SECTION] Helpers

namespace {

// Chains are checked for cycles when projects load; this bound only keeps a
// damaged graph from hanging the mixing thread.
constexpr int kMaxChainLength = 4096;

// Null when there is no patch, the key is absent or its value holds no string set.
const cStringSet* StringListOf(const cPropertySet* patch, uint32_t key) {
    const tVariant* value = patch ? patch->Find(key) : nullptr;
    return value ? value->GetStringSet() : nullptr;
}

// Null when no sound graph is installed.
cSound* FindNode(uint32_t name) {
    cISoundGraph* graph = GetSoundGraph();
    return graph ? graph->FindSound(name) : nullptr;
}

const cPropertySet* FindPatch(uint32_t name) {
    cISoundGraph* graph = GetSoundGraph();
    return graph ? graph->FindPatchProperties(name) : nullptr;
}

} // namespace

// [SECTION] Forwarding and playing

cSound* cSound::GetForwardingTarget() const {
    // Disabled nodes that still have a child are stepped over: with mChild B disabled and B's
    // child C enabled, the result is C; a disabled node with no child ends the walk, as does the
    // step bound.
    cSound* node = mChild;
    for (int steps = 0; node && !node->mEnabled && node->mChild && steps < kMaxChainLength; ++steps)
        node = node->mChild;
    return node;
}

int cSound::SetPendingPlayPosition(uint32_t position) {
    // Requests go both to the forwarding target and to every "SoundList" child.
    if (cSound* target = GetForwardingTarget()) target->SetPendingPlayPosition(position);
    for (cSound* child : mChildren) child->SetPendingPlayPosition(position);
    return kStatusOk;
}

int cSound::GetPendingPlayPosition(uint32_t& position) {
    if (cSound* target = GetForwardingTarget()) {
        // The target's answer is discarded; only "SoundList" children supply the position, and the
        // first to answer kStatusOk wins.
        uint32_t ignored = 0;
        target->GetPendingPlayPosition(ignored);
    }
    for (cSound* child : mChildren) {
        if (child->GetPendingPlayPosition(position) == kStatusOk) return kStatusOk;
    }
    position = 0;
    return kStatusNotFound;
}

int cSound::Play(int64_t time) {
    // kTimeNow is turned into the current mix clock, so automation, the target and the children
    // all get the same absolute time.
    mllPlayTime = time == kTimeNow ? static_cast<int64_t>(KestMix::GetMixClock()) : time;
    if (mParent) {
        // The parent's argument set is taken again on each play; a node without a parent keeps
        // whatever set it already had.
        cPropertySet* arguments = nullptr;
        mParent->GetArgumentSet(arguments);
        mArgumentSet = arguments;
    }
    StartAutomation(mllPlayTime);
    // With a forwarding target, Play returns the target's result and the "SoundList" children are
    // not played here.
    if (cSound* target = GetForwardingTarget()) return target->Play(mllPlayTime);
    for (cSound* child : mChildren) child->Play(mllPlayTime);
    return kStatusOk;
}

int cSound::StopNow() {
    if (cSound* target = GetForwardingTarget()) target->StopNow();
    for (cSound* child : mChildren) child->StopNow();
    return kStatusOk;
}

int cSound::Stop(int64_t time) {
    mActive = false;
    if (cSound* target = GetForwardingTarget()) target->Stop(time);
    for (cSound* child : mChildren) child->Stop(time);
    return kStatusOk;
}

// Only the direct child is asked, not the forwarding target; without one the result is
// kStatusNotFound.
int cSound::CancelPlay() { return mChild ? mChild->CancelPlay() : kStatusNotFound; }

int cSound::Kill() {
    if (cSound* target = GetForwardingTarget()) target->Kill();
    for (cSound* child : mChildren) child->Kill();
    return kStatusOk;
}

bool cSound::IsPlaying() {
    if (mActive) return true;
    // Only the "ChildName" chain is followed; "SoundList" children are not asked.
    return mChild ? mChild->IsPlaying() : false;
}

int cSound::GetOutputLevel(int channel, float& level, bool reset) {
    level = 0.0f;
    float part = 0.0f;
    // Levels are summed over the child and the children that answer kStatusOk: 0.25 from one and
    // 0.5 from another give 0.75.
    if (mChild && mChild->GetOutputLevel(channel, part, reset) == kStatusOk) level += part;
    for (cSound* child : mChildren) {
        if (child->GetOutputLevel(channel, part, reset) == kStatusOk) level += part;
    }
    return kStatusOk;
}

int cSound::SetCurrentPosition(uint32_t position) {
    // With a child, the position goes to it alone and the "SoundList" children are skipped.
    if (mChild) return mChild->SetCurrentPosition(position);
    for (cSound* child : mChildren) child->SetCurrentPosition(position);
    return kStatusOk;
}

int cSound::GetCurrentPosition(uint32_t& position) {
    if (mChild) return mChild->GetCurrentPosition(position);
    for (cSound* child : mChildren) {
        if (child && child->GetCurrentPosition(position) == kStatusOk) return kStatusOk;
    }
    position = 0;
    return kStatusNotFound;
}

// The base node cannot fade; node types that can override this.
int cSound::Fade(float, bool, bool, int64_t) { return kStatusFadeNotSupported; }

int cSound::GetParameterList(tParameterList*& list) {
    list = &mParameterList;
    return kStatusOk;
}

int cSound::GetArgumentSet(cPropertySet*& arguments) {
    arguments = mArgumentSet;
    return kStatusOk;
}

void cSound::RegisterForUpdate() {
    cISoundGraph* graph = GetSoundGraph();
    // mRegistered is set even when there is no graph or list to add to.
    if (cUpdateList* list = graph ? graph->GetNodeUpdateList() : nullptr) list->Add(this);
    mRegistered = true;
}

void cSound::UnregisterFromUpdate() {
    cISoundGraph* graph = GetSoundGraph();
    if (cUpdateList* list = graph ? graph->GetNodeUpdateList() : nullptr) list->Remove(this);
    mRegistered = false;
}

// [SECTION] Parameters

int cSound::SetParameter(uint32_t key, float value, bool notify) {
    // mParameters holds the node's own values and UpdateParameter derives mEffectiveParameters
    // from them; with notify, the child gets the effective value and notify in turn, so it flows
    // down the whole chain.
    mParameters[key].SetFloat(value);
    UpdateParameter(key);
    ApplyParameter(key);
    if (notify && mChild) mChild->SetParameter(key, mEffectiveParameters.Get(key).GetFloat(), true);
    return kStatusOk;
}

int cSound::RemoveParameter(uint32_t key, bool notify) {
    // The key also leaves mEffectiveParameters through UpdateParameter.
    mParameters.Erase(key);
    UpdateParameter(key);
    ApplyParameter(key);
    if (notify && mChild) mChild->RemoveParameter(key, true);
    return kStatusOk;
}

int cSound::UpdateParameter(uint32_t key) {
    // In the base node the effective value is just the node's own; node types can override to
    // combine values.
    if (const tVariant* value = mParameters.Find(key))
        mEffectiveParameters[key] = *value;
    else
        mEffectiveParameters.Erase(key);
    return kStatusOk;
}

// A hook for node types; the base node applies nothing.
int cSound::ApplyParameter(uint32_t) { return kStatusOk; }

int cSound::ApplyParameters() {
    if (mPatch) {
        // Only mix-parameter keys of the patch are refreshed, and UpdateParameter reads
        // mParameters, not the patch value.
        for (const auto& [key, value] : *mPatch) {
            if (IsMixParameter(key)) UpdateParameter(key);
        }
    }
    // Copies: a child's SetParameter never changes this node's sets, but the
    // walk must not depend on that.
    if (mChild) {
        std::vector<uint32_t> keys;
        for (const auto& entry : mParameters) keys.push_back(entry.first);
        for (uint32_t key : keys) UpdateParameter(key);
        const cPropertySet effective = mEffectiveParameters;
        // notify is false so each child does not push on by itself; its own ApplyParameters then
        // pushes its set further down, so one call at the top covers the graph below.
        for (const auto& [key, value] : effective) mChild->SetParameter(key, value.GetFloat(), false);
        mChild->ApplyParameters();
    }
    for (cSound* child : mChildren) {
        // A fresh copy is taken for each child, after the previous child's calls.
        const cPropertySet effective = mEffectiveParameters;
        for (const auto& [key, value] : effective) child->SetParameter(key, value.GetFloat(), false);
        child->ApplyParameters();
    }
    return kStatusOk;
}

int cSound::InheritParameters() {
    // A node with a parent pulls the parent's effective values and pushes them down with notify;
    // only a node without a parent runs ApplyParameters.
    if (!mParent) return ApplyParameters();
    const cPropertySet inherited = mParent->mEffectiveParameters;
    for (const auto& [key, value] : inherited) SetParameter(key, value.GetFloat(), true);
    return kStatusOk;
}

// [SECTION] Binding and property changes

void cSound::AdoptChild(cSound* child) {
    // child must not be null; both callers check before calling.
    mChild = child;
    mChild->mParent = this;
}

void cSound::OnEndSetPatch() {
    // The base call clears mSettingPatch, so the insert effects and output bus work deferred
    // during binding runs here once.
    cPatchHolder::OnEndSetPatch();
    if (const tVariant* childName = mPatch ? mPatch->Find(Key::kChildName) : nullptr) {
        if (cSound* child = FindNode(childName->GetHash())) AdoptChild(child);
    }
    SetUpInsertEffects();
    HandleOutputBusChange();
}

void cSound::HandleChildnameChange() {
    // A name that finds no node leaves the current child in place.
    if (const tVariant* childName = mPatch ? mPatch->Find(Key::kChildName) : nullptr) {
        if (cSound* child = FindNode(childName->GetHash())) AdoptChild(child);
    }
    HandleOutputBusChange();
}

int cSound::HandleParameterChange(uint32_t key, const tVariant& value, bool notify) {
    // Mix parameters are recomputed from mParameters; with notify, an empty value removes the key
    // from the child and any other value pushes the effective one.
    if (IsMixParameter(key)) {
        UpdateParameter(key);
        if (notify && mChild) {
            if (!value.IsEmpty())
                mChild->SetParameter(key, mEffectiveParameters.Get(key).GetFloat(), true);
            else
                mChild->RemoveParameter(key, true);
        }
        return kStatusOk;
    }
    tVariant current(value);
    // An empty value falls back to the graph defaults for that key, and stays empty when there is
    // none.
    if (current.IsEmpty()) {
        cISoundGraph* graph = GetSoundGraph();
        const cPropertySet* defaults = graph ? graph->GetDefaults() : nullptr;
        if (const tVariant* fallback = defaults ? defaults->Find(key) : nullptr) current = *fallback;
    }
    if (key == Key::kParameterList) {
        SetUpParameterList();
    } else if (key == Key::kEnabled) {
        mEnabled = current.GetBool();
    } else if (key == Key::kOutputBusMixerChannel) {
        uint32_t overrideBus = 0;
        const tVariant* ownName = mPatch ? mPatch->Find(Key::kName) : nullptr;
        // The override stays 0 when the value is empty or names this node's own patch, so the node
        // keeps its normal bus.
        if (!current.IsEmpty() && !(ownName && ownName->GetHash() == current.GetHash())) {
            // The channel names the bus it feeds by its "ChildName".
            if (const cPropertySet* channel = FindPatch(current.GetHash())) {
                if (const tVariant* bus = channel->Find(Key::kChildName)) overrideBus = bus->GetHash();
            }
        }
        // With notify false, as during binding, the override is only stored and takes effect at
        // the next output bus change.
        SetOutputBusOverride(overrideBus, notify);
    } else if (key == Key::kSoundList) {
        // The list is rebuilt from scratch in name order; names with no node are skipped, and each
        // child found takes this node as parent and shares its argument set.
        mChildren.clear();
        if (const cStringSet* names = current.GetStringSet()) {
            for (const cString& name : *names) {
                cSound* child = FindNode(HashString(name));
                if (!child) continue;
                mChildren.push_back(child);
                child->mParent = this;
                child->mArgumentSet = mArgumentSet;
            }
        }
        // During binding the bus change waits for OnEndSetPatch.
        if (!mSettingPatch) HandleOutputBusChange();
    } else if (key == Key::kAutomation) {
        SetUpAutomation();
    } else if (key == Key::kInsertEffects) {
        if (!mSettingPatch) SetUpInsertEffects();
    } else if (key == Key::kChildName) {
        // Only an existing child is rebound here; the first binding happens in OnEndSetPatch.
        if (mChild) HandleChildnameChange();
    } else if (key == Key::kExemplar) {
        // Null when the value is empty or no patch has that name.
        mExemplar = current.IsEmpty() ? nullptr : FindPatch(current.GetHash());
    }
    return kStatusOk;
}

// [SECTION] Output bus and insert effects

void cSound::SetOutputBusOverride(uint32_t bus, bool notify) {
    mOutputBusOverride = bus;
    if (notify) HandleOutputBusChange();
}

void cSound::SetOutputBus(uint32_t bus) {
    mOutputBus = bus;
    HandleOutputBusChange();
}

int cSound::GetOutputBus(uint32_t& bus) const {
    const tVariant* insertBus = mPatch ? mPatch->Find(Key::kInsertBus) : nullptr;
    // An "InsertBus" in the patch wins, then a non-zero override, then the bus handed down by the
    // parent: with override 0 and mOutputBus X the result is X.
    if (insertBus)
        bus = insertBus->GetHash();
    else
        bus = mOutputBusOverride != 0 ? mOutputBusOverride : mOutputBus;
    return bus != 0 ? kStatusOk : kStatusNotFound;
}

void cSound::HandleOutputBusChange() {
    uint32_t bus = 0;
    GetOutputBus(bus);
    // A zero bus is not pushed down, so the children keep theirs; insert effects are rebuilt
    // either way.
    if (bus != 0) {
        if (cSound* target = GetForwardingTarget()) target->SetOutputBus(bus);
        for (cSound* child : mChildren) child->SetOutputBus(bus);
    }
    SetUpInsertEffects();
}

void cSound::SetUpInsertEffects() {
    tInsertEffects effects;
    if (const cStringSet* names = StringListOf(mPatch, Key::kInsertEffects)) {
        for (const cString& name : *names) {
            // Names without a patch are skipped, and an effect without "Index" is placed at 100.
            const cPropertySet* effect = FindPatch(HashString(name));
            if (!effect) continue;
            // Ordered by "Index"; a later effect with the same index replaces an earlier one.
            effects[effect->GetInt(Key::kIndex, 100)] = effect;
        }
    }
    SetInsertEffects(effects);
}

// A hook for node types that run effects; the base node ignores the map.
void cSound::SetInsertEffects(const tInsertEffects&) {}

const cPropertySet* cSound::FindLastChildPatch(const cPropertySet* patch) {
    const cPropertySet* last = patch;
    // The walk stops at the first "ChildName" with no patch or after the step bound; a patch
    // without "ChildName" is returned as is, and null gives null.
    for (int steps = 0; last && steps < kMaxChainLength; ++steps) {
        const tVariant* childName = last->Find(Key::kChildName);
        const cPropertySet* next = childName ? FindPatch(childName->GetHash()) : nullptr;
        if (!next) break;
        last = next;
    }
    return last;
}

// [SECTION] Parameter list and automation

void cSound::SetUpParameterList() {
    // Entries are keyed by "Index", 0 when missing or when the holder has no patch; a later name
    // with the same index replaces the earlier one.
    mParameterList.clear();
    const cStringSet* names = StringListOf(mPatch, Key::kParameterList);
    cISoundGraph* graph = GetSoundGraph();
    if (!names || !graph) return;
    for (const cString& name : *names) {
        cIPatchHolder* parameter = graph->FindPatchHolder(HashString(name));
        if (!parameter) continue;
        const cPropertySet* patch = parameter->GetPatch();
        mParameterList[patch ? patch->GetInt(Key::kIndex, 0) : 0] = parameter;
    }
}

void cSound::SetUpAutomation() {
    // An entry needs both a patch and a clip of that name; the map goes target hash, then
    // controller hash, and a second clip for the same pair replaces the first.
    mAutomation.clear();
    const cStringSet* names = StringListOf(mPatch, Key::kAutomation);
    cISoundGraph* graph = GetSoundGraph();
    if (!names || !graph) return;
    for (const cString& name : *names) {
        const uint32_t hash = HashString(name);
        const cPropertySet* patch = graph->FindPatchProperties(hash);
        cIAutomationClip* clip = patch ? graph->FindAutomationClip(hash) : nullptr;
        if (!clip) continue;
        const tVariant& target = patch->Get(Key::kAutomationTarget);
        const tVariant& controller = patch->Get(Key::kAutomationController);
        mAutomation[target.GetHash()][controller.GetHash()] = clip;
    }
}

void cSound::StartAutomation(int64_t time) {
    for (auto& [target, controllers] : mAutomation) {
        for (auto& [controller, clip] : controllers) {
            // Each clip gets the node's current argument set before it is played at the given
            // time.
            clip->SetArgumentSet(mArgumentSet);
            clip->GetSoundFace().Play(time);
        }
    }
}

void cSound::ApplyAutomation(uint32_t position) {
    cISoundGraph* graph = GetSoundGraph();
    if (!graph) return;
    for (auto& [target, controllers] : mAutomation) {
        // Targets with no live holder are skipped.
        cIPatchHolder* holder = graph->FindPatchHolder(target);
        if (!holder) continue;
        const cPropertySet* targetPatch = holder->GetPatch();
        // A mixer channel gets the value as a node parameter with notify, so it flows down its
        // chain; any other target gets it as a property change without notify.
        const bool channel = targetPatch && targetPatch->Get(Key::kPlayerType).GetHash() == Key::kMixerChannel;
        for (auto& [controller, clip] : controllers) {
            clip->SetPosition(position);
            float value = 0.0f;
            // A clip whose value cannot be read leaves its target untouched for this position.
            if (clip->GetWaveSourceFace().GetValue(value, 0) != kStatusOk) continue;
            if (channel) {
                if (cSound* node = graph->FindSound(target)) node->SetParameter(controller, value, true);
            } else {
                tVariant changed;
                changed.SetFloat(value);
                holder->HandleParameterChange(controller, changed, false);
            }
        }
    }
}

} // namespace Kest
