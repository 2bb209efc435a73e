#pragma once
// One table of enumeration names shared by the model, the saved states and the
// presentation. Names compare exactly (case-sensitive).

#include <string>

namespace CityCore {

// Each enum is held in an int, so a number read from a file or a save outside
// its table is still a value the checks can refuse.
enum GoalType : int { GoalAmount = 0, GoalPercent = 1, GoalStable = 2, GoalDailyPercent = 3 };

enum BuildingCategory : int { CategoryLodging = 0, CategoryRecreation = 1, CategoryLeisure = 2, CategoryAll = 3 };

enum BuildingSizeType : int { SizeSmall = 0, SizeMedium = 1, SizeLarge = 2 };

// Colours of a painted building; -1 is "none".
enum BuildingColor : int {
    ColorNone = -1,
    ColorPurple = 0,
    ColorRed = 1,
    ColorYellow = 2,
    ColorGreen = 3,
    ColorBlue = 4
};

// Click-management (service) kinds; -1 is "none".
enum ClickManagementKind : int { ClickNone = -1, ClickClean = 0, ClickDeliver = 1, ClickRepair = 2 };

enum BuildSoundKind : int { SoundHouse = 0, SoundBeach = 1, SoundRecreation = 2, SoundFountain = 3 };

// States 1..4 double as route direction codes.
enum ActorState : int {
    StateIdle = 0,
    StateRunEast = 1,
    StateRunWest = 2,
    StateRunNorth = 3,
    StateRunSouth = 4,
    StateBuild = 5,
    StateDemolish = 6,
    StatePaint = 7,
    StateClean = 8,
    StateRepair = 9,
    StateDeliver = 10
};

// Each *ToName gives the empty text for a value outside its table; each Parse*
// returns false and leaves the output unchanged for an unknown text.
std::wstring GoalTypeToName(int type);
bool ParseGoalType(const std::wstring& text, int& type);

std::wstring BuildingCategoryToName(int category);
bool ParseBuildingCategory(const std::wstring& text, int& category);

std::wstring SizeTypeToName(int sizeType);
bool ParseSizeType(const std::wstring& text, int& sizeType);

std::wstring ColorToName(int color);
bool ParseColorName(const std::wstring& text, int& color);

std::wstring ClickManagementToName(int kind);
bool ParseClickManagement(const std::wstring& text, int& kind);

std::wstring BuildSoundToName(int kind);
// Never fails: an unknown text is a house.
int ParseBuildSound(const std::wstring& text);

std::wstring ActorStateToName(int state);
bool ParseActorState(const std::wstring& text, int& state);

} // namespace CityCore
