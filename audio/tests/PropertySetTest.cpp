// Tests of property sets: missing keys, raw reads, insertion, key order and shared object values
#include <gtest/gtest.h>

#include <vector>

#include "base/HashString.h"
#include "base/cPropertySet.h"

namespace {

using Kest::cPropertySet;
using Kest::HashString;

TEST(PropertySet, MissingKeysReadTheDefaultOrTheEmptyValue) {
    cPropertySet set;
    EXPECT_EQ(set.Get(HashString("Volume")).GetKind(), Kest::kKindNone);
    // A missing key gives a reference to the one shared EmptyValue object rather than a fresh
    // default, so the address comparison holds for any absent key, here 1.
    EXPECT_EQ(&set.Get(1), &cPropertySet::EmptyValue());
    // A typed getter returns the caller's default unchanged when the key is absent. Reading never
    // inserts the key, which the Empty check afterwards confirms.
    EXPECT_EQ(set.GetInt(HashString("Steps"), 9542595), 9542595);
    EXPECT_EQ(set.GetFloat(HashString("Volume"), 1.0f), 1.0f);
    EXPECT_TRUE(set.GetBool(HashString("Enabled"), true));
    EXPECT_TRUE(set.Empty());
}

TEST(PropertySet, PresentKeysReadRawWithoutConversion) {
    cPropertySet set;
    set[HashString("Steps")].SetInt(12);
    set[HashString("Mute")].SetBool(false);
    set[HashString("Volume")].SetFloat(1.0f);
    EXPECT_EQ(set.GetInt(HashString("Steps"), 0), 12);
    EXPECT_EQ(set.GetFloat(HashString("Mute"), 1.0f), 0.0f); // a bool read as float
    EXPECT_FALSE(set.GetBool(HashString("Volume"), true));   // 1.0f has a zero low byte
    // operator[] alone creates an empty value; a raw read then gives 0, not the default
    set[HashString("Pan")];
    EXPECT_EQ(set.GetInt(HashString("Pan"), 7), 0);
}

TEST(PropertySet, InsertKeepsTheFirstValueAndIndexReplaces) {
    cPropertySet set;
    // Insert returns true only when it adds the key. A second Insert under the same name keeps
    // "first" and returns false, while assigning through operator[] overwrites the value.
    EXPECT_TRUE(set.Insert("Name", Kest::tVariant("first")));
    EXPECT_FALSE(set.Insert("Name", Kest::tVariant("second")));
    EXPECT_EQ(set.Get(HashString("Name")).GetText().Str(), "first");
    set[HashString("Name")] = Kest::tVariant("third");
    EXPECT_EQ(set.Get(HashString("Name")).GetText().Str(), "third");
}

TEST(PropertySet, WalksKeysInAscendingUnsignedOrder) {
    cPropertySet set;
    // These keys straddle the sign bit. A signed comparison would put 0x80000000 and 0xFFFFFFFF
    // before 1, so the expected order 1, 0x80000000, 0xFFFFFFFF shows that the walk compares
    // unsigned.
    set[0x80000000u].SetInt(2);
    set[1u].SetInt(1);
    set[0xFFFFFFFFu].SetInt(3);
    std::vector<std::uint32_t> keys;
    for (const auto& [key, value] : set) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{1u, 0x80000000u, 0xFFFFFFFFu}));
}

TEST(PropertySet, CopiesShareObjectValues) {
    Kest::cSharedPtr<Kest::cFloatMap> map(std::make_unique<Kest::cFloatMap>());
    {
        cPropertySet set;
        set.Insert("AutomationPoints", Kest::tVariant(map));
        cPropertySet copy = set;
        // A use count of 3 is the test's pointer, the variant in set and the variant in copy, so
        // copying the set shares the float map instead of cloning it.
        EXPECT_EQ(map.UseCount(), 3);
        EXPECT_EQ(copy.Get(HashString("AutomationPoints")).GetFloatMap(), map.Get());
    }
    // Once both sets leave scope, their references are released and only the test's own remains.
    EXPECT_EQ(map.UseCount(), 1);
}

} // namespace
