// The rules of the default game's levels, goals and to-dos, and levels.xml with its texts
#include "Progression.h"

// [SECTION] Progression rules
// [SECTION] To-do rules
// [SECTION] Tip texts
// [SECTION] Level rules
// [SECTION] levels.xml and text_levels.xml

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "Catalogue.h"
#include "XmlOut.h"

namespace contentgen {

// [SECTION] Progression rules
//
// Level n (1..80) is year 1919 + n, decade d = (n - 1) / 10 + 1 and slot
// k = (n - 1) % 10 within its decade. Everything below is a function of n, d, k
// and of the to-dos already handed out:
//
// Money shapes play: building prices grow with the decade a type arrives in
// (Catalogue.cpp), the tax (TaxPercentRate 70 in project.xml) takes most of
// what is left at a level's end, and every bank goal lies above the start
// balance, so a level is won by choosing what to build and saving for it.
// Time binds through the landmark: a part asked for on an odd slot keeps the
// character busy for twenty profit days (Catalogue.cpp), so it must be
// planned in while the bank fills, not left until the goals are met.
//
// Time and permits:
//   minutes = 8 + (d - 1) + kSlotMinutes[k] + (hurricane), the first decade
//   as the second; permits = 6 + min(d - 1, 4) + (k >= 5) + (hurricane).
//   Within a decade the years shorten, so its first levels are easy and its
//   last ones tight, and a new decade starts easier than the last one ended.
// Guests: a planned population P(n) = 20 + 30 (n - 1) through level 10, then
//   15 more per level (1340 at level 80). By slot: AMOUNT P(n) on k = 1, 5, 7;
//   PERCENT 115/110/110/120 on k = 0, 3, 6, 9, capped at P(n) by
//   GuestsGoalLimit so a city ahead of plan is not punished; STABLE on
//   k = 2 and 8; PERCENT 90 on k = 4, the hurricane level: keep nine in ten
//   guests through the storm.
// Bank: never the start balance. PERCENT kFirstSlotBankPercent on k = 0;
//   DAILY+PERCENT 100 + kBankStepPercent k (the start, ten days of profit and
//   a little more on every later slot) elsewhere; PERCENT 110 + 5 k on levels
//   up to kSmallTownLevels, whose profit is too small to save ten days of;
//   PERCENT kNewTypesBankPercent, with kNewTypesExtraMinutes more, in a year
//   two new types arrive: they are that level's money sink. The game floors
//   relative goals at MinBankAccountPercentGoal (4000, project.xml).
// Attractivity: stars = min(4, 2 + (d - 1) / 3 + k / 4), five stars on the last
//   level of every decade from the second on; STABLE on k = 3 and 7.
// Daily income: in the first two decades STABLE on k = 1, 6 and 9 and PERCENT
//   105 on k = 3; later only STABLE on k = 1, just after a decade's
//   new types arrive: once the bay is built up, income grows only by upgrading
//   and rebuilding, and a STABLE goal is rounded to the nearest hundred.
// Hurricanes: on k = 4 in every decade and on k = 7 from the third decade,
//   a quarter into the year, taking 10 % of the beds and 5 % of the relax
//   capacity (k = 4) or 8 % of the beds and 10 % of the leisure demand (k = 7).
// Levels 1 and 2 teach the basics and are written out.

namespace {

// Minutes by slot on top of the decade's base: time to spare for the decade's
// new types on its first level, less and less after.
constexpr int kSlotMinutes[10] = {1, -1, -2, -1, -2, 0, -3, 0, -2, 0};
// The first decade's last level asks for no five stars: a minute less.
constexpr int kFirstDecadeLastSlotMinutes = -1;
// A new decade's first level asks only a little more than the start balance.
constexpr float kFirstSlotBankPercent = 102;
// Every later slot asks for this much more of the start balance.
constexpr float kBankStepPercent = 1.0f;
// Up to this level the town's profit is too small to save ten days of.
constexpr int kSmallTownLevels = 5;
// A year with two new types: the bank goal and the extra time of its level.
constexpr float kNewTypesBankPercent = 102;
constexpr int kNewTypesExtraMinutes = 5;
// In the last decades the two new types cost several times the balance a level starts with: more time still.
constexpr int kLateNewTypesDecade = 7;
constexpr int kLateNewTypesExtraMinutes = 2;
// The first level is a newcomer's: a little above the $5,000 start, and a year with room for the lessons and
// for a cabin closed for service now and then.
constexpr float kFirstLevelBankGoal = 5250;
constexpr int kFirstLevelMinutes = 12;
// The first decade's later levels leave a newcomer time for the landmark beside the goals.
constexpr int kFirstDecadeExtraMinutes = 1;
// Guests the plan adds per level after the first decade.
constexpr int kGuestsPerLevel = 11;
// The decade's last level asks for upgrades, five stars and more income, which a town built up to its street
// front reaches only by rebuilding: permits for it.
constexpr int kLastSlotPermits = 2;
// The lodging filler grows with the decades up to three buildings: in the last decades a fourth costs as much
// as a year's saving, in a town whose street front is taken.
constexpr int kMaxFillerLodgings = 3;
// From this decade on the landmark's dearest parts fall on slots 7 and 9, in a town that grows only by
// rebuilding: a minute more for each.
constexpr int kLateLandmarkMinutesDecade = 4;
constexpr int kLateLandmarkExtraMinutes = 1;

int Decade(int n) { return (n - 1) / 10 + 1; }
int Slot(int n) { return (n - 1) % 10; }
int YearOf(int n) { return kStartYear + n - 1; }

int PlannedGuests(int n) { return n <= 10 ? 20 + 30 * (n - 1) : 290 + kGuestsPerLevel * (n - 10); }

bool HasHurricane(int n) {
    const int k = Slot(n);
    return n > 2 && (k == 4 || (k == 7 && Decade(n) >= 3));
}

const char* kColors[] = {"red", "blue", "yellow", "green", "purple"};
const char* kColorsDe[] = {"rot", "blau", "gelb", "grün", "lila"};

// [SECTION] To-do rules
//
// At most three to-dos a level, taken from these rules in order:
//  1. Introduce every type that becomes available this year: "1 <type>".
//  2. When an upgrade arrives this year for a type that earlier to-dos made
//     the player build (and that has not aged out): "1 UPGRADE <type>".
//  3. A part of the decade's landmark on odd slots: "1 decadebuilding".
//  4. A filler by slot: k % 4 = 0 "N lodging" (N = min(3, 2 + (d - 1) / 3)), with one
//     of them painted when the cheapest lodging can be; k % 4 = 1 the cheapest
//     land recreation, anywhere; k % 4 = 2 "2 PAINT <colour> lodging" when two paintable lodgings
//     were built, else "2 leisure"; k % 4 = 3 "2 recreation". On k = 9 an
//     upgrade of two lodgings replaces the filler when two can be upgraded.
// The player is assumed to build the cheapest type when a to-do names only a
// category; the stock below counts what the to-dos made the player build, so
// that an upgrade or paint to-do never asks for buildings that need not exist.

struct Stock {
    std::map<std::string, int> count;

