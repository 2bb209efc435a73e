// The heroine's drawer: whirls into and out of work, the whirl protocol with her model, the idle routine by the clock,
// hiding, her cells among the buildings and the purging of her effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "display/testing/ClockDriver.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/heroine/GirlDrawer.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/cityview/testing/SoundKinds.h"
#include "model/map/GroundMap.h"
#include "model/work/PlayActor.h"

namespace Tidewell {
namespace {

constexpr float kStep = 0.05f;

// A building stand-in in the heroine's layer, on one cell.
class CellDrawer : public CityCore::MapItemDrawer {
public:
    CellDrawer(CityCore::MapDrawingContext* context, vux::RectI cells) : MapItemDrawer(context), m_cells(cells) {}
    CityCore::MapLayer GetLayer() override { return CityCore::MapLayer::Objects; }
    void GetBounds(vux::RectI& bounds) override { bounds = m_cells; }
    void Update(bool& /*finished*/) override {}
    void Draw(bool /*plain*/) override {}

private:
    vux::RectI m_cells;
};

class GirlDrawerTest : public test::CityViewTest {
protected:
    // `heroineXml`: her own "<ActorGirl>" layout in place of the fixture's.
    explicit GirlDrawerTest(const std::string& heroineXml = "") {
        WriteCityLayout(std::string("<City><BuildMarker><TImage>"
                                    "<Enabled><Source>gfx/tile</Source></Enabled>"
                                    "<Disabled><Source>gfx/tile</Source></Disabled>"
                                    "<Nearby><Source>gfx/tile</Source></Nearby>"
                                    "</TImage></BuildMarker><OverlayObjects/>") +
                        heroineXml + "</City>");
        vux::SeedRand(7);
    }

    ~GirlDrawerTest() override {
        m_drawer = nullptr;
        m_map = nullptr;
        m_context = nullptr;
        m_clock.reset();
    }

    // The city screen active, a map drawer holding the heroine's two drawers, and a clock that runs on.
    void Start() {
        CityScreen().SetActive(true);
        m_clock = std::make_unique<vux::test::ClockDriver>(CityScreen().GetClock(), kStep);
        m_context = new CityCore::MapDrawingContext(&CityScreen(), &City().GetGroundMap()->GetGrid());
        m_map = new CityCore::MapDrawer(m_context.Get());
        Girl().Position = {10.0f, 10.0f};
        MakeDrawer();
        vux::test::FakeTavoApi::TakeEvents();
    }

    void MakeDrawer() {
        m_drawer = new GirlDrawer(m_context.Get(), &Girl(), vux::LoadProgress());
        m_map->AddItemDrawer(m_drawer.Get());
        m_map->AddItemDrawer(&m_drawer->GetExtraDrawer());
    }

    void DropDrawer() {
        m_map->RemoveItemDrawer(&m_drawer->GetExtraDrawer());
        m_map->RemoveItemDrawer(m_drawer.Get());
        m_drawer = nullptr;
    }

    CityCore::ActorGirl& Girl() { return *City().GetActor()->GetGirl(); }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_clock->Step();
            m_map->Update();
        }
    }

    std::wstring ClipName() const {
        vux::TSpriteAni* sprite = m_drawer->GetCurrentSprite();
        return sprite != nullptr ? sprite->GetName() : L"";
    }

    // The clips shown, each once in a row, frame by frame until the whirl has handed her the new state.
    std::vector<std::wstring> PlayWhirl() {
        std::vector<std::wstring> shown;
        for (int frame = 0; frame < 100 && Girl().IsWirlRunning(); ++frame) {
            Frame();
            if (Girl().IsWirlRunning() && (shown.empty() || shown.back() != ClipName())) shown.push_back(ClipName());
        }
        return shown;
    }

    std::unique_ptr<vux::test::ClockDriver> m_clock;
    vux::RefCounterPtr<CityCore::MapDrawingContext> m_context;
    vux::RefCounterPtr<CityCore::MapDrawer> m_map;
    vux::RefCounterPtr<GirlDrawer> m_drawer;
};

