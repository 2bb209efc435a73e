#pragma once
// Conversions between wide, narrow and UTF-8 text.
//
// Wide strings are std::wstring (UTF-32 here). Narrow strings at the
// program's outside interfaces and in file paths are UTF-8.

#include <string>
#include <string_view>

namespace vux {

// UTF-8 to wide. Invalid UTF-8 comes back widened byte by byte, so that no
// text is lost on the way in.
std::wstring Utf8ToWide(std::string_view text);
// Wide to UTF-8. Text with a character that has no UTF-8 form (a lone
// surrogate, a value above U+10FFFF) comes back as one "?" per character.
std::string WideToUtf8(std::wstring_view text);

// Narrow (UTF-8) to wide, with the fallback of Utf8ToWide.
std::wstring WidenString(std::string_view text);
// A C string; null gives the empty text.
std::wstring WidenCString(const char* text);
// Wide to narrow (UTF-8); a character without a narrow form becomes "?".
std::string NarrowString(std::wstring_view text);

// Full Unicode case mapping, independent of the process locale.
std::wstring ToUpperWide(std::wstring_view text);
std::wstring ToLowerWide(std::wstring_view text);

} // namespace vux
