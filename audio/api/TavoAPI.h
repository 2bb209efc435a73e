#pragma once
// The whole outside surface of libTavoAPI.so. Narrow strings are UTF-8.

#if defined(TAVO_API_BUILD)
#define TAVO_API __attribute__((visibility("default")))
#else
#define TAVO_API
#endif

extern "C" {

// Builds and starts the runtime on the data folder ("/", "\" or no separator
// at its end); does nothing while it runs.
TAVO_API void TavoInit(const char* dataFolder, void* window);
// Stops and destroys the runtime; always closes the archives and forgets the names.
TAVO_API void TavoShutdown();
// Plays the patch of that name, passing one double per event parameter;
// "Pause" and "Unpause" stop and restart the output.
TAVO_API void TavoEvent(const char* name, ...);
TAVO_API void TavoEvent_F(const char* name, float value);
}
