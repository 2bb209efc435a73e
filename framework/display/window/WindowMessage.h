#pragma once
// The neutral window message: what the system tells a window, without SDL types.

#include "display/window/Window.h"

namespace vux::impl {

enum class WindowMessageKind {
    None,
    // The client area was resized or minimised (SizeKind, Width, Height).
    Size,
    // Activation changed (Activation, Minimized).
    Activate,
    Paint,
    // The user asked to close the window.
    Close,
    // The cursor shape is wanted for the client area.
    SetCursor,
    // The user asked to maximise the window.
    Maximize,
    EnterSizeMove,
    ExitSizeMove,
    SetFocus,
    KillFocus,
    // Scancode (an SDL scancode), Repeat.
    KeyDown,
    KeyUp,
    // One typed code point.
    Char,
    // X, Y, ButtonStates.
    MouseMove,
    // Button, X, Y, ButtonStates.
    MouseButtonDown,
    MouseButtonUp,
    MouseLeave,
    // Anything else the translation has no use for (wheel, extra buttons).
    Other,
};

enum class WindowSizeKind { Restored, Minimized, Maximized };

enum class WindowActivation { Inactive, Active, ClickActive };

// Bits of WindowMessage::ButtonStates.
enum MouseButtonStateBits : unsigned {
    MouseStateLeft = 1u,
    MouseStateMiddle = 2u,
    MouseStateRight = 4u,
};

struct WindowMessage {
    WindowHandle Window = nullptr;
    WindowMessageKind Kind = WindowMessageKind::None;

    WindowSizeKind SizeKind = WindowSizeKind::Restored;
    int Width = 0;
    int Height = 0;

    WindowActivation Activation = WindowActivation::Inactive;
    bool Minimized = false;

    int Scancode = 0;
    bool Repeat = false;
    char32_t Character = 0;

    // Client-area pixels.
    int X = 0;
    int Y = 0;
    int Button = 0;
    // The real button states when the message was made.
    unsigned ButtonStates = 0;

    // Set by a handler that answered the message.
    long Result = 0;
};

} // namespace vux::impl
