#pragma once
// Turns window messages into calls on the window's keyboard and mouse inputs.

#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/WindowMessage.h"

namespace vux::impl {

// Both answer false always: the system keeps its own handling of every
// keyboard and mouse message.
bool TranslateKeyboardMessage(const WindowMessage& message, KeyboardInput& keyboard);
// `leaveTracking` is the window's flag: leave notification requested.
bool TranslateMouseMessage(const WindowMessage& message, MouseInput& mouse, bool& leaveTracking);

} // namespace vux::impl
