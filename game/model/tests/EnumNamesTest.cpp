// Tests of the enumeration names: actor states, colours, service kinds, build sounds and categories
#include <gtest/gtest.h>

#include "model/base/EnumNames.h"

namespace CityCore {
namespace {

// The states 0 to 10 map to these names in array order, in both directions.
TEST(EnumNamesTest, EveryActorStateRoundTrips) {
    const wchar_t* names[] = {L"Idle",     L"RunEast", L"RunWest", L"RunNorth", L"RunSouth", L"Build",
                              L"Demolish", L"Paint",   L"Clean",   L"Repair",   L"Deliver"};
    for (int state = 0; state < 11; ++state) {
        EXPECT_EQ(names[state], ActorStateToName(state));
        int parsed = -1;
        ASSERT_TRUE(ParseActorState(names[state], parsed)) << state;
        EXPECT_EQ(state, parsed);
    }
    // 11 is past the last state and gets an empty name.
    EXPECT_EQ(L"", ActorStateToName(11));
    int untouched = 3;
    // Parsing is case-sensitive, and a failed parse leaves the output value as it was: 3 stays 3.
    EXPECT_FALSE(ParseActorState(L"idle", untouched));
    EXPECT_EQ(3, untouched);
}

// Both enumerations give "none" the value -1, and each name parses to its value and turns back
// into the same name.
TEST(EnumNamesTest, ColoursAndServiceKindsIncludeNone) {
    struct Case {
        const wchar_t* name;
        int value;
    };
    for (const Case& c : {Case{L"none", -1}, Case{L"purple", 0}, Case{L"red", 1}, Case{L"yellow", 2}, Case{L"green", 3},
                          Case{L"blue", 4}}) {
        int parsed = 99;
        EXPECT_TRUE(ParseColorName(c.name, parsed));
        EXPECT_EQ(c.value, parsed);
        EXPECT_EQ(c.name, ColorToName(c.value));
    }
    for (const Case& c : {Case{L"none", -1}, Case{L"clean", 0}, Case{L"deliver", 1}, Case{L"repair", 2}}) {
        int parsed = 99;
        EXPECT_TRUE(ParseClickManagement(c.name, parsed));
        EXPECT_EQ(c.value, parsed);
        EXPECT_EQ(c.name, ClickManagementToName(c.value));
    }
    int parsed = 99;
    // Colour names are case-sensitive, an empty service name fails, and 5, one past blue, has no
    // name.
    EXPECT_FALSE(ParseColorName(L"Red", parsed));
    EXPECT_FALSE(ParseClickManagement(L"", parsed));
    EXPECT_EQ(L"", ColorToName(5));
}

// ParseBuildSound returns a value rather than reporting success: an unknown name, or a known one
// in the wrong case, falls back to SoundHouse.
TEST(EnumNamesTest, BuildSoundNeverFailsAndCategoriesAreExact) {
    EXPECT_EQ(SoundFountain, ParseBuildSound(L"fountain"));
    EXPECT_EQ(SoundBeach, ParseBuildSound(L"beach"));
    EXPECT_EQ(SoundHouse, ParseBuildSound(L"castle"));
    EXPECT_EQ(SoundHouse, ParseBuildSound(L"Beach"));

    int category = -1;
    EXPECT_TRUE(ParseBuildingCategory(L"all", category));
    EXPECT_EQ(CategoryAll, category);
    // Category names must match exactly, so "Lodging" fails, and 4 gets an empty name. The goal
    // name is given in capitals with a plus sign.
    EXPECT_FALSE(ParseBuildingCategory(L"Lodging", category));
    EXPECT_EQ(L"", BuildingCategoryToName(4));

    int goal = -1;
    EXPECT_TRUE(ParseGoalType(L"DAILY+PERCENT", goal));
    EXPECT_EQ(GoalDailyPercent, goal);
    int size = -1;
    EXPECT_TRUE(ParseSizeType(L"large", size));
    EXPECT_EQ(SizeLarge, size);
}

} // namespace
} // namespace CityCore
