// The landmark's order button and marks, its blinking animation, and the hurricane and ruin drawers with their
// effects and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/testing/DataFixture.h"
#include "core/testing/RandomStateGuard.h"
#include "display/testing/ClockDriver.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/landmarks/DecadeBuildingAnimationDrawer.h"
#include "game/cityview/landmarks/DecadeBuildingDrawer.h"
#include "game/cityview/landmarks/DisasterDrawerController.h"
#include "game/cityview/landmarks/HurricaneDrawer.h"
#include "game/cityview/landmarks/RuinDrawer.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/cityview/testing/SoundKinds.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/testing/ModelFixtureData.h"
#include "model/work/PlayActor.h"

namespace Tidewell {
namespace {

// The clock advances by this many seconds on each Frame(), so 20 frames make one second of play
// and 0.4 s of particle life is 8 frames.
constexpr float kStep = 0.05f;

// "Storm" blows for ever with particles of 0.4 s; "Silent" never shows a particle and its emission ends after
// 0.5 s; "Dust" is one burst of short-lived particles.
constexpr const char* kEffects =
    "pyro 1\n"
    "emitter Storm\n rate 40\n life 0.4\nend\n"
    "emitter Silent\n rate 0\n duration 0.5\nend\n"
    "emitter Dust\n burst 5\n life 0.2\nend\n";

// Level 11, the first of the second decade, asks for the landmark of that decade (the fixture's "pier").
std::string LevelsWithLandmarkTodo() {
    // Each Start() reads this levels file, and the file gives level 11 a to-do list whose single
    // task asks for the decade building.
    std::string levels = CityCore::test::kLevelsXml;
    // The 26 characters are exactly "<LevelIndex>3</LevelIndex>", and that tag is swapped for
    // level 11 plus its to-do list. If the fixture lacks the tag, find returns npos and
    // std::string::replace throws std::out_of_range, so the fixture fails loudly rather than
    // keeping level 3.
    levels.replace(levels.find("<LevelIndex>3</LevelIndex>"), 26,
                   "<LevelIndex>11</LevelIndex><TodoList><Task><Id>D1</Id>"
                   "<TaskScript>1 decadebuilding</TaskScript></Task></TodoList>");
    return levels;
}

// Both arguments are spliced into the XML unescaped. hurricaneEmitter names one of the emitters of
// kEffects, and landmarkParameters must be zero or more well-formed child elements of the pier
// animation's <Parameters>.
std::string CityLayout(const std::string& hurricaneEmitter, const std::string& landmarkParameters) {
    return "<City><BuildMarker><TImage>"
           "<Enabled><Source>gfx/tile</Source></Enabled><Disabled><Source>gfx/tile</Source></Disabled>"
           "<Nearby><Source>gfx/tile</Source></Nearby></TImage></BuildMarker>"
           "<Sounds><TTavoSound><BuildingComplete><Start>complete</Start></BuildingComplete></TTavoSound></Sounds>"
           "<OverlayObjects>"
           "<TImage><PlannedDecade><Source>gfx/mark</Source></PlannedDecade></TImage>"
           "<TSpriteAni>"
           "<PlannedCheckMark><Source>gfx/mark</Source></PlannedCheckMark>"
           "<PlannedDecade_Disappear><Source>gfx/gone</Source><Frames>2</Frames><FrameRate>10</FrameRate>"
           "<Loop>false</Loop></PlannedDecade_Disappear>"
           "</TSpriteAni>"
           "<TButton><DecadeBuilding><Source>gfx/btn</Source></DecadeBuilding></TButton>"
           "</OverlayObjects>"
           "<Disaster><Objects>"
           "<TImage>"
           "<DestroyedSmall><Source>gfx/ruin</Source><Frames>6</Frames></DestroyedSmall>"
           "<DestroyedMedium><Source>gfx/ruin</Source><Frames>6</Frames></DestroyedMedium>"
           "<DestroyedBig><Source>gfx/ruin</Source><Frames>6</Frames></DestroyedBig>"
           "<DestroyedGreen><Source>gfx/ruin</Source><Frames>6</Frames></DestroyedGreen>"
           "<DestroyedBig2x2><Source>gfx/ruin</Source><Frames>6</Frames></DestroyedBig2x2>"
           "</TImage><TParticleEmitter>"
           "<Hurricane><Source>project/Effects/sky.pyro</Source><EmitterName>" +
           hurricaneEmitter +
           "</EmitterName></Hurricane>"
           "<Demolish><Source>project/Effects/sky.pyro</Source><EmitterName>Dust</EmitterName></Demolish>"
           "</TParticleEmitter><TTavoSound>"
           "<Demolish><Start>ruin_bang</Start></Demolish>"
           "<HurricaneWarning><Start>warning</Start><Stop>warning_stop</Stop></HurricaneWarning>"
           "<HurricaneSound><Start>storm</Start><Stop>storm_stop</Stop></HurricaneSound>"
           "</TTavoSound></Objects></Disaster>"
           "<DecadeBuildingAnimation><TSpriteAni><pier><Source>gfx/glow</Source><Parameters>" +
           landmarkParameters + "</Parameters></pier></TSpriteAni></DecadeBuildingAnimation></City>";
}

// Counts the re-sort requests of one drawer.
class ChangeCounter : public CityCore::MapItemDrawerEventSink {
public:
    // Each notification bumps the count, whichever drawer sends it. The hurricane test reads it
    // cumulatively across its cases.
    void ItemDrawerChanged(CityCore::MapItemDrawer* /*drawer*/) override { ++count; }
    int count = 0;
};

class LandmarkDrawersTest : public test::CityViewTest {
protected:
    // The files are written before any Start(). The default layout uses the endless "Storm"
    // emitter and no landmark parameters. Seeding after m_random has already been built lets the
    // guard capture the generator as it was before the test, while the random on/off times drawn
    // here stay the same on every run.
    LandmarkDrawersTest() {
        WriteXml("levels.xml", LevelsWithLandmarkTodo());
        m_program.Write("data/project/Effects/sky.pyro", kEffects);
        WritePicture("gfx/mark", 12, 12);
        WritePicture("gfx/gone", 24, 12);
        WritePicture("gfx/ruin", 96, 20);
        WritePicture("gfx/glow", 16, 16);
        WriteLayout("Storm", "");
        vux::SeedRand(11);
    }

