#pragma once
// One .TAV sound archive: its header, directory of entries by name hash, and data (held in memory when small enough)

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/cString.h"
#include "files/cReadOnlyFile.h"

namespace Kest {

class cTavReader;

// One sound archive: a 32-byte header whose fourth word is the entry
// count, then 16-byte entries (name hash, unused, size, offset), then data.
class cTavFile {
public:
    struct tEntry {
        std::uint32_t hash = 0;
        std::uint32_t unused = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
    };
    static constexpr std::uint32_t kHeaderSize = 32;
    static constexpr std::uint32_t kEntrySize = 16;
    // Entries are read while the audio lock is held (a voice opened in an
    // event, a song looped or seeked in the mixing pass), where a wait on the
    // disk holds off the mixing thread. An archive up to this length is read
    // whole when it is opened, and its entries are then copied from memory; a
    // longer one is read from the file as needed, as before, waits included.
    static constexpr std::uint64_t kKeptInMemoryUpTo = 256ull << 20;

    // Failing to open or read shows a message and leaves the archive empty. A
    // directory that does not fit the file marks the archive corrupt. An
    // archive no longer than `keptInMemoryUpTo` is read into memory here.
    explicit cTavFile(const char* path, std::uint64_t keptInMemoryUpTo = kKeptInMemoryUpTo);
    virtual ~cTavFile();
    cTavFile(const cTavFile&) = delete;
    cTavFile& operator=(const cTavFile&) = delete;

    int OpenReader() { return 0; }
    // Reads and seeks share one position and stop at the archive's length. An
    // archive read from its file that was cut short since it was opened reads
    // nothing more and returns 5, after one message; one held in memory keeps
    // what it read when it was opened.
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead);
    int Seek(std::uint32_t position, std::uint32_t* newPosition);
    // Reads as Read does, at `position`, leaving the shared position alone: the
    // entry readers' read, safe on two threads at once (an event's voices are
    // opened on the game thread while the mixing thread reads other entries).
    int ReadAt(std::uint32_t position, void* buffer, std::uint32_t count, std::uint32_t* bytesRead);
    int GetLength(std::uint32_t* length);

    // 0 with a reader over the entry (the last one of that hash), or 2.
    int OpenEntry(std::uint32_t hash, std::unique_ptr<cTavReader>& reader);
    bool HasEntry(std::uint32_t hash) const { return mIndex.count(hash) != 0; }

    bool IsCorrupt() const { return mCorrupt; }
    const cString& Path() const { return mPath; }
    const std::vector<tEntry>& Entries() const { return mDirectory; }
    std::uint32_t Length() const { return mLength; }
    bool IsInMemory() const { return !mData.empty(); }

private:
    bool ReadDirectory();
    void KeepInMemory();

    cString mPath;
    std::array<std::uint32_t, 8> mHeader{};
    std::vector<tEntry> mDirectory;
    std::uint32_t mLength = 0;
    std::map<std::uint32_t, std::uint32_t> mIndex;
    cReadOnlyFile mFile;
    // The archive's first mLength bytes, when it is held in memory (the file is then closed).
    std::vector<std::uint8_t> mData;
    std::uint32_t mPosition = 0;
    bool mCorrupt = false;
    std::atomic<bool> mCutShort{false};
};

} // namespace Kest
