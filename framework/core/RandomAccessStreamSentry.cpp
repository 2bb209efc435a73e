// Forwarding reads to a random-access stream, or acting as an empty stream over nothing
#include "core/RandomAccessStreamSentry.h"

namespace vux::impl {

RandomAccessStreamSentry::SentryInputStream::SentryInputStream(InputRandomAccessStream* stream) : m_stream(stream) {}

// A sentry made over nothing behaves as an empty, nameless stream.

std::wstring RandomAccessStreamSentry::SentryInputStream::GetName() {
    return m_stream ? m_stream->GetName() : std::wstring();
}

std::uint32_t RandomAccessStreamSentry::SentryInputStream::GetSize() { return m_stream ? m_stream->GetSize() : 0; }

std::uint32_t RandomAccessStreamSentry::SentryInputStream::GetPosition() {
    return m_stream ? m_stream->GetPosition() : 0;
}

std::uint32_t RandomAccessStreamSentry::SentryInputStream::Read(void* buffer, std::uint32_t count,
                                                                std::uint32_t& bytesRead) {
    if (!m_stream) {
        bytesRead = 0;
        return 0;
    }
    return m_stream->Read(buffer, count, bytesRead);
}

} // namespace vux::impl
