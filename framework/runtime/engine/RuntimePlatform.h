#pragma once
// What one game run is built on: the context's services and the frame loops' message pump.

#include <functional>

#include "display/context/GameContext.h"
#include "screens/core/GameLoopRunner.h"

namespace vux {

class ScreenManager;

// Empty entries take the process's own services: the SDL desktop and window
// pump, the renderer factory and the sound service. A headless driver replaces them.
struct RuntimePlatform {
    GameContextServices Context;
    impl::GameLoopRunner::MessagePump Pump;
    // Told of the run's screen manager once it exists, and with null before it shuts down.
    std::function<void(ScreenManager*)> ScreenManagerChanged;
};

} // namespace vux
