#pragma once
// What a mouse event carries: the point, and the topmost draw stamp claimed there.

#include <string>

#include "display/window/DrawStamp.h"

namespace vux {

struct MousePoint {
    int X = 0;
    int Y = 0;

    friend constexpr bool operator==(const MousePoint&, const MousePoint&) = default;
};

struct MouseOverInfo {
    // The queried point in client-area pixels.
    int X = 0;
    int Y = 0;
    // The greatest stamp claimed so far; all zero while nobody claimed.
    DrawStamp Stamp{};
    // Who holds Stamp, for logs; empty while nobody claimed.
    std::wstring Claimant;

    // Keeps the greater stamp; an equal stamp keeps the first claimant.
    void Claim(const DrawStamp& stamp, const std::wstring& claimant = {}) {
        if (Stamp < stamp) {
            Stamp = stamp;
            Claimant = claimant;
        }
    }
    static void Claim(MouseOverInfo& info, const DrawStamp& stamp) { info.Claim(stamp); }
};

// Buttons: 0 left, 1 middle, 2 right.
enum MouseButton : int {
    MouseButtonLeft = 0,
    MouseButtonMiddle = 1,
    MouseButtonRight = 2,
    MouseButtonCount = 3,
};

struct MouseButtonEvent {
    int Button = MouseButtonLeft;
    MouseOverInfo Info;
};

// "Left", "Middle", "Right"; empty for any other number.
std::wstring GetMouseButtonName(int button);

} // namespace vux
