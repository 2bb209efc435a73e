#pragma once
// Finds a program's top-level window on the X server by its title and process, where it lies, and asks it to close.

#include <string>

namespace Tidewell::test {

// Keeps Xlib's macros out of the tests. Nothing works without an X server (IsOpen false).
class X11ProgramWindow {
public:
    X11ProgramWindow();
    ~X11ProgramWindow();
    X11ProgramWindow(const X11ProgramWindow&) = delete;
    X11ProgramWindow& operator=(const X11ProgramWindow&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // A mapped window whose title starts with `title` and, when `pid` is not 0, that the process `pid` made (its
    // _NET_WM_PID): other programs' windows of the same title, as suites running beside it show, are passed by.
    // False while there is none.
    bool Find(const std::string& title, long pid = 0);
    // The window's client area on the screen.
    bool GetScreenRect(int& left, int& top, int& width, int& height);
    // What the close button of the window's frame sends.
    bool RequestClose();

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
};

} // namespace Tidewell::test
