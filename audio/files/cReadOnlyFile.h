#pragma once
// A regular file opened for reading at any offset, with the operating system's error on failure

#include <cstddef>
#include <cstdint>

namespace Kest {

// A regular file opened read-only and read with ordinary positioned reads, not
// mapped: a file cut short while it is open (another copied over it) reads
// short, an error the caller sees, where a mapping would kill the process.
class cReadOnlyFile {
public:
    enum eResult { kOpened, kOpenFailed, kEmptyFile };

    cReadOnlyFile() = default;
    ~cReadOnlyFile();
    cReadOnlyFile(const cReadOnlyFile&) = delete;
    cReadOnlyFile& operator=(const cReadOnlyFile&) = delete;

    // On failure the operating system's error number is in Error().
    eResult Open(const char* path);
    void Close();

    // Reads `count` bytes at `offset`; false when fewer were there to read, the
    // reason in Error().
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count);

    bool IsOpen() const { return mFd >= 0; }
    // The size when the file was opened.
    std::uint64_t Size() const { return mSize; }
    int Error() const { return mError; }

private:
    int mFd = -1;
    std::uint64_t mSize = 0;
    int mError = 0;
};

} // namespace Kest