    // The controller was built on the map drawer, and the map drawer on the context, so the
    // references are dropped in that order. They go before the clock driver that feeds the
    // screen's clock.
    ~LandmarkDrawersTest() override {
        m_controller = nullptr;
        m_map = nullptr;
        m_context = nullptr;
        m_clock.reset();
    }

    // A layout only matters if it is written before Start(). That is why the time-range and sound
    // cases write theirs first.
    void WriteLayout(const std::string& hurricaneEmitter, const std::string& landmarkParameters) {
        WriteCityLayout(CityLayout(hurricaneEmitter, landmarkParameters));
    }

    // The city screen active, a map drawer of our own and a clock that runs on.
    void Start() {
        // The previous controller and clock driver are dropped first. This lets a test call
        // Start() once per case without the old ones living on beside the new map drawer and
        // context.
        m_controller = nullptr;
        m_clock.reset();
        CityScreen().SetActive(true);
        // Each Step() of the driver moves the city screen's clock forward by kStep seconds.
        m_clock = std::make_unique<vux::test::ClockDriver>(CityScreen().GetClock(), kStep);
        // The context and map drawer are new on every call. Drawers from an earlier case stay with
        // the old map drawer and are not counted by DrawerCount() or DrawersOf().
        m_context = new CityCore::MapDrawingContext(&CityScreen(), &City().GetGroundMap()->GetGrid());
        m_map = new CityCore::MapDrawer(m_context.Get());
        DrawersContext();
        // Sound events gathered while the screen and drawers were set up are discarded, so each
        // expectation sees only what came after Start().
        vux::test::FakeTavoApi::TakeEvents();
    }

    // One frame is a clock step followed by a map drawer update. The update is where drawers react
    // to the new time and where finished ones leave the map.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_clock->Step();
            m_map->Update();
        }
    }

    // Sums the drawers over every layer. The hurricane tests use it to see when the map drawer has
    // let go of a drawer that nothing else holds.
    std::size_t DrawerCount() const {
        std::size_t count = 0;
        for (int layer = 0; layer < CityCore::kMapLayerCount; ++layer)
            count += m_map->GetLayer(static_cast<CityCore::MapLayer>(layer)).size();
        return count;
    }

    // Walks the layers from 0 up and keeps the drawers whose dynamic type is T. The result is
    // therefore in layer order and then in the order within each layer.
    template <class T>
    std::vector<T*> DrawersOf() const {
        std::vector<T*> found;
        for (int layer = 0; layer < CityCore::kMapLayerCount; ++layer)
            for (const auto& drawer : m_map->GetLayer(static_cast<CityCore::MapLayer>(layer)))
                if (auto* typed = dynamic_cast<T*>(drawer.Get())) found.push_back(typed);
        return found;
    }

    // Decade 2 is the decade whose first level, 11, carries the landmark to-do in
    // LevelsWithLandmarkTodo().
    vux::RefCounterPtr<CityCore::DecadeBuilding> Landmark() { return City().GetBuildingOffice()->GetDecadeBuilding(2); }

    // The returned reference keeps the drawer alive even after the map drawer removes it.
    vux::RefCounterPtr<DecadeBuildingDrawer> MakeDecadeDrawer() {
        vux::RefCounterPtr<DecadeBuildingDrawer> drawer(new DecadeBuildingDrawer(m_context.Get(), &DrawersContext()));
        m_map->AddItemDrawer(drawer.Get());
        return drawer;
    }

