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

// Set once the process is ending: exit handlers run before the library's own
// unload step, and by then the runtime's statics may be gone. A static object
// rather than an atexit hook: the compiler registers its destructor against
// this library, so a dlclose runs it (after TavoUnload) and nothing of the
// library is left to be called at exit once it is unmapped.
bool gExiting = false;

struct cExitFlag {
    ~cExitFlag() { gExiting = true; }
} gExitFlag;

// Unloading (dlclose) without TavoShutdown, or after a start-up that found no
// device, must not leave the mixing thread running in unmapped code nor leak
// the runtime.
__attribute__((destructor)) void TavoUnload() {
    if (!gExiting) Kest::cTavoRuntime::Unload();
}

} // namespace