TEST_F(GirlDrawerTest, WhirlsIntoAndOutOfWorkThroughTheModel) {
    Start();
    EXPECT_EQ(Girl().GetWirlHandler(), m_drawer.Get());
    Girl().State = CityCore::StateRunEast;
    Frame();
    EXPECT_EQ(ClipName(), L"RunEast");

    struct Case {
        CityCore::ActorState target;
        std::vector<std::wstring> phases;
    };
    for (const Case& c :
         {Case{CityCore::StatePaint, {L"Whirl", L"PaintEnter"}}, Case{CityCore::StateIdle, {L"PaintExit", L"Whirl"}},
          Case{CityCore::StateBuild, {L"Whirl", L"BuildEnter"}}}) {
        EXPECT_FALSE(Girl().SetAction(c.target)) << "the drawer animates the change";
        EXPECT_TRUE(Girl().IsWirlRunning());
        EXPECT_EQ(PlayWhirl(), c.phases) << c.target;
        EXPECT_EQ(Girl().State, c.target) << "the whirl's end hands her the state";
        EXPECT_EQ(m_drawer->GetWhirlAnimator(), nullptr);
        // Later frames play the state itself: no second whirl end comes.
        Frame(3);
        EXPECT_EQ(Girl().State, c.target);
        EXPECT_FALSE(Girl().IsWirlRunning());
    }
    EXPECT_TRUE(ClipName() == L"BuildLoop1") << "Build has one loop";
}

TEST_F(GirlDrawerTest, ADrawerMadeOrDroppedMidWhirlKeepsTheProtocol) {
    Start();
    Girl().State = CityCore::StateRunEast;
    Frame();
    Girl().SetAction(CityCore::StatePaint);
    Frame();
    DropDrawer();
    EXPECT_EQ(Girl().GetWirlHandler(), nullptr);
    EXPECT_FALSE(Girl().IsWirlRunning());
    EXPECT_EQ(Girl().State, CityCore::StatePaint) << "a dropped drawer's whirl ends in the pending state";

    // Without a handler the change is at once; a drawer made while she whirls takes the whirl over.
    Girl().SetAction(CityCore::StateIdle);
    EXPECT_EQ(Girl().State, CityCore::StateIdle);
    struct Holder : CityCore::ActorGirlWirlHandler {
        void StartWirl(CityCore::ActorState) override {}
        void CancelWirl() override {}
    } holder;
    Girl().SetWirlHandler(&holder);
    Girl().SetAction(CityCore::StateRepair);
    Girl().SetWirlHandler(nullptr); // the holder goes: she takes Repair
    Girl().SetWirlHandler(&holder);
    Girl().SetAction(CityCore::StateIdle);
    ASSERT_TRUE(Girl().IsWirlRunning());
    MakeDrawer();
    ASSERT_NE(m_drawer->GetWhirlAnimator(), nullptr) << "the whirl is taken over at once";
    EXPECT_EQ(PlayWhirl(), (std::vector<std::wstring>{L"RepairExit", L"Whirl"}));
    EXPECT_EQ(Girl().State, CityCore::StateIdle);
}

