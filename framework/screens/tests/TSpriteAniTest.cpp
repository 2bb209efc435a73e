// TSpriteAni from layouts: animator keys, the sound of the animation over its run, restart, a clock of its own and
// pausing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "display/graphics/SpriteAnimator.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TSpriteAni.h"

namespace vux {
namespace {

// Loads one screen of four TSpriteAni views from a layout written here and drives each view's
// update by hand through Step.
class TSpriteAniTest : public test::LayoutFixture {
protected:
    TSpriteAniTest() {
        // One 80 by 16 pattern image serves as the strip for all four views.
        m_program.Write("data/Resources/pics/strip.png", test::EncodePng(*test::MakePatternImage(80, 16, PixelRGBA)));
        // Once runs five frames at 10 per second without looping, so its run lasts half a second;
        // Still has no FrameRate; Looping sets every animator key and a start sound only; Silent
        // has no sound and starts at frame 3.
        WriteXml("project.xml",
                 "<project><Screens><Stage><TSpriteAni>"
                 " <Once><Source>pics/strip.png</Source><Frames>5</Frames><FrameRate>10</FrameRate><Loop>false</Loop>"
                 "  <Sound><Start>once_start</Start><Stop>once_stop</Stop></Sound></Once>"
                 " <Still><Source>pics/strip.png</Source><Frames>5</Frames>"
                 "  <Sound><Start>still_start</Start><Stop>still_stop</Stop></Sound></Still>"
                 " <Looping><Source>pics/strip.png</Source><Frames>5</Frames><FrameRate>10</FrameRate>"
                 "  <RotateSpeed>90</RotateSpeed><AlphaSpeed>-0.5</AlphaSpeed><LoopDelay>0.25</LoopDelay>"
                 "  <Sound><Start>chirp</Start></Sound></Looping>"
                 " <Silent><Source>pics/strip.png</Source><Frames>5</Frames><FrameRate>10</FrameRate>"
                 "  <StartFrame>3</StartFrame></Silent>"
                 "</TSpriteAni></Stage></Screens></project>");
        // Activated before loading, so views with sounds start them while being constructed; the
        // first sound test relies on this.
        m_screen->SetActive(true);
        Load(L"project/Screens/Stage");
    }

    // Drains the fake audio runtime's event list, so each call returns only what was sent since
    // the previous one.
    std::vector<std::string> Events() { return test::FakeTavoApi::TakeEvents(); }
    // Sets the delta on the view's own clock, which is the screen's unless SetClock replaced it,
    // then runs one update.
    void Step(TSpriteAni& animation, float delta) {
        animation.GetClock().Delta = delta;
        animation.Update();
    }
    using Events_ = std::vector<std::string>;

