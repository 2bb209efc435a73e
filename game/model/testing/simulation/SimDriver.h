#pragma once
// The headless running game: a PlayCity advanced at a fixed time step with a
// player policy standing in for the presentation, level after level, with the
// money ledger checked on the way.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/RefCounter.h"
#include "model/city/BankAccount.h"
#include "model/level/Level.h"
#include "model/level/TodoVerifier.h"
#include "model/play/PlayCity.h"
#include "model/testing/SequentialGuidFactory.h"
#include "model/testing/simulation/FakeWhirlHandler.h"
#include "model/testing/simulation/InvariantChecker.h"
#include "model/testing/simulation/PlacementOracle.h"
#include "model/testing/simulation/PlayerHands.h"
#include "model/testing/simulation/SimPolicy.h"

namespace CityCore::sim {

struct LevelResult {
    int level = 0;
    int year = 0;
    int tries = 0;
    bool solved = false;
    bool lost = false;
    float seconds = 0; // game time the level took
    std::int64_t startBalance = 0;
    std::int64_t endBalance = 0; // after bonus and tax
    std::int64_t bonus = 0;
    std::int64_t tax = 0;
    int guests = 0;
    int guestsGoal = 0;
    float attractivity = 0;
    float attractivityGoal = 0;
    std::int64_t profit = 0;
    std::int64_t dailyGoal = 0;
    std::int64_t bankGoal = 0;
    std::string openTodos; // ids, ";" separated
    int todosTotal = 0;
    int permitsLeft = 0;
    int buildings = 0;
    double wallMilliseconds = 0;
};

// Places a building of the type with its corner at the cell; true when the
// order was taken.
using BuildOrder = std::function<bool(const vux::RefCounterPtr<BuildingInfo>& type, IntPair cell)>;

std::string CsvHeader();
std::string ToCsv(const LevelResult& result);

class SimDriver : public PlayCityEventSink, public BankAccountEventSink {
public:
    // dt is capped at 0.25 s: larger steps overshoot the year's end. New
    // buildings take sequential ids while the driver lives.
    SimDriver(SimPolicy& policy, float dt);
    // Follows a city that its owner (the running program) updates: the driver
    // neither updates it nor ends its level, and leaves its tutorial and its
    // building ids alone. Call Follow once a frame; RunLevel is not for it.
    SimDriver(SimPolicy& policy, PlayCity& city, float dt);
    ~SimDriver() override;
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;

    PlayCity& GetCity() { return *m_city; }
    PlacementOracle& GetOracle() { return m_oracle; }
    float GetDt() const { return m_dt; }
    // Game seconds since the level started.
    float GetLevelTime() const { return m_levelTime; }

    // Plays the current level until it ends; a level that never ends is cut
    // after its year and a minute and counts as lost.
    LevelResult RunLevel();
    // Moves on after RunLevel: the next level when solved, else a restart.
    // False when the whole game is solved.
    bool Advance(const LevelResult& result);
    // Runs levels first..last (the game starts at the first level of the
    // data), retrying a lost level up to maxTries times in all.
    std::vector<LevelResult> RunLevels(int first, int last, int maxTries);

    // One frame of a followed city: the policy looks, then dt of level time
    // passes. A new level of the city (another index or a restart) starts
    // the policy over.
    void Follow(float dt);
    bool IsLevelOver() const { return m_levelOver; }

    // The policy's building orders go through `order` (an empty one restores
    // the default: a build task for the character at once).
    void SetBuildOrder(BuildOrder order) { m_buildOrder = std::move(order); }
    bool OrderBuild(const vux::RefCounterPtr<BuildingInfo>& type, IntPair cell);
    // The policy's other orders go through `hands` (null restores the default: straight to the model). The
    // hands are not owned.
    void SetHands(PlayerHands* hands) { m_hands = hands; }
    void OrderUpgrade(const vux::RefCounterPtr<Building>& building);
    void OrderPaint(const vux::RefCounterPtr<Building>& building, BuildingColor color);
    void OrderDemolish(const vux::RefCounterPtr<Building>& building);
    bool OrderDecadePart(const vux::RefCounterPtr<DecadeBuilding>& landmark);
    void ChooseColor(const vux::RefCounterPtr<Building>& building, BuildingColor color);
    void AcceptService(const vux::RefCounterPtr<Building>& building);

    const std::vector<vux::RefCounterPtr<TodoVerifier>>& GetVerifiers() const { return m_verifiers; }
    // Animates the character's whirls for this many frames (0: none, the
    // changes are instant).
    void SetWhirlFrames(int frames);
    int GetWhirlsFinished() const { return m_whirl ? m_whirl->GetFinished() : 0; }
    // Loads a saved game into the running city, as the game screen does with
    // a saved state, and follows the new components.
    void LoadState(vux::XmlNode& node);
    // The driver's own count: every to-do of the level is done.
    bool AreTodosDone() const;
    // balance = start + every announced change: no money moves unseen.
    bool IsLedgerBalanced() const;
    int GetLevelOverCount() const { return m_levelOverCount; }
    // From now on the model's invariants are checked after every update.
    void EnableInvariantChecks();
    // Null until the checks are enabled.
    const InvariantChecker* GetInvariantChecker() const { return m_checker.get(); }

    void LevelOver(PlayCity* city) override;
    void BalanceChanged(BankAccount* account, BalanceChange change) override;

private:
    void WatchAccount();
    void CreateVerifiers();
    // Stands in for the city view's idle animations: each one the office
    // starts ends after the shortest animation time.
    void EndFancyAnimations();
    void LevelStarted();

    SimPolicy& m_policy;
    float m_dt;
    // False for a followed city.
    bool m_ownsCity = true;
    BuildOrder m_buildOrder;
    PlayerHands* m_hands = nullptr;
    // The level a followed city was on at the last frame (held, so that a new
    // one never takes its address).
    vux::RefCounterPtr<Level> m_followedLevel;
    int m_followedLevelIndex = 0;
    int m_followedTry = 0;
    // Building ids 1, 2, 3 ...: a run repeats to the byte.
    test::SequentialGuidFactory m_ids;
    vux::RefCounterPtr<PlayCity> m_city;
    PlacementOracle m_oracle;
    BankAccount* m_watched = nullptr;
    std::int64_t m_ledgerStart = 0;
    std::int64_t m_ledgerSum = 0;
    bool m_levelOver = false;
    int m_levelOverCount = 0;
    float m_levelTime = 0;
    int m_tries = 1;
    // The driver's own count of the level's to-dos, for the report.
    std::vector<vux::RefCounterPtr<TodoVerifier>> m_verifiers;
    std::vector<std::pair<vux::RefCounterPtr<Building>, float>> m_fancy;
    // The office, its animating revision and the city's list revision when the started animations were last
    // looked for: while none changes, none has started.
    const BuildingOffice* m_fancyOffice = nullptr;
    std::uint64_t m_fancyOfficeRevision = 0;
    const BuildingList* m_fancyList = nullptr;
    std::uint64_t m_fancyListRevision = 0;
    std::unique_ptr<FakeWhirlHandler> m_whirl;
    std::unique_ptr<InvariantChecker> m_checker;
};

} // namespace CityCore::sim
