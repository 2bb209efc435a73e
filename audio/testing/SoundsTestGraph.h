#pragma once
// Probe leaf nodes and a fake sound graph with the global defaults for the sound node tests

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
#include "system/GlobalDefaults.h"

namespace Kest::test {

// A leaf node that plays until stopped or killed and remembers the mix
// parameters it was given: it stands for a voice under the node under test.
class cProbeNode : public cSound {
public:
    int Play(int64_t time) override {
        ++mPlays;
        mActive = true;
        mLastPlayTime = time;
        return 0;
    }
    int Stop(int64_t time) override {
        ++mStops;
        mActive = false;
        return cSound::Stop(time);
    }
    int StopNow() override { return Stop(0); }
    int Kill() override {
        ++mKills;
        mActive = false;
        return 0;
    }
    int SetParameter(uint32_t key, float value, bool notify) override {
        mReceived[key].push_back(value);
        return cSound::SetParameter(key, value, notify);
    }
    // The voice runs out by itself.
    void Finish() { mActive = false; }
    float Last(const char* key, float otherwise = -1.0f) const {
        auto it = mReceived.find(HashString(key));
        return it == mReceived.end() || it->second.empty() ? otherwise : it->second.back();
    }
    size_t Count(const char* key) const {
        auto it = mReceived.find(HashString(key));
        return it == mReceived.end() ? 0 : it->second.size();
    }

    int mPlays = 0;
    int mStops = 0;
    int mKills = 0;
    int64_t mLastPlayTime = 0;
    std::map<uint32_t, std::vector<float>> mReceived;
};

// Patches and live holders by name: the sound system in small, for nodes of
// any type. A holder is bound to its patch on first lookup, as the system does.
class cSoundsTestGraph : public cISoundGraph {
public:
    struct Value {
        enum Kind { kString, kBool, kInt, kFloat, kList, kFloatMap } mKind;
        std::string mText;
        int mInt = 0;
        float mFloat = 0.0f;
        std::vector<std::string> mList;
        cFloatMap mMap;
        Value(const char* text) : mKind(kString), mText(text) {}
        Value(bool b) : mKind(kBool), mInt(b) {}
        Value(int i) : mKind(kInt), mInt(i) {}
        Value(double f) : mKind(kFloat), mFloat(static_cast<float>(f)) {}
        Value(std::initializer_list<const char*> list) : mKind(kList), mList(list.begin(), list.end()) {}
        Value(cFloatMap map) : mKind(kFloatMap), mMap(std::move(map)) {}
    };
    using tKeys = std::initializer_list<std::pair<const char*, Value>>;

    cSoundsTestGraph() {
        BuildGlobalDefaults(mDefaults);
        SetSoundGraph(this);
    }
    ~cSoundsTestGraph() override {
        SetSoundGraph(nullptr);
        mUpdateList.Clear();
        // Nodes point at the holders added before them (clips, children): newest go first.
        for (auto it = mOrder.rbegin(); it != mOrder.rend(); ++it) mHolders.erase(*it);
    }

    cPropertySet& Patch(const std::string& name, tKeys keys) {
        cPropertySet& patch = mPatches[HashString(name.c_str())];
        patch[HashString("Name")].SetString(name.c_str());
        for (const auto& [key, value] : keys) Set(patch, key, value);
        return patch;
    }
    static void Set(cPropertySet& patch, const char* key, const Value& value) {
        tVariant& v = patch[HashString(key)];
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
        case Value::kFloat:
            v.SetFloat(value.mFloat);
            break;
        case Value::kList: {
            auto set = std::make_unique<cStringSet>();
            for (const std::string& s : value.mList) set->insert(cString(s));
            v.SetShared(cSharedPtr<cStringSet>(std::move(set)));
            break;
        }
        case Value::kFloatMap:
            v.SetShared(cSharedPtr<cFloatMap>(std::make_unique<cFloatMap>(value.mMap)));
            break;
        }
    }
    // A patch with its holder of type T, bound on first lookup.
    template <class T>
    T& Add(const std::string& name, tKeys keys) {
        Patch(name, keys);
        auto holder = std::make_unique<T>();
        T& ref = *holder;
        mHolders[HashString(name.c_str())] = std::move(holder);
        mOrder.push_back(HashString(name.c_str()));
        return ref;
    }
    template <class T>
    T& Get(const std::string& name) {
        return dynamic_cast<T&>(*FindPatchHolder(HashString(name.c_str())));
    }
    // Runs one pass of node updates, as the mixing thread does before it mixes.
    void Tick() { mUpdateList.Tick(); }

    cSound* FindSound(uint32_t name) override { return dynamic_cast<cSound*>(FindPatchHolder(name)); }
    cIPatchHolder* FindPatchHolder(uint32_t name) override {
        auto it = mHolders.find(name);
        if (it == mHolders.end()) return nullptr;
        if (!it->second->GetPatch()) it->second->SetPatch(&mPatches[name]);
        return it->second.get();
    }
    cIAutomationClip* FindAutomationClip(uint32_t name) override {
        return dynamic_cast<cIAutomationClip*>(FindPatchHolder(name));
    }
    const cPropertySet* FindPatchProperties(uint32_t name) override {
        auto it = mPatches.find(name);
        return it == mPatches.end() ? nullptr : &it->second;
    }
    const cPropertySet* GetDefaults() override { return &mDefaults; }
    cUpdateList* GetNodeUpdateList() override { return &mUpdateList; }

    std::map<uint32_t, cPropertySet> mPatches;
    std::map<uint32_t, std::unique_ptr<cIPatchHolder>> mHolders;
    std::vector<uint32_t> mOrder;
    cPropertySet mDefaults;
    cUpdateList mUpdateList;
};

} // namespace Kest::test
