// Tests of the character: speeds, start position, budgets, street routes, the whirl, walks, saving
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/XmlNode.h"
#include "model/base/SavedValues.h"
#include "model/testing/ModelTest.h"
#include "model/work/ActorGirl.h"

namespace CityCore {
namespace {

// Builds a minimal project.xml holding the character's settings under Screens/City/ActorGirl and
// the gameplay settings under GameParameters/Gameplay; either part may be empty, which leaves that
// side on its defaults.
std::string ProjectWithGirl(const std::string& girlSettings, const std::string& gameplay = "") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><project><Screens><City><ActorGirl>" + girlSettings +
           "</ActorGirl></City></Screens><GameParameters><Gameplay>" + gameplay +
           "</Gameplay></GameParameters></project>";
}

// Records every whirl the character starts, by state, and counts cancellations, so a test can see
// exactly which whirls ActorGirl asked for and when it dropped one.
class RecordingWirlHandler : public ActorGirlWirlHandler {
public:
    void StartWirl(ActorState state) override { started.push_back(state); }
    void CancelWirl() override { ++cancelled; }

    // Kept as int so it compares directly against std::vector<int>{StatePaint} in the
    // expectations.
    std::vector<int> started;
    int cancelled = 0;
};

class ActorGirlTest : public test::ModelTest {
protected:
    // The project file is written before the character is constructed, so the new ActorGirl sees
    // these settings. The default RunSpeed of 2, with no accelerators, is what the BudgetTable
    // timings are worked out from.
    vux::RefCounterPtr<ActorGirl> NewGirl(const std::string& girlSettings = "<RunSpeed>2</RunSpeed>",
                                          const std::string& gameplay = "") {
        WriteDataFile("xml/project.xml", ProjectWithGirl(girlSettings, gameplay));
        return vux::RefCounterPtr<ActorGirl>(new ActorGirl());
    }

