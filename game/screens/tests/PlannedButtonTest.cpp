// The planned-task buttons: the slide in, the moves with their step back, the blink, the running task's fill, the
// choice of the look and the clicks they pass on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/PlannedScreen.h"
#include "game/screens/hud/planned/PlannedButtonStates.h"
#include "game/screens/testing/FakePlayTask.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/buildings/Building.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

// Also serves as the event sink of every button it makes. Each click or cancel is recorded as a
// word in m_events.
class PlannedButtonTest : public test::GameScreensTest, public PlannedButtonEventSink {
protected:
    PlannedScreen& Strip() { return *Game().GetHud().GetPlannedScreen(); }
    vux::RefCounterPtr<test::FakePlayTask> Task(const wchar_t* kind, float progress = 0.0f) {
        vux::RefCounterPtr<test::FakePlayTask> task(new test::FakePlayTask(&City(), kind));
        task->Progress = progress;
        return task;
    }
    vux::RefCounterPtr<PlannedButton> Button(const vux::RefCounterPtr<test::FakePlayTask>& task, int index,
                                             const PlannedButtonSettings* settings = nullptr) {
        // Uses the given settings when they are not null, otherwise the strip's own. The strip's
        // samples are always used.
        vux::RefCounterPtr<PlannedButton> button(
            new PlannedButton(settings ? *settings : Strip().GetSettings(), Strip().GetSamples(), task, index));
        button->AddEventSink(this);
        // Keeps each button alive until the fixture ends, and lets the destructor detach this sink
        // from each one.
        m_buttons.push_back(button);
        return button;
    }
    // Frames of 1/60 s.
    static void Run(PlannedButton& button, int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) button.Update(dt);
    }
    // A running button has its caption directly, and a waiting one gets it through its button. Any
    // other state, a missing caption or a disabled caption gives "(hidden)".
    static std::wstring Caption(PlannedButton& button) {
        vux::RefCounterPtr<vux::TText> caption;
        if (auto* running = dynamic_cast<PlannedButtonInProgressState*>(&button.GetState()))
            caption = running->GetCaption();
        else if (auto* waiting = dynamic_cast<PlannedButtonWaitingState*>(&button.GetState()))
            waiting->GetButton().GetCaption(caption);
        return caption && caption->GetOwnEnabled() ? caption->GetText()->GetText() : L"(hidden)";
    }
    // A service request of a cottage, overdue and not accepted unless told.
    CityCore::BuildingClickState& Request(bool overdue, bool accepted) {
        const auto type = CityCore::BuildingInfoFactory::Instance().GetInfo(L"cottage");
        m_building = City().GetCityModel()->AddBuilding(type, {4, 4});
        CityCore::BuildingClickState& request = m_building->GetClickState();
        request.Management = CityCore::ClickClean;
        request.OverdueProgress = overdue ? 1.0f : 0.4f;
        request.ManagementStarted = accepted;
        return request;
    }

    void OnPlannedButtonClicked(PlannedButton* /*button*/) override { m_events.emplace_back("clicked"); }
    void OnPlannedButtonCancel(PlannedButton* /*button*/) override { m_events.emplace_back("cancel"); }

    // Removes this sink from every button the fixture made, since the buttons can outlive the
    // fixture through their other owners.
    ~PlannedButtonTest() override {
        for (const auto& button : m_buttons) button->RemoveEventSink(this);
    }

    std::vector<vux::RefCounterPtr<PlannedButton>> m_buttons;
    // Holds the last cottage made by Request so that its click state stays valid.
    vux::RefCounterPtr<CityCore::Building> m_building;
    std::vector<std::string> m_events;
};

