// The tutor panel: display time, Next and OK, replaced texts, the game events that end a text, the decade picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/PlayerManager.h"
#include "core/testing/DataFixture.h"
#include "display/graphics/Sprite.h"
#include "display/render/Texture.h"
#include "game/cityview/TutorScreen.h"
#include "game/cityview/TutorScreenPreprocessor.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "model/content/BuildingInfoFactory.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

// Counts the calls it gets as a text's close handler, so a test can check whether a text ended
// through its handler and how often. Being ref-counted, it also lets a test read how many holders
// it has.
class CountingHandler : public TutorBalloonCloseHandler {
public:
    void TextClosed() override { ++calls; }
    int calls = 0;
};

class TutorScreenTest : public test::CityViewTest {
protected:
    // Each call builds a fresh panel over the fixture's city and manager, so no state carries over
    // between panels or loop cases.
    vux::RefCounterPtr<TutorScreen> MakePanel(TutorPanelKind kind) {
        return vux::RefCounterPtr<TutorScreen>(new TutorScreen(&City(), &Manager(), kind, vux::LoadProgress()));
    }
    // Frames of 1/60 s on the panel's clock.
    static void RunFrames(TutorScreen& panel, int frames) {
        // Each frame sets the clock's Delta before Update, so 60 frames are one second of panel
        // time. For example, 180 frames spend exactly the 3 s a hint gets in the first test.
        for (int i = 0; i < frames; ++i) {
            panel.GetClock().Delta = 1.0f / 60.0f;
            panel.Update();
        }
    }
    // Only the body is set: the header and sound are empty and there are no buttons, so a check on
    // the message sees just this text.
    static vux::MessageDescription Text(const wchar_t* text) {
        return vux::MessageDescription(L"", text, {}, std::string());
    }
    // A text counts as shown exactly while the panel holds a balloon.
    static bool IsUp(const TutorScreen& panel) { return panel.GetBalloon() != nullptr; }
};

// A hint shown with time 0 gets 3 s. When it ends, its handler runs once, both popup keys go back
// to -1, the panel stops being a popup and reports itself free.
TEST_F(TutorScreenTest, AHintEndsWhenItsLifeTimeIsOverAndTakesThePanelAway) {
    vux::RefCounterPtr<TutorScreen> panel = MakePanel(TutorPanelKind::Hint);
    vux::RefCounterPtr<CountingHandler> handler(new CountingHandler);
    panel->ShowText(Text(L"Hint"), 0.0f, true, false, handler.Get());
    ASSERT_TRUE(IsUp(*panel));
    EXPECT_TRUE(IsPopup(panel.Get()));
    EXPECT_TRUE(IsPopup(panel->GetBalloon()));
    EXPECT_FLOAT_EQ(panel->GetTimeLeft(), 3.0f);
    EXPECT_FALSE(panel->IsFree());

    // 179 frames are about 2.983 s, which is 1/60 s short of the 3 s, so the text must still be
    // up. The next single frame ends it.
    RunFrames(*panel, 179);
    EXPECT_TRUE(IsUp(*panel));
    EXPECT_EQ(handler->calls, 0);
    RunFrames(*panel, 1);
    EXPECT_FALSE(IsUp(*panel));
    EXPECT_EQ(handler->calls, 1);
    EXPECT_EQ(panel->GetPanelPopupKey(), -1);
    EXPECT_EQ(panel->GetBalloonPopupKey(), -1);
    EXPECT_FALSE(IsPopup(panel.Get()));
    EXPECT_TRUE(panel->IsFree());
}

// A tutorial text given time 0 starts no timer. Ten seconds of frames leave it up, and only Next
// takes it down.
TEST_F(TutorScreenTest, ATutorialTextWithoutTimeStaysUntilNextAndThePanelStays) {
    vux::RefCounterPtr<TutorScreen> panel = MakePanel(TutorPanelKind::Tutorial);
    vux::RefCounterPtr<CountingHandler> handler(new CountingHandler);
    panel->ShowText(Text(L"Lesson"), 0.0f, true, false, handler.Get());
    EXPECT_FALSE(panel->IsTimerRunning());
    RunFrames(*panel, 600);
    ASSERT_TRUE(IsUp(*panel));
    EXPECT_TRUE(panel->IsPanelVisible());

    // Next ends the text and calls its handler once. The panel itself keeps its popup key, as the
    // existing comment explains.
    panel->Click(&panel->GetNextButton());
    EXPECT_FALSE(IsUp(*panel));
    EXPECT_EQ(handler->calls, 1);
    // The tutorial's panel is taken away by its guard, not by its text; without a text it is not seen, so that a
    // lesson that waits for the year's end leaves no empty portrait and grey Next behind.
    EXPECT_NE(panel->GetPanelPopupKey(), -1);
    EXPECT_TRUE(panel->GetNextButton().IsGrayed());
    EXPECT_FALSE(panel->IsPanelVisible());
    // A new text makes the panel visible again without a new panel popup.
    panel->ShowText(Text(L"Next lesson"), 0.0f, true, false, nullptr);
    EXPECT_TRUE(panel->IsPanelVisible());
    panel->HideText(true);
}

