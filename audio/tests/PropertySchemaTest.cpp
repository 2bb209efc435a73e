// Tests of the property key schema: every key registered once with a distinct hash, and key kinds
#include <gtest/gtest.h>

#include <set>

#include "base/HashString.h"
#include "base/PropertySchema.h"
#include "base/cUnhasher.h"
#include "testing/MessageCapture.h"

namespace {

// The fixture clears the unhasher before each test, and both the schema and the unhasher after it,
// so names registered by one test never reach another test's counts.
class PropertySchema : public testing::Test {
protected:
    void SetUp() override { Kest::cUnhasher::Clear(); }
    void TearDown() override {
        Kest::ClearPropertySchema();
        Kest::cUnhasher::Clear();
    }
};

TEST_F(PropertySchema, RegistersEveryKeyWithDistinctHashesTwiceWithoutClash) {
    Kest::test::MessageCapture messages;
    Kest::RegisterPropertySchema();
    // The second registration must add no keys and raise no messages, which the zero message count
    // and the unchanged key count confirm.
    Kest::RegisterPropertySchema();
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(Kest::GetSchemaKeyCount(), 191u);
    EXPECT_EQ(Kest::GetSchemaKeys().size(), 191u);

    // The set takes the hashes of the schema keys and then of the symbol-only names. Its size
    // staying at the sum of both counts shows that no two names in either group share a hash.
    std::set<std::uint32_t> hashes;
    for (const Kest::tSchemaKey& key : Kest::GetSchemaKeys()) {
        std::uint32_t hash = Kest::HashString(key.name);
        hashes.insert(hash);
        EXPECT_TRUE(Kest::IsSchemaKey(hash)) << key.name;
        EXPECT_EQ(Kest::GetSchemaKind(hash), key.kind) << key.name;
        EXPECT_EQ(Kest::cUnhasher::NameOf(hash).Str(), key.name);
    }
    EXPECT_EQ(hashes.size(), 191u);
    // Symbol-only names are known to the unhasher, so their hashes turn back into text, yet they
    // are not schema keys. The unhasher count of 191 + 32 shows it holds only these two groups.
    for (const char* name : Kest::GetSymbolOnlyNames()) {
        std::uint32_t hash = Kest::HashString(name);
        EXPECT_FALSE(Kest::IsSchemaKey(hash)) << name;
        EXPECT_TRUE(Kest::cUnhasher::IsKnown(hash)) << name;
        hashes.insert(hash);
    }
    EXPECT_EQ(hashes.size(), 191u + 32u);
    EXPECT_EQ(Kest::cUnhasher::Count(), 191u + 32u);
}

TEST_F(PropertySchema, KindsOfTellingKeys) {
    Kest::RegisterPropertySchema();
    struct {
        const char* name;
        std::int32_t kind;
    } const cases[] = {
        {"Mute", Kest::kKindFloat},
        {"Volume", Kest::kKindFloat},
        {"Steps", Kest::kKindInt},
        {"MasterModeSyncNumerator", Kest::kKindInt},
        {"Live", Kest::kKindBool},
        {"DontKillChildren", Kest::kKindBool},
        {"Override", Kest::kKindString},
        {"OutputBusMixerChannel", Kest::kKindString},
        {"SyncDenominator", Kest::kKindString},
        {"SessionPlayer", Kest::kKindString},
    };
    // Each hash is computed from its name here, so a kind mismatch is reported under the key's
    // name through the streamed message.
    for (const auto& c : cases) EXPECT_EQ(Kest::GetSchemaKind(Kest::HashString(c.name)), c.kind) << c.name;
    EXPECT_FALSE(Kest::IsSchemaKey(Kest::HashString("SoundList")));
    // Clearing also empties the hash lookup, not just the key list: a key that was registered
    // earlier is no longer recognised, and the count drops to zero.
    Kest::ClearPropertySchema();
    EXPECT_FALSE(Kest::IsSchemaKey(Kest::HashString("Volume")));
    EXPECT_EQ(Kest::GetSchemaKeyCount(), 0u);
}

} // namespace
