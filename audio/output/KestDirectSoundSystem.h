#pragma once
// The process's output device object: the sound output, the output update list and 20 ms timer

#include <functional>
#include <memory>

#include "base/cIUpdate.h"
#include "output/CallbackTimer.h"
#include "output/IAudioRenderer.h"
#include "output/IOutputDevice.h"
#include "output/UpdateList.h"

namespace Kest {

// The output device object: one per process. It owns the sound output (or
// knows there is none), the output update list and the 20 ms mixing timer.
class cKestDirectSoundSystem : public cIUpdate, public cIAudioRenderer {
public:
    static constexpr uint32_t kTickMs = 20;

    // Creates the object on the first call (later calls reuse it); 0 when it
    // holds a device, 1 otherwise. The window handle is not needed here.
    static int Init(void* window);
    static void Shutdown();
    // Hands the object over to the caller, who takes it down (null when there is none).
    static std::unique_ptr<cKestDirectSoundSystem> Release();
    static cKestDirectSoundSystem* Get();

    // Where the object announces itself as renderer (and withdraws, with null):
    // the graph-side sound system installs this.
    using tRendererRegistration = std::function<void(cIAudioRenderer*)>;
    static void SetRendererRegistration(tRendererRegistration registration);

    ~cKestDirectSoundSystem() override;

    // The timer callback: one output tick under the audio lock.
    int Update() override;
    // Starts the 20 ms ticks; 0, or 1 when the thread could not be started.
    int Start() override;
    // Stops the ticks and waits for a tick in progress; 0.
    int Stop() override;

    bool HasDevice() const { return mDevice != nullptr; }
    cIOutputDevice* GetDevice() const { return mDevice.get(); }
    cUpdateList& GetOutputList() { return mOutputList; }

private:
    explicit cKestDirectSoundSystem(std::unique_ptr<cIOutputDevice> device);

    std::unique_ptr<cCallbackTimer> mTimer;
    cUpdateList mOutputList;
    std::unique_ptr<cIOutputDevice> mDevice;
};

} // namespace Kest
