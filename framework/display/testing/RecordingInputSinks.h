/*
 * Test doubles for the keyboard, mouse and window sink interfaces. Each callback is turned into
 * one short text line and appended to a public Events vector, in call order, so a test can compare
 * the whole sequence with an expected list of strings. Each sink keeps its own vector and nothing
 * clears it here, so a test empties Events itself between checks. Mouse positions are formatted by
 * one private helper, and mouse-over queries are recorded only when RecordQueries is set.
 */
#pragma once
// Sinks that write every keyboard, mouse or window event they get as one line of text.

#include <string>
#include <vector>

#include "display/window/KeyboardInputEventSink.h"
#include "display/window/MouseInputEventFilter.h"
#include "display/window/MouseInputEventSink.h"
#include "display/window/WindowEventSink.h"

namespace vux::test {

// "down 48", "up 93", "char 97".
class RecordingKeyboardSink : public KeyboardInputEventSink {
public:
    std::vector<std::string> Events;

    void KeyDown(KeyboardInput&, int code) override { Events.push_back("down " + std::to_string(code)); }
    void KeyUp(KeyboardInput&, int code) override { Events.push_back("up " + std::to_string(code)); }
    void Char(KeyboardInput&, wchar_t character) override {
        // The wide character is written as its numeric code rather than as text, so 'a' records
        // "char 97" and any character fits in a narrow string.
        Events.push_back("char " + std::to_string(static_cast<long>(character)));
    }
};

// "down 2 @10,20", "up 0 @5,5", "move @3,4", "enter @1,2", "leave", "query @1,2".
class RecordingMouseSink : public MouseInputEventSink {
public:
    std::vector<std::string> Events;
    // Off by default, so a test that only checks clicks and moves does not see query lines mixed
    // into Events.
    bool RecordQueries = false;

    void ButtonDown(MouseInput&, const MouseButtonEvent& event) override {
        Events.push_back("down " + std::to_string(event.Button) + At(event.Info));
    }
    void ButtonUp(MouseInput&, const MouseButtonEvent& event) override {
        Events.push_back("up " + std::to_string(event.Button) + At(event.Info));
    }
    void Move(MouseInput&, const MouseOverInfo& info) override { Events.push_back("move" + At(info)); }
    void Enter(MouseInput&, const MouseOverInfo& info) override { Events.push_back("enter" + At(info)); }
    void Leave(MouseInput&) override { Events.push_back("leave"); }
    void MouseOverQuery(MouseInput&, MouseOverInfo& info) override {
        // The info is only read here, never filled in, so the query answer is whatever the caller
        // already put there.
        if (RecordQueries) Events.push_back("query" + At(info));
    }

private:
    // Shared suffix with a leading space: "move" + At for X 3 and Y 4 gives "move @3,4".
    static std::string At(const MouseOverInfo& info) {
        return " @" + std::to_string(info.X) + "," + std::to_string(info.Y);
    }
};

// "changed 3", "title", "close", "maximize", "activity", "paint".
class RecordingWindowSink : public WindowEventSink {
public:
    std::vector<std::string> Events;

    void OnWindowChanged(Window&, int flags) override { Events.push_back("changed " + std::to_string(flags)); }
    void OnTitleChanged(Window&) override { Events.push_back("title"); }
    void OnCloseRequested(Window&) override { Events.push_back("close"); }
    void OnMaximizeRequested(Window&) override { Events.push_back("maximize"); }
    void OnActivityChanged(Window&) override { Events.push_back("activity"); }
    void OnPaint(Window&) override { Events.push_back("paint"); }
};

} // namespace vux::test
