#include "core/Conversions.h"

#include <cstdint>
#include <locale>
#include <stdexcept>

// [SECTION] UTF-8 codec
// [SECTION] Narrow and wide
// [SECTION] Letter case

namespace vux {
namespace {

// [SECTION] UTF-8 codec

bool IsEncodable(std::uint32_t cp)
{
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

void AppendUtf8(std::uint32_t cp, std::string& out)
{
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

// Strict: overlong forms, surrogates, values above U+10FFFF and cut
// sequences all fail.
bool DecodeUtf8(std::string_view text, std::wstring& out)
{
    out.clear();
    out.reserve(text.size());
    std::size_t i = 0;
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
            return false;
        }
        if (text.size() - i <= static_cast<std::size_t>(extra) && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < minimum || !IsEncodable(cp))
            return false;
        out += static_cast<wchar_t>(cp);
        i += 1 + extra;
    }
    return true;
}

std::wstring WidenBytes(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

// [SECTION] Letter case

const std::ctype<wchar_t>& CaseFacet()
{
    // The program never changes the global locale; case mapping beyond ASCII
    // comes from a locale of its own. Kept for the whole process.
    static const std::locale* locale = [] {
        try {
            return new std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return new std::locale(std::locale::classic());
        }
    }();
    return std::use_facet<std::ctype<wchar_t>>(*locale);
}

} // namespace

std::wstring Utf8ToWide(std::string_view text)
{
    std::wstring out;
    if (text.empty())
        return out;
    if (DecodeUtf8(text, out))
        return out;
    return WidenBytes(text);
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        const auto cp = static_cast<std::uint32_t>(c);
        if (!IsEncodable(cp))
            return std::string(text.size(), '?');
        AppendUtf8(cp, out);
    }
    return out;
}

// [SECTION] Narrow and wide

std::wstring WidenString(std::string_view text)
{
    return Utf8ToWide(text);
}

std::wstring WidenCString(const char* text)
{
    return text ? Utf8ToWide(text) : std::wstring();
}

std::string NarrowString(std::wstring_view text)
{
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

std::wstring ToUpperWide(std::wstring_view text)
{
    std::wstring out(text);
    if (!out.empty())
        CaseFacet().toupper(out.data(), out.data() + out.size());
    return out;
}

std::wstring ToLowerWide(std::wstring_view text)
{
    std::wstring out(text);
    if (!out.empty())
        CaseFacet().tolower(out.data(), out.data() + out.size());
    return out;
}

} // namespace vux
