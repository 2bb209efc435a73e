#pragma once
// A file stream over the C runtime's buffered file functions, open from construction to destruction

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Stream.h"

namespace vux::impl {

// A file over the C runtime's buffered file functions; serves reading,
// writing and seeking. Open from construction to destruction.
class FileStreamStdIO : public InputRandomAccessStream, public OutputRandomAccessStream {
public:
    // mode: "rb" read, "wb" create or truncate, "ab" create or append.
    FileStreamStdIO(const std::wstring& path, const char* mode);
    ~FileStreamStdIO() override;

    FileStreamStdIO(const FileStreamStdIO&) = delete;
    FileStreamStdIO& operator=(const FileStreamStdIO&) = delete;

    std::wstring GetName() override;
    std::uint32_t GetSize() override;
    std::uint32_t GetPosition() override;
    std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) override;
    std::uint32_t Write(const void* buffer, std::uint32_t count) override;
    void Seek(std::int32_t offset, int origin) override;

    // Pushes buffered bytes to the system and, with durable, waits until they
    // are on the disk. Writers that replace a file call it before renaming,
    // because a failure at the destructor's close cannot be reported.
    void Flush(bool durable);

private:
    std::wstring m_name;
    std::FILE* m_file = nullptr;
};

// The C runtime's text for an errno value, as a wide string.
std::wstring CRuntimeErrorText(int error);

} // namespace vux::impl
