#pragma once
// A simple player: works through the open to-dos first (with the cheapest type
// that serves), then builds towards the level's goals (with the type that
// gives most per cell of ground among those it can well afford), always on the
// most tightly packed free plot. When the ground runs out it upgrades, clears
// aged or weak buildings, redevelops plots with a better type and makes room
// for its to-dos. Picks the to-do colour (else red) for every new building and
// pays every service it is asked for.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/RefCounter.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/TodoVerifier.h"
#include "model/testing/simulation/SimPolicy.h"

namespace CityCore {
class Building;
class PlayCity;
class TodoTask;
} // namespace CityCore

namespace CityCore::sim {

class GreedyPolicy : public SimPolicy {
public:
    // The player looks at the city this often (game seconds).
    explicit GreedyPolicy(float thinkInterval = 0.5f) : m_thinkInterval(thinkInterval) {}

    void OnLevelStart(SimDriver& driver) override;
    void OnFrame(SimDriver& driver) override;

    // Times in this level the player wanted to order and could not pay; a run
    // of looks that all end so counts once.
    int GetMoneyWaits() const { return m_moneyWaits; }

protected:
    // One look at the city: colours, services and at most one order. True
    // when something was ordered.
    bool Think(SimDriver& driver);
    // What needs no thought: colours for new buildings and services paid.
    void Tend(SimDriver& driver);
    // False: the goals come first and the to-dos only once the goals are
    // reached, and money is sought with any leisure building, whether or not
    // it earns its price back before the year ends.
    bool m_plansAhead = true;

private:
    // Lifts the reservation of a redeveloped plot once a building stands on it.
    void KeepRedevelopedPlot(SimDriver& driver);
    void ChooseColors(SimDriver& driver);
    void PaintUnpainted(SimDriver& driver);
    void PayServices(SimDriver& driver);
    bool WorkOnTodos(SimDriver& driver);
    bool WorkOnTodo(SimDriver& driver, TodoVerifier& verifier);
    bool WorkOnGoals(SimDriver& driver);
    bool Build(SimDriver& driver, const vux::RefCounterPtr<BuildingInfo>& type, const TodoTask* task);
    bool BuildForCategory(SimDriver& driver, int category);
    bool BuildForMoney(SimDriver& driver);
    bool UpgradeForCategory(SimDriver& driver, int category);
    bool DemolishIdleBuilding(SimDriver& driver);
    // Demolishes the weakest older building whose ground would take the type.
    bool MakeRoomFor(SimDriver& driver, const BuildingInfo& type, const TodoTask& task);
    // Demolishes the smallest lodging whose beds the city can spare.
    bool ShedBeds(SimDriver& driver, int spare);
    // Makes room for a better type by demolishing the weakest of the category.
    bool ReplaceWeakest(SimDriver& driver, int category, const BuildingInfoList& menu);
    // A full town: clears the plot where the best type of the category the
    // money allows gives most over the older buildings of the category that
    // stand on it, and keeps the plot for that type until it is built.
    // Bought for money (paybackDays above 0: beds or shops), the plot must pay its price back within those
    // days.
    bool Redevelop(SimDriver& driver, int category, const BuildingInfoList& menu, double paybackDays = 0);
    // Beds where relax capacity is spare, on a cleared plot: guests that pay at once. Bought only when they
    // pay their price back within the days given.
    bool InvestInBeds(SimDriver& driver, double paybackDays);
    int PendingFor(PlayCity& city, const TodoTask& task) const;
    // The balance less what is kept back for the landmark's part.
    std::int64_t Spendable(PlayCity& city) const;
    // The price of the landmark's next part when the level asks for it, the player cannot pay it yet and the
    // year leaves little more time than the part takes; else 0.
    std::int64_t LandmarkReserve(SimDriver& driver) const;
    // An open upgrade to-do asks for a building of this type: keep them.
    bool NeededForTodo(const BuildingInfo& type) const;
    // Condition names and the types that upgrade into them, which count alike; kept per level, since the
    // question comes for every building at every look.
    const std::vector<std::wstring>& Family(const std::set<std::wstring>& names) const;
    int OpenColor() const;

    float m_thinkInterval;
    float m_nextThink = 0;
    bool m_shortOfMoney = false;
    bool m_waiting = false;
    int m_moneyWaits = 0;
    // Kept back from the goals' spending while they are worked on.
    std::int64_t m_reserve = 0;
    std::vector<vux::RefCounterPtr<TodoVerifier>> m_verifiers;
    mutable std::map<std::set<std::wstring>, std::vector<std::wstring>> m_families;
    // The plot being cleared by Redevelop and the type it is kept for.
    vux::RectI m_redevelopAt;
    vux::RefCounterPtr<BuildingInfo> m_redevelopFor;
};

} // namespace CityCore::sim
