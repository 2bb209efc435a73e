/*
 * Stands in for the sound system in the graph node tests. cFakeGraph registers itself as the sound
 * graph for as long as it lives, and answers every lookup by name hash from its own maps of
 * patches, recording nodes, patch holders and clips. Each cRecordingNode appends its Play, Stop,
 * StopNow and Kill requests to the graph's one shared log, so a test can check their order across
 * nodes. cFakeClip gives a fixed value and records how it was positioned, given arguments and
 * played. A node gets its patch on its first FindSound, or all at once through BindAll.
 */
#pragma once
// Recording nodes, a fake automation clip and a fake sound graph for the graph node tests

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/HashString.h"
#include "base/cPropertySet.h"
#include "base/cSharedPtr.h"
#include "base/cStringSet.h"
#include "graph/GraphSound.h"
#include "graph/IAutomationClip.h"
#include "graph/ISoundGraph.h"
#include "output/UpdateList.h"

namespace Kest::test {

// A node that writes every request it receives into a shared log.
class cRecordingNode : public Kest::cSound {
public:
    // The log is not owned and must outlive the node; the fake graph passes its own mLog.
    cRecordingNode(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}

    // Logs before passing the request to cSound, so the entry is there whatever the base call
    // returns. For example, a node named "A" logs "A:Play@480".
    int Play(int64_t time) override {
        Log("Play@" + std::to_string(time));
        return cSound::Play(time);
    }
    int Stop(int64_t time) override {
        Log("Stop");
        return cSound::Stop(time);
    }
    int StopNow() override {
        Log("StopNow");
        return cSound::StopNow();
    }
    int Kill() override {
        Log("Kill");
        return cSound::Kill();
    }
    // Keeps the effects for the test to read from mEffects instead of passing them on.
    void SetInsertEffects(const tInsertEffects& effects) override { mEffects = effects; }

    const std::string& Name() const { return mName; }
    tInsertEffects mEffects;

private:
    void Log(const std::string& what) { mLog->push_back(mName + ":" + what); }
    std::string mName;
    std::vector<std::string>* mLog;
};

// An automation clip stand-in: a fixed value, and a record of how it was driven.
class cFakeClip : public Kest::cIAutomationClip, public Kest::cISound, public KestMix::cIWaveSource {
public:
    // GetValue returns this value for every position.
    explicit cFakeClip(float value) : mValue(value) {}
    int SetPosition(uint32_t position) override {
        mPosition = position;
        return 0;
    }
    int SetArgumentSet(Kest::cPropertySet* arguments) override {
        mArguments = arguments;
        return 0;
    }
    Kest::cISound& GetSoundFace() override { return *this; }
    KestMix::cIWaveSource& GetWaveSourceFace() override { return *this; }
    // Sound face: only Play is used.
    int SetPendingPlayPosition(uint32_t) override { return 3; }
    int GetPendingPlayPosition(uint32_t&) override { return 3; }
    int Play(int64_t time) override {
        mPlayedAt.push_back(time);
        return 0;
    }
    int StopNow() override { return 0; }
    int Stop(int64_t) override { return 0; }
    int CancelPlay() override { return 0; }
    int Kill() override { return 0; }
    bool IsPlaying() override { return false; }
    int GetOutputLevel(int, float&, bool) override { return 3; }
    int SetParameter(uint32_t, float, bool) override { return 3; }
    int InheritParameters() override { return 0; }
    int ApplyParameters() override { return 0; }
    // Wave source face: a constant.
    int Prepare() override { return 0; }
    // Reports a constant state while Mix produces nothing, so GetValue is the only way to read the
    // clip's value.
    int GetState(int& state) override {
        state = kStateConstant;
        return 0;
    }
    int Mix(float*, uint32_t, uint32_t& produced, float, uint32_t) override {
        produced = 0;
        return 3;
    }
    int GetValue(float& value, uint32_t) override {
        value = mValue;
        return 0;
    }
    int Advance(uint32_t) override { return 0; }

    float mValue;
    uint32_t mPosition = 0;
    Kest::cPropertySet* mArguments = nullptr;
    // Holds each Play time in call order.
    std::vector<int64_t> mPlayedAt;
};

// Patches and nodes by name, standing in for the sound system.
class cFakeGraph : public Kest::cISoundGraph {
public:
    // Registers on construction and clears on destruction, so lookups through the sound graph only
    // reach this fake while it lives.
    cFakeGraph() { Kest::SetSoundGraph(this); }
    ~cFakeGraph() override { Kest::SetSoundGraph(nullptr); }

