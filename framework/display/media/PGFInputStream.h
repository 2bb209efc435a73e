#pragma once
// vux::impl::PGFInputStream: libpgf's stream interface over a file already read and checked.

#include <PGFstream.h>

#include <cstdint>
#include <vector>

namespace vux::impl {

// Read-only and forward-only over the bytes it holds, so that no size libpgf
// takes from the file can make it read past them: a read at the end gives
// fewer bytes, which libpgf reports as missing data. Writing and positioning
// throw IOException -111.
class PGFInputStream : public CPGFStream {
public:
    static constexpr int NotSupportedError = -111;

    explicit PGFInputStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    void Write(int* count, void* buffer) override;
    void Read(int* count, void* buffer) override;
    void SetPos(short posMode, INT64 posOff) override;
    UINT64 GetPos() const override { return m_position; }
    bool IsValid() const override { return true; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace vux::impl