// Hint answers with TutorOK and keeps TutorNext disabled. Tutorial is the other way round. The
// fourth ShowText argument decides whether the answering button is grayed.
TEST_F(TutorScreenTest, EachPanelAnswersWithItsOwnButtonAndGraysItWhenNextIsNotAllowed) {
    struct Case {
        TutorPanelKind kind;
        const wchar_t* active;
        const wchar_t* disabled;
    };
    for (const Case& c : {Case{TutorPanelKind::Hint, L"TutorOK", L"TutorNext"},
                          Case{TutorPanelKind::Tutorial, L"TutorNext", L"TutorOK"}}) {
        vux::RefCounterPtr<TutorScreen> panel = MakePanel(c.kind);
        EXPECT_EQ(panel->GetNextButton().GetName(), c.active);
        vux::RefCounterPtr<vux::TButton> other;
        ASSERT_TRUE(vux::FindTObject(panel->GetTObjectList(), c.disabled, other));
        EXPECT_FALSE(other->IsEnabled());
        EXPECT_TRUE(panel->GetNextButton().IsEnabled());

        // Passing false grays the answering button. The next call, with true, ungrays it again on
        // the same panel.
        panel->ShowText(Text(L"Wait"), 5.0f, false, false, nullptr);
        EXPECT_TRUE(panel->GetNextButton().IsGrayed());
        panel->ShowText(Text(L"Go on"), 5.0f, true, false, nullptr);
        EXPECT_FALSE(panel->GetNextButton().IsGrayed());
        panel->HideText(true);
    }
}

// A replacing text keeps the panel popup, brings a new balloon, and takes its time and handler
// from the second call only. The first handler is released without being called.
TEST_F(TutorScreenTest, ASecondTextReplacesTheFirstWithoutCallingItsHandler) {
    vux::RefCounterPtr<TutorScreen> panel = MakePanel(TutorPanelKind::Hint);
    vux::RefCounterPtr<CountingHandler> first(new CountingHandler);
    vux::RefCounterPtr<CountingHandler> second(new CountingHandler);
    panel->ShowText(Text(L"First"), 0.0f, true, false, first.Get());
    // Held, so that a new balloon cannot take the released one's address.
    const vux::RefCounterPtr<TutorBalloonScreen> firstBalloon(panel->GetBalloon());
    // The key is recorded so the test can show the panel popup outlived the replacement.
    const std::int32_t panelKey = panel->GetPanelPopupKey();
    panel->ShowText(Text(L"Second"), 10.0f, true, false, second.Get());

    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(panel->GetPanelPopupKey(), panelKey);
    EXPECT_NE(panel->GetBalloon(), firstBalloon.Get());
    EXPECT_FALSE(IsPopup(firstBalloon.Get()));
    EXPECT_EQ(panel->GetBalloon()->GetMessage().Message, L"Second");
    // The time left is the second call's 10 s, not a value carried over from the first text.
    EXPECT_FLOAT_EQ(panel->GetTimeLeft(), 10.0f);
    // The first handler is no longer held by the panel.
    EXPECT_EQ(first->GetRefCount(), 1);

    panel->HideText(true);
    EXPECT_EQ(first->calls, 0);
    // Only the handler in place when the text ends is called.
    EXPECT_EQ(second->calls, 1);
}

