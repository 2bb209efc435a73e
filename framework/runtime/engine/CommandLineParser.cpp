// Matching command-line arguments to options and positional slots.
#include "runtime/engine/CommandLineParser.h"

#include <algorithm>

namespace vux {

namespace {

// The first character of an argument must be one of these for it to count as an option.
constexpr std::string_view kPrefixes = "/-";
// An option that takes a value splits at the first of these after the prefix.
constexpr std::string_view kSeparators = "=:";

// Lowers ASCII letters only, without the locale, so matching is the same everywhere.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Removes the first entry equal to `entry`; if it is absent, nothing happens.
template <class T>
void Unregister(std::vector<T*>& list, T* entry) {
    auto found = std::find(list.begin(), list.end(), entry);
    if (found != list.end()) list.erase(found);
}

} // namespace

// argv[0] is skipped. A null entry becomes an empty string, which no option matches, so it fills a
// free slot. Options are tried in the order they registered.
void CommandLineParser::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        bool taken = false;
        for (CommandLineOption* option : m_options) {
            if (option->Match(argument)) {
                taken = true;
                break;
            }
        }
        if (taken) continue;
        // Arguments left over once every slot is found are dropped.
        for (CommandLineSlot* slot : m_slots) {
            if (!slot->m_found) {
                slot->m_found = true;
                slot->m_value = argument;
                break;
            }
        }
    }
}

CommandLineOption::CommandLineOption(CommandLineParser& parser, std::string name, bool takesValue)
    : m_parser(parser), m_name(std::move(name)), m_takesValue(takesValue) {
    m_parser.m_options.push_back(this);
}

CommandLineOption::~CommandLineOption() { Unregister(m_parser.m_options, this); }

// An option already found ignores any repeat. For example, "-Width:800" for the value option
// "width" gives the name "Width" and the value "800". A value option given without a separator
// does not match, and "-debug=1" does not match the flag "debug", because "=1" stays part of the
// name.
bool CommandLineOption::Match(const std::string& argument) {
    if (m_found || argument.empty()) return false;
    if (kPrefixes.find(argument.front()) == std::string_view::npos) return false;
    std::string_view name;
    std::string_view value;
    if (m_takesValue) {
        const std::size_t separator = argument.find_first_of(kSeparators, 1);
        if (separator == std::string::npos) return false;
        name = std::string_view(argument).substr(1, separator - 1);
        // The value may be empty: "-x=" yields "".
        value = std::string_view(argument).substr(separator + 1);
    } else {
        name = std::string_view(argument).substr(1);
    }
    if (!SameNameIgnoringCase(m_name, name)) return false;
    m_found = true;
    m_value = value;
    return true;
}

CommandLineSlot::CommandLineSlot(CommandLineParser& parser) : m_parser(parser) { m_parser.m_slots.push_back(this); }

CommandLineSlot::~CommandLineSlot() { Unregister(m_parser.m_slots, this); }

} // namespace vux
