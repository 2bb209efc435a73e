#pragma once
// vux::impl::PyroFileIO: the particle library's file reader over a random-access stream.

#include <cstdint>

#include "PyroParticles.h"
#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

class PyroFileIO final : public PyroParticles::IPyroFileIO {
public:
    explicit PyroFileIO(RefCounterPtr<InputRandomAccessStream> stream) : m_stream(std::move(stream)) {}

    // Bytes read; 0 when the stream throws.
    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    // Nothing is written: 0.
    std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
    // Origins 0 start, 1 current, 2 end; another origin does not move.
    std::int32_t Seek(std::int32_t offset, int origin) override;
    std::int32_t Tell() override;

private:
    RefCounterPtr<InputRandomAccessStream> m_stream;
};

} // namespace vux::impl
