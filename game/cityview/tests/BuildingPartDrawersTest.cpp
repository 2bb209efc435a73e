// The building's part drawers and task overlays: demolition frames, closed and for-rent markers, the paint reveal,
// the fancy animation's fades and end, the planned-task marks and the colour choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "display/image/WorldProjection.h"
#include "display/testing/ClockDriver.h"
#include "game/cityview/buildings/BuildingPartDrawers.h"
#include "game/cityview/buildings/BuildingTaskOverlays.h"
#include "game/cityview/buildings/FancyBuildingSubDrawer.h"
#include "game/cityview/landmarks/DemolishBangDrawer.h"
#include "game/cityview/testing/BuildingDrawerFixture.h"
#include "game/cityview/testing/SoundKinds.h"
#include "model/buildings/Leisure.h"
#include "model/city/BuildingOffice.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/work/PlayActor.h"

namespace Tidewell {
namespace {

// Returns the first sub drawer of type T on the drawer, found by dynamic_cast in list order, or
// null if there is none.
template <class T>
T* Part(BuildingDrawer& drawer) {
    for (const auto& part : drawer.GetSubDrawers())
        if (auto* typed = dynamic_cast<T*>(part.Get())) return typed;
    return nullptr;
}

class BuildingPartDrawersTest : public test::BuildingDrawerTest {
protected:
    // A finished, painted (so working) cottage.
    vux::RefCounterPtr<CityCore::Building> WorkingCottage() {
        const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
        cottage->GetBuildState().BuildProgress = 1.0f;
        cottage->GetPaintState().Color = CityCore::ColorGreen;
        // No colour buttons, so the cottage's draws are only its own.
        cottage->GetPaintState().SelectColorWaiting = false;
        return cottage;
    }
};

TEST_F(BuildingPartDrawersTest, TheDemolitionPictureGoesBySizeAndItsFrameByProgress) {
    {
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        CityCore::BuildingInfoFactory::Instance().FindInfo(L"cottage", type);
        // The shared type is put back however the table ends.
        struct Restore {
            CityCore::BuildingInfo& type;
            int x, y;
            bool green;
            ~Restore() {
                type.BuildingSizeX = x;
                type.BuildingSizeY = y;
                type.demolish.DemolishGreen = green;
            }
        } restore{*type, type->BuildingSizeX, type->BuildingSizeY, type->demolish.DemolishGreen};
        struct Case {
            int x, y;
            bool green;
            const wchar_t* name;
        };
        // A green demolition overrides size: 3x3 gives DemolishGreen rather than DemolishMedium.
        // By this table 2x2 and 4x4 give the big picture, while 2x3 and 1x2 give the small one.
        for (const Case& c : {Case{2, 3, false, L"DemolishSmall"}, Case{1, 2, false, L"DemolishSmall"},
                              Case{3, 3, false, L"DemolishMedium"}, Case{2, 2, false, L"DemolishBig"},
                              Case{4, 4, false, L"DemolishBig"}, Case{3, 3, true, L"DemolishGreen"}}) {
            type->BuildingSizeX = c.x;
            type->BuildingSizeY = c.y;
            type->demolish.DemolishGreen = c.green;
            EXPECT_EQ(DemolishBuildingSubDrawer::PictureName(*type), c.name) << c.x << "x" << c.y;
        }
    }

    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = WorkingCottage();
    BuildingDrawer& drawer = *DrawerOf(*cottage);
    DemolishBuildingSubDrawer* demolish = Part<DemolishBuildingSubDrawer>(drawer);
    ASSERT_NE(demolish, nullptr);
    // The cottage's two-by-two footprint gives the big picture, as in the 2x2 case above.
    EXPECT_EQ(demolish->GetPicture().GetName(), L"DemolishBig");
    Frame();
    // Without demolition progress the building's own picture stays.
    EXPECT_FALSE(drawer.IsPictureReplaced());
    // Progress 0.5 gives frame 4, and full progress gives frame 7.
    for (const auto& [progress, frame] : {std::pair{0.5f, 4}, std::pair{1.0f, 7}}) {
        cottage->GetDemolishState().DemolishProgress = progress;
        Frame();
        EXPECT_EQ(demolish->GetPicture().GetSprite()->GetFrameIndex(), frame) << progress;
        EXPECT_TRUE(drawer.IsPictureReplaced());
        EXPECT_EQ(Part<ClosedBuildingSubDrawer>(drawer)->GetMarker(), nullptr) << "no marker while demolished";
    }
    // A footprint with a picture of its own (the villa's 3 x 2) takes it in place of the shared one.
    const vux::RefCounterPtr<CityCore::Building> villa = Add(L"villa", {12, 12});
    // Width times ten plus height: 3 * 10 + 2 = 32, a three by two footprint.
    ASSERT_EQ(villa->GetInfo()->BuildingSizeX * 10 + villa->GetInfo()->BuildingSizeY, 32);
    DemolishBuildingSubDrawer* own = Part<DemolishBuildingSubDrawer>(*DrawerOf(*villa));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetPicture().GetName(), L"DemolishBig3x2");
}

TEST_F(BuildingPartDrawersTest, ALeisureBuildingNotWorkingIsForRentUntilOverdueThenClosed) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> kiosk = Add(L"kiosk", {8, 8});
    BuildingDrawer& drawer = *DrawerOf(*kiosk);
    ClosedBuildingSubDrawer* closed = Part<ClosedBuildingSubDrawer>(drawer);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(closed->GetForRentMarker(), nullptr);
    Frame();
    // The marker is computed on a frame and is absent during construction.
    EXPECT_EQ(closed->GetMarker(), nullptr) << "under construction";

