// Summing played levels into per-decade figures and holding them to the balance rules
#include "GameFigures.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace citysim {

namespace {

// The rules of the default game's balance.
// Money scarce: the greedy player ends a level with at most about five times
// the price of the dearest building on offer.
constexpr double kMaxEndMultiple = 5.5;
// The bank goal binds: met last in at least a fifth of the levels.
constexpr double kMinBankLastShare = 0.2;
// The hesitant player wins most levels at the first try. (How hard the game is for a person is judged under the
// screens' rules, where this player is slower; played by the model alone it may win them all.)
constexpr double kHesitantFirstTryLow = 0.75;
// This is the try limit the hesitant check applies.
constexpr int kHesitantMaxTries = 3;
// Under the screens' rules the hesitant player, the model of a person, wins nearly every level at the first try,
// and a newcomer has room to spare: the first levels end well above every money goal.
constexpr double kAsClickedHesitantFirstTry = 0.9;
// Newcomer levels are those numbered 1 to 5. Each must end at least 15 % above each money goal
// that has a margin.
constexpr int kNewcomerLevels = 5;
constexpr double kNewcomerMoneyMargin = 0.15;
// After the first decade the random player loses more levels than it wins.
constexpr double kRandomMinLostShare = 0.5;

// Some fields come from a level's first try: firstTry, bankAtStart, waits, waitLevels and
// lostOnMoney. The days, bank-last, multiple, bonus and income come from the last try, and only
// for solved levels. firstDays and lastDays stay −1 when nothing in the decade was solved.
struct DecadeFigures {
    int decade = 0;
    int levels = 0, firstTry = 0, inThree = 0, solved = 0;
    int bankLast = 0, bankAtStart = 0;
    int firstDays = -1, lastDays = -1, sumDays = 0;
    double slope = 0; // days left per slot, least squares over the solved levels
    double maxMultiple = 0;
    int waitLevels = 0, waits = 0, lostOnMoney = 0;
    // lowest only means something once hasLowest is set.
    long long bonus = 0, income = 0, lowest = 0;
    bool hasLowest = false;
};

// This is the ordinary least-squares slope. For (0,30), (1,28), (2,26): d = 3·5 − 9 = 6, numerator
// 3·80 − 3·84 = −12, slope −2. Fewer than two points, or points sharing one x, give 0.
double Slope(const std::vector<std::pair<double, double>>& points) {
    if (points.size() < 2) return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : points) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = static_cast<double>(points.size());
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// The ordered map returns decades in ascending order, and only decades with at least one level
// appear. The slope's x is the level's slot within its decade, so level 13 sits at 2.
std::vector<DecadeFigures> PerDecade(const std::vector<LevelPlay>& levels) {
    std::map<int, DecadeFigures> byDecade;
    std::map<int, std::vector<std::pair<double, double>>> days;
    for (const LevelPlay& play : levels) {
        const LevelMeasure& m = play.last;
        DecadeFigures& f = byDecade[m.Decade()];
        f.decade = m.Decade();
        ++f.levels;
        if (play.first.result.solved) ++f.firstTry;
        // inThree uses the final try, so a level won on the third try counts while one won on the
        // fourth does not.
        if (m.result.solved && play.tries <= 3) ++f.inThree;
        if (play.first.bankMetAtStart) ++f.bankAtStart;
        const std::int64_t lowest = std::min(play.first.lowestBalance, m.lowestBalance);
        f.lowest = f.hasLowest ? std::min<long long>(f.lowest, lowest) : lowest;
        f.hasLowest = true;
        f.waits += play.first.moneyWaits;
        if (play.first.moneyWaits > 0) ++f.waitLevels;
        if (play.first.lostOnMoney) ++f.lostOnMoney;
        if (!m.result.solved) continue;
        ++f.solved;
        if (m.lastGoal == Goal::Bank) ++f.bankLast;
        // firstDays is the first solved level met, which assumes the levels arrive in play order.
        if (f.firstDays < 0) f.firstDays = m.daysLeft;
        f.lastDays = m.daysLeft;
        f.sumDays += m.daysLeft;
        days[f.decade].emplace_back((m.result.level - 1) % 10, m.daysLeft);
        f.maxMultiple = std::max(f.maxMultiple, m.EndMultiple());
        f.bonus += m.result.bonus;
        f.income += m.income;
    }
    std::vector<DecadeFigures> out;
    for (auto& [d, f] : byDecade) {
        f.slope = Slope(days[d]);
        out.push_back(f);
    }
    return out;
}

// mean days and the bonus-to-income ratio fall back to 0 when there is nothing to divide by.
std::string Row(const DecadeFigures& f, const char* label) {
    char line[256];
    const double meanDays = f.solved > 0 ? static_cast<double>(f.sumDays) / f.solved : 0.0;
    const double ratio = f.income > 0 ? static_cast<double>(f.bonus) / static_cast<double>(f.income) : 0.0;
    std::snprintf(line, sizeof line,
                  "%-7s %6d %5d %5d %5d/%-3d %5d   %4d %5.1f %4d %6.2f %7.2f %5d/%-4d %6.2f %9lld %5d", label, f.levels,
                  f.firstTry, f.inThree, f.bankLast, f.solved, f.bankAtStart, f.firstDays, meanDays, f.lastDays,
                  f.slope, f.maxMultiple, f.waitLevels, f.waits, ratio, f.lowest, f.lostOnMoney);
    return line;
}

} // namespace