    int Of(const std::string& name) const {
        auto it = count.find(name);
        return it == count.end() ? 0 : it->second;
    }

    void AgeOut(int n) {
        for (auto& [name, c] : count) {
            const BuildingType* t = FindBuilding(name);
            if (t && t->startAging > 0 && n >= t->startAging + t->agingPeriod) c = 0;
        }
    }

    int Paintable(Category category) const {
        int total = 0;
        for (const auto& [name, c] : count) {
            const BuildingType* t = FindBuilding(name);
            if (t && t->category == category && t->paintCost > 0) total += c;
        }
        return total;
    }

    // Buildings of the category whose upgrade is available in the year.
    int Upgradable(Category category, int year) const {
        int total = 0;
        for (const auto& [name, c] : count) {
            const BuildingType* t = FindBuilding(name);
            if (!t || t->category != category || t->upgradeTo.empty()) continue;
            const BuildingType* next = FindBuilding(t->upgradeTo);
            if (next && next->year <= year) total += c;
        }
        return total;
    }

    // Takes n upgradable buildings of the category, oldest types first.
    void Upgrade(Category category, int year, int n) {
        for (const BuildingType& t : Buildings()) {
            if (n == 0) return;
            if (t.category != category || t.upgradeTo.empty() || Of(t.name) == 0) continue;
            const BuildingType* next = FindBuilding(t.upgradeTo);
            if (!next || next->year > year) continue;
            const int take = std::min(n, Of(t.name));
            count[t.name] -= take;
            count[next->name] += take;
            n -= take;
        }
    }

