// The global defaults that end every property lookup, and the mix parameters.

#include <gtest/gtest.h>

#include <cstring>

#include "base/HashString.h"
#include "base/PropertyKeys.h"
#include "base/cPropertySet.h"
#include "system/GlobalDefaults.h"

using namespace Kest;

namespace {

// Builds the defaults into a fresh set, then checks each listed key's kind and raw 32-bit payload.
// Floats are compared by their bit pattern, and strings by the hash of their text.
TEST(GlobalDefaults, TableValuesAndKinds) {
    cPropertySet d;
    BuildGlobalDefaults(d);
    struct Case {
        const char* key;
        std::int32_t kind;
        std::uint32_t raw;
    };
    // Copies a float's bits into a 32-bit word through memcpy, so an expected float can be
    // compared exactly with GetRaw instead of through float equality.
    auto f = [](float v) {
        std::uint32_t raw;
        std::memcpy(&raw, &v, sizeof raw);
        return raw;
    };
    const Case cases[] = {
        {"Tempo", kKindFloat, f(120.0f)},
        {"TimeLineLoopEndPosition", kKindInt, 0xFFFFFFFFu},
        {"ResourceEndPosition", kKindInt, 5292000u},
        {"Mute", kKindBool, 0u},
        {"Volume", kKindFloat, f(1.0f)},
        {"Pan", kKindFloat, f(0.5f)},
        {"SendLevel9", kKindFloat, f(1.0f)},
        {"OutputBusMixerChannel", kKindInt, HashString("Master Bus")},
        {"Color", kKindInt, 9542595u},
        {"IntervalMax", kKindInt, 1000u},
        {"PanVaryMax", kKindFloat, f(0.5f)},
        {"MasterModeSyncEnabled", kKindBool, 1u},
        {"SourceModeSyncDenominator", kKindString, HashString("Measures")},
        {"MasterModeSyncSlave", kKindString, HashString("None")},
        {"SourceModeSyncSource", kKindString, HashString("CurrentArrangement")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const tVariant* value = d.Find(HashString(c.key));
        // Find returns null for a key the defaults lack, and ASSERT ends this case before the
        // pointer is dereferenced.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetKind(), c.kind);
        EXPECT_EQ(value->GetRaw(), c.raw);
    }
    // A string default keeps its text as well as its hash, and Get returns it.
    EXPECT_EQ(d.Get(HashString("SourceModeSyncDenominator")).GetText().Str(), "Measures");
    // LoadPriority has no global default, so Find yields null for it.
    EXPECT_EQ(d.Find(HashString("LoadPriority")), nullptr);
}

TEST(GlobalDefaults, MixParametersAreExactlyTheFourteenKeys) {
    int count = 0;
    // Counting the list makes a key added or dropped here fail against 14.
    for (const char* key : {"Volume", "Pitch", "Pan", "Mute", "SendLevel0", "SendLevel1", "SendLevel2", "SendLevel3",
                            "SendLevel4", "SendLevel5", "SendLevel6", "SendLevel7", "SendLevel8", "SendLevel9"}) {
        EXPECT_TRUE(IsMixParameter(HashString(key))) << key;
        ++count;
    }
    EXPECT_EQ(count, 14);
    // The negatives are near neighbours: another Pan key, an eleventh send, non-mix keys, and an
    // empty name.
    for (const char* key : {"PanVaryMin", "Solo", "SendLevel10", "Tempo", ""})
        EXPECT_FALSE(IsMixParameter(HashString(key))) << key;
}

} // namespace
