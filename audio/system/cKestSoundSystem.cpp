// The graph-side sound system: its life, patch registry, projects, renderer, tick and lookups
#include "system/cKestSoundSystem.h"

// [SECTION] Process-wide life
// [SECTION] Patch registry
// [SECTION] Shut-down order
// [SECTION] Projects
// [SECTION] Renderer and per-pass tick
// [SECTION] What the nodes ask of the graph
// [SECTION] Voices made ahead of an event
// [SECTION] Lookups over the instance

#include <ctime>
#include <vector>

#include "base/FrameworkMessage.h"
#include "base/HashString.h"
#include "base/KestRandom.h"
#include "base/PropertyKeys.h"
#include "base/PropertySchema.h"
#include "base/cPropertySet.h"
#include "base/cUnhasher.h"
#include "files/cKestProject.h"
#include "graph/GraphSound.h"
#include "graph/IAutomationClip.h"
#include "mix/BusMixer.h"
#include "mix/MixRoot.h"
#include "music/SyncSystem.h"
#include "nodes/cBus.h"
#include "output/CriticalSection.h"
#include "output/IAudioRenderer.h"
#include "output/KestDirectSoundSystem.h"
#include "output/UpdateList.h"
#include "system/GlobalDefaults.h"
#include "system/PatchFactory.h"

