#pragma once
// A whole file mapped read-only, with the operating system's error on failure

#include <cstddef>
#include <cstdint>

namespace Kest {

// A whole file mapped read-only.
class cMappedFile {
public:
    enum eResult { kMapped, kOpenFailed, kMapFailed, kEmptyFile };

    cMappedFile() = default;
    ~cMappedFile();
    cMappedFile(const cMappedFile&) = delete;
    cMappedFile& operator=(const cMappedFile&) = delete;

    // On failure the operating system's error number is in Error().
    eResult Map(const char* path);
    void Unmap();

    const std::uint8_t* Data() const { return mData; }
    std::uint64_t Size() const { return mSize; }
    int Error() const { return mError; }

private:
    const std::uint8_t* mData = nullptr;
    std::uint64_t mSize = 0;
    int mError = 0;
};

} // namespace Kest
