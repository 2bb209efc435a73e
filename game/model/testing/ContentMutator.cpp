#include "model/testing/ContentMutator.h"

namespace CityCore::testing {

namespace {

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

} // namespace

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
    const std::size_t count = 1 + Below(3);
    for (std::size_t i = 0; i < count; ++i) out = MutateOnce(out);
    return out;
}

std::string ContentMutator::MutateOnce(const std::string& text) {
    switch (Below(6)) {
    case 0: // cut short
        return text.substr(0, Below(text.size() + 1));
    case 1:
    case 2: { // a hostile value in place of some element's text
        std::vector<std::size_t> openings;
        for (std::size_t at = text.find('>'); at != std::string::npos; at = text.find('>', at + 1))
            if (at + 1 < text.size() && text[at + 1] != '<' && text[at + 1] != '\n') openings.push_back(at + 1);
        if (openings.empty()) return text;
        const std::size_t start = openings[Below(openings.size())];
        const std::size_t end = text.find('<', start);
        if (end == std::string::npos) return text;
        const auto& values = HostileValues();
        return text.substr(0, start) + values[Below(values.size())] + text.substr(end);
    }
    default:
        break;
    }
    std::vector<std::string> lines = SplitLines(text);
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

} // namespace CityCore::testing
