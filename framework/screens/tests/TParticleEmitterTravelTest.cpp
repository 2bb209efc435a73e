// The particle T-object's travel path and sound: emission ends with the path, restarts return to the start, random
// restarts move the path's start, and the sound follows the emitter's start and restarts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/testing/tavo/FakeTavoApi.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/testing/RandomUnitScope.h"
#include "screens/tobjects/TParticleEmitter.h"

namespace vux {
namespace {

using test::RandomUnitScope;

// Checks how a particle emitter follows a travel path and plays its sound. The fixture writes one
// spark effect and a Trip screen of four emitters. Shuttle has a two-way path with start and stop
// sounds, and Looper a one-way path, a 2 s restart period and a start-only sound. Roamer is placed
// at random with a 1 s restart period, and Still has a one-number path. The fixture then loads the
// screen and drains the fake sound API's events; Step sets the clock delta and updates, while
// PositionOf and Emitted read the placement and the total emitted.
class TParticleEmitterTravelTest : public test::LayoutFixture {
protected:
    TParticleEmitterTravelTest() {
        m_program.Write("data/project/Effects/spark.pyro", "pyro 1\nemitter Spark\n rate 20\n life 0.3\nend\n");
        // Paths are offsets from the laid-out position: 10,20 plus 100,0 ends at 110,20, one
        // second away at speed 100. Numbers are read in pairs, so Roamer's third number and
        // Still's single one form no step.
        WriteXml("project.xml",
                 "<project><Screens><Trip><TParticleEmitter>"
                 " <Shuttle><Source>project/Effects/spark.pyro</Source><Position>10,20</Position>"
                 "  <TravelPath>100,0</TravelPath><TravelSpeed>100</TravelSpeed><TravelMode>twoway</TravelMode>"
                 "  <Sound><Start>hum_start</Start><Stop>hum_stop</Stop></Sound></Shuttle>"
                 " <Looper><Source>project/Effects/spark.pyro</Source><Position>10,20</Position>"
                 "  <TravelPath>100,0</TravelPath><TravelSpeed>100</TravelSpeed><RestartPeriod>2</RestartPeriod>"
                 "  <Sound><Start>pop</Start></Sound></Looper>"
                 " <Roamer><Source>project/Effects/spark.pyro</Source><RandomPos>screen</RandomPos>"
                 "  <TravelPath>0,50,7</TravelPath><TravelSpeed>10</TravelSpeed><RestartPeriod>1</RestartPeriod>"
                 " </Roamer>"
                 " <Still><Source>project/Effects/spark.pyro</Source><TravelPath>5</TravelPath></Still>"
                 "</TParticleEmitter></Trip></Screens></project>");
        Load(L"project/Screens/Trip");
        // Discards the events sent while loading, so each test sees only its own.
        Events();
    }

    // TakeEvents returns the events since its last call and empties the queue, as the empty result
    // after Restart shows.
    std::vector<std::string> Events() { return test::FakeTavoApi::TakeEvents(); }
    void Step(TParticleEmitter& emitter, float delta) {
        emitter.GetClock().Delta = delta;
        emitter.Update();
    }
    static Vec2F PositionOf(TParticleEmitter& emitter) { return emitter.GetEmitter()->GetPlacement().Position; }
    static int Emitted(TParticleEmitter& emitter) {
        return emitter.GetEmitter()->GetLibraryEmitter().GetTotalEmitted();
    }
    using Events_ = std::vector<std::string>;

