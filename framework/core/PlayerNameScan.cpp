// Players' ids and names read from the text of a players list or name file that no longer parses
#include "core/PlayerNameScan.h"

#include "core/Conversions.h"

#include <cstdint>

namespace vux {

namespace {

constexpr std::string_view kEntryOpen = "<Player>";
constexpr std::string_view kEntryClose = "</Player>";

// The text between "<tag>" and "</tag>" in the span; false when either tag is missing.
bool FindTaggedText(std::string_view span, std::string_view tag, std::string_view& text) {
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const std::size_t start = span.find(open);
    if (start == std::string_view::npos) return false;
    const std::size_t from = start + open.size();
    const std::size_t end = span.find(close, from);
    if (end == std::string_view::npos) return false;
    text = span.substr(from, end - from);
    return true;
}

// A character no XML text holds: a block of zeros or other damage.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

bool HasControl(std::string_view text) {
    for (char c : text)
        if (IsControl(c)) return true;
    return false;
}

// Whether the entry is whole: elements ("<Tag>text</Tag>" or "<Tag/>") with
// only blanks between them. Anything else (a block of zeros, a piece of
// another entry) means the entry may run into another player's, whose name it
// would then give. An entry that runs to the end of a text cut short may end
// in an unfinished element.
bool IsWholeEntry(std::string_view entry, bool runsToEnd) {
    std::size_t at = 0;
    while (true) {
        at = entry.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos) return true;
        if (entry[at] != '<') return false;
        const std::size_t tagEnd = entry.find('>', at);
        if (tagEnd == std::string_view::npos) return runsToEnd && !HasControl(entry.substr(at));
        const std::string_view tag = entry.substr(at + 1, tagEnd - at - 1);
        if (tag.empty() || HasControl(tag) || tag.find('<') != std::string_view::npos || tag[0] == '/') return false;
        at = tagEnd + 1;
        if (tag.back() == '/') continue;
        const std::size_t textEnd = entry.find('<', at);
        if (textEnd == std::string_view::npos) return runsToEnd && !HasControl(entry.substr(at));
        if (HasControl(entry.substr(at, textEnd - at))) return false;
        const std::string close = "</" + std::string(tag) + ">";
        const std::string_view rest = entry.substr(textEnd);
        if (rest.substr(0, close.size()) != close)
            return runsToEnd && rest.size() < close.size() && close.compare(0, rest.size(), rest) == 0;
        at = textEnd + close.size();
    }
}

bool ParseCharacterReference(std::wstring_view digits, wchar_t& out) {
    const bool hex = !digits.empty() && (digits[0] == L'x' || digits[0] == L'X');
    if (hex) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 8) return false;
    std::uint32_t value = 0;
    for (wchar_t c : digits) {
        std::uint32_t digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<std::uint32_t>(c - L'0');
        else if (hex && c >= L'a' && c <= L'f')
            digit = static_cast<std::uint32_t>(c - L'a' + 10);
        else if (hex && c >= L'A' && c <= L'F')
            digit = static_cast<std::uint32_t>(c - L'A' + 10);
        else
            return false;
        value = value * (hex ? 16u : 10u) + digit;
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    out = static_cast<wchar_t>(value);
    return true;
}

// The text with its references resolved as the XML reader resolves them;
// false for markup or a reference it would refuse.
bool ResolveReferences(std::wstring_view text, std::wstring& out) {
    out.clear();
    for (std::size_t at = 0; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (c == L'<' || c == L'>') return false;
        if (c != L'&') {
            out += c;
            continue;
        }
        const std::size_t end = text.find(L';', at);
        if (end == std::wstring_view::npos) return false;
        const std::wstring_view name = text.substr(at + 1, end - at - 1);
        wchar_t resolved = 0;
        if (name == L"lt")
            resolved = L'<';
        else if (name == L"gt")
            resolved = L'>';
        else if (name == L"amp")
            resolved = L'&';
        else if (name == L"quot")
            resolved = L'"';
        else if (name == L"apos")
            resolved = L'\'';
        else if (name.empty() || name[0] != L'#' || !ParseCharacterReference(name.substr(1), resolved))
            return false;
        out += resolved;
        at = end;
    }
    return true;
}

bool ReadEntry(std::string_view entry, ScannedPlayerName& out) {
    std::string_view idText;
    std::string_view nameText;
    if (!FindTaggedText(entry, "Id", idText) || !FindTaggedText(entry, "Name", nameText)) return false;
    if (FindInvalidUtf8(idText) != std::string_view::npos || FindInvalidUtf8(nameText) != std::string_view::npos)
        return false;
    Guid id{};
    if (!ParseGuidText(TrimWideString(Utf8ToWide(idText)), id) || id.IsZero()) return false;
    std::wstring name;
    if (!ResolveReferences(Utf8ToWide(nameText), name)) return false;
    out.id = id;
    out.name = std::move(name);
    return true;
}

} // namespace

std::vector<ScannedPlayerName> ScanPlayerNames(std::string_view text) {
    std::vector<ScannedPlayerName> found;
    for (std::size_t at = text.find(kEntryOpen); at != std::string_view::npos;) {
        const std::size_t from = at + kEntryOpen.size();
        const std::size_t next = text.find(kEntryOpen, from);
        std::string_view entry =
            text.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from);
        // An entry ends at its own closing tag, or where the next one opens when that tag is lost.
        const std::size_t close = entry.find(kEntryClose);
        if (close != std::string_view::npos) entry = entry.substr(0, close);
        const bool runsToEnd = close == std::string_view::npos && next == std::string_view::npos;
        ScannedPlayerName player;
        bool known = false;
        if (IsWholeEntry(entry, runsToEnd) && ReadEntry(entry, player)) {
            for (const ScannedPlayerName& earlier : found) known = known || earlier.id == player.id;
            if (!known) found.push_back(std::move(player));
        }
        at = next;
    }
    return found;
}

} // namespace vux
