#pragma once
// vux::AlienWindow: a vux::Window standing in front of a child window that another program part created.

#include "display/window/Window.h"

namespace vux {

// Made by the desktop (Desktop::CreateAlienWindow). Its mode follows the
// foreign window's client area; it cannot change size or mode itself.
class AlienWindow : public Window {};

} // namespace vux