    kiosk->GetBuildState().BuildProgress = 1.0f;
    // Being redundant makes the finished kiosk not working, so a marker appears.
    dynamic_cast<CityCore::Leisure&>(*kiosk).SetRedundant(true);
    struct Case {
        float overdue;
        vux::TImage* marker;
    };
    // The switch lies at an overdue progress of exactly 1: 0.99 is still for rent.
    for (const Case& c : {Case{0.0f, closed->GetForRentMarker()}, Case{0.99f, closed->GetForRentMarker()},
                          Case{1.0f, closed->GetClosedMarker()}}) {
        kiosk->GetClickState().OverdueProgress = c.overdue;
        Frame();
        EXPECT_EQ(closed->GetMarker(), c.marker) << c.overdue;
        EXPECT_TRUE(drawer.IsPictureReplaced());
    }

    // A lodging building that is not working is closed; one still waiting for its first colour shows nothing.
    const vux::RefCounterPtr<CityCore::Building> cottage = WorkingCottage();
    ClosedBuildingSubDrawer* cottageClosed = Part<ClosedBuildingSubDrawer>(*DrawerOf(*cottage));
    // A lodging building has no for-rent marker, so it goes straight to closed.
    EXPECT_EQ(cottageClosed->GetForRentMarker(), nullptr);
    cottage->GetClickState().OverdueProgress = 1.0f;
    Frame();
    EXPECT_EQ(cottageClosed->GetMarker(), cottageClosed->GetClosedMarker());
    // With no colour the building counts as waiting for its first colour and shows no marker.
    cottage->GetPaintState().Color = CityCore::ColorNone;
    Frame();
    EXPECT_EQ(cottageClosed->GetMarker(), nullptr);
}

TEST_F(BuildingPartDrawersTest, ThePaintRisesFromTheBottomAndAnEndWithoutPictureLeavesTheBuildingWhole) {
    // The strip is 32 and the red picture 16 pixels wide, both 100 tall, so rows map one to one
    // onto percent of paint.
    WritePicture("project/Buildings/cottage_build", 32, 100);
    WritePicture("project/Buildings/cottage_red", 16, 100);
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = WorkingCottage();
    BuildingDrawer& drawer = *DrawerOf(*cottage);
    PaintedBuildingSubDrawer* painted = Part<PaintedBuildingSubDrawer>(drawer);
    ASSERT_NE(painted, nullptr);
    CityCore::BuildingPaintState& paint = cottage->GetPaintState();
    paint.ColorInProgress = CityCore::ColorRed;
    paint.PaintProgress = 0.25f;
    Frame();
    ASSERT_NE(painted->GetPaintedSprite(), nullptr);
    // Progress 0.25 of 100 rows: the painted picture shows rows 75 to 100 from the bottom.
    EXPECT_EQ(painted->GetPaintedSprite()->GetVisibleRect(), vux::RectI(0, 75, 16, 100)) << "its bottom 25 rows";
    const int ownWidth = static_cast<int>(drawer.GetSprite().GetFrameWidth());
    // The two sprites share the boundary at row 75, so together they cover the full height.
    EXPECT_EQ(drawer.GetSprite().GetVisibleRect(), vux::RectI(0, 0, ownWidth, 75)) << "the old picture's top 75";
    EXPECT_FALSE(drawer.IsPictureReplaced());

    // The paint task dropped at the end, without a painted event: the old picture is whole again.
    paint.PaintProgress = 1.0f;
    Frame();
    // At full progress the old picture shows no rows until the paint task goes.
    EXPECT_EQ(drawer.GetSprite().GetVisibleRect(), vux::RectI(0, 0, ownWidth, 0));
    paint.ColorInProgress = CityCore::ColorNone;
    Frame();
    // Clearing ColorInProgress without a Painted event drops the painted sprite and gives the old
    // picture back in full.
    EXPECT_EQ(painted->GetPaintedSprite(), nullptr);
    EXPECT_EQ(drawer.GetSprite().GetVisibleRect(), vux::RectI(0, 0, ownWidth, 100));
}

