// Tests of the hurricane: warning and start, targets, path and ends, victims, ruins, saving and loading
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Exception.h"
#include "core/Random.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/testing/GameTest.h"

namespace CityCore {
namespace {

// Turns each event-sink callback into its name, appended in call order, so a test can compare the
// exact sequence of disaster events or count one kind of event.
struct DisasterRecorder : DisasterEventSink {
    void HurricaneAnnounced(Disaster*) override { events.push_back("Announced"); }
    void HurricaneAdded(Disaster*, Hurricane*) override { events.push_back("Added"); }
    void HurricaneRemoved(Disaster*, Hurricane*) override { events.push_back("Removed"); }
    void RuinAdded(Disaster*, Ruin*) override { events.push_back("RuinAdded"); }
    void RuinRemoved(Disaster*, Ruin*) override { events.push_back("RuinRemoved"); }
    // Counts the entries equal to the given name with std::count, so a name that never arrived
    // gives 0.
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    // Nothing clears this list during a test, so every check sees all events since SetUp,
    // including those from earlier RunAt calls.
    std::vector<std::string> events;
};

// Water at the cells (0, 0) and (20, 0), twice at (20, 0).
constexpr const char* kStormMap = R"(<StormMap>
    <Traits><MapWidth>2048</MapWidth><MapHeight>1024</MapHeight><GridPointAX>64</GridPointAX>
    <GridPointAY>32</GridPointAY><GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>
    <Tiles>
        <Tile><Source>sea</Source><X>1</X><Y>1</Y></Tile>
        <Tile><Source>sea</Source><X>21</X><Y>1</Y></Tile>
        <Tile><Source>sea</Source><X>21</X><Y>1</Y></Tile>
        <Tile><Source>grass</Source><X>5</X><Y>5</Y></Tile>
    </Tiles>
</StormMap>)";

// Each test gets a fresh city built on the Storm map, with the recorder attached to that city's
// disaster from the start.
class DisasterTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The map file and the project are written before NewCity, so the new city is built on the
        // Storm ground map and its water cells.
        WriteDataFile("xml/maps/Storm.xml", kStormMap);
        WriteProject("<GroundMap>Storm</GroundMap>");
        city = NewCity();
        disaster = city->GetDisaster();
        disaster->AddEventSink(&recorder);
    }
    void TearDown() override {
        // The recorder is unregistered before the references are released, so a disaster still
        // held elsewhere keeps no pointer to this fixture's member.
        disaster->RemoveEventSink(&recorder);
        disaster.Reset();
        city.Reset();
        GameTest::TearDown();
    }

    // A hurricane for the current level, starting at the given year time.
    HurricaneParameters& GiveHurricane(float startDelay) {
        LevelDescription& level = *city->GetLevel()->GetDescription();
        level.Hurricane = true;
        // Resetting to default parameters keeps a tweak made by one call from carrying into the
        // next; the returned reference points into the level description, so callers can set more
        // fields on it.
        level.hurricane = HurricaneParameters{};
        level.hurricane.HurricaneStartDelay = startDelay;
        return level.hurricane;
    }

    // The year time is set to an absolute value, not advanced, so repeated calls such as
    // RunAt(10.0f, x) keep the clock still while each call gives the disaster a frame of length
    // dt; dt 0 only checks the warning and start times.
    void RunAt(float yearTime, float dt = 0.0f) {
        city->GetClock()->SetYearTime(yearTime);
        disaster->Update(dt);
    }

    // Only finished buildings are placed here; tests that need an unfinished one call AddBuilding
    // directly.
    vux::RefCounterPtr<Building> Place(const wchar_t* type, IntPair cell) {
        return AddFinished(*city->GetCityModel(), type, cell);
    }

    vux::RefCounterPtr<PlayCity> city;
    vux::RefCounterPtr<Disaster> disaster;
    DisasterRecorder recorder;
};

