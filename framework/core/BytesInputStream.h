#pragma once
// BytesInputStream: a read-only stream over bytes held in memory, named like the file they came from.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/Stream.h"

namespace vux {

class BytesInputStream : public InputRandomAccessStream {
public:
    BytesInputStream(std::wstring name, std::string bytes) : m_name(std::move(name)), m_bytes(std::move(bytes)) {}

    std::wstring GetName() override { return m_name; }
    std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::uint32_t GetPosition() override { return m_position; }
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override {
        bytesRead = std::min<std::uint32_t>(count, GetSize() - m_position);
        if (bytesRead > 0) std::memcpy(buffer, m_bytes.data() + m_position, bytesRead);
        m_position += bytesRead;
        return bytesRead;
    }
    // Positions before the start or past the end stop at them.
    void Seek(std::int32_t offset, int origin) override {
        const std::int64_t base = origin == SeekFromCurrent ? m_position : origin == SeekFromEnd ? GetSize() : 0;
        m_position = static_cast<std::uint32_t>(std::clamp<std::int64_t>(base + offset, 0, GetSize()));
    }

private:
    std::wstring m_name;
    std::string m_bytes;
    std::uint32_t m_position = 0;
};

} // namespace vux
