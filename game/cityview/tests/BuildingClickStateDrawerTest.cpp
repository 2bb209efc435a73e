// The service request overlay: its button by kind and overdue state, the overdue bar, the queue number, the alarm
// sound, the click that asks the city model for the service, and the progress that ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/graphics/Sprite.h"
#include "display/graphics/Text.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "display/window/MouseOverInfo.h"
#include "game/cityview/BuildingClickStateDrawer.h"
#include "game/cityview/testing/BuildingDrawerFixture.h"
#include "model/city/BankAccount.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/work/PlayActor.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TParticleEmitter.h"
#include "screens/tobjects/TSpriteAni.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

using Events = std::vector<std::string>;

// The fixture builds a building with an open, queued service request and clicks its buttons the
// way a mouse would.
class BuildingClickStateDrawerTest : public test::BuildingDrawerTest {
protected:
    // A built building of the type with an open request of that kind, queued for the player character.
    vux::RefCounterPtr<CityCore::Building> Requesting(const wchar_t* type, CityCore::ClickManagementKind kind,
                                                      float overdue, CityCore::IntPair cell = {4, 6}) {
        // The building is built, given the request kind and how overdue it is, and queued as a
        // task for the player's actor. Queuing the task is what sounds the start.
        const vux::RefCounterPtr<CityCore::Building> building = Add(type, cell);
        building->GetBuildState().BuildProgress = 1.0f;
        building->GetClickState().SetManagement(kind, overdue);
        City().GetActor()->AddClickManagementTask(building, kind);
        return building;
    }
    // The click passes through the button's core with the left mouse button, as a real press
    // would.
    static void Press(vux::TButton& button) { button.Click(&button.GetCore(), vux::MouseButtonLeft); }
    // The filled bar is shown by clipping its sprite. Its visible rectangle therefore measures how
    // overdue the request is.
    static vux::RectI BarRect(BuildingClickStateDrawer& overlay) {
        return overlay.GetProgressFull().GetSprite()->GetVisibleRect();
    }
};

