#pragma once
// A seekable reader serving a project document from memory, so registry tests need no archive

#include <algorithm>
#include <cstring>
#include <string>

#include "files/cIReader.h"

namespace Kest::test {

// Serves a project document from memory, so registry tests need no archive.
class cStringReader : public Kest::cIReader, public Kest::cISeek {
public:
    explicit cStringReader(std::string text) : mText(std::move(text)) {}

    int Open() override {
        mPosition = 0;
        return 0;
    }
    int Close() override { return 0; }
    int Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override {
        const std::size_t n = std::min<std::size_t>(count, mText.size() - mPosition);
        std::memcpy(buffer, mText.data() + mPosition, n);
        mPosition += n;
        if (bytesRead) *bytesRead = static_cast<std::uint32_t>(n);
        return 0;
    }
    int Seek(std::uint32_t position, std::uint32_t* newPosition) override {
        mPosition = std::min<std::size_t>(position, mText.size());
        if (newPosition) *newPosition = static_cast<std::uint32_t>(mPosition);
        return 0;
    }
    int GetLength(std::uint32_t* length) override {
        if (length) *length = static_cast<std::uint32_t>(mText.size());
        return 0;
    }

private:
    std::string mText;
    std::size_t mPosition = 0;
};

} // namespace Kest::test
