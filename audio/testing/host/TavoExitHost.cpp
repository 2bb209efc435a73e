// A host of libTavoAPI.so that starts the runtime, plays and returns from main without TavoShutdown. Built twice:
// linked to the library as the game is, so that the library's unload step runs inside the process exit after the
// exit handlers; and loading it with dlopen (never closed), so that the exit handlers come first.
#include <chrono>
#include <thread>

#if defined(TAVO_EXIT_HOST_LINKED)
#include "api/TavoAPI.h"
#else
#include <dlfcn.h>

#include <cstdio>
#endif

namespace {

using tInit = void (*)(const char*, void*);
using tEvent = void (*)(const char*, ...);

int Play(tInit init, tEvent event, const char* folder) {
    init(folder, nullptr);
    event("Sfx Volume", 0.5);
    event("Click");
    // A few mixing ticks, so that the exit finds the runtime at work.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    event("Click");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
#if defined(TAVO_EXIT_HOST_LINKED)
    return Play(&TavoInit, &TavoEvent, argv[1]);
#else
    void* library = dlopen(TAVO_API_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    auto init = reinterpret_cast<tInit>(dlsym(library, "TavoInit"));
    auto event = reinterpret_cast<tEvent>(dlsym(library, "TavoEvent"));
    if (!init || !event) return 4;
    return Play(init, event, argv[1]);
#endif
}
