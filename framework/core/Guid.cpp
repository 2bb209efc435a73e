// The text form of GUIDs: formatting as 8-4-4-4-12 upper-case hex and parsing it back
#include "core/Guid.h"

#include <cstdio>

namespace vux {
namespace {

// -1 marks a character that is not a hex digit, for either letter case.
int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `pos`; false on any other character.
bool ReadHex(const std::wstring& text, std::size_t pos, int digits, std::uint32_t& value) {
    // Shifts in one digit at a time: "1A" gives 0x1A, which is 26, and 8 digits fill all 32 bits.
    // The caller keeps pos + digits within the text.
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = HexValue(text[pos + static_cast<std::size_t>(i)]);
        if (v < 0) return false;
        value = (value << 4) | static_cast<std::uint32_t>(v);
    }
    return true;
}

} // namespace

std::wstring FormatGuid(const Guid& guid) {
    // 36 characters plus the terminating null that snprintf writes; only the 36 are returned.
    char text[37];
    // Each word is padded to its full width; the 8 bytes are two digits each, with the hyphen
    // after the second byte.
    std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", unsigned(guid.Data1),
                  unsigned(guid.Data2), unsigned(guid.Data3), unsigned(guid.Data4[0]), unsigned(guid.Data4[1]),
                  unsigned(guid.Data4[2]), unsigned(guid.Data4[3]), unsigned(guid.Data4[4]), unsigned(guid.Data4[5]),
                  unsigned(guid.Data4[6]), unsigned(guid.Data4[7]));
    return std::wstring(text, text + 36);
}

bool ParseGuidText(const std::wstring& text, Guid& guid) {
    // Checked first, so every later index, up to 35, lies inside the text.
    if (text.size() != 36) return false;
    for (std::size_t hyphen : {8u, 13u, 18u, 23u})
        if (text[hyphen] != L'-') return false;
    // Filled separately and copied only at the end, so a failure leaves guid unchanged.
    Guid parsed;
    std::uint32_t value = 0;
    if (!ReadHex(text, 0, 8, value)) return false;
    parsed.Data1 = value;
    if (!ReadHex(text, 9, 4, value)) return false;
    parsed.Data2 = static_cast<std::uint16_t>(value);
    if (!ReadHex(text, 14, 4, value)) return false;
    parsed.Data3 = static_cast<std::uint16_t>(value);
    // Where each byte's two digits start: two before the hyphen at 23, six after it.
    static constexpr std::size_t bytePositions[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, bytePositions[i], 2, value)) return false;
        parsed.Data4[i] = static_cast<std::uint8_t>(value);
    }
    CopyGuid(guid, parsed);
    return true;
}

} // namespace vux
