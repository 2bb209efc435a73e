#pragma once
// Owns one C library file for its lifetime

#include <cstdio>

namespace Kest {

// Owns one C library file for its lifetime.
class cAutoFile {
public:
    cAutoFile(const char* path, const char* mode);
    virtual ~cAutoFile();
    cAutoFile(const cAutoFile&) = delete;
    cAutoFile& operator=(const cAutoFile&) = delete;

    std::FILE* Get() const { return mFile; }
    bool IsOpen() const { return mFile != nullptr; }

private:
    std::FILE* mFile = nullptr;
};

} // namespace Kest
