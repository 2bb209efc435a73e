#pragma once
// A reader over one archive entry, reading at its own position

#include <cstdint>
#include <string>

#include "files/cIReader.h"

namespace Kest {

class cTavFile;

// A reader over one archive entry. It keeps its own position and reads the
// archive there, leaving the archive's shared position alone, so readers of
// one archive may read on different threads; they must not outlive it.
class cTavReader : public cIReader, public cISeek {
public:
    cTavReader(cTavFile* archive, std::uint32_t offset, std::uint32_t size);
    ~cTavReader() override = default;

    int Open() override;
    int Close() override;
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;
    int Seek(std::uint32_t position, std::uint32_t* newPosition) override;
    int GetLength(std::uint32_t* length) override;
    // The whole entry as text (what could be read of it).
    std::string ReadAll();

private:
    cTavFile* mArchive;
    std::uint32_t mOffset;
    std::uint32_t mSize;
    std::uint32_t mPosition = 0;
};

} // namespace Kest
