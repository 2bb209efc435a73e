// UTF-8 and wide text, letter case, classic-locale value text forms, text and path utilities
#include "core/Conversions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace vux {
namespace {

// These are the code points UTF-8 can carry: at most U+10FFFF and outside the surrogate range D800
// to DFFF.
bool IsEncodable(std::uint32_t cp) { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

// Writes one to four bytes depending on the size of cp. For example, U+00E9 is at least 0x80 and
// below 0x800, so it gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9. Callers check IsEncodable
// first, so the four-byte branch never sees a value above U+10FFFF.
void AppendUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The length of the leading run of ASCII bytes.
std::size_t AsciiPrefix(std::string_view text) {
    std::size_t i = 0;
    // Eight bytes at a time while none has its top bit set.
    for (; i + 8 <= text.size(); i += 8) {
        // memcpy reads the eight bytes without an unaligned or aliasing access. Any byte of 0x80
        // or above sets one of the masked bits, and the byte loop below then finds the exact byte.
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof(word));
        if (word & 0x8080808080808080ull) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

// A wchar_t that is negative becomes a large value after the cast, so it also counts as non-ASCII.
bool IsAscii(std::wstring_view text) {
    for (wchar_t c : text)
        if (static_cast<std::uint32_t>(c) >= 0x80) return false;
    return true;
}

// Strict: overlong forms, surrogates, values above U+10FFFF and cut
// sequences all fail; `failedAt` then gives the offset of the bad sequence.
// Each decoded character goes to `emit`.
template <class Emit>
bool DecodeUtf8(std::string_view text, Emit emit, std::size_t* failedAt = nullptr) {
    std::size_t i = 0;
    // i only moves past a sequence once it has fully decoded, so failedAt gets the offset of the
    // bad sequence's lead byte.
    auto fail = [&] {
        if (failedAt) *failedAt = i;
        return false;
    };
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t cp;
        int extra;
        std::uint32_t minimum;
        if (lead < 0x80) {
            cp = lead;
            extra = 0;
            minimum = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
            minimum = 0x10000;
        } else {
            // A continuation byte (10xxxxxx) or a byte from F8 to FF cannot start a sequence.
            return fail();
        }
        // A sequence needs its lead byte plus `extra` more. For example, a three-byte lead at
        // size-2 leaves 2 <= 2 bytes, so the cut sequence fails instead of reading past the end.
        if (text.size() - i <= static_cast<std::size_t>(extra) && extra > 0) return fail();
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            // A byte that is not a continuation ends the sequence as invalid, even if it could
            // start a new character.
            if ((c & 0xC0) != 0x80) return fail();
            cp = (cp << 6) | (c & 0x3F);
        }
        // minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80, and fails.
        // IsEncodable catches surrogates and values past U+10FFFF, such as F4 90 80 80, which
        // decodes to 0x110000.
        if (cp < minimum || !IsEncodable(cp)) return fail();
        emit(cp);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return true;
}

// Each byte becomes the wide character with the same value, so every input byte keeps exactly one
// character.
std::wstring WidenBytes(std::string_view text) {
    std::wstring out(text.size(), L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

const std::ctype<wchar_t>& CaseFacet() {
    // The program never changes the global locale; case mapping beyond ASCII
    // comes from a locale of its own. Kept for the whole process.
    static const std::locale* locale = [] {
        // If the system has no C.UTF-8 locale, the std::locale constructor throws runtime_error
        // and case mapping uses the classic locale instead.
        try {
            return new std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return new std::locale(std::locale::classic());
        }
    }();
    return std::use_facet<std::ctype<wchar_t>>(*locale);
}

} // namespace

std::wstring Utf8ToWide(std::string_view text) {
    // Most text is ASCII: widened byte by byte, the same as decoded.
    if (AsciiPrefix(text) == text.size()) return WidenBytes(text);
    std::wstring out;
    out.reserve(text.size());
    // Decoding is all or nothing. If any sequence fails, the partly built output is dropped and
    // the whole text is widened byte by byte, valid characters included. For example, "é" followed
    // by a lone 0xFF gives three characters: 0xC3, 0xA9, 0xFF.
    if (DecodeUtf8(text, [&out](std::uint32_t cp) { out += static_cast<wchar_t>(cp); })) return out;
    return WidenBytes(text);
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    if (IsAscii(text)) {
        out.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i]);
        return out;
    }
    out.reserve(text.size());
    for (wchar_t c : text) {
        const auto cp = static_cast<std::uint32_t>(c);
        // One bad character turns the whole result into "?"s. NarrowString replaces only that
        // character.
        if (!IsEncodable(cp)) return std::string(text.size(), '?');
        AppendUtf8(cp, out);
    }
    return out;
}

std::size_t FindInvalidUtf8(std::string_view text) {
    const std::size_t ascii = AsciiPrefix(text);
    if (ascii == text.size()) return std::string_view::npos;
    std::size_t failedAt = std::string_view::npos;
    // Only the part after the ASCII prefix is decoded, so failedAt is relative to it and the
    // prefix length is added back. For example, "ab\xFF" has prefix 2 and failedAt 0, giving 2.
    DecodeUtf8(
        text.substr(ascii), [](std::uint32_t) {}, &failedAt);
    return failedAt == std::string_view::npos ? failedAt : ascii + failedAt;
}

std::wstring WidenString(std::string_view text) { return Utf8ToWide(text); }

// A non-null text is read up to its first zero byte.
std::wstring WidenCString(const char* text) { return text ? Utf8ToWide(text) : std::wstring(); }

// Each unencodable character alone becomes "?". For example, L"a", U+D800, L"b" gives "a?b".
std::string NarrowString(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        const auto cp = static_cast<std::uint32_t>(c);
        if (IsEncodable(cp))
            AppendUtf8(cp, out);
        else
            out += '?';
    }
    return out;
}

