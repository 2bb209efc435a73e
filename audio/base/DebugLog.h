#pragma once
// The runtime's debug log: lines for the developer (output underruns), never shown to the player.

#include <functional>
#include <string>

namespace Kest {

// Formats one line (at most 1024 bytes) and hands it to the installed handler,
// or writes it to standard error when there is none. May be called on any
// thread, also while the audio lock is held.
void WriteDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

using tDebugLogHandler = std::function<void(const std::string& line)>;

// Installs a handler and returns the previous one; an empty handler removes it.
tDebugLogHandler SetDebugLogHandler(tDebugLogHandler handler);

} // namespace Kest
