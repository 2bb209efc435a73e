// SDL event to neutral window message mapping.
#include "display/window/sdl/SdlEventAdapter.h"

#include <cstring>
#include <string>

namespace vux::impl {
namespace {

// SDL's current button state, masked to the left, middle and right bits; any other button bits are
// dropped.
unsigned CurrentButtonStates() {
    return static_cast<unsigned>(SDL_GetMouseState(nullptr, nullptr)) &
           (MouseStateLeft | MouseStateMiddle | MouseStateRight);
}

// Every field other than the window and the kind keeps the default of WindowMessage.
WindowMessage Make(SDL_Window* window, WindowMessageKind kind) {
    WindowMessage message;
    message.Window = window;
    message.Kind = kind;
    return message;
}

// Window events not listed in this switch, such as moves, give no message at all.
void TranslateWindowEvent(const SDL_WindowEvent& event, SDL_Window* window, std::vector<WindowMessage>& messages) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
        messages.push_back(Make(window, WindowMessageKind::Paint));
        break;
    // SIZE_CHANGED carries the new client size in data1 and data2.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        WindowMessage message = Make(window, WindowMessageKind::Size);
        message.SizeKind = WindowSizeKind::Restored;
        message.Width = event.data1;
        message.Height = event.data2;
        messages.push_back(message);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED: {
        WindowMessage message = Make(window, WindowMessageKind::Size);
        message.SizeKind = WindowSizeKind::Minimized;
        messages.push_back(message);
        break;
    }
    // RESTORED carries no size, so it is asked of the window at translation time.
    case SDL_WINDOWEVENT_RESTORED: {
        WindowMessage message = Make(window, WindowMessageKind::Size);
        message.SizeKind = WindowSizeKind::Restored;
        SDL_GetWindowSize(window, &message.Width, &message.Height);
        messages.push_back(message);
        break;
    }
    case SDL_WINDOWEVENT_MAXIMIZED:
        // SDL cannot refuse a maximise; the pump undoes it, the window only
        // reports the request.
        messages.push_back(Make(window, WindowMessageKind::Maximize));
        break;
    // Entering the window gives a SetCursor, so the window can set cursor visibility as the
    // pointer arrives.
    case SDL_WINDOWEVENT_ENTER:
        messages.push_back(Make(window, WindowMessageKind::SetCursor));
        break;
    case SDL_WINDOWEVENT_LEAVE:
        messages.push_back(Make(window, WindowMessageKind::MouseLeave));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        WindowMessage activate = Make(window, WindowMessageKind::Activate);
        activate.Activation = WindowActivation::Active;
        // Read from the window's flags at translation time. WindowSdl ignores an Active activation
        // on a minimized window.
        activate.Minimized = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
        messages.push_back(activate);
        messages.push_back(Make(window, WindowMessageKind::SetFocus));
        messages.push_back(Make(window, WindowMessageKind::SetCursor));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        WindowMessage activate = Make(window, WindowMessageKind::Activate);
        activate.Activation = WindowActivation::Inactive;
        messages.push_back(activate);
        messages.push_back(Make(window, WindowMessageKind::KillFocus));
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        messages.push_back(Make(window, WindowMessageKind::Close));
        break;
    default:
        break;
    }
}

} // namespace

// The lead byte sets how many continuation bytes follow, and each one adds six bits. Example: C3
// A9 has a lead C3, so one extra byte and 3 is kept; A9 adds 29, giving (3 << 6) | 0x29 = U+00E9.
std::u32string DecodeUtf8(const char* text) {
    std::u32string result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // The text must be null-terminated; decoding stops at the first zero byte.
    const std::size_t length = std::strlen(text);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char lead = bytes[i];
        int extra = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            value = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            value = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            value = lead & 0x07u;
        } else {
            // A stray continuation byte, or a lead of F8 or above, gives one U+FFFD for that
            // single byte.
            result.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            // A sequence cut short by the end of the text, or by a byte that is not a
            // continuation, replaces only its lead byte. Decoding then resumes at the next byte,
            // so E2 41 gives U+FFFD then 'A'.
            if (at >= length || (bytes[at] & 0xC0) != 0x80)
                valid = false;
            else
                value = (value << 6) | (bytes[at] & 0x3Fu);
        }
        if (!valid) {
            result.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        result.push_back(value);
        // Skips the whole sequence, lead byte included.
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

void TranslateSdlEvent(const SDL_Event& event, SDL_Window* window, std::vector<WindowMessage>& messages) {
    // With no window the event concerns no one and nothing is appended.
    if (window == nullptr) return;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window, window, messages);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        WindowMessage message =
            Make(window, event.type == SDL_KEYDOWN ? WindowMessageKind::KeyDown : WindowMessageKind::KeyUp);
        // The scancode gives the physical key position, independent of keyboard layout.
        message.Scancode = static_cast<int>(event.key.keysym.scancode);
        // Set for key-downs produced by auto-repeat.
        message.Repeat = event.key.repeat != 0;
        messages.push_back(message);
        break;
    }
    case SDL_TEXTINPUT:
        // Example: the text "hé" gives two Char messages, 'h' then U+00E9.
        for (char32_t character : DecodeUtf8(event.text.text)) {
            WindowMessage message = Make(window, WindowMessageKind::Char);
            message.Character = character;
            messages.push_back(message);
        }
        break;
    case SDL_MOUSEMOTION: {
        WindowMessage message = Make(window, WindowMessageKind::MouseMove);
        message.X = event.motion.x;
        message.Y = event.motion.y;
        // This event carries its own button state, masked to the same three buttons.
        message.ButtonStates =
            static_cast<unsigned>(event.motion.state) & (MouseStateLeft | MouseStateMiddle | MouseStateRight);
        messages.push_back(message);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        WindowMessage message =
            Make(window, down ? WindowMessageKind::MouseButtonDown : WindowMessageKind::MouseButtonUp);
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            message.Button = 0;
            break;
        case SDL_BUTTON_MIDDLE:
            message.Button = 1;
            break;
        case SDL_BUTTON_RIGHT:
            message.Button = 2;
            break;
        default:
            // Extra buttons are not the game's.
            message.Kind = WindowMessageKind::Other;
            break;
        }
        message.X = event.button.x;
        message.Y = event.button.y;
        // Taken from SDL's state when the event is translated, not from the event itself.
        message.ButtonStates = CurrentButtonStates();
        messages.push_back(message);
        break;
    }
    default:
        break;
    }
}

} // namespace vux::impl
