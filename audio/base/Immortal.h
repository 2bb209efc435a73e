#pragma once
// A process-wide object built on first use and never destroyed

#include <utility>

namespace Kest {

// Holds an object whose destructor never runs: what the runtime's tear-down
// at exit or at the library's unload still uses must outlive every other
// static, whatever order the exit destroys them in.
template <typename T>
class tImmortal {
public:
    template <typename... tArgs>
    explicit tImmortal(tArgs&&... args) : m_value(std::forward<tArgs>(args)...) {}
    ~tImmortal() {}
    tImmortal(const tImmortal&) = delete;
    tImmortal& operator=(const tImmortal&) = delete;

    T& Get() { return m_value; }

private:
    union {
        T m_value;
    };
};

} // namespace Kest