// Each event is fired on the city with both panels listening. The hint ends, and its panel popup
// is taken away as well, while the tutorial text stays.
TEST_F(TutorScreenTest, GameEventsEndAHintButNotATutorialText) {
    struct Case {
        const char* event;
        std::function<void(CityCore::PlayCity&, TutorScreen&)> fire;
    };
    const std::vector<Case> cases = {
        {"pause menu", [](CityCore::PlayCity& city,
                          TutorScreen&) { city.FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &city); }},
        {"level over", [](CityCore::PlayCity& city,
                          TutorScreen&) { city.FireEvent(&CityCore::PlayCityEventSink::LevelOver, &city); }},
        {"next level", [](CityCore::PlayCity& city,
                          TutorScreen&) { city.FireEvent(&CityCore::PlayCityEventSink::StateChanged, &city, 2); }},
    };
    for (const Case& c : cases) {
        vux::RefCounterPtr<TutorScreen> hint = MakePanel(TutorPanelKind::Hint);
        vux::RefCounterPtr<TutorScreen> tutorial = MakePanel(TutorPanelKind::Tutorial);
        hint->ShowText(Text(L"Hint"), 0.0f, true, false, nullptr);
        tutorial->ShowText(Text(L"Lesson"), 0.0f, true, false, nullptr);
        // The panel argument goes unused by these lambdas; the event reaches both panels through
        // the city.
        c.fire(City(), *hint);
        EXPECT_FALSE(IsUp(*hint)) << c.event;
        EXPECT_EQ(hint->GetPanelPopupKey(), -1) << c.event;
        EXPECT_TRUE(IsUp(*tutorial)) << c.event;
        tutorial->HideText(true);
    }
}

// A hint shown with a handler ends, and calls that handler, as soon as the player's actor gets a
// build task.
TEST_F(TutorScreenTest, AHintThatAskedForAnActionEndsWhenThePlayerPlansOne) {
    vux::RefCounterPtr<TutorScreen> panel = MakePanel(TutorPanelKind::Hint);
    vux::RefCounterPtr<CountingHandler> handler(new CountingHandler);
    panel->ShowText(Text(L"Build a cottage"), 0.0f, true, false, handler.Get());
    vux::RefCounterPtr<CityCore::BuildingInfo> cottage;
    // The test stops here if the cottage info is absent, since the build task below needs it.
    ASSERT_TRUE(CityCore::BuildingInfoFactory::Instance().FindInfo(L"cottage", cottage));
    City().GetActor()->AddBuildTask(cottage, {2, 2});
    ASSERT_EQ(City().GetActor()->GetTaskCount(), 1);
    EXPECT_FALSE(IsUp(*panel));
    EXPECT_EQ(handler->calls, 1);

    // Without a handler, a planned task leaves the text up.
    panel->ShowText(Text(L"Just saying"), 0.0f, true, false, nullptr);
    City().GetActor()->AddBuildTask(cottage, {6, 6});
    EXPECT_TRUE(IsUp(*panel));
}

// Only a text shown with the fifth ShowText argument true is ended by ClickManage. With false the
// click leaves it up.
TEST_F(TutorScreenTest, AClickOnABuildingsCallEndsOnlyATextThatAskedForIt) {
    vux::RefCounterPtr<TutorScreen> panel = MakePanel(TutorPanelKind::Hint);
    panel->ShowText(Text(L"Look"), 0.0f, true, false, nullptr);
    panel->ClickManage(City().GetCityModel().Get(), nullptr);
    EXPECT_TRUE(IsUp(*panel));

    panel->ShowText(Text(L"Click the call"), 0.0f, true, true, nullptr);
    panel->ClickManage(City().GetCityModel().Get(), nullptr);
    EXPECT_FALSE(IsUp(*panel));
}

// A click on the balloon's header ends the text. Here it is shown on a tutorial panel.
TEST_F(TutorScreenTest, AClickableBalloonEndsItsTextWhenClicked) {
    vux::RefCounterPtr<TutorScreen> panel = MakePanel(TutorPanelKind::Tutorial);
    panel->ShowText(Text(L"Click me"), 0.0f, true, false, nullptr);
    panel->GetBalloon()->OnHeaderClick(vux::MouseButtonEvent{});
    EXPECT_FALSE(IsUp(*panel));
}

TEST_F(TutorScreenTest, ABalloonClickedAwayLivesOnUntilThePanelsNextUpdate) {
    // The click is still being handled inside the balloon (its relay of the mouse) after the text is taken down:
    // the balloon must not be destroyed from under it.
    for (const TutorPanelKind kind : {TutorPanelKind::Hint, TutorPanelKind::Tutorial}) {
        vux::RefCounterPtr<TutorScreen> panel = MakePanel(kind);
        panel->ShowText(Text(L"Click me"), 0.0f, true, false, nullptr);
        // A raw pointer is kept so the balloon can still be reached after the panel lets go of it.
        TutorBalloonScreen* balloon = panel->GetBalloon();
        ASSERT_NE(balloon, nullptr);
        balloon->OnHeaderClick(vux::MouseButtonEvent{});
        EXPECT_FALSE(IsUp(*panel));
        EXPECT_GE(balloon->GetRefCount(), 1) << "the balloon is gone while its click is handled";
        // One frame lets the panel finish its release before the next loop case builds a new
        // panel.
        RunFrames(*panel, 1);
    }
}

