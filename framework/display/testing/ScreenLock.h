#pragma once
// Keeps tests that show windows on the shared test screen from overlapping each other.

#include <string>

namespace vux::test {

// Suites run in parallel under one Xvfb: a test that shows a real window or
// captures the screen holds this lock (one per X display, across processes)
// for as long as its windows exist, so no other window covers what it looks at.
class ScreenLock {
public:
    ScreenLock();
    ~ScreenLock();
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    bool IsHeld() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

} // namespace vux::test