TEST_F(BuildingPartDrawersTest, AFancyAnimationFadesInAndOutAndEndsOnceAtTheOffice) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = WorkingCottage();
    FancyBuildingSubDrawer* fancy = Part<FancyBuildingSubDrawer>(*DrawerOf(*cottage));
    ASSERT_NE(fancy, nullptr);
    ASSERT_NE(fancy->GetAnimation(), nullptr);
    CityCore::BuildingOffice& office = *City().GetBuildingOffice();
    // The office chooses the only building; its animation ends exactly once.
    for (int tries = 0; tries < 100 && office.GetRunningFancyAnimations() == 0; ++tries)
        office.UpdateFancyAnimations(0);
    ASSERT_EQ(office.GetRunningFancyAnimations(), 1);
    const float length = fancy->GetRemaining();
    ASSERT_GT(length, 0.0f);
    cottage->GetEvents().FireEvent(&CityCore::BuildingEventSink::FancyAnimationStarted, cottage.Get(), 99.0f);
    EXPECT_EQ(office.GetRunningFancyAnimations(), 0) << "a second request goes back at once";
    EXPECT_FLOAT_EQ(fancy->GetRemaining(), length) << "and the running one is not prolonged";
    // Running past the animation's length ends it, and the office's count drops with it.
    Frame(length + 0.01f);
    EXPECT_EQ(fancy->GetRemaining(), 0.0f);

    // Ten seconds: alpha 0 at the start, 1 from 0.5 to 9.5 s, 0 at the end.
    cottage->GetEvents().FireEvent(&CityCore::BuildingEventSink::FancyAnimationStarted, cottage.Get(), 10.0f);
    const auto alpha = [fancy] { return fancy->GetAnimation()->GetSprite().GetAlpha(); };
    // The fade-in is linear: 0.25 s of the 0.5 s ramp gives alpha 0.5.
    Frame(0.25f);
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f);
    Frame(0.25f);
    EXPECT_NEAR(alpha(), 1.0f, 1e-4f);
    Frame(9.0f);
    EXPECT_NEAR(alpha(), 1.0f, 1e-4f) << "9.5 s";
    // The fade-out mirrors the fade-in over the last 0.5 s.
    Frame(0.25f);
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f) << "9.75 s";
    Frame(0.25f);
    EXPECT_EQ(fancy->GetRemaining(), 0.0f);

    // A building that closes fades out over half a second.
    cottage->GetEvents().FireEvent(&CityCore::BuildingEventSink::FancyAnimationStarted, cottage.Get(), 10.0f);
    Frame(4.0f);
    cottage->GetClickState().OverdueProgress = 1.0f;
    // WorkingChanged with a full overdue progress makes the building closed, which cuts the
    // remaining time to the fade time.
    cottage->GetEvents().FireEvent(&CityCore::BuildingEventSink::WorkingChanged, cottage.Get());
    EXPECT_FLOAT_EQ(fancy->GetRemaining(), FancyBuildingSubDrawer::kFadeTime);
    Frame(0.5f);
    EXPECT_EQ(fancy->GetRemaining(), 0.0f);
}

TEST_F(BuildingPartDrawersTest, OfTwoTasksOnOneBuildingOnlyTheFirstShowsItsMarks) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = WorkingCottage();
    CityCore::PlayActor& actor = *City().GetActor();
    // Two paint tasks for one building give it two planned-task marks.
    actor.AddPaintTask(cottage, CityCore::ColorRed);
    actor.AddPaintTask(cottage, CityCore::ColorBlue);
    std::vector<BuildingPlannedTaskDrawer*> marks;
    for (BuildingExtraDrawer* overlay : Overlays(*cottage))
        if (auto* planned = dynamic_cast<BuildingPlannedTaskDrawer*>(overlay)) marks.push_back(planned);
    ASSERT_EQ(marks.size(), 2u);
    Frame();
    EXPECT_TRUE(marks[0]->GetKindImage()->IsEnabled());
    EXPECT_FALSE(marks[1]->GetKindImage()->IsEnabled()) << "an earlier task waits at the building";

    // The second leaves the queue unstarted: its overlay ends without the disappear animation.
    const vux::RefCounterPtr<BuildingPlannedTaskDrawer> second(marks[1]);
    ASSERT_TRUE(actor.CancelTask(actor.GetQueue().back()));
    Frame();
    const std::vector<BuildingExtraDrawer*> left = Overlays(*cottage);
    EXPECT_EQ(std::count(left.begin(), left.end(), second.Get()), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), marks[0]), 1);
    // A cancelled, unstarted task's overlay lets go of its kind image instead of playing it out.
    EXPECT_EQ(second->GetKindImage(), nullptr);
}

