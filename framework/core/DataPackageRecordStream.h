#pragma once
// One record of a package: a bounded window on the decoded body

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
    RefCounterPtr<InputRandomAccessStream> m_body;
    std::wstring m_recordName;
    bool m_zlib;
    std::uint32_t m_unpackedSize;
    std::uint32_t m_offset;
    std::uint32_t m_storedSize;
    std::uint32_t m_position = 0;
};

} // namespace vux::impl
