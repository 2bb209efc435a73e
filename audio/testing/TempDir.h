#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Kest::Testing {

// A fresh directory under the system temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string Str() const { return mPath.string(); }
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path mPath;
};

} // namespace Kest::Testing
