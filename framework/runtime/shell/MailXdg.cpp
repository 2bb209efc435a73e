// Sending mail by starting xdg-email with the message as its arguments
#include "runtime/shell/MailXdg.h"

#include <utility>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "runtime/shell/ChildProcess.h"
#include "runtime/shell/XdgExitCode.h"

namespace vux {

// Every caller gets the same MailXdg instance, through the framework's singleton holder.
Mail& Mail::Instance() { return SingletonHolderT<impl::MailXdg>::Instance(); }

namespace impl {

namespace {

// Turns a composer exit code other than success into the text of the exception that Send throws; a
// code outside the shared XdgExitCode values, such as 6 or a negative one, gets the default text.
const wchar_t* ExitMessage(int code) {
    switch (code) {
    case XdgSyntaxError:
        return L"Invalid message.";
    case XdgFileMissing:
        return L"Attachment not found.";
    case XdgToolMissing:
        return L"Mail is not available.";
    case XdgActionFailed:
        return L"MAPI failure.";
    case XdgNoPermission:
        return L"Attachment open failure.";
    default:
        return L"Unexpected return code of MAPISendMail() call.";
    }
}

// An empty text has no first character, so an empty address passes this test.
bool StartsWithDash(const std::string& text) { return !text.empty() && text.front() == '-'; }

// An address that would read as an option cannot be passed on.
std::string Address(const std::wstring& address) {
    // The address is converted before the dash test, so the test looks at the first UTF-8 byte,
    // which is '-' exactly when the first wide character is.
    std::string text = WideToUtf8(address);
    // Address is called while the arguments are built, so a refused address such as "-x@host"
    // stops Send before any process is started.
    if (StartsWithDash(text)) {
        Log(LogWarning) << L"Refused the mail address \"" << address << L"\": it reads as an option.";
        ThrowException(L"Invalid recipients.");
    }
    return text;
}

} // namespace

MailXdg::MailXdg() : MailXdg(kDefaultTool) {}

// m_tool is declared before m_toolPath, so it is already set when FindExecutable reads it; the
// search runs only once, here.
MailXdg::MailXdg(std::string tool) : m_tool(std::move(tool)), m_toolPath(ChildProcess::FindExecutable(m_tool)) {}

int MailXdg::Send(Window* owner) {
    (void)owner;
    if (!IsAvailable()) ThrowException(L"Mail is not available.");

    // The tool name is argument zero; "--utf8" tells the composer that the texts which follow are
    // UTF-8, as WideToUtf8 makes them.
    std::vector<std::string> arguments{m_tool, "--utf8"};
    for (const std::wstring& copy : GetCopies()) {
        arguments.emplace_back("--cc");
        arguments.push_back(Address(copy));
    }
    // An empty subject or body is left out, not passed as an empty option.
    if (!GetSubject().empty()) {
        arguments.emplace_back("--subject");
        arguments.push_back(WideToUtf8(GetSubject()));
    }
    if (!GetBody().empty()) {
        arguments.emplace_back("--body");
        arguments.push_back(WideToUtf8(GetBody()));
    }
    for (const std::wstring& attachment : GetAttachments()) {
        std::string path = WideToUtf8(attachment);
        arguments.emplace_back("--attach");
        // A path such as "-notes.txt" becomes "./-notes.txt", which names the same relative file
        // but cannot be read as an option.
        arguments.push_back(StartsWithDash(path) ? "./" + path : path);
    }
    // The recipient comes last, after all the options; without one, the composer is started with
    // no recipient.
    if (!GetRecipient().empty()) arguments.push_back(Address(GetRecipient()));

    ChildProcess child;
    // A nonzero result is an OS error code, logged with its text before the throw.
    if (const int error = child.Start(m_toolPath, arguments); error != 0) {
        Log(LogWarning) << L"Could not start " << WidenString(m_toolPath) << L"." << OsErrorText(error);
        ThrowException(L"MAPISendMail() call failed.");
    }
    // The mail program's own dialog held the game the same way.
    const ChildStatus status = child.Wait();
    // Only a normal exit with code 0 counts as sent; any other exit code throws with the text from
    // ExitMessage.
    if (status.state == ChildState::Exited) {
        if (status.value == XdgSucceeded) return MailSent;
        Log(LogWarning) << WidenString(m_tool) << L" ended with exit code " << status.value << L".";
        ThrowException(ExitMessage(status.value));
    }
    // Reached for every state other than Exited.
    Log(LogWarning) << WidenString(m_tool) << L" ended without an exit code.";
    ThrowException(L"Unexpected return code of MAPISendMail() call.");
}

} // namespace impl
} // namespace vux
