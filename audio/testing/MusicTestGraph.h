/*
 * Stands in for the sound system in the music tests, building real track, clip and arrangement
 * nodes while fakes take the place of loop boxes and chosen names. cMusicTestGraph keeps patches
 * by hashed name, makes a node from its patch on the first FindSound and caches it, and registers
 * itself as the global sound graph for its lifetime. Time exists only through the mix clock: Pass
 * ticks the update list and then advances the clock, and each cMusicFakeSound turns its play and
 * stop requests into a schedule checked against that clock. Fakes and patches must be added before
 * their first lookup, because the kind of node is fixed when it is first created.
 */
#pragma once
// Fake sounds that play by their schedule and a fake sound graph for the music tests

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"
#include "base/cSharedPtr.h"
#include "base/cStringSet.h"
#include "graph/GraphSound.h"
#include "graph/ISoundGraph.h"
#include "mix/MixClock.h"
#include "music/Arrangement.h"
#include "music/ClipPlayer.h"
#include "music/SyncSystem.h"
#include "music/TrackPlayer.h"
#include "output/UpdateList.h"
#include "system/GlobalDefaults.h"

namespace Kest::test {

// A sound that records what it is asked, with times, and plays by its schedule:
// it sounds from each play time it was given until the next stop time.
class cMusicFakeSound : public Kest::cSound {
public:
    // length is set only for fade calls; the other records leave it at zero.
    struct Call {
        std::string what;
        int64_t time;
        float length;
    };

    int SetPendingPlayPosition(uint32_t position) override {
        mPending = position;
        return 0;
    }
    int Play(int64_t time) override {
        Record("Play", time);
        // A fake under a parent takes the parent's argument set at each play, as a real child
        // would.
        if (Kest::cSound* parent = GetParent()) {
            Kest::cPropertySet* arguments = nullptr;
            parent->GetArgumentSet(arguments);
            SetArgumentSet(arguments);
        }
        // A play at kTimeNow is stored at the current clock value, so IsPlaying treats it as
        // already begun.
        mSchedule.push_back({At(time), true});
        return 0;
    }
    int Stop(int64_t time) override {
        Record("Stop", time);
        mSchedule.push_back({At(time), false});
        return 0;
    }
    int CancelPlay() override {
        Record("Cancel", 0);
        // Scans from the newest change and removes only the latest play that is still in the
        // future; std::next(it).base() is the forward iterator for the element the reverse
        // iterator points at. Past plays and stops are kept.
        for (auto it = mSchedule.rbegin(); it != mSchedule.rend(); ++it) {
            if (it->play && it->time > Now()) {
                mSchedule.erase(std::next(it).base());
                break;
            }
        }
        return 0;
    }
    int Kill() override {
        Record("Kill", 0);
        // Kill empties the schedule, so IsPlaying is false from then on whatever was scheduled.
        mSchedule.clear();
        return 0;
    }
    int Fade(float length, bool stopAfter, bool fadeOut, int64_t startTime) override {
        // Fades are recorded by kind and start time only and never change the schedule, so they do
        // not affect IsPlaying.
        mCalls.push_back({fadeOut ? (stopAfter ? "FadeOutStop" : "FadeOut") : "FadeIn", startTime, length});
        return 0;
    }
    // The latest scheduled change at or before now decides.
    bool IsPlaying() override {
        const int64_t now = Now();
        bool playing = false;
        int64_t latest = -1;
        for (const Change& change : mSchedule) {
            // Because of >=, a change entered later at the same time wins; for example, a play and
            // then a stop both at 100 read as stopped from 100.
            if (change.time <= now && change.time >= latest) {
                latest = change.time;
                playing = change.play;
            }
        }
        return playing;
    }
    int GetCurrentPosition(uint32_t& position) override {
        position = mPosition;
        return 0;
    }
    int SetParameter(uint32_t key, float value, bool notify) override {
        mLastParameters[key] = value;
        return cSound::SetParameter(key, value, notify);
    }

    std::vector<int64_t> Times(const std::string& what) const {
        std::vector<int64_t> times;
        for (const Call& call : mCalls) {
            if (call.what == what) times.push_back(call.time);
        }
        return times;
    }
    const Call* Last(const std::string& what) const {
        for (auto it = mCalls.rbegin(); it != mCalls.rend(); ++it) {
            if (it->what == what) return &*it;
        }
        return nullptr;
    }

    struct Change {
        int64_t time;
        bool play;
    };
    std::vector<Call> mCalls;
    std::vector<Change> mSchedule;
    uint32_t mPosition = 0;
    // All bits set means no pending position has been given yet.
    uint32_t mPending = 0xFFFFFFFFu;
    std::map<uint32_t, float> mLastParameters;

private:
    static int64_t Now() { return static_cast<int64_t>(KestMix::GetMixClock()); }
    static int64_t At(int64_t time) { return time == Kest::kTimeNow ? Now() : time; }
    void Record(const char* what, int64_t time) { mCalls.push_back({what, time, 0.0f}); }
};

// Patches by name and nodes made on first use, as the sound system does:
// music nodes are the real ones, loop boxes and named stand-ins are fakes.
class cMusicTestGraph : public Kest::cISoundGraph {
public:
    struct Value {
        enum Kind { kString, kBool, kInt, kFloat, kList } mKind;
        std::string mText;
        int mInt = 0;
        float mFloat = 0.0f;
        std::vector<std::string> mList;
        // Each constructor sets the kind that Set dispatches on. A string literal picks the const
        // char* form, and a braced list of literals picks kList.
        Value(const char* text) : mKind(kString), mText(text) {}
        Value(bool b) : mKind(kBool), mInt(b) {}
        Value(int i) : mKind(kInt), mInt(i) {}
        Value(float f) : mKind(kFloat), mFloat(f) {}
        Value(std::initializer_list<const char*> list) : mKind(kList), mList(list.begin(), list.end()) {}
    };
    using Keys = std::initializer_list<std::pair<const char*, Value>>;

