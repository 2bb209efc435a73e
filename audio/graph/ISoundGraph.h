#pragma once
// The services sound nodes ask of the sound system that owns them, and its process-wide instance

#include <cstdint>
#include <memory>

#include "base/cPropertySet.h"
#include "base/cSharedPtr.h"
#include "graph/IPatchHolder.h"

namespace KestMix {
class cVoiceSource;
}

namespace Kest {

class cSound;
class cIPatchHolder;
class cIAutomationClip;
class cUpdateList;
class cISyncSystem;

// The services sound nodes ask of the sound system that owns them: lookups
// by name hash across all loaded projects, the global defaults and the node
// update list. The graph-side sound system implements it and installs itself.
class cISoundGraph {
public:
    virtual ~cISoundGraph() = default;
    // The node of that name, created on first use; null when there is none.
    virtual cSound* FindSound(uint32_t name) = 0;
    // The live holder of that patch (node, event parameter, clip, program), or null.
    virtual cIPatchHolder* FindPatchHolder(uint32_t name) = 0;
    // The same holder, counted: it outlives the unloading of its project while
    // the caller keeps the handle (a bus of another project running the program).
    virtual cSharedPtr<cIPatchHolder> SharePatchHolder(uint32_t /*name*/) { return {}; }
    virtual cIAutomationClip* FindAutomationClip(uint32_t name) = 0;
    // The patch of that name in the first project holding it, or null.
    virtual const cPropertySet* FindPatchProperties(uint32_t name) = 0;
    virtual const cPropertySet* GetDefaults() = 0;
    virtual cUpdateList* GetNodeUpdateList() = 0;
    // The music synchronisation, made on first use; null where music has none.
    virtual cISyncSystem* GetSyncSystem() { return nullptr; }
    // The resource a loop box of that patch is to play, opened (and decoded
    // when it preloads) ahead of an event outside the audio lock; null when
    // nothing was made ahead for it.
    virtual std::shared_ptr<KestMix::cVoiceSource> TakePreparedVoice(const cPropertySet* /*loopBox*/) {
        return nullptr;
    }
};

// Process-wide; null before the sound system starts and after it ends.
void SetSoundGraph(cISoundGraph* graph);
cISoundGraph* GetSoundGraph();

} // namespace Kest
