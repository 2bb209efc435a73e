#pragma once
// The level progression of the default game: eight decades of ten levels,
// each level derived from its place in the game by the rules in
// Progression.cpp.

#include <string>
#include <vector>

namespace contentgen {

struct TodoEntry {
    std::string id;
    std::string script;
    bool tutor = false;
    std::string tipEn, tipDe;
    std::string tutorEn, tutorDe;
};

struct LevelPlan {
    int n = 0;
    int year = 0;
    std::string guestsType;
    float guestsGoal = 0;
    int guestsLimit = 0;
    std::string bankType;
    float bankGoal = 0;
    int attractivity = 0;  // 0: keep the start attractivity
    std::string dailyType; // empty: no daily income goal
    float dailyIncome = 0;
    int minutes = 0;
    int permits = 0;
    bool hurricane = false;
    float hurricaneDelay = 0;
    int hurricaneCapacity = 0, hurricaneRelax = 0, hurricaneNeed = 0, hurricaneTiles = 0;
    std::vector<TodoEntry> todos;
};

inline constexpr int kLevelCount = 80;

const std::vector<LevelPlan>& Levels();

std::string LevelsXml();
std::string TextLevelsXml();

} // namespace contentgen
