// Raising framework messages: formatting, standard error and the installed handler
#include "base/FrameworkMessage.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Kest {

namespace {

// Counts the terminating zero: vsnprintf cuts longer text, so a message carries at most 1023
// characters.
constexpr std::size_t kMessageCapacity = 1024;

std::mutex& HandlerMutex() {
    static std::mutex sMutex;
    return sMutex;
}

tFrameworkMessageHandler& Handler() {
    static tFrameworkMessageHandler sHandler;
    return sHandler;
}

// Read and written with relaxed ordering, since it is a lone flag that guards no other data.
std::atomic<bool> gToStderr{true};

} // namespace

void ShowFrameworkMessage(const char* format, ...) {
    char buffer[kMessageCapacity];
    buffer[0] = '\0';
    // A null format leaves the buffer empty, and the empty message still reaches standard error
    // and the handler.
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
    }
    const std::string text(buffer);

    if (gToStderr.load(std::memory_order_relaxed)) {
        // A newline is added only when the text lacks one, so "done\n" and "done" print the same
        // line.
        std::fprintf(stderr, "%s: %s%s", kFrameworkMessageTitle, buffer,
                     (!text.empty() && text.back() == '\n') ? "" : "\n");
        std::fflush(stderr);
    }

    tFrameworkMessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        handler = Handler();
    }
    // Called outside the mutex so that a handler may raise a message itself.
    if (handler) handler(text);
}

tFrameworkMessageHandler SetFrameworkMessageHandler(tFrameworkMessageHandler handler) {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    // Moving the old handler out before the new one is assigned hands the caller back the exact
    // object it replaces.
    tFrameworkMessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void SetFrameworkMessageToStderr(bool enabled) { gToStderr.store(enabled, std::memory_order_relaxed); }

} // namespace Kest
