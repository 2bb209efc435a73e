#pragma once
// The figures of a played game, per decade and in all (the table of
// citysim --summary), and the balance rules they are held to (--check).

#include <iosfwd>
#include <string>
#include <vector>

#include "LevelMeasures.h"

namespace citysim {

enum class Player { Greedy, Hesitant, Random, Idle };

// The rules a run is held to: the model's own play, or the play under the screens' rules (--as-clicked), which
// is what a person meets and what the balance is judged by.
enum class Rules { Model, AsClicked };

// One level of the game: its first try and the try that ended it.
struct LevelPlay {
    LevelMeasure first;
    LevelMeasure last;
    int tries = 0;
};

// Folds the measures of every try, in order, into one entry per level.
std::vector<LevelPlay> ByLevel(const std::vector<LevelMeasure>& tries);

void PrintSummary(std::ostream& out, const std::vector<LevelPlay>& levels);

// The rules the default game is balanced to, for the player given; each
// failure names the level or decade and the figure.
std::vector<std::string> CheckFigures(Player player, const std::vector<LevelPlay>& levels, Rules rules = Rules::Model);

} // namespace citysim