    // How many sprites a drawer shows in a plain and in a full pass.
    static std::pair<std::size_t, std::size_t> SpritesDrawn(CityCore::MapItemDrawer& drawer) {
        vux::test::SpriteDrawRecorder plain;
        drawer.Draw(true);
        const std::size_t plainCount = plain.Count();
        vux::test::SpriteDrawRecorder full;
        drawer.Draw(false);
        return {plainCount, full.Count()};
    }

    // The disaster objects from the controller's own path; the hurricane drawers take their effect
    // and sounds from this list.
    vux::RefCounterPtr<vux::TObjectList> DisasterObjects() {
        return vux::RefCounterPtr<vux::TObjectList>(vux::TObjectList::LoadFromResource(
            DisasterDrawerController::kObjectsPath, &CityScreen(), vux::LoadProgress()));
    }

    // FindInfo fills info only on a match; the test relies on the fixture's building data having a
    // "cottage".
    vux::RefCounterPtr<CityCore::Building> AddCottage(CityCore::IntPair cell) {
        vux::RefCounterPtr<CityCore::BuildingInfo> info;
        CityCore::BuildingInfoFactory::Instance().FindInfo(L"cottage", info);
        return City().GetCityModel()->AddBuilding(info, cell);
    }

    // The shared generator as the test found it, put back when it ends.
    vux::test::RandomStateGuard m_random;
    std::unique_ptr<vux::test::ClockDriver> m_clock;
    vux::RefCounterPtr<CityCore::MapDrawingContext> m_context;
    vux::RefCounterPtr<CityCore::MapDrawer> m_map;
    vux::RefCounterPtr<DisasterDrawerController> m_controller;
};

