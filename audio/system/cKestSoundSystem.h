#pragma once
// The graph side of the runtime: loaded projects, live patch objects, defaults and the node tick

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/cISyncSystem.h"
#include "base/cIUpdate.h"
#include "base/cSharedPtr.h"
#include "base/cString.h"
#include "graph/ISoundGraph.h"
#include "stream/VoiceSource.h"
#include "system/cProjectList.h"

namespace Kest {

class cIAudioRenderer;
class cIPatchHolder;
class cIReader;
class cKestProject;
class cPropertySet;
class cSound;
class cUpdateList;
class tVariant;

// The graph side of the runtime: loaded projects, the live patch objects made
// from them on first use, the global defaults and the per-pass node tick.
// Every member takes the audio lock, which is re-entrant, so members call each
// other freely and the mixing thread never sees a half-built patch; only
// PrepareVoices does its slow part (opening and decoding) without it.
class cKestSoundSystem : public cIUpdate, public cISoundGraph {
public:
    // Creates the mixer side and the instance unless the instance exists.
    static void Init();
    // Stops the renderer, deletes the instance under the lock, then the mixer side.
    static void Shutdown();
    static cKestSoundSystem* Instance();

    // Lets music synchronisation plug in without the graph depending on it.
    static void SetSyncSystemFactory(tSyncSystemFactory factory);

    ~cKestSoundSystem() override;

    int FindPatch(std::uint32_t hash, cIPatchHolder*& holder);
    int FindSoundPatch(std::uint32_t hash, cSound*& sound);
    int FindSound(const tVariant& name, cSound*& sound);
    int FindPatchByValue(const tVariant& name, cIPatchHolder*& holder);
    int FindPatchProperties(std::uint32_t hash, cPropertySet*& patch);
    int FindPatchPropertiesByName(const cString& name, cPropertySet*& patch);
    int InstantiatePatch(std::uint32_t hash, cSharedPtr<cIPatchHolder>& holder);
    int CreatePatch(std::uint32_t playerTypeHash, cSharedPtr<cIPatchHolder>& holder);
    int RegisterPatch(std::uint32_t hash, const cSharedPtr<cIPatchHolder>& holder);
    int ForgetPatch(std::uint32_t hash);
    int ForgetProjectPatches(cKestProject* project);
    int ClearPatchRegistry();
    bool IsRegistered(std::uint32_t hash) const;
    std::size_t RegistrySize() const;

    int LoadProject(const cString& fileName, cIReader* reader);
    int UnloadProject(cKestProject* project);
    int UnloadAllProjects();
    int StartRootMixer();
    // In search order, first to last.
    std::list<cKestProject*> Projects() const;

    void SetRenderer(cIAudioRenderer* renderer);
    int StartRenderer();
    void StopRenderer();
    int Update() override;

    static bool IsMixParameter(std::uint32_t key);

    cSound* FindSound(std::uint32_t name) override;
    cIPatchHolder* FindPatchHolder(std::uint32_t name) override;
    cSharedPtr<cIPatchHolder> SharePatchHolder(std::uint32_t name) override;
    cIAutomationClip* FindAutomationClip(std::uint32_t name) override;
    const cPropertySet* FindPatchProperties(std::uint32_t name) override;
    const cPropertySet* GetDefaults() override { return mDefaults.get(); }
    cUpdateList* GetNodeUpdateList() override { return mNodeUpdates.get(); }
    // Created on first use when a factory is set; null otherwise.
    cISyncSystem* GetSyncSystem() override;
    std::shared_ptr<KestMix::cVoiceSource> TakePreparedVoice(const cPropertySet* loopBox) override;

    // Voices made ahead of an event: opening a resource and decoding it take milliseconds per clip, far too
    // long to hold the audio lock for: an event first makes the voices of the
    // loop boxes its patch will create, then attaches them in its locked step.
    using tPreparedVoices = std::map<const cPropertySet*, std::unique_ptr<KestMix::cVoiceSource>>;
    // Finds, holding the lock only briefly, the loop boxes that creating the
    // patch of that name would make (none when it is live already), then
    // opens their resources and decodes those that preload, without the lock.
    tPreparedVoices PrepareVoices(std::uint32_t hash);
    // Under the lock: loop boxes created from now on adopt these voices.
    void OfferPreparedVoices(tPreparedVoices voices);
    // Under the lock: what no loop box took, to be let go of after the lock.
    tPreparedVoices WithdrawPreparedVoices();
    // Test hook: the attach step works this much longer under the lock, in its thread's CPU time (0: off).
    static void SetAttachDelay(std::chrono::milliseconds delay);

private:
    cKestSoundSystem();

    using tRegistry = std::map<std::uint32_t, cSharedPtr<cIPatchHolder>>;
    // Kills and unhooks the given objects before any of them is released, so
    // no destructor reaches a node or a bus mixer that is already gone.
    void Release(std::list<cSharedPtr<cIPatchHolder>> holders);

    std::unique_ptr<cISyncSystem> mSync;
    tRegistry mRegistry;
    cIAudioRenderer* mRenderer = nullptr;
    cProjectList mProjects;
    std::unique_ptr<cPropertySet> mDefaults;
    std::unique_ptr<cUpdateList> mNodeUpdates;
    // Names whose object is being set up; a request for one of them is a cycle.
    std::set<std::uint32_t> mInstantiating;
    // Offered by the event in its locked step; empty otherwise.
    tPreparedVoices mPrepared;

    struct tVoicePlan {
        const cPropertySet* loopBox;
        tVariant url;
        bool preload;
        std::uint32_t frames;
    };
    // Under the lock: the loop boxes that creating that patch would make.
    void PlanVoices(std::uint32_t hash, std::set<std::uint32_t>& seen, std::vector<tVoicePlan>& plans);
};

// Lookups for nodes and the synchronisation system; they take no lock of their
// own and run inside locked callers.
const cPropertySet* GetPatchPropertiesOf(const tVariant& name);
const cPropertySet* GetLinkedPatchProperties(const cPropertySet* patch, std::uint32_t key);
const cPropertySet* GetLinkedPatchPropertiesOf(const tVariant& name, std::uint32_t key);
const tVariant& GetPatchProperty(const tVariant& name, std::uint32_t key);

} // namespace Kest
