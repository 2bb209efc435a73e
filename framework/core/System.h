#pragma once
// The framework's clock and its description of the machine.

#include <cmath>
#include <string>

namespace vux {

class System {
public:
    virtual ~System() = default;

    // Seconds since the service was created, in whole milliseconds; never
    // decreases.
    virtual double GetTime() = 0;
    // Sleeps trunc(seconds × 1000) milliseconds; 0 milliseconds still gives
    // the processor away; 0 or less returns at once.
    virtual void Sleep(double seconds) = 0;
    // One line on the operating system, for the log.
    virtual std::wstring GetOperatingSystemInfo() = 0;
    // One line on processors and memory, for the log.
    virtual std::wstring GetHardwareInfo() = 0;

    // The singleton of the platform's implementation.
    static System& Instance();

    // Seconds from one clock time to a later one, taken back to whole milliseconds: the
    // difference of two times in seconds carries their rounding, which grows with the uptime.
    static double Between(double from, double to) { return std::round((to - from) * 1000.0) / 1000.0; }
};

} // namespace vux