// With a start delay of 60, the warning falls between 56.9 and 57.0, which is 3 time units before
// the start, and the start itself comes at 60.0.
TEST_F(DisasterTest, WarnsThenStartsOncePerLevel) {
    GiveHurricane(60.0f);
    vux::test::LogRecorder log;
    RunAt(56.9f);
    EXPECT_TRUE(recorder.events.empty());
    RunAt(57.0f);
    EXPECT_EQ((std::vector<std::string>{"Announced"}), recorder.events);
    RunAt(59.9f);
    EXPECT_EQ(1u, recorder.events.size());
    RunAt(60.0f);
    EXPECT_EQ((std::vector<std::string>{"Announced", "Added"}), recorder.events);
    EXPECT_TRUE(test::LogHas(log, "Disaster started."));
    // The started level is that of the current level, 1, which is what later calls check before
    // starting again.
    EXPECT_EQ(1, disaster->GetStartedLevel());
    // Two more updates past the start time add no second hurricane: each level starts at most
    // once.
    RunAt(100.0f);
    RunAt(100.0f);
    EXPECT_EQ(1, recorder.Count("Added"));
}

// One update jumping from 50 to 61 crosses both the warning time and the start time, but only the
// start is reported.
TEST_F(DisasterTest, AFrameJumpingPastTheWarningStartsWithoutIt) {
    GiveHurricane(60.0f);
    RunAt(50.0f);
    RunAt(61.0f);
    EXPECT_EQ((std::vector<std::string>{"Added"}), recorder.events);
}

// A level without a hurricane is marked both warned and started at its first update, so no event
// can fire for it later.
TEST_F(DisasterTest, ALevelWithoutHurricaneIsMarkedStarted) {
    RunAt(500.0f);
    EXPECT_EQ(1, disaster->GetStartedLevel());
    EXPECT_EQ(1, disaster->GetWarnedLevel());
    EXPECT_TRUE(recorder.events.empty());
}

// Percent targets are taken from finished buildings only: capacity is 50% of the hut's 20 and the
// inn's 10 beds, so 15, and the unfinished hotel adds nothing; relax is 10% of the park's 30, so
// 3. The need of 7 is not a percent and stays 7 although the cafe has only 5, and the tiles target
// of 9 passes through unchanged.
TEST_F(DisasterTest, TargetsFromPercentagesCountOnlyFinishedBuildings) {
    Place(L"hut", {0, 4});                                            // 20 beds
    Place(L"inn", {4, 4});                                            // 10 beds
    city->GetCityModel()->AddBuilding(Info(L"hotel"), IntPair{8, 8}); // unfinished
    Place(L"park", {10, 0});                                          // 30 relax
    Place(L"cafe", {12, 0});                                          // 5 need
    HurricaneParameters p;
    p.HurricaneCapacity = 50;
    p.HurricaneCapacityPercent = true;
    p.HurricaneRelaxCapacity = 10;
    p.HurricaneRelaxCapacityPercent = true;
    p.HurricaneNeedGuests = 7;
    p.HurricaneTiles = 9;
    const HurricaneTargets targets = disaster->ComputeTargets(p);
    EXPECT_EQ(15, targets.capacity);
    EXPECT_EQ(3, targets.relax);
    EXPECT_EQ(7, targets.need);
    EXPECT_EQ(9, targets.tiles);
}

