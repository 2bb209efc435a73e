// The POSIX read-only mapping of a whole regular file with mmap
#include "files/cMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace Kest {

cMappedFile::~cMappedFile() { Unmap(); }

void cMappedFile::Unmap() {
    // munmap is given the same length the view was mapped with; the cast only drops the const the
    // view is stored under.
    if (mData) munmap(const_cast<std::uint8_t*>(mData), static_cast<std::size_t>(mSize));
    mData = nullptr;
    mSize = 0;
}

cMappedFile::eResult cMappedFile::Map(const char* path) {
    Unmap();
    mError = 0;
    // A null path skips open and reports EINVAL, since errno would not describe it.
    int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        mError = path ? errno : EINVAL;
        return kOpenFailed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        mError = errno;
        close(fd);
        return kOpenFailed;
    }
    if (!S_ISREG(info.st_mode)) {
        // Any file that is not regular, not only a folder, is reported as EISDIR.
        mError = EISDIR;
        close(fd);
        return kOpenFailed;
    }
    // A zero-byte file has nothing to map.
    if (info.st_size <= 0) {
        mError = EINVAL;
        close(fd);
        return kEmptyFile;
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    // A private read-only view of the whole file from offset 0; its length comes from the size
    // seen by fstat.
    void* view = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    // errno is saved before close can overwrite it; the mapping stays usable after the descriptor
    // is closed.
    int mapError = errno;
    close(fd);
    if (view == MAP_FAILED) {
        mError = mapError;
        return kMapFailed;
    }
    mData = static_cast<const std::uint8_t*>(view);
    mSize = size;
    return kMapped;
}

} // namespace Kest
