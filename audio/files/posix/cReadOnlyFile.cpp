// The POSIX read-only file read with pread
#include "files/cReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/BlockingCheck.h"

namespace Kest {

cReadOnlyFile::~cReadOnlyFile() { Close(); }

void cReadOnlyFile::Close() {
    // mFd set to -1 is what ReadAt checks, so reads after Close fail with EBADF.
    if (mFd >= 0) close(mFd);
    mFd = -1;
    mSize = 0;
}

cReadOnlyFile::eResult cReadOnlyFile::Open(const char* path) {
    Close();
    mError = 0;
    NoteBlockingCall("open of a file");
    int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        // A null path skips open and reports EINVAL rather than a stale errno.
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
        mError = EISDIR;
        close(fd);
        return kOpenFailed;
    }
    if (info.st_size <= 0) {
        mError = EINVAL;
        close(fd);
        return kEmptyFile;
    }
    // On success the descriptor is held until Close or the next Open; mSize is the size at the
    // time of opening.
    mFd = fd;
    mSize = static_cast<std::uint64_t>(info.st_size);
    return kOpened;
}

bool cReadOnlyFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    // pread may return fewer bytes than asked, so the loop continues: asking 100 and getting 60
    // moves out and offset on by 60 and leaves count at 40. A count of 0 returns true at once.
    while (count > 0) {
        if (mFd < 0) {
            mError = EBADF;
            return false;
        }
        NoteBlockingCall("pread of a file");
        // pread reads at an explicit offset and leaves the descriptor's file position unchanged.
        const ssize_t got = pread(mFd, out, count, static_cast<off_t>(offset));
        if (got < 0) {
            // A read interrupted by a signal is retried with the same arguments.
            if (errno == EINTR) continue;
            // On failure, chunks read earlier in the loop are already in the buffer.
            mError = errno;
            return false;
        }
        if (got == 0) {
            // The file ends before what was asked for.
            mError = EIO;
            return false;
        }
        out += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace Kest