// Seeding makes any random step in BuildPath repeat from run to run. Each hut has 20 beds, so one
// hut falls short of the capacity of 30 and a second is taken, which reaches 40. The unfinished
// hut at (0, 2) is never chosen, and the park adds nothing to capacity.
TEST_F(DisasterTest, PathVisitsTheNearestWantedBuildingsTiesGoingToTheEarlier) {
    vux::SeedRand(7);
    vux::RefCounterPtr<Building> west = Place(L"hut", {-6, 0});
    vux::RefCounterPtr<Building> east = Place(L"hut", {4, 0});
    vux::RefCounterPtr<Building> unfinished = city->GetCityModel()->AddBuilding(Info(L"hut"), IntPair{0, 2});
    Place(L"park", {1, 0});
    HurricaneTargets targets;
    targets.capacity = 30;
    std::vector<vux::RefCounterPtr<Building>> victims;
    // Both huts' centres lie 5 cells from (0, 1): the earlier one comes first.
    const std::deque<FloatPair> path = disaster->BuildPath({0.0f, 1.0f}, {20.0f, 0.0f}, targets, victims);
    ASSERT_EQ(2u, victims.size());
    EXPECT_EQ(west, victims[0]);
    EXPECT_EQ(east, victims[1]);
    // The path holds the start, one point per victim in victim order, and the end: 2 + 2 = 4
    // points.
    ASSERT_EQ(4u, path.size());
    EXPECT_EQ((FloatPair{0.0f, 1.0f}), path.front());
    EXPECT_EQ((FloatPair{20.0f, 0.0f}), path.back());
    // Every victim's point lies in its footprint (the far edge included).
    for (std::size_t i = 0; i < victims.size(); ++i) {
        // Point i + 1 belongs to victim i, and each hut covers two cells from its position on each
        // axis.
        const FloatPair point = path[i + 1];
        const IntPair cell = victims[i]->GetPosition();
        const float left = static_cast<float>(cell.first), top = static_cast<float>(cell.second);
        EXPECT_GE(point.first, left);
        EXPECT_LE(point.first, left + 2.0f);
        EXPECT_GE(point.second, top);
        EXPECT_LE(point.second, top + 2.0f);
    }

    // All targets 0: from start to end over nothing.
    EXPECT_EQ(2u, disaster->BuildPath({0.0f, 0.0f}, {20.0f, 0.0f}, HurricaneTargets{}, victims).size());
    // The victims vector from the call above is emptied and refilled by each call, not appended
    // to.
    EXPECT_TRUE(victims.empty());

    // Targets no building can meet stop when no wanted building is left.
    targets = HurricaneTargets{0, 0, 0, 1000};
    disaster->BuildPath({0.0f, 0.0f}, {20.0f, 0.0f}, targets, victims);
    EXPECT_EQ(3u, victims.size());
}

// The duplicate water tile stays in the list, so three cells are drawn from. A probe seeded like
// the global generator repeats its two draws, and Next() % 3 gives the list index: 0 means x 0,
// while 1 or 2 mean x 20.
TEST_F(DisasterTest, EndsAreWaterCellsDrawnFromTheSortedList) {
    // Cells sorted: (0,0), (20,0), (20,0); two draws pick start and end.
    vux::SeedRand(11);
    vux::Random probe(11);
    const int first = probe.Next() % 3;
    const int second = probe.Next() % 3;
    FloatPair start;
    FloatPair end;
    disaster->ChoosePathEnds(start, end);
    EXPECT_EQ(first == 0 ? 0.0f : 20.0f, start.first);
    EXPECT_EQ(second == 0 ? 0.0f : 20.0f, end.first);
    // Both water cells lie in row 0, so whichever cell is drawn, the start has y 0.
    EXPECT_EQ(0.0f, start.second);
}

// The map is replaced with one grass tile and no water, so there is no water cell to draw from.
TEST_F(DisasterTest, WithoutWaterTheHurricaneStartsAtTheViewStart) {
    WriteDataFile("xml/maps/Storm.xml",
                  "<Dry><Traits><MapWidth>100</MapWidth><MapHeight>100</MapHeight>"
                  "<GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>"
                  "<GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>"
                  "<Tiles><Tile><Source>grass</Source><X>1</X><Y>1</Y></Tile></Tiles></Dry>");
    // The view start position of 3, 4 from the project becomes both ends of the path.
    WriteProject("<GroundMap>Storm</GroundMap>", "<MapViewStartPosition>3, 4</MapViewStartPosition>");
    vux::RefCounterPtr<PlayCity> dry = NewCity();
    FloatPair start;
    FloatPair end;
    dry->GetDisaster()->ChoosePathEnds(start, end);
    EXPECT_EQ((FloatPair{3.0f, 4.0f}), start);
    EXPECT_EQ(start, end);
}