std::wstring ToUpperWide(std::wstring_view text) {
    std::wstring out(text);
    // ctype maps one character to one character, so the length never changes and there are no
    // one-to-many mappings such as ß to SS.
    if (!out.empty()) CaseFacet().toupper(out.data(), out.data() + out.size());
    return out;
}

std::wstring ToLowerWide(std::wstring_view text) {
    std::wstring out(text);
    if (!out.empty()) CaseFacet().tolower(out.data(), out.data() + out.size());
    return out;
}

namespace {

// The classic locale keeps written numbers from taking a decimal comma or digit grouping from the
// global locale.
std::wostringstream ClassicOut() {
    std::wostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

// The ASCII form of a number that needs no more than the plain grammar
// -?digits, for floating point also (.digits)? and ([eE][+-]?digits)?,
// with nothing before or after it. Such text parses the same through
// std::from_chars as through a classic-locale stream; anything else (blanks,
// a plus sign, trailing text, other forms) goes to the stream.
bool NarrowPlainNumber(std::wstring_view text, bool floating, char* out, std::size_t capacity) {
    // Checking capacity first guarantees the copy below fits; text of 64 or more characters takes
    // the stream path.
    if (text.empty() || text.size() >= capacity) return false;
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') ++i;
        return i > start;
    };
    // Only a leading minus passes, so "+5" or " 5" fails here and goes to the stream.
    if (text[i] == L'-') ++i;
    if (!digits()) return false;
    // For integers the '.' and exponent checks are skipped. "7.5" then fails the end-of-text test,
    // and the stream reads 7.
    if (floating && i < text.size() && text[i] == L'.') {
        ++i;
        if (!digits()) return false;
    }
    if (floating && i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
        if (!digits()) return false;
    }
    if (i != text.size()) return false;
    // Every accepted character is an ASCII digit, sign, '.', 'e' or 'E', so the cast loses
    // nothing.
    for (std::size_t k = 0; k < text.size(); ++k) out[k] = static_cast<char>(text[k]);
    return true;
}

template <class T>
bool ParseNumberThroughStream(std::wstring_view text, T& value) {
    // The stream skips leading whitespace and stops at the first character that does not fit,
    // leaving the rest unread; that is why "12abc" gives 12.
    std::wistringstream in{std::wstring(text)};
    in.imbue(std::locale::classic());
    T parsed{};
    // Parsing into a local keeps value unchanged when the read fails.
    if (!(in >> parsed)) return false;
    value = parsed;
    return true;
}

template <class T>
bool ParseNumber(std::wstring_view text, T& value) {
    char narrow[64];
    if (NarrowPlainNumber(text, std::is_floating_point_v<T>, narrow, sizeof(narrow))) {
        T parsed{};
        // narrow has no terminating zero, so from_chars gets exactly text.size() bytes. For int,
        // "99999999999" comes back as out of range here; the stream then sets failbit, so ParseInt
        // fails.
        const std::from_chars_result result = std::from_chars(narrow, narrow + text.size(), parsed);
        // Out of range (and, to be sure, anything else unusual) takes the
        // stream's way, which decides what such text gives.
        if (result.ec == std::errc() && result.ptr == narrow + text.size()) {
            value = parsed;
            return true;
        }
    }
    return ParseNumberThroughStream(text, value);
}

// The ASCII text that to_chars wrote.
std::wstring Widen(const char* first, const char* last) {
    return WidenBytes(std::string_view(first, static_cast<std::size_t>(last - first)));
}

template <class T>
std::wstring WriteNumberThroughStream(T value, int significantDigits) {
    std::wostringstream out = ClassicOut();
    out << std::setprecision(significantDigits) << value;
    return out.str();
}

// The stream's "%.*g" form, through std::to_chars where it gives the same.
template <class T>
std::wstring WriteNumber(T value, int significantDigits) {
    char buffer[128];
    // Infinities, NaN and precisions outside 1 to 40 take the stream, which then decides their
    // text. The 40-digit cap keeps general-format output inside the 128-byte buffer, and a failed
    // conversion also falls back.
    if (std::isfinite(value) && significantDigits > 0 && significantDigits <= 40) {
        const std::to_chars_result result =
            std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, significantDigits);
        if (result.ec == std::errc()) return Widen(buffer, result.ptr);
    }
    return WriteNumberThroughStream(value, significantDigits);
}

