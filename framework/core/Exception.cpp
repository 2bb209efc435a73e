// The framework's exception, its raisers for common faults, and the replaceable message box
#include "core/Exception.h"

#include <cstdio>

#include "core/Conversions.h"
#include "core/Headless.h"
#include "core/Log.h"

namespace vux {
namespace {

// The installed hook and whether it waits for a person; ResetMessageBoxHook clears both, so the
// standard-error writer takes over.
struct MessageBoxState {
    MessageBoxHook hook;
    bool waitsForUser = false;
};

MessageBoxState& State() {
    static MessageBoxState state;
    return state;
}

// Used when no hook is installed, or when the hook waits for a person and the run is headless.
// Writes one UTF-8 line "caption: text", flushes at once, logs the same text and always answers
// OK.
int WriteToStandardError(const std::wstring& caption, const std::wstring& text) {
    const std::string line = WideToUtf8(caption) + ": " + WideToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    Log(LogInfo) << L"Message box shown." << L" Caption: " << caption << L" Text: " << text;
    return MessageBoxOk;
}

} // namespace

// The UTF-8 copy is made once here, so what() only hands out m_utf8's buffer.
Exception::Exception(const std::wstring& message) : m_message(message), m_utf8(WideToUtf8(message)) {
    // A failing log must not turn one error into another.
    try {
        Log(LogException) << m_message;
    } catch (...) {
    }
}

Exception::Exception(const Exception& other)
    : std::exception(other), m_message(other.m_message), m_utf8(other.m_utf8) {}

void Exception::Show() const { ShowMessageBox(ExceptionCaption, m_message); }

void ThrowException(const std::wostringstream& message) { throw Exception(message.str()); }

void ThrowException(const std::wstring& message) { throw Exception(message); }

void RaiseInvalidCall(const std::wstring& functionName) {
    std::wostringstream message;
    message << L"Invalid call. Function " << functionName << L".";
    ThrowException(message);
}

void RaiseInvalidArgument(const std::wstring& functionName) {
    std::wostringstream message;
    message << L"Invalid argument. Function " << functionName << L".";
    ThrowException(message);
}

void RaiseNotImplemented(const std::wstring& functionName) {
    std::wostringstream message;
    message << L"Function " << functionName << L" is not implemented.";
    ThrowException(message);
}

void RaiseResourceNotFound(const std::wstring& resourceName) {
    std::wostringstream message;
    message << L"Resource is not found or invalid \"" << resourceName << L"\".";
    ThrowException(message);
}

// Both values are read again by every ShowMessageBox call, so a new hook applies from the next box
// on.
void SetMessageBoxHook(MessageBoxHook hook, bool waitsForUser) {
    State().hook = std::move(hook);
    State().waitsForUser = waitsForUser;
}

// An empty hook makes ShowMessageBox take the standard-error path.
void ResetMessageBoxHook() { SetMessageBoxHook(nullptr, false); }

int ShowMessageBox(const std::wstring& caption, const std::wstring& text) {
    MessageBoxState& state = State();
    int answer = MessageBoxOk;
    // A hook installed with waitsForUser false, such as a test recorder, still runs while
    // headless; only a waiting hook is passed over.
    if (!state.hook || (state.waitsForUser && IsHeadless()))
        answer = WriteToStandardError(caption, text);
    else {
        // A copy runs, so that the hook may replace itself.
        MessageBoxHook hook = state.hook;
        answer = hook(caption, text);
    }
    // Any other answer becomes OK: a hook returning 7 or -1 yields MessageBoxOk, as does the
    // standard-error path.
    switch (answer) {
    case MessageBoxCancel:
    case MessageBoxYes:
    case MessageBoxNo:
        return answer;
    default:
        return MessageBoxOk;
    }
}

} // namespace vux