// SetActive(false) after SetActive(true) leaves the panel active.
TEST_F(TutorScreenTest, ThePanelKeepsItsInputWhenAskedToStepBack) {
    vux::RefCounterPtr<TutorScreen> panel = MakePanel(TutorPanelKind::Tutorial);
    panel->SetActive(true);
    panel->SetActive(false);
    EXPECT_TRUE(panel->IsActive());
}

// The cases show levels 1 and 10 share 1920, level 11 gives 1930 and level 21 gives 1940. A start
// year of 1925 gives the same years as 1920, so level 11 from 1925 is 1930.
TEST_F(TutorScreenTest, ThePictureShowsTheFirstYearOfTheDecade) {
    struct Case {
        int level;
        int startYear;
        int year;
    };
    for (const Case& c : {Case{1, 1920, 1920}, Case{10, 1920, 1920}, Case{11, 1920, 1930}, Case{21, 1920, 1940},
                          Case{1, 1925, 1920}, Case{11, 1925, 1930}}) {
        EXPECT_EQ(TutorScreenPreprocessor::DecadeStartYear(c.level, c.startYear), c.year)
            << c.level << " " << c.startYear;
    }

    vux::RefCounterPtr<TutorScreen> panel = MakePanel(TutorPanelKind::Hint);
    vux::RefCounterPtr<vux::TImage> picture;
    ASSERT_TRUE(vux::FindTObject(panel->GetTObjectList(), L"TutorPicture", picture));
    // The picture's layout Source names the decade that DecadeStartYear gives for the fixture's
    // level.
    EXPECT_EQ(picture->GetLayoutNode()->GetValue(L"Source", L""), L"gfx/tutor_1920");

    // A new decade brings a fresh copy, which reads its picture again.
    City().SetLevelIndex(11);
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 6);
    vux::RefCounterPtr<vux::TImage> fresh;
    ASSERT_TRUE(vux::FindTObject(panel->GetTObjectList(), L"TutorPicture", fresh));
    EXPECT_NE(fresh.Get(), picture.Get());
    EXPECT_EQ(fresh->GetLayoutNode()->GetValue(L"Source", L""), L"gfx/tutor_1930");
    std::wstring textureName;
    fresh->GetSprite()->GetTexture()->GetName(textureName);
    EXPECT_NE(textureName.find(L"tutor_1930"), std::wstring::npos) << vux::WideToUtf8(textureName);
    EXPECT_EQ(panel->GetTObjectList().GetObjects().back().Get(), fresh.Get());
    // A plain next level keeps it.
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 2);
    vux::RefCounterPtr<vux::TImage> same;
    ASSERT_TRUE(vux::FindTObject(panel->GetTObjectList(), L"TutorPicture", same));
    EXPECT_EQ(same.Get(), fresh.Get());
}

// The tutor text is looked up by key and names the active player, while header, buttons and sound
// stay empty. An unknown key comes back wrapped in question marks.
TEST_F(TutorScreenTest, TutorTextsNameTheActivePlayer) {
    vux::RefCounterPtr<vux::Player> player;
    vux::PlayerManager::Instance().CreatePlayer(L"Ann", player);
    vux::PlayerManager::Instance().SetActivePlayer(player);
    const vux::MessageDescription message = MakeTutorMessage(L"Tutor/Hello");
    EXPECT_EQ(message.Message, L"Hello Ann!");
    EXPECT_TRUE(message.Header.empty());
    EXPECT_TRUE(message.Buttons.empty());
    EXPECT_TRUE(message.Sound.empty());
    EXPECT_EQ(MakeTutorMessage(L"Tutor/Missing").Message, L"?Tutor/Missing?");
}

TEST_F(TutorScreenTest, APanelWithoutItsButtonsIsRefused) {
    City();
    // The layout has a TutorNext button but no TutorOK, which a Hint panel looks up as its
    // answering button.
    WriteTutorLayout(
        "<Tutor><Screens>"
        "<Tutor><TImage><TutorPanelImage><Source>gfx/panel</Source></TutorPanelImage></TImage>"
        "<TButton><TutorNext><Source>gfx/btn</Source></TutorNext></TButton></Tutor>"
        "<Balloon><SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>"
        "<TText><Message><Source>fixed</Source></Message></TText></Balloon>"
        "</Screens></Tutor>");
    // Construction throws the lookup's message, naming the missing object and its class.
    EXPECT_EQ(vux::test::ThrownMessage([&] { MakePanel(TutorPanelKind::Hint); }),
              L"T-object was not found: check the object name and type. ObjectName = TutorOK (class vux::TButton).");
}

} // namespace
} // namespace Tidewell