template <class T>
std::wstring WriteShortestNumber(T value, int fallbackDigits) {
    char buffer[64];
    if (std::isfinite(value)) {
        // to_chars without a precision gives the shortest text that reads back equal; for example,
        // 100.0f gives "100".
        const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        if (result.ec == std::errc()) return Widen(buffer, result.ptr);
    }
    // Infinities and NaN keep the stream's text ("inf", "-nan", ...).
    return WriteNumberThroughStream(value, fallbackDigits);
}

template <class T>
std::wstring WriteInteger(T value) {
    char buffer[32];
    // 32 bytes hold any 64-bit integer with its sign (at most 20 characters), so the conversion
    // cannot run out of room and result.ec is not checked.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return Widen(buffer, result.ptr);
}

} // namespace

std::wstring IntToString(int value) { return WriteInteger(value); }

bool ParseInt(std::wstring_view text, int& value) { return ParseNumber(text, value); }

std::wstring Int64ToString(std::int64_t value) { return WriteInteger(value); }

bool ParseInt64(std::wstring_view text, std::int64_t& value) { return ParseNumber(text, value); }

std::wstring FloatToString(float value, int significantDigits) { return WriteNumber(value, significantDigits); }

// For infinities and NaN the digit count changes nothing, so their text equals FloatToString's.
std::wstring FloatToRoundTripString(float value) { return WriteShortestNumber(value, FloatRoundTripDigits); }

bool ParseFloat(std::wstring_view text, float& value) { return ParseNumber(text, value); }

std::wstring DoubleToString(double value, int significantDigits) { return WriteNumber(value, significantDigits); }

std::wstring DoubleToRoundTripString(double value) { return WriteShortestNumber(value, DoubleRoundTripDigits); }

bool ParseDouble(std::wstring_view text, double& value) { return ParseNumber(text, value); }

std::wstring BoolToString(bool value) { return value ? L"true" : L"false"; }

bool ParseBool(std::wstring_view text, bool& value) {
    // value is written whatever the text, so an earlier value is never kept.
    value = text == L"true" || text == L"True" || text == L"1";
    return true;
}

bool ParseColor(std::wstring_view text, Color& color) {
    std::wistringstream in{std::wstring(text)};
    in.imbue(std::locale::classic());
    std::uint32_t number = 0;
    // The hex read comes before the length check, so trailing text still counts toward the length.
    // For example, "FFFFFFzz" has eight characters, reads 0xFFFFFF and gives r 0, g 255, b 255,
    // alpha 255.
    if (!(in >> std::hex >> number)) return false;
    if (text.size() == 6) {
        // For example, "FF8000" gives r 255, g 128, b 0, alpha 255.
        color = Color(std::uint8_t(number >> 16), std::uint8_t(number >> 8), std::uint8_t(number), 255);
        return true;
    }
    if (text.size() == 8) {
        // Alpha is the low byte; for example, "FF000080" gives red with alpha 128.
        color = Color(std::uint8_t(number >> 24), std::uint8_t(number >> 16), std::uint8_t(number >> 8),
                      std::uint8_t(number));
        return true;
    }
    return false;
}

