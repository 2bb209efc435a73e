#pragma once
// TempFolder: a fresh folder for one test, removed with everything in it at scope end.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bayvane::test {

// A new folder under the system's temporary folder. The destructor removes it with
// its contents, so a test that fails half way still leaves nothing behind.
class TempFolder {
public:
    // `prefix` starts the folder's name, to tell whose folder a leftover was.
    explicit TempFolder(std::string_view prefix = "bayvane-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path Path(std::string_view relative) const;
    // The same paths as UTF-8 text and as wide text, for the interfaces that take them.
    std::string Str() const { return m_path.string(); }
    std::string Str(std::string_view relative) const { return Path(relative).string(); }
    std::wstring Wide() const;
    std::wstring Wide(std::string_view relative) const;

    // Writes a file below the folder, creating its parent folders; throws on failure.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
    std::filesystem::path Write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
    // The whole content of a file below the folder; throws when it cannot be read.
    std::string Read(std::string_view relative) const;
    // Creates a folder (and its parents) below the folder.
    std::filesystem::path MakeFolder(std::string_view relative) const;
    bool Exists(std::string_view relative) const;

private:
    std::filesystem::path m_path;
};

// UTF-8 text as a wide string (one wchar_t per code point); malformed bytes become U+FFFD.
std::wstring WidenUtf8(std::string_view text);

} // namespace bayvane::test
