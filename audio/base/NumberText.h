#pragma once
// Numbers read from names and project text: locale-free, with the 32-bit width of stored data

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Kest {

// Numbers read from names and project text. The process locale is never
// consulted (the game may switch it), and results have the 32-bit width that
// stored data was authored for, although `long` is 64 bits here.

// As the C library's unsigned long conversion in the given base, on a 32-bit
// unsigned long: leading blanks, a sign and (base 16) a "0x" prefix are taken;
// no digits gives 0; a magnitude above 0xFFFFFFFF gives 0xFFFFFFFF; a minus
// sign negates modulo 2^32.
constexpr std::uint32_t ParseUnsigned32(std::string_view text, int base) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'z') return c - 'a' + 10;
        if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
        return 99;
    };
    // Reading stops at the end of the view or at a zero byte, as in a C string.
    auto at = [&](std::size_t i) -> char { return i < text.size() ? text[i] : '\0'; };
    std::size_t p = 0;
    while (blank(at(p))) ++p;
    bool negative = false;
    if (at(p) == '+' || at(p) == '-') {
        negative = at(p) == '-';
        ++p;
    }
    if (base == 16 && at(p) == '0' && (at(p + 1) == 'x' || at(p + 1) == 'X') && digit(at(p + 2)) < 16) p += 2;

    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; digit(at(p)) < base; ++p) {
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit(at(p)));
        if (magnitude > 0xFFFFFFFFull) {
            overflow = true;
            magnitude = 0xFFFFFFFFull;
        }
    }
    if (overflow) return 0xFFFFFFFFu;
    auto value = static_cast<std::uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

// As atoi: leading blanks, an optional sign, decimal digits; 0 when there are
// none. Values outside the 32-bit range are clamped to it.
std::int32_t ParseDecimalInt(const char* text);

// As strtod in the "C" locale; 0.0 when nothing converts.
double ParseDouble(const char* text);

// Property values of sound projects: the whole text (blanks around it aside)
// must be the number, or the parse fails and `value` is left alone. Integers
// are decimal, or hex after "0x" up to 0xFFFFFFFF (kept as its 32-bit pattern);
// decimal values outside the 32-bit range fail. Floats are decimal or hex as
// strtod reads them in the "C" locale, finite and within the float range.
bool ParseWholeInt(std::string_view text, std::int32_t& value);
bool ParseWholeFloat(std::string_view text, float& value);

} // namespace Kest
