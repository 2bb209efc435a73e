// Decoding package body bytes as they are read, keyed by their absolute offset
#include "core/DataPackageEncoderInputStream.h"

#include "core/DataPackage.h"
#include "core/Log.h"

namespace vux::impl {

// The key word must be the one read from this package's header; the transform is keyed by it
// together with each byte's absolute file offset.
DataPackageEncoderInputStream::DataPackageEncoderInputStream(InputRandomAccessStream* file, std::uint32_t keyWord)
    : m_file(file), m_keyWord(keyWord) {
    Log(0) << L"Game data package encoded stream opened. Name: " << m_file->GetName();
}

DataPackageEncoderInputStream::~DataPackageEncoderInputStream() {
    Log(0) << L"Game data package encoded stream closed. Name: " << m_file->GetName();
}

std::wstring DataPackageEncoderInputStream::GetName() { return m_file->GetName(); }

std::uint32_t DataPackageEncoderInputStream::GetSize() { return m_file->GetSize(); }

std::uint32_t DataPackageEncoderInputStream::GetPosition() { return m_file->GetPosition(); }

std::uint32_t DataPackageEncoderInputStream::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) {
    bytesRead = 0;
    if (count == 0) {
        return 0;
    }
    // The position is taken before reading because the keystream depends on the offset of the
    // first byte; taken afterwards, every byte would be decoded with the keystream of a later
    // offset.
    const std::uint32_t position = m_file->GetPosition();
    m_file->Read(buffer, count, bytesRead);
    // Only the bytes actually read are decoded. For example, 6 bytes read at offset 10 use lanes 2
    // and 3 of keystream word 2, then all four lanes of word 3.
    DecodeDataPackageBytes(buffer, bytesRead, m_keyWord, position);
    return bytesRead;
}

// Seeking keeps no decoding state, since each read recomputes the keystream from the file
// position.
void DataPackageEncoderInputStream::Seek(std::int32_t offset, int origin) { m_file->Seek(offset, origin); }

} // namespace vux::impl
