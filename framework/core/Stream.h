#pragma once
// The counted byte stream interfaces: input, output and random access, and seek origins

#include <cstdint>
#include <string>

#include "core/RefCounter.h"

namespace vux {

// Byte streams. Every stream is counted, and the counted base is reached
// virtually so that a class that is both an input and an output stream (or
// an input and a random-access stream) has a single count and one name.
class Stream : public virtual RefCounter {
public:
    // Name for messages: a file stream's path, a wrapper's wrapped name.
    virtual std::wstring GetName() = 0;
    virtual std::uint32_t GetSize() = 0;
    virtual std::uint32_t GetPosition() = 0;
};

class InputStream : public virtual Stream {
public:
    // Reads up to count bytes; fewer (0 included) means the data has ended,
    // which is not an error. Stores the number read in bytesRead and returns it.
    virtual std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead) = 0;
};

class OutputStream : public virtual Stream {
public:
    // Writes all count bytes and returns count, or throws.
    virtual std::uint32_t Write(const void* buffer, std::uint32_t count) = 0;
};

// Seek origins. Any value other than the first two counts from the start.
enum SeekOrigin : int {
    SeekFromCurrent = 0,
    SeekFromEnd = 1,
    SeekFromStart = 2,
};

class RandomAccessStream : public virtual Stream {
public:
    virtual void Seek(std::int32_t offset, int origin) = 0;
};

class InputRandomAccessStream : public InputStream, public RandomAccessStream {};

class OutputRandomAccessStream : public OutputStream, public RandomAccessStream {};

} // namespace vux
