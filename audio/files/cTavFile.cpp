// Opening a .TAV sound archive, checking its directory and opening readers over its entries
#include "files/cTavFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/FrameworkMessage.h"
#include "files/cTavReader.h"

namespace Kest {

namespace {

std::uint32_t LoadWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

cTavFile::cTavFile(const char* path, std::uint64_t keptInMemoryUpTo) : mPath(path) {
    switch (mFile.Open(path)) {
    case cReadOnlyFile::kOpenFailed:
        ShowFrameworkMessage("TAVO: Failed to open TAV file. Error %d\n", mFile.Error());
        return;
    case cReadOnlyFile::kEmptyFile:
        // No header: a damaged archive.
        mCorrupt = true;
        return;
    case cReadOnlyFile::kOpened:
        break;
    }
    if (!ReadDirectory()) {
        mCorrupt = true;
        mDirectory.clear();
        mIndex.clear();
        mLength = 0;
        mFile.Close();
        return;
    }
    if (mLength > 0 && mLength <= keptInMemoryUpTo) KeepInMemory();
}

// Read once, when the archive is opened (the start-up, before the mixing
// thread runs). A read that falls short leaves the archive read from its file,
// where the first read of an entry gives the message of an archive cut short.
void cTavFile::KeepInMemory() {
    std::vector<std::uint8_t> data;
    try {
        data.resize(mLength);
    } catch (const std::bad_alloc&) {
        return; // read from the file instead
    }
    if (!mFile.ReadAt(0, data.data(), data.size())) return;
    mData = std::move(data);
    mFile.Close();
}

cTavFile::~cTavFile() = default;

// Every count, size and offset comes from the file: each is checked against
// the file's size before use, so a damaged archive is refused as a whole
// instead of being read past its end.
bool cTavFile::ReadDirectory() {
    const std::uint64_t fileSize = mFile.Size();
    if (fileSize < kHeaderSize) return false;
    std::uint8_t header[kHeaderSize];
    if (!mFile.ReadAt(0, header, sizeof header)) return false;
    for (std::size_t i = 0; i < mHeader.size(); ++i) mHeader[i] = LoadWord(header + 4 * i);
    const std::uint64_t count = mHeader[3];
    if (kHeaderSize + count * kEntrySize > fileSize) return false;
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(count * kEntrySize));
    if (!entries.empty() && !mFile.ReadAt(kHeaderSize, entries.data(), entries.size())) return false;

    mDirectory.resize(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* raw = entries.data() + i * kEntrySize;
        tEntry& entry = mDirectory[static_cast<std::size_t>(i)];
        entry.hash = LoadWord(raw);
        entry.unused = LoadWord(raw + 4);
        entry.size = LoadWord(raw + 8);
        entry.offset = LoadWord(raw + 12);
        const std::uint64_t end = static_cast<std::uint64_t>(entry.offset) + entry.size;
        if (end > fileSize || end > 0xFFFFFFFFull) return false;
        mIndex[entry.hash] = static_cast<std::uint32_t>(i);
    }
    // The archive ends where its last entry ends; an empty one has no length.
    mLength = mDirectory.empty() ? 0 : mDirectory.back().offset + mDirectory.back().size;
    return true;
}

int cTavFile::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    std::uint32_t got = 0;
    const int status = ReadAt(mPosition, buffer, count, &got);
    mPosition += got;
    if (bytesRead) *bytesRead = got;
    return status;
}

int cTavFile::ReadAt(std::uint32_t position, void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    std::uint32_t available = mLength > position ? mLength - position : 0;
    std::uint32_t n = std::min(count, available);
    if (bytesRead) *bytesRead = 0;
    if (n > 0 && !mData.empty()) {
        std::memcpy(buffer, mData.data() + position, n);
    } else if (n > 0 && mCutShort.load()) {
        return 5;
    } else if (n > 0 && !mFile.ReadAt(position, buffer, n)) {
        // Another archive copied over this one while it was open: what was
        // read is no longer this archive's, and nothing more is.
        if (!mCutShort.exchange(true))
            ShowFrameworkMessage(
                "TAVO: The TAV file '%s' changed or was cut short while open; its sounds stay silent. "
                "Error %d\n",
                mPath.c_str(), mFile.Error());
        return 5;
    }
    if (bytesRead) *bytesRead = n;
    return 0;
}

int cTavFile::Seek(std::uint32_t position, std::uint32_t* newPosition) {
    mPosition = std::min(position, mLength);
    if (newPosition) *newPosition = mPosition;
    return 0;
}

int cTavFile::GetLength(std::uint32_t* length) {
    if (length) *length = mLength;
    return 0;
}

int cTavFile::OpenEntry(std::uint32_t hash, std::unique_ptr<cTavReader>& reader) {
    auto found = mIndex.find(hash);
    if (found == mIndex.end()) return 2;
    const tEntry& entry = mDirectory[found->second];
    reader = std::make_unique<cTavReader>(this, entry.offset, entry.size);
    return 0;
}

} // namespace Kest
