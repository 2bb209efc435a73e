// The process-wide debug mode flag
#include "core/Debug.h"

namespace vux {
namespace {

bool g_debugMode = false;

} // namespace

bool IsDebugMode() { return g_debugMode; }

void SetDebugMode(bool enabled) { g_debugMode = enabled; }

} // namespace vux
