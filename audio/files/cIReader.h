#pragma once
// The reader and seek interfaces of byte sources (archive entries, loose files) and their status codes

#include <cstdint>

namespace Kest {

// Status codes of the readers.
enum eReaderStatus : int {
    kReaderOk = 0,
    kReaderSeekFailed = 1,
    kReaderNotFound = 2,
    kReaderNotSupported = 3,
};

// A byte source: an archive entry or a loose file.
class cIReader {
public:
    virtual ~cIReader() = default;
    virtual int Open() = 0;
    virtual int Close() = 0;
    virtual int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) = 0;
};

// Position 0xFFFFFFFF (-1) asks for the end where a reader supports it.
class cISeek {
public:
    virtual ~cISeek() = default;
    virtual int Seek(std::uint32_t position, std::uint32_t* newPosition) = 0;
    virtual int GetLength(std::uint32_t* length) = 0;
};

inline constexpr std::uint32_t kSeekToEnd = 0xFFFFFFFFu;

// Every reader the runtime hands out is seekable as well.
inline cISeek* AsSeek(cIReader* reader) { return dynamic_cast<cISeek*>(reader); }

} // namespace Kest
