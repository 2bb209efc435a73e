#pragma once
// vux::CrashMonitor: a guard file present while the program runs, telling the next start whether this run ended in
// order.

#include <string>

#include "core/FrameworkSingleton.h"

namespace vux {

// Writes the guard file at Start and deletes it at Stop. A guard file found
// at Start means that the previous run did not end in order. Main thread only.
class CrashMonitor : public FrameworkSingleton {
public:
    static CrashMonitor& Instance();

    // Does nothing while running. Logs "Crash monitor starting.", notes
    // whether the guard file exists, writes it (creating its folder) and logs
    // "Crash monitor started. Previous run crashed: " 1 or 0 ".". A guard
    // that cannot be written is left out silently.
    void Start();
    // Does nothing while stopped. Deletes the guard file and logs "Crash
    // monitor stopped."; a file that cannot be deleted is logged as a
    // warning. Clears both flags.
    void Stop();

    bool IsRunning() const { return m_running; }
    // The guard file existed at the last Start; read after the configuration load.
    bool PreviousRunCrashed() const { return m_previousRunCrashed; }

private:
    friend class SingletonHolderT<CrashMonitor>;
    CrashMonitor() = default;

    bool m_running = false;
    bool m_previousRunCrashed = false;
};

// The application data storage's "ProgramData" folder + "/RunGuard".
std::wstring GetRunGuardPath();

} // namespace vux