TEST_F(BuildingClickStateDrawerTest, TheOverdueBarFillsAndAnOverdueRequestSwapsToItsBlockedButtonWithTheAlarm) {
    Start();
    const vux::RefCounterPtr<CityCore::Building> cottage = Requesting(L"cottage", CityCore::ClickRepair, 0.5f);
    // Queuing the request task plays the start sound once.
    EXPECT_EQ(SoundEvents(), Events{"click_start"}) << "a queued request task sounds";
    BuildingClickStateDrawer* overlay = Overlay<BuildingClickStateDrawer>(*cottage);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetLayer(), CityCore::MapLayer::BuildingOverlays);
    ASSERT_NE(overlay->GetButton(), nullptr);
    EXPECT_EQ(overlay->GetButton()->GetName(), L"TimedRepair");
    const CityCore::FloatPair site = cottage->GetSitePosition();
    EXPECT_EQ(overlay->GetButton()->GetPlacement().Position, vux::Vec2F(site.first, site.second));
    // The filled bar is parented to the button, so it moves with it.
    EXPECT_EQ(overlay->GetProgressFull().GetParentLink(), overlay->GetButton());
    ASSERT_NE(overlay->GetCaption(), nullptr);
    // The caption is disabled on its own, which keeps it from being drawn a second time with the
    // button.
    EXPECT_FALSE(overlay->GetCaption()->GetOwnEnabled()) << "the overlay draws the caption itself";

    Frame();
    // At 0.5 overdue the bar shows half its width: kBarWidth / 2 across and 6 high.
    EXPECT_EQ(BarRect(*overlay), vux::RectI(0, 0, kBarWidth / 2, 6));
    EXPECT_EQ(overlay->GetShownNumber(), cottage->GetQueueNumber());
    EXPECT_EQ(overlay->GetCaption()->GetText()->GetText(), std::to_wstring(cottage->GetQueueNumber()));
    // A new queue number shows on the next frame.
    cottage->SetQueueNumber(3);
    Frame();
    EXPECT_EQ(overlay->GetCaption()->GetText()->GetText(), L"3");
    {
        // Button, the empty and the filled bar, the caption: the bar as clipped.
        vux::test::SpriteDrawRecorder recorder;
        Map().Draw(CityCore::MapDrawMode::Full);
        // The filled bar's own texture identifies its draw among the button, the empty bar and the
        // caption.
        const vux::Texture* bar = overlay->GetProgressFull().GetSprite()->GetTexture().Get();
        const auto drawn =
            std::find_if(recorder.Draws().begin(), recorder.Draws().end(),
                         [bar](const vux::test::SpriteDraw& draw) { return draw.TexturePointer == bar; });
        ASSERT_NE(drawn, recorder.Draws().end());
        EXPECT_EQ(drawn->VisibleRect, vux::RectI(0, 0, kBarWidth / 2, 6));
        // The drawn width is the clipped half, not the whole texture.
        EXPECT_FLOAT_EQ(drawn->Size.x, kBarWidth / 2.0f);
        recorder.Clear();
        // The plain pass does not draw the request's bar.
        Map().Draw(CityCore::MapDrawMode::Plain);
        EXPECT_EQ(std::count_if(recorder.Draws().begin(), recorder.Draws().end(),
                                [bar](const vux::test::SpriteDraw& draw) { return draw.TexturePointer == bar; }),
                  0);
    }

    // Reaching 1.0 overdue switches the request to its blocked state. This plays the alarm and
    // swaps in the blocked button.
    cottage->GetClickState().SetManagement(CityCore::ClickRepair, 1.0f);
    EXPECT_EQ(SoundEvents(), Events{"ignored_start"});
    ASSERT_NE(overlay->GetButton(), nullptr);
    EXPECT_EQ(overlay->GetButton()->GetName(), L"TimedRepair_Blocked");
    EXPECT_EQ(overlay->GetProgressFull().GetParentLink(), overlay->GetButton());
    // The pulse is placed at the centre of the new button's rectangle.
    ASSERT_NE(overlay->GetPulse(), nullptr);
    vux::RectF rect;
    overlay->GetButton()->GetRect(rect, true);
    EXPECT_EQ(overlay->GetPulse()->GetEmitter()->GetPlacement().Position,
              vux::Vec2F((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f));
    // At 1.0 the bar is shown at full width.
    Frame();
    EXPECT_EQ(BarRect(*overlay), vux::RectI(0, 0, kBarWidth, 6));
    EXPECT_EQ(overlay->GetCaption()->GetText()->GetText(), L"3") << "the new caption shows the number at once";

    // Still overdue: no change of state, no second alarm.
    cottage->GetClickState().SetManagement(CityCore::ClickRepair, 1.5f);
    EXPECT_EQ(SoundEvents(), Events{});
    Frame();
    // At 1.5 the bar would be one and a half widths long, but it stays at kBarWidth.
    EXPECT_EQ(BarRect(*overlay), vux::RectI(0, 0, kBarWidth, 6));
}

TEST_F(BuildingClickStateDrawerTest, ARequestWithoutItsButtonTemplateDrawsNothing) {
    Start();
    // "TimedDeliver" and its blocked variant are not in the layout.
    const vux::RefCounterPtr<CityCore::Building> cottage = Requesting(L"cottage", CityCore::ClickDeliver, 1.0f);
    BuildingClickStateDrawer* overlay = Overlay<BuildingClickStateDrawer>(*cottage);
    ASSERT_NE(overlay, nullptr);
    // With no template, the overlay still exists but has neither a button nor a pulse.
    EXPECT_EQ(overlay->GetButton(), nullptr);
    EXPECT_EQ(overlay->GetPulse(), nullptr);
    EXPECT_FALSE(overlay->IsButtonShown());
    Frame();
    vux::test::SpriteDrawRecorder recorder;
    // Drawing records no sprite at all, not even a bar or caption.
    overlay->Draw(false);
    EXPECT_EQ(recorder.Count(), 0u);
}

