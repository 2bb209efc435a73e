// Tests of property values: equality, typed raw words, shared objects and their lifetime, string order
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/HashString.h"
#include "base/tVariant.h"

namespace {

using Kest::tVariant;

// Small builders so that each table row can give a typed value inline.
tVariant Bool(bool b) {
    tVariant v;
    v.SetBool(b);
    return v;
}
tVariant Int(int i) {
    tVariant v;
    v.SetInt(i);
    return v;
}
tVariant Float(float f) {
    tVariant v;
    v.SetFloat(f);
    return v;
}
tVariant Str(const char* s) {
    tVariant v;
    v.SetString(s);
    return v;
}
// Every call makes a new map, so two calls never share an object.
tVariant Shared() {
    auto map = std::make_unique<Kest::cFloatMap>();
    (*map)[1] = 2.0f;
    return tVariant(Kest::cSharedPtr<Kest::cFloatMap>(std::move(map)));
}

// A text other than "0x1F" whose hash is 31 cannot be found cheaply, so the
// unequal-text case uses "0x0000001F", a different text with the same hash.
struct EqualityCase {
    const char* label;
    tVariant a;
    tVariant b;
    bool equal;
};

// The rows show how equality works. A bool equals only a bool. An int and a string compare by hash
// ("0x5" hashes to 5). Floats compare by value, so 0 and -0 match, while a float never equals an
// int of the same bits. Strings also need the same text. None and shared values are never equal,
// not even to themselves.
TEST(Variant, EqualityTable) {
    const EqualityCase cases[] = {
        {"bool-bool same", Bool(true), Bool(true), true},
        {"bool-bool different", Bool(true), Bool(false), false},
        {"bool-int", Bool(true), Int(1), false},
        {"int-int", Int(5), Int(5), true},
        {"int-int different", Int(5), Int(6), false},
        {"int-string by hash", Int(5), Str("0x5"), true},
        {"string-int by hash", Str("0x5"), Int(5), true},
        {"int-float", Int(0), Float(0.0f), false},
        {"float-float", Float(0.5f), Float(0.5f), true},
        {"float zero signs", Float(0.0f), Float(-0.0f), true},
        {"float-int same bits", Float(1.0f), Int(0x3F800000), false},
        {"string-string same text", Str("Click"), Str("Click"), true},
        {"string-string same hash, other text", Str("0x1F"), Str("0x0000001F"), false},
        {"string-bool", Str("a"), Bool(true), false},
        {"none-none", tVariant(), tVariant(), false},
        {"shared-shared", Shared(), Shared(), false},
    };
    for (const EqualityCase& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.label;
    }
    tVariant self = Shared();
    EXPECT_FALSE(self == self);
}

TEST(Variant, SettersTypeTheRawWord) {
    tVariant v;
    EXPECT_EQ(v.GetKind(), Kest::kKindNone);
    v.SetString("0x1F");
    EXPECT_EQ(v.GetKind(), Kest::kKindString);
    // Hex text hashes to its value, as the unhasher's names rely on.
    EXPECT_EQ(v.GetHash(), 31u);
    EXPECT_EQ(v.GetText().Str(), "0x1F");
    v.SetString("Volume");
    EXPECT_EQ(v.GetHash(), Kest::HashString("Volume"));

    v.SetFloat(0.1); // double rounds to float
    EXPECT_EQ(v.GetKind(), Kest::kKindFloat);
    EXPECT_EQ(v.GetFloat(), 0.1f);
    // the text of a former string stays, only SetString touches it
    EXPECT_EQ(v.GetText().Str(), "Volume");

    v.SetFloat(1.0f);
    EXPECT_FALSE(v.GetBool()); // low byte of 0x3F800000
    // Getters reinterpret the raw word. An int 1 read as a float is the denormal with bits 1, not
    // 1.0f.
    v.SetInt(1);
    float denormal;
    std::uint32_t one = 1;
    std::memcpy(&denormal, &one, sizeof denormal);
    EXPECT_EQ(v.GetFloat(), denormal);
    // Only the low byte counts for GetBool, and 0x100 has a zero low byte.
    v.SetInt(0x100);
    EXPECT_FALSE(v.GetBool());
    v.SetBool(true);
    EXPECT_EQ(v.GetRaw(), 1u);
}

// The set drops the repeated "b" and keeps its entries in order. UseCount counts the handle plus
// each variant holding the object.
TEST(Variant, SharedObjectsAreSharedAndFreedOnce) {
    auto set = std::make_unique<Kest::cStringSet>();
    set->insert("b");
    set->insert("a");
    set->insert("b");
    Kest::cSharedPtr<Kest::cStringSet> handle(std::move(set));
    EXPECT_EQ(handle.UseCount(), 1);

    auto first = std::make_unique<tVariant>(handle);
    EXPECT_EQ(handle.UseCount(), 2);
    tVariant copy(*first);
    EXPECT_EQ(handle.UseCount(), 3);
    EXPECT_EQ(copy.GetStringSet(), handle.Get());
    // The getter for the other object type gives null rather than a cast pointer.
    EXPECT_EQ(copy.GetFloatMap(), nullptr);
    first.reset();
    EXPECT_EQ(handle.UseCount(), 2);
    ASSERT_NE(copy.GetStringSet(), nullptr);
    EXPECT_EQ(copy.GetStringSet()->size(), 2u);
    EXPECT_EQ(copy.GetStringSet()->begin()->Str(), "a");

    copy.SetInt(3); // a setter lets go of the object
    EXPECT_EQ(handle.UseCount(), 1);
    // Reset drops the last reference, and the count reaches 0.
    handle.Reset();
    EXPECT_EQ(handle.UseCount(), 0);
}

// a, b and c share one map. Self-assignment must keep c's reference. After a and b let go, c alone
// keeps the map alive.
TEST(Variant, LastCopyDeletesTheObject) {
    // ASan and LSan catch a double free or a leak here.
    tVariant a = Shared();
    tVariant b = a;
    tVariant c;
    c = b;
    c = c;
    a = tVariant();
    b.Clear();
    ASSERT_NE(c.GetFloatMap(), nullptr);
    EXPECT_EQ(c.GetFloatMap()->at(1), 2.0f);
}

TEST(SharedPtr, AssignAcrossTypesHoldsNothing) {
    Kest::cSharedPtr<Kest::cFloatMap> map(std::make_unique<Kest::cFloatMap>());
    Kest::cSharedPtr<Kest::cStringSet> set(std::make_unique<Kest::cStringSet>());
    // Assigning a handle of another object type leaves the target empty instead of sharing.
    set.Assign(map);
    EXPECT_FALSE(set);
    // Clone returns a base-typed handle that adds one reference until it is destroyed.
    std::unique_ptr<Kest::cSharedPtrBase> clone = map.Clone();
    EXPECT_EQ(map.UseCount(), 2);
    clone.reset();
    EXPECT_EQ(map.UseCount(), 1);
}

// Bytes compare as unsigned: 'Z' (0x5A) comes before 'a' (0x61), then 'z', then 0xE9. A signed
// comparison would put 0xE9 first.
TEST(StringSet, OrdersByUnsignedBytes) {
    Kest::cStringSet set{"\xE9t\xE9", "zoo", "Zoo", "a"};
    std::vector<std::string> order;
    for (const Kest::cString& s : set) order.push_back(s.Str());
    EXPECT_EQ(order, (std::vector<std::string>{"Zoo", "a", "zoo", "\xE9t\xE9"}));
}

} // namespace
