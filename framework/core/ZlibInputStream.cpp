// Inflating zlib data from a source stream, with errors naming the stream
#include "core/ZlibInputStream.h"

#include <sstream>

#include "core/Exception.h"

namespace vux::impl {

namespace {

constexpr std::uint32_t kInputBufferSize = 16384;

// The zlib message is widened byte by byte into the wide string.
std::wstring ZlibText(int status) {
    const char* text = zError(status);
    return text ? std::wstring(text, text + std::char_traits<char>::length(text)) : std::wstring();
}

} // namespace

ZlibInputStream::ZlibInputStream(InputStream* source, std::uint32_t declaredSize)
    : m_source(source), m_input(kInputBufferSize), m_declaredSize(declaredSize) {
    const int status = inflateInit(&m_zstream);
    if (status != Z_OK) {
        std::wostringstream msg;
        msg << L"Error initializing zip stream \"" << GetName() << L"\". Zip error: " << ZlibText(status);
        ThrowException(msg);
    }
}

ZlibInputStream::~ZlibInputStream() { inflateEnd(&m_zstream); }

std::wstring ZlibInputStream::GetName() { return m_source ? m_source->GetName() : std::wstring(); }

// The size given at construction, never checked against the bytes inflated.
std::uint32_t ZlibInputStream::GetSize() { return m_declaredSize; }

std::uint32_t ZlibInputStream::GetPosition() { return m_position; }

// Fills up to `count` bytes, refilling input whenever it is used up, and stops on a full output,
// the end of the compressed stream, or a source that gives nothing. A short source yields a short
// read without error: asked for 100, with 60 inflated before the source gives 0, bytesRead is 60.
std::uint32_t ZlibInputStream::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) {
    bytesRead = 0;
    if (count == 0 || m_ended || !m_source) return 0;
    m_zstream.next_out = static_cast<Bytef*>(buffer);
    m_zstream.avail_out = count;
    for (;;) {
        // Input left from the previous call is inflated first; only an empty buffer reads more
        // from the source.
        if (m_zstream.avail_in == 0) {
            std::uint32_t got = 0;
            m_source->Read(m_input.data(), kInputBufferSize, got);
            if (got == 0) break;
            m_zstream.next_in = m_input.data();
            m_zstream.avail_in = got;
        }
        const int status = inflate(&m_zstream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            m_ended = true;
            break;
        }
        if (status != Z_OK) {
            std::wostringstream msg;
            msg << L"Error decompressing zip stream \"" << GetName() << L"\". Zip error: " << ZlibText(status);
            ThrowException(msg);
        }
        // Input not yet inflated stays in m_input for the next call.
        if (m_zstream.avail_out == 0) break;
    }
    bytesRead = count - m_zstream.avail_out;
    m_position += bytesRead;
    // The stream keeps no pointer into the caller's buffer after returning.
    m_zstream.next_out = nullptr;
    m_zstream.avail_out = 0;
    return bytesRead;
}

} // namespace vux::impl
