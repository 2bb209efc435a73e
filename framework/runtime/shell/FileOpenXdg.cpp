// Opening files, folders and addresses by starting xdg-open and reading its exit status
#include "runtime/shell/FileOpenXdg.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "runtime/shell/XdgExitCode.h"

namespace vux {

// The singleton is a FileOpenXdg with the default opener.
FileOpen& FileOpen::Instance() { return SingletonHolderT<impl::FileOpenXdg>::Instance(); }

namespace impl {

namespace {

constexpr const wchar_t* kFailed = L"Failed to process operation.";
constexpr const wchar_t* kFileNotFound = L"The specified file was not found.";
constexpr const wchar_t* kNoAssociation =
    L"There is no application associated with the given file name extension. This error will also be returned if "
    L"you attempt to print a file that is not printable.";

// Only the file-missing and tool-missing exit codes get texts of their own; every other code gives
// the general failure text.
const wchar_t* ExitMessage(int code) {
    switch (code) {
    case XdgFileMissing:
        return kFileNotFound;
    case XdgToolMissing:
        return kNoAssociation;
    default:
        return kFailed;
    }
}

bool StartsWithDash(const std::string& text) { return !text.empty() && text.front() == '-'; }

// A relative path that would read as an option, with "./" in front; any other text as it is.
std::string PathArgument(std::string path) { return StartsWithDash(path) ? "./" + path : path; }

// lstat does not follow a link, so a link whose target is gone still counts as existing.
bool PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

FileOpenXdg::FileOpenXdg() : FileOpenXdg(kDefaultTool) {}

FileOpenXdg::FileOpenXdg(std::string tool) : m_tool(std::move(tool)) {}

// Children still running remain in the list; each one's own destructor polls it once more.
FileOpenXdg::~FileOpenXdg() { ReapFinished(); }

void FileOpenXdg::OpenFile(const std::wstring& path, Window* owner) {
    (void)owner;
    Run(PathArgument(WideToUtf8(path)));
}

void FileOpenXdg::OpenFolder(const std::wstring& path, Window* owner) {
    (void)owner;
    // For "-x/doc.txt" FolderOf gives "-x", which reaches the opener as "./-x".
    Run(PathArgument(WideToUtf8(FolderOf(path))));
}

void FileOpenXdg::OpenUrl(const std::wstring& pathOrUrl, Window* owner) {
    (void)owner;
    std::string argument = WideToUtf8(pathOrUrl);
    // No address starts with "-" (a scheme starts with a letter), so such a
    // text is a relative path, or else an option smuggled in.
    if (StartsWithDash(argument)) {
        // Such a text is refused before anything is started, so no option ever reaches the opener.
        if (!PathExists(argument)) {
            Log(LogWarning) << L"Refused to open \"" << pathOrUrl << L"\": neither an address nor an existing path.";
            ThrowException(kFailed);
        }
        argument.insert(0, "./");
    }
    Run(argument);
}

// "a/b/c.txt" gives "a/b", "/c.txt" gives "/", "c.txt" gives ".", and "d\\e\\f" gives "d\\e".
std::wstring FileOpenXdg::FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"/\\");
    // A bare name lies in the current folder; the opener takes no empty argument.
    if (separator == std::wstring::npos) return L".";
    if (separator == 0) return L"/";
    return path.substr(0, separator);
}

// Reaping first keeps the pending list down to children still running. The opener sees its own
// name and then the one argument.
void FileOpenXdg::Run(const std::string& argument) {
    ReapFinished();
    ChildProcess child;
    if (const int error = child.Start(m_tool, {m_tool, argument}); error != 0) {
        Log(LogWarning) << L"Could not start " << WidenString(m_tool) << L"." << OsErrorText(error);
        // ENOENT from Start means the opener is not on PATH, and it is reported as having no
        // associated program.
        ThrowException(error == ENOENT ? kNoAssociation : kFailed);
    }
    const ChildStatus status = child.WaitFor(m_pollWindow);
    switch (status.state) {
    // Still running when the window ends: counted as success and kept, to be reaped by a later
    // call.
    case ChildState::Running:
        m_pending.push_back(std::move(child));
        return;
    case ChildState::Exited:
        if (status.value == XdgSucceeded) return;
        Log(LogWarning) << WidenString(m_tool) << L" ended with exit code " << status.value << L".";
        ThrowException(ExitMessage(status.value));
    case ChildState::Signalled:
        Log(LogWarning) << WidenString(m_tool) << L" was ended by signal " << status.value << L".";
        ThrowException(kFailed);
    case ChildState::NotStarted:
    case ChildState::Lost:
        break;
    }
    Log(LogWarning) << L"The exit status of " << WidenString(m_tool) << L" could not be read.";
    ThrowException(kFailed);
}

// Polls each pending child, then drops every one that is no longer running, whether it ended or
// its status was lost.
void FileOpenXdg::ReapFinished() {
    for (ChildProcess& child : m_pending) child.Poll();
    std::erase_if(m_pending, [](const ChildProcess& child) { return !child.IsRunning(); });
}

} // namespace impl
} // namespace vux
