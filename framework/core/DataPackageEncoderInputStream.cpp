#include "core/DataPackageEncoderInputStream.h"

#include "core/DataPackage.h"
#include "core/Log.h"

namespace vux::impl {

DataPackageEncoderInputStream::DataPackageEncoderInputStream(InputRandomAccessStream* file, std::uint32_t keyWord)
    : file_(file), keyWord_(keyWord) {
    Log(0) << L"Game data package encoded stream opened. Name: " << file_->GetName();
}

DataPackageEncoderInputStream::~DataPackageEncoderInputStream() {
    Log(0) << L"Game data package encoded stream closed. Name: " << file_->GetName();
}

std::wstring DataPackageEncoderInputStream::GetName() { return file_->GetName(); }

std::uint32_t DataPackageEncoderInputStream::GetSize() { return file_->GetSize(); }

std::uint32_t DataPackageEncoderInputStream::GetPosition() { return file_->GetPosition(); }

std::uint32_t DataPackageEncoderInputStream::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) {
    bytesRead = 0;
    if (count == 0) {
        return 0;
    }
    const std::uint32_t position = file_->GetPosition();
    file_->Read(buffer, count, bytesRead);
    DecodeDataPackageBytes(buffer, bytesRead, keyWord_, position);
    return bytesRead;
}

void DataPackageEncoderInputStream::Seek(std::int32_t offset, int origin) { file_->Seek(offset, origin); }

} // namespace vux::impl
