// Building and taking down the runtime in order, loading archive projects, and dispatching events
#include "system/cTavoRuntime.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "base/HashString.h"
#include "base/Immortal.h"
#include "base/cPropertySet.h"
#include "base/cUnhasher.h"
#include "base/tVariant.h"
#include "files/cKestDir.h"
#include "files/cMemoryReader.h"
#include "files/cPersist.h"
#include "files/cTavFile.h"
#include "files/cTavReader.h"
#include "graph/GraphSound.h"
#include "mix/MixRoot.h"
#include "mix/WaveFormat.h"
#include "mix/WaveSourceReader.h"
#include "output/CriticalSection.h"
#include "output/KestDirectSoundPlayer.h"
#include "output/KestDirectSoundSystem.h"
#include "system/cKestSoundSystem.h"
#include "system/cWriterFirstMutex.h"

namespace Kest {

namespace {

std::atomic<bool> gInitialised{false};
// Owned by the runtime's tear-down, never by the exit: the player points into
// the output device object and the reader into the mixer, and the exit would
// destroy them in no defined order.
tImmortal<std::unique_ptr<cKestDirectSoundPlayer>> gPlayerHolder;
tImmortal<std::unique_ptr<KestMix::cWaveSourceReader>> gMasterReaderHolder;
std::unique_ptr<cKestDirectSoundPlayer>& gPlayer = gPlayerHolder.Get();
std::unique_ptr<KestMix::cWaveSourceReader>& gMasterReader = gMasterReaderHolder.Get();

// Start-up and shut-down hold it alone; an event holds it shared for its whole
// dispatch, so that no thread can free the sound system under it. Taken
// before the audio lock, never after. A waiting start-up or shut-down goes
// before events that come after it: std::shared_mutex promises no order, and
// glibc's lets a steady stream of events from a few threads hold a shut-down
// off for ever.
cWriterFirstMutex& LifeLock() {
    static tImmortal<cWriterFirstMutex> lock;
    return lock.Get();
}

// Whether the runtime was used in this process, and whether the exit has begun.
enum class eProcessStage { Unused, InUse, Exiting };
std::atomic<eProcessStage> gStage{eProcessStage::Unused};

// Marks the exit. Built by the first call into the runtime, after the host has
// started, so the exit runs its destructor among the exit handlers and before
// the library's unload step (which a host linking the library gets only after
// every exit handler, once the runtime's statics are gone). A dlclose runs it
// after the unload step, which then does its work.
struct cExitWatch {
    cExitWatch() { gStage = eProcessStage::InUse; }
    ~cExitWatch() { gStage = eProcessStage::Exiting; }
    cExitWatch(const cExitWatch&) = delete;
    cExitWatch& operator=(const cExitWatch&) = delete;
};

void WatchExit() { static const cExitWatch watch; }

// Stops the mixing thread and takes the output down in order. The player, the
// master reader and the output device are taken from under the audio lock and
// go after it: closing a recording's file or the sound device blocks.
void TakeDownOutput() {
    if (cKestSoundSystem* sounds = cKestSoundSystem::Instance()) sounds->StopRenderer();
    std::unique_ptr<cKestDirectSoundPlayer> player;
    std::unique_ptr<KestMix::cWaveSourceReader> reader;
    std::unique_ptr<cKestDirectSoundSystem> output;
    {
        cAutoCriticalSection lock(GetAudioLock());
        if (gPlayer) gPlayer->Stop();
        player = std::move(gPlayer);
        reader = std::move(gMasterReader);
        output = cKestDirectSoundSystem::Release();
    }
    player.reset();
    reader.reset();
    output.reset();
}

// Takes the output down when the process leaves without TavoShutdown. The
// sound system itself is left to the process: its tables are statics the exit
// may already have destroyed.
void TearDownAtExit() {
    std::unique_lock<cWriterFirstMutex> life(LifeLock());
    if (!gInitialised) return;
    TakeDownOutput();
    gInitialised = false;
}

struct cExitTearDown {
    cExitTearDown() = default;
    ~cExitTearDown() { TearDownAtExit(); }
    cExitTearDown(const cExitTearDown&) = delete;
    cExitTearDown& operator=(const cExitTearDown&) = delete;
};

// Hands out the i-th event argument; false when there is none.
using tArgumentSource = std::function<bool(std::size_t index, double& value)>;

void LoadArchiveProjects() {
    const std::string folder = cPersist::GetDataFolder().Str();
    cKestDir dir;
    cString file;
    for (int found = dir.FindFirst((folder + "*.TAV").c_str(), file); found == 0; found = dir.FindNext(file)) {
        // Only the project is read of it here: the sounds are read from the data folder's own copy, held in memory.
        cTavFile archive((folder + file.Str()).c_str(), 0);
        const std::string& fileName = file.Str();
        std::size_t dot = fileName.rfind('.');
        cString projectName(fileName.substr(0, dot) + ".xml");

        std::unique_ptr<cTavReader> reader;
        if (archive.OpenEntry(HashString(projectName), reader) != 0) continue;
        reader->Open();
        // Read from the file before the audio lock is taken; only the parse runs under it.
        cMemoryReader document(reader->ReadAll());
        document.Open();
        cKestSoundSystem::Instance()->LoadProject(projectName, &document);
    }
}

} // namespace

bool cTavoRuntime::IsInitialised() { return gInitialised; }

void cTavoRuntime::Init(const char* dataFolder, void* window) {
    WatchExit();
    std::unique_lock<cWriterFirstMutex> life(LifeLock());
    if (gInitialised) return;
    cKestSoundSystem::Init();
    cPersist::Init(dataFolder);
    // The device object outlives a failed attempt, so a later start-up without
    // a device stops here again instead of retrying.
    if (cKestDirectSoundSystem::Init(window) == 0)
        gPlayer = std::make_unique<cKestDirectSoundPlayer>(cKestDirectSoundSystem::Get());
    if (!gPlayer) return;

    cKestSoundSystem* sounds = cKestSoundSystem::Instance();
    sounds->UnloadAllProjects();
    // Without a folder there is nothing to search, not even the working folder.
    if (dataFolder) LoadArchiveProjects();
    sounds->StartRootMixer();

    KestMix::cMixRoot* mixer = KestMix::cMixRoot::Get();
    gMasterReader = std::make_unique<KestMix::cWaveSourceReader>(
        mixer->GetMasterBus(), mixer->GetMasterBus()->GetFormat(), KestMix::kOutputFormat);
    gPlayer->Init(gMasterReader.get());
    gPlayer->Play();
    // Last: from here on the mixing thread runs the graph.
    sounds->StartRenderer();
    gInitialised = true;
    // Built once the runtime is, so the exit destroys it before what the
    // start-up made. A static object rather than an atexit hook: its
    // destructor is registered against this library, so a dlclose runs it too
    // (after the unload step has taken everything down) and the exit never
    // calls into a library already unmapped.
    static const cExitTearDown tearDown;
}

void cTavoRuntime::Shutdown() {
    WatchExit();
    std::unique_lock<cWriterFirstMutex> life(LifeLock());
    ShutdownLocked();
}

void cTavoRuntime::ShutdownLocked() {
    if (gInitialised) {
        TakeDownOutput();
        cKestSoundSystem::Shutdown();
        gInitialised = false;
    }
    cPersist::Shutdown();
    cUnhasher::Clear();
}

void cTavoRuntime::Unload() {
    // Nothing to take down when nothing was built; and once the process is
    // leaving, the exit's own tear-down has stopped the output and the rest is
    // memory the exit gives back: the statics this would use may be gone.
    if (gStage != eProcessStage::InUse) return;
    std::unique_lock<cWriterFirstMutex> life(LifeLock());
    ShutdownLocked();
    cKestDirectSoundSystem::Shutdown();
    cKestSoundSystem::Shutdown();
}

namespace {

void Event(const char* name, const tArgumentSource& arguments) {
    if (!name) return;
    WatchExit();
    std::shared_lock<cWriterFirstMutex> life(LifeLock());
    if (!gInitialised) return;
    if (std::strcmp(name, "Pause") == 0) {
        if (gPlayer) gPlayer->Pause();
        return;
    }
    if (std::strcmp(name, "Unpause") == 0) {
        if (gPlayer) gPlayer->Play();
        return;
    }
    cKestSoundSystem* sounds = cKestSoundSystem::Instance();
    if (!sounds) return;

    // The voices of a patch made for the first time are opened and decoded
    // before the lock is taken; the locked step only builds and attaches.
    tVariant value(name);
    cKestSoundSystem::tPreparedVoices unused;
    cKestSoundSystem::tPreparedVoices prepared = sounds->PrepareVoices(value.GetHash());
    cAutoCriticalSection lock(GetAudioLock());
    sounds->OfferPreparedVoices(std::move(prepared));
    cSound* sound = nullptr;
    if (sounds->FindSound(value, sound) == 0 && sound) {
        cSound::tParameterList* parameters = nullptr;
        cPropertySet* argumentSet = nullptr;
        sound->GetParameterList(parameters);
        sound->GetArgumentSet(argumentSet);
        if (argumentSet && parameters) {
            // Stored by position in the list; automation reads them by "Index",
            // which authors keep as 0..n-1.
            for (std::size_t i = 0; i < parameters->size(); ++i) {
                double argument = 0.0;
                if (!arguments(i, argument)) break;
                (*argumentSet)[static_cast<std::uint32_t>(i)].SetFloat(static_cast<float>(argument));
            }
        }
        sound->Play(-1);
    }
    // Declared before the lock, so that what no loop box took goes after it.
    unused = sounds->WithdrawPreparedVoices();
}

} // namespace

void cTavoRuntime::EventV(const char* name, std::size_t count, const double* values) {
    Event(name, [&](std::size_t index, double& value) {
        if (!values || index >= count) return false;
        value = values[index];
        return true;
    });
}

void cTavoRuntime::EventVa(const char* name, va_list values) {
    va_list copy;
    va_copy(copy, values);
    Event(name, [&](std::size_t, double& value) {
        value = va_arg(copy, double);
        return true;
    });
    va_end(copy);
}

} // namespace Kest
