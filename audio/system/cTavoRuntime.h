#pragma once
// The process state behind the exported functions: start-up, shut-down and event dispatch

#include <cstdarg>
#include <cstddef>

namespace Kest {

// The process state behind the four exported functions: the order in which
// the runtime is built and taken down, and the dispatch of event names.
class cTavoRuntime {
public:
    // Init, Shutdown and the events may come from different threads: an event
    // waits for a start-up or shut-down under way and never sees a runtime
    // half built or half taken down.
    static void Init(const char* dataFolder, void* window);
    static void Shutdown();

    // Plays the named patch after storing up to `count` values as its event
    // arguments. A patch that takes more arguments than given keeps its
    // earlier values for the rest.
    static void EventV(const char* name, std::size_t count, const double* values);
    // The variadic form reads exactly as many doubles as the named patch takes
    // arguments: the caller must have passed them, nothing else can tell.
    static void EventVa(const char* name, va_list values);

    static bool IsInitialised();
    // Takes down whatever is left, a partly built runtime included; for the
    // library's unload. Does nothing when the runtime was never used, or once
    // the process exit has begun (its own tear-down stops the output).
    static void Unload();

private:
    // Shutdown's work, with the start-up and shut-down lock already held.
    static void ShutdownLocked();
};

} // namespace Kest
