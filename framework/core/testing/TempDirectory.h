/*
 * Creates a uniquely named folder under the system temporary folder and removes it, with
 * everything in it, on destruction. If mkdtemp fails, the path stays empty and the destructor
 * removes nothing. The path helpers join relative names with a slash and widen the result byte by
 * byte. WriteFile and ReadFile move raw bytes with no text translation.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace vux::testing {

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes away.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vux-core-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable buffer.
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& Path() const { return m_path; }
    // Each byte becomes one wide character, so the wide form matches only for ASCII paths.
    std::wstring WPath() const { return std::wstring(m_path.begin(), m_path.end()); }
    std::string Path(const std::string& relative) const { return m_path + "/" + relative; }
    std::wstring WPath(const std::string& relative) const {
        const std::string full = Path(relative);
        return std::wstring(full.begin(), full.end());
    }

    void WriteFile(const std::string& relative, const std::string& content) const {
        // trunc replaces earlier content; the parent folder must already exist, because nothing
        // here creates it.
        std::ofstream file(Path(relative), std::ios::binary | std::ios::trunc);
        file << content;
    }

    std::string ReadFile(const std::string& relative) const {
        std::ifstream file(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};

} // namespace vux::testing