TEST_F(PlannedButtonTest, ANewButtonRevealsItsPictureOverTheSlideTimeThenShowsItsCaption) {
    auto button = Button(Task(L"Lodging"), 0);
    auto* sliding = dynamic_cast<PlannedButtonSlidingState*>(&button->GetState());
    ASSERT_NE(sliding, nullptr);
    Run(*button, 1);
    // One frame of 1/60 s gives 1/15 of the slide, so the slide lasts 15 frames, which is 0.25 s.
    EXPECT_NEAR(button->GetSlideProgress(), 1.0f / 15.0f, 1e-4f);
    // Half way: the lowest 25 of the 50 rows show, moved up to the top of the box.
    Run(*button, 7);
    // 8 frames give 8 / 15 = 0.5333.
    EXPECT_NEAR(button->GetSlideProgress(), 0.5333f, 1e-3f);
    // A zero step refreshes the picture for the current progress without moving the time on.
    sliding->Update(0.0f);
    const vux::Sprite& picture = *sliding->GetPicture().GetSprite();
    // Only rows 24 to 49 of the 36 by 50 picture show. The translation of -24 lifts them to the
    // top of the box.
    EXPECT_EQ(picture.GetVisibleRect(), vux::RectI(0, 24, 36, 50));
    EXPECT_EQ(picture.GetPlacement().Translation.y, -24.0f);
    EXPECT_EQ(Caption(*button), L"(hidden)");
    // 14 frames is 0.233 s, still short of 15 / 60.
    Run(*button, 6);
    EXPECT_NE(dynamic_cast<PlannedButtonSlidingState*>(&button->GetState()), nullptr) << "0.233 s: still sliding";
    // The 15th frame ends the slide and switches the button to its running state.
    Run(*button, 1);
    EXPECT_EQ(button->GetSlideProgress(), 1.0f);
    ASSERT_NE(dynamic_cast<PlannedButtonInProgressState*>(&button->GetState()), nullptr);
    EXPECT_EQ(button->GetDirection(), 0);
    // The caption is the index plus one, so index 0 shows "1".
    EXPECT_EQ(Caption(*button), L"1");
}

// The forward button moves from 2 to 1, and the backward one from 1 to 2. Both first finish their
// 15-frame slide in.
TEST_F(PlannedButtonTest, AForwardMoveTakesOneAndAHalfSecondsAtFullAlphaABackwardMoveStepsBack) {
    auto forward = Button(Task(L"Paint"), 2);
    auto backward = Button(Task(L"Demolish"), 1);
    Run(*forward, 15);
    Run(*backward, 15);
    ASSERT_FALSE(forward->IsAnimating());
    forward->MoveTo(1);
    backward->MoveTo(2);
    // 90 frames of 1/60 s are the 1.5 s move. The forward button keeps full alpha on every frame.
    for (int frame = 1; frame <= 90; ++frame) {
        forward->Update(1.0f / 60.0f);
        backward->Update(1.0f / 60.0f);
        EXPECT_EQ(forward->GetAlpha(), 1.0f) << frame;
        // At 0.5 s the forward button still sits on slot 2. The backward one is halfway through
        // its step back: alpha 0.5 and a shift of (4, -6).
        if (frame == 30) {
            EXPECT_EQ(forward->GetSlotPosition(), 2.0f) << "the step forward comes first";
            EXPECT_NEAR(backward->GetAlpha(), 0.5f, 1e-4f);
            EXPECT_NEAR(backward->GetShift().x, 4.0f, 1e-4f);
            EXPECT_NEAR(backward->GetShift().y, -6.0f, 1e-4f);
        }
        if (frame == 45) {
            // At 0.75 s the forward button is halfway between slots 2 and 1.
            EXPECT_NEAR(forward->GetSlotPosition(), 1.5f, 1e-4f);
        }
        if (frame < 90) {
            EXPECT_EQ(Caption(*forward), L"(hidden)") << frame;
        }
    }
    // The queue still holds the last step's finish until the next frame takes it.
    Run(*forward, 1);
    Run(*backward, 1);
    EXPECT_FALSE(forward->IsAnimating());
    EXPECT_EQ(forward->GetSlotPosition(), 1.0f);
    // The captions follow the new indices: 1 shows "2" and 2 shows "3".
    EXPECT_EQ(Caption(*forward), L"2");
    EXPECT_EQ(backward->GetAlpha(), 1.0f);
    EXPECT_EQ(backward->GetShift(), vux::Vec2F());
    EXPECT_EQ(backward->GetSlotPosition(), 2.0f);
    EXPECT_EQ(Caption(*backward), L"3");
}

