#pragma once
// The runtime's only user-visible error channel: framework messages and their handler

#include <functional>
#include <string>

namespace Kest {

// The runtime's only user-visible error channel. The text, formatted into at
// most 1024 bytes, goes to standard error and to the installed handler.
// Never pass data (a patch name, a path) as the format: use "%s".
void ShowFrameworkMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline constexpr const char* kFrameworkMessageTitle = "Kest Framework Message";

// Receives every message after formatting. Called on the thread that raised the
// message, possibly while the audio lock is held: it must not block on the user.
using tFrameworkMessageHandler = std::function<void(const std::string& text)>;

// Installs a handler and returns the previous one; an empty handler removes it.
tFrameworkMessageHandler SetFrameworkMessageHandler(tFrameworkMessageHandler handler);

// Whether messages are also written to standard error (on by default).
void SetFrameworkMessageToStderr(bool enabled);

} // namespace Kest
