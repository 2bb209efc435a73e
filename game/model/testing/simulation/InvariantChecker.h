#pragma once
// The model's invariants, checked after every update of a simulated game: the
// money traced to events, one building per cell, tasks and to-dos that refer
// to what exists, ruins only where buildings stood, guests within capacity,
// no negative counter, a clock that never runs back, a year that ends once.

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/city/BankAccount.h"
#include "model/play/PlayCity.h"

namespace CityCore::sim {

struct BrokenInvariant {
    int level = 0;
    std::int64_t frame = 0; // updates since the level started, from 1
    std::string rule;
    std::string detail;
};

// "level 12, frame 3456: no two buildings on one cell: ..."
std::string ToText(const BrokenInvariant& broken);

class InvariantChecker : public BankAccountEventSink, public PlayCityEventSink {
public:
    static constexpr const char* kMoneyTraced = "every money movement traced to an event";
    static constexpr const char* kFinite = "values finite and within their range";
    static constexpr const char* kOneBuildingPerCell = "no two buildings on one cell";
    static constexpr const char* kReferencesExist = "tasks, to-dos and planned buildings refer to what exists";
    static constexpr const char* kRuinsWhereBuildingsStood = "ruins and hurricane damage only where buildings stood";
    static constexpr const char* kGuestsWithinCapacity = "guests within capacity";
    static constexpr const char* kNoNegativeCounter = "no counter negative";
    static constexpr const char* kClockMonotonic = "the clock runs forward";
    static constexpr const char* kYearEndsOnce = "a year ends once: its bonus and tax booked once";
    // Reports beyond this many are counted, not kept.
    static constexpr std::size_t kMaxKept = 100;

    explicit InvariantChecker(PlayCity& city);
    ~InvariantChecker() override;
    InvariantChecker(const InvariantChecker&) = delete;
    InvariantChecker& operator=(const InvariantChecker&) = delete;

    // The city's components may be new (a level started, a state loaded): the
    // ledger, the clock and the known building places start again from here.
    void Restart();
    // Checks every rule once; frame is the update just made.
    void Check(std::int64_t frame);

    const std::vector<BrokenInvariant>& GetBroken() const { return m_broken; }
    std::int64_t GetBrokenCount() const { return m_brokenCount; }
    std::int64_t GetChecks() const { return m_checks; }
    // One line per broken invariant kept and a last line with the counts;
    // true when none broke.
    bool Report(std::ostream& out) const;

    void BalanceChanged(BankAccount* account, BalanceChange change) override;
    void LevelOver(PlayCity* city) override;

private:
    using Area = std::tuple<int, int, int, int>;

    void Break(const char* rule, const std::string& detail);
    void CheckMoney();
    void CheckBuildings();
    void CheckTasks();
    void CheckDisaster();
    void CheckCounters();
    void CheckClock();
    void CheckYearEnds();

    PlayCity& m_city;
    BankAccount* m_account = nullptr;
    std::int64_t m_ledgerStart = 0;
    std::int64_t m_ledgerSum = 0;
    int m_level = 0;
    std::int64_t m_frame = 0;
    int m_lastYear = 0;
    float m_lastYearTime = 0.0f;
    // The year's ends since it began or was loaded (a loaded year whose end is
    // booked counts one), and those not yet reported past the first. A booked
    // year that ends again (a won whole game played on) and books nothing is
    // no second end.
    int m_yearEnds = 0;
    bool m_yearBooked = false;
    int m_yearEndsReported = 1;
    // Every footprint a building had while checked: ruins may lie only there.
    std::set<Area> m_stood;
    std::vector<BrokenInvariant> m_broken;
    std::int64_t m_brokenCount = 0;
    std::int64_t m_checks = 0;
};

} // namespace CityCore::sim
