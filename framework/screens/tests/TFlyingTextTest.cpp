// TFlyingText flight and fading, and travel paths: reading, the heading rule and every mode over scripted times.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/AnimateTraveling.h"
#include "screens/tobjects/TFlyingText.h"

namespace vux {
namespace {

// Loads a Score screen with two flying texts: Money sets every key, while Right gives FlySpeed as
// a single item to check how a one-item speed is read.
class TFlyingTextTest : public test::LayoutFixture {
protected:
    TFlyingTextTest() {
        WriteXml("project.xml",
                 "<project><Screens><Score><TFlyingText>"
                 " <Money><Source>fixed</Source><Text>AB</Text><Position>100,200</Position>"
                 "  <FlySpeed>0, -40</FlySpeed><FadeSpeed>0.5</FadeSpeed></Money>"
                 " <Right><Source>fixed</Source><Text>A</Text><Position>0,0</Position><FlySpeed>25</FlySpeed></Right>"
                 "</TFlyingText></Score></Screens></project>");
        Load(L"project/Screens/Score");
    }
    // The clock delta must be set before Update, because Update advances by that delta; each Step
    // therefore moves the text by exactly delta seconds of speed and fade.
    void Step(TFlyingText& text, float delta) {
        m_screen->GetClock().Delta = delta;
        text.Update();
    }
    // Reaches through the flying text to its inner text graphic, the one whose placement actually
    // moves.
    static Vec2F PositionOf(TFlyingText& text) { return text.GetText()->GetText()->GetPlacement().Position; }

