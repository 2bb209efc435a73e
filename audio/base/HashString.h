#pragma once
// The 32-bit hash of the runtime's names, where "0x" hexadecimal text stands for the number itself

#include <cstdint>
#include <string_view>

#include "base/NumberText.h"
#include "base/cString.h"

namespace Kest {

// The 32-bit name hash that identifies every name of the runtime. Text of the
// form "0x" + hexadecimal digits stands for that number itself, so data can
// name a hash whose text is unknown. constexpr so that callers can keep
// compile-time constants of the keys they read.
constexpr std::uint32_t HashBytes(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        return ParseUnsigned32(text.substr(2), 16);
    }
    const std::size_t length = text.size();
    if (length == 0) return 0;

    auto byte = [&](std::size_t i) -> std::uint32_t { return static_cast<unsigned char>(text[i]); };
    // Tail bytes count as signed characters.
    auto signedByte = [&](std::size_t i) -> std::uint32_t {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[i])));
    };

    std::uint32_t h = static_cast<std::uint32_t>(length);
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        h += byte(i) + (byte(i + 1) << 8);
        std::uint32_t tmp = ((byte(i + 2) + (byte(i + 3) << 8)) << 11) ^ h;
        h = (h << 16) ^ tmp;
        h += h >> 11;
    }
    switch (length - i) {
    case 3:
        h += byte(i) + (byte(i + 1) << 8);
        h ^= h << 16;
        h ^= signedByte(i + 2) << 18;
        h += h >> 11;
        break;
    case 2:
        h += byte(i) + (byte(i + 1) << 8);
        h ^= h << 11;
        h += h >> 17;
        break;
    case 1:
        h += signedByte(i);
        h ^= h << 10;
        h += h >> 1;
        break;
    default:
        break;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return h;
}

constexpr std::uint32_t HashString(const char* text) { return text ? HashBytes(std::string_view(text)) : 0u; }

inline std::uint32_t HashString(const cString& text) { return HashString(text.c_str()); }

} // namespace Kest