    // The implicit constructors let one initializer list mix kinds, as in {"Url", "a.ogg"},
    // {"Preload", true} and {"SoundList", {"A", "B"}}.
    struct Value {
        enum Kind { kString, kBool, kInt, kList } mKind;
        std::string mText;
        int mInt = 0;
        std::vector<std::string> mList;
        Value(const char* text) : mKind(kString), mText(text) {}
        Value(bool b) : mKind(kBool), mInt(b) {}
        Value(int i) : mKind(kInt), mInt(i) {}
        Value(std::initializer_list<const char*> list) : mKind(kList), mList(list.begin(), list.end()) {}
    };

    Kest::cPropertySet& AddPatch(const std::string& name, std::initializer_list<std::pair<const char*, Value>> keys) {
        // operator[] creates the patch or reuses an existing one. Adding a name again overwrites
        // the keys given again and keeps the others; Name is always set.
        Kest::cPropertySet& patch = mPatches[Kest::HashString(name.c_str())];
        patch[Kest::HashString("Name")].SetString(name.c_str());
        for (const auto& [key, value] : keys) {
            Kest::tVariant& v = patch[Kest::HashString(key)];
            switch (value.mKind) {
            case Value::kString:
                v.SetString(value.mText.c_str());
                break;
            case Value::kBool:
                v.SetBool(value.mInt != 0);
                break;
            case Value::kInt:
                v.SetInt(value.mInt);
                break;
            case Value::kList: {
                // A list value becomes a shared cStringSet, so repeated strings collapse into one
                // entry.
                auto set = std::make_unique<Kest::cStringSet>();
                for (const std::string& s : value.mList) set->insert(Kest::cString(s));
                v.SetShared(Kest::cSharedPtr<Kest::cStringSet>(std::move(set)));
                break;
            }
            }
        }
        return patch;
    }
    cRecordingNode& AddNode(const std::string& name, std::initializer_list<std::pair<const char*, Value>> keys) {
        AddPatch(name, keys);
        auto node = std::make_unique<cRecordingNode>(name, &mLog);
        cRecordingNode& ref = *node;
        // A second node of the same name replaces the first and destroys it, so references to the
        // old node dangle.
        mNodes[Kest::HashString(name.c_str())] = std::move(node);
        return ref;
    }
    // Binds every node to its patch once all exist; a node found while another
    // binds is bound first, as the sound system does on first use.
    void BindAll() {
        // Walks the nodes in hash order, not in the order they were added.
        for (auto& [hash, node] : mNodes) FindSound(hash);
    }
    // Throws std::out_of_range for a name that has no node.
    cRecordingNode& Node(const std::string& name) { return *mNodes.at(Kest::HashString(name.c_str())); }

    Kest::cSound* FindSound(uint32_t name) override {
        auto it = mNodes.find(name);
        if (it == mNodes.end()) return nullptr;
        // Binds only a node that has no patch yet. The pointer into the std::map stays valid as
        // more patches are added, because map elements do not move on insert.
        if (!it->second->GetPatch()) it->second->SetPatch(&mPatches[name]);
        return it->second.get();
    }
    Kest::cIPatchHolder* FindPatchHolder(uint32_t name) override {
        auto it = mHolders.find(name);
        // A registered holder takes precedence over a node of the same name.
        if (it != mHolders.end()) return it->second;
        return FindSound(name);
    }
    Kest::cIAutomationClip* FindAutomationClip(uint32_t name) override {
        auto it = mClips.find(name);
        return it == mClips.end() ? nullptr : it->second;
    }
    const Kest::cPropertySet* FindPatchProperties(uint32_t name) override {
        auto it = mPatches.find(name);
        // Finds patches added through AddPatch whether or not a node exists for them.
        return it == mPatches.end() ? nullptr : &it->second;
    }
    const Kest::cPropertySet* GetDefaults() override { return &mDefaults; }
    Kest::cUpdateList* GetNodeUpdateList() override { return &mUpdateList; }

    std::vector<std::string> mLog;
    std::map<uint32_t, Kest::cPropertySet> mPatches;
    std::map<uint32_t, std::unique_ptr<cRecordingNode>> mNodes;
    // The pointers in mHolders and mClips are not owned; the test keeps those objects alive.
    std::map<uint32_t, Kest::cIPatchHolder*> mHolders;
    std::map<uint32_t, Kest::cIAutomationClip*> mClips;
    Kest::cPropertySet mDefaults;
    Kest::cUpdateList mUpdateList;
};

} // namespace Kest::test
