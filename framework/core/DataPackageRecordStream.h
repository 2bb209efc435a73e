#pragma once

#include <cstdint>
#include <string>

#include "core/DataPackage.h"
#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

// One record of a package: a bounded window on the decoded body. It seeks the
// body before every read, so several records can be read alternately.
class DataPackageRecordStream : public InputRandomAccessStream {
public:
    DataPackageRecordStream(InputRandomAccessStream* body, const DataPackageRecord& record);

    std::wstring GetName() override;
    std::uint32_t GetSize() override;
    std::uint32_t GetPosition() override;
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override;
    void Seek(std::int32_t offset, int origin) override;

private:
    RefCounterPtr<InputRandomAccessStream> body_;
    std::wstring recordName_;
    bool zlib_;
    std::uint32_t unpackedSize_;
    std::uint32_t offset_;
    std::uint32_t storedSize_;
    std::uint32_t position_ = 0;
};

} // namespace vux::impl
