#pragma once
// A reader with an optional copy of its whole data in memory, and the lock on that copy

#include <cstdint>
#include <vector>

#include "files/cIReader.h"

namespace Kest {

// A reader with an optional copy of its whole data in memory: once loaded,
// reads come from the copy, else from the reader it buffers (not owned).
class cReaderBuffer : public cIReader {
public:
    explicit cReaderBuffer(cIReader* reader) : mReader(reader) {}
    ~cReaderBuffer() override = default;
    cReaderBuffer(const cReaderBuffer&) = delete;
    cReaderBuffer& operator=(const cReaderBuffer&) = delete;

    int Open() override;
    int Close() override;
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;

    // Grows the block to at least n bytes; the contents are not kept.
    void Reserve(std::uint32_t bytes);
    // Makes the block exactly n bytes.
    void Resize(std::uint32_t bytes);
    // Reads the block's size in bytes from the start of the reader; a reader
    // that runs short leaves the rest of the block silent.
    int Load();
    void Unload();
    // count = min(n, size - position).
    int CopyOut(void* destination, std::uint32_t position, std::uint32_t count, std::uint32_t* copied) const;

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(mBlock.size()); }
    const std::uint8_t* GetData() const { return mBlock.data(); }
    bool IsLoaded() const { return mLoaded; }

protected:
    cIReader* mReader;
    std::vector<std::uint8_t> mBlock;
    bool mLoaded = false;
    std::uint32_t mReadPosition = 0;
    // Bytes taken from the reader since it was last opened, so Load knows to rewind.
    std::uint32_t mReaderConsumed = 0;
};

// Keeps a buffer's memory copy loaded for as long as it lives.
class cBufferLock {
public:
    explicit cBufferLock(cReaderBuffer* buffer) : mBuffer(buffer) {
        if (mBuffer) mBuffer->Load();
    }
    ~cBufferLock() {
        if (mBuffer) mBuffer->Unload();
    }
    cBufferLock(const cBufferLock&) = delete;
    cBufferLock& operator=(const cBufferLock&) = delete;

private:
    cReaderBuffer* mBuffer;
};

} // namespace Kest