// A tiles target of 100 takes all three finished buildings, so the start creates one in-progress
// ruin for each.
TEST_F(DisasterTest, VictimsFallOneFrameAfterTheHurricaneEvenInLongFrames) {
    vux::SeedRand(3);
    Place(L"hut", {6, 0});
    Place(L"hut", {10, 0});
    Place(L"inn", {14, 0});
    GiveHurricane(10.0f).HurricaneTiles = 100;
    RunAt(10.0f);
    ASSERT_EQ(3u, disaster->GetInProgressRuins().size());
    const int buildingsBefore = city->GetCityModel()->GetBuildings()->GetCount();
    EXPECT_EQ(3, buildingsBefore);

    // One long frame crosses every victim: each is marked, none removed yet.
    RunAt(10.0f, 1000.0f);
    for (const auto& ruin : disaster->GetInProgressRuins()) EXPECT_TRUE(ruin->DestroyStarted);
    EXPECT_EQ(3, city->GetCityModel()->GetBuildings()->GetCount());

    // The next frame removes them, and the hurricane that reached its end.
    vux::test::LogRecorder log;
    // The removal frame deletes every flagged building, turns each in-progress ruin into a ruin,
    // and removes the hurricane that reached its end, once.
    RunAt(10.0f, 0.1f);
    EXPECT_EQ(0, city->GetCityModel()->GetBuildings()->GetCount());
    EXPECT_TRUE(disaster->GetInProgressRuins().empty());
    EXPECT_EQ(3u, disaster->GetRuins().size());
    EXPECT_EQ(3, recorder.Count("RuinAdded"));
    EXPECT_EQ(1, recorder.Count("Removed"));
    EXPECT_TRUE(disaster->GetHurricanes().empty());
    EXPECT_TRUE(test::LogHas(log, "Disaster over."));
}

// The high balance makes both upgrades affordable, and the short actor update starts the first
// queued task, the one on the victim.
TEST_F(DisasterTest, ThePlayersTasksOnAVictimAreDropped) {
    vux::RefCounterPtr<Building> victim = Place(L"hut", {6, 0});
    vux::RefCounterPtr<Building> spared = Place(L"hut", {40, 40});
    city->GetBankAccount()->SetBalance(100000, nullptr);
    city->GetActor()->AddUpgradeTask(victim);
    city->GetActor()->AddUpgradeTask(spared);
    city->GetActor()->Update(0.01f);
    ASSERT_TRUE(city->GetActor()->GetRunningTask());
    // The balance is read after the task has started, so any cost already paid stays in it; an
    // equal balance later means no refund came.
    const std::int64_t balance = city->GetBankAccount()->GetBalance();
    GiveHurricane(10.0f).HurricaneTiles = 4;
    RunAt(10.0f);
    RunAt(10.0f, 1000.0f);
    // The running task on the victim goes without a refund.
    EXPECT_FALSE(city->GetActor()->HasUpgradeTaskFor(*victim));
    EXPECT_FALSE(city->GetActor()->GetRunningTask());
    EXPECT_EQ(balance, city->GetBankAccount()->GetBalance());
    EXPECT_TRUE(city->GetActor()->HasUpgradeTaskFor(*spared));
}