TEST_F(GirlDrawerTest, TheIdleRoutineFollowsTheStandAndMoveTimes) {
    Start();
    Frame();
    GirlIdleAnimator* idle = m_drawer->GetIdleAnimator();
    ASSERT_NE(idle, nullptr);
    idle->Start(1);
    EXPECT_FLOAT_EQ(idle->StandTime, 2.0f);
    EXPECT_FLOAT_EQ(idle->MoveTime, 1.0f);

    // Seconds after the start and the clip shown then: she stands 2 s on the entry's first frame, plays the entry
    // (0.2 s), the loop for 1 s (wrapping round its four frames) and the exit (0.2 s).
    struct Case {
        float at;
        const wchar_t* clip;
    };
    const float start = CityScreen().GetClock().Time;
    for (const Case& c :
         {Case{1.0f, L"IdleSwingEnter"}, Case{1.96f, L"IdleSwingEnter"}, Case{2.12f, L"IdleSwingEnter"},
          Case{2.5f, L"IdleSwingLoop1"}, Case{3.16f, L"IdleSwingLoop1"}, Case{3.3f, L"IdleSwingExit"}}) {
        while (CityScreen().GetClock().Time - start < c.at) Frame();
        EXPECT_EQ(ClipName(), c.clip) << c.at;
        if (c.at < 2.0f) {
            EXPECT_EQ(m_drawer->GetCurrentSprite()->GetSprite()->GetFrameIndex(), 0) << "standing";
        }
    }
    Frame(3);
    EXPECT_EQ(ClipName().substr(ClipName().size() - 5), L"Enter") << "the next set starts by standing";

    // The tutorial's wave: stand 0, move for the wave time.
    idle->Start(0);
    idle->StandTime = 0.0f;
    idle->MoveTime = 3.0f;
    Frame();
    EXPECT_EQ(ClipName(), L"IdleWaveEnter");
    Frame(10);
    EXPECT_EQ(ClipName(), L"IdleWaveLoop1");
    Frame(50);
    EXPECT_EQ(ClipName(), L"IdleWaveLoop1") << "3 s of waving";
    Frame(5);
    EXPECT_EQ(ClipName(), L"IdleWaveExit");
}

TEST_F(GirlDrawerTest, ShownSheIsInEveryPictureHiddenInNoneAndHerFootstepsStop) {
    Start();
    Frame();
    // Shown, she is in the full picture and in the plain one of the minimap alike.
    for (const CityCore::MapDrawMode mode : {CityCore::MapDrawMode::Full, CityCore::MapDrawMode::Plain}) {
        vux::test::SpriteDrawRecorder recorder;
        m_map->Draw(mode);
        EXPECT_EQ(recorder.Draws().size(), 1u) << static_cast<int>(mode);
    }
    // The fixture's map has no streets to walk: the footsteps are started by hand, as her walk would.
    m_drawer->GetWalkSound()->Start();
    ASSERT_TRUE(m_drawer->GetWalkSound()->IsPlaying());
    vux::test::FakeTavoApi::TakeEvents();

    m_drawer->SetHidden(true);
    Frame();
    EXPECT_FALSE(m_drawer->GetWalkSound()->IsPlaying());
    const std::vector<std::string> events = vux::test::FakeTavoApi::TakeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "walk_stop"), events.end());
    EXPECT_NE(m_drawer->GetCurrentSprite(), nullptr) << "her clips still advance";
    vux::test::SpriteDrawRecorder recorder;
    m_map->Draw(CityCore::MapDrawMode::Full);
    EXPECT_TRUE(recorder.Draws().empty());
}

TEST_F(GirlDrawerTest, BetweenTwoCellsSheCoversBothAndIsSortedAnew) {
    Start();
    const vux::RefCounterPtr<CellDrawer> building(new CellDrawer(m_context.Get(), vux::RectI(12, 10, 13, 11)));
    m_map->AddItemDrawer(building.Get());
    const auto girlIndex = [this] {
        const auto& layer = m_map->GetLayer(CityCore::MapLayer::Objects);
        return std::find(layer.begin(), layer.end(), m_drawer) - layer.begin();
    };

    struct Case {
        CityCore::FloatPair position;
        vux::RectI cells;
    };
    for (const Case& c : {Case{{10.0f, 10.0f}, {10, 10, 11, 11}}, Case{{10.5f, 10.0f}, {10, 10, 12, 11}},
                          Case{{11.0f, 10.25f}, {11, 10, 12, 12}}}) {
        Girl().Position = c.position;
        Frame();
        vux::RectI bounds;
        m_drawer->GetBounds(bounds);
        EXPECT_EQ(bounds, c.cells) << c.position.first << "," << c.position.second;
    }
    const auto before = girlIndex();
    Girl().Position = {14.0f, 10.0f};
    Frame();
    EXPECT_NE(girlIndex(), before) << "past the building she sorts on its other side";
    const CityCore::MapPoint point = m_context->GetGrid().CellToPoint(14.0, 10.0);
    EXPECT_EQ(m_drawer->GetCurrentSprite()->GetSprite()->GetPlacement().Position, vux::Vec2F(point.x, point.y));
}

