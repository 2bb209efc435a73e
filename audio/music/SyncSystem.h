#pragma once
// Decides when a music clip starts, which music it replaces and which clip leads

#include <cstdint>
#include <list>
#include <memory>

#include "base/cISyncSystem.h"
#include "base/tVariant.h"

namespace Kest {

class cPropertySet;
class cSound;

// Decides when a music clip really starts so that it lands on the grid of the
// music already playing, which music it replaces, and which clip leads.
class cSyncSystem : public cISyncSystem {
public:
    // The sound system's instance, created on first use. Nodes driven without
    // a sound system (tools, tests) share a standalone one, released by Shutdown.
    static cSyncSystem* Get();
    static void Shutdown();

    struct cEntry {
        tVariant name;     // the clip's "Name"
        tVariant resource; // names the clip's resource (hash or "Name" value)
        cSound* sound = nullptr;
    };

    int Play(cSound* clip, std::int64_t time);
    int GetNextSyncTime(const cPropertySet& clipPatch, std::int64_t& time);
    int StopAll(std::int64_t time);
    void AddToArrangementList(const tVariant& name, bool atFront);
    void RemoveArrangement(const tVariant& value);
    bool IsInSyncLists(std::uint32_t hash, bool matchResources) const;
    // Runs on every mixing pass; nothing changes over time.
    void Update() override {}
    // Empties both lists (projects unloaded).
    void ClearLists() override { Clear(); }
    void Clear();

    const std::list<cEntry>& ArrangementList() const { return mArrangements; }
    const std::list<cEntry>& UnisonList() const { return mUnison; }

private:
    std::uint32_t ReadMode(const cPropertySet& clip, const cPropertySet* resource);

    std::list<cEntry> mArrangements;
    std::list<cEntry> mUnison;
};

// The creator the sound system uses when music first asks for synchronisation.
std::unique_ptr<cISyncSystem> CreateSyncSystem();

} // namespace Kest
