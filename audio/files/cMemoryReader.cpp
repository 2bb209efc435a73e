// Reading and seeking bytes held in memory
#include "files/cMemoryReader.h"

#include <algorithm>
#include <cstring>

namespace Kest {

// Open only rewinds.
int cMemoryReader::Open() {
    mPosition = 0;
    return 0;
}

int cMemoryReader::Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) {
    // The length is clamped to 32 bits so every position fits the interface's uint32_t.
    const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(mBytes.size(), 0xFFFFFFFFu));
    // Clamping mPosition first keeps the subtraction from wrapping. For example, with 10 bytes,
    // position 8 and count 5, n is 2.
    std::uint32_t n = std::min(count, size - std::min(mPosition, size));
    if (n > 0) std::memcpy(buffer, mBytes.data() + mPosition, n);
    mPosition += n;
    if (bytesRead) *bytesRead = n;
    return 0;
}

int cMemoryReader::Seek(std::uint32_t position, std::uint32_t* newPosition) {
    // Positions past the end clamp to the length, so kSeekToEnd lands at the end.
    mPosition = std::min<std::uint32_t>(position,
                                        static_cast<std::uint32_t>(std::min<std::size_t>(mBytes.size(), 0xFFFFFFFFu)));
    if (newPosition) *newPosition = mPosition;
    return 0;
}

int cMemoryReader::GetLength(std::uint32_t* length) {
    if (length) *length = static_cast<std::uint32_t>(std::min<std::size_t>(mBytes.size(), 0xFFFFFFFFu));
    return 0;
}

} // namespace Kest
