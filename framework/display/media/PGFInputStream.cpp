// The libpgf stream adapter.

#include "display/media/PGFInputStream.h"

#include <algorithm>

namespace vux::impl {

// Writing always throws; this stream only reads.
void PGFInputStream::Write(int* /*count*/, void* /*buffer*/) { throw IOException(NotSupportedError); }

void PGFInputStream::Read(int* count, void* buffer) {
    if (*count <= 0) {
        *count = 0;
        return;
    }
    // The position never passes the end of m_bytes, so this cannot wrap: asking for 100 bytes with
    // 30 left copies 30 and reports 30.
    const std::size_t given = std::min(static_cast<std::size_t>(*count), m_bytes.size() - m_position);
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), given, static_cast<std::uint8_t*>(buffer));
    m_position += given;
    *count = static_cast<int>(given);
}

void PGFInputStream::SetPos(short /*posMode*/, INT64 /*posOff*/) { throw IOException(NotSupportedError); }

} // namespace vux::impl