TEST_F(GirlDrawerTest, TheEffectListsStayBoundedOverTenMinutesOfWork) {
    Start();
    std::size_t most = 0;
    const int frames = static_cast<int>(600.0f / kStep);
    for (int frame = 0; frame < frames; ++frame) {
        // A work cycle every 2 s: whirl into painting, paint, whirl out.
        if (frame % 40 == 0) Girl().SetAction(CityCore::StatePaint);
        if (frame % 40 == 30) Girl().SetAction(CityCore::StateIdle);
        Frame();
        const GirlExtraDrawer& extra = m_drawer->GetExtraDrawer();
        most = std::max(most, extra.GetGirlEffects().size() + extra.GetBuildingEffects().size());
    }
    EXPECT_GT(most, 0u) << "the paint loops made effects";
    EXPECT_LE(most, 6u);
    Girl().SetAction(CityCore::StateIdle);
    Frame(40);
    EXPECT_TRUE(m_drawer->GetExtraDrawer().GetGirlEffects().empty());
    EXPECT_TRUE(m_drawer->GetExtraDrawer().GetBuildingEffects().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Her sounds, asked for by every frame's update: one start per occasion, with or without stop events
// ---------------------------------------------------------------------------------------------------------------

using test::Count;
using test::KindName;
using test::SoundKind;
using test::SoundXml;

// The fixture's heroine whose footsteps, whirl, idle sets, painting and two runs (with the same events) sound all of
// one kind.
std::string HeroineWithSounds(SoundKind kind) {
    std::string xml = test::CityViewTest::HeroineXml();
    const std::size_t from = xml.find("<TTavoSound>");
    const std::size_t to = xml.find("</TTavoSound>");
    xml.replace(from, to - from,
                "<TTavoSound>" + SoundXml("WalkAround", "walk", kind) + SoundXml("Whirl", "whirl", kind) +
                    SoundXml("IdleWave", "idle_wave", kind) + SoundXml("IdleSwing", "idle_swing", kind) +
                    SoundXml("IdleRope", "idle_rope", kind) + SoundXml("Paint_House", "paint", kind) +
                    SoundXml("RunEast", "run", kind) + SoundXml("RunWest", "run", kind));
    return xml;
}

// Her sounds of one kind, drawn at 60 frames a second from one frame after the start, with the events so far taken.
class GirlSoundFixture : public GirlDrawerTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GirlSoundFixture(SoundKind kind) : GirlDrawerTest(HeroineWithSounds(kind)) {}

    void Start() {
        GirlDrawerTest::Start();
        m_clock->SetStep(kFrame);
        Frame();
        vux::test::FakeTavoApi::TakeEvents();
    }
};

class GirlSoundTest : public GirlSoundFixture, public test::SoundKindParam {
protected:
    GirlSoundTest() : GirlSoundFixture(GetParam()) {}
};

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_P(GirlSoundTest, EachIdleRoutineStartsItsSoundOnceAtTheFrameRate) {
    static const std::string kIdleEvents[] = {"idle_wave", "idle_swing", "idle_rope"};
    Start();
    GirlIdleAnimator* idle = m_drawer->GetIdleAnimator();
    ASSERT_NE(idle, nullptr);
    idle->Start(0);

    // Four routines begin at 60 frames a second (each stands 2 s, enters 0.2 s = 12 frames, moves 1 s and leaves
    // 0.2 s); she is hidden through the second. Each routine's idle starts, as "event x count", and the stops.
    struct Routine {
        unsigned set;
        bool hidden;
        std::map<std::string, int> starts;
    };
    std::vector<Routine> routines{Routine{0, false, {}}};
    long stops = 0;
    std::wstring previous = ClipName();
    for (int frame = 0; frame < 60 * 20 && routines.size() < 4; ++frame) {
        Frame();
        for (const std::string& event : vux::test::FakeTavoApi::TakeEvents()) {
            if (std::find(std::begin(kIdleEvents), std::end(kIdleEvents), event) != std::end(kIdleEvents))
                ++routines.back().starts[event];
            else if (event.size() > 5 && event.compare(event.size() - 5, 5, "_stop") == 0)
                ++stops;
        }
        if (EndsWith(previous, L"Exit") && EndsWith(ClipName(), L"Enter")) {
            m_drawer->SetHidden(routines.size() == 1);
            routines.push_back(Routine{idle->GetIndex(), routines.size() == 1, {}});
        }
        previous = ClipName();
    }
    ASSERT_EQ(routines.size(), 4u) << "three whole routines in 20 s";
    routines.pop_back(); // only stood so far
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const Routine& routine = routines[i];
        std::map<std::string, int> expected;
        if (!routine.hidden) expected[kIdleEvents[routine.set]] = 1;
        EXPECT_EQ(routine.starts, expected) << "routine " << i + 1 << (routine.hidden ? ", hidden" : "");
    }
    // With stop events each started routine's sound is stopped when the next set begins; without, nothing is sent.
    EXPECT_EQ(stops, HasStopEvents() ? 2 : 0);

    // The tutorial's wave begins a routine of its own: she waves at once and her sound starts once more.
    idle->Start(0);
    idle->StandTime = 0.0f;
    idle->MoveTime = 3.0f;
    Frame(60);
    EXPECT_EQ(Count(vux::test::FakeTavoApi::TakeEvents(), "idle_wave"), 1);
}

