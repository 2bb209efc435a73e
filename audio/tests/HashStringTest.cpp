// Tests of the name hash: known values, tail lengths, "0x" forms and compile-time use
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/HashString.h"

namespace {

// One row of the table: a text and the 32-bit value it must hash to.
struct HashCase {
    std::string text;
    std::uint32_t hash;
};

// Lets gtest name a parameter by its printed text in test names and failure messages, rather than
// dumping the struct's bytes.
void PrintTo(const HashCase& c, std::ostream* os) { *os << '"' << testing::PrintToString(c.text) << '"'; }

class HashStringTable : public testing::TestWithParam<HashCase> {};

TEST_P(HashStringTable, MatchesKnownValue) {
    const HashCase& c = GetParam();
    // Both the C-string overload and the cString overload are checked against the same value, so
    // the two must agree.
    EXPECT_EQ(Kest::HashString(c.text.c_str()), c.hash) << "text: " << c.text;
    EXPECT_EQ(Kest::HashString(Kest::cString(c.text)), c.hash);
}

INSTANTIATE_TEST_SUITE_P(Names, HashStringTable,
                         testing::Values(HashCase{"ResourceName", 0xA1076057u}, HashCase{"PlayerType", 0xE306CA59u},
                                         HashCase{"Name", 0xD785D68Eu}, HashCase{"Mixer", 0x0086F723u},
                                         HashCase{"Pan", 0x8B0C1901u},
                                         // one of each tail length
                                         HashCase{"a", 0x115EA782u}, HashCase{"ab", 0x516B8B44u},
                                         HashCase{"abc", 0xD2BE198Au}, HashCase{"abcd", 0xDAD8B8DBu},
                                         // a lone byte above 0x7F counts as negative
                                         HashCase{"\xE9", 0x69EA06C0u}, HashCase{"Volume", 0x8CF0A0C0u},
                                         HashCase{"Steps", 0x107B7C84u}, HashCase{"Unison", 0x800F5602u},
                                         HashCase{"Master Bus", 0x483C88C6u}, HashCase{"Master Bus Bus", 0xB92B1E86u},
                                         HashCase{"Root Control Mixer Channel", 0x7CE28B63u},
                                         HashCase{"EventClip", 0xBDFB42E6u}, HashCase{"", 0u}));

// After a lowercase "0x", the text is read as a number by the C conversion instead of being
// hashed. Digits stop at the first non-hex character, so "0x10zz" gives 16. No digits give 0. A
// value past 32 bits, such as "0x1FFFFFFFF", saturates to 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(HexForms, HashStringTable,
                         testing::Values(HashCase{"0x1234abcd", 0x1234ABCDu}, HashCase{"0x8CF0A0C0", 0x8CF0A0C0u},
                                         HashCase{"0x", 0u}, HashCase{"0xzz", 0u}, HashCase{"0x1FFFFFFFF", 0xFFFFFFFFu},
                                         HashCase{"0x1F", 31u},
                                         // the C conversion takes blanks, a sign and a second prefix
                                         HashCase{"0x 10", 16u}, HashCase{"0x-1", 0xFFFFFFFFu}, HashCase{"0x0x10", 16u},
                                         HashCase{"0x10zz", 16u}));

// Only the lowercase prefix switches to number parsing. "0X10" goes through the ordinary byte
// hash, the same as HashBytes.
TEST(HashString, CapitalXIsOrdinaryText) {
    EXPECT_NE(Kest::HashString("0X10"), 16u);
    EXPECT_EQ(Kest::HashString("0X10"), Kest::HashBytes("0X10"));
}

TEST(HashString, LongHexFormsKeepEveryDigit) {
    // A hundred leading zeros still parse to 31, so a long run of digits loses none of its
    // trailing ones.
    EXPECT_EQ(Kest::HashString(("0x" + std::string(100, '0') + "1F").c_str()), 31u);
}

// A null pointer is treated as empty text and gives 0, with no read through the pointer.
TEST(HashString, NullIsEmpty) { EXPECT_EQ(Kest::HashString(static_cast<const char*>(nullptr)), 0u); }

TEST(HashString, UsableAtCompileTime) {
    constexpr std::uint32_t volume = Kest::HashString("Volume");
    // The static_asserts fail the build unless the hash is evaluated at compile time. Both the
    // byte hash and the "0x" parse work there.
    static_assert(volume == 0x8CF0A0C0u);
    static_assert(Kest::HashString("0x10") == 16u);
    EXPECT_EQ(volume, 0x8CF0A0C0u);
}

TEST(HashString, LongerTextsUseEveryByte) {
    // groups of four are unsigned, only the tail is signed
    EXPECT_NE(Kest::HashString("\xE9\xE9\xE9\xE9"), Kest::HashString("\x69\xE9\xE9\xE9"));
    // The two texts differ only in their final byte, inside the second group of four.
    EXPECT_NE(Kest::HashString("abcdefgh"), Kest::HashString("abcdefgi"));
}

} // namespace