    // Members are initialised before the constructor body runs, so the factory is installed before
    // Load creates the TFlyingText entries.
    test::ScopedTObjectFactory m_factory{std::make_unique<impl::TFlyingTextFactory>()};
};

TEST_F(TFlyingTextTest, FliesAndFadesThenRestartsFromItsStart) {
    TFlyingText& money = Get<TFlyingText>(L"Money");
    EXPECT_EQ(money.GetFlySpeed(), Vec2F(0.0f, -40.0f));
    EXPECT_EQ(money.GetFadeSpeed(), 0.5f);
    EXPECT_EQ(money.GetText()->GetText()->GetText(), L"AB");
    // One second at (0, -40) takes y from 200 to 160, and alpha goes from 1 to 1 - 0.5 × 1 = 0.5.
    Step(money, 1.0f);
    EXPECT_EQ(PositionOf(money), Vec2F(100.0f, 160.0f)) << "40 pixels up per second";
    EXPECT_FLOAT_EQ(money.GetAlpha(), 0.5f);
    Step(money, 1.0f);
    EXPECT_FLOAT_EQ(money.GetAlpha(), 0.0f);
    // After three seconds, alpha is 1 - 0.5 × 3 = -0.5; the stored value is not clamped at zero.
    Step(money, 1.0f);
    EXPECT_FLOAT_EQ(money.GetAlpha(), -0.5f) << "the stored alpha keeps falling";
    // Restart puts back both the start position (100, 200) and full alpha.
    money.Restart();
    EXPECT_EQ(PositionOf(money), Vec2F(100.0f, 200.0f));
    EXPECT_EQ(money.GetAlpha(), 1.0f);

    TFlyingText& right = Get<TFlyingText>(L"Right");
    EXPECT_EQ(right.GetFlySpeed(), Vec2F(25.0f, 0.0f)) << "a missing item is 0";
    // Two seconds at 25 pixels per second move x from 0 to 50.
    Step(right, 2.0f);
    EXPECT_EQ(PositionOf(right), Vec2F(50.0f, 0.0f));
    EXPECT_EQ(right.GetText()->GetText()->GetPlacement().ParentCensor, static_cast<PositionCensor*>(&right))
        << "anchored through the flying text, which knows its container";
    RefCounterPtr<Graphic> graphic;
    // GetGraphic hands out the inner text graphic itself.
    right.GetGraphic(graphic);
    EXPECT_EQ(graphic.Get(), static_cast<Graphic*>(right.GetText()->GetText().Get()));
}

// A graphic that is only a position.
class Point : public Graphic {
public:
    // The rectangle has zero size at the position, so any rect-based check sees just the point;
    // `resolved` plays no part.
    void GetRect(RectF& rect, bool resolved) override {
        (void)resolved;
        rect = RectF(GetPlacement().Position.x, GetPlacement().Position.y, GetPlacement().Position.x,
                     GetPlacement().Position.y);
    }
};

// One Update call: the seconds passed in, the expected position afterwards and the expected return
// value.
struct Stop {
    float elapsed;
    Vec2F position;
    bool result;
};

// Each walk starts a fresh point at (0, 0) with speed 50. The path points act as steps from the
// previous corner: (100, 0) then (0, 50) ends at (100, 50), taking 2 s and 1 s. Elapsed values are
// per call, not cumulative.
void Walk(std::int32_t mode, const std::vector<Stop>& stops, const char* label) {
    RefCounterPtr<Point> point(new Point);
    AnimateTraveling travel(Vec2F(0, 0), mode, 50.0f, {Vec2F(100, 0), Vec2F(0, 50)});
    int index = 0;
    for (const Stop& stop : stops) {
        // Update returns true while the walk goes on and false once it is over.
        EXPECT_EQ(travel.Update(*point, stop.elapsed), stop.result) << label << " stop " << index;
        EXPECT_NEAR(point->GetPlacement().Position.x, stop.position.x, 0.001f) << label << " stop " << index;
        EXPECT_NEAR(point->GetPlacement().Position.y, stop.position.y, 0.001f) << label << " stop " << index;
        ++index;
    }
}

// Once: the calls add up to 1, 2, 2.5 and 3.5 s. The path ends at 3 s, so the fourth call lands on
// (100, 50) and returns false. In cycle mode, the 0.5 s left after regaining the start carries on:
// 0.5 × 50 = 25 along the first step, giving (25, 0), then 1 s more gives (75, 0).
TEST(AnimateTravelingTest, PathOfTwoStepsInEveryMode) {
    // Right for two seconds, down for one; time left at an end is dropped.
    Walk(TravelOnce,
         {{1.0f, {50, 0}, true},
          {1.0f, {100, 0}, true},
          {0.5f, {100, 25}, true},
          {1.0f, {100, 50}, false},
          {1.0f, {100, 50}, false}},
         "once");
    // Twoway: 1.5 s after the 2 s corner reaches the end, and the spare 0.5 s is dropped. Then it
    // comes back: 0.5 s to (100, 25), 0.5 s to (100, 0), 1 s to (50, 0). The last 2.0 s needs only
    // 1 s to reach the start, then the walk stops and returns false.
    Walk(TravelTwoWay,
         {{2.0f, {100, 0}, true},
          {1.5f, {100, 50}, true},
          {0.5f, {100, 25}, true},
          {0.5f, {100, 0}, true},
          {1.0f, {50, 0}, true},
          {2.0f, {0, 0}, false},
          {1.0f, {0, 0}, false}},
         "twoway");
    // Twowaycycle: each 3.5 s call ends exactly at one end or the other, because the spare 0.5 s
    // is dropped, and the walk never finishes.
    Walk(TravelTwoWayCycle,
         {{3.5f, {100, 50}, true}, {3.5f, {0, 0}, true}, {3.5f, {100, 50}, true}, {3.5f, {0, 0}, true}}, "twowaycycle");
    // Back to the start in a straight diagonal (111.8 units, 2.236 s), then on into the first step.
    Walk(TravelCycle,
         {{3.5f, {100, 50}, true},
          {1.118034f, {50, 25}, true},
          {1.118034f + 0.5f, {25, 0}, true},
          {1.0f, {75, 0}, true}},
         "cycle");
}

// Heading scales the direction to the given speed (5). (3, 4) already has length 5, so it comes
// back unchanged in every quadrant. (0, -10) and (-3, 0) shrink or grow to length 5, and a
// near-zero direction gives (0, 0).
TEST(AnimateTravelingTest, HeadingKeepsTheDirectionsSigns) {
    struct HeadingCase {
        Vec2F d;
        Vec2F v;
    };
    for (const HeadingCase& c :
         {HeadingCase{{0, -10}, {0, -5}}, HeadingCase{{0, 0.000001f}, {0, 0}}, HeadingCase{{-3, 0}, {-5, 0}},
          HeadingCase{{3, 4}, {3, 4}}, HeadingCase{{-3, 4}, {-3, 4}}, HeadingCase{{-3, -4}, {-3, -4}},
          HeadingCase{{3, -4}, {3, -4}}}) {
        const Vec2F v = AnimateTraveling::Heading(c.d, 5.0f);
        EXPECT_NEAR(v.x, c.v.x, 0.0001f) << c.d.x << "," << c.d.y;
        EXPECT_NEAR(v.y, c.v.y, 0.0001f) << c.d.x << "," << c.d.y;
    }
}

// Traced cases: in "10, 20 ,30" spaces are skipped and the unpaired 30 is dropped; "x" and an
// empty item read as 0; mode names are case-sensitive, so "Cycle" falls back to once; speed is 0
// without TravelSpeed. An empty path, a lone number or no key at all gives no travel.
TEST(AnimateTravelingTest, ReadsPathsFromLayoutKeys) {
    struct ReadCase {
        const char* keys;
        std::vector<Vec2F> points;
        std::int32_t mode;
        float speed;
    };
    const ReadCase cases[] = {
        {"<TravelPath>10, 20 ,30</TravelPath>", {{10, 20}}, TravelOnce, 0.0f},
        {"<TravelPath>1,2,x,4</TravelPath><TravelMode>twoway</TravelMode><TravelSpeed>7</TravelSpeed>",
         {{1, 2}, {0, 4}},
         TravelTwoWay,
         7.0f},
        {"<TravelPath>1,,3,4</TravelPath><TravelMode>cycle</TravelMode>", {{1, 0}, {3, 4}}, TravelCycle, 0.0f},
        {"<TravelPath>1,2</TravelPath><TravelMode>Cycle</TravelMode>", {{1, 2}}, TravelOnce, 0.0f},
        {"<TravelPath>1,2</TravelPath><TravelMode>twowaycycle</TravelMode>", {{1, 2}}, TravelTwoWayCycle, 0.0f},
        {"<TravelPath></TravelPath>", {}, TravelOnce, 0.0f},
        {"<TravelPath>5</TravelPath>", {}, TravelOnce, 0.0f},
        {"", {}, TravelOnce, 0.0f},
    };
    for (const ReadCase& c : cases) {
        // Wrapping the keys in an <E> root keeps even the empty case a valid document.
        const RefCounterPtr<SettingsNode> node = test::SettingsFromXml(std::string("<E>") + c.keys + "</E>");
        const RefCounterPtr<AnimateTraveling> travel = AnimateTraveling::ReadFromNode(*node, Vec2F(0, 0));
        // ASSERT ends the test on a mismatch, so a null travel is never dereferenced below.
        ASSERT_EQ(static_cast<bool>(travel), !c.points.empty()) << c.keys;
        if (!travel) continue;
        EXPECT_EQ(travel->GetPoints(), c.points) << c.keys;
        EXPECT_EQ(travel->GetMode(), c.mode) << c.keys;
        EXPECT_EQ(travel->GetSpeed(), c.speed) << c.keys;
    }
}

// At zero speed, Update keeps returning true and the point never moves. An empty path at speed 50
// also keeps returning true.
TEST(AnimateTravelingTest, ZeroSpeedIdlesAndResetWalksAgain) {
    RefCounterPtr<Point> point(new Point);
    AnimateTraveling idle(Vec2F(0, 0), TravelOnce, 0.0f, {Vec2F(100, 0)});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(idle.Update(*point, 10.0f));
    EXPECT_EQ(point->GetPlacement().Position, Vec2F(0, 0));

    AnimateTraveling none(Vec2F(0, 0), TravelOnce, 50.0f, {});
    EXPECT_TRUE(none.Update(*point, 10.0f));

    AnimateTraveling once(Vec2F(0, 0), TravelOnce, 50.0f, {Vec2F(100, 0)});
    // Two seconds cover the 100 units exactly and still return true; only the next call reports
    // the end.
    EXPECT_TRUE(once.Update(*point, 2.0f));
    EXPECT_FALSE(once.Update(*point, 1.0f));
    EXPECT_TRUE(once.IsFinished());
    // After Reset, the test puts the point back at the origin itself; one second then moves it 50
    // again.
    once.Reset();
    point->GetPlacement().Position = Vec2F(0, 0);
    EXPECT_TRUE(once.Update(*point, 1.0f));
    EXPECT_EQ(point->GetPlacement().Position, Vec2F(50, 0));
}

} // namespace
} // namespace vux
