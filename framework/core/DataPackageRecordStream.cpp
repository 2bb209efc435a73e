#include "core/DataPackageRecordStream.h"

#include <algorithm>
#include <limits>

#include "core/Exception.h"

namespace vux::impl {

DataPackageRecordStream::DataPackageRecordStream(InputRandomAccessStream* body, const DataPackageRecord& record)
    : body_(body),
      recordName_(record.name),
      zlib_(record.zlib),
      unpackedSize_(record.unpackedSize),
      offset_(record.offset),
      storedSize_(record.storedSize) {}

std::wstring DataPackageRecordStream::GetName() { return body_->GetName() + L"/" + recordName_; }

std::uint32_t DataPackageRecordStream::GetSize() { return storedSize_; }

std::uint32_t DataPackageRecordStream::GetPosition() { return position_; }

std::uint32_t DataPackageRecordStream::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) {
    bytesRead = 0;
    const std::uint32_t n = std::min(count, storedSize_ - position_);
    if (n == 0) {
        return 0;
    }
    // Offsets beyond 2 GiB cannot be reached with one signed seek from the start.
    const std::uint32_t target = offset_ + position_;
    constexpr std::uint32_t kMaxStep = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    body_->Seek(static_cast<std::int32_t>(std::min(target, kMaxStep)), 2);
    if (target > kMaxStep) {
        body_->Seek(static_cast<std::int32_t>(target - kMaxStep), 0);
    }
    body_->Read(buffer, n, bytesRead);
    position_ += bytesRead;
    return bytesRead;
}

void DataPackageRecordStream::Seek(std::int32_t offset, int origin) {
    std::int64_t target;
    if (origin == 0) {
        target = static_cast<std::int64_t>(position_) + offset;
    } else if (origin == 1) {
        target = static_cast<std::int64_t>(storedSize_) + offset;
    } else {
        target = offset;
    }
    if (target < 0 || target > static_cast<std::int64_t>(storedSize_)) {
        throw Exception(L"Error setting stream position \"" + GetName() + L"\". Unexpected end of stream.");
    }
    position_ = static_cast<std::uint32_t>(target);
}

} // namespace vux::impl
