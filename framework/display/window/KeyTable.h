#pragma once
// The layout-independent key codes of physical keys, looked up by scancode.

namespace vux::impl {

// The key code of an SDL scancode, or -1 for keys that have none (F9 to
// F12, the lock keys, the system keys, ...).
int LookUpKeyCode(int scancode);

} // namespace vux::impl
