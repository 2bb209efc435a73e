// The balance rules citysim --check holds a played game to: each rule fires on
// a game that breaks it, and names the level or decade and the figure.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameFigures.h"

namespace citysim {
namespace {

// A level of a well balanced game as the greedy player plays it: solved at the
// first try, the bank goal met last, money scarce, a wait for money at the
// decade's first level, fewer days left from slot to slot.
LevelMeasure Balanced(int level) {
    // The end balance is 2.0 times the dearest building, and the bank goal of 12000 lies above the
    // start balance of 10000, so it is not met at the start.
    LevelMeasure m;
    m.result.level = level;
    m.result.tries = 1;
    m.result.solved = true;
    m.result.bankGoal = 12000;
    m.result.startBalance = 10000;
    m.result.endBalance = 20000;
    m.dearest = 10000;
    m.lastGoal = Goal::Bank;
    // For example, level 1 leaves 30 days, level 10 leaves 12, and level 11 leaves 30 again.
    m.daysLeft = 30 - (level - 1) % 10 * 2;
    // The only waits for money fall on levels 1, 11, 21 and so on.
    m.moneyWaits = (level - 1) % 10 == 0 ? 1 : 0;
    return m;
}

// Builds one try per level; change runs after Balanced, so it can override any field and can test
// the level number.
std::vector<LevelMeasure> Game(int levels, const std::function<void(LevelMeasure&)>& change = {}) {
    std::vector<LevelMeasure> tries;
    for (int n = 1; n <= levels; ++n) {
        tries.push_back(Balanced(n));
        if (change) change(tries.back());
    }
    return tries;
}

// Each failure ends in a newline, so an empty string means that every rule passed.
std::string Joined(const std::vector<std::string>& failures) {
    std::string out;
    for (const auto& f : failures) out += f + "\n";
    return out;
}

// 20 levels make two whole decades.
TEST(GameFigures, ABalancedGamePassesTheGreedyRules) {
    EXPECT_EQ(Joined(CheckFigures(Player::Greedy, ByLevel(Game(20)))), "");
}

TEST(GameFigures, EachGreedyRuleNamesTheLevelOrDecadeAndTheFigure) {
    // Each case breaks one rule at a known place. A few examples: 60000 / 10000 is 6.0 times, 3 of
    // 20 is 15 %, and 45 - level leaves 35 days at level 10 but 34 at level 11.
    const struct {
        const char* rule;
        std::function<void(LevelMeasure&)> change;
        const char* expected;
    } cases[] = {
        {"solved at the first try",
         [](LevelMeasure& m) {
             // The comma operator sets both fields.
             if (m.result.level == 7) m.result.solved = false, m.result.openTodos = "T2";
         },
         "level 7: the greedy player did not solve it at the first try (open to-dos: T2)"},
        {"no bank goal met at the start", [](LevelMeasure& m) { m.bankMetAtStart = m.result.level == 3; },
         "level 3: the bank goal 12000 is met at the start, with 10000"},
        {"money scarce at the end",
         [](LevelMeasure& m) {
             if (m.result.level == 4) m.result.endBalance = 60000;
         },
         "level 4: the balance at the end is 6.0 times the dearest building (10000)"},
        {"the bank goal binds", [](LevelMeasure& m) { m.lastGoal = m.result.level <= 3 ? Goal::Bank : Goal::Guests; },
         "the bank goal is met last in 3 of 20 levels, fewer than 20 %"},
        {"a wait for money in every decade", [](LevelMeasure& m) { m.moneyWaits = m.result.level <= 10 ? 1 : 0; },
         "decade 2: the greedy player never waits for money"},
        {"the decade tightens", [](LevelMeasure& m) { m.daysLeft = m.result.level <= 10 ? 10 + m.result.level : 40; },
         "decade 1: the days left do not trend down (1.00 a level)"},
        {"a new decade starts easier", [](LevelMeasure& m) { m.daysLeft = 45 - m.result.level; },
         "decade 2: its first level leaves 34 days, no more than the last level before it (35)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // SCOPED_TRACE attaches the rule's name to any failure in this pass.
        const std::string failures = Joined(CheckFigures(Player::Greedy, ByLevel(Game(20, c.change))));
        // Other failures may appear as well; only the expected line, with its newline, must be
        // present.
        EXPECT_NE(failures.find(std::string(c.expected) + "\n"), std::string::npos) << failures;
    }
}

TEST(GameFigures, RetriesFoldIntoOneLevelWithItsFirstAndLastTry) {
    std::vector<LevelMeasure> tries = Game(2);
    LevelMeasure lost = Balanced(2);
    lost.result.solved = false;
    // The tries now run level 1, the lost level 2, then the level 2 that was solved on its second
    // try.
    tries.insert(tries.begin() + 1, lost);
    tries.back().result.tries = 2;
    const auto levels = ByLevel(tries);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].tries, 2);
    EXPECT_FALSE(levels[1].first.result.solved);
    EXPECT_TRUE(levels[1].last.result.solved);
}

TEST(GameFigures, TheHesitantPlayerLosesSomeLevelsButNotTooMany) {
    // 20 levels: two lost at the first try, one in each decade, is 90 %.
    auto losing = [](std::vector<int> lostLevels, int triesToWin) {
        std::vector<LevelMeasure> tries;
        for (int n = 1; n <= 20; ++n) {
            const bool loses = std::find(lostLevels.begin(), lostLevels.end(), n) != lostLevels.end();
            for (int t = 1; t <= (loses ? triesToWin : 1); ++t) {
                LevelMeasure m = Balanced(n);
                m.result.tries = t;
                m.result.solved = !loses || t == triesToWin;
                tries.push_back(m);
            }
        }
        return Joined(CheckFigures(Player::Hesitant, ByLevel(tries)));
    };
    EXPECT_EQ(losing({5, 15}, 2), "");
    EXPECT_EQ(losing({}, 1), "") << "played by the model alone, the hesitant player may win every level";
    EXPECT_EQ(losing({3, 5, 8, 15, 16, 17}, 2), "the hesitant player solves 14 of 20 levels at the first try (70 %)\n");
    EXPECT_EQ(losing({5, 6}, 2), "all 2 levels the hesitant player loses are in decade 1\n");
    EXPECT_EQ(losing({5, 15}, 4),
              "level 5: the hesitant player did not solve it within 3 tries\n"
              "level 15: the hesitant player did not solve it within 3 tries\n");
}

// Balanced levels here end 21000 / 12000 - 1 = 75 % above the bank goal.
TEST(GameFigures, UnderTheScreensRulesTheHesitantPlayerWinsNearlyAllAndTheFirstLevelsWithRoom) {
    // 20 levels played under the screens' rules by the hesitant player; the balanced levels end far above their
    // bank goal (20000 + tax 1000 of 12000).
    struct Case {
        const char* what;
        std::vector<int> lost; // lost at the first try, won at the second
        std::function<void(LevelMeasure&)> change;
        const char* failures;
    };
    // Wraps f so that it changes level n only.
    auto level = [](int n, std::function<void(LevelMeasure&)> f) {
        return [n, f](LevelMeasure& m) {
            if (m.result.level == n) f(m);
        };
    };
    // For example, 13000 / 12000 gives 8 % and fails, tax 2000 gives 14000 / 12000, or 17 %, and
    // passes, 1100 / 1000 gives 10 %, and 17 of 20 is 85 %.
    const Case cases[] = {
        {"every level at the first try", {}, {}, ""},
        {"two losses in one decade are 90 %", {7, 8}, {}, ""},
        {"three losses are 85 %",
         {7, 8, 15},
         {},
         "the hesitant player solves 17 of 20 levels at the first try (85 %), fewer than 90 %\n"},
        {"a newcomer's level lost", {3}, {}, "level 3: a newcomer's level is lost at the first try\n"},
        {"a thin bank margin on level 2",
         {},
         level(2, [](LevelMeasure& m) { m.result.endBalance = 12000; }),
         "level 2: it ends 8 % above the bank goal, less than 15 %\n"},
        {"the tax counts: it is taken after the year's end",
         {},
         level(2, [](LevelMeasure& m) { m.result.endBalance = 12000, m.result.tax = 2000; }),
         ""},
        {"a thin daily income margin on level 4",
         {},
         level(4,
               [](LevelMeasure& m) {
                   m.hasDailyGoal = true;
                   m.result.dailyGoal = 1000;
                   m.result.profit = 1100;
               }),
         "level 4: it ends 10 % above the daily income goal, less than 15 %\n"},
        {"no daily income goal, no margin",
         {},
         level(4, [](LevelMeasure& m) { m.result.dailyGoal = 1000, m.result.profit = 0; }),
         ""},
        {"thin margins after the first levels are the game's own",
         {},
         [](LevelMeasure& m) {
             // The first five levels keep their wide margins.
             if (m.result.level <= 5) return;
             m.result.endBalance = 12000;
             m.hasDailyGoal = true;
             // The margins of both goals come to zero here.
             m.result.dailyGoal = m.result.profit = 1000;
         },
         ""},
    };
    for (const Case& c : cases) {
        std::vector<LevelMeasure> tries;
        for (int n = 1; n <= 20; ++n) {
            const bool loses = std::find(c.lost.begin(), c.lost.end(), n) != c.lost.end();
            for (int t = 1; t <= (loses ? 2 : 1); ++t) {
                LevelMeasure m = Balanced(n);
                // The tax is set before change, so a case can override it.
                m.result.tax = 1000;
                // change runs before tries and solved are set, so it cannot undo the losses
                // listed.
                if (c.change) c.change(m);
                m.result.tries = t;
                m.result.solved = !loses || t == 2;
                tries.push_back(m);
            }
        }
        EXPECT_EQ(Joined(CheckFigures(Player::Hesitant, ByLevel(tries), Rules::AsClicked)), c.failures) << c.what;
    }
    // Played by the model alone, a thin margin on the first levels is no failure.
    EXPECT_EQ(Joined(CheckFigures(Player::Hesitant,
                                  ByLevel(Game(20, [](LevelMeasure& m) { m.result.endBalance = m.result.bankGoal; })),
                                  Rules::Model)),
              "");
}

TEST(GameFigures, TheRandomPlayerLosesMostLevelsAfterTheFirstDecade) {
    // Losing all ten levels after the first decade passes; winning them all fails with a count of
    // 0.
    EXPECT_EQ(Joined(CheckFigures(Player::Random,
                                  ByLevel(Game(20, [](LevelMeasure& m) { m.result.solved = m.result.level <= 10; })))),
              "");
    EXPECT_EQ(Joined(CheckFigures(Player::Random, ByLevel(Game(20)))),
              "the random player loses only 0 of 10 levels after the first decade\n");
}

} // namespace
} // namespace citysim
