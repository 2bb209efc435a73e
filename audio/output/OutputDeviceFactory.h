#pragma once
// Opening the sound output chosen by TAVO_AUDIO_OUTPUT, or by a factory tests install

#include <functional>
#include <memory>

#include "output/IOutputDevice.h"
#include "output/NullOutputDevice.h"

namespace Kest {

using tOutputDeviceFactory = std::function<std::unique_ptr<cIOutputDevice>()>;

// Replaces the choice by environment (tests); an empty factory restores it.
void SetOutputDeviceFactory(tOutputDeviceFactory factory);

// The clock by which the null and WAV sinks that TAVO_AUDIO_OUTPUT chooses
// play: the steady clock, unless a test sets one it moves itself; an empty
// clock restores the steady one. Returns the clock it replaces.
tOutputClock SetOutputDeviceClock(tOutputClock clock);

// The output chosen by TAVO_AUDIO_OUTPUT: "sdl" (the default), "null",
// "wav:<path>" or "none"; under BAYVANE_HEADLESS the default is "null".
// Null means no device.
std::unique_ptr<cIOutputDevice> OpenOutputDevice();

} // namespace Kest
