#pragma once
// The exception message box on SDL.

namespace vux::impl {

// Makes vux::ShowMessageBox show a real error box. Never shown while
// headless or on a video driver with no screen: the core then writes the
// message to standard error and the log instead.
void InstallMessageBoxSdl();

} // namespace vux::impl
