// Exact stream reads and skips, little-endian integers, and hiding or requiring random access
#include "core/StreamUtil.h"

#include <algorithm>
#include <new>
#include <sstream>
#include <stdexcept>

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/RandomAccessStreamSentry.h"

namespace vux {

namespace {

constexpr std::uint32_t kSkipChunk = 4096;

// Allocation failure becomes the framework's exception naming the stream and the byte count.
[[noreturn]] void RaiseTooLarge(Stream& stream, std::uint32_t count) {
    std::wostringstream msg;
    msg << L"Error reading stream \"" << stream.GetName() << L"\". Data is too large to fit in memory (" << count
        << L"b).";
    ThrowException(msg);
}

template <class Buffer>
void ReadExact(InputStream& stream, std::uint32_t count, Buffer& buffer) {
    if (count == 0) {
        buffer.clear();
        return;
    }
    // Both allocation failure and a size beyond the buffer's maximum are reported as data too
    // large.
    try {
        buffer.resize(count);
    } catch (const std::bad_alloc&) {
        RaiseTooLarge(stream, count);
    } catch (const std::length_error&) {
        RaiseTooLarge(stream, count);
    }
    std::uint32_t read = 0;
    // One Read is enough: a stream returning fewer bytes has ended, so the shortfall is a
    // truncated-input error.
    stream.Read(buffer.data(), count, read);
    if (read < count) RaiseUnexpectedEndOfStream(stream);
}

template <std::size_t N>
std::uint64_t ReadLittleEndian(InputStream& stream) {
    std::uint8_t bytes[N] = {};
    std::uint32_t read = 0;
    stream.Read(bytes, N, read);
    if (read < N) RaiseUnexpectedEndOfStream(stream);
    std::uint64_t value = 0;
    // Bytes are folded from the last to the first. Example: bytes 78 56 34 12 (hex) give 12, 1234,
    // 123456, then 12345678.
    for (std::size_t i = N; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

} // namespace

void RaiseUnexpectedEndOfStream(Stream& stream) {
    std::wostringstream msg;
    msg << L"Error reading stream \"" << stream.GetName() << L"\". Unexpected end of stream.";
    ThrowException(msg);
}

void ReadStreamBytes(InputStream& stream, std::uint32_t count, std::vector<std::uint8_t>& bytes) {
    ReadExact(stream, count, bytes);
}

void ReadStreamString(InputStream& stream, std::uint32_t count, std::string& text) { ReadExact(stream, count, text); }

void SkipStreamBytes(InputStream& stream, std::uint32_t count) {
    if (count == 0) return;
    std::vector<std::uint8_t> scratch;
    // Reserving at most one chunk keeps small skips from allocating 4096 bytes; each chunk's
    // resize then reuses that capacity.
    scratch.reserve(std::min(count, kSkipChunk));
    for (std::uint32_t remaining = count; remaining > 0;) {
        // Example: a count of 10000 reads chunks of 4096, 4096 and 1808. Each chunk is an exact
        // read, so data that ends early throws.
        const std::uint32_t chunk = std::min(remaining, kSkipChunk);
        ReadStreamBytes(stream, chunk, scratch);
        remaining -= chunk;
    }
}

std::uint32_t ReadStreamUInt32(InputStream& stream) { return static_cast<std::uint32_t>(ReadLittleEndian<4>(stream)); }

std::uint16_t ReadStreamUInt16(InputStream& stream) { return static_cast<std::uint16_t>(ReadLittleEndian<2>(stream)); }

InputRandomAccessStream& RequireRandomAccess(InputStream& stream) {
    // The cast is dynamic because the stream bases are reached virtually.
    if (auto* randomAccess = dynamic_cast<InputRandomAccessStream*>(&stream)) return *randomAccess;
    std::wostringstream msg;
    msg << L"Stream has no random access \"" << stream.GetName() << L"\".";
    ThrowException(msg);
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
    FileSystem& files = FileSystem::Instance();
    // Only the framework's Exception is turned into false, whether it comes from Exists, OpenRead
    // or the read; other exception types propagate.
    try {
        if (!files.Exists(path)) return false;
        RefCounterPtr<InputRandomAccessStream> file;
        files.OpenRead(path, file);
        ReadStreamString(*file, file->GetSize(), bytes);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void HideRandomAccess(InputRandomAccessStream* stream, RefCounterPtr<InputStream>& result) {
    // Reset releases whatever result held before.
    result.Reset(new impl::RandomAccessStreamSentry::SentryInputStream(stream));
}

} // namespace vux