// Consecutive tries of one level are merged. For tries of levels 1, 1, 2 the first entry keeps try
// one as first, try two as last, and tries = 2. A level whose tries are not adjacent becomes two
// entries.
std::vector<LevelPlay> ByLevel(const std::vector<LevelMeasure>& tries) {
    std::vector<LevelPlay> out;
    for (const LevelMeasure& m : tries) {
        if (out.empty() || out.back().last.result.level != m.result.level) {
            // The entry starts with tries at 0 because the lines below count this try too.
            out.push_back({m, m, 0});
        }
        out.back().last = m;
        ++out.back().tries;
    }
    return out;
}

void PrintSummary(std::ostream& out, const std::vector<LevelPlay>& levels) {
    out << "decade  levels first  in3  bank_last  at_start  days left:       slope  end_x   waits    "
           "bonus/   lowest\n"
        << "                                   met   met    first mean last  /slot   max  lvls/all income  balance\n";
    DecadeFigures all;
    bool first = true;
    for (const DecadeFigures& f : PerDecade(levels)) {
        // Decade 2 is labelled "1930s".
        const int year = 1920 + 10 * (f.decade - 1);
        out << Row(f, (std::to_string(year) + "s").c_str()) << "\n";
        all.levels += f.levels;
        all.firstTry += f.firstTry;
        all.inThree += f.inThree;
        all.solved += f.solved;
        all.bankLast += f.bankLast;
        all.bankAtStart += f.bankAtStart;
        all.sumDays += f.sumDays;
        all.maxMultiple = std::max(all.maxMultiple, f.maxMultiple);
        all.waitLevels += f.waitLevels;
        all.waits += f.waits;
        all.lostOnMoney += f.lostOnMoney;
        all.bonus += f.bonus;
        all.income += f.income;
        all.lowest = first ? f.lowest : std::min(all.lowest, f.lowest);
        first = false;
    }
    // The "all" row leaves slope at 0 and first and last days at −1, since they have no meaning
    // across decades. Mean days still comes from the summed days and solved counts.
    all.firstDays = all.lastDays = -1;
    out << Row(all, "all") << "\n";
}

