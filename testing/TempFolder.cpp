// TempFolder: a fresh folder for one test, removed with everything in it at scope end.
#include "testing/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace bayvane::test {

// mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the folder with
// access for its owner only; on failure the constructor throws with errno's reason.
TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "TempFolder: cannot create " + pattern);
    }
    m_path = pattern;
}

// The error_code form of remove_all never throws, so a destructor running during unwinding cannot
// end the program; a folder that cannot be removed is left behind.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempFolder::Path(std::string_view relative) const {
    return m_path / std::filesystem::path(std::string(relative));
}

std::wstring TempFolder::Wide() const { return WidenUtf8(Str()); }

std::wstring TempFolder::Wide(std::string_view relative) const { return WidenUtf8(Str(relative)); }

std::filesystem::path TempFolder::Write(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path file = Path(relative);
    // Parents such as a/b for "a/b/c.bin" are made first; create_directories throws
    // std::filesystem::filesystem_error when it cannot.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // close flushes the stream; checking the state after it catches errors from that last flush as
    // well as from opening and writing.
    out.close();
    if (!out) throw std::runtime_error("TempFolder: cannot write " + file.string());
    return file;
}

std::filesystem::path TempFolder::Write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    std::string text(bytes.size(), '\0');
    // Each byte is copied through char, so this overload writes the same bytes as the string_view
    // one.
    for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<char>(bytes[i]);
    return Write(relative, text);
}

std::string TempFolder::Read(std::string_view relative) const {
    const std::filesystem::path file = Path(relative);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("TempFolder: cannot read " + file.string());
    // istreambuf_iterator reads raw characters to end of file, NUL bytes and whitespace included.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path TempFolder::MakeFolder(std::string_view relative) const {
    const std::filesystem::path folder = Path(relative);
    std::filesystem::create_directories(folder);
    return folder;
}

bool TempFolder::Exists(std::string_view relative) const { return std::filesystem::exists(Path(relative)); }

std::wstring WidenUtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4;
        // a continuation byte 10xxxxxx or a byte from 0xF8 up gives 0, which marks it malformed.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // The lead byte's payload bits; each continuation byte then adds six more. For "€", E2 82
        // AC: 0xE2 gives length 3 and 0x2, then 0x2<<6|0x02 = 0x82, then 0x82<<6|0x2C = 0x20AC.
        char32_t code = length == 1   ? lead
                        : length == 2 ? (lead & 0x1Fu)
                        : length == 3 ? (lead & 0x0Fu)
                                      : (lead & 0x07u);
        // A sequence cut short by the end of the text, or holding a byte that is not 10xxxxxx, is
        // malformed.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (valid) {
            wide.push_back(static_cast<wchar_t>(code));
            i += length;
        } else {
            // Only the lead byte is replaced and skipped, so the next byte starts afresh:
            // "\xE2\x82" gives two U+FFFD, one per byte.
            wide.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
        }
    }
    return wide;
}

} // namespace bayvane::test