TEST_F(BuildingPartDrawersTest, ClickingGreenPaintsColourThreeAndEveryButtonFades) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
    cottage->GetBuildState().BuildProgress = 1.0f;
    // Made directly with only construction finished, so the five colour buttons are there.
    const vux::RefCounterPtr<BuildingSelectColorDrawer> choice(new BuildingSelectColorDrawer(DrawerOf(*cottage)));
    ASSERT_EQ(choice->GetButtons().size(), 5u);
    bool finished = false;
    choice->Update(finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(BuildingSelectColorDrawer::ColorOfButton(L"Orange"), 1);
    // Button index 3 stands for green, while by ColorOfButton orange is 1.
    choice->Click(choice->GetButtons()[3].Get());
    EXPECT_EQ(cottage->GetPaintState().ColorInProgress, CityCore::ColorGreen);
    EXPECT_FALSE(cottage->GetPaintState().SelectColorWaiting);
    for (const auto& button : choice->GetButtons()) EXPECT_TRUE(button->IsGrayed());
    // Steps of 0.1 s, at most 100, give the fade up to ten seconds.
    vux::test::ClockDriver clock(CityScreen().GetClock(), 0.1f);
    for (int frame = 0; frame < 100 && !finished; ++frame) {
        clock.Step();
        choice->Update(finished);
    }
    EXPECT_TRUE(finished) << "the overlay ends when the last button has faded";
}

TEST_F(BuildingPartDrawersTest, TheDemolitionBangStaysOutOfThePlainPictureAndEndsWhenItsParticlesHaveDied) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = WorkingCottage();
    // The bang is placed at the building's site position.
    const vux::RefCounterPtr<DemolishBangDrawer> bang(new DemolishBangDrawer(DrawerOf(*cottage)));
    const CityCore::FloatPair site = cottage->GetSitePosition();
    EXPECT_EQ(bang->GetEmitter().GetEmitter()->GetPlacement().Position, vux::Vec2F(site.first, site.second));
    vux::test::ClockDriver clock(CityScreen().GetClock(), 0.05f);
    bool finished = false;
    int frames = 0;
    // The first loop runs until the emitter has produced particles, so the draw checks below have
    // something to draw.
    for (; frames < 200 && !finished && !bang->GetEmitter().GetEmitter()->GetParticlesSeen(); ++frames) {
        clock.Step();
        bang->Update(finished);
    }
    // Its dust shows on the map, never in the plain picture of the minimap.
    const auto callsOf = [this, &bang](bool plain) {
        Renderer().Calls.clear();
        bang->Draw(plain);
        Renderer().EndDrawing();
        return std::count_if(Renderer().Calls.begin(), Renderer().Calls.end(),
                             [](const std::string& call) { return call.rfind("DrawQuads ", 0) == 0; });
    };
    EXPECT_EQ(callsOf(true), 0);
    EXPECT_GT(callsOf(false), 0);
    // The frame count carries over, so both loops together get at most 200 steps of 0.05 s, ten
    // seconds.
    for (; frames < 200 && !finished; ++frames) {
        clock.Step();
        bang->Update(finished);
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(bang->GetEmitter().GetEmitter()->GetParticlesSeen());
}

// ---------------------------------------------------------------------------------------------------------------
// The fancy sound, asked for by every frame's update: one start per visit, with or without stop events
// ---------------------------------------------------------------------------------------------------------------

class FancySoundTest : public BuildingPartDrawersTest, public test::SoundKindParam {
protected:
    // Registers the FancyChime sound, played from "chime", in the sound kind of the test's
    // parameter.
    FancySoundTest() { AddSounds(test::SoundXml("FancyChime", "chime", GetParam())); }

    // `seconds` of frames at 60 a second.
    void Frames(float seconds) {
        // Seconds times 60, rounded: 0.5 s gives 30 frames and 3 s gives 180.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) Frame(1.0f / 60.0f);
    }

    bool InView(CityCore::FloatPair site) {
        const vux::RectF visible = CityScreen().GetWorldProjection()->GetView().GetVisibleRect();
        // Half open: a site on the left or top edge is in view, one on the right or bottom edge is
        // not.
        return visible.left <= site.first && site.first < visible.right && visible.top <= site.second &&
               site.second < visible.bottom;
    }
};

