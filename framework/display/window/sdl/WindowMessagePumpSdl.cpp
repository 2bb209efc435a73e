// The message pump over the SDL event queue.
#include "display/window/WindowMessagePump.h"

#include "display/window/sdl/DisplaySystemSdl.h"

namespace vux {

void PumpWindowMessages(bool& waitFlag, bool allowWait) {
    impl::DisplaySystemSdl& system = impl::DisplaySystemSdl::Instance();
    for (;;) {
        SDL_Event event;
        if (waitFlag && allowWait) {
            if (SDL_WaitEvent(&event) == 0) return;
        } else if (SDL_PollEvent(&event) == 0) {
            return;
        }
        system.DispatchEvent(event);
    }
}

} // namespace vux