TEST_F(LandmarkDrawersTest, TheButtonShowsOnlyWhileTheLandmarkIsAskedForAndNoPartIsQueued) {
    Start();
    // Each step changes the running game on from the one before and makes a new drawer.
    struct Step {
        const char* name;
        std::function<void()> apply;
        bool button;
        bool marksShown;
    };
    // The steps build on one another, because each apply() changes the game left by the step
    // before. The order therefore matters: "queued" needs the level-11 to-do, and "done" needs the
    // queued task to clear.
    const Step steps[] = {
        {"no landmark to-do in level 1", [] {}, false, false},
        {"the to-do of level 11 open, nothing queued", [this] { City().ProceedToLevel(11); }, true, false},
        {"a part already queued", [this] { ASSERT_TRUE(City().GetActor()->AddDecadeBuildingTask(Landmark())); }, false,
         true},
        {"the to-do done",
         [this] {
             // Clearing the queued task and completing a part closes the to-do, so neither the
             // button nor the marks remain.
             City().GetActor()->ClearTasks();
             Landmark()->SetPartProgress(1.0f, City().GetClock()->GetCityTime());
         },
         false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply();
        // A fresh drawer per step, since what it shows is read from the game when it is built.
        const vux::RefCounterPtr<DecadeBuildingDrawer> drawer = MakeDecadeDrawer();
        EXPECT_EQ(drawer->GetButton() != nullptr, step.button);
        // The marks count as shown only when both the check mark and the planned image exist and
        // are enabled; one of them alone is not enough.
        const bool marks = drawer->GetCheckMark() != nullptr && drawer->GetCheckMark()->IsEnabled() &&
                           drawer->GetPlannedImage() != nullptr && drawer->GetPlannedImage()->IsEnabled();
        EXPECT_EQ(marks, step.marksShown);
        vux::RectI bounds;
        drawer->GetBounds(bounds);
        if (step.button || step.marksShown) {
            const CityCore::GroundTile& site = *Landmark()->GetSite();
            // The drawer covers a 4 × 3 cell area from the landmark's site tile. A site at (10,
            // 5), for example, gives the rectangle (10, 5, 14, 8).
            EXPECT_EQ(bounds, vux::RectI(site.X, site.Y, site.X + 4, site.Y + 3));
            const MapHit hit = GetDrawerMapHit(*drawer);
            EXPECT_EQ(hit.kind, MapHitKind::DecadeBuilding);
            EXPECT_EQ(hit.decadeBuilding, Landmark());
            // The button and the marks stand nowhere in the plain picture.
            const auto drawn = SpritesDrawn(*drawer);
            EXPECT_EQ(drawn.first, 0u);
            EXPECT_GT(drawn.second, 0u);
        } else {
            // With nothing to show, the bounds collapse to an empty rectangle at the origin and a
            // hit test finds nothing.
            EXPECT_EQ(bounds, vux::RectI(0, 0, 0, 0));
            EXPECT_EQ(GetDrawerMapHit(*drawer).kind, MapHitKind::Empty);
        }
        // Removed so that the next step's drawer is the only one of its kind on the map.
        m_map->RemoveItemDrawer(drawer.Get());
    }
}

TEST_F(LandmarkDrawersTest, DemolishModeShowsNeitherButtonNorMarks) {
    Start();
    City().ProceedToLevel(11);
    // The constructor flag gives a city in demolish mode. It takes over the running game's state,
    // including the level-11 to-do, so only the mode differs from the button case.
    const vux::RefCounterPtr<CityCore::PlayCity> demolish(new CityCore::PlayCity(true));
    demolish->CopyStateFrom(City());
    ASSERT_EQ(demolish->GetLevelIndex(), 11);
    const vux::RefCounterPtr<PlayCityContext> context(
        new PlayCityContext(&CityScreen(), &Manager(), demolish.Get(), vux::LoadProgress()));
    const vux::RefCounterPtr<CityCore::MapDrawingContext> drawing(
        new CityCore::MapDrawingContext(&CityScreen(), &demolish->GetGroundMap()->GetGrid()));
    const vux::RefCounterPtr<DecadeBuildingDrawer> drawer(new DecadeBuildingDrawer(drawing.Get(), context.Get()));
    EXPECT_EQ(drawer->GetButton(), nullptr);
    EXPECT_EQ(drawer->GetCheckMark(), nullptr);
    // The drawer is never added to the map, yet drawing it directly still shows no sprite in the
    // full pass.
    EXPECT_EQ(SpritesDrawn(*drawer).second, 0u);
}

TEST_F(LandmarkDrawersTest, AnAcceptedClickTurnsTheButtonIntoMarksAndARefusedOneKeepsIt) {
    Start();
    City().ProceedToLevel(11);
    const vux::RefCounterPtr<DecadeBuildingDrawer> drawer = MakeDecadeDrawer();
    ASSERT_NE(drawer->GetButton(), nullptr);

    // Without the money the running game refuses the part.
    City().GetBankAccount()->SetBalance(Landmark()->GetNextPartCost() - 1, nullptr);
    // The click's outcome is read only after a frame, once the drawer has updated.
    drawer->Click(drawer->GetButton());
    Frame();
    EXPECT_NE(drawer->GetButton(), nullptr);
    EXPECT_FALSE(drawer->GetCheckMark()->IsEnabled());
    EXPECT_FALSE(City().GetActor()->HasDecadeBuildingTask());

    // A thousand above the part's cost is enough for the part to be accepted and queued.
    City().GetBankAccount()->SetBalance(Landmark()->GetNextPartCost() + 1000, nullptr);
    drawer->Click(drawer->GetButton());
    Frame();
    EXPECT_EQ(drawer->GetButton(), nullptr);
    EXPECT_TRUE(City().GetActor()->HasDecadeBuildingTask());
    EXPECT_TRUE(drawer->GetCheckMark()->IsEnabled());
    EXPECT_TRUE(drawer->GetPlannedImage()->IsEnabled());
    EXPECT_FALSE(drawer->GetDisappear()->IsEnabled());

    // Once the part is under way the marks give way to the disappear animation, which plays once.
    Landmark()->SetPartProgress(0.2f, City().GetClock()->GetCityTime());
    Frame();
    EXPECT_FALSE(drawer->GetCheckMark()->IsEnabled());
    EXPECT_FALSE(drawer->GetPlannedImage()->IsEnabled());
    EXPECT_TRUE(drawer->GetDisappear()->IsEnabled());
    // The disappear animation has 2 frames at 10 frames a second and does not loop, so it lasts
    // 0.2 s, which is 4 frames of 0.05 s. Ten frames (0.5 s) leave it well finished.
    Frame(10);
    EXPECT_FALSE(drawer->GetDisappear()->IsEnabled());
    EXPECT_EQ(drawer->GetButton(), nullptr);
}

TEST_F(LandmarkDrawersTest, AOneFrameLandmarkBlinksWithItsOffFadeAndOnTimes) {
    // Steps of 0.25 s add up exactly: off 3 s, fade 1 s, on 2 s.
    WriteLayout("Storm", "<FadeTime>1</FadeTime><MinOnTime>2</MinOnTime><MinOffTime>3</MinOffTime>");
    Start();
    // Quarter-second steps fit the 3 s, 1 s and 2 s phases exactly, so alpha values can be
    // compared without rounding slack.
    m_clock->SetStep(0.25f);
    City().ProceedToLevel(11);
    const vux::RefCounterPtr<DecadeBuildingAnimationDrawer> drawer(
        new DecadeBuildingAnimationDrawer(Landmark().Get(), m_context.Get()));
    m_map->AddItemDrawer(drawer.Get());
    ASSERT_NE(drawer->GetSprite(), nullptr);
    EXPECT_EQ(drawer->GetSprite()->GetSprite()->GetPlacement().Position,
              vux::Vec2F(Landmark()->GetMapPoint().first, Landmark()->GetMapPoint().second));

    // An unfinished landmark neither blinks nor shows.
    Frame(20);
    // Twenty frames are 5 s, longer than the 3 s off time, yet the off time has not counted down.
    // An unfinished landmark keeps its timer at MinOffTime.
    EXPECT_EQ(drawer->GetOffLeft(), 3.0f);
    EXPECT_EQ(SpritesDrawn(*drawer).second, 0u);
    // The pier has five frames: four parts complete it.
    for (int part = 0; part < 4; ++part) Landmark()->SetPartProgress(1.0f, City().GetClock()->GetCityTime());
    ASSERT_TRUE(drawer->IsComplete());

    struct Sample {
        int step;
        float alpha;
    };
    // The step counts start at the completion above. Steps 0 to 12 are the 3 s off phase (alpha
    // 0). Then a 1 s fade over 4 steps raises alpha by 0.25 a step to 1.0 at step 16, and 2 s on
    // holds it to step 24. Fading back reaches 0 at step 28, and a new 3 s off lasts until step
    // 40, so step 41 starts the next fade at 0.25.
    const Sample samples[] = {{12, 0.0f},  {13, 0.25f}, {16, 1.0f}, {24, 1.0f},
                              {25, 0.75f}, {28, 0.0f},  {40, 0.0f}, {41, 0.25f}};
    int step = 0;
    for (const Sample& sample : samples) {
        // Advances only the difference from the previous sample, so the samples must be listed in
        // ascending step order.
        Frame(sample.step - step);
        step = sample.step;
        EXPECT_FLOAT_EQ(drawer->GetSprite()->GetSprite()->GetAlpha(), sample.alpha) << "after step " << step;
    }
    // The landmark's own animation also shows in the plain picture.
    const auto drawn = SpritesDrawn(*drawer);
    // Unlike the order button and marks, the blinking sprite is counted in the plain pass as well.
    EXPECT_EQ(drawn.first, 1u);
    EXPECT_EQ(drawn.second, 1u);
}

TEST_F(LandmarkDrawersTest, LandmarkTimeRangesArePutInOrder) {
    struct Case {
        const char* parameters;
        float minOn, maxOn, minOff, maxOff;
    };
    // Each range comes out with its smaller end first: 8 and 3 for the on time become 3 to 8, and
    // 9 and 4 for the off time become 4 to 9. Without any parameter, every time is 5 s.
    const Case cases[] = {
        {"", 5.0f, 5.0f, 5.0f, 5.0f},
        {"<MinOnTime>8</MinOnTime><MaxOnTime>3</MaxOnTime>", 3.0f, 8.0f, 3.0f, 3.0f},
        {"<MinOffTime>9</MinOffTime><MaxOffTime>4</MaxOffTime>", 5.0f, 5.0f, 4.0f, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        WriteLayout("Storm", c.parameters);
        // A fresh Start() per case, so that each drawer reads the layout written just before it.
        Start();
        const vux::RefCounterPtr<DecadeBuildingAnimationDrawer> drawer(
            new DecadeBuildingAnimationDrawer(Landmark().Get(), m_context.Get()));
        ASSERT_NE(drawer->GetSprite(), nullptr);
        EXPECT_EQ(drawer->GetMinOnTime(), c.minOn);
        EXPECT_EQ(drawer->GetMaxOnTime(), c.maxOn);
        EXPECT_EQ(drawer->GetMinOffTime(), c.minOff);
        EXPECT_EQ(drawer->GetMaxOffTime(), c.maxOff);
        // The first on and off times the drawer draws fall inside their ordered ranges.
        EXPECT_GE(drawer->GetOnLeft(), c.minOn);
        EXPECT_LE(drawer->GetOnLeft(), c.maxOn);
        EXPECT_GE(drawer->GetOffLeft(), c.minOff);
        EXPECT_LE(drawer->GetOffLeft(), c.maxOff);
        EXPECT_FLOAT_EQ(drawer->GetFadeSpeed(), 0.5f);
    }
}

TEST_F(LandmarkDrawersTest, AHurricaneEffectFollowsItsCellCentreAndReSortsOnACellChange) {
    Start();
    const vux::RefCounterPtr<vux::TObjectList> objects = DisasterObjects();
    const vux::RefCounterPtr<CityCore::Hurricane> hurricane(
        new CityCore::Hurricane(std::deque<CityCore::FloatPair>{{10.7f, 4.2f}, {14.7f, 4.2f}}));
    hurricane->SetSpeed(2.0f);
    const vux::RefCounterPtr<HurricaneDrawer> drawer(
        new HurricaneDrawer(hurricane.Get(), m_context.Get(), *objects, City().GetDisaster().Get()));
    ChangeCounter changes;
    // Added before the drawer joins the map, so any re-sort request from then on is counted.
    drawer->AddEventSink(&changes);
    m_map->AddItemDrawer(drawer.Get());
    const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();

    struct Case {
        float move;
        vux::RectI cells;
        float x, y;
        int changes;
    };
    // 0.1 s at 2 cells a second moves 0.2 cells: 10.7 → 10.9 stays in column 10, → 11.1 crosses into 11.
    const Case cases[] = {
        {0.0f, {10, 4, 11, 5}, 11.2f, 4.7f, 0},
        {0.1f, {10, 4, 11, 5}, 11.4f, 4.7f, 0},
        {0.1f, {11, 4, 12, 5}, 11.6f, 4.7f, 1},
    };
    for (const Case& c : cases) {
        hurricane->Move(c.move);
        Frame();
        vux::RectI bounds;
        drawer->GetBounds(bounds);
        EXPECT_EQ(bounds, c.cells);
        // The expected point is converted with the same grid as the map, so the check covers the
        // cell-to-world placement and not just the cell coordinates.
        const CityCore::MapPoint expected = grid.CellToPoint(c.x, c.y);
        const vux::Vec2F at = drawer->GetEmitter().GetEmitter()->GetPlacement().Position;
        EXPECT_NEAR(at.x, expected.x, 0.01f);
        EXPECT_NEAR(at.y, expected.y, 0.01f);
        EXPECT_EQ(changes.count, c.changes);
    }
    // The cell is found by rounding down, not toward zero, so -0.5 lands in column -1 and the
    // rectangle is (-1, 3, 0, 4).
    EXPECT_EQ(HurricaneDrawer::CellRectAt({-0.5f, 3.0f}), vux::RectI(-1, 3, 0, 4));
    // The counter is a local that goes away when the test ends, while the map drawer still holds
    // the drawer, so the sink is detached first.
    drawer->RemoveEventSink(&changes);
    // The effect and the storm's sound never show in the plain picture.
    vux::test::SpriteDrawRecorder recorder;
    drawer->Draw(true);
    EXPECT_EQ(recorder.Count(), 0u);
}

TEST_F(LandmarkDrawersTest, AHurricaneEndsWithItsSoundWhenItsParticlesHaveDiedOut) {
    struct Case {
        const char* emitter;
        // Frames after the hurricane is over until the drawer ends: the storm's particles live 0.4 s; an effect
        // that never showed a particle is over at once.
        int minFrames, maxFrames;
    };
    // The storm's particles live 0.4 s, which is 8 frames of 0.05 s. The range 7 to 10 leaves room
    // for when, within a frame, the last particle was emitted.
    const Case cases[] = {{"Storm", 7, 10}, {"Silent", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emitter);
        WriteLayout(c.emitter, "");
        Start();
        const vux::RefCounterPtr<vux::TObjectList> objects = DisasterObjects();
        const vux::RefCounterPtr<CityCore::Hurricane> hurricane(
            new CityCore::Hurricane(std::deque<CityCore::FloatPair>{{5.0f, 5.0f}, {9.0f, 5.0f}}));
        CityCore::Disaster& disaster = *City().GetDisaster();
        {
            const vux::RefCounterPtr<HurricaneDrawer> drawer(
                new HurricaneDrawer(hurricane.Get(), m_context.Get(), *objects, &disaster));
            m_map->AddItemDrawer(drawer.Get());
        }
        // Four frames are 0.2 s, still inside the silent effect's 0.5 s emission.
        Frame(4);
        // Both play the storm's sound: the silent effect counts as alive until its emission time is up.
        EXPECT_EQ(vux::test::FakeTavoApi::TakeEvents(), std::vector<std::string>{"storm"});

        // The event the disaster sends when a storm leaves the map. It tells the drawer to stop
        // emitting and wind down.
        disaster.FireEvent(&CityCore::DisasterEventSink::HurricaneRemoved, &disaster, hurricane.Get());
        int frames = 0;
        bool stopped = false;
        // The 100-frame cap turns a drawer that never ends into a failed expectation instead of an
        // endless loop.
        while (DrawerCount() > 0 && frames < 100) {
            Frame();
            ++frames;
            const std::vector<std::string> events = vux::test::FakeTavoApi::TakeEvents();
            // Once seen, the stop stays noted, so a stop sent in any frame before the drawer has
            // gone fails the check below.
            stopped = stopped || std::count(events.begin(), events.end(), "storm_stop") > 0;
            // The sound runs exactly as long as the drawer.
            if (DrawerCount() > 0) {
                EXPECT_FALSE(stopped) << frames;
            }
        }
        EXPECT_EQ(DrawerCount(), 0u);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_TRUE(stopped);
    }
}

TEST_F(LandmarkDrawersTest, RuinsShowTheirPictureByDyingProgressAndOnlyNewOnesRaiseDust) {
    Start();
    CityCore::Disaster& disaster = *City().GetDisaster();
    // A saved game with one ruin and one hurricane under way.
    const vux::RefCounterPtr<CityCore::Building> cottage = AddCottage({6, 6});
    const vux::RefCounterPtr<CityCore::Ruin> saved(new CityCore::Ruin(&City(), cottage));
    const vux::RefCounterPtr<CityCore::Hurricane> storm(
        new CityCore::Hurricane(std::deque<CityCore::FloatPair>{{1.0f, 1.0f}, {3.0f, 1.0f}}));
    // A disaster state with the hurricane already started and no ruins in progress; the saved ruin
    // and storm are added as children below.
    const vux::RefCounterPtr<vux::XmlNode> state =
        vux::test::ParseXml("<Disaster><HurricaneStarted>1</HurricaneStarted><InProgressRuins/></Disaster>");
    vux::RefCounterPtr<vux::XmlNode> node;
    state->AddChild(L"Ruins/Ruin", node);
    saved->Save(*node);
    state->AddChild(L"Hurricanes/Hurricane", node);
    storm->Save(*node);
    // Loading fills the disaster's lists directly, without sending the added events that would
    // make ruins raise dust.
    disaster.Load(*state);
    ASSERT_EQ(disaster.GetRuins().size(), 1u);

    // Built after the load, the controller makes one drawer for each ruin and storm already there.
    // The restored ruin gets neither dust nor the bang.
    m_controller = new DisasterDrawerController(m_map.Get(), &DrawersContext());
    ASSERT_EQ(DrawersOf<RuinDrawer>().size(), 1u);
    EXPECT_EQ(DrawersOf<HurricaneDrawer>().size(), 1u);
    RuinDrawer& restored = *DrawersOf<RuinDrawer>().front();
    EXPECT_EQ(restored.GetEmitter(), nullptr);
    EXPECT_TRUE(vux::test::FakeTavoApi::TakeEvents().empty());
    // The cottage's 2 x 2 has a picture of its own; the shared one it stands for is the ruin's own name.
    EXPECT_EQ(disaster.GetRuins().front()->GetImageName(), L"DestroyedBig");
    // The drawer asks for a picture named after the ruin's image plus the size of the occupied
    // area. Because the layout has a DestroyedBig2x2 picture, that one is used in place of the
    // shared DestroyedBig.
    EXPECT_EQ(restored.GetPicture().GetName(), L"DestroyedBig2x2");

    // The picture's frame by dying progress, six frames.
    struct Case {
        float progress;
        float frame;
    };
    // Dying progress picks one of the six frames. 0.5 lands on frame 3, while 0.9 and 1.0 both
    // stay on the last frame, 5, so full progress never runs past the picture.
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 3.0f}, {0.9f, 5.0f}, {1.0f, 5.0f}};
    for (const Case& c : cases) {
        disaster.GetRuins().front()->DyingProgress = c.progress;
        Frame();
        EXPECT_FLOAT_EQ(restored.GetPicture().GetSprite()->GetFramePosition(), c.frame) << c.progress;
    }
    // Placed at the middle of its front edge.
    const CityCore::CellArea area = disaster.GetRuins().front()->GetOccupiedArea();
    // The foot point is the middle column of the area on its top row. An area from column 6 to 8
    // gives column 7.
    const CityCore::MapPoint foot =
        City().GetGroundMap()->GetGrid().CellToPoint(area.left + (area.right - area.left) / 2.0, area.top);
    EXPECT_EQ(restored.GetPicture().GetSprite()->GetPlacement().Position, vux::Vec2F(foot.x, foot.y));

    // Sounds from the cottage placements are discarded, so the check below sees only what the new
    // ruin sends.
    vux::test::FakeTavoApi::TakeEvents();
    // A ruin made during play raises dust and sounds the bang; the dust stays out of the plain picture.
    const vux::RefCounterPtr<CityCore::Ruin> fresh(new CityCore::Ruin(&City(), AddCottage({12, 6})));
    // The ruin-added event is what the controller answers with a new drawer, dust and the bang.
    // Merely constructing a Ruin does neither.
    disaster.FireEvent(&CityCore::DisasterEventSink::RuinAdded, &disaster, fresh.Get());
    EXPECT_EQ(vux::test::FakeTavoApi::TakeEvents(), std::vector<std::string>{"ruin_bang"});
    std::vector<RuinDrawer*> ruins = DrawersOf<RuinDrawer>();
    ASSERT_EQ(ruins.size(), 2u);
    // DrawersOf() orders drawers by where they sit on the map, not by when they came, so the new
    // one is found as the one that is not the restored one.
    RuinDrawer& dusty = *(ruins[0] == &restored ? ruins[1] : ruins[0]);
    ASSERT_NE(dusty.GetEmitter(), nullptr);
    Frame();
    const auto drawn = SpritesDrawn(dusty);
    // Of the dusty ruin, only its picture is counted in the plain pass; the dust emitter is left
    // out.
    EXPECT_EQ(drawn.first, 1u);

    // Removed ruins end their drawers.
    disaster.FireEvent(&CityCore::DisasterEventSink::RuinRemoved, &disaster, fresh.Get());
    Frame();
    EXPECT_EQ(DrawersOf<RuinDrawer>().size(), 1u);
}