    // The newest lodging type the player was made to build.
    const BuildingType* NewestLodging() const {
        const BuildingType* best = nullptr;
        for (const auto& [name, c] : count) {
            const BuildingType* t = FindBuilding(name);
            if (c > 0 && t && t->category == Category::Lodging && (!best || t->year > best->year)) best = t;
        }
        return best;
    }
};

// [SECTION] Tip texts
//
// A to-do line shows its tip with "{number}" replaced by what is still to do, and by the whole amount once the
// task is done: the number stands after a colon, where it reads right whichever it is and whether it is 1 or more.
// Names are the build menu's. English puts "a" or "an" before a name by its first letter and nothing before a
// plural name; German, whose names come without a gender, puts a name in quotation marks after a noun of its own
// (ein Gebäude „Gasthof“) or after a colon, which is right for every name.

const char* CategoryPluralEn(Category c) {
    switch (c) {
    case Category::Lodging:
        return "Lodging buildings";
    case Category::Recreation:
        return "Recreation buildings";
    case Category::Leisure:
        return "Leisure buildings";
    }
    return "";
}

const char* CategoryPluralDe(Category c) {
    switch (c) {
    case Category::Lodging:
        return "Unterkünfte";
    case Category::Recreation:
        return "Erholungsstätten";
    case Category::Leisure:
        return "Freizeitbetriebe";
    }
    return "";
}

// The English name as the object of a sentence: "a Cottage", "an Inn", "Beach Chairs".
std::string WithArticleEn(const BuildingType& t) {
    if (t.pluralNameEn) return t.nameEn;
    const bool vowel = std::string("AEIOUaeiou").find(t.nameEn.front()) != std::string::npos;
    return (vowel ? "an " : "a ") + t.nameEn;
}

// The German name as the object of a sentence: ein Gebäude „Gasthof“.
std::string BuildingDe(const BuildingType& t) { return "ein Gebäude \u201e" + t.nameDe + "\u201c"; }

std::string Capitalized(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

TodoEntry BuildCategory(Category c, int amount) {
    TodoEntry e;
    e.script = std::to_string(amount) + " " + CategoryName(c);
    e.tipEn = std::string(CategoryPluralEn(c)) + " to build: {number}.";
    e.tipDe = std::string("Zu bauende ") + CategoryPluralDe(c) + ": {number}.";
    return e;
}

TodoEntry BuildType(const BuildingType& t) {
    TodoEntry e;
    e.script = "1 " + t.name;
    e.tipEn = "New this year: build " + WithArticleEn(t) + ".";
    e.tipDe = "Neu in diesem Jahr: Baue " + BuildingDe(t) + ".";
    return e;
}

TodoEntry UpgradeType(const BuildingType& t) {
    const BuildingType* next = FindBuilding(t.upgradeTo);
    TodoEntry e;
    e.script = "1 UPGRADE " + t.name;
    e.tipEn = "Upgrade " + WithArticleEn(t) + " to " + WithArticleEn(*next) + ".";
    e.tipDe = "Baue " + BuildingDe(t) + " zu \u201e" + next->nameDe + "\u201c aus.";
    return e;
}

TodoEntry Landmark(int d) {
    const DecadeSite& s = DecadeSites()[static_cast<std::size_t>(d - 1)];
    TodoEntry e;
    e.script = "1 decadebuilding";
    e.tipEn = "Build the next part of the " + s.nameEn + ".";
    e.tipDe = "Baue den nächsten Abschnitt: " + s.nameDe + ".";
    return e;
}

// [SECTION] Level rules

LevelPlan FirstLevel() {
    LevelPlan p;
    p.n = 1;
    p.guestsType = "AMOUNT";
    p.guestsGoal = 20;
    p.bankType = "AMOUNT";
    p.bankGoal = kFirstLevelBankGoal;
    p.attractivity = 20;
    p.minutes = kFirstLevelMinutes;
    p.permits = 5;
    // The year's only lodging and its two recreation types.
    const BuildingType& cabin = *FindBuilding("L_Cabin");
    const BuildingType& playground = *FindBuilding("R_Playground");
    const BuildingType& chairs = *FindBuilding("R_Beachchairs");
    TodoEntry lodging = BuildCategory(Category::Lodging, 1);
    lodging.tipEn = "Build " + WithArticleEn(cabin) + " for the first guests.";
    lodging.tipDe = "Baue " + BuildingDe(cabin) + " für die ersten Gäste.";
    lodging.tutor = true;
    lodging.tutorEn = "Open the build menu, pick the " + cabin.nameEn + " and place it on free land next to a street.";
    lodging.tutorDe = "Öffne das Baumenü, wähle \u201e" + cabin.nameDe +
                      "\u201c und setze das Gebäude auf freies Land an einer Straße.";
    TodoEntry recreation = BuildCategory(Category::Recreation, 1);
    recreation.tipEn = "Guests want something to do: build a recreation building.";
    recreation.tipDe = "Gäste wollen etwas erleben: Baue eine Erholungsstätte.";
    recreation.tutor = true;
    recreation.tutorEn = "Without recreation only a tenth of the beds fill. " + Capitalized(WithArticleEn(playground)) +
                         " or " + WithArticleEn(chairs) + " will do.";
    recreation.tutorDe = "Ohne Erholung ist nur ein Zehntel der Betten belegt. Dafür genügt " + BuildingDe(playground) +
                         " oder \u201e" + chairs.nameDe + "\u201c.";
    p.todos = {lodging, recreation};
    return p;
}

LevelPlan SecondLevel() {
    LevelPlan p;
    p.n = 2;
    p.guestsType = "PERCENT";
    p.guestsGoal = 150;
    p.guestsLimit = 80;
    p.bankType = "AMOUNT";
    p.bankGoal = 6000;
    p.attractivity = 40;
    p.dailyType = "STABLE";
    p.minutes = 10;
    p.permits = 5;
    const BuildingType& iceCream = *FindBuilding("S_IceCream");
    TodoEntry ice = BuildType(iceCream);
    ice.tipEn = "Guests like ice cream: build " + WithArticleEn(iceCream) + ".";
    ice.tipDe = "Gäste mögen Eis: Baue " + BuildingDe(iceCream) + ".";
    p.todos = {BuildCategory(Category::Lodging, 2), ice};
    return p;
}

void SetGoals(LevelPlan& p) {
    const int n = p.n;
    const int d = Decade(n);
    const int k = Slot(n);

    static const char* guestTypes[10] = {"PERCENT", "AMOUNT",  "STABLE", "PERCENT", "PERCENT",
                                         "AMOUNT",  "PERCENT", "AMOUNT", "STABLE",  "PERCENT"};
    static const float guestPercent[10] = {115, 0, 0, 110, 90, 0, 110, 0, 0, 120};
    p.guestsType = guestTypes[k];
    if (p.guestsType == "AMOUNT") {
        p.guestsGoal = static_cast<float>(PlannedGuests(n));
    } else if (p.guestsType == "PERCENT") {
        p.guestsGoal = guestPercent[k];
        p.guestsLimit = PlannedGuests(n);
    }

    if (k == 0) {
        p.bankType = "PERCENT";
        p.bankGoal = kFirstSlotBankPercent;
    } else if (n <= kSmallTownLevels) {
        p.bankType = "PERCENT";
        p.bankGoal = static_cast<float>(110 + 5 * k);
    } else {
        p.bankType = "DAILY+PERCENT";
        p.bankGoal = 100.0f + kBankStepPercent * static_cast<float>(k);
    }

    if (k == 3 || k == 7)
        p.attractivity = 0;
    else if (k == 9 && d >= 2)
        p.attractivity = 100;
    else
        p.attractivity = 20 * std::min(4, 2 + (d - 1) / 3 + k / 4);

    if (d <= 2) {
        // The decade's last level keeps its income: a town built up to its street front grows it only by
        // rebuilding, and the level's permits go to the upgrades and the five stars.
        if (k == 1 || k == 6 || k == 9) {
            p.dailyType = "STABLE";
        } else if (k == 3) {
            p.dailyType = "PERCENT";
            p.dailyIncome = 105;
        }
    } else if (k == 1) {
        p.dailyType = "STABLE";
    }

    p.hurricane = HasHurricane(n);
    p.minutes = 8 + std::max(d - 1, 1) + kSlotMinutes[k] + (d == 1 && k == 9 ? kFirstDecadeLastSlotMinutes : 0) +
                (d == 1 ? kFirstDecadeExtraMinutes : 0) + (p.hurricane ? 1 : 0) +
                (d >= kLateLandmarkMinutesDecade && (k == 7 || k == 9) ? kLateLandmarkExtraMinutes : 0);
    p.permits = 6 + std::min(d - 1, 4) + (k >= 5 ? 1 : 0) + (p.hurricane ? 1 : 0) + (k == 9 ? kLastSlotPermits : 0);
    if (p.hurricane) {
        p.hurricaneDelay = static_cast<float>(p.minutes) * 60.0f * 0.25f;
        if (k == 4) {
            p.hurricaneCapacity = 10;
            p.hurricaneRelax = 5;
            p.hurricaneTiles = 4;
        } else {
            p.hurricaneCapacity = 8;
            p.hurricaneNeed = 10;
        }
    }
}

void SetTodos(LevelPlan& p, Stock& stock) {
    const int n = p.n;
    const int d = Decade(n);
    const int k = Slot(n);
    const int year = p.year;
    const std::size_t kMaxTodos = 3;

    // 1. New types of the year.
    for (const BuildingType& t : Buildings())
        if (t.year == year && p.todos.size() < 2 && IsBuildable(t, year)) {
            p.todos.push_back(BuildType(t));
            stock.count[t.name] += 1;
        }
    // Two new types are the year's money sink: nothing dear beside them.
    if (p.todos.size() >= 2) return;

    // 2. An upgrade that arrived this year, for buildings the player has.
    for (const BuildingType& t : Buildings()) {
        if (t.upgradeTo.empty() || stock.Of(t.name) == 0 || p.todos.size() >= kMaxTodos) continue;
        const BuildingType* next = FindBuilding(t.upgradeTo);
        if (next && next->year == year) {
            p.todos.push_back(UpgradeType(t));
            stock.count[t.name] -= 1;
            stock.count[next->name] += 1;
            break;
        }
    }

    // 3. The decade's landmark.
    if (k % 2 == 1 && p.todos.size() < kMaxTodos) p.todos.push_back(Landmark(d));

    // 4. The filler.
    if (p.todos.size() >= kMaxTodos) return;
    const char* color = kColors[n % 5];
    const char* colorDe = kColorsDe[n % 5];
    if (k == 9 && stock.Upgradable(Category::Lodging, year) >= 2) {
        TodoEntry e;
        e.script = "2 UPGRADE lodging";
        e.tipEn = "Lodging buildings to upgrade: {number}.";
        e.tipDe = "Auszubauende Unterkünfte: {number}.";
        p.todos.push_back(e);
        stock.Upgrade(Category::Lodging, year, 2);
        return;
    }
    switch (k % 4) {
    case 0: {
        const int amount = std::min(kMaxFillerLodgings, 2 + (d - 1) / 3);
        TodoEntry e = BuildCategory(Category::Lodging, amount);
        const BuildingType* cheapest = CheapestBuildable(Category::Lodging, year);
        if (cheapest && cheapest->paintCost > 0) {
            e.script += std::string(" 1 ") + color;
            e.tipEn = std::string("Lodging buildings to build: {number}. Paint one of them ") + color + ".";
            e.tipDe = std::string("Zu bauende Unterkünfte: {number}. Streiche eine davon ") + colorDe + ".";
        }
        if (cheapest) stock.count[cheapest->name] += amount;
        p.todos.push_back(e);
        break;
    }
    case 1: {
        // Under the street-front rule a plot beside a given type is rarely free in a grown town, so the filler
        // asks for the cheapest recreation anywhere.
        const BuildingType* recreation = CheapestBuildable(Category::Recreation, year);
        if (recreation) {
            p.todos.push_back(BuildType(*recreation));
            p.todos.back().tipEn = "Build " + WithArticleEn(*recreation) + " for the guests.";
            p.todos.back().tipDe = "Baue " + BuildingDe(*recreation) + " für die Gäste.";
        } else {
            p.todos.push_back(BuildCategory(Category::Recreation, 1));
        }
        break;
    }
    case 2:
        if (stock.Paintable(Category::Lodging) >= 2) {
            TodoEntry e;
            e.script = std::string("2 PAINT ") + color + " lodging";
            e.tipEn = std::string("Lodging buildings to paint ") + color + ": {number}.";
            e.tipDe = Capitalized(colorDe) + " zu streichende Unterkünfte: {number}.";
            p.todos.push_back(e);
        } else {
            p.todos.push_back(BuildCategory(Category::Leisure, 2));
        }
        break;
    default:
        p.todos.push_back(BuildCategory(Category::Recreation, 2));
        break;
    }
}

void SetNewTypeBankGoal(LevelPlan& p) {
    int newTypes = 0;
    for (const BuildingType& t : Buildings())
        if (t.year == p.year && IsBuildable(t, p.year)) ++newTypes;
    if (newTypes < 2) return;
    p.bankType = "PERCENT";
    p.bankGoal = kNewTypesBankPercent;
    p.minutes += kNewTypesExtraMinutes + (Decade(p.n) >= kLateNewTypesDecade ? kLateNewTypesExtraMinutes : 0);
}

std::vector<LevelPlan> MakeLevels() {
    std::vector<LevelPlan> levels;
    Stock stock;
    for (int n = 1; n <= kLevelCount; ++n) {
        stock.AgeOut(n);
        LevelPlan p;
        if (n == 1) {
            p = FirstLevel();
            stock.count["L_Cabin"] += 1;
        } else if (n == 2) {
            p = SecondLevel();
            stock.count["L_Cabin"] += 2;
        } else {
            p.n = n;
            p.year = YearOf(n);
            SetGoals(p);
            SetTodos(p, stock);
            SetNewTypeBankGoal(p);
        }
        p.year = YearOf(n);
        // Through a stream: g++ 12 at -O3 warns falsely (-Wrestrict) on "T" + std::to_string.
        for (std::size_t i = 0; i < p.todos.size(); ++i) {
            std::ostringstream id;
            id << 'T' << i + 1;
            p.todos[i].id = id.str();
        }
        levels.push_back(p);
    }
    return levels;
}

} // namespace

const std::vector<LevelPlan>& Levels() {
    static const std::vector<LevelPlan> levels = MakeLevels();
    return levels;
}

// [SECTION] levels.xml and text_levels.xml

std::string LevelsXml() {
    XmlOut x("levels");
    x.Comment("Generated by tools/contentgen from Progression.cpp; edit there.");
    x.Value("StartYear", kStartYear);
    for (const LevelPlan& p : Levels()) {
        x.Comment(std::to_string(p.year));
        x.Open("level");
        x.Value("LevelIndex", p.n);
        x.Value("GuestsGoalType", p.guestsType);
        if (p.guestsType != "STABLE") x.Value("GuestsGoal", p.guestsGoal);
        if (p.guestsLimit > 0) x.Value("GuestsGoalLimit", p.guestsLimit);
        x.Value("BankAccountGoalType", p.bankType);
        if (p.bankType != "STABLE") x.Value("BankAccountGoal", p.bankGoal);
        if (p.attractivity > 0)
            x.Value("Attractivity", p.attractivity);
        else
            x.Value("Attractivity", "STABLE");
        if (!p.dailyType.empty()) {
            x.Value("DailyIncomeType", p.dailyType);
            if (p.dailyType == "PERCENT") x.Value("DailyIncome", p.dailyIncome);
        }
        x.Value("LevelDuration", p.minutes);
        x.Value("BuildingLicense", p.permits);
        if (p.hurricane) {
            x.Value("Hurricane", "true");
            x.Value("HurricaneStartDelay", p.hurricaneDelay);
            if (p.hurricaneCapacity > 0) {
                x.Value("HurricaneCapacity", p.hurricaneCapacity);
                x.Value("HurricaneCapacityPercent", "true");
            }
            if (p.hurricaneRelax > 0) {
                x.Value("HurricaneRelaxCapacity", p.hurricaneRelax);
                x.Value("HurricaneRelaxCapacityPercent", "true");
            }
            if (p.hurricaneNeed > 0) {
                x.Value("HurricaneNeedGuests", p.hurricaneNeed);
                x.Value("HurricaneNeedGuestsPercent", "true");
            }
            if (p.hurricaneTiles > 0) x.Value("HurricaneTiles", p.hurricaneTiles);
        }
        if (!p.todos.empty()) {
            x.Open("TodoList");
            for (const TodoEntry& e : p.todos) {
                x.Open("Task");
                x.Value("Id", e.id);
                x.Value("TaskScript", e.script);
                if (e.tutor) x.Value("UseTaskTutor", "true");
                x.Close();
            }
            x.Close();
        }
        x.Close();
    }
    return x.Finish();
}

std::string TextLevelsXml() {
    XmlOut x("levels");
    x.Comment("Generated by tools/contentgen from Progression.cpp; edit there.");
    for (const LevelPlan& p : Levels()) {
        if (p.todos.empty()) continue;
        x.Open("level_" + std::to_string(p.n));
        for (const TodoEntry& e : p.todos) {
            x.Open("TodoTask_" + e.id);
            x.Open("TaskTip");
            x.Value("EN", e.tipEn);
            x.Value("DE", e.tipDe);
            x.Close();
            if (e.tutor) {
                x.Open("TaskTutor");
                x.Value("EN", e.tutorEn);
                x.Value("DE", e.tutorDe);
                x.Close();
            }
            x.Close();
        }
        x.Close();
    }
    return x.Finish();
}

} // namespace contentgen