TEST_F(BuildingClickStateDrawerTest, AClickAsksTheModelOnceAndTheTakenRequestPlaysItsProgressToTheEnd) {
    Start();
    // The kiosk's clean request starts a quarter overdue.
    const vux::RefCounterPtr<CityCore::Building> kiosk = Requesting(L"kiosk", CityCore::ClickClean, 0.25f);
    // A second task on the building adds no second request overlay.
    City().GetActor()->AddClickManagementTask(kiosk, CityCore::ClickClean);
    // Each queued task sounds, so two tasks give two starts.
    EXPECT_EQ(SoundEvents(), (Events{"click_start", "click_start"})) << "every request task sounds";
    // Each task has its planned mark; the request has one overlay.
    const std::vector<BuildingExtraDrawer*> overlays = Overlays(*kiosk);
    // Only one click-state overlay belongs to the kiosk, although two tasks are queued.
    ASSERT_EQ(std::count_if(overlays.begin(), overlays.end(),
                            [](BuildingExtraDrawer* o) { return o->GetKind() == BuildingExtraKind::ClickState; }),
              1);
    BuildingClickStateDrawer* overlay = Overlay<BuildingClickStateDrawer>(*kiosk);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->GetButton(), nullptr);
    EXPECT_EQ(overlay->GetButton()->GetName(), L"TimedClean");
    // The recorder gathers the kiosk's events so the test can see each ask and each acceptance.
    CityCore::test::BuildingEventRecorder events;
    kiosk->GetEvents().AddEventSink(&events);
    // The guard detaches the recorder on every exit, including the early return of a failed
    // ASSERT.
    struct SinkGuard {
        CityCore::Building& building;
        CityCore::test::BuildingEventRecorder& sink;
        ~SinkGuard() { building.GetEvents().RemoveEventSink(&sink); }
    } guard{*kiosk, events};

    // Without the money the city model refuses: the button stays for another try.
    CityCore::BankAccount& account = *City().GetBankAccount();
    // With an empty balance, the click asks the model but the request is not accepted.
    account.SetBalance(0, nullptr);
    Press(*overlay->GetButton());
    EXPECT_EQ(events.Take(), Events{"ClickManage"});
    EXPECT_FALSE(overlay->IsAccepted());
    // After the refused click, the overlay remains through a frame.
    Frame();
    ASSERT_NE(Overlay<BuildingClickStateDrawer>(*kiosk), nullptr);

    // With money available the click is accepted, and the balance drops by 3.
    account.SetBalance(1000, nullptr);
    vux::TButton* button = overlay->GetButton();
    Press(*button);
    const Events taken = events.Take();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "ClickManage"), 1);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "Accepted"), 1);
    EXPECT_TRUE(overlay->IsAccepted());
    EXPECT_EQ(account.GetBalance(), 1000 - 3);
    // Pressing the accepted request's button again raises no event.
    Press(*button);
    EXPECT_EQ(events.Take(), Events{}) << "a taken request is not asked for again";

    // The progress animation (two frames at ten a second) plays, then the overlay ends.
    Frame(0.05f);
    {
        // Only the progress animation is drawn for a taken request.
        vux::test::SpriteDrawRecorder recorder;
        overlay->Draw(false);
        ASSERT_EQ(recorder.Count(), 1u) << "only the progress";
        EXPECT_EQ(recorder.Draws()[0].TexturePointer, overlay->GetProgress().GetSprite()->GetTexture().Get());
    }
    // Ten frames of 0.05 give at most half a second. The loop stops as soon as the overlay is
    // gone, so only a progress that never ends fails the check.
    for (int frame = 0; frame < 10 && Overlay<BuildingClickStateDrawer>(*kiosk) != nullptr; ++frame) Frame(0.05f);
    EXPECT_EQ(Overlay<BuildingClickStateDrawer>(*kiosk), nullptr);
}

} // namespace
} // namespace Tidewell
