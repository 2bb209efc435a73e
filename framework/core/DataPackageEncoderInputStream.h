#pragma once
// A package file seen through the body transform, readable in any order

#include <cstdint>
#include <string>

#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux::impl {

// A package file seen through the body transform. Everything but reading
// forwards to the file stream; each read is decoded with the absolute offset
// it started at, so any byte range can be read in any order.
class DataPackageEncoderInputStream : public InputRandomAccessStream {
public:
    DataPackageEncoderInputStream(InputRandomAccessStream* file, std::uint32_t keyWord);
    ~DataPackageEncoderInputStream() override;

    std::wstring GetName() override;
    std::uint32_t GetSize() override;
    std::uint32_t GetPosition() override;
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override;
    void Seek(std::int32_t offset, int origin) override;

private:
    RefCounterPtr<InputRandomAccessStream> m_file;
    std::uint32_t m_keyWord;
};

} // namespace vux::impl
