// Clouds in the level's wind and the seagull's flights: fixed seeds, exact axis winds, the appear delay, level starts,
// the pause and the plain picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Random.h"
#include "core/testing/RandomStateGuard.h"
#include "display/testing/ClockDriver.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "game/cityview/sky/CloudsDrawer.h"
#include "game/cityview/sky/SeagullDrawer.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "model/map/GroundMap.h"

namespace Tidewell {
namespace {

// Seconds the clock driver adds per frame; a cloud at 1000 units a second moves 1000 × 0.05 = 50
// units each frame.
constexpr float kStep = 0.05f;
// Matches the cloud picture written below; new clouds enter half of this size outside the map.
constexpr float kCloudWidth = 128.0f;
constexpr float kCloudHeight = 64.0f;

// A seed after which the shared generator's draw number `index` (from 1) gives `value`.
std::uint32_t SeedForDraw(int index, int value) {
    // Tries seeds 1, 2, 3, … with a fresh generator, replaying `index` draws each time, and
    // returns the first seed whose last draw equals `value`. The search has no upper bound, so it
    // returns only once such a seed is found.
    for (std::uint32_t seed = 1;; ++seed) {
        vux::Random random(seed);
        int drawn = -1;
        for (int i = 0; i < index; ++i) drawn = random.Next();
        if (drawn == value) return seed;
    }
}

class SkyDrawersTest : public test::CityViewTest {
protected:
    // One cloud type with exactly three clouds, speed 1000 and height 300, and a seagull with min
    // speed 400 and an appear delay between 0.5 and 2 seconds. Seeding with 5 makes every draw the
    // drawers take from the shared generator repeat from run to run.
    SkyDrawersTest() {
        WritePicture("gfx/cloud", static_cast<int>(kCloudWidth), static_cast<int>(kCloudHeight));
        WritePicture("gfx/shadow", static_cast<int>(kCloudWidth), static_cast<int>(kCloudHeight));
        WritePicture("gfx/gull", 64, 16);
        WriteSky(CloudType("Puffy",
                           "<MinClouds>3</MinClouds><MaxClouds>3</MaxClouds>"
                           "<MinSpeed>1000</MinSpeed><MaxSpeed>1000</MaxSpeed>"
                           "<MinHeight>300</MinHeight><MaxHeight>300</MaxHeight>"),
                 "<AngleChangeSpeed>0</AngleChangeSpeed><MinSpeed>400</MinSpeed>"
                 "<MinAppearDelay>0.5</MinAppearDelay><MaxAppearDelay>2</MaxAppearDelay>");
        vux::SeedRand(5);
    }

    // Releases the seagull and clouds before the context they were built with, and the clock last,
    // all before the base fixture is torn down.
    ~SkyDrawersTest() override {
        m_seagull = nullptr;
        m_clouds = nullptr;
        m_context = nullptr;
        m_clock.reset();
    }

    // Builds one cloud type's node as <name><TImage>pictures</TImage>keys</name>; by default its
    // pictures are the body and the shadow.
    static std::string CloudType(const std::string& name, const std::string& keys,
                                 const std::string& pictures =
                                     "<CloudBody><Source>gfx/cloud</Source></CloudBody>"
                                     "<ClodShadow><Source>gfx/shadow</Source></ClodShadow>") {
        return "<" + name + "><TImage>" + pictures + "</TImage>" + keys + "</" + name + ">";
    }