TEST_P(FancySoundTest, EachVisitToARunningAnimationStartsItsSoundOnce) {
    vux::RefCounterPtr<CityCore::BuildingInfo> type;
    CityCore::BuildingInfoFactory::Instance().FindInfo(L"cottage", type);
    // The shared type is put back however the test ends.
    struct Restore {
        CityCore::BuildingInfo& type;
        std::wstring sound;
        ~Restore() { type.fancy.FancySound = sound; }
    } restore{*type, type->fancy.FancySound};
    type->fancy.FancySound = L"FancyChime";
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = WorkingCottage();
    FancyBuildingSubDrawer* fancy = Part<FancyBuildingSubDrawer>(*DrawerOf(*cottage));
    ASSERT_NE(fancy, nullptr);
    ASSERT_NE(fancy->GetSound(), nullptr);
    Frame();
    // The whole map, and a quarter of it on the far side from the cottage.
    const CityCore::FloatPair site = cottage->GetSitePosition();
    const vux::RectF whole = CityScreen().GetWorldProjection()->GetView().WorldRect;
    const float quarter = whole.Width() / 4.0f;
    // If the site lies in the left half the away view is the rightmost quarter, otherwise the
    // leftmost, so the site is never in it.
    const vux::RectF away = site.first < whole.left + 2.0f * quarter
                                ? vux::RectF(whole.right - quarter, whole.top, whole.right, whole.bottom)
                                : vux::RectF(whole.left, whole.top, whole.left + quarter, whole.bottom);
    ShowWorld(whole);
    ASSERT_TRUE(InView(site));
    // Drops the sound events from setup so the first step counts from zero.
    SoundEvents();

    // Fires the start event with the animation's length in seconds.
    const auto animate = [&cottage](float seconds) {
        cottage->GetEvents().FireEvent(&CityCore::BuildingEventSink::FancyAnimationStarted, cottage.Get(), seconds);
    };
    const auto show = [&](const vux::RectF& world, bool seen) {
        ShowWorld(world);
        EXPECT_EQ(InView(site), seen);
    };
    // Each step and the starts and stops of its frames; `restarts` and `stops` are sent only with stop events.
    struct Step {
        const char* what;
        std::function<void()> act;
        float seconds;
        int starts, restarts, stops;
    };
    // The 2 s animation ends within its 3 s of frames and stops its sound. A hidden screen stops
    // it, and showing the screen again counts as a restart. Moving the view away stops it, and
    // moving it back is a new visit, a plain start. Closing fades the animation out within the
    // step's one second.
    const Step steps[] = {
        {"no animation", [] {}, 0.5f, 0, 0, 0},
        {"a 2 s animation in view, to its end", [&] { animate(2.0f); }, 3.0f, 1, 0, 1},
        {"a 10 s animation in view", [&] { animate(10.0f); }, 1.0f, 1, 0, 0},
        {"the city screen away", [this] { CityScreen().SetActive(false); }, 0.5f, 0, 0, 1},
        {"the city screen back", [this] { CityScreen().SetActive(true); }, 1.0f, 0, 1, 0},
        {"the view away from the cottage", [&] { show(away, false); }, 1.0f, 0, 0, 1},
        {"the view back while it runs: a new visit", [&] { show(whole, true); }, 1.0f, 1, 0, 0},
        {"the cottage closes: the animation fades out and ends",
         [&] {
             cottage->GetClickState().OverdueProgress = 1.0f;
             cottage->GetEvents().FireEvent(&CityCore::BuildingEventSink::WorkingChanged, cottage.Get());
         },
         1.0f, 0, 0, 1},
    };
    for (const Step& step : steps) {
        step.act();
        Frames(step.seconds);
        const std::vector<std::string> events = SoundEvents();
        // Restarts add to the starts only where the sound kind has stop events; without them no
        // stops are counted either.
        EXPECT_EQ(test::Count(events, "chime"), step.starts + (HasStopEvents() ? step.restarts : 0)) << step.what;
        EXPECT_EQ(test::Count(events, "chime_stop"), HasStopEvents() ? step.stops : 0) << step.what;
    }
    // The closing step's fade has run out, so the animation has ended.
    EXPECT_EQ(fancy->GetRemaining(), 0.0f);
}

// Every step runs once for each sound kind, each instance named by KindName.
INSTANTIATE_TEST_SUITE_P(Kinds, FancySoundTest, test::BothSoundKinds(), test::KindName);

} // namespace
} // namespace Tidewell
