#pragma once
// The log entry point. `Log(level)` returns the line stream of the default
// channel "vux1-debug", positioned after the line prefix; callers append
// text and values:
//     vux::Log(vux::LogInfo) << L"Player removed." << L" Name: " << name;
// Until a log provider is installed (the debug log does that), every channel
// discards what it is given.

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace vux {

enum LogLevel : int {
    LogInfo = 0,
    LogException = 1,
    LogWarning = 2,
    LogError = 3,
};

// "(Info)", "(Exception)", "(Warning)", "(Error)"; empty for any other level.
const char* GetLogLevelTag(int level);

inline constexpr const char* DefaultLogChannelName = "vux1-debug";

// One channel's line stream: wide text is written as UTF-8 (as many "?" as it
// has characters when it cannot be converted), narrow text unchanged, numbers
// with the stream's current format. A channel without a stream, or with its
// discard flag set, ignores every append. Trivially destructible, so the
// null channel can be used at any time, also during static destruction.
class LogChannel {
public:
    LogChannel() noexcept = default;
    explicit LogChannel(std::ostream* stream) noexcept : m_stream(stream) {}

    void SetStream(std::ostream* stream) noexcept { m_stream = stream; }
    std::ostream* GetStream() const noexcept { return m_stream; }
    void SetDiscard(bool discard) noexcept { m_discard = discard; }
    bool IsDiscarding() const noexcept { return m_discard || m_stream == nullptr; }

    LogChannel& operator<<(std::wstring_view text);
    LogChannel& operator<<(const std::wstring& text) { return *this << std::wstring_view(text); }
    LogChannel& operator<<(const wchar_t* text);
    LogChannel& operator<<(wchar_t character);
    LogChannel& operator<<(std::string_view text);
    LogChannel& operator<<(const std::string& text) { return *this << std::string_view(text); }
    LogChannel& operator<<(const char* text);
    LogChannel& operator<<(char character);
    LogChannel& operator<<(bool value);
    LogChannel& operator<<(double value);
    LogChannel& operator<<(float value) { return *this << static_cast<double>(value); }
    LogChannel& operator<<(int value) { return *this << static_cast<long long>(value); }
    LogChannel& operator<<(long long value);
    LogChannel& operator<<(unsigned long long value);
    LogChannel& operator<<(const void* pointer);

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> && !std::same_as<T, int> &&
             !std::same_as<T, long long> && !std::same_as<T, unsigned long long>) LogChannel&
    operator<<(T value) {
        if constexpr (std::is_signed_v<T>)
            return *this << static_cast<long long>(value);
        else
            return *this << static_cast<unsigned long long>(value);
    }

    // Stream manipulators such as std::hex apply to the channel's stream.
    LogChannel& operator<<(std::ios_base& (*manipulator)(std::ios_base&));

private:
    std::ostream* m_stream = nullptr;
    bool m_discard = false;
};

// The channel for one new line of the default channel at the given level.
LogChannel& Log(int level);
// The channel for one new line of a named channel ("sound-debug", ...).
LogChannel& GetLogChannel(std::string_view channelName, int level);

// The channel that discards everything.
LogChannel& GetNullLogChannel();

// Installed by the debug log; null restores the discarding default. The
// provider prepares and returns the channel for one new line.
using LogChannelProvider = LogChannel& (*)(std::string_view channelName, int level);
void SetLogChannelProvider(LogChannelProvider provider);
LogChannelProvider GetLogChannelProvider();

} // namespace vux