TEST_F(PlannedButtonTest, AStepBackWithoutDurationReachesItsTargetsAtOnce) {
    PlannedButtonSettings settings = Strip().GetSettings();
    // A zero duration for the step back. Alpha and shift must jump to their targets and not come
    // from dividing by zero.
    settings.ButtonGoToBackTime = 0.0f;
    auto button = Button(Task(L"Paint"), 1, &settings);
    Run(*button, 15);
    button->MoveTo(2);
    Run(*button, 2);
    EXPECT_EQ(button->GetAlpha(), 0.5f) << "no 0 / 0: the target alpha, not a NaN";
    EXPECT_EQ(button->GetShift(), (vux::Vec2F{4.0f, -6.0f}));
    // After 40 more frames the rest of the move has ended, and alpha is back to 1.
    Run(*button, 40);
    EXPECT_FALSE(button->IsAnimating());
    EXPECT_EQ(button->GetAlpha(), 1.0f);
    EXPECT_EQ(button->GetSlotPosition(), 2.0f);
}

TEST_F(PlannedButtonTest, ABlinkOfFiveThirdsSecondsAtThreeHertzIsFiveRampsEndingAtFullAlpha) {
    auto button = Button(Task(L"Paint"), 1);
    Run(*button, 15);
    // 5/3 s at 3 Hz is five periods of 1/3 s.
    button->Blink(5.0f / 3.0f, 3.0f);
    int wraps = 0;
    float previous = button->GetAlpha();
    int frames = 0;
    // Counts each frame on which alpha rises as one wrap of the ramp. The 1000-frame limit stops
    // the loop if the blink never ends.
    while (button->IsBlinking() && frames < 1000) {
        // Frames of 1/64 s. A period of 1/3 s is then 21.3 frames, so each ramp needs 22 frames.
        button->Update(1.0f / 64.0f);
        ++frames;
        if (button->GetAlpha() > previous) ++wraps;
        previous = button->GetAlpha();
    }
    EXPECT_EQ(wraps, 5);
    EXPECT_EQ(button->GetAlpha(), 1.0f);
    // Each ramp falls by 3 / 64 a frame and wraps on the 22nd.
    EXPECT_EQ(frames, 5 * 22);
}

TEST_F(PlannedButtonTest, TheRunningTasksPictureFillsFromTheBottom) {
    auto task = Task(L"Lodging", 0.5f);
    auto button = Button(task, 0);
    // 15 frames slide the button in, and the 16th lets the running state draw the progress.
    Run(*button, 16);
    auto* running = dynamic_cast<PlannedButtonInProgressState*>(&button->GetState());
    ASSERT_NE(running, nullptr);
    // Progress 0.5 of the 50 rows shows the done picture on the lower 25 rows. The standard
    // picture keeps the upper 25.
    EXPECT_EQ(running->GetDonePicture().GetSprite()->GetVisibleRect(), vux::RectI(0, 25, 36, 50)) << "rows 25 to 49";
    EXPECT_EQ(running->GetStandardPicture().GetSprite()->GetVisibleRect(), vux::RectI(0, 0, 36, 25));
    task->Progress = 0.0f;
    Run(*button, 1);
    // With no progress, the done picture shows no rows after the next frame.
    EXPECT_TRUE(running->GetDonePicture().GetSprite()->GetVisibleRect().IsEmpty());
}

