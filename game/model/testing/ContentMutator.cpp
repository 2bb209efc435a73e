// Seeded mutations of XML text: cut files, hostile values, lost, doubled and swapped lines
//
// ContentMutator: seeded mutations of XML text, and the named edits that vary the test catalogue.
#include "model/testing/ContentMutator.h"

#include <stdexcept>

namespace CityCore::test {

namespace {

// Each piece keeps its trailing line break, so JoinLines gives back the exact text; a last line
// without a break is kept as is, and empty text gives no lines. For example "a\nb" splits into
// "a\n" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

// The span [begin, end) of the first <name>...</name> at or after `from`, end past the closing tag.
std::pair<std::size_t, std::size_t> FindElement(const std::string& text, const std::string& name, std::size_t from,
                                                std::size_t limit) {
    // The tags include their closing bracket, so a search for Building never stops at Buildings,
    // and elements written with attributes are not found.
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    const std::size_t begin = text.find(open, from);
    // An opening tag at or past limit counts as absent, whereas a closing tag that is missing or
    // past limit throws.
    if (begin == std::string::npos || begin >= limit) return {std::string::npos, std::string::npos};
    const std::size_t end = text.find(close, begin);
    if (end == std::string::npos || end >= limit) throw std::invalid_argument("unclosed element " + name);
    return {begin, end + close.size()};
}

// A building entry widened to whole lines, so cutting or copying it keeps the file's indentation
// and line breaks.
struct BuildingBlock {
    std::string id;
    std::size_t begin = 0; // at the line's indentation
    std::size_t end = 0;   // past the line break after </Building>
};

// The <Building> blocks of the catalogue's <Buildings> section, whole lines each.
std::vector<BuildingBlock> FindBuildings(const std::string& catalogue, std::size_t& sectionBegin,
                                         std::size_t& sectionEnd) {
    const auto section = FindElement(catalogue, "Buildings", 0, std::string::npos);
    if (section.first == std::string::npos) throw std::invalid_argument("catalogue without <Buildings>");
    // Content starts on the line after the one holding <Buildings>, and sectionEnd is the start of
    // the line holding </Buildings>, so the text in between is exactly the building lines.
    sectionBegin = catalogue.find('\n', section.first) + 1;
    sectionEnd = catalogue.rfind('\n', section.second - std::string("</Buildings>").size()) + 1;
    std::vector<BuildingBlock> blocks;
    for (std::size_t at = sectionBegin;;) {
        const auto building = FindElement(catalogue, "Building", at, sectionEnd);
        if (building.first == std::string::npos) break;
        const auto name = FindElement(catalogue, "InternalName", building.first, building.second);
        if (name.first == std::string::npos) throw std::invalid_argument("building without <InternalName>");
        BuildingBlock block;
        // 14 and 15 are the lengths of <InternalName> and </InternalName>; for
        // <InternalName>hut</InternalName> the span is 32 long, and 32 - 29 = 3 characters give
        // hut.
        block.id = catalogue.substr(name.first + 14, name.second - name.first - 14 - 15);
        block.begin = catalogue.rfind('\n', building.first) + 1;
        block.end = catalogue.find('\n', building.second) + 1;
        blocks.push_back(block);
        at = building.second;
    }
    return blocks;
}

} // namespace

// Output follows the order of ids, not of the catalogue. An id listed twice is copied twice,
// several entries with one id are all kept, and an unknown id throws. An empty list leaves the
// section with only its opening and closing lines.
std::string ContentMutator::KeepBuildings(const std::string& catalogue, const std::vector<std::string>& ids) {
    std::size_t sectionBegin = 0, sectionEnd = 0;
    const std::vector<BuildingBlock> blocks = FindBuildings(catalogue, sectionBegin, sectionEnd);
    std::string kept;
    for (const std::string& id : ids) {
        bool found = false;
        for (const BuildingBlock& block : blocks) {
            if (block.id != id) continue;
            kept += catalogue.substr(block.begin, block.end - block.begin);
            found = true;
        }
        if (!found) throw std::invalid_argument("no building " + id + " in the catalogue");
    }
    return catalogue.substr(0, sectionBegin) + kept + catalogue.substr(sectionEnd);
}

// Edits run in order on the first entry with this id, each seeing the text left by earlier ones. A
// value replaces the first such element in place or, when the element is absent, is added as the
// last child. A missing value drops the element, and dropping one that is not there throws.
std::string ContentMutator::EditBuilding(const std::string& catalogue, const std::string& id,
                                         const BuildingEdits& edits) {
    std::size_t sectionBegin = 0, sectionEnd = 0;
    for (const BuildingBlock& block : FindBuildings(catalogue, sectionBegin, sectionEnd)) {
        if (block.id != id) continue;
        std::string text = catalogue.substr(block.begin, block.end - block.begin);
        // Children are indented four spaces deeper than the entry's own <Building> line.
        const std::string indent = text.substr(0, text.find('<')) + "    ";
        for (const auto& [element, value] : edits) {
            const auto found = FindElement(text, element, 0, std::string::npos);
            if (found.first != std::string::npos) {
                // The element's whole line is removed and the new line goes back at the same
                // start, so the child keeps its position among its siblings.
                const std::size_t lineBegin = text.rfind('\n', found.first) + 1;
                const std::size_t lineEnd = text.find('\n', found.second) + 1;
                text.erase(lineBegin, lineEnd - lineBegin);
                if (value) text.insert(lineBegin, indent + "<" + element + ">" + *value + "</" + element + ">\n");
            } else if (value) {
                // New children go on a line of their own just above the line holding </Building>.
                const std::size_t closing = text.rfind('\n', text.rfind("</Building>")) + 1;
                text.insert(closing, indent + "<" + element + ">" + *value + "</" + element + ">\n");
            } else {
                throw std::invalid_argument("building " + id + " has no " + element + " to drop");
            }
        }
        return catalogue.substr(0, block.begin) + text + catalogue.substr(block.end);
    }
    throw std::invalid_argument("no building " + id + " in the catalogue");
}

// Removes the whole lines of the first element with this name anywhere in the text, nested or not,
// and inserts content at that spot. When there is no such element, content goes in front of
// </buildings_info>; with no content the section is only removed, or the text is unchanged.
// Content is inserted verbatim, so it must bring its own indentation and line breaks.
std::string ContentMutator::ReplaceSection(const std::string& catalogue, const std::string& name,
                                           const std::optional<std::string>& content) {
    const std::string root = "</buildings_info>";
    const std::size_t rootEnd = catalogue.rfind(root);
    if (rootEnd == std::string::npos) throw std::invalid_argument("catalogue without </buildings_info>");
    std::string text = catalogue;
    std::size_t at = rootEnd;
    const auto found = FindElement(catalogue, name, 0, std::string::npos);
    if (found.first != std::string::npos) {
        at = catalogue.rfind('\n', found.first) + 1;
        text.erase(at, catalogue.find('\n', found.second) + 1 - at);
    }
    if (content) text.insert(at, *content);
    return text;
}

// Built once on the first call and returned by reference. The entries cover empty and blank text,
// integers at and just past the 32-bit and 64-bit signed limits, float overflow, underflow, nan
// and inf, hex and fractional numbers, words and token lists, comma pairs, an XML entity and two
// raw byte strings.
const std::vector<std::string>& ContentMutator::HostileValues() {
    static const std::vector<std::string> values = {"",
                                                    " ",
                                                    "abc",
                                                    "-1",
                                                    "0",
                                                    "-0",
                                                    "1",
                                                    "2147483647",
                                                    "2147483648",
                                                    "-2147483649",
                                                    "99999999999999999999",
                                                    "9223372036854775807",
                                                    "-9223372036854775808",
                                                    "1e309",
                                                    "-1e309",
                                                    "1e38",
                                                    "nan",
                                                    "NaN",
                                                    "inf",
                                                    "-inf",
                                                    "1e-45",
                                                    "0x10",
                                                    "3.5",
                                                    "-7.25",
                                                    "true",
                                                    "yes",
                                                    "STABLE",
                                                    "PERCENT",
                                                    "DAILY+PERCENT",
                                                    "all",
                                                    "lodging",
                                                    "decadebuilding",
                                                    "NEARBY",
                                                    "FARAWAY L_Cabin",
                                                    "1 UPGRADE all",
                                                    "1 PAINT red all 1 blue",
                                                    "5 lodging 9 red",
                                                    "3 lodging 2 NEARBY L_Cabin 1 green",
                                                    "1 decadebuilding 1",
                                                    "0,-1",
                                                    "1e30,1e30",
                                                    "nan,nan",
                                                    ",",
                                                    "small",
                                                    "large",
                                                    "L_Cabin",
                                                    "L_Resort",
                                                    "DecadeSite1920",
                                                    "00000000-0000-0000-0000-000000000000",
                                                    "&amp;",
                                                    "\xc3\x28",
                                                    "\xf0\x9f\x8c\x8a"};
    return values;
}

std::string ContentMutator::Mutate(const std::string& text) {
    std::string out = text;
    // The indexing in MutateOnce needs Below to return a value under its argument, so count runs
    // from 1 to 3, and each mutation works on the previous one's output.
    const std::size_t count = 1 + Below(3);
    for (std::size_t i = 0; i < count; ++i) out = MutateOnce(out);
    return out;
}

std::string ContentMutator::MutateOnce(const std::string& text) {
    // Of six outcomes, one cuts the text, two replace an element's text, and three fall through to
    // the line edits below.
    switch (Below(6)) {
    case 0: // cut short
        // The kept length can be anything from 0 to the full size, so the text may come back empty
        // or unchanged.
        return text.substr(0, Below(text.size() + 1));
    case 1:
    case 2: { // a hostile value in place of some element's text
        std::vector<std::size_t> openings;
        // A start is any spot right after > that is followed by text rather than < or a line
        // break, such as the 1 in <Cost>10</Cost>.
        for (std::size_t at = text.find('>'); at != std::string::npos; at = text.find('>', at + 1))
            if (at + 1 < text.size() && text[at + 1] != '<' && text[at + 1] != '\n') openings.push_back(at + 1);
        if (openings.empty()) return text;
        const std::size_t start = openings[Below(openings.size())];
        // The value replaces everything up to the next <, so the whole element text is swapped
        // out; text with no later < is returned unchanged.
        const std::size_t end = text.find('<', start);
        if (end == std::string::npos) return text;
        const auto& values = HostileValues();
        return text.substr(0, start) + values[Below(values.size())] + text.substr(end);
    }
    default:
        break;
    }
    std::vector<std::string> lines = SplitLines(text);
    // Line edits need at least two lines. a and b are drawn independently and may be equal, in
    // which case a swap changes nothing and an insert puts a copy of line a right before itself.
    if (lines.size() < 2) return text;
    const std::size_t a = Below(lines.size());
    const std::size_t b = Below(lines.size());
    switch (Below(3)) {
    case 0:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(a));
        break;
    case 1:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(a), lines[b]);
        break;
    default:
        std::swap(lines[a], lines[b]);
        break;
    }
    return JoinLines(lines);
}

} // namespace CityCore::test