    cMusicTestGraph() {
        // Defaults are built and the graph registered before the clock is reset, so nodes made
        // later see this graph and a clock starting at zero.
        Kest::BuildGlobalDefaults(mDefaults);
        Kest::SetSoundGraph(this);
        KestMix::ResetMixClock();
    }
    ~cMusicTestGraph() override {
        // The sync system and the update list are cleared before the graph is unregistered, and
        // the clock is reset again so the next test starts from zero.
        Kest::cSyncSystem::Shutdown();
        mUpdateList.Clear();
        Kest::SetSoundGraph(nullptr);
        KestMix::ResetMixClock();
    }

    Kest::cPropertySet& AddPatch(const std::string& name, const char* playerType, Keys keys) {
        // Adding the same name again reuses and overwrites that patch, keeping keys that are not
        // given again.
        Kest::cPropertySet& patch = mPatches[Kest::HashString(name.c_str())];
        patch[Kest::HashString("Name")].SetString(name.c_str());
        patch[Kest::HashString("PlayerType")].SetString(playerType);
        for (const auto& [key, value] : keys) Set(patch, key, value);
        return patch;
    }
    static void Set(Kest::cPropertySet& patch, const char* key, const Value& value) {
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
        case Value::kFloat:
            v.SetFloat(value.mFloat);
            break;
        case Value::kList: {
            auto set = std::make_unique<Kest::cStringSet>();
            for (const std::string& s : value.mList) set->insert(Kest::cString(s));
            // A list becomes a shared string set owned by the variant.
            v.SetShared(Kest::cSharedPtr<Kest::cStringSet>(std::move(set)));
            break;
        }
        }
    }
    // A fake stands for the named patch whatever its player type.
    cMusicFakeSound& AddFake(const std::string& name, const char* playerType, Keys keys) {
        // The name must be registered before Fake looks it up, since Create picks a fake only for
        // names already in mFakeNames when the node is first made.
        AddPatch(name, playerType, keys);
        mFakeNames.push_back(Kest::HashString(name.c_str()));
        return Fake(name);
    }
    // The cast throws std::bad_cast if the node under this name was created as a real player.
    cMusicFakeSound& Fake(const std::string& name) { return dynamic_cast<cMusicFakeSound&>(*Sound(name)); }
    Kest::cSound* Sound(const std::string& name) { return FindSound(Kest::HashString(name.c_str())); }
    template <class T>
    T& Node(const std::string& name) {
        return dynamic_cast<T&>(*Sound(name));
    }

    // One mixing pass: the graph ticks, then the block is mixed and the clock moves.
    void Pass(uint32_t frames = 882) {
        // Ticking before advancing means updates in a pass see the clock as it was at the start of
        // that block.
        mUpdateList.Tick();
        KestMix::AdvanceMixClock(frames);
    }
    void RunUntil(uint64_t time) {
        while (KestMix::GetMixClock() + 882 <= time) Pass();
    }

    Kest::cSound* FindSound(uint32_t name) override {
        auto it = mNodes.find(name);
        // Nodes are cached, so every lookup of a name returns the same object.
        if (it != mNodes.end()) return it->second.get();
        auto patch = mPatches.find(name);
        if (patch == mPatches.end()) return nullptr;
        std::unique_ptr<Kest::cSound> node = Create(name, patch->second);
        // An unknown player type returns null and is not cached, so each later lookup tries again.
        if (!node) return nullptr;
        // The patch pointer stays valid because map elements do not move while the graph lives.
        node->SetPatch(&patch->second);
        Kest::cSound* raw = node.get();
        mNodes.emplace(name, std::move(node));
        return raw;
    }
    Kest::cIPatchHolder* FindPatchHolder(uint32_t name) override { return FindSound(name); }
    Kest::cIAutomationClip* FindAutomationClip(uint32_t) override { return nullptr; }
    const Kest::cPropertySet* FindPatchProperties(uint32_t name) override {
        auto it = mPatches.find(name);
        return it == mPatches.end() ? nullptr : &it->second;
    }
    const Kest::cPropertySet* GetDefaults() override { return &mDefaults; }
    Kest::cUpdateList* GetNodeUpdateList() override { return &mUpdateList; }

    std::map<uint32_t, Kest::cPropertySet> mPatches;
    std::map<uint32_t, std::unique_ptr<Kest::cSound>> mNodes;
    std::vector<uint32_t> mFakeNames;
    Kest::cPropertySet mDefaults;
    Kest::cUpdateList mUpdateList;

private:
    std::unique_ptr<Kest::cSound> Create(uint32_t name, const Kest::cPropertySet& patch) {
        // Registered fakes are checked first, so a fake overrides any player type.
        for (uint32_t fake : mFakeNames) {
            if (fake == name) return std::make_unique<cMusicFakeSound>();
        }
        // Track players, clips and arrangements are real nodes; loop boxes are always fakes.
        const uint32_t type = patch.Get(Kest::Key::kPlayerType).GetHash();
        if (type == Kest::Key::kTrackPlayer) return std::make_unique<Kest::cTrackPlayer>();
        if (type == Kest::HashString("ArrangementClip")) return std::make_unique<Kest::cClipPlayer>();
        if (type == Kest::HashString("Arrangement")) return std::make_unique<Kest::cArrangement>();
        if (type == Kest::Key::kLoopBox) return std::make_unique<cMusicFakeSound>();
        return nullptr;
    }
};

} // namespace Kest::test
