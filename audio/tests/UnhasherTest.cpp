// Tests of the symbol table: recording, hex names of unknown hashes, clashes; and framework messages
#include <gtest/gtest.h>

#include "base/FrameworkMessage.h"
#include "base/HashString.h"
#include "base/cUnhasher.h"
#include "testing/MessageCapture.h"

namespace {

// The symbol table is static and shared by all tests, so it is emptied before and after each one.
// mMessages collects every framework message shown during a test.
class Unhasher : public testing::Test {
protected:
    void SetUp() override { Kest::cUnhasher::Clear(); }
    void TearDown() override { Kest::cUnhasher::Clear(); }
    Kest::test::MessageCapture mMessages;
};

TEST_F(Unhasher, RecordsAndNamesSymbols) {
    EXPECT_FALSE(Kest::cUnhasher::IsKnown(Kest::HashString("Volume")));
    // The return value is the hash of the recorded text.
    EXPECT_EQ(Kest::cUnhasher::AddSymbolFromString("Volume"), 0x8CF0A0C0u);
    EXPECT_TRUE(Kest::cUnhasher::IsKnown(0x8CF0A0C0u));
    EXPECT_EQ(Kest::cUnhasher::NameOf(0x8CF0A0C0u).Str(), "Volume");
    Kest::cUnhasher::Clear();
    EXPECT_FALSE(Kest::cUnhasher::IsKnown(0x8CF0A0C0u));
}

TEST_F(Unhasher, UnknownHashIsNamedByItsHexForm) {
    // An unknown hash is named "0x" followed by eight upper-case hex digits. Hashing that text
    // gives the same hash back, so the name round-trips.
    Kest::cString name = Kest::cUnhasher::NameOf(0x1234ABCDu);
    EXPECT_EQ(name.Str(), "0x1234ABCD");
    EXPECT_EQ(Kest::HashString(name), 0x1234ABCDu);
}

TEST_F(Unhasher, SameNameTwiceIsQuiet) {
    Kest::cUnhasher::AddSymbolFromString("Pan");
    Kest::cUnhasher::AddSymbolFromString("Pan");
    EXPECT_EQ(mMessages.Count(), 0u);
}

// A different text under the same hash is a clash. It shows one message, returns the hash and
// leaves the first text in place.
TEST_F(Unhasher, ClashShowsOnceAndKeepsFirstText) {
    Kest::cUnhasher::AddSymbol("first", 42u);
    EXPECT_EQ(Kest::cUnhasher::AddSymbol("second", 42u), 42u);
    ASSERT_EQ(mMessages.Count(), 1u);
    EXPECT_EQ(mMessages.Messages()[0], "Multiply-defined symbol\n");
    EXPECT_EQ(Kest::cUnhasher::NameOf(42u).Str(), "first");
    // the first text again is no clash
    Kest::cUnhasher::AddSymbol("first", 42u);
    EXPECT_EQ(mMessages.Count(), 1u);
}

// Messages are formatted printf-style. A 3000-character text comes out as 1023 characters, the
// 1024-byte limit less the terminator.
TEST(FrameworkMessage, FormatsAndCutsAt1024Bytes) {
    Kest::test::MessageCapture capture;
    Kest::ShowFrameworkMessage("Duplicate Patch:\nA Patch with the name '%s' already exists", "Click");
    std::string longText(3000, 'x');
    Kest::ShowFrameworkMessage("%s", longText.c_str());
    ASSERT_EQ(capture.Count(), 2u);
    EXPECT_EQ(capture.Messages()[0], "Duplicate Patch:\nA Patch with the name 'Click' already exists");
    EXPECT_EQ(capture.Messages()[1].size(), 1023u);
}

} // namespace
