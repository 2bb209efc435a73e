#pragma once
// A loose file of the data folder, read and sought through the C library

#include <cstdint>
#include <memory>

#include "base/cString.h"
#include "files/cAutoFile.h"
#include "files/cIReader.h"

namespace Kest {

// A loose file of the data folder, read through the C library.
class cFileReader : public cIReader, public cISeek {
public:
    cFileReader(const cString& path, const cString& mode);
    ~cFileReader() override;

    // 2 when the file is missing or not a regular file.
    int Open() override;
    int Close() override;
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;
    int Seek(std::uint32_t position, std::uint32_t* newPosition) override;
    // Not supported (3): callers find the length by seeking to the end.
    int GetLength(std::uint32_t* length) override;

    const cString& Path() const { return mPath; }

private:
    cString mPath;
    cString mMode;
    std::unique_ptr<cAutoFile> mFile;
    std::uint32_t mPosition = 0;
};

} // namespace Kest
