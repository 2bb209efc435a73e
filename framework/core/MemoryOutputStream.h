#pragma once
// Output into a growable byte vector that the owner reads directly once writing is done

#include <cstdint>
#include <string>
#include <vector>

#include "core/Stream.h"

namespace vux {

// Output into a growable byte vector; the owner reads the bytes directly once
// writing is done. A write sets the length to position + count, so seeking
// back and writing cuts off whatever lay beyond the written bytes.
class MemoryOutputStream : public OutputRandomAccessStream {
public:
    explicit MemoryOutputStream(std::wstring name);

    std::wstring GetName() override;
    std::uint32_t GetSize() override;
    std::uint32_t GetPosition() override;
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;
    // No bounds check: a position beyond the end stays set and the next
    // write fills the gap with zero bytes.
    void Seek(std::int32_t offset, int origin) override;

    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }
    const std::uint8_t* GetData() const { return m_bytes.data(); }
    std::size_t GetLength() const { return m_bytes.size(); }

private:
    std::wstring m_name;
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_position = 0;
};

} // namespace vux
