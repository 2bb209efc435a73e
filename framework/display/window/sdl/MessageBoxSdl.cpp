// The exception message box on SDL.
#include "display/window/sdl/MessageBoxSdl.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Headless.h"

namespace vux::impl {
namespace {

// Drivers without a screen would block forever on a box nobody sees.
bool HasScreenlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

int ShowBox(const std::wstring& caption, const std::wstring& text) {
    if (IsHeadless() || HasScreenlessDriver()) {
        // Passed to the core's own fallback: standard error and the log.
        ResetMessageBoxHook();
        const int answer = ShowMessageBox(caption, text);
        InstallMessageBoxSdl();
        return answer;
    }
    // No owner window: the box must show even when the window is gone.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, WideToUtf8(caption).c_str(), WideToUtf8(text).c_str(), nullptr);
    return MessageBoxOk;
}

} // namespace

void InstallMessageBoxSdl() { SetMessageBoxHook(&ShowBox, true); }

} // namespace vux::impl
