// Starting music clips on the grid of the music already playing, and the arrangement lists
#include "music/SyncSystem.h"

#include <memory>
#include "base/cPropertySet.h"

#include "base/PropertyKeys.h"
#include "graph/GraphSound.h"
#include "graph/ISoundGraph.h"
#include "mix/MixClock.h"
#include "music/SyncGrid.h"

namespace Kest {

namespace {

// Standalone instance, used only when the sound graph offers no cSyncSystem; Shutdown releases it.
std::unique_ptr<cSyncSystem> gInstance;

cSound* FindSoundOf(const tVariant& name) {
    cISoundGraph* graph = GetSoundGraph();
    return graph ? graph->FindSound(name.GetHash()) : nullptr;
}

const cPropertySet* PatchNamed(std::uint32_t hash) {
    cISoundGraph* graph = GetSoundGraph();
    return graph ? graph->FindPatchProperties(hash) : nullptr;
}

// The patch named by the key's value in the given patch, or null.
const cPropertySet* LinkedPatch(const cPropertySet* patch, std::uint32_t key) {
    const tVariant* link = patch ? patch->Find(key) : nullptr;
    return link ? PatchNamed(link->GetHash()) : nullptr;
}

const cPropertySet* Defaults() {
    cISoundGraph* graph = GetSoundGraph();
    return graph ? graph->GetDefaults() : nullptr;
}

const cPropertySet* PatchOf(cSound* sound) { return sound ? sound->GetPatch() : nullptr; }

// First set along the chain that holds the key; null when none does.
const tVariant* FirstOf(std::uint32_t key, std::initializer_list<const cPropertySet*> chain) {
    // The chain's order is the precedence: earlier sets win over later ones, and null entries are
    // skipped.
    for (const cPropertySet* set : chain) {
        if (set != nullptr) {
            if (const tVariant* value = set->Find(key)) return value;
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<cISyncSystem> CreateSyncSystem() { return std::make_unique<cSyncSystem>(); }

// Prefers the graph's sync system when it is a cSyncSystem; otherwise the standalone one is
// created lazily. Pointers to the standalone instance no longer refer to a live object after
// Shutdown.
cSyncSystem* cSyncSystem::Get() {
    if (cISoundGraph* graph = GetSoundGraph()) {
        if (auto* sync = dynamic_cast<cSyncSystem*>(graph->GetSyncSystem())) return sync;
    }
    if (!gInstance) gInstance = std::make_unique<cSyncSystem>();
    return gInstance.get();
}

void cSyncSystem::Shutdown() { gInstance.reset(); }

// The leader counts only when the front arrangement's sound is found and playing. Lookup order is
// the clip, its resource, the leader, the leader's resource, then the defaults; with no value
// anywhere the mode is Stop.
std::uint32_t cSyncSystem::ReadMode(const cPropertySet& clip, const cPropertySet* resource) {
    const cPropertySet* leader = nullptr;
    const cPropertySet* leaderResource = nullptr;
    if (!mArrangements.empty()) {
        cSound* front = FindSoundOf(mArrangements.front().name);
        if (front != nullptr && front->IsPlaying()) {
            leader = PatchOf(front);
            if (leader) leaderResource = LinkedPatch(leader, Key::kResourceName);
        }
    }
    const tVariant* mode =
        FirstOf(Key::kSourceModeSyncSourceMode, {&clip, resource, leader, leaderResource, Defaults()});
    return mode ? mode->GetHash() : Key::kStop;
}

// Returns 2 when the clip has no patch, otherwise 0.
int cSyncSystem::Play(cSound* clip, std::int64_t time) {
    const cPropertySet* patch = PatchOf(clip);
    if (patch == nullptr) return 2;
    const tVariant name = patch->Get(Key::kName);
    const cPropertySet* resource = LinkedPatch(patch, Key::kResourceName);
    const tVariant resourceName = resource ? resource->Get(Key::kName) : tVariant();

    // A time of -1 means now; any other time is reduced by one, and that value survives only when
    // the grid lookup below leaves time unchanged.
    time = time == -1 ? KestMix::MixClockNow() : time - 1;

    bool resourceListed = false;
    bool clipListed = false;
    if (!mArrangements.empty()) {
        // The clip's own name is checked only when its resource is already listed, so clipListed
        // implies resourceListed.
        resourceListed = IsInSyncLists(resourceName.GetHash(), true);
        if (resourceListed) clipListed = IsInSyncLists(name.GetHash(), false);
    }
    if (mArrangements.empty()) {
        time = KestMix::MixClockNow();
    } else {
        // Its status is ignored: when the leader is missing or stopped, time keeps the value set
        // above.
        GetNextSyncTime(*patch, time);
    }

    const std::uint32_t mode = ReadMode(*patch, resource);
    // Follow appends the clip behind the leader and RoundTrip puts it in front. Both, like Unison,
    // skip playing a clip that is already listed.
    if (mode == Key::kFollow) {
        AddToArrangementList(name, false);
        if (!clipListed) clip->Play(time);
    } else if (mode == Key::kRoundTrip) {
        AddToArrangementList(name, true);
        if (!clipListed) clip->Play(time);
    } else if (mode == Key::kUnison) {
        if (!clipListed) clip->Play(time);
    } else if (!clipListed) {
        // The clip that leads already would otherwise stop itself and never restart.
        StopAll(time);
        clip->Play(time);
    }

    // Fades in only when no clip of the same resource is listed yet. The fade length is taken from
    // the clip patch first, then from its resource.
    if (!resourceListed) {
        const tVariant* fade = FirstOf(Key::kSourceModeFadeTime, {patch, resource});
        const std::int32_t length = fade ? fade->GetInt() : 0;
        if (length != 0) clip->Fade(static_cast<float>(length), false, false, time);
    }
    if (!patch->GetBool(Key::kTimeLineLoopEnabled, false)) {
        // A non-looping clip is stopped after its resource length, computed in 64 bits: start 1000
        // and end 45100 stop it 44100 frames after its start time.
        const std::int64_t length = static_cast<std::int64_t>(patch->GetInt(Key::kResourceEndPosition, 0)) -
                                    patch->GetInt(Key::kResourceStartPosition, 0);
        clip->Stop(time + length);
    }

    // When StopAll ran, the lists were just emptied, so a Stop-mode clip becomes the front entry
    // and thus the new leader.
    if (mode == Key::kUnison) {
        mUnison.push_back({name, resourceName, clip});
    } else if (mode != Key::kFollow && mode != Key::kRoundTrip) {
        AddToArrangementList(name, true);
    }
    return 0;
}

int cSyncSystem::GetNextSyncTime(const cPropertySet& clipPatch, std::int64_t& time) {
    const std::uint64_t now = KestMix::GetMixClock();
    if (mArrangements.empty()) {
        time = static_cast<std::int64_t>(now);
        return 0;
    }
    cSound* leader = FindSoundOf(mArrangements.front().name);
    // Returns 2 without touching time when the front arrangement cannot be found, is not playing
    // or has no patch.
    if (leader == nullptr || !leader->IsPlaying()) return 2;
    const cPropertySet* leaderPatch = PatchOf(leader);
    if (leaderPatch == nullptr) return 2;
    const cPropertySet* leaderResource = LinkedPatch(leaderPatch, Key::kResourceName);

    // Later steps override earlier ones in this order: defaults, leader resource, leader, then the
    // clip's resource and the clip itself. The two source steps are skipped when the clip is the
    // leader.
    const cPropertySet* defaults = Defaults();
    cSyncGrid grid = defaults ? cSyncGrid::FromDefaults(*defaults) : cSyncGrid();
    // Without defaults the unit would stay 0, which yields no interval, so measures is used
    // instead.
    if (!defaults) grid.unit = Key::kMeasures;
    if (leaderResource) grid.TakeLeaderResource(*leaderResource, clipPatch);
    grid.TakeLeader(*leaderPatch);
    if (&clipPatch != leaderPatch) {
        if (const cPropertySet* clipResource = LinkedPatch(&clipPatch, Key::kResourceName)) {
            grid.TakeSource(*clipResource);
        }
        grid.TakeSource(clipPatch);
    }
    std::uint32_t position = 0;
    leader->GetCurrentPosition(position);
    time = static_cast<std::int64_t>(grid.NextBoundary(now, position));
    return 0;
}

int cSyncSystem::StopAll(std::int64_t time) {
    for (const cEntry& entry : mArrangements) {
        cSound* sound = FindSoundOf(entry.name);
        if (sound == nullptr) continue;
        const cPropertySet* patch = PatchOf(sound);
        const cPropertySet* resource = patch ? LinkedPatch(patch, Key::kResourceName) : nullptr;
        const tVariant* mode = FirstOf(Key::kMasterModeSyncSourceMode, {patch, resource});
        // Only arrangements whose master mode is absent or Stop are stopped. The others keep
        // playing, though Clear still drops them from the lists.
        if (mode != nullptr && mode->GetHash() != Key::kStop) continue;
        const tVariant* fade = FirstOf(Key::kMasterModeFadeTime, {patch, resource});
        const std::int32_t length = fade ? fade->GetInt() : 0;
        if (length != 0) {
            // A nonzero fade time fades the sound out instead of stopping it at once.
            sound->Fade(static_cast<float>(length), true, true, time);
        } else {
            sound->Stop(time);
        }
    }
    for (const cEntry& entry : mUnison) {
        if (cSound* sound = FindSoundOf(entry.name)) sound->Stop(time);
    }
    Clear();
    return 0;
}

// The resource is stored as the integer hash of the patch's ResourceName value. The sound pointer
// is looked up now and may be null, and nothing prevents a name from being listed twice.
void cSyncSystem::AddToArrangementList(const tVariant& name, bool atFront) {
    cEntry entry;
    entry.name = name;
    if (const cPropertySet* patch = PatchNamed(name.GetHash())) {
        if (const tVariant* resource = patch->Find(Key::kResourceName)) {
            entry.resource = tVariant(static_cast<std::int32_t>(resource->GetHash()));
        }
    }
    entry.sound = FindSoundOf(name);
    if (atFront) {
        mArrangements.push_front(entry);
    } else {
        mArrangements.push_back(entry);
    }
}

// Compares only the resource field and removes the first match.
void cSyncSystem::RemoveArrangement(const tVariant& value) {
    for (auto it = mArrangements.begin(); it != mArrangements.end(); ++it) {
        if (it->resource.IsEqual(value)) {
            mArrangements.erase(it);
            return;
        }
    }
}

// Names always match; resources match only when asked for and present. Both the arrangement and
// unison lists are searched.
bool cSyncSystem::IsInSyncLists(std::uint32_t hash, bool matchResources) const {
    auto listed = [&](const std::list<cEntry>& list) {
        for (const cEntry& entry : list) {
            if (entry.name.GetHash() == hash) return true;
            if (matchResources && !entry.resource.IsEmpty() && entry.resource.GetHash() == hash) return true;
        }
        return false;
    };
    return listed(mArrangements) || listed(mUnison);
}

void cSyncSystem::Clear() {
    mArrangements.clear();
    mUnison.clear();
}

} // namespace Kest
