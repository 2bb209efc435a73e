// The tables of enumeration names and lookups both ways
#include "model/base/EnumNames.h"

#include <iterator>

namespace CityCore {

namespace {

// One value-name pair. Each table below maps the values of one enumeration to their text names.
struct NameEntry {
    int value;
    const wchar_t* name;
};

// Goal names are upper case and one of them joins two words with a plus, so parsing must match
// that spelling exactly.
constexpr NameEntry kGoalTypes[] = {
    {GoalAmount, L"AMOUNT"}, {GoalPercent, L"PERCENT"}, {GoalStable, L"STABLE"}, {GoalDailyPercent, L"DAILY+PERCENT"}};

constexpr NameEntry kCategories[] = {{CategoryLodging, L"lodging"},
                                     {CategoryRecreation, L"recreation"},
                                     {CategoryLeisure, L"leisure"},
                                     {CategoryAll, L"all"}};

constexpr NameEntry kSizeTypes[] = {{SizeSmall, L"small"}, {SizeMedium, L"medium"}, {SizeLarge, L"large"}};

// ColorNone has a name like the real colours, so "none" parses and names back.
constexpr NameEntry kColors[] = {{ColorNone, L"none"},     {ColorPurple, L"purple"}, {ColorRed, L"red"},
                                 {ColorYellow, L"yellow"}, {ColorGreen, L"green"},   {ColorBlue, L"blue"}};

constexpr NameEntry kClickKinds[] = {
    {ClickNone, L"none"}, {ClickClean, L"clean"}, {ClickDeliver, L"deliver"}, {ClickRepair, L"repair"}};

constexpr NameEntry kBuildSounds[] = {
    {SoundHouse, L"house"}, {SoundBeach, L"beach"}, {SoundRecreation, L"recreation"}, {SoundFountain, L"fountain"}};

constexpr NameEntry kActorStates[] = {
    {StateIdle, L"Idle"},         {StateRunEast, L"RunEast"},   {StateRunWest, L"RunWest"},
    {StateRunNorth, L"RunNorth"}, {StateRunSouth, L"RunSouth"}, {StateBuild, L"Build"},
    {StateDemolish, L"Demolish"}, {StatePaint, L"Paint"},       {StateClean, L"Clean"},
    {StateRepair, L"Repair"},     {StateDeliver, L"Deliver"}};

template <std::size_t N>
std::wstring NameOf(const NameEntry (&table)[N], int value) {
    for (const NameEntry& entry : table)
        if (entry.value == value) return entry.name;
    return std::wstring();
}

template <std::size_t N>
bool ValueOf(const NameEntry (&table)[N], const std::wstring& text, int& value) {
    for (const NameEntry& entry : table) {
        if (text == entry.name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

} // namespace

std::wstring GoalTypeToName(int type) { return NameOf(kGoalTypes, type); }
bool ParseGoalType(const std::wstring& text, int& type) { return ValueOf(kGoalTypes, text, type); }

std::wstring BuildingCategoryToName(int category) { return NameOf(kCategories, category); }
bool ParseBuildingCategory(const std::wstring& text, int& category) { return ValueOf(kCategories, text, category); }

std::wstring SizeTypeToName(int sizeType) { return NameOf(kSizeTypes, sizeType); }
bool ParseSizeType(const std::wstring& text, int& sizeType) { return ValueOf(kSizeTypes, text, sizeType); }

// GlobalBalanceTracker builds its "Color_" counter names from this, so renaming a colour here
// renames that counter.
std::wstring ColorToName(int color) { return NameOf(kColors, color); }
bool ParseColorName(const std::wstring& text, int& color) { return ValueOf(kColors, text, color); }

std::wstring ClickManagementToName(int kind) { return NameOf(kClickKinds, kind); }
bool ParseClickManagement(const std::wstring& text, int& kind) { return ValueOf(kClickKinds, text, kind); }

std::wstring BuildSoundToName(int kind) { return NameOf(kBuildSounds, kind); }

int ParseBuildSound(const std::wstring& text) {
    // Unlike the other parsers this never fails: unknown text yields SoundHouse, because ValueOf
    // leaves the preset kind untouched when nothing matches.
    int kind = SoundHouse;
    ValueOf(kBuildSounds, text, kind);
    return kind;
}

std::wstring ActorStateToName(int state) { return NameOf(kActorStates, state); }
// Actor state names are in mixed case, e.g. "RunEast", and must be given in that exact case.
bool ParseActorState(const std::wstring& text, int& state) { return ValueOf(kActorStates, text, state); }

} // namespace CityCore
