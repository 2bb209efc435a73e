#pragma once
// Turns SDL events into the neutral window messages the window understands.

#include <SDL2/SDL.h>

#include <vector>

#include "display/window/WindowMessage.h"

namespace vux::impl {

// The messages one SDL event stands for, in the order the window should see
// them (focus gain: activation, then keyboard focus, then the cursor). Text
// input gives one Char message per code point. `window` is the SDL window
// the event concerns, null when none (then `messages` stays empty).
void TranslateSdlEvent(const SDL_Event& event, SDL_Window* window, std::vector<WindowMessage>& messages);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const char* text);

} // namespace vux::impl