std::wstring ColorToString(const Color& color) {
    std::wostringstream out = ClassicOut();
    // setw applies to one insertion only, so it is repeated before each channel. For example, r
    // 10, g 0, b 255, alpha 128 writes "0A00FF80".
    out << std::hex << std::uppercase << std::setfill(L'0') << std::setw(2) << int(color.r) << std::setw(2)
        << int(color.g) << std::setw(2) << int(color.b);
    if (color.a != 255) out << std::setw(2) << int(color.a);
    return out.str();
}

std::wstring GuidToString(const Guid& guid) { return GuidFactory::Instance().ToString(guid); }

void SplitCommaList(std::wstring_view text, std::vector<std::wstring>& items) {
    std::wistringstream in{std::wstring(text)};
    std::wstring piece;
    // getline yields nothing after a final ',' or for empty text, so neither adds a piece.
    while (std::getline(in, piece, L',')) {
        const std::size_t first = piece.find_first_not_of(L' ');
        // A piece of only blanks becomes an empty item rather than being skipped, so ParsePair
        // still counts it.
        if (first == std::wstring::npos) {
            items.emplace_back();
            continue;
        }
        const std::size_t last = piece.find_last_not_of(L' ');
        items.push_back(piece.substr(first, last - first + 1));
    }
}

std::wstring TrimWideString(std::wstring_view text, std::wstring_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    // Empty text, or text made only of `characters`, gives the empty string.
    if (first == std::wstring_view::npos) return std::wstring();
    const std::size_t last = text.find_last_not_of(characters);
    return std::wstring(text.substr(first, last - first + 1));
}

void ReplaceAllWide(std::wstring& text, std::wstring_view search, std::wstring_view replacement) {
    if (search.empty()) return;
    std::size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::wstring::npos) {
        text.replace(pos, search.size(), replacement);
        // Moving past the inserted replacement stops a replacement that contains the search text
        // from matching again. For example, replacing "a" with "aa" in "aa" gives "aaaa".
        pos += replacement.size();
    }
}

namespace {

template <class T, class Parse>
bool ParsePair(std::wstring_view text, T& first, T& second, Parse parse) {
    std::vector<std::wstring> items;
    SplitCommaList(text, items);
    // SplitCommaList trims the pieces, so " 1 , 2 " and "1,2," both parse, while "1,,2" gives
    // three pieces and fails.
    if (items.size() != 2) return false;
    // && stops at the first failure, so second is left untouched when first fails.
    return parse(items[0], first) && parse(items[1], second);
}

} // namespace

bool ParseFloatPair(std::wstring_view text, float& first, float& second) {
    return ParsePair(text, first, second, [](std::wstring_view t, float& v) { return ParseFloat(t, v); });
}

bool ParseIntPair(std::wstring_view text, int& first, int& second) {
    return ParsePair(text, first, second, [](std::wstring_view t, int& v) { return ParseInt(t, v); });
}

std::wstring GetPathHead(std::wstring_view path) {
    const std::size_t slash = path.find(L'/');
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(0, slash));
}

std::wstring GetPathTail(std::wstring_view path) {
    const std::size_t slash = path.find(L'/');
    return slash == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(slash + 1));
}

// Walks back from the end, one '/' per requested component. For example, "a/b/c" with count 2
// finds the '/' at 3, then at 1, and returns "b/c".
std::wstring GetPathEnd(std::wstring_view path, int count) {
    std::size_t end = path.size();
    for (int found = 0; found < count; ++found) {
        // end reaches 0 when the path starts with '/'. For example, "/a" with count 2 returns the
        // whole path.
        if (end == 0) return std::wstring(path);
        const std::size_t slash = path.rfind(L'/', end - 1);
        if (slash == std::wstring_view::npos) return std::wstring(path);
        if (found + 1 == count) return std::wstring(path.substr(slash + 1));
        end = slash;
    }
    // A count of 0 or below skips the loop and returns the whole path.
    return std::wstring(path);
}

} // namespace vux
