#pragma once
// Exact stream readers that report truncated input alike, little-endian integers, random-access helpers

#include <cstdint>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "core/Stream.h"

namespace vux {

// Exact readers: data that ends early fails with "Unexpected end of stream"
// naming the stream, so every parser reports truncated input the same way.

[[noreturn]] void RaiseUnexpectedEndOfStream(Stream& stream);

// Count 0 empties the vector and reads nothing; otherwise one Read of count bytes.
void ReadStreamBytes(InputStream& stream, std::uint32_t count, std::vector<std::uint8_t>& bytes);
void ReadStreamString(InputStream& stream, std::uint32_t count, std::string& text);

// Discards count bytes in chunks of at most 4096 through one scratch buffer.
void SkipStreamBytes(InputStream& stream, std::uint32_t count);

// Little-endian integers of the framework's own file formats.
std::uint32_t ReadStreamUInt32(InputStream& stream);
std::uint16_t ReadStreamUInt16(InputStream& stream);

// The same object as a random-access stream, or throws when it is none.
InputRandomAccessStream& RequireRandomAccess(InputStream& stream);

// The whole file at path; false when it is missing or cannot be read (the exception has logged why).
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// Wraps the stream in a sentry that forwards reads but offers no random access.
void HideRandomAccess(InputRandomAccessStream* stream, RefCounterPtr<InputStream>& result);

} // namespace vux