TEST_F(LandmarkDrawersTest, TheWarningSoundsOnceWhileTheScreenIsActive) {
    Start();
    CityCore::Disaster& disaster = *City().GetDisaster();
    m_controller = new DisasterDrawerController(m_map.Get(), &DrawersContext());
    // An announcement while the screen is inactive sends no warning.
    CityScreen().SetActive(false);
    disaster.FireEvent(&CityCore::DisasterEventSink::HurricaneAnnounced, &disaster);
    EXPECT_TRUE(vux::test::FakeTavoApi::TakeEvents().empty());
    CityScreen().SetActive(true);
    // Events from reactivating the screen are discarded before the announcements are counted.
    vux::test::FakeTavoApi::TakeEvents();
    disaster.FireEvent(&CityCore::DisasterEventSink::HurricaneAnnounced, &disaster);
    // A second announcement right after the first adds no second warning.
    disaster.FireEvent(&CityCore::DisasterEventSink::HurricaneAnnounced, &disaster);
    EXPECT_EQ(vux::test::FakeTavoApi::TakeEvents(), std::vector<std::string>{"warning"});
}

// ---------------------------------------------------------------------------------------------------------------
// The storm's sound, asked for by every frame's update: one start per storm, with or without stop events
// ---------------------------------------------------------------------------------------------------------------

