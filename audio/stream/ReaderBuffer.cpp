// Reading through a reader or its loaded copy in memory
#include "stream/ReaderBuffer.h"

#include <algorithm>
#include <cstring>

namespace Kest {

int cReaderBuffer::Open() {
    // A fresh open means nothing has been taken from the reader yet.
    mReaderConsumed = 0;
    return mReader ? mReader->Open() : kReaderNotFound;
}

int cReaderBuffer::Close() {
    mReadPosition = 0;
    mReaderConsumed = 0;
    return mReader ? mReader->Close() : 0;
}

int cReaderBuffer::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    std::uint32_t got = 0;
    int status = 0;
    if (mLoaded) {
        // Once loaded, the reader is left alone and the copy is read at the same offset.
        CopyOut(buffer, mReadPosition, count, &got);
    } else if (mReader) {
        status = mReader->Read(buffer, count, &got);
        // Counted so that Load knows the reader has moved and must be reopened first.
        mReaderConsumed += got;
    }
    mReadPosition += got;
    if (bytesRead) *bytesRead = got;
    return status;
}

void cReaderBuffer::Reserve(std::uint32_t bytes) {
    if (mBlock.size() < bytes) {
        // Clearing first makes the resize zero every byte instead of keeping the old ones.
        mBlock.clear();
        mBlock.resize(bytes);
    }
}

void cReaderBuffer::Resize(std::uint32_t bytes) { mBlock.resize(bytes); }

int cReaderBuffer::Load() {
    if (!mReader) return kReaderNotFound;
    // The copy must start at byte 0, so a reader already read from is closed and reopened.
    if (mReaderConsumed != 0) {
        mReader->Close();
        const int status = mReader->Open();
        mReaderConsumed = 0;
        if (status != 0) return status;
    }
    std::uint32_t got = 0;
    if (!mBlock.empty()) mReader->Read(mBlock.data(), GetSize(), &got);
    mReaderConsumed += got;
    // A block of 1000 bytes with only 600 read gets 400 zero bytes.
    std::fill(mBlock.begin() + got, mBlock.end(), std::uint8_t{0});
    mLoaded = true;
    return 0;
}

void cReaderBuffer::Unload() {
    // Swapping with an empty vector frees the memory, which clear would keep.
    std::vector<std::uint8_t>().swap(mBlock);
    mLoaded = false;
}

int cReaderBuffer::CopyOut(void* destination, std::uint32_t position, std::uint32_t count,
                           std::uint32_t* copied) const {
    const std::uint32_t size = GetSize();
    // For size 100, position 90 and count 50, ten bytes are copied. A position at or past the end
    // copies none.
    const std::uint32_t n = position >= size ? 0 : std::min(count, size - position);
    if (n) std::memcpy(destination, mBlock.data() + position, n);
    if (copied) *copied = n;
    return 0;
}

} // namespace Kest