    // The clouds' types and the seagull's keys; the seagull's node is left out for a null `seagullKeys`.
    void WriteSky(const std::string& cloudTypes, const char* seagullKeys, const char* appearDelay = "1") {
        // CloudAppearDelay and the cloud types go into the Clouds node; the build marker, sounds
        // and overlay nodes are the rest of a loadable city layout.
        std::string city =
            "<City><BuildMarker><TImage>"
            "<Enabled><Source>gfx/tile</Source></Enabled><Disabled><Source>gfx/tile</Source></Disabled>"
            "<Nearby><Source>gfx/tile</Source></Nearby></TImage></BuildMarker>"
            "<Sounds><TTavoSound><BuildingComplete><Start>c</Start></BuildingComplete></TTavoSound>"
            "</Sounds><OverlayObjects/>"
            "<Clouds><CloudAppearDelay>" +
            std::string(appearDelay) + "</CloudAppearDelay><Objects>" + cloudTypes + "</Objects></Clouds>";
        // A two-frame gull animation at 8 frames a second.
        if (seagullKeys != nullptr)
            city += std::string("<Seagull>") + seagullKeys +
                    "<TSpriteAni><Seagull><Source>gfx/gull</Source><Frames>2</Frames><FrameRate>8</FrameRate>"
                    "</Seagull></TSpriteAni></Seagull>";
        WriteCityLayout(city + "</City>");
    }

    // Drops any earlier clock and drawers first, so a second Start in one test rebuilds both from
    // the layout written last. The clouds are built before the seagull, so their constructors take
    // their draws from the shared generator in that order.
    void Start(bool seagull = true) {
        m_clock.reset();
        m_seagull = nullptr;
        m_clouds = nullptr;
        CityScreen().SetActive(true);
        m_clock = std::make_unique<vux::test::ClockDriver>(CityScreen().GetClock(), kStep);
        m_context = new CityCore::MapDrawingContext(&CityScreen(), &City().GetGroundMap()->GetGrid());
        m_clouds = new CloudsDrawer(&City(), m_context.Get(), vux::LoadProgress());
        if (seagull) m_seagull = new SeagullDrawer(&City(), m_context.Get(), vux::LoadProgress());
    }

    // Each frame steps the clock, then updates the clouds, then the gull if there is one; neither
    // may report that it has finished.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_clock->Step();
            bool finished = false;
            m_clouds->Update(finished);
            EXPECT_FALSE(finished);
            if (m_seagull) m_seagull->Update(finished);
            EXPECT_FALSE(finished);
        }
    }

    // A wind along an axis: the generator gives the angle's draw (the third, after the type's count and speed).
    void AxisWind(int angleDraw) {
        // Seeds the shared generator so its third draw is `angleDraw`, then restarts the level's
        // wind through LevelStarted.
        vux::SeedRand(SeedForDraw(3, angleDraw));
        m_clouds->LevelStarted(City().GetLevel().Get());
    }

    static vux::Vec2F Where(vux::TImage& picture) { return picture.GetSprite()->GetPlacement().Position; }

    const CloudsDrawer::CloudType& Type(std::size_t index = 0) const { return m_clouds->GetCloudTypes()[index]; }

    // Counts sprites in the plain pass (Draw(true)) and the full pass (Draw(false)). The plain
    // count is read before the full pass runs, and the second recorder counts only from its own
    // construction.
    static std::pair<std::size_t, std::size_t> SpritesDrawn(CityCore::MapItemDrawer& drawer) {
        vux::test::SpriteDrawRecorder plain;
        drawer.Draw(true);
        const std::size_t plainCount = plain.Count();
        vux::test::SpriteDrawRecorder full;
        drawer.Draw(false);
        return {plainCount, full.Count()};
    }

    // The shared generator as the test found it, put back when it ends.
    vux::test::RandomStateGuard m_random;
    // Owns the clock driver; reset before a new one is made for the same clock.
    std::unique_ptr<vux::test::ClockDriver> m_clock;
    vux::RefCounterPtr<CityCore::MapDrawingContext> m_context;
    vux::RefCounterPtr<CloudsDrawer> m_clouds;
    // Null after Start(false), which Frame checks.
    vux::RefCounterPtr<SeagullDrawer> m_seagull;
};

