#pragma once
// The command line: options with the prefix "/" or "-" in any letter case, and positional slots.

#include <string>
#include <vector>

namespace vux {

class CommandLineOption;
class CommandLineSlot;

// Owns neither its options nor its slots: each registers itself while it lives.
class CommandLineParser {
public:
    CommandLineParser() = default;
    CommandLineParser(const CommandLineParser&) = delete;
    CommandLineParser& operator=(const CommandLineParser&) = delete;

    // Arguments 1 to argc - 1: each goes to the first option that matches it,
    // else to the first slot still free, else nowhere.
    void ParseCommandLine(int argc, const char* const* argv);

private:
    friend class CommandLineOption;
    friend class CommandLineSlot;

    std::vector<CommandLineOption*> m_options;
    std::vector<CommandLineSlot*> m_slots;
};

class CommandLineOption {
public:
    CommandLineOption(CommandLineParser& parser, std::string name, bool takesValue = false);
    ~CommandLineOption();
    CommandLineOption(const CommandLineOption&) = delete;
    CommandLineOption& operator=(const CommandLineOption&) = delete;

    // Takes the argument when it names this option; an option matches once.
    bool Match(const std::string& argument);

    const std::string& GetName() const { return m_name; }
    bool TakesValue() const { return m_takesValue; }
    bool IsFound() const { return m_found; }
    const std::string& GetValue() const { return m_value; }

private:
    CommandLineParser& m_parser;
    std::string m_name;
    bool m_takesValue;
    bool m_found = false;
    std::string m_value;
};

// Takes, in slot order, one argument that no option claims.
class CommandLineSlot {
public:
    explicit CommandLineSlot(CommandLineParser& parser);
    ~CommandLineSlot();
    CommandLineSlot(const CommandLineSlot&) = delete;
    CommandLineSlot& operator=(const CommandLineSlot&) = delete;

    bool IsFound() const { return m_found; }
    const std::string& GetValue() const { return m_value; }

private:
    friend class CommandLineParser;

    CommandLineParser& m_parser;
    bool m_found = false;
    std::string m_value;
};

} // namespace vux
