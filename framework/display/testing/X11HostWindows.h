#pragma once
// vux::test::X11HostWindows: a host's top-level X window with one child, made straight through Xlib.

namespace vux::test {

// Keeps Xlib's macros out of the tests. Ids are X window ids (0 for none).
class X11HostWindows {
public:
    // A mapped 400 × 300 top-level window with a mapped child of the given size at (10, 10).
    X11HostWindows(int childWidth, int childHeight);
    ~X11HostWindows();
    X11HostWindows(const X11HostWindows&) = delete;
    X11HostWindows& operator=(const X11HostWindows&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    unsigned long GetParent() const { return m_parent; }
    unsigned long GetChild() const { return m_child; }
    // Resizes the child as its host would, and waits for the server.
    void ResizeChild(int width, int height);

private:
    void* m_display = nullptr;
    unsigned long m_parent = 0;
    unsigned long m_child = 0;
};

} // namespace vux::test
