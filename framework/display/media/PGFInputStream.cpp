// The libpgf stream adapter.

#include "display/media/PGFInputStream.h"

#include <algorithm>

namespace vux::impl {

void PGFInputStream::Write(int* /*count*/, void* /*buffer*/) { throw IOException(NotSupportedError); }

void PGFInputStream::Read(int* count, void* buffer) {
    if (*count <= 0) {
        *count = 0;
        return;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    const auto wanted = static_cast<std::size_t>(*count);
    const std::size_t replayed = std::min(wanted, m_replay.size() - m_replayed);
    std::copy_n(m_replay.begin() + static_cast<std::ptrdiff_t>(m_replayed), replayed, out);
    m_replayed += replayed;
    std::uint32_t bytesRead = 0;
    if (replayed < wanted) {
        try {
            m_stream->Read(out + replayed, static_cast<std::uint32_t>(wanted - replayed), bytesRead);
        } catch (...) {
            throw IOException(ReadError);
        }
    }
    *count = static_cast<int>(replayed + bytesRead);
}

void PGFInputStream::SetPos(short /*posMode*/, INT64 /*posOff*/) { throw IOException(NotSupportedError); }

UINT64 PGFInputStream::GetPos() const { return m_stream->GetPosition() - (m_replay.size() - m_replayed); }

} // namespace vux::impl