// The result lists every broken rule; an empty list means the figures hold.
std::vector<std::string> CheckFigures(Player player, const std::vector<LevelPlay>& levels, Rules rules) {
    std::vector<std::string> failures;
    auto fail = [&](const std::string& what) { failures.push_back(what); };
    auto at = [](const LevelPlay& p) { return "level " + std::to_string(p.first.result.level) + ": "; };
    if (levels.empty()) return {"no level was played"};
    char buffer[160];

    // The greedy player is judged on first tries only.
    if (player == Player::Greedy) {
        int bankLast = 0;
        for (const LevelPlay& p : levels) {
            if (!p.first.result.solved)
                fail(at(p) + "the greedy player did not solve it at the first try (open to-dos: " +
                     p.first.result.openTodos + ")");
            if (p.first.bankMetAtStart)
                fail(at(p) + "the bank goal " + std::to_string(p.first.result.bankGoal) +
                     " is met at the start, with " + std::to_string(p.first.result.startBalance));
            if (p.first.EndMultiple() > kMaxEndMultiple) {
                std::snprintf(buffer, sizeof buffer, "the balance at the end is %.1f times the dearest building (%lld)",
                              p.first.EndMultiple(), static_cast<long long>(p.first.dearest));
                fail(at(p) + buffer);
            }
            if (p.first.lastGoal == Goal::Bank) ++bankLast;
        }
        // With 40 levels, 8 bank-last levels pass and 7 (17.5 %) fail.
        const double share = static_cast<double>(bankLast) / static_cast<double>(levels.size());
        if (share < kMinBankLastShare) {
            std::snprintf(buffer, sizeof buffer, "the bank goal is met last in %d of %zu levels, fewer than %.0f %%",
                          bankLast, levels.size(), kMinBankLastShare * 100);
            fail(buffer);
        }
        const auto decades = PerDecade(levels);
        const DecadeFigures* previous = nullptr;
        for (const DecadeFigures& f : decades) {
            const std::string name = "decade " + std::to_string(f.decade) + ": ";
            if (f.levels < 10) continue; // a decade played in part says nothing of its curve
            if (f.waitLevels == 0) fail(name + "the greedy player never waits for money");
            if (f.slope >= 0) {
                std::snprintf(buffer, sizeof buffer, "the days left do not trend down (%.2f a level)", f.slope);
                fail(name + buffer);
            }
            // Only a decade after a full previous one is compared. Its first solved level must
            // leave more days than that decade's last solved level.
            if (previous && previous->levels == 10 && f.firstDays <= previous->lastDays)
                fail(name + "its first level leaves " + std::to_string(f.firstDays) +
                     " days, no more than the last level before it (" + std::to_string(previous->lastDays) + ")");
            previous = &f;
        }
    } else if (player == Player::Hesitant) {
        int firstTry = 0;
        std::set<int> lossDecades;
        for (const LevelPlay& p : levels) {
            if (p.first.result.solved)
                ++firstTry;
            else
                lossDecades.insert(p.first.Decade());
            // A level fails if the last try was lost or if it took more than three tries.
            if (!p.last.result.solved || p.tries > kHesitantMaxTries)
                fail(at(p) + "the hesitant player did not solve it within " + std::to_string(kHesitantMaxTries) +
                     " tries");
        }
        const double share = static_cast<double>(firstTry) / static_cast<double>(levels.size());
        // The screens' rules ask for 90 % first-try wins plus the newcomer margins; the model's
        // rules ask for 75 %. So 44 of 50 (88 %) fails only under AsClicked.
        if (rules == Rules::AsClicked) {
            if (share < kAsClickedHesitantFirstTry) {
                std::snprintf(buffer, sizeof buffer,
                              "the hesitant player solves %d of %zu levels at the first try (%.0f %%), fewer than "
                              "%.0f %%",
                              firstTry, levels.size(), share * 100, kAsClickedHesitantFirstTry * 100);
                fail(buffer);
            }
            for (const LevelPlay& p : levels) {
                if (p.first.result.level > kNewcomerLevels) continue;
                if (!p.first.result.solved) {
                    fail(at(p) + "a newcomer's level is lost at the first try");
                    continue;
                }
                const struct {
                    const char* goal;
                    std::optional<double> margin;
                } margins[] = {{"bank", p.first.BankMargin()}, {"daily income", p.first.DailyMargin()}};
                for (const auto& m : margins)
                    if (m.margin && *m.margin < kNewcomerMoneyMargin) {
                        std::snprintf(buffer, sizeof buffer, "it ends %.0f %% above the %s goal, less than %.0f %%",
                                      *m.margin * 100, m.goal, kNewcomerMoneyMargin * 100);
                        fail(at(p) + buffer);
                    }
            }
        } else if (share < kHesitantFirstTryLow) {
            std::snprintf(buffer, sizeof buffer,
                          "the hesitant player solves %d of %zu levels at the first try (%.0f %%)", firstTry,
                          levels.size(), share * 100);
            fail(buffer);
        }
        const int losses = static_cast<int>(levels.size()) - firstTry;
        // With two or more losses the set holds at least one decade, and fewer than two means all
        // the losses fall in that single decade.
        if (rules == Rules::Model && losses >= 2 && lossDecades.size() < 2)
            fail("all " + std::to_string(losses) + " levels the hesitant player loses are in decade " +
                 std::to_string(*lossDecades.begin()));
    } else if (player == Player::Random) {
        // The first decade is skipped. Later levels must be lost more than half the time, so 15 of
        // 30 fails and 16 passes.
        int later = 0, lost = 0;
        for (const LevelPlay& p : levels) {
            if (p.first.Decade() < 2) continue;
            ++later;
            if (!p.first.result.solved) ++lost;
        }
        if (later > 0 && static_cast<double>(lost) <= kRandomMinLostShare * later)
            fail("the random player loses only " + std::to_string(lost) + " of " + std::to_string(later) +
                 " levels after the first decade");
    }
    return failures;
}

} // namespace citysim
