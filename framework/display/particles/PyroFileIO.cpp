// The particle library's file reader: reads, seeks and tells on the program's stream.

#include "display/particles/PyroFileIO.h"

#include <exception>

namespace vux::impl {

std::uint32_t PyroFileIO::Read(void* buffer, std::uint32_t size) {
    try {
        std::uint32_t read = 0;
        m_stream->Read(buffer, size, read);
        return read;
    } catch (const std::exception&) {
        // The library sees a stream fault as the data ending.
        return 0;
    }
}

std::int32_t PyroFileIO::Seek(std::int32_t offset, int origin) {
    switch (origin) {
    case 0:
        m_stream->Seek(offset, SeekFromStart);
        break;
    case 1:
        m_stream->Seek(offset, SeekFromCurrent);
        break;
    case 2:
        m_stream->Seek(offset, SeekFromEnd);
        break;
    default:
        break;
    }
    return Tell();
}

std::int32_t PyroFileIO::Tell() { return static_cast<std::int32_t>(m_stream->GetPosition()); }

} // namespace vux::impl
