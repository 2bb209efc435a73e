// Log level tags, the log channel's text and value output, and the channel provider
#include "core/Log.h"

#include "core/Conversions.h"

namespace vux {
namespace {

// This stays null until a provider is installed; until then every request returns the null
// channel.
LogChannelProvider g_provider = nullptr;

} // namespace

const char* GetLogLevelTag(int level) {
    switch (level) {
    case LogInfo:
        return "(Info)";
    case LogException:
        return "(Exception)";
    case LogWarning:
        return "(Warning)";
    case LogError:
        return "(Error)";
    default:
        return "";
    }
}

LogChannel& LogChannel::operator<<(std::wstring_view text) {
    if (!IsDiscarding()) *m_stream << WideToUtf8(std::wstring(text));
    return *this;
}

// A null pointer is logged as empty text and is never dereferenced.
LogChannel& LogChannel::operator<<(const wchar_t* text) { return *this << std::wstring_view(text ? text : L""); }

// A single wide character goes through the same UTF-8 conversion as wide text.
LogChannel& LogChannel::operator<<(wchar_t character) { return *this << std::wstring_view(&character, 1); }

LogChannel& LogChannel::operator<<(std::string_view text) {
    if (!IsDiscarding()) *m_stream << text;
    return *this;
}

LogChannel& LogChannel::operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }

// A char is written as a character. The integral template excludes char, so it is never printed as
// a number.
LogChannel& LogChannel::operator<<(char character) {
    if (!IsDiscarding()) *m_stream << character;
    return *this;
}

LogChannel& LogChannel::operator<<(bool value) {
    if (!IsDiscarding()) *m_stream << value;
    return *this;
}

LogChannel& LogChannel::operator<<(double value) {
    if (!IsDiscarding()) *m_stream << value;
    return *this;
}

LogChannel& LogChannel::operator<<(long long value) {
    if (!IsDiscarding()) *m_stream << value;
    return *this;
}

LogChannel& LogChannel::operator<<(unsigned long long value) {
    if (!IsDiscarding()) *m_stream << value;
    return *this;
}

LogChannel& LogChannel::operator<<(const void* pointer) {
    if (!IsDiscarding()) *m_stream << pointer;
    return *this;
}

// A manipulator changes the stream's state, so it also affects later appends to that stream, not
// only this line.
LogChannel& LogChannel::operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
    if (!IsDiscarding()) *m_stream << manipulator;
    return *this;
}

LogChannel& GetNullLogChannel() {
    // Never given a stream: discards whatever callers append to it.
    static LogChannel nullChannel;
    // Clearing the stream on every call keeps the shared channel discarding, even after a caller
    // has given it a stream.
    nullChannel.SetStream(nullptr);
    return nullChannel;
}

LogChannel& GetLogChannel(std::string_view channelName, int level) {
    // The provider prepares one line per call, so each Log call starts a new prefixed line.
    if (g_provider) return g_provider(channelName, level);
    return GetNullLogChannel();
}

LogChannel& Log(int level) { return GetLogChannel(DefaultLogChannelName, level); }

void SetLogChannelProvider(LogChannelProvider provider) { g_provider = provider; }

LogChannelProvider GetLogChannelProvider() { return g_provider; }

} // namespace vux
