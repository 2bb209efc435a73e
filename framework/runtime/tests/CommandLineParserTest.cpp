// Command-line options and slots: prefixes, letter case, values and repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/engine/CommandLineParser.h"

namespace vux {
namespace {

struct Parsed {
    bool found = false;
    std::string value;
    std::vector<std::string> slots;
};

// Registers one "debug" option, then `slotCount` slots, on a fresh parser, and parses the
// arguments after a program path; a slot left unfilled reads "<free>". The parser is declared
// first so that it outlives the option and the slots, which unregister from it when destroyed.
Parsed Parse(const std::vector<std::string>& arguments, bool takesValue, int slotCount = 0) {
    CommandLineParser parser;
    CommandLineOption option(parser, "debug", takesValue);
    std::vector<std::unique_ptr<CommandLineSlot>> slots;
    for (int i = 0; i < slotCount; ++i) slots.push_back(std::make_unique<CommandLineSlot>(parser));
    std::vector<const char*> argv = {"/opt/Bayvane/Bayvane"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    parser.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // The value is read even when the option is not found; the cases expect it to be empty then.
    Parsed parsed{option.IsFound(), option.GetValue(), {}};
    for (const auto& slot : slots) parsed.slots.push_back(slot->IsFound() ? slot->GetValue() : "<free>");
    return parsed;
}

TEST(CommandLineParserTest, DebugFlagFromOneArgument) {
    const struct {
        const char* argument;
        bool found;
    } cases[] = {
        {"-debug", true},   {"/DEBUG", true}, {"-Debug", true},    {"/dEbUg", true},
        {"--debug", false}, {"debug", false}, {"-debugx", false},  {"", false},
        {"-", false},       {"/", false},     {"-debug=1", false}, {"+debug", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse({c.argument}, false).found, c.found) << '"' << c.argument << '"';
    }
}

TEST(CommandLineParserTest, ProgramPathIsNeverAnArgument) {
    CommandLineParser parser;
    CommandLineOption option(parser, "debug");
    // The only entry is argv[0], so "-debug" is taken as the program path.
    const char* argv[] = {"-debug"};
    parser.ParseCommandLine(1, argv);
    EXPECT_FALSE(option.IsFound());
}

// Name and value split at the first "=" or ":" right after the exact name, so "-debug=a=b" gives
// "a=b" while "-de=bug" matches nothing.
TEST(CommandLineParserTest, OptionWithValueNeedsASeparatorAfterItsName) {
    const struct {
        const char* argument;
        bool found;
        const char* value;
    } cases[] = {
        {"-debug=3", true, "3"},     {"-DEBUG:verbose", true, "verbose"},
        {"/debug=", true, ""},       {"-debug", false, ""},
        {"-debug=a=b", true, "a=b"}, {"-debug:x=y", true, "x=y"},
        {"-de=bug", false, ""},      {"-=debug", false, ""},
        {"--debug=1", false, ""},
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse({c.argument}, true);
        EXPECT_EQ(parsed.found, c.found) << c.argument;
        EXPECT_EQ(parsed.value, c.value) << c.argument;
    }
}

TEST(CommandLineParserTest, RepeatedOptionMatchesOnceAndTheRestFillSlots) {
    // The first "-debug" sets the option. The repeat "/DEBUG" is no longer claimed and fills slot
    // one, "map.xml" and "-x" fill the next two, and "extra" finds no slot left.
    const Parsed parsed = Parse({"-debug", "/DEBUG", "map.xml", "-x", "extra"}, false, 3);
    EXPECT_TRUE(parsed.found);
    EXPECT_EQ(parsed.slots, (std::vector<std::string>{"/DEBUG", "map.xml", "-x"}));
}

TEST(CommandLineParserTest, UnclaimedArgumentsAreIgnoredWithoutSlots) {
    // The unclaimed "one" and "two" are dropped and do not stop "-Debug" after them from matching.
    const Parsed parsed = Parse({"one", "two", "-Debug"}, false);
    EXPECT_TRUE(parsed.found);
    EXPECT_TRUE(parsed.slots.empty());
}

TEST(CommandLineParserTest, OptionsAndSlotsUnregisterWhenDestroyed) {
    CommandLineParser parser;
    CommandLineOption kept(parser, "keep");
    {
        CommandLineOption gone(parser, "gone");
        CommandLineSlot slot(parser);
    }
    // Declared after the inner option and slot are gone, so "-gone" is claimed by no option and
    // lands in this only slot.
    CommandLineSlot slot(parser);
    const char* argv[] = {"prog", "-gone", "-keep"};
    parser.ParseCommandLine(3, argv);
    EXPECT_TRUE(kept.IsFound());
    EXPECT_EQ(slot.GetValue(), "-gone");
}

} // namespace
} // namespace vux