namespace Kest {

namespace {

cKestSoundSystem* gInstance = nullptr;
std::atomic<std::int64_t> gAttachDelayMs{0};
tSyncSystemFactory gSyncFactory = &CreateSyncSystem;
// The patch's name by value: a pointer into the temporary from NameOf would
// dangle once the name is longer than the small-string buffer.
cString NameText(std::uint32_t hash) { return cUnhasher::IsKnown(hash) ? cUnhasher::NameOf(hash) : cString(); }

} // namespace

// [SECTION] Process-wide life

void cKestSoundSystem::Init() {
    cAutoCriticalSection lock(GetAudioLock());
    if (gInstance) return;
    KestMix::cMixRoot::Init();
    gInstance = new cKestSoundSystem();
    // The output device announces itself here when it is created and
    // withdraws when it goes.
    cKestDirectSoundSystem::SetRendererRegistration([](cIAudioRenderer* renderer) {
        if (gInstance) gInstance->SetRenderer(renderer);
    });
}

void cKestSoundSystem::Shutdown() {
    if (gInstance) gInstance->StopRenderer();
    {
        cAutoCriticalSection lock(GetAudioLock());
        cKestSoundSystem* instance = gInstance;
        gInstance = nullptr;
        delete instance;
    }
    KestMix::cMixRoot::Shutdown();
}

cKestSoundSystem* cKestSoundSystem::Instance() { return gInstance; }

void cKestSoundSystem::SetSyncSystemFactory(tSyncSystemFactory factory) { gSyncFactory = factory; }

cKestSoundSystem::cKestSoundSystem()
    : mDefaults(std::make_unique<cPropertySet>()), mNodeUpdates(std::make_unique<cUpdateList>()) {
    cAutoCriticalSection lock(GetAudioLock());
    KestSeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
    RegisterPropertySchema();
    BuildGlobalDefaults(*mDefaults);
    SetSoundGraph(this);
    // Every read of the master bus runs one graph pass first.
    if (auto* mixer = KestMix::cMixRoot::Get()) mixer->GetMasterBus()->SetUpdateHook(this);
}

cKestSoundSystem::~cKestSoundSystem() {
    cAutoCriticalSection lock(GetAudioLock());
    UnloadAllProjects();
    mNodeUpdates->Clear();
    mSync.reset();
    ClearPropertySchema();
    mDefaults.reset();
    mProjects.Clear();
    ClearPatchRegistry();
    if (auto* mixer = KestMix::cMixRoot::Get()) mixer->GetMasterBus()->SetUpdateHook(nullptr);
    if (GetSoundGraph() == this) SetSoundGraph(nullptr);
}

cISyncSystem* cKestSoundSystem::GetSyncSystem() {
    cAutoCriticalSection lock(GetAudioLock());
    if (!mSync && gSyncFactory) mSync = gSyncFactory();
    return mSync.get();
}

// [SECTION] Patch registry

int cKestSoundSystem::FindPatch(std::uint32_t hash, cIPatchHolder*& holder) {
    cAutoCriticalSection lock(GetAudioLock());
    holder = nullptr;
    auto found = mRegistry.find(hash);
    if (found != mRegistry.end()) {
        holder = found->second.Get();
        return 0;
    }
    cSharedPtr<cIPatchHolder> created;
    int status = InstantiatePatch(hash, created);
    if (status != 0) return status;
    // Registered only now that its set-up has finished. Should the set-up have
    // registered the name itself, the registry's object is handed out: the new
    // one has no other owner and goes at once.
    if (RegisterPatch(hash, created) == 9) {
        Release({created});
        holder = mRegistry.find(hash)->second.Get();
        return 0;
    }
    holder = created.Get();
    return 0;
}

int cKestSoundSystem::FindSoundPatch(std::uint32_t hash, cSound*& sound) {
    cAutoCriticalSection lock(GetAudioLock());
    cIPatchHolder* holder = nullptr;
    int status = FindPatch(hash, holder);
    sound = dynamic_cast<cSound*>(holder);
    return status;
}

int cKestSoundSystem::FindSound(const tVariant& name, cSound*& sound) { return FindSoundPatch(name.GetHash(), sound); }

int cKestSoundSystem::FindPatchByValue(const tVariant& name, cIPatchHolder*& holder) {
    return FindPatch(name.GetHash(), holder);
}

int cKestSoundSystem::FindPatchProperties(std::uint32_t hash, cPropertySet*& patch) {
    cAutoCriticalSection lock(GetAudioLock());
    patch = nullptr;
    return mProjects.FindPatchProperties(hash, patch);
}

int cKestSoundSystem::FindPatchPropertiesByName(const cString& name, cPropertySet*& patch) {
    return FindPatchProperties(HashString(name), patch);
}

int cKestSoundSystem::InstantiatePatch(std::uint32_t hash, cSharedPtr<cIPatchHolder>& holder) {
    cAutoCriticalSection lock(GetAudioLock());
    holder.Reset();
    cPropertySet* patch = nullptr;
    if (FindPatchProperties(hash, patch) != 0) return 2;

    const tVariant* type = patch->Find(Key::kPlayerType);
    const tVariant* name = patch->Find(Key::kName);
    if (!type || type->IsEmpty() || !name || name->IsEmpty()) {
        ShowFrameworkMessage("Patch '%s' has no PlayerType or no Name and cannot be created\n", NameText(hash).c_str());
        return 11;
    }
    // A patch that names itself, directly or through its children, would be
    // set up again inside its own set-up until the stack ran out.
    if (mInstantiating.count(hash)) {
        ShowFrameworkMessage("Patch '%s' contains itself and is not created again\n", name->Text().c_str());
        return 2;
    }

    int status = CreatePatch(type->GetHash(), holder);
    if (status != 0) return status;

    mInstantiating.insert(hash);
    holder->SetPatch(patch);
    mInstantiating.erase(hash);
    return 0;
}

int cKestSoundSystem::CreatePatch(std::uint32_t playerTypeHash, cSharedPtr<cIPatchHolder>& holder) {
    cAutoCriticalSection lock(GetAudioLock());
    std::unique_ptr<cIPatchHolder> object;
    int status = CreatePatchObject(playerTypeHash, object);
    holder = cSharedPtr<cIPatchHolder>(std::move(object));
    return status;
}

int cKestSoundSystem::RegisterPatch(std::uint32_t hash, const cSharedPtr<cIPatchHolder>& holder) {
    cAutoCriticalSection lock(GetAudioLock());
    if (mRegistry.count(hash)) return 9;
    mRegistry.emplace(hash, holder);
    return 0;
}

int cKestSoundSystem::ForgetPatch(std::uint32_t hash) {
    cAutoCriticalSection lock(GetAudioLock());
    auto found = mRegistry.find(hash);
    if (found == mRegistry.end()) return 0;
    std::list<cSharedPtr<cIPatchHolder>> released{found->second};
    mRegistry.erase(found);
    Release(std::move(released));
    return 0;
}

int cKestSoundSystem::ForgetProjectPatches(cKestProject* project) {
    cAutoCriticalSection lock(GetAudioLock());
    if (!project) return 0;
    std::list<cSharedPtr<cIPatchHolder>> released;
    for (const auto& patch : project->Patches()) {
        auto found = mRegistry.find(patch.first);
        if (found == mRegistry.end()) continue;
        released.push_back(found->second);
        mRegistry.erase(found);
    }
    Release(std::move(released));
    return 0;
}

int cKestSoundSystem::ClearPatchRegistry() {
    cAutoCriticalSection lock(GetAudioLock());
    std::list<cSharedPtr<cIPatchHolder>> released;
    for (auto& entry : mRegistry) released.push_back(entry.second);
    mRegistry.clear();
    Release(std::move(released));
    return 0;
}

bool cKestSoundSystem::IsRegistered(std::uint32_t hash) const {
    cAutoCriticalSection lock(GetAudioLock());
    return mRegistry.count(hash) != 0;
}

std::size_t cKestSoundSystem::RegistrySize() const {
    cAutoCriticalSection lock(GetAudioLock());
    return mRegistry.size();
}

// [SECTION] Shut-down order

void cKestSoundSystem::Release(std::list<cSharedPtr<cIPatchHolder>> holders) {
    // Nodes point at each other and voices are routed into the bus mixers of
    // buses, so nothing is freed until every node is silent and unhooked.
    for (auto& holder : holders) {
        if (auto* sound = dynamic_cast<cSound*>(holder.Get())) {
            sound->Kill();
            mNodeUpdates->Remove(sound);
        }
    }
    for (auto& holder : holders) {
        if (auto* bus = dynamic_cast<cBus*>(holder.Get())) bus->DetachForRelease();
    }
    holders.clear();
}

// [SECTION] Projects

int cKestSoundSystem::LoadProject(const cString& fileName, cIReader* reader) {
    cAutoCriticalSection lock(GetAudioLock());
    return mProjects.Load(fileName, reader);
}

int cKestSoundSystem::UnloadProject(cKestProject* project) {
    cAutoCriticalSection lock(GetAudioLock());
    if (mSync) mSync->ClearLists();
    // Only a live root can be playing; creating one just to kill it would
    // build (and start) its buses on the way out.
    auto root = mRegistry.find(Key::kRootControlMixerChannel);
    if (root != mRegistry.end())
        if (auto* sound = dynamic_cast<cSound*>(root->second.Get())) sound->Kill();

    const std::list<cKestProject*> listed = mProjects.Projects();
    for (cKestProject* entry : listed) {
        if (entry != project) continue;
        // Objects of other projects may point at this project's objects (every
        // project routes into the same master section), so freeing only its
        // own would leave them dangling: every live object goes, and is made
        // again on demand.
        ClearPatchRegistry();
        mProjects.Remove(project);
        return 0;
    }
    return 2;
}

int cKestSoundSystem::UnloadAllProjects() {
    cAutoCriticalSection lock(GetAudioLock());
    while (!mProjects.Empty()) UnloadProject(mProjects.Front());
    ClearPatchRegistry();
    return 2;
}

std::list<cKestProject*> cKestSoundSystem::Projects() const {
    cAutoCriticalSection lock(GetAudioLock());
    return mProjects.Projects();
}

int cKestSoundSystem::StartRootMixer() {
    cAutoCriticalSection lock(GetAudioLock());
    cSound* root = nullptr;
    FindSoundPatch(Key::kRootControlMixerChannel, root);
    if (root) root->ApplyParameters();
    cSound* master = nullptr;
    FindSoundPatch(Key::kMasterBusBus, master);
    if (cSound* last = master ? master : root) last->Play(-1);
    return 0;
}

// [SECTION] Renderer and per-pass tick

void cKestSoundSystem::SetRenderer(cIAudioRenderer* renderer) {
    cAutoCriticalSection lock(GetAudioLock());
    mRenderer = renderer;
}

int cKestSoundSystem::StartRenderer() {
    cIAudioRenderer* renderer = nullptr;
    {
        cAutoCriticalSection lock(GetAudioLock());
        renderer = mRenderer;
    }
    if (!renderer) return 0;
    int status = renderer->Start();
    if (auto* tick = dynamic_cast<cIUpdate*>(renderer)) tick->Update();
    return status;
}

void cKestSoundSystem::StopRenderer() {
    // Without the lock: stopping joins the mixing thread, which takes it.
    if (mRenderer) mRenderer->Stop();
}

int cKestSoundSystem::Update() {
    cAutoCriticalSection lock(GetAudioLock());
    if (mSync) mSync->Update();
    mNodeUpdates->Tick();
    if (auto* mixer = KestMix::cMixRoot::Get()) mixer->GetMasterBus()->Prepare();
    return 0;
}

bool cKestSoundSystem::IsMixParameter(std::uint32_t key) { return Kest::IsMixParameter(key); }

// [SECTION] What the nodes ask of the graph

cSound* cKestSoundSystem::FindSound(std::uint32_t name) {
    cSound* sound = nullptr;
    FindSoundPatch(name, sound);
    return sound;
}

cIPatchHolder* cKestSoundSystem::FindPatchHolder(std::uint32_t name) {
    cIPatchHolder* holder = nullptr;
    FindPatch(name, holder);
    return holder;
}

cSharedPtr<cIPatchHolder> cKestSoundSystem::SharePatchHolder(std::uint32_t name) {
    cAutoCriticalSection lock(GetAudioLock());
    if (!FindPatchHolder(name)) return {};
    auto found = mRegistry.find(name);
    return found == mRegistry.end() ? cSharedPtr<cIPatchHolder>() : found->second;
}

cIAutomationClip* cKestSoundSystem::FindAutomationClip(std::uint32_t name) {
    return dynamic_cast<cIAutomationClip*>(FindPatchHolder(name));
}

const cPropertySet* cKestSoundSystem::FindPatchProperties(std::uint32_t name) {
    cPropertySet* patch = nullptr;
    FindPatchProperties(name, patch);
    return patch;
}

// [SECTION] Voices made ahead of an event

std::shared_ptr<KestMix::cVoiceSource> cKestSoundSystem::TakePreparedVoice(const cPropertySet* loopBox) {
    cAutoCriticalSection lock(GetAudioLock());
    auto found = mPrepared.find(loopBox);
    if (found == mPrepared.end()) return nullptr;
    std::shared_ptr<KestMix::cVoiceSource> voice = std::move(found->second);
    mPrepared.erase(found);
    return voice;
}

void cKestSoundSystem::PlanVoices(std::uint32_t hash, std::set<std::uint32_t>& seen, std::vector<tVoicePlan>& plans) {
    // A live patch is not made again, and neither are the children it made.
    if (!seen.insert(hash).second || mRegistry.count(hash)) return;
    cPropertySet* patch = nullptr;
    if (mProjects.FindPatchProperties(hash, patch) != 0 || !patch) return;
    auto valueOf = [this](const cPropertySet& of, std::uint32_t key) -> const tVariant& {
        const tVariant& value = of.Get(key);
        return value.IsEmpty() ? mDefaults->Get(key) : value;
    };
    const bool loopBox = patch->Get(Key::kPlayerType).GetHash() == Key::kLoopBox;
    if (loopBox) {
        cPropertySet* resource = nullptr;
        const tVariant& name = patch->Get(Key::kResourceName);
        if (!name.IsEmpty() && mProjects.FindPatchProperties(name.GetHash(), resource) == 0 && resource) {
            // What the loop box's own set-up will ask of its voice.
            const bool stream = valueOf(*patch, Key::kStream).GetBool();
            const bool preload = valueOf(*patch, Key::kPreload).GetBool();
            const auto frames = static_cast<std::uint32_t>(valueOf(*resource, Key::kResourceEndPosition).GetInt());
            plans.push_back({patch, resource->Get(Key::kUrl), preload && !stream, frames});
        }
    }
    // The links a node's set-up follows to make its children.
    if (const tVariant* child = patch->Find(Key::kChildName)) PlanVoices(child->GetHash(), seen, plans);
    if (const tVariant* list = patch->Find(Key::kSoundList)) {
        if (const cStringSet* names = list->GetStringSet())
            for (const cString& child : *names) PlanVoices(HashString(child), seen, plans);
    }
    if (!loopBox) {
        if (const tVariant* resource = patch->Find(Key::kResourceName)) PlanVoices(resource->GetHash(), seen, plans);
    }
}

cKestSoundSystem::tPreparedVoices cKestSoundSystem::PrepareVoices(std::uint32_t hash) {
    std::vector<tVoicePlan> plans;
    {
        cAutoCriticalSection lock(GetAudioLock());
        std::set<std::uint32_t> seen;
        PlanVoices(hash, seen, plans);
    }
    // The archives stay open for as long as the projects stay loaded, and the
    // voices made here touch nothing shared until a loop box adopts them.
    tPreparedVoices voices;
    for (const tVoicePlan& plan : plans) {
        auto voice = std::make_unique<KestMix::cVoiceSource>(plan.url);
        if (plan.preload) voice->Preload(plan.frames);
        voices[plan.loopBox] = std::move(voice);
    }
    return voices;
}

void cKestSoundSystem::OfferPreparedVoices(tPreparedVoices voices) {
    cAutoCriticalSection lock(GetAudioLock());
    mPrepared = std::move(voices);
    // The delay is work, as a slow attach step's would be: the thread's CPU time runs while it waits.
    if (const std::int64_t delay = gAttachDelayMs.load(std::memory_order_relaxed); delay > 0 && !mPrepared.empty()) {
        const std::int64_t until = ThreadCpuNanoseconds() + delay * 1'000'000;
        while (ThreadCpuNanoseconds() < until) {
        }
    }
}

cKestSoundSystem::tPreparedVoices cKestSoundSystem::WithdrawPreparedVoices() {
    cAutoCriticalSection lock(GetAudioLock());
    tPreparedVoices unused = std::move(mPrepared);
    mPrepared.clear();
    return unused;
}

void cKestSoundSystem::SetAttachDelay(std::chrono::milliseconds delay) {
    gAttachDelayMs.store(delay.count(), std::memory_order_relaxed);
}

// [SECTION] Lookups over the instance

const cPropertySet* GetPatchPropertiesOf(const tVariant& name) {
    cPropertySet* patch = nullptr;
    if (!gInstance || gInstance->FindPatchProperties(name.GetHash(), patch) != 0) return nullptr;
    return patch;
}

const cPropertySet* GetLinkedPatchProperties(const cPropertySet* patch, std::uint32_t key) {
    if (!patch || !gInstance) return nullptr;
    const tVariant* link = patch->Find(key);
    if (!link) return nullptr;
    cPropertySet* linked = nullptr;
    if (gInstance->FindPatchProperties(link->GetHash(), linked) != 0) return nullptr;
    return linked;
}

const cPropertySet* GetLinkedPatchPropertiesOf(const tVariant& name, std::uint32_t key) {
    return GetLinkedPatchProperties(GetPatchPropertiesOf(name), key);
}

const tVariant& GetPatchProperty(const tVariant& name, std::uint32_t key) {
    const cPropertySet* patch = GetPatchPropertiesOf(name);
    return patch ? patch->Get(key) : cPropertySet::EmptyValue();
}

} // namespace Kest
