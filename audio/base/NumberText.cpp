// Locale-free decimal and floating-point parsing of project text
#include "base/NumberText.h"

#include <locale.h>
#include <clocale>
#include <cstdlib>

namespace Kest {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The C locale object lives for the whole process; newlocale cannot fail for "C"
// short of memory exhaustion, and then the plain conversion is the best we have.
locale_t ClassicLocale() {
    static const locale_t sLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return sLocale;
}

} // namespace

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
        if (magnitude > 0x80000000ll) magnitude = 0x80000000ll;
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}

double ParseDouble(const char* text) {
    if (!text) return 0.0;
    if (locale_t c = ClassicLocale()) return strtod_l(text, nullptr, c);
    return std::strtod(text, nullptr);
}

} // namespace Kest
