// The crash monitor: writing and deleting the run's guard file
#include "runtime/crash/CrashMonitor.h"

#include <fstream>

#include "core/ApplicationDataStorage.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Log.h"

namespace vux {
namespace {

// Never read back: only the file's existence counts.
constexpr char kGuardText[] = "If you see this file then program is either running or stopped incorrectly.";

// Everything before the last "/" or "\"; empty without one.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t last = path.find_last_of(L"/\\");
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last);
}

} // namespace

CrashMonitor& CrashMonitor::Instance() { return SingletonHolderT<CrashMonitor>::Instance(); }

void CrashMonitor::Start() {
    if (m_running) return;
    m_running = true;
    Log(LogInfo) << "Crash monitor starting.";
    const std::wstring path = GetRunGuardPath();
    FileSystem& fileSystem = FileSystem::Instance();
    m_previousRunCrashed = fileSystem.Exists(path);
    const std::wstring folder = FolderOf(path);
    try {
        if (!folder.empty()) fileSystem.CreateDirectories(folder);
    } catch (const Exception&) {
        // Then the guard cannot be opened either and is left out, like any
        // guard that cannot be written: a missing guard must not stop the run.
    }
    // Written plainly: it holds no data worth a safe replacement.
    std::ofstream guard(WideToUtf8(path), std::ios::out | std::ios::trunc | std::ios::binary);
    guard << kGuardText;
    Log(LogInfo) << "Crash monitor started. Previous run crashed: " << (m_previousRunCrashed ? 1 : 0) << ".";
}

void CrashMonitor::Stop() {
    if (!m_running) return;
    m_running = false;
    m_previousRunCrashed = false;
    try {
        FileSystem::Instance().RemoveFile(GetRunGuardPath());
        Log(LogInfo) << "Crash monitor stopped.";
    } catch (const Exception& error) {
        Log(LogWarning) << "Crash monitor stopped, but guard file not deleted."
                        << " Error: " << error.GetMessage();
    }
}

std::wstring GetRunGuardPath() { return ApplicationDataStorage::Instance().GetPath(L"ProgramData") + L"/RunGuard"; }

} // namespace vux