    // A straight road along i from fromI to toI inclusive, on row j. For example, Street(0, 6, 0)
    // gives the seven cells (0,0) to (6,0).
    static vux::RefCounterPtr<ActorRoadMap> Street(int fromI, int toI, int j) {
        vux::RefCounterPtr<ActorRoadMap> map(new ActorRoadMap());
        for (int i = fromI; i <= toI; ++i) map->Insert(i, j);
        return map;
    }
};

TEST_F(ActorGirlTest, SpeedTable) {
    struct Case {
        const char* name;
        const char* settings;
        std::vector<std::pair<float, float>> lengthToSpeed;
    };
    // Accelerators are "distance, speed" pairs. Below the smallest distance RunSpeed applies. In
    // "two accelerators", length 4 gives 10, lengths 5 to 19.9 give 15 and 20 or more give 25. A
    // missing Accelerator2 or the one-number "6" stops the reading, so the later 30s are never
    // used. An unreadable RunSpeed falls back to 10, and speeds of 0 or less become kMinSpeed.
    const Case cases[] = {
        {"defaults", "", {{0.0f, 10.0f}, {1000.0f, 10.0f}}},
        {"two accelerators",
         "<RunSpeed>10</RunSpeed><RunSpeedAccelerator1>20, 25</RunSpeedAccelerator1>"
         "<RunSpeedAccelerator2>5,15</RunSpeedAccelerator2>",
         {{4.0f, 10.0f}, {5.0f, 15.0f}, {19.9f, 15.0f}, {20.0f, 25.0f}, {30.0f, 25.0f}}},
        {"a gap ends the list",
         "<RunSpeedAccelerator1>5,15</RunSpeedAccelerator1><RunSpeedAccelerator3>6,30</RunSpeedAccelerator3>",
         {{4.0f, 10.0f}, {7.0f, 15.0f}}},
        {"a malformed pair ends the list",
         "<RunSpeedAccelerator1>5,15</RunSpeedAccelerator1><RunSpeedAccelerator2>6</RunSpeedAccelerator2>"
         "<RunSpeedAccelerator3>7,30</RunSpeedAccelerator3>",
         {{8.0f, 15.0f}}},
        {"unreadable run speed", "<RunSpeed>fast</RunSpeed>", {{3.0f, 10.0f}}},
        {"equal distances sort by speed",
         "<RunSpeedAccelerator1>5,30</RunSpeedAccelerator1><RunSpeedAccelerator2>5,20</RunSpeedAccelerator2>",
         {{5.0f, 30.0f}}},
        {"speeds of 0 or less still arrive",
         "<RunSpeed>0</RunSpeed><RunSpeedAccelerator1>5,-3</RunSpeedAccelerator1>",
         {{1.0f, ActorGirlSpeedCalculator::kMinSpeed}, {6.0f, ActorGirlSpeedCalculator::kMinSpeed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the project, and a fresh calculator is built after the write so it
        // sees that case's settings.
        WriteDataFile("xml/project.xml", ProjectWithGirl(c.settings));
        const ActorGirlSpeedCalculator calculator;
        for (const auto& [length, speed] : c.lengthToSpeed)
            EXPECT_FLOAT_EQ(calculator.GetSpeed(length), speed) << "length " << length;
    }
}

TEST_F(ActorGirlTest, StartPositionFromTheSettings) {
    // "12.5, 7" reads as a pair. A single number or a missing setting leaves her at the origin.
    EXPECT_EQ(NewGirl("", "<MapViewStartPosition>12.5, 7</MapViewStartPosition>")->Position, (FloatPair{12.5f, 7.0f}));
    EXPECT_EQ(NewGirl("", "<MapViewStartPosition>12.5</MapViewStartPosition>")->Position, (FloatPair{0.0f, 0.0f}));
    EXPECT_EQ(NewGirl("")->Position, (FloatPair{0.0f, 0.0f}));
}

TEST_F(ActorGirlTest, BudgetTable) {
    // No streets: from (0,0) to (3,4) she walks along j to (0,4), then along
    // i, at RunSpeed 2.
    struct Case {
        const char* name;
        std::vector<float> frames;
        FloatPair position;
        int state;
        bool arrived;
    };
    // Traced at speed 2 over the 7-cell route. One second covers 2 of the first leg's 4 cells,
    // giving (0,2). Two seconds end on the corner (0,4), already facing East. In 2.5 s she covers
    // 5 cells, one past the corner, giving (1,4). Ten seconds would cover more than the route, so
    // she stops on (3,4) and arrives. The frames 1 + 1 + 1 + 0.5 add up to 3.5 s, exactly 7 cells,
    // so she also arrives.
    const Case cases[] = {
        {"part of the first leg", {1.0f}, {0.0f, 2.0f}, StateRunNorth, false},
        {"ends exactly on the corner: next leg's direction", {2.0f}, {0.0f, 4.0f}, StateRunEast, false},
        {"over the corner", {2.5f}, {1.0f, 4.0f}, StateRunEast, false},
        {"whole route in one frame", {10.0f}, {3.0f, 4.0f}, StateRunEast, true},
        {"frame by frame", {1.0f, 1.0f, 1.0f, 0.5f}, {3.0f, 4.0f}, StateRunEast, true},
        {"no time", {0.0f}, {0.0f, 0.0f}, StateRunNorth, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vux::RefCounterPtr<ActorGirl> girl = NewGirl();
        bool arrived = false;
        // Only the last frame's return value is kept, so arrived reports the state after the final
        // step.
        for (float dt : c.frames) arrived = girl->MoveTo(nullptr, {3.0f, 4.0f}, dt);
        EXPECT_EQ(arrived, c.arrived);
        EXPECT_FLOAT_EQ(girl->Position.first, c.position.first);
        EXPECT_FLOAT_EQ(girl->Position.second, c.position.second);
        EXPECT_EQ(girl->State, c.state);
        // No accelerator is configured, so the speed stays RunSpeed whatever the route's length.
        EXPECT_FLOAT_EQ(girl->GoingSpeed, 2.0f);
    }
}

TEST_F(ActorGirlTest, MoveToPlansOnceAndFollowsTheStreets) {
    // With RunSpeed 1 and accelerator "4,3", the 6-cell route reaches the 4-cell threshold, so she
    // moves at speed 3 and covers 3 cells in the first second.
    vux::RefCounterPtr<ActorGirl> girl =
        NewGirl("<RunSpeed>1</RunSpeed><RunSpeedAccelerator1>4,3</RunSpeedAccelerator1>");
    girl->Position = {0.3f, 0.0f};
    girl->SetRoadMap(Street(0, 6, 0));
    EXPECT_EQ(girl->Position, (FloatPair{0.0f, 0.0f})); // snapped onto the road
    EXPECT_FALSE(girl->MoveTo(nullptr, {6.0f, 0.0f}, 1.0f));
    EXPECT_FLOAT_EQ(girl->GoingSpeed, 3.0f); // a route of 6 cells
    EXPECT_EQ(girl->Position, (FloatPair{3.0f, 0.0f}));
    EXPECT_TRUE(girl->IsWalking());
    // The second second covers the remaining 3 cells, so this call reports arrival.
    EXPECT_TRUE(girl->MoveTo(nullptr, {6.0f, 0.0f}, 1.0f));
    EXPECT_EQ(girl->Position, (FloatPair{6.0f, 0.0f}));
    // Standing on the target: true at once, state untouched.
    girl->State = StateBuild;
    EXPECT_TRUE(girl->MoveTo(nullptr, {6.0f, 0.0f}, 1.0f));
    EXPECT_EQ(girl->State, StateBuild);
    EXPECT_FALSE(girl->IsWalking());
    // A new target is planned afresh.
    EXPECT_FALSE(girl->MoveTo(nullptr, {0.0f, 0.0f}, 0.5f));
    EXPECT_EQ(girl->State, StateRunWest);
}

TEST_F(ActorGirlTest, WhirlProtocol) {
    vux::RefCounterPtr<ActorGirl> girl = NewGirl();
    RecordingWirlHandler handler;
    girl->SetWirlHandler(&handler);

    // Arrival frame: the whirl starts, not yet acting.
    EXPECT_FALSE(girl->MoveToAndAct(nullptr, {0.0f, 1.0f}, StatePaint, 1.0f));
    EXPECT_EQ(handler.started, std::vector<int>{StatePaint});
    EXPECT_TRUE(girl->IsWirlRunning());
    EXPECT_EQ(girl->GetPendingState(), StatePaint);
    // Frames of the whirl: false, nothing started twice.
    EXPECT_FALSE(girl->MoveToAndAct(nullptr, {0.0f, 1.0f}, StatePaint, 1.0f));
    // While a whirl runs, SetAction neither succeeds nor starts a second whirl; started still
    // holds one entry.
    EXPECT_FALSE(girl->SetAction(StateBuild));
    EXPECT_EQ(handler.started.size(), 1u);
    // The same handler again changes nothing; a new one takes the whirl over.
    girl->SetWirlHandler(&handler);
    EXPECT_EQ(handler.started.size(), 1u);
    RecordingWirlHandler other;
    girl->SetWirlHandler(&other);
    EXPECT_EQ(other.started, std::vector<int>{StatePaint});
    // FinishWirl applies the pending state. Only after that does MoveToAndAct on the target return
    // true.
    girl->FinishWirl();
    EXPECT_EQ(girl->State, StatePaint);
    EXPECT_FALSE(girl->IsWirlRunning());
    EXPECT_TRUE(girl->MoveToAndAct(nullptr, {0.0f, 1.0f}, StatePaint, 1.0f));
    // A second FinishWirl does nothing.
    girl->FinishWirl();
    EXPECT_EQ(girl->State, StatePaint);

    // Back to idle through the whirl; the drawer going finishes it at once.
    EXPECT_FALSE(girl->SetAction(StateIdle));
    EXPECT_EQ(other.started.back(), StateIdle);
    // Removing the handler ends the pending Idle whirl at once, so the state is applied without a
    // FinishWirl call.
    girl->SetWirlHandler(nullptr);
    EXPECT_EQ(girl->State, StateIdle);
    EXPECT_FALSE(girl->IsWirlRunning());
    // Without a handler state changes happen at once.
    EXPECT_TRUE(girl->SetAction(StateDemolish));
    EXPECT_TRUE(girl->MoveToAndAct(nullptr, {0.0f, 1.0f}, StateBuild, 1.0f));
    EXPECT_EQ(girl->State, StateBuild);
}

TEST_F(ActorGirlTest, OwnWalkAroundTheBlock) {
    vux::RefCounterPtr<ActorGirl> girl = NewGirl("<RunSpeed>1</RunSpeed>");
    // A dead end going East; she stands a little off her cell.
    vux::RefCounterPtr<ActorRoadMap> roads = Street(0, 2, 0);
    girl->SetRoadMap(roads);
    girl->Position = {0.4f, -0.3f};
    EXPECT_FALSE(girl->Wander(0.5f));
    // The first point (1,0) lies North-East of her: the x test wins.
    EXPECT_EQ(girl->State, StateRunEast);
    EXPECT_TRUE(girl->IsOwnWalkStarted());
    EXPECT_FLOAT_EQ(girl->GoingSpeed, 1.0f);

    // Save during the walk: idle on the walk's stop cell.
    vux::RefCounterPtr<vux::XmlNode> doc = NewDocument("Girl");
    // Saving mid-walk writes Idle and "0, 0" instead of her in-between position and running state.
    girl->Save(*doc);
    EXPECT_EQ(doc->GetChildText(L"State", L""), L"Idle");
    EXPECT_EQ(doc->GetChildText(L"Position", L""), L"0, 0");

    int frames = 0;
    while (!girl->Wander(0.5f) && frames < 100) ++frames;
    EXPECT_LT(frames, 100);
    EXPECT_EQ(girl->Position, (FloatPair{0.0f, 0.0f}));
    EXPECT_EQ(girl->State, StateIdle);
    EXPECT_FALSE(girl->IsOwnWalkStarted());

    // Loading puts her idle on the start cell with the walk not running.
    girl->Wander(0.5f);
    girl->Load(*doc);
    EXPECT_EQ(girl->State, StateIdle);
    EXPECT_EQ(girl->Position, (FloatPair{0.0f, 0.0f}));
    EXPECT_FALSE(girl->IsOwnWalkStarted());

    // No street next to her: she does not move, stays idle, and the walk
    // goes on until the actor stops it.
    girl->SetRoadMap(vux::RefCounterPtr<ActorRoadMap>(new ActorRoadMap()));
    girl->Position = {5.25f, 5.0f};
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(girl->Wander(1.0f));
    EXPECT_EQ(girl->Position, (FloatPair{5.25f, 5.0f}));
    EXPECT_EQ(girl->State, StateIdle);
    // With no street next to her the walk never ends by itself; only ResetWalk clears it.
    girl->ResetWalk();
    EXPECT_FALSE(girl->IsOwnWalkStarted());
}

TEST_F(ActorGirlTest, ReturnToTheNearestWholeCell) {
    vux::RefCounterPtr<ActorGirl> girl = NewGirl("<RunSpeed>1</RunSpeed>");
    girl->Position = {2.0f, 3.0f};
    // Already on a whole cell, she returns true at once.
    EXPECT_TRUE(girl->ReturnToCell(0.1f));
    girl->Position = {2.4f, 3.7f};
    // The nearest whole cell to (2.4, 3.7) is (2,4). At speed 1, 0.1 s is not enough to reach it,
    // so she is still running North. The next call's full second is enough, and she ends Idle
    // there.
    EXPECT_FALSE(girl->ReturnToCell(0.1f));
    EXPECT_EQ(girl->State, StateRunNorth);
    EXPECT_TRUE(girl->ReturnToCell(1.0f));
    EXPECT_EQ(girl->Position, (FloatPair{2.0f, 4.0f}));
    EXPECT_EQ(girl->State, StateIdle);
}

TEST_F(ActorGirlTest, SaveAndLoad) {
    vux::RefCounterPtr<ActorGirl> girl = NewGirl();
    RecordingWirlHandler handler;
    girl->SetWirlHandler(&handler);
    girl->Position = {4.25f, 1.0f};
    girl->GoingSpeed = 0.1f;
    // The handler makes this action a whirl, so it returns false and Repair stays pending; the
    // save below must write that pending state.
    EXPECT_FALSE(girl->SetAction(StateRepair));

    // A whirl in progress saves its pending state.
    vux::RefCounterPtr<vux::XmlNode> doc = NewDocument("Girl");
    girl->Save(*doc);
    const std::string text = PrintXml(*doc);
    const std::size_t state = text.find("<State>Repair</State>");
    const std::size_t position = text.find("<Position>4.25, 1</Position>");
    const std::size_t speed = text.find("<GoingSpeed>");
    ASSERT_NE(speed, std::string::npos) << text;
    // The saved elements are expected in the order State, Position, GoingSpeed.
    EXPECT_LT(state, position);
    EXPECT_LT(position, speed);

    vux::RefCounterPtr<ActorGirl> loaded = NewGirl();
    RecordingWirlHandler loadedHandler;
    loaded->SetWirlHandler(&loadedHandler);
    // This gives the loaded character a running whirl, so the test can check that Load cancels it
    // (cancelled becomes 1) and applies the saved state directly.
    loaded->SetAction(StateBuild);
    loaded->Load(*doc);
    EXPECT_EQ(loaded->State, StateRepair);
    EXPECT_EQ(loaded->Position, girl->Position);
    EXPECT_EQ(loaded->GoingSpeed, 0.1f);
    EXPECT_FALSE(loaded->IsWirlRunning());
    EXPECT_EQ(loadedHandler.cancelled, 1);

    // Every state name loads; bad values fail on their element.
    for (int named = StateIdle; named <= StateDeliver; ++named) {
        WriteActorState(*doc, L"State", static_cast<ActorState>(named));
        loaded->Load(*doc);
        EXPECT_EQ(loaded->State, named);
    }
    struct Bad {
        const char* xml;
        const wchar_t* key;
    };
    // The bad inputs are: an unknown state name, a one-number position, an infinite coordinate, a
    // huge coordinate with no bounds set, and a missing GoingSpeed. Each error message must name
    // the element that failed.
    const Bad bad[] = {
        {"<Girl><State>Sleep</State><Position>1, 1</Position><GoingSpeed>1</GoingSpeed></Girl>", L"State"},
        {"<Girl><State>Idle</State><Position>1</Position><GoingSpeed>1</GoingSpeed></Girl>", L"Position"},
        {"<Girl><State>Idle</State><Position>inf, 1</Position><GoingSpeed>1</GoingSpeed></Girl>", L"Position"},
        {"<Girl><State>Idle</State><Position>1e30, 1</Position><GoingSpeed>1</GoingSpeed></Girl>", L"Position"},
        {"<Girl><State>Idle</State><Position>1, 1</Position></Girl>", L"GoingSpeed"},
    };
    for (const Bad& b : bad) {
        vux::RefCounterPtr<vux::XmlNode> node = ParseXml(b.xml);
        try {
            loaded->Load(*node);
            ADD_FAILURE() << b.xml;
        } catch (const vux::Exception& error) {
            EXPECT_NE(error.GetMessage().find(b.key), std::wstring::npos) << vux::WideToUtf8(error.GetMessage());
        }
    }

    // With the map's cells known, a position far off is clamped onto them.
    loaded->SetPositionBounds(vux::RectI{-16, 0, 40, 30});
    vux::RefCounterPtr<vux::XmlNode> far =
        ParseXml("<Girl><State>Idle</State><Position>1e30, -5</Position><GoingSpeed>1</GoingSpeed></Girl>");
    loaded->Load(*far);
    EXPECT_EQ(loaded->Position, (FloatPair{40.0f, 0.0f}));
}

} // namespace
} // namespace CityCore
