// Choosing the sound output from TAVO_AUDIO_OUTPUT, headless runs, or a factory set by tests
#include "output/OutputDeviceFactory.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "base/FrameworkMessage.h"
#include "output/NullOutputDevice.h"
#include "output/WavFileOutputDevice.h"
#include "output/sdl/SdlOutputDevice.h"

namespace Kest {

namespace {

// One mutex guards both the test factory and the test clock.
std::mutex gFactoryMutex;
tOutputDeviceFactory gFactory;
tOutputClock gClock; // empty: the steady clock

// The clock is copied under the lock, so a device keeps the clock current when it was made. A
// later SetOutputDeviceClock does not reach it.
tOutputClock OutputClock() {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    return gClock ? gClock : tOutputClock(SteadyClockNanoseconds);
}

// Both branches can give null: the SDL device does when SDL audio cannot start or no device opens.
std::unique_ptr<cIOutputDevice> OpenDefault() {
    // Headless runs have no one to listen and often no sound card.
    if (std::getenv("BAYVANE_HEADLESS")) return std::make_unique<cNullOutputDevice>(OutputClock());
    return cSdlOutputDevice::Open();
}

} // namespace

void SetOutputDeviceFactory(tOutputDeviceFactory factory) {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    gFactory = std::move(factory);
}

tOutputClock SetOutputDeviceClock(tOutputClock clock) {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    // The swap leaves the old clock in the parameter, which is returned. An empty clock makes
    // OutputClock fall back to the steady clock.
    std::swap(gClock, clock);
    return clock;
}

std::unique_ptr<cIOutputDevice> OpenOutputDevice() {
    {
        std::lock_guard<std::mutex> lock(gFactoryMutex);
        // The factory runs while the mutex is held, so it must not call SetOutputDeviceFactory or
        // SetOutputDeviceClock. A factory that returns null means no device, with no fallback to
        // the environment.
        if (gFactory) return gFactory();
    }
    const char* setting = std::getenv("TAVO_AUDIO_OUTPUT");
    const std::string choice = setting ? setting : "";
    if (choice.empty()) return OpenDefault();
    if (choice == "sdl") return cSdlOutputDevice::Open();
    if (choice == "null") return std::make_unique<cNullOutputDevice>(OutputClock());
    if (choice == "none") return nullptr;
    // The path is everything after the prefix: "wav:out.wav" gives "out.wav", and a bare "wav:"
    // gives an empty path, which is refused below.
    if (choice.rfind("wav:", 0) == 0) {
        auto device = std::make_unique<cWavFileOutputDevice>(choice.substr(4), OutputClock());
        if (device->GetPath().empty() || !device->CanOpen()) {
            ShowFrameworkMessage("TAVO_AUDIO_OUTPUT: cannot write the recording file '%s'; no sound output.\n",
                                 device->GetPath().c_str());
            return nullptr;
        }
        return device;
    }
    // A misspelt setting warns and then behaves as if unset, including the headless choice.
    ShowFrameworkMessage(
        "TAVO_AUDIO_OUTPUT: unknown output '%s' (expected sdl, null, wav:<path> or none); "
        "using the default.\n",
        choice.c_str());
    return OpenDefault();
}

} // namespace Kest
