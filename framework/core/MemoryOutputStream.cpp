// Writing and seeking in a growable in-memory byte stream, refusing data beyond 4 GiB
#include "core/MemoryOutputStream.h"

#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>

#include "core/Exception.h"

namespace vux {

MemoryOutputStream::MemoryOutputStream(std::wstring name) : m_name(std::move(name)) {}

std::wstring MemoryOutputStream::GetName() { return m_name; }

// The size always fits in 32 bits because Write refuses any end position past UINT32_MAX.
std::uint32_t MemoryOutputStream::GetSize() { return static_cast<std::uint32_t>(m_bytes.size()); }

std::uint32_t MemoryOutputStream::GetPosition() { return m_position; }

std::uint32_t MemoryOutputStream::Write(const void* buffer, std::uint32_t count) {
    // An empty write must not cut the stream at the position.
    if (count == 0) return 0;
    // The sum is taken in 64 bits so it cannot wrap. For example, position 0xFFFFFFF0 plus count
    // 0x20 gives 0x100000010, which is refused.
    const std::uint64_t end = std::uint64_t(m_position) + count;
    if (end > std::numeric_limits<std::uint32_t>::max()) {
        std::wostringstream msg;
        msg << L"Error writing stream \"" << m_name << L"\". Data is too large to fit in memory (" << end << L"b).";
        ThrowException(msg);
    }
    try {
        // resize zero-fills any gap left by a seek past the end. It also shrinks the vector when
        // position plus count lies below the current size.
        m_bytes.resize(static_cast<std::size_t>(end));
    } catch (const std::bad_alloc&) {
        std::wostringstream msg;
        msg << L"Error writing stream \"" << m_name << L"\". Data is too large to fit in memory (" << end << L"b).";
        ThrowException(msg);
    }
    // The copy runs after the resize, so the target bytes exist. The position then moves to the
    // end of the written data.
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position = static_cast<std::uint32_t>(end);
    return count;
}

void MemoryOutputStream::Seek(std::int32_t offset, int origin) {
    // 32-bit wrap-around arithmetic, as for every stream position.
    switch (origin) {
    case SeekFromCurrent:
        // Negative offsets move backwards through unsigned wrap-around: position 10 with offset -4
        // gives 6.
        m_position = m_position + static_cast<std::uint32_t>(offset);
        break;
    case SeekFromEnd:
        m_position = static_cast<std::uint32_t>(m_bytes.size()) + static_cast<std::uint32_t>(offset);
        break;
    default:
        // Any other origin value is treated as an absolute position.
        m_position = static_cast<std::uint32_t>(offset);
        break;
    }
}

} // namespace vux
