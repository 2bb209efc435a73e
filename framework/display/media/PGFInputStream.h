#pragma once
// vux::impl::PGFInputStream: libpgf's stream interface over a framework input stream.

#include <PGFstream.h>

#include <cstdint>
#include <vector>

#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

// Read-only and forward-only: writing and positioning throw IOException -111,
// a failed read IOException -222. Bytes already taken from the stream (the
// header, checked before libpgf sees it) are handed out first.
class PGFInputStream : public CPGFStream {
public:
    static constexpr int NotSupportedError = -111;
    static constexpr int ReadError = -222;

    explicit PGFInputStream(InputStream& stream, std::vector<std::uint8_t> consumed = {})
        : m_stream(&stream), m_replay(std::move(consumed)) {}

    void Write(int* count, void* buffer) override;
    void Read(int* count, void* buffer) override;
    void SetPos(short posMode, INT64 posOff) override;
    UINT64 GetPos() const override;
    bool IsValid() const override { return true; }

private:
    RefCounterPtr<InputStream> m_stream;
    std::vector<std::uint8_t> m_replay;
    std::size_t m_replayed = 0;
};

} // namespace vux::impl
