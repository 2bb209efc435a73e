// Reading and seeking a loose data-folder file through the C library; only regular files open
#include "files/cFileReader.h"

#include <sys/stat.h>

#include "base/BlockingCheck.h"

namespace Kest {

cFileReader::cFileReader(const cString& path, const cString& mode) : mPath(path), mMode(mode) {}

cFileReader::~cFileReader() = default;

int cFileReader::Open() {
    // Any earlier file is closed first, so calling Open again always starts over with a fresh
    // handle.
    mFile.reset();
    auto file = std::make_unique<cAutoFile>(mPath.c_str(), mMode.c_str());
    if (!file->IsOpen()) return kReaderNotFound;
    // A folder or a pipe opens too but is no resource (a pipe would block reads).
    struct stat info {};
    // When this check fails, the local cAutoFile closes the handle on return and mFile stays
    // empty, so later reads report kReaderNotFound.
    if (fstat(fileno(file->Get()), &info) != 0 || !S_ISREG(info.st_mode)) return kReaderNotFound;
    mFile = std::move(file);
    mPosition = 0;
    return kReaderOk;
}

int cFileReader::Close() {
    mFile.reset();
    return kReaderOk;
}

int cFileReader::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    if (!mFile) return kReaderNotFound;
    // A zero-byte read skips both the blocking note and fread. bytesRead may be null.
    if (count) NoteBlockingCall("fread");
    std::size_t got = count ? std::fread(buffer, 1, count, mFile->Get()) : 0;
    if (bytesRead) *bytesRead = static_cast<std::uint32_t>(got);
    // fread returns a short count at the end of the file, yet the status stays kReaderOk. Callers
    // detect the end by bytesRead being below count.
    mPosition += static_cast<std::uint32_t>(got);
    return kReaderOk;
}

int cFileReader::Seek(std::uint32_t position, std::uint32_t* newPosition) {
    // A seek to the current position succeeds without calling the C library, even with no file
    // open. For example, Seek(0) straight after Open returns 0.
    if (position == mPosition) {
        if (newPosition) *newPosition = mPosition;
        return kReaderOk;
    }
    if (!mFile) return kReaderNotFound;
    std::FILE* file = mFile->Get();
    int failed =
        position == kSeekToEnd ? fseeko(file, 0, SEEK_END) : fseeko(file, static_cast<off_t>(position), SEEK_SET);
    // mPosition follows where the file really is, even after a failed seek. After a seek to
    // kSeekToEnd, this value is the file length; a negative result becomes 0.
    off_t now = ftello(file);
    mPosition = now < 0 ? 0 : static_cast<std::uint32_t>(now);
    if (newPosition) *newPosition = mPosition;
    return failed != 0 ? kReaderSeekFailed : kReaderOk;
}

int cFileReader::GetLength(std::uint32_t*) { return kReaderNotSupported; }

} // namespace Kest