TEST_F(DisasterTest, OrdersGivenOnAStruckVictimGoWithIt) {
    // The hut's demolish cost is set to 10 before any hut is placed, so this order has a known
    // price.
    Info(L"hut")->demolish.DemolishCost = 10;
    vux::RefCounterPtr<Building> victim = Place(L"hut", {6, 0});
    vux::RefCounterPtr<Building> spared = Place(L"hut", {40, 40});
    city->GetBankAccount()->SetBalance(100000, nullptr);
    GiveHurricane(10.0f).HurricaneTiles = 4;
    RunAt(10.0f);
    RunAt(10.0f, 1000.0f);
    // After the long frame, the victim is flagged but still in the city model, which is the window
    // this test uses.
    ASSERT_TRUE(disaster->GetInProgressRuins().front()->DestroyStarted);
    ASSERT_TRUE(city->GetCityModel()->GetBuildings()->Contains(victim.Get()));

    // Struck but still standing for this frame: the player orders work on it.
    PlayActor& actor = *city->GetActor();
    actor.AddDemolishTask(victim);
    actor.AddUpgradeTask(spared);
    ASSERT_TRUE(actor.HasDemolishTaskFor(*victim));
    // The demolish order has just been added, so its price has been paid; once the order is
    // dropped, the balance should be 10 higher than now.
    const std::int64_t balance = city->GetBankAccount()->GetBalance() + 10;
    const int permits = city->GetBuildLicense()->GetAvailable();

    RunAt(10.0f, 0.1f);
    EXPECT_FALSE(city->GetCityModel()->GetBuildings()->Contains(victim.Get()));
    ASSERT_FALSE(actor.HasDemolishTaskFor(*victim));
    EXPECT_TRUE(actor.HasUpgradeTaskFor(*spared));
    EXPECT_EQ(1u, disaster->GetRuins().size());
    // The order never ran, so its price of 10 comes back and no permit does.
    EXPECT_EQ(balance, city->GetBankAccount()->GetBalance());
    EXPECT_EQ(permits, city->GetBuildLicense()->GetAvailable());
}

// The model's RemoveBuilding takes the in-progress ruin out at once, before any disaster frame, so
// no ruin is ever added or removed.
TEST_F(DisasterTest, AVictimRemovedOtherwiseLeavesNoRuin) {
    vux::RefCounterPtr<Building> victim = Place(L"hut", {6, 0});
    GiveHurricane(10.0f).HurricaneTiles = 4;
    RunAt(10.0f);
    ASSERT_EQ(1u, disaster->GetInProgressRuins().size());
    city->GetCityModel()->RemoveBuilding(victim.Get());
    EXPECT_TRUE(disaster->GetInProgressRuins().empty());
    EXPECT_EQ(0, recorder.Count("RuinAdded"));
    EXPECT_EQ(0, recorder.Count("RuinRemoved"));
}

TEST_F(DisasterTest, RuinsFadeOrGoWhenBuiltOver) {
    Place(L"hut", {6, 0});
    Place(L"hut", {30, 30});
    // A tiles target of 8 takes both huts, so two ruins exist after the removal frame.
    GiveHurricane(10.0f).HurricaneTiles = 8;
    RunAt(10.0f);
    RunAt(10.0f, 1000.0f);
    RunAt(10.0f, 0.0f);
    ASSERT_EQ(2u, disaster->GetRuins().size());
    const CellArea area = disaster->GetRuins()[0]->GetOccupiedArea();

    // A building that only touches the edge leaves the ruin; one over it removes it.
    city->GetCityModel()
        ->AddBuilding(Info(L"inn"), IntPair{area.right, area.top})
        ->GetBuildState()
        .SetProgress(0.5f, city->GetClock()->GetCityTime());
    EXPECT_EQ(2u, disaster->GetRuins().size());
    city->GetCityModel()
        ->AddBuilding(Info(L"inn"), IntPair{area.left + 1, area.top + 1})
        ->GetBuildState()
        .SetProgress(0.5f, city->GetClock()->GetCityTime());
    EXPECT_EQ(1u, disaster->GetRuins().size());
    EXPECT_EQ(1, recorder.Count("RuinRemoved"));

    // The default live interval: 30 seconds.
    RunAt(10.0f, 29.0f);
    EXPECT_EQ(1u, disaster->GetRuins().size());
    RunAt(10.0f, 1.0f);
    EXPECT_TRUE(disaster->GetRuins().empty());
    EXPECT_EQ(2, recorder.Count("RuinRemoved"));
}

