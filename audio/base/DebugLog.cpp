// The runtime's debug log: formatting and the replaceable handler.
#include "base/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Kest {

namespace {

// A function-local static built on first use, so a line logged while another static is being
// constructed still finds a live mutex.
std::mutex& HandlerMutex() {
    static std::mutex sMutex;
    return sMutex;
}

tDebugLogHandler& Handler() {
    static tDebugLogHandler sHandler;
    return sHandler;
}

} // namespace

void WriteDebugLog(const char* format, ...) {
    char buffer[1024];
    buffer[0] = '\0';
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    // Copied under the lock and called after it is released, so a handler can itself log or
    // replace the handler without deadlocking.
    tDebugLogHandler handler;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        handler = Handler();
    }
    if (handler) {
        handler(buffer);
    } else {
        // With no handler installed, the line goes to standard error and is flushed at once
        // instead of waiting in the stream's buffer.
        std::fprintf(stderr, "TAVO debug: %s\n", buffer);
        std::fflush(stderr);
    }
}

tDebugLogHandler SetDebugLogHandler(tDebugLogHandler handler) {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    tDebugLogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

} // namespace Kest
