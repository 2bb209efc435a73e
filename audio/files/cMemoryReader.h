#pragma once
// A reader over bytes held in memory, for tools and tests that feed documents

#include <cstdint>
#include <string>

#include "files/cIReader.h"

namespace Kest {

// A reader over bytes held in memory (tools and tests feed documents with it).
class cMemoryReader : public cIReader, public cISeek {
public:
    explicit cMemoryReader(std::string bytes) : mBytes(std::move(bytes)) {}

    int Open() override;
    int Close() override { return 0; }
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;
    int Seek(std::uint32_t position, std::uint32_t* newPosition) override;
    int GetLength(std::uint32_t* length) override;

private:
    std::string mBytes;
    std::uint32_t mPosition = 0;
};

} // namespace Kest
