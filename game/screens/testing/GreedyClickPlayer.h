#pragma once
// Tidewell::test::GreedyClickPlayer: plays the running game of a headless program with the simulation's greedy
// player deciding and the mouse and keyboard acting, as a person plays it through the screens.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/RefCounter.h"
#include "display/window/MouseOverInfo.h"
#include "game/cityview/TutorBalloonScreen.h"
#include "model/base/EnumNames.h"
#include "model/base/ValueTypes.h"
#include "model/content/BuildingInfo.h"
#include "model/play/PlayCity.h"
#include "model/testing/simulation/PlayerHands.h"

namespace CityCore::sim {
class GreedyPolicy;
class SimDriver;
} // namespace CityCore::sim

namespace vux {
class TButton;
class TObject;
} // namespace vux

namespace vux::test {
class HeadlessPlatform;
} // namespace vux::test

namespace Tidewell {
class TidewellGame;
} // namespace Tidewell

namespace Tidewell::test {

class ClickPlacer;
class MapClicks;

// Once a frame, Play answers the popups of play (the level's firework and result, the newspaper, the story of the
// game's end, message boxes) with keys and clicks, carries on the order at hand, or lets the greedy player look at
// the city. Each order of the greedy player becomes what a person does: a building from the build menu's category
// and choice placed with the mouse on the map; an upgrade, a new colour or a demolition from the popup that a click
// on the building opens; the colour of a new building, a service request and the decade's landmark from the buttons
// drawn on the map. The model is only read: to decide, and to check that every order took effect.
class GreedyClickPlayer : public CityCore::sim::PlayerHands, public CityCore::PlayCityEventSink {
public:
    // The greedy player's orders by kind, as counted in GetOrderCounts.
    enum class OrderKind { Build, Upgrade, Paint, Demolish, DecadePart, Colour, Service, Count };

    // What the run saw of one level.
    struct LevelRecord {
        int level = 0;
        bool solved = false;
        std::int64_t balance = 0;
        int buildings = 0;
    };

    // Starts on the game screen of a running game whose tutorial is over.
    GreedyClickPlayer(vux::test::HeadlessPlatform& platform, TidewellGame& game);
    ~GreedyClickPlayer() override;
    GreedyClickPlayer(const GreedyClickPlayer&) = delete;
    GreedyClickPlayer& operator=(const GreedyClickPlayer&) = delete;

    // One frame of play.
    void Play();

    // The levels whose result popup was seen, in order.
    const std::vector<LevelRecord>& GetLevels() const { return m_levels; }
    // The flags of every state change of the running game, in order.
    const std::vector<int>& GetStateChanges() const { return m_stateChanges; }
    // For each state change, the level the running game and its saved "game" state were on afterwards.
    const std::vector<std::pair<int, int>>& GetSavedLevels() const { return m_savedLevels; }
    // Orders carried out by clicks (each checked in the model), by kind.
    int GetOrderCount(OrderKind kind) const { return m_done[static_cast<std::size_t>(kind)]; }
    // Orders that no longer applied when their turn came (the city had changed meanwhile).
    int GetDroppedOrders() const { return m_dropped; }
    // What went wrong, one line each; empty when nothing did.
    const std::vector<std::string>& GetProblems() const { return m_problems; }
    // One line per action, with the level it was made in.
    const std::vector<std::string>& GetLog() const { return m_log; }
    const ClickPlacer& GetPlacer() const { return *m_placer; }

    // The greedy player's orders, queued for the hands.
    void Upgrade(const vux::RefCounterPtr<CityCore::Building>& building) override;
    void Paint(const vux::RefCounterPtr<CityCore::Building>& building, CityCore::BuildingColor color) override;
    void Demolish(const vux::RefCounterPtr<CityCore::Building>& building) override;
    bool OrderDecadePart(const vux::RefCounterPtr<CityCore::DecadeBuilding>& landmark) override;
    void ChooseColor(const vux::RefCounterPtr<CityCore::Building>& building, CityCore::BuildingColor color) override;
    void AcceptService(const vux::RefCounterPtr<CityCore::Building>& building) override;

    void StateChanged(CityCore::PlayCity* city, int flags) override;

private:
    struct Order {
        OrderKind kind = OrderKind::Build;
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        CityCore::IntPair cell;
        vux::RefCounterPtr<CityCore::Building> building;
        vux::RefCounterPtr<CityCore::DecadeBuilding> landmark;
        CityCore::BuildingColor color = CityCore::ColorNone;
        int stage = 0;
        int frames = 0;
        int clicks = 0;
        // The map was scrolled to the button itself, which the building's place left covered.
        bool scrolledToButton = false;
    };

    bool AnswerPopups();
    void Act();
    // One frame of the order at hand; true when it is over (done, dropped or failed).
    bool Step(Order& order);
    bool StepBuild(Order& order);
    bool StepChange(Order& order);
    bool StepMapButton(Order& order);
    // While a hint's balloon is up (it lies over the map's lower left): clicks it away once, as a person does, and
    // waits for it to go. False when no hint is up.
    bool WaitOutHint();
    bool StillApplies(const Order& order) const;
    bool IsDone(const Order& order) const;
    vux::TButton* MapButton(const Order& order) const;
    vux::TButton* PopupButton(const Order& order) const;
    void Queue(Order order);
    void Finish(const Order& order);
    void Drop(const Order& order, const std::string& why);
    bool Fail(const Order& order, const std::string& why);
    void Click(vux::MousePoint point, const std::string& what);
    void ClickOn(vux::TObject& object, const std::string& what);
    void Press(int keyCode, const std::string& what);
    std::string Describe(const Order& order) const;
    // The city's figures against the level's goals.
    std::string DescribeCity() const;
    void Note(const std::string& line);
    CityCore::PlayCity& City() const;

    vux::test::HeadlessPlatform& m_platform;
    TidewellGame& m_game;
    vux::RefCounterPtr<CityCore::PlayCity> m_city;
    std::unique_ptr<ClickPlacer> m_placer;
    std::unique_ptr<MapClicks> m_map;
    std::unique_ptr<CityCore::sim::GreedyPolicy> m_policy;
    std::unique_ptr<CityCore::sim::SimDriver> m_driver;
    std::deque<Order> m_orders;
    int m_ordersLevel = 0;
    // Frames left before the next key or click: each one's effect shows first.
    int m_quietFrames = 0;
    std::vector<LevelRecord> m_levels;
    std::vector<int> m_stateChanges;
    std::vector<std::pair<int, int>> m_savedLevels;
    std::array<int, static_cast<std::size_t>(OrderKind::Count)> m_done{};
    int m_dropped = 0;
    // The hint balloon clicked last, held so that a new balloon is never taken for it.
    vux::RefCounterPtr<TutorBalloonScreen> m_hintClicked;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_log;
};

} // namespace Tidewell::test
