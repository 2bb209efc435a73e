// The one output device object: opening the output, registering as renderer, the mixing ticks
#include "output/KestDirectSoundSystem.h"

#include <mutex>

#include "mix/MixStatus.h"
#include "output/CriticalSection.h"
#include "output/OutputDeviceFactory.h"

namespace Kest {

namespace {
// The single object: Init creates it, while Shutdown or Release ends its hold here.
std::unique_ptr<cKestDirectSoundSystem> gDirectSoundSystem;
std::mutex gRegistrationMutex;
cKestDirectSoundSystem::tRendererRegistration gRegistration;

// The registration is copied under the mutex and called after the mutex is let go, so the callback
// runs without the mutex held.
void Register(cIAudioRenderer* renderer) {
    cKestDirectSoundSystem::tRendererRegistration registration;
    {
        std::lock_guard<std::mutex> lock(gRegistrationMutex);
        registration = gRegistration;
    }
    if (registration) registration(renderer);
}
} // namespace

int cKestDirectSoundSystem::Init(void*) {
    if (!gDirectSoundSystem) {
        // A missing device still creates the object; Init then reports kStatusNoTimerOrDevice on
        // this and every later call.
        gDirectSoundSystem.reset(new cKestDirectSoundSystem(OpenOutputDevice()));
        Register(gDirectSoundSystem.get());
    }
    return gDirectSoundSystem->HasDevice() ? kStatusOk : kStatusNoTimerOrDevice;
}

void cKestDirectSoundSystem::Shutdown() { gDirectSoundSystem.reset(); }

std::unique_ptr<cKestDirectSoundSystem> cKestDirectSoundSystem::Release() { return std::move(gDirectSoundSystem); }

cKestDirectSoundSystem* cKestDirectSoundSystem::Get() { return gDirectSoundSystem.get(); }

void cKestDirectSoundSystem::SetRendererRegistration(tRendererRegistration registration) {
    std::lock_guard<std::mutex> lock(gRegistrationMutex);
    gRegistration = std::move(registration);
}

cKestDirectSoundSystem::cKestDirectSoundSystem(std::unique_ptr<cIOutputDevice> device) : mDevice(std::move(device)) {}

cKestDirectSoundSystem::~cKestDirectSoundSystem() {
    // The renderer is withdrawn first; the timer then goes, whose destructor stops its thread,
    // before the device and the output list go.
    Register(nullptr);
    mTimer.reset();
    mDevice.reset();
    mOutputList.Clear();
}

int cKestDirectSoundSystem::Update() {
    {
        cAutoCriticalSection lock(GetAudioLock());
        mOutputList.Tick();
    }
    // What may block (a recording's file) goes after the lock: the game thread waits on nothing slow.
    if (mDevice) mDevice->WriteOut();
    return kStatusOk;
}

int cKestDirectSoundSystem::Start() {
    // The timer is reused across Start calls and gets this object and kTickMs again each time; a
    // thread already running makes Start return 0.
    if (!mTimer) mTimer = std::make_unique<cCallbackTimer>();
    mTimer->Init(this, kTickMs);
    return mTimer->Start();
}

int cKestDirectSoundSystem::Stop() {
    // Destroying the timer stops its thread; a later Start makes a new timer.
    mTimer.reset();
    return kStatusOk;
}

} // namespace Kest
