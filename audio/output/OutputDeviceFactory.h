#pragma once
// Opening the sound output chosen by TAVO_AUDIO_OUTPUT, or by a factory tests install

#include <functional>
#include <memory>

#include "output/IOutputDevice.h"

namespace Kest {

using tOutputDeviceFactory = std::function<std::unique_ptr<cIOutputDevice>()>;

// Replaces the choice by environment (tests); an empty factory restores it.
void SetOutputDeviceFactory(tOutputDeviceFactory factory);

// The output chosen by TAVO_AUDIO_OUTPUT: "sdl" (the default), "null",
// "wav:<path>" or "none"; under BAYVANE_HEADLESS the default is "null".
// Null means no device.
std::unique_ptr<cIOutputDevice> OpenOutputDevice();

} // namespace Kest
