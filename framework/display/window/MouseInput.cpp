// Mouse state, enter/leave bookkeeping and the mouse-over query.
#include "display/window/MouseInput.h"

namespace vux {
namespace {

// Guards indexing into Buttons, which tracks only 0..2, so OnButtonDown and OnButtonUp drop any
// other button number.
bool IsButton(int button) { return button >= 0 && button < MouseButtonCount; }

} // namespace

std::wstring GetMouseButtonName(int button) {
    switch (button) {
    case MouseButtonLeft:
        return L"Left";
    case MouseButtonMiddle:
        return L"Middle";
    case MouseButtonRight:
        return L"Right";
    default:
        return L"";
    }
}

// The relay is registered on construction and removed on destruction, so it stays subscribed
// exactly as long as the input exists.
MouseInput::MouseInput() { AddEventSink(&m_relay); }

MouseInput::~MouseInput() { RemoveEventSink(&m_relay); }

// Starts with no stamp and lets every listener claim. Since Claim keeps the greater stamp, the
// returned Stamp does not depend on listener order; only the Claimant of equal stamps does.
MouseOverInfo MouseInput::Query(const MousePoint& point) {
    MouseOverInfo info;
    info.X = point.X;
    info.Y = point.Y;
    FireEvent(&MouseInputEventSink::MouseOverQuery, *this, info);
    return info;
}

DrawStamp MouseInput::QueryMouseOver(const MousePoint& point) { return Query(point).Stamp; }

void MouseInput::SetPosition(int x, int y) {
    // Delta is measured from the previous position: moving from (10,20) to (15,18) gives (5,-2).
    // On an enter it spans the whole time outside.
    Delta = MousePoint{x - Position.X, y - Position.Y};
    Position = MousePoint{x, y};
}

void MouseInput::OnEnter(const bool (&buttons)[MouseButtonCount], int x, int y) {
    // A second enter without a leave is ignored, so button reconciliation and the Enter event
    // happen once per stay.
    if (Inside) return;
    Inside = true;
    // Buttons pressed or released while outside are reported first, at the
    // old position, so that listeners never see an unmatched release.
    for (int button = 0; button < MouseButtonCount; ++button) {
        if (Buttons[button] == buttons[button]) continue;
        if (buttons[button])
            OnButtonDown(button);
        else
            OnButtonUp(button);
    }
    SetPosition(x, y);
    const MouseOverInfo info = Query(Position);
    FireEvent(&MouseInputEventSink::Enter, *this, info);
}

void MouseInput::OnMove(int x, int y) {
    // Moves while outside, and moves to the same point, fire nothing, not even the mouse-over
    // query.
    if (!Inside || (Position.X == x && Position.Y == y)) return;
    SetPosition(x, y);
    const MouseOverInfo info = Query(Position);
    FireEvent(&MouseInputEventSink::Move, *this, info);
}

void MouseInput::OnButtonDown(int button) {
    // A down for a button already pressed is dropped, so listeners see down and up strictly
    // alternating for each button.
    if (!Inside || !IsButton(button) || Buttons[button]) return;
    Buttons[button] = true;
    // The query runs before the event is fired, so listeners receive whatever lies under the
    // current position.
    const MouseButtonEvent event{button, Query(Position)};
    FireEvent(&MouseInputEventSink::ButtonDown, *this, event);
}

void MouseInput::OnButtonUp(int button) {
    if (!Inside || !IsButton(button) || !Buttons[button]) return;
    Buttons[button] = false;
    const MouseButtonEvent event{button, Query(Position)};
    FireEvent(&MouseInputEventSink::ButtonUp, *this, event);
}

void MouseInput::OnLeave() {
    if (!Inside) return;
    Inside = false;
    FireEvent(&MouseInputEventSink::Leave, *this);
}

} // namespace vux
