#pragma once
// The recording stand-in of libTavoAPI.so: the same four entry points, and a
// list of the calls they received, one text per call.

#include <string>
#include <vector>

#if defined(TAVO_API_BUILD)
#define FAKE_TAVO_API __attribute__((visibility("default")))
#else
#define FAKE_TAVO_API
#endif

namespace vux::test {

// Calls read as "TavoInit <folder> <window or null>", "TavoEvent <name>",
// "TavoEvent <name>( <value> )" and "TavoShutdown".
struct FAKE_TAVO_API FakeTavoApi {
    static std::vector<std::string>& Calls();
    static void Clear() { Calls().clear(); }
    // The names of the events sent since the last call (parameter events with their value), then no calls.
    static std::vector<std::string> TakeEvents();
    // The events whose one double the fake reads; a variadic call cannot
    // tell. The three volume parameters are always read.
    static void AddParameterEvent(const std::string& name);
    // The window argument of the last TavoInit.
    static void* LastWindow();
};

} // namespace vux::test
