// Deciding whether the run is headless, from BAYVANE_HEADLESS or the lack of a display
#include "core/Headless.h"

#include <cstdlib>
#include <cstring>

namespace vux {
namespace {

bool IsSetAndNotEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

bool IsHeadless() {
    if (const char* flag = std::getenv("BAYVANE_HEADLESS")) return std::strcmp(flag, "0") != 0;
    return !IsSetAndNotEmpty("DISPLAY") && !IsSetAndNotEmpty("WAYLAND_DISPLAY");
}

} // namespace vux
