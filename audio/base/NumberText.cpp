// Locale-free decimal and floating-point parsing of project text
#include "base/NumberText.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Kest {

namespace {

// The six blanks that the C locale's isspace accepts, tested directly so the process locale has no
// say.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The C locale object lives for the whole process; newlocale cannot fail for "C"
// short of memory exhaustion, and then the plain conversion is the best we have.
locale_t ClassicLocale() {
    // The language makes this one-time initialisation thread-safe, and the locale is never freed.
    // A null result makes callers fall back to strtod, which follows the current locale.
    static const locale_t sLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return sLocale;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

bool ParseWholeInt(std::string_view text, std::int32_t& value) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Needs more than two characters, so a bare "0x" takes the decimal path and fails at 'x',
    // while "0x10" reads as hex 16.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) text.remove_prefix(2);
    if (text.empty()) return false;
    const unsigned base = hex ? 16u : 10u;
    std::uint64_t magnitude = 0;
    for (char c : text) {
        unsigned d = 99;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        if (d >= base) return false;
        magnitude = magnitude * base + d;
        // Checked after every digit, so magnitude stays below 2^36 and the 64-bit accumulator
        // never wraps.
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        // Hex keeps the 32-bit pattern: "0xFFFFFFFF" gives -1, and "-0x1" also gives -1, through
        // 0u - 1.
        value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // Decimal is range-checked instead: "-2147483648" passes, while "2147483648" fails.
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

bool ParseWholeFloat(std::string_view text, float& value) {
    text = TrimBlanks(text);
    if (text.empty()) return false;
    // strtod needs a zero-terminated string, and the view may point into longer text.
    const std::string copy(text);
    char* end = nullptr;
    const locale_t c = ClassicLocale();
    const double parsed = c ? strtod_l(copy.c_str(), &end, c) : std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // Rejects infinities, NaN and values past the float range, such as "1e39".
    if (!std::isfinite(parsed) || std::fabs(parsed) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(parsed);
    return true;
}

std::int32_t ParseDecimalInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // The cap at 2^31 keeps long digit runs from overflowing: "-99999999999" then gives
        // INT32_MIN, and "99999999999" is cut to INT32_MAX at the clamp below.
        if (magnitude > 0x80000000ll) magnitude = 0x80000000ll;
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}

double ParseDouble(const char* text) {
    if (!text) return 0.0;
    // No end check here: "1.5x" gives 1.5.
    if (locale_t c = ClassicLocale()) return strtod_l(text, nullptr, c);
    return std::strtod(text, nullptr);
}

} // namespace Kest
