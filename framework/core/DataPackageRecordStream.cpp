// Reading and seeking within one package record's window of the decoded body
#include "core/DataPackageRecordStream.h"

#include <algorithm>
#include <limits>

#include "core/Exception.h"

namespace vux::impl {

// The record's fields are copied, so the stream does not depend on the reader's record table after
// construction.
DataPackageRecordStream::DataPackageRecordStream(InputRandomAccessStream* body, const DataPackageRecord& record)
    : m_body(body),
      m_recordName(record.name),
      m_zlib(record.zlib),
      m_unpackedSize(record.unpackedSize),
      m_offset(record.offset),
      m_storedSize(record.storedSize) {}

std::wstring DataPackageRecordStream::GetName() { return m_body->GetName() + L"/" + m_recordName; }

// This is the stored size, the bytes as kept in the package, even for a compressed record whose
// unpackedSize is larger.
std::uint32_t DataPackageRecordStream::GetSize() { return m_storedSize; }

std::uint32_t DataPackageRecordStream::GetPosition() { return m_position; }

std::uint32_t DataPackageRecordStream::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) {
    bytesRead = 0;
    // Reads stop at the record's end: at position 100 of a 120-byte record, a request for 50 bytes
    // reads 20, and at position 120 nothing is read.
    const std::uint32_t n = std::min(count, m_storedSize - m_position);
    if (n == 0) {
        return 0;
    }
    // Offsets beyond 2 GiB cannot be reached with one signed seek from the start.
    const std::uint32_t target = m_offset + m_position;
    constexpr std::uint32_t kMaxStep = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    m_body->Seek(static_cast<std::int32_t>(std::min(target, kMaxStep)), 2);
    // For example, a target of 3,000,000,000 seeks to 2,147,483,647 from the start and then
    // 852,516,353 forward.
    if (target > kMaxStep) {
        m_body->Seek(static_cast<std::int32_t>(target - kMaxStep), 0);
    }
    m_body->Read(buffer, n, bytesRead);
    // The position advances by the bytes actually delivered, so a short body read leaves it at the
    // first byte not returned.
    m_position += bytesRead;
    return bytesRead;
}

void DataPackageRecordStream::Seek(std::int32_t offset, int origin) {
    std::int64_t target;
    if (origin == 0) {
        // Origin 0 counts from the current position, 1 from the end, and any other value from the
        // start; summing in 64 bits keeps a negative offset from wrapping.
        target = static_cast<std::int64_t>(m_position) + offset;
    } else if (origin == 1) {
        target = static_cast<std::int64_t>(m_storedSize) + offset;
    } else {
        target = offset;
    }
    // A target equal to the stored size, the end of the stream, is allowed. For example, origin 1
    // with offset -10 on a 120-byte record gives 110. A target out of range throws and leaves the
    // position unchanged.
    if (target < 0 || target > static_cast<std::int64_t>(m_storedSize)) {
        throw Exception(L"Error setting stream position \"" + GetName() + L"\". Unexpected end of stream.");
    }
    m_position = static_cast<std::uint32_t>(target);
}

} // namespace vux::impl
