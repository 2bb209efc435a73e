#pragma once
// The framework's error: a wide message, logged once when the exception is
// created, shown to the user by catch points through Show.

#include <exception>
#include <functional>
#include <sstream>
#include <string>

namespace vux {

class Exception : public std::exception {
public:
    // Logs "(Exception) " + message on the default channel.
    explicit Exception(const std::wstring& message);
    // Copies do not log again: an exception copied while it is thrown and
    // caught leaves one line.
    Exception(const Exception& other);
    Exception& operator=(const Exception& other) = default;
    ~Exception() override = default;

    // A message box titled "VUX1 Exception" with the message.
    virtual void Show() const;

    const std::wstring& GetMessage() const noexcept { return m_message; }
    // The message in UTF-8.
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    std::wstring m_message;
    std::string m_utf8;
};

// Throws an Exception with the stream's text.
[[noreturn]] void ThrowException(const std::wostringstream& message);
[[noreturn]] void ThrowException(const std::wstring& message);

// "Invalid call. Function " + name + "."
[[noreturn]] void RaiseInvalidCall(const std::wstring& functionName);
// "Invalid argument. Function " + name + "."
[[noreturn]] void RaiseInvalidArgument(const std::wstring& functionName);
// "Function " + name + " is not implemented."
[[noreturn]] void RaiseNotImplemented(const std::wstring& functionName);
// "Resource is not found or invalid \"" + name + "\"."
[[noreturn]] void RaiseResourceNotFound(const std::wstring& resourceName);

inline constexpr const wchar_t* ExceptionCaption = L"VUX1 Exception";

// Answers of a message box.
enum MessageBoxResult : int {
    MessageBoxOk = 0,
    MessageBoxCancel = 1,
    MessageBoxYes = 2,
    MessageBoxNo = 3,
};

// Shows an error box (caption, text) with one OK button and waits for it.
using MessageBoxHook = std::function<int(const std::wstring& caption, const std::wstring& text)>;

// The default writes the caption and text to standard error and the log
// and returns at once. The display installs a real box; tests install a
// recorder. A hook that waits for a person is passed over while headless.
void SetMessageBoxHook(MessageBoxHook hook, bool waitsForUser = true);
void ResetMessageBoxHook();

// An error message box; returns MessageBoxCancel, MessageBoxYes,
// MessageBoxNo or MessageBoxOk (also for every other answer).
int ShowMessageBox(const std::wstring& caption, const std::wstring& text);

} // namespace vux