    // As a member it is initialised before the constructor body runs, so the TSpriteAni factory is
    // registered when Load builds the views.
    test::ScopedTObjectFactory m_factory{std::make_unique<impl::TSpriteAniFactory>()};
};

TEST_F(TSpriteAniTest, ReadsTheAnimatorKeysWithTheirDefaults) {
    TSpriteAni& looping = Get<TSpriteAni>(L"Looping");
    SpriteAnimation& animation = *looping.GetAnimation();
    EXPECT_EQ(animation.GetRotationAnimator().RotateSpeed, 90.0f);
    EXPECT_EQ(animation.GetTransparencyAnimator().AlphaSpeed, -0.5f);
    EXPECT_EQ(animation.GetFrameAnimator().FrameRate, 10.0f);
    EXPECT_EQ(animation.GetFrameAnimator().LoopDelay, 0.25f);
    // Looping has no Loop key, so true is the default.
    EXPECT_TRUE(animation.GetFrameAnimator().Loop);
    EXPECT_EQ(looping.GetSprite()->GetPlacement().ParentCensor, static_cast<PositionCensor*>(&looping));

    TSpriteAni& still = Get<TSpriteAni>(L"Still");
    EXPECT_EQ(still.GetAnimation()->GetRotationAnimator().RotateSpeed, 0.0f) << "every animator exists";
    EXPECT_EQ(still.GetAnimation()->GetFrameAnimator().FrameRate, 0.0f);
    EXPECT_EQ(still.GetAnimation()->GetFrameAnimator().LoopDelay, 0.0f);
    // A view with no Sound element has no sound object at all.
    EXPECT_EQ(Get<TSpriteAni>(L"Silent").GetSound().Get(), nullptr);

    // The view's graphic is its sprite.
    RefCounterPtr<Graphic> graphic;
    looping.GetGraphic(graphic);
    EXPECT_EQ(graphic.Get(), static_cast<Graphic*>(looping.GetSprite()));
}

TEST_F(TSpriteAniTest, OneShotSoundStopsAtTheUpdateAfterTheRunEnds) {
    TSpriteAni& once = Get<TSpriteAni>(L"Once");
    TSpriteAni& still = Get<TSpriteAni>(L"Still");
    const Events_ atConstruction = Events();
    EXPECT_NE(std::find(atConstruction.begin(), atConstruction.end(), "once_start"), atConstruction.end())
        << "the screen is active: sounds start at construction";

    // With FrameRate 0 the run is over at the first update, so Still's stop goes out then.
    Step(still, 0.1f);
    EXPECT_EQ(Events(), (Events_{"still_stop"})) << "FrameRate 0 is finished at once";

    int stoppedAt = 0;
    // Steps of 0.1 s, at most ten, noting the first update that sends anything; the five-frame run
    // at 10 per second ends after 0.5 s, and the stop may come on that update or the next.
    for (int update = 1; update <= 10 && stoppedAt == 0; ++update) {
        Step(once, 0.1f);
        const Events_ events = Events();
        if (!events.empty()) {
            EXPECT_EQ(events, (Events_{"once_stop"})) << "update " << update;
            stoppedAt = update;
        }
    }
    EXPECT_GE(stoppedAt, 5) << "not before half a second";
    EXPECT_LE(stoppedAt, 6);
    Step(once, 0.1f);
    EXPECT_EQ(Events(), Events_{}) << "stopped once";

    // Restart alone sends nothing; the start sound goes out with the first update of the new run,
    // which also moves from frame 0 to 1.
    once.Restart();
    EXPECT_EQ(Events(), Events_{});
    Step(once, 0.1f);
    EXPECT_EQ(Events(), (Events_{"once_start"})) << "a new run plays again";
    EXPECT_EQ(once.GetSprite()->GetFrameIndex(), 1);
}

TEST_F(TSpriteAniTest, SoundWithoutStopEventsIsSentOncePerRun) {
    TSpriteAni& looping = Get<TSpriteAni>(L"Looping");
    Events();
    // Ten updates cover a full second of loops and loop delay, yet a sound without a stop event is
    // not sent again.
    for (int update = 0; update < 10; ++update) Step(looping, 0.1f);
    EXPECT_EQ(Events(), Events_{}) << "sent at construction only, not at every frame";
    // After Restart the start is sent once, at the first of the two updates.
    looping.Restart();
    Step(looping, 0.1f);
    Step(looping, 0.1f);
    EXPECT_EQ(Events(), (Events_{"chirp"}));
}

TEST_F(TSpriteAniTest, RunsOnAClockOfItsOwnAndStandsStillWhilePaused) {
    TSpriteAni& silent = Get<TSpriteAni>(L"Silent");
    // StartFrame 3 gives frame index 2, so StartFrame counts from 1.
    EXPECT_EQ(silent.GetSprite()->GetFrameIndex(), 2);
    EXPECT_EQ(&silent.GetClock(), &m_screen->GetClock());
    RefCounterPtr<RendererClock> own(new RendererClock);
    // With its own clock the view ignores the screen's delta of 5 seconds: one tenth of a second
    // at 10 frames per second moves one frame.
    silent.SetClock(own);
    m_screen->GetClock().Delta = 5.0f;
    own->Delta = 0.1f;
    silent.Update();
    EXPECT_EQ(silent.GetSprite()->GetFrameIndex(), 3) << "the view's clock, not the screen's";

    silent.SetPaused(true);
    EXPECT_TRUE(silent.IsPaused());
    // While paused the update leaves the frame where it is, though the delta is still 0.1.
    silent.Update();
    EXPECT_EQ(silent.GetSprite()->GetFrameIndex(), 3);
    silent.SetPaused(false);
    silent.Update();
    EXPECT_EQ(silent.GetSprite()->GetFrameIndex(), 4);

    // Restart goes back to the start frame, not to frame 0.
    silent.Restart();
    EXPECT_EQ(silent.GetSprite()->GetFrameIndex(), 2) << "back to the start frame";
}

} // namespace
} // namespace vux
