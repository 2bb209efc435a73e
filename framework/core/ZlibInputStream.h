#pragma once
// Inflates zlib-format data read from a source, reporting the size its creator declared

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

// Inflates zlib-format data (RFC 1950, 15-bit window) read from a source.
// The declared size is what the creator says the data unpacks to; it is
// reported by GetSize and never compared with the data.
class ZlibInputStream : public InputStream {
public:
    ZlibInputStream(InputStream* source, std::uint32_t declaredSize);
    ~ZlibInputStream() override;

    ZlibInputStream(const ZlibInputStream&) = delete;
    ZlibInputStream& operator=(const ZlibInputStream&) = delete;

    std::wstring GetName() override;
    std::uint32_t GetSize() override;
    std::uint32_t GetPosition() override;
    // A truncated source gives a short read; corrupt data throws on the read
    // that meets it; after the end of the compressed data reads return 0.
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override;

private:
    RefCounterPtr<InputStream> m_source;
    z_stream m_zstream{};
    std::vector<Bytef> m_input;
    std::uint32_t m_declaredSize = 0;
    std::uint32_t m_position = 0;
    bool m_ended = false;
};

} // namespace vux::impl
