// A cross-process lock file per X display.
#include "display/testing/ScreenLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace vux::test {
namespace {

std::string LockPath() {
    const char* display = std::getenv("DISPLAY");
    // Processes started without DISPLAY all share the lock named "none".
    std::string name = display ? display : "none";
    for (char& c : name) {
        // Separators are replaced so the display name fits in one file name: ":1.0" becomes
        // "_1_0".
        if (c == '/' || c == ':' || c == '.') c = '_';
    }
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR falls back to /tmp, just as an unset one does.
    return std::string(folder && *folder ? folder : "/tmp") + "/bayvane-screen-" + name + ".lock";
}

} // namespace

ScreenLock::ScreenLock() {
    m_descriptor = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Blocks until no other process holds the lock; if locking fails, the file is closed and
    // IsHeld reports false.
    if (m_descriptor >= 0 && ::flock(m_descriptor, LOCK_EX) != 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

ScreenLock::~ScreenLock() {
    if (m_descriptor >= 0) {
        ::flock(m_descriptor, LOCK_UN);
        ::close(m_descriptor);
    }
}

} // namespace vux::test
