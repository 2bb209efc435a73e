// The C entry points of libTavoAPI.so, forwarding to the runtime, and its load and unload hooks
#include "api/TavoAPI.h"

#include <cstdarg>

#include "system/cTavoRuntime.h"

// The runtime is built by TavoInit and taken down by TavoShutdown; loading
// the library builds nothing.

extern "C" {

TAVO_API void TavoInit(const char* dataFolder, void* window) { Kest::cTavoRuntime::Init(dataFolder, window); }

TAVO_API void TavoShutdown() { Kest::cTavoRuntime::Shutdown(); }

TAVO_API void TavoEvent(const char* name, ...) {
    va_list values;
    va_start(values, name);
    Kest::cTavoRuntime::EventVa(name, values);
    va_end(values);
}

TAVO_API void TavoEvent_F(const char* name, float value) {
    // One value is all this form ever carries.
    const double widened = value;
    Kest::cTavoRuntime::EventV(name, 1, &widened);
}
}

namespace {

// Unloading (dlclose) without TavoShutdown, or after a start-up that found no
// device, must not leave the mixing thread running in unmapped code nor leak
// the runtime. The same step runs inside the process exit for a host that
// links the library, after the host's statics and the runtime's own are
// gone: the runtime tells the two apart and does nothing at the exit.
__attribute__((destructor)) void TavoUnload() { Kest::cTavoRuntime::Unload(); }

} // namespace