// A button at index 0 runs unless its request is overdue and not yet accepted. Request tasks
// cannot be cancelled, so they have no cancel button. Only an unaccepted overdue request pulses
// and takes the "_Blocked" look, even at the front.
TEST_F(PlannedButtonTest, TheLookFollowsTheIndexAndTheBlockedRequest) {
    const struct {
        const char* what;
        int index;
        bool request, overdue, accepted;
        const char* look;
        const wchar_t* button;
        bool cancel, pulse;
    } cases[] = {
        {"running", 0, false, false, false, "running", L"PlannedLodging", false, false},
        {"waiting", 2, false, false, false, "waiting", L"PlannedLodging", true, false},
        {"request in time", 2, true, false, false, "waiting", L"PlannedClean", false, false},
        {"overdue request at the front", 0, true, true, false, "waiting", L"PlannedClean_Blocked", false, true},
        {"overdue request behind", 3, true, true, false, "waiting", L"PlannedClean_Blocked", false, true},
        {"accepted overdue request", 0, true, true, true, "running", L"PlannedClean", false, false},
    };
    for (const auto& c : cases) {
        auto task = Task(c.request ? L"Clean" : L"Lodging");
        if (c.request) {
            // Every request task is made non-cancellable here, which is why no request case
            // expects a cancel button.
            task->Cancellable = false;
            task->Request = &Request(c.overdue, c.accepted);
        }
        auto button = Button(task, c.index);
        Run(*button, 16);
        // A button is blocked only when its request is overdue and not yet accepted.
        EXPECT_EQ(button->IsBlocked(), c.overdue && !c.accepted) << c.what;
        if (std::string(c.look) == "running") {
            auto* running = dynamic_cast<PlannedButtonInProgressState*>(&button->GetState());
            ASSERT_NE(running, nullptr) << c.what;
            EXPECT_EQ(running->GetButton().GetName(), c.button) << c.what;
            continue;
        }
        auto* waiting = dynamic_cast<PlannedButtonWaitingState*>(&button->GetState());
        ASSERT_NE(waiting, nullptr) << c.what;
        EXPECT_EQ(waiting->GetButton().GetName(), c.button) << c.what;
        EXPECT_EQ(waiting->GetCancelButton() != nullptr, c.cancel) << c.what;
        EXPECT_EQ(waiting->GetPulse() != nullptr, c.pulse) << c.what;
    }
}

TEST_F(PlannedButtonTest, LeavingForGoodShowsTheDonePictureAndIgnoresMoves) {
    auto button = Button(Task(L"Upgrade"), 2);
    Run(*button, 15);
    // SlideOut swaps the picture for the task's "_Done" picture and slides the button out.
    button->SlideOut();
    auto* sliding = dynamic_cast<PlannedButtonSlidingState*>(&button->GetState());
    ASSERT_NE(sliding, nullptr);
    EXPECT_EQ(sliding->GetPicture().GetName(), L"Upgrade_Done");
    // A leaving button ignores moves, so its index stays 2.
    button->MoveTo(1);
    EXPECT_EQ(button->GetIndex(), 2);
    Run(*button, 16);
    // 16 frames run the slide back to 0, and the direction stays -1, which marks a leaving button.
    EXPECT_EQ(button->GetSlideProgress(), 0.0f);
    EXPECT_EQ(button->GetDirection(), -1);
}

TEST_F(PlannedButtonTest, ClicksAreClickedOrCancelRightClicksAlwaysCancel) {
    auto button = Button(Task(L"Lodging"), 1);
    Run(*button, 16);
    auto* waiting = dynamic_cast<PlannedButtonWaitingState*>(&button->GetState());
    ASSERT_NE(waiting, nullptr);
    vux::TButton& main = waiting->GetButton();
    vux::TButton& cancel = *waiting->GetCancelButton();
    // A click on the main button reports "clicked". A click on the cancel button, and a right
    // click on either button, reports "cancel".
    main.FireEvent(&vux::TButtonEventSink::Click, &main);
    cancel.FireEvent(&vux::TButtonEventSink::Click, &cancel);
    main.FireEvent(&vux::TButtonEventSink::RightClick, &main);
    cancel.FireEvent(&vux::TButtonEventSink::RightClick, &cancel);
    EXPECT_EQ(m_events, (std::vector<std::string>{"clicked", "cancel", "cancel", "cancel"}));
    // Hovering one lights the other.
    main.FireEvent(&vux::TButtonEventSink::StateChanged, &main, 1);
    EXPECT_TRUE(cancel.GetCore().Highlighted);
    cancel.FireEvent(&vux::TButtonEventSink::StateChanged, &cancel, 0);
    EXPECT_FALSE(main.GetCore().Highlighted);
}

} // namespace
} // namespace Tidewell
