/*
 * Each TempDir creates a uniquely named directory under the system temporary folder, writes files
 * into it on request, and removes the whole tree when destroyed.
 */
#include "testing/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace Kest::Testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, nul-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot create a temporary directory");
    mPath = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Errors go into the error_code, so the destructor never throws.
    std::filesystem::remove_all(mPath, ignored);
}

std::filesystem::path TempDir::Write(std::string_view name, std::string_view bytes) const {
    std::filesystem::path file = mPath / std::filesystem::path(std::string(name));
    // Names may contain subfolders, which are created first, and an existing file is truncated.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

} // namespace Kest::Testing
