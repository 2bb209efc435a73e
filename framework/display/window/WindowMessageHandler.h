#pragma once
// How the message pump reaches the object behind a native window.

#include "display/window/WindowMessage.h"

namespace vux::impl {

class WindowMessageHandler {
public:
    virtual ~WindowMessageHandler() = default;

    // The native window the handler now stands behind; null when it is gone.
    virtual void Attach(WindowHandle handle) = 0;
    // True when the message was handled and the system should do nothing more.
    virtual bool HandleMessage(WindowMessage& message) = 0;
};

} // namespace vux::impl