class HurricaneSoundTest : public LandmarkDrawersTest, public test::SoundKindParam {
protected:
    HurricaneSoundTest() {
        // This must match the fixture's sound element character for character. Otherwise find
        // returns npos, replace throws, and the test never runs with the parameter's sound.
        const std::string fixtureSound = "<HurricaneSound><Start>storm</Start><Stop>storm_stop</Stop></HurricaneSound>";
        std::string layout = CityLayout("Storm", "");
        layout.replace(layout.find(fixtureSound), fixtureSound.size(),
                       test::SoundXml("HurricaneSound", "storm", GetParam()));
        WriteCityLayout(layout);
    }
};

TEST_P(HurricaneSoundTest, EachStormStartsItsSoundOnceWhileItsEffectLives) {
    Start();
    const vux::RefCounterPtr<vux::TObjectList> objects = DisasterObjects();
    CityCore::Disaster& disaster = *City().GetDisaster();
    vux::RefCounterPtr<CityCore::Hurricane> hurricane;
    // Each call makes a new storm and a drawer held only by the map drawer. The previous storm's
    // drawer has already ended in "over".
    const auto storm = [&] {
        hurricane = new CityCore::Hurricane(std::deque<CityCore::FloatPair>{{5.0f, 5.0f}, {9.0f, 5.0f}});
        const vux::RefCounterPtr<HurricaneDrawer> drawer(
            new HurricaneDrawer(hurricane.Get(), m_context.Get(), *objects, &disaster));
        m_map->AddItemDrawer(drawer.Get());
    };
    // The hurricane over: its particles die out (0.4 s) and the drawer ends.
    const auto over = [&] {
        disaster.FireEvent(&CityCore::DisasterEventSink::HurricaneRemoved, &disaster, hurricane.Get());
        for (int frames = 0; frames < 100 && DrawerCount() > 0; ++frames) Frame();
        EXPECT_EQ(DrawerCount(), 0u) << "the drawer ended";
    };
    // Each step (then `frames` frames of 0.05 s) and the starts and stops it sends; `restarts` and `stops` are sent
    // only with stop events.
    struct Step {
        const char* what;
        std::function<void()> act;
        int frames;
        int starts, restarts, stops;
    };
    // The steps run in order on one game. Hiding the screen stops the sound, and showing it again
    // starts it anew, but only where stop events exist. Each storm starts its sound once however
    // long it blows, and a calm spell between storms sends nothing.
    const Step steps[] = {
        {"a storm blows for a second", storm, 20, 1, 0, 0},
        {"the city screen away", [this] { CityScreen().SetActive(false); }, 5, 0, 0, 1},
        {"the city screen back", [this] { CityScreen().SetActive(true); }, 20, 0, 1, 0},
        {"the storm over", over, 0, 0, 0, 1},
        {"nothing blows", [] {}, 10, 0, 0, 0},
        {"another storm blows for a second", storm, 20, 1, 0, 0},
        {"that storm over", over, 0, 0, 0, 1},
    };
    for (const Step& step : steps) {
        step.act();
        Frame(step.frames);
        const std::vector<std::string> events = vux::test::FakeTavoApi::TakeEvents();
        // Without stop events, a returning screen does not start the sound again, so only the
        // per-storm starts are expected.
        EXPECT_EQ(test::Count(events, "storm"), step.starts + (HasStopEvents() ? step.restarts : 0)) << step.what;
        EXPECT_EQ(test::Count(events, "storm_stop"), HasStopEvents() ? step.stops : 0) << step.what;
    }
}

// Runs the suite once for each sound kind, naming each run after its kind.
INSTANTIATE_TEST_SUITE_P(Kinds, HurricaneSoundTest, test::BothSoundKinds(), test::KindName);

} // namespace
} // namespace Tidewell