    // As a member it is constructed before the constructor body loads the layout, so the factory
    // is in place for the load.
    test::ScopedTObjectFactory m_factory{std::make_unique<TObjectFactoryT<TParticleEmitter>>(L"TParticleEmitter")};
};

TEST_F(TParticleEmitterTravelTest, ReadsThePathAndTheSound) {
    TParticleEmitter& shuttle = Get<TParticleEmitter>(L"Shuttle");
    ASSERT_TRUE(shuttle.GetTravel());
    EXPECT_EQ(shuttle.GetTravel()->GetMode(), TravelTwoWay);
    EXPECT_EQ(shuttle.GetTravel()->GetSpeed(), 100.0f);
    // Travel starts at the laid-out position and is already active after loading, while the sound
    // waits for the first update.
    EXPECT_EQ(shuttle.GetTravel()->GetStartPoint(), Vec2F(10.0f, 20.0f)) << "the position as laid out";
    EXPECT_TRUE(shuttle.IsTravelling());
    ASSERT_TRUE(shuttle.GetSound());
    EXPECT_FALSE(shuttle.GetSound()->IsPlaying());

    TParticleEmitter& roamer = Get<TParticleEmitter>(L"Roamer");
    ASSERT_TRUE(roamer.GetTravel());
    EXPECT_EQ(roamer.GetTravel()->GetPoints(), std::vector<Vec2F>{Vec2F(0.0f, 50.0f)}) << "the odd item is ignored";
    EXPECT_FALSE(roamer.GetSound());
    EXPECT_FALSE(Get<TParticleEmitter>(L"Still").GetTravel()) << "a path without a whole step is no path";
}

TEST_F(TParticleEmitterTravelTest, TwoWayPathStopsEmissionBackAtItsStartUntilRestarted) {
    TParticleEmitter& shuttle = Get<TParticleEmitter>(L"Shuttle");
    // 0.5 s at speed 100 moves 50 units, so x goes from 10 to 60.
    Step(shuttle, 0.5f);
    EXPECT_EQ(Events(), Events_{"hum_start"}) << "the sound starts with the emitter";
    EXPECT_TRUE(shuttle.GetSound()->IsPlaying());
    EXPECT_EQ(PositionOf(shuttle), Vec2F(60.0f, 20.0f));
    Step(shuttle, 0.5f);
    EXPECT_EQ(PositionOf(shuttle), Vec2F(110.0f, 20.0f));
    Step(shuttle, 1.0f); // turns at the far end; the rest of the frame is dropped
    Step(shuttle, 1.0f);
    EXPECT_EQ(PositionOf(shuttle), Vec2F(10.0f, 20.0f));
    // Back at its start it still counts as travelling until one more step ends the path.
    EXPECT_TRUE(shuttle.IsTravelling());
    Step(shuttle, 0.1f);
    EXPECT_FALSE(shuttle.IsTravelling()) << "back at its start";

    const int emitted = Emitted(shuttle);
    EXPECT_GT(emitted, 0);
    // One second without emission outlasts the 0.3 s life, so the old particles die and no new
    // ones are added.
    for (int i = 0; i < 5; ++i) Step(shuttle, 0.2f);
    EXPECT_EQ(Emitted(shuttle), emitted) << "no new particles after the path";
    EXPECT_EQ(shuttle.GetEmitter()->GetLibraryEmitter().GetLiveParticleCount(), 0) << "the old ones lived out";
    EXPECT_EQ(PositionOf(shuttle), Vec2F(10.0f, 20.0f));

    // Restart sends the emitter out again from its start. The sound is still playing from the
    // first start, so no new start event is sent.
    shuttle.Restart();
    EXPECT_TRUE(shuttle.IsTravelling());
    Step(shuttle, 0.5f);
    EXPECT_EQ(PositionOf(shuttle), Vec2F(60.0f, 20.0f));
    EXPECT_GT(Emitted(shuttle), 0) << "emitting again";
    EXPECT_EQ(Events(), Events_{}) << "a playing sound is not started again";
}

TEST_F(TParticleEmitterTravelTest, RestartHalfwayBackRunsTheWholeTwoWayPathAgain) {
    TParticleEmitter& shuttle = Get<TParticleEmitter>(L"Shuttle");
    for (float delta : {1.0f, 1.0f, 0.5f}) Step(shuttle, delta); // out, turn, half way back
    EXPECT_EQ(PositionOf(shuttle), Vec2F(60.0f, 20.0f));
    shuttle.Restart();
    // Restart snaps the emitter back to its start even halfway along the return leg.
    EXPECT_EQ(PositionOf(shuttle), Vec2F(10.0f, 20.0f));
    // The same three steps as a fresh run: out, turn and back.
    for (float delta : {1.0f, 1.0f, 1.0f}) Step(shuttle, delta);
    EXPECT_EQ(PositionOf(shuttle), Vec2F(10.0f, 20.0f)) << "out to the far end and back";
    EXPECT_TRUE(shuttle.IsTravelling());
    Step(shuttle, 0.1f);
    EXPECT_FALSE(shuttle.IsTravelling());
}

TEST_F(TParticleEmitterTravelTest, PeriodicRestartPutsTheEmitterBackOnItsPathAndResendsAFireAndForgetSound) {
    TParticleEmitter& looper = Get<TParticleEmitter>(L"Looper");
    // The 1 s one-way path ends at 110 with 0.5 s of the frame left over, and travel stops there.
    Step(looper, 1.5f); // to the end of a one-way path
    EXPECT_EQ(PositionOf(looper), Vec2F(110.0f, 20.0f));
    EXPECT_FALSE(looper.IsTravelling());
    EXPECT_EQ(Events(), Events_{"pop"});
    EXPECT_FALSE(looper.GetSound()->IsPlaying()) << "a sound without stop events never plays";

    // 1.5 s plus 0.5 s completes the 2 s restart period.
    Step(looper, 0.5f); // the period of 2 s is over
    EXPECT_EQ(Events(), Events_{"pop"}) << "sent again on the restart";
    EXPECT_TRUE(looper.IsTravelling());
    EXPECT_EQ(PositionOf(looper), Vec2F(60.0f, 20.0f)) << "back at the start, then half a second on the path";

    // With no stop event the sound is never marked as playing, so PlaySound sends its start event
    // again.
    looper.PlaySound();
    EXPECT_EQ(Events(), Events_{"pop"});
}

TEST_F(TParticleEmitterTravelTest, RandomRestartMovesThePathsStartWithoutRewindingIt) {
    std::vector<float> draws = {0.25f, 0.5f, 0.5f, 0.75f};
    std::size_t next = 0;
    // The draws cycle 0.25, 0.5, 0.5, 0.75, and each random placement takes two of them.
    RandomUnitScope random([&] { return draws[next++ % draws.size()]; });
    TParticleEmitter& roamer = Get<TParticleEmitter>(L"Roamer");
    // The first update places the emitter at random but leaves the path's start where it was laid
    // out.
    Step(roamer, 0.5f);
    EXPECT_EQ(roamer.GetTravel()->GetStartPoint(), Vec2F(0.0f, 0.0f)) << "the first throw keeps the laid-out start";
    Step(roamer, 0.5f); // restart period 1
    // The restart takes the third and fourth draws, four in all, and that throw becomes the path's
    // new start.
    EXPECT_EQ(next, 4u);
    const Vec2F thrown(600.0f, 300.0f);
    EXPECT_EQ(roamer.GetTravel()->GetStartPoint(), thrown);
    EXPECT_TRUE(roamer.IsTravelling());
    // Travel is not rewound: the emitter continues along the path from the new start, so it is
    // already past that point.
    EXPECT_NE(PositionOf(roamer), thrown) << "the path went on from the new place";
}

} // namespace
} // namespace vux