TEST_P(GirlSoundTest, AWorkStateStartsItsSoundOnceWhileItLasts) {
    Start();
    // Painting for a second (her two loops take turns), the city screen away for a moment and back, idle, then
    // painting again.
    Girl().State = CityCore::StatePaint;
    Frame(60);
    CityScreen().SetActive(false);
    Frame(5);
    CityScreen().SetActive(true);
    Frame(60);
    Girl().State = CityCore::StateIdle;
    Frame(5);
    Girl().State = CityCore::StatePaint;
    Frame(60);
    const std::vector<std::string> events = vux::test::FakeTavoApi::TakeEvents();
    // A sound with stop events is stopped by the screen's going and started again when it is back; one without
    // is sent once a state.
    EXPECT_EQ(Count(events, "paint"), HasStopEvents() ? 3 : 2);
    EXPECT_EQ(Count(events, "paint_stop"), HasStopEvents() ? 2 : 0);
}

TEST_P(GirlSoundTest, EachWalkStartsHerFootstepsOnce) {
    Start();
    // Two walks back onto a whole cell, each from half a cell away, and a rest on the cell after each, the model
    // stepping her before each frame is drawn.
    for (const CityCore::FloatPair from : {CityCore::FloatPair{10.5f, 10.0f}, CityCore::FloatPair{10.0f, 10.5f}}) {
        Girl().Position = from;
        int walked = 0;
        for (int frame = 0; frame < 600; ++frame) {
            Girl().ReturnToCell(kFrame);
            walked += Girl().IsWalking() ? 1 : 0;
            Frame();
            if (!Girl().IsWalking() && walked > 0 && frame > walked + 10) break;
        }
        ASSERT_GT(walked, 2) << "she walked";
        ASSERT_FALSE(Girl().IsWalking()) << "and stands";
    }
    const std::vector<std::string> events = vux::test::FakeTavoApi::TakeEvents();
    EXPECT_EQ(Count(events, "walk"), 2);
    EXPECT_EQ(Count(events, "walk_stop"), HasStopEvents() ? 2 : 0);
}

class GirlRunSoundTest : public GirlSoundFixture {
protected:
    GirlRunSoundTest() : GirlSoundFixture(SoundKind::FireAndForget) {}
};

TEST_F(GirlRunSoundTest, ARunTurningToADirectionWithTheSameSoundIsNotSentAgain) {
    Start();
    // East, then west (the same events hand over unbroken), a stop, then west again: two runs.
    for (const int state :
         {CityCore::StateRunEast, CityCore::StateRunWest, CityCore::StateIdle, CityCore::StateRunWest}) {
        Girl().State = state;
        Frame(30);
    }
    EXPECT_EQ(Count(vux::test::FakeTavoApi::TakeEvents(), "run"), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GirlSoundTest, test::BothSoundKinds(), KindName);

} // namespace
} // namespace Tidewell
