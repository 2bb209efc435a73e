#pragma once
// One level of the levels file: goals, duration, hurricane, permits and the
// to-do list.

#include <string>
#include <vector>

#include "core/RefCounter.h"

namespace CityCore {

class TodoTaskInfo : public virtual vux::RefCounter {
public:
    // Tip and tutor texts in the text area of the levels file; a missing text
    // shows as "?id?". The tutor text is empty unless UseTaskTutor is set.
    std::wstring GetTipText() const;
    std::wstring GetTutorText() const;
    std::wstring GetTextId(const wchar_t* leaf) const;

    int level = 0;
    std::wstring Id;
    std::wstring TaskScript;
    bool UseTaskTutor = false;
    std::wstring textArea;
};

struct HurricaneParameters {
    float HurricaneStartDelay = 0.0f;
    int HurricaneCapacity = 0;
    int HurricaneRelaxCapacity = 0;
    int HurricaneNeedGuests = 0;
    int HurricaneTiles = 0;
    bool HurricaneCapacityPercent = false;
    bool HurricaneRelaxCapacityPercent = false;
    bool HurricaneNeedGuestsPercent = false;
};

class LevelDescription : public virtual vux::RefCounter {
public:
    static constexpr int kDailyIncomePercent = 0;
    static constexpr int kDailyIncomeStable = 1;

    int LevelIndex = 0;
    float GuestsGoal = 0.0f;
    int GuestsGoalLimit = 0;
    int GuestsGoalType = 0;
    int BankAccountGoalType = 0;
    float BankAccountGoal = 0.0f;
    float Attractivity = 0.0f;
    bool AttractivityStable = false;
    float DailyIncome = 0.0f;
    int DailyIncomeType = kDailyIncomeStable;
    bool HasDailyIncome = false;
    float LevelDuration = 0.0f;
    bool UsePrevLevelDuration = false;
    bool Hurricane = false;
    HurricaneParameters hurricane;
    int BuildingLicense = 5;
    std::vector<vux::RefCounterPtr<TodoTaskInfo>> TodoList;
};

// Reads one integer and accepts it only when it is the whole text ("12abc" and
// "" fail).
bool ParseWholeInt(const std::wstring& text, int& value);

} // namespace CityCore
