// Reading and seeking within one archive entry, each read at the entry's own position in the archive
#include "files/cTavReader.h"

#include <algorithm>

#include "files/cTavFile.h"

namespace Kest {

cTavReader::cTavReader(cTavFile* archive, std::uint32_t offset, std::uint32_t size)
    : mArchive(archive), mOffset(offset), mSize(size) {}

// Opening again rewinds to the entry's first byte.
int cTavReader::Open() {
    mPosition = 0;
    return 0;
}

int cTavReader::Close() { return 0; }

int cTavReader::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    // Seek clamps to mSize and the position grows only by what was read, so this never wraps.
    // Example: size 100, position 90, count 20 gives n = 10.
    std::uint32_t n = std::min(count, mSize - mPosition);
    std::uint32_t got = 0;
    // The read goes through the archive's ReadAt at the entry's offset, leaving the archive's
    // shared position alone. A failed read is seen only as got = 0, with 0 still returned.
    if (n > 0) mArchive->ReadAt(mOffset + mPosition, buffer, n, &got);
    mPosition += got;
    if (bytesRead) *bytesRead = got;
    return 0;
}

int cTavReader::Seek(std::uint32_t position, std::uint32_t* newPosition) {
    mPosition = std::min(position, mSize);
    if (newPosition) *newPosition = mPosition;
    return 0;
}

int cTavReader::GetLength(std::uint32_t* length) {
    if (length) *length = mSize;
    return 0;
}

// Reads from the current position, so after 10 bytes of a 100-byte entry this returns the other
// 90.
std::string cTavReader::ReadAll() {
    std::string text(mSize, '\0');
    std::uint32_t got = 0;
    Read(text.data(), mSize, &got);
    text.resize(got);
    return text;
}

} // namespace Kest