TEST_F(SkyDrawersTest, AnAxisWindMovesCloudsExactlyAlongItAndNewOnesEnterHalfAPictureOutside) {
    Start(false);
    const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();
    // Map size as floats, used for the entry borders of the west and north winds.
    const auto width = static_cast<float>(grid.MapWidth);
    const auto height = static_cast<float>(grid.MapHeight);
    struct Case {
        const char* name;
        int angleDraw;
        vux::Vec2F direction;
    };
    // The angle is draw / 32768 of a full turn: 0, a quarter, a half and three quarters.
    const Case cases[] = {
        {"east", 0, {1.0f, 0.0f}},
        {"south", 8192, {0.0f, 1.0f}},
        {"west", 16384, {-1.0f, 0.0f}},
        {"north", 24576, {0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AxisWind(c.angleDraw);
        // An exact direction; an axis wind also has zero slope and zero intercept.
        ASSERT_EQ(m_clouds->GetDirection(), c.direction);
        EXPECT_EQ(m_clouds->GetSlope(), 0.0f);
        EXPECT_EQ(m_clouds->GetIntercept(), 0.0f);
        // Every body seen is held, so that a new cloud cannot take the address of one that left.
        std::set<vux::RefCounterPtr<vux::TImage>> seen;
        // The starting clouds are marked as seen, so only clouds created later count as entered.
        for (const CloudsDrawer::Cloud& cloud : Type().clouds) seen.insert(cloud.body);
        int entered = 0;
        // 1000 units a second cross the map within three seconds; every cloud that leaves is replaced.
        for (int frame = 0; frame < 80; ++frame) {
            // Positions before the step, keyed by body pointer, so each cloud can be matched to
            // where it was.
            std::vector<std::pair<const vux::TImage*, vux::Vec2F>> before;
            for (const CloudsDrawer::Cloud& cloud : Type().clouds)
                before.emplace_back(cloud.body.Get(), Where(*cloud.body));
            Frame();
            for (const CloudsDrawer::Cloud& cloud : Type().clouds) {
                const vux::Vec2F at = Where(*cloud.body);
                // The shadow keeps the body's position, 300 below in its translation.
                EXPECT_EQ(Where(*cloud.shadow), at);
                EXPECT_EQ(cloud.shadow->GetSprite()->GetPlacement().Translation.y, 300.0f);
                // A body not seen before is a new cloud. For the east wind its x must be −64, so
                // entry = −64 − (−64) = 0; for the west wind x = width + 64.
                if (seen.insert(cloud.body).second) {
                    ++entered;
                    // Half a picture outside the upwind border.
                    const float entry = c.direction.x > 0.0f   ? at.x - -kCloudWidth / 2.0f
                                        : c.direction.x < 0.0f ? at.x - (width + kCloudWidth / 2.0f)
                                        : c.direction.y > 0.0f ? at.y - -kCloudHeight / 2.0f
                                                               : at.y - (height + kCloudHeight / 2.0f);
                    EXPECT_EQ(entry, 0.0f);
                    continue;
                }
                // Finds the same cloud's position before the step; a new cloud has already been
                // handled above.
                for (const auto& [body, then] : before) {
                    if (body != cloud.body.Get()) continue;
                    // Across the wind not a fraction of a unit; along it the whole step.
                    EXPECT_EQ(c.direction.x == 0.0f ? at.x - then.x : at.y - then.y, 0.0f);
                    EXPECT_NEAR(std::fabs(at.x - then.x) + std::fabs(at.y - then.y), 1000.0f * kStep, 0.01f);
                }
            }
        }
        // 80 frames make 4 seconds, 4000 units at this speed, so every direction must have
        // replaced at least one cloud.
        EXPECT_GT(entered, 0);
    }
}

TEST_F(SkyDrawersTest, EachTypeGetsAtMostOneNewCloudPerDelayAndOneAsSoonAsItHasTooFew) {
    // "Few" always wants three; "Many" wants between one and eight.
    WriteSky(CloudType("Few",
                       "<MinClouds>3</MinClouds><MaxClouds>3</MaxClouds>"
                       "<MinSpeed>3000</MinSpeed><MaxSpeed>3000</MaxSpeed>") +
                 CloudType("Many",
                           "<MinClouds>1</MinClouds><MaxClouds>8</MaxClouds>"
                           "<MinSpeed>3000</MinSpeed><MaxSpeed>3000</MaxSpeed>"),
             nullptr, "0.5");
    // Clouds only: the seagull node was left out of the layout.
    Start(false);
    ASSERT_EQ(m_clouds->GetCloudTypes().size(), 2u);
    EXPECT_EQ(m_clouds->GetAppearDelay(), 0.5f);
    // Each type starts with exactly its drawn target count, which lies between its minimum and
    // maximum.
    for (std::size_t type = 0; type < 2; ++type) {
        EXPECT_GE(Type(type).targetCount, Type(type).minClouds);
        EXPECT_LE(Type(type).targetCount, Type(type).maxClouds);
        EXPECT_EQ(static_cast<int>(Type(type).clouds.size()), Type(type).targetCount);
    }
    // Held, as above.
    std::set<vux::RefCounterPtr<vux::TImage>> seen[2];
    std::vector<float> made[2];
    for (std::size_t type = 0; type < 2; ++type)
        for (const CloudsDrawer::Cloud& cloud : Type(type).clouds) seen[type].insert(cloud.body);
    float underMinSince = -1.0f;
    // 200 frames of 0.05 seconds make 10 seconds of wind at 3000 units a second.
    for (int frame = 1; frame <= 200; ++frame) {
        Frame();
        const float now = CityScreen().GetClock().Time;
        for (std::size_t type = 0; type < 2; ++type) {
            // Counts new bodies of one type in this frame; more than one would break the
            // one-per-delay rule.
            int fresh = 0;
            for (const CloudsDrawer::Cloud& cloud : Type(type).clouds)
                if (seen[type].insert(cloud.body).second) ++fresh;
            ASSERT_LE(fresh, 1) << "frame " << frame;
            if (fresh == 1) made[type].push_back(now);
        }
        // A type below its minimum gets its cloud in the first frame after the delay has run out.
        const CloudsDrawer::CloudType& few = Type(0);
        // While "Few" has fewer than three clouds, the time since its last appearance may not
        // exceed the 0.5 delay plus one step, with 1% slack: 0.5 + 0.0505.
        if (static_cast<int>(few.clouds.size()) < few.minClouds) {
            if (underMinSince < 0.0f) underMinSince = now;
            const float waited = now - few.lastAppear;
            EXPECT_LE(waited, 0.5f + kStep * 1.01f) << "frame " << frame;
        } else {
            underMinSince = -1.0f;
        }
    }
    for (std::size_t type = 0; type < 2; ++type) {
        SCOPED_TRACE(type);
        // Each type must have made at least three clouds, and consecutive creation times lie more
        // than the 0.5 delay apart.
        ASSERT_GE(made[type].size(), 3u);
        for (std::size_t i = 1; i < made[type].size(); ++i) EXPECT_GT(made[type][i] - made[type][i - 1], 0.5f);
    }
}

TEST_F(SkyDrawersTest, ALevelStartChangesTheWindAndSpeedsWithoutRemovingClouds) {
    Start(false);
    // Starts from an east wind so the change to south can be seen.
    AxisWind(0);
    const std::size_t before = Type().clouds.size();
    const vux::Vec2F first = Where(*Type().clouds.front().body);
    ASSERT_EQ(m_clouds->GetDirection(), vux::Vec2F(1.0f, 0.0f));
    // Through the running level's own event: a level start draws a new wind.
    vux::SeedRand(SeedForDraw(3, 8192));
    // The wind changes through the level's own LevelStarted event rather than a direct call.
    City().GetLevel()->FireEvent(&CityCore::LevelEventSink::LevelStarted, City().GetLevel().Get());
    EXPECT_EQ(m_clouds->GetDirection(), vux::Vec2F(0.0f, 1.0f));
    // The level start keeps the same clouds in the same places; only their wind changes.
    ASSERT_EQ(Type().clouds.size(), before);
    EXPECT_EQ(Where(*Type().clouds.front().body), first);
    Frame();
    // The same cloud now drifts south at once.
    EXPECT_EQ(Where(*Type().clouds.front().body).x, first.x);
    // One frame later the cloud has moved 50 units along y and none along x.
    EXPECT_NEAR(Where(*Type().clouds.front().body).y, first.y + 1000.0f * kStep, 0.01f);
}

TEST_F(SkyDrawersTest, NothingMovesOrComesWhilePaused) {
    // Four fast clouds, a 0.1 s cloud delay and a 0.1 s minimum gull delay, so that something
    // would change within the paused frames if time ran.
    WriteSky(CloudType("Puffy",
                       "<MinClouds>4</MinClouds><MaxClouds>4</MaxClouds>"
                       "<MinSpeed>3000</MinSpeed><MaxSpeed>3000</MaxSpeed>"),
             "<MinSpeed>400</MinSpeed><MinAppearDelay>0.1</MinAppearDelay>", "0.1");
    Start();
    // Wait for a gull in flight, then for one waiting.
    for (int frame = 0; frame < 200 && !m_seagull->IsFlying(); ++frame) Frame();
    ASSERT_TRUE(m_seagull->IsFlying());
    struct Snapshot {
        std::vector<vux::Vec2F> clouds;
        vux::Vec2F gull;
        float angle;
        float delay;
        // The defaulted comparison checks every cloud position, the gull's position, its angle and
        // its remaining delay exactly.
        bool operator==(const Snapshot&) const = default;
    };
    const auto snapshot = [this] {
        Snapshot s;
        for (const CloudsDrawer::Cloud& cloud : Type().clouds) s.clouds.push_back(Where(*cloud.body));
        s.gull = m_seagull->GetSeagull().GetSprite()->GetPlacement().Position;
        s.angle = m_seagull->GetAngle();
        s.delay = m_seagull->GetDelayLeft();
        return s;
    };
    // A step of zero advances no time; the normal step is put back afterwards.
    const auto paused = [this](int frames) {
        m_clock->SetStep(0.0f);
        Frame(frames);
        m_clock->SetStep(kStep);
    };
    Snapshot before = snapshot();
    paused(100);
    EXPECT_EQ(snapshot(), before);
    // Up to 400 frames, 20 seconds, for the flight to end, so the second check covers a gull whose
    // delay would otherwise count down.
    for (int frame = 0; frame < 400 && m_seagull->IsFlying(); ++frame) Frame();
    ASSERT_FALSE(m_seagull->IsFlying());
    before = snapshot();
    paused(100);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(m_seagull->IsFlying());
}

TEST_F(SkyDrawersTest, ADiagonalSeagullPassesTheMapCentreAndGoes) {
    const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();
    const float cx = static_cast<float>(grid.MapWidth) / 2.0f;
    const float cy = static_cast<float>(grid.MapHeight) / 2.0f;
    // Four seeds give four different flights; each Start rebuilds both drawers under the new seed.
    for (std::uint32_t seed : {3u, 17u, 29u, 101u}) {
        SCOPED_TRACE(seed);
        vux::SeedRand(seed);
        Start();
        for (int frame = 0; frame < 100 && !m_seagull->IsFlying(); ++frame) Frame();
        ASSERT_TRUE(m_seagull->IsFlying());
        EXPECT_GE(m_seagull->GetSpeed(), 400.0f);
        // 0.7 is the scale the ranges test below expects when neither scale key is given.
        EXPECT_EQ(m_seagull->GetSeagull().GetSprite()->GetRenderState().Scale, vux::Vec2F(0.7f, 0.7f));
        float closest = 1.0e9f;
        int frames = 0;
        // Samples the gull's distance to the map centre before each step, for at most 400 frames.
        for (; frames < 400 && m_seagull->IsFlying(); ++frames) {
            const vux::Vec2F at = m_seagull->GetSeagull().GetSprite()->GetPlacement().Position;
            closest = std::min(closest, std::hypot(at.x - cx, at.y - cy));
            // Drawn only in the full pass.
            const auto drawn = SpritesDrawn(*m_seagull);
            // The gull never shows in the plain pass and is one sprite in the full pass.
            EXPECT_EQ(drawn.first, 0u);
            EXPECT_EQ(drawn.second, 1u);
            Frame();
        }
        // It passes within one step of the centre, leaves and waits for its next flight.
        EXPECT_LE(closest, 400.0f * kStep);
        EXPECT_FALSE(m_seagull->IsFlying());
        // After landing, the next flight waits between MinAppearDelay 0.5 and MaxAppearDelay 2
        // seconds.
        EXPECT_GE(m_seagull->GetDelayLeft(), 0.5f);
        EXPECT_LE(m_seagull->GetDelayLeft(), 2.0f);
        EXPECT_EQ(SpritesDrawn(*m_seagull).second, 0u);
    }
}

TEST_F(SkyDrawersTest, NeitherCloudsNorTheirShadowsShowInThePlainPicture) {
    Start(false);
    const auto drawn = SpritesDrawn(*m_clouds);
    EXPECT_EQ(drawn.first, 0u);
    // Every cloud's shadow, then every cloud.
    EXPECT_EQ(drawn.second, 2 * Type().clouds.size());
    vux::test::SpriteDrawRecorder recorder;
    m_clouds->Draw(false);
    ASSERT_EQ(recorder.Draws().size(), 6u);
    // All shadows are drawn before any cloud body: draws 0 to 2 use the shadow texture, 3 to 5 the
    // cloud texture.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NE(recorder.Draws()[i].TextureName.find(i < 3 ? L"shadow" : L"cloud"), std::wstring::npos) << i;
    vux::RectI bounds;
    m_clouds->GetBounds(bounds);
    // The bounds stay empty, yet Intersects still reports a hit for a one-unit rectangle.
    EXPECT_EQ(bounds, vux::RectI(0, 0, 0, 0));
    EXPECT_TRUE(m_clouds->Intersects(vux::RectI(0, 0, 1, 1), vux::RectF(0.0f, 0.0f, 1.0f, 1.0f)));
}

TEST_F(SkyDrawersTest, SeagullRangesAndItsMissingLayout) {
    struct Case {
        const char* keys;
        float minScale, maxScale, minSpeed, maxSpeed;
    };
    // Defaults are 0.7 for scale and 10 for speed; when only the maximum is given, the minimum is
    // expected to equal it; a minimum above the maximum comes back with the two swapped.
    const Case cases[] = {
        {"", 0.7f, 0.7f, 10.0f, 10.0f},
        {"<MaxScale>1.5</MaxScale><MaxSpeed>30</MaxSpeed>", 1.5f, 1.5f, 30.0f, 30.0f},
        {"<MinScale>2</MinScale><MaxScale>1</MaxScale><MinSpeed>50</MinSpeed><MaxSpeed>20</MaxSpeed>", 1.0f, 2.0f,
         20.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        WriteSky("", c.keys);
        Start();
        EXPECT_EQ(m_seagull->GetMinScale(), c.minScale);
        EXPECT_EQ(m_seagull->GetMaxScale(), c.maxScale);
        EXPECT_EQ(m_seagull->GetMinSpeed(), c.minSpeed);
        EXPECT_EQ(m_seagull->GetMaxSpeed(), c.maxSpeed);
        EXPECT_FALSE(m_seagull->IsFlying());
        // An empty cloud type list loads with no types.
        EXPECT_TRUE(m_clouds->GetCloudTypes().empty());
    }
    WriteSky("", nullptr);
    // Without the Seagull node, building a seagull drawer must throw; m_context is the one made by
    // the last Start in the loop.
    EXPECT_THROW(vux::RefCounterPtr<SeagullDrawer>(new SeagullDrawer(&City(), m_context.Get(), vux::LoadProgress())),
                 vux::Exception);
}

} // namespace
} // namespace Tidewell