// The warning comes at 58 because the start delay is 60.
TEST_F(DisasterTest, ALoadedGameRepeatsAPendingWarning) {
    GiveHurricane(60.0f);
    RunAt(58.0f);
    ASSERT_EQ(1, recorder.Count("Announced"));
    vux::RefCounterPtr<vux::XmlNode> root = NewDocument("game");
    disaster->Save(*root);
    disaster->Load(*root);
    // Save then Load leaves the warned level at 0, so a warning already given counts as not given.
    EXPECT_EQ(0, disaster->GetWarnedLevel());
    // The next update in the warning window announces again, giving two announcements in all.
    RunAt(58.5f);
    EXPECT_EQ(2, recorder.Count("Announced"));
}

// A 0.7 frame moves the hurricane partway along its path, so both hurricanes and ruins are present
// when the state is saved.
TEST_F(DisasterTest, SaveAndLoadKeepRuinsAndHurricanes) {
    vux::SeedRand(5);
    Place(L"hut", {6, 0});
    Place(L"hut", {12, 6});
    GiveHurricane(10.0f).HurricaneTiles = 8;
    RunAt(10.0f);
    RunAt(10.0f, 0.7f);
    RunAt(10.0f, 0.0f);
    vux::RefCounterPtr<vux::XmlNode> first = NewDocument("game");
    first->SaveChild(L"Disaster", *disaster);
    const std::string text = PrintXml(*first);

    // Saving, parsing that text, loading it and saving again must give identical text: every saved
    // field survives a round trip.
    vux::RefCounterPtr<vux::XmlNode> parsed = ParseXml(text);
    parsed->LoadChild(L"Disaster", *disaster);
    vux::RefCounterPtr<vux::XmlNode> second = NewDocument("game");
    second->SaveChild(L"Disaster", *disaster);
    EXPECT_EQ(text, PrintXml(*second));

    // Lists are optional; the started level is not.
    disaster->Load(*ParseXml("<Disaster><HurricaneStarted>4</HurricaneStarted></Disaster>"));
    EXPECT_TRUE(disaster->GetRuins().empty());
    EXPECT_TRUE(disaster->GetHurricanes().empty());
    EXPECT_EQ(4, disaster->GetStartedLevel());
    // Without HurricaneStarted the load throws vux::Exception.
    EXPECT_THROW(disaster->Load(*ParseXml("<Disaster/>")), vux::Exception);
}

// Each case sets both sizes and the green flag on the shared villa info, so nothing from an
// earlier case leaks into the next. The table shows 2x3 and 1x2 as small, 3x3 as medium, and 3x2
// and 1x1 as big; the green flag gives a green name for a 3x3 building.
TEST_F(DisasterTest, RuinPictureNames) {
    struct Case {
        int x;
        int y;
        bool green;
        const wchar_t* expected;
    };
    BuildingInfo& villa = *Info(L"villa");
    for (const Case& c : {Case{2, 3, false, L"DestroyedSmall"}, Case{1, 2, false, L"DestroyedSmall"},
                          Case{3, 3, false, L"DestroyedMedium"}, Case{3, 2, false, L"DestroyedBig"},
                          Case{1, 1, false, L"DestroyedBig"}, Case{3, 3, true, L"DestroyedGreen"}}) {
        villa.BuildingSizeX = c.x;
        villa.BuildingSizeY = c.y;
        villa.demolish.DemolishGreen = c.green;
        Ruin ruin(city.Get());
        ruin.BuildingId = L"villa";
        EXPECT_EQ(std::wstring(c.expected), ruin.GetImageName()) << c.x << "x" << c.y;
    }
    // A building id with no info gives an empty image name.
    Ruin unknown(city.Get());
    unknown.BuildingId = L"nothing";
    EXPECT_EQ(L"", unknown.GetImageName());
}

} // namespace
} // namespace CityCore
