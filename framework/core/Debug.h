#pragma once
// The process-wide debug mode, set from the command line at start

namespace vux {

// The process-wide debug mode, set from the command line at start.
bool IsDebugMode();
void SetDebugMode(bool enabled);

} // namespace vux
