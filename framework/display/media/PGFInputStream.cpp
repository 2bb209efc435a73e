// The libpgf stream adapter.

#include "display/media/PGFInputStream.h"

namespace vux::impl {

void PGFInputStream::Write(int* /*count*/, void* /*buffer*/) { throw IOException(NotSupportedError); }

void PGFInputStream::Read(int* count, void* buffer) {
    if (*count <= 0) {
        *count = 0;
        return;
    }
    std::uint32_t bytesRead = 0;
    try {
        m_stream->Read(buffer, static_cast<std::uint32_t>(*count), bytesRead);
    } catch (...) {
        throw IOException(ReadError);
    }
    *count = static_cast<int>(bytesRead);
}

void PGFInputStream::SetPos(short /*posMode*/, INT64 /*posOff*/) { throw IOException(NotSupportedError); }

UINT64 PGFInputStream::GetPos() const { return m_stream->GetPosition(); }

} // namespace vux::impl
