#pragma once
// The exit codes that the desktop's tools (xdg-open, xdg-email) share.

namespace vux::impl {

enum XdgExitCode : int {
    XdgSucceeded = 0,
    XdgSyntaxError = 1,
    XdgFileMissing = 2,
    XdgToolMissing = 3,
    XdgActionFailed = 4,
    XdgNoPermission = 5,
};

} // namespace vux::impl
