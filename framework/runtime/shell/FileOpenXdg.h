#pragma once
// FileOpenXdg: FileOpen through the desktop's opener (xdg-open), never blocking the frame loop.

#include <chrono>
#include <string>
#include <vector>

#include "core/FrameworkSingleton.h"
#include "runtime/shell/ChildProcess.h"
#include "runtime/shell/FileOpen.h"

namespace vux::impl {

// Starts the opener with the path or address as its only argument. The
// opener's failures come back as its exit status within a short window;
// an opener still running after it (some start the program in its place)
// counts as success and is reaped, without waiting, on every later call
// and at destruction. The owner window is not used.
class FileOpenXdg : public FrameworkSingleton, public FileOpen {
public:
    static constexpr const char* kDefaultTool = "xdg-open";
    static constexpr std::chrono::milliseconds kDefaultPollWindow{1500};

    FileOpenXdg();
    // `tool`: a program name looked up on PATH, or a path.
    explicit FileOpenXdg(std::string tool);
    ~FileOpenXdg() override;

    void OpenFile(const std::wstring& path, Window* owner) override;
    void OpenFolder(const std::wstring& path, Window* owner) override;
    void OpenUrl(const std::wstring& pathOrUrl, Window* owner) override;

    // How long a call waits for the opener's verdict.
    void SetPollWindow(std::chrono::milliseconds window) { m_pollWindow = window; }
    std::chrono::milliseconds GetPollWindow() const { return m_pollWindow; }

    // The folder OpenFolder shows for `path`: the part before its last "/"
    // or "\"; the root when the path starts with its only separator; "."
    // (the current folder) for a bare name.
    static std::wstring FolderOf(const std::wstring& path);

private:
    void Run(const std::string& argument);
    void ReapFinished();

    std::string m_tool;
    std::chrono::milliseconds m_pollWindow = kDefaultPollWindow;
    std::vector<ChildProcess> m_pending;
};

} // namespace vux::impl
