// The tutorial's guard over the game screen: lessons start with the game, advance as they finish, stop for the pause
// menu, end with the skip button; the input rules and what every runner changes are undone on each way out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Conversions.h"
#include "display/context/GameContext.h"
#include "display/window/KeyboardInput.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/TutorBalloonScreen.h"
#include "game/cityview/TutorScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/StreetMaps.h"
#include "game/screens/testing/TutorialLayouts.h"
#include "game/screens/tutorial/TutorArrowsScreen.h"
#include "game/screens/tutorial/TutorialGuardScreen.h"
#include "game/screens/tutorial/runners/TutorLessonRunner.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/city/BankAccount.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityClock.h"
#include "model/city/TutorMode.h"
#include "model/work/PlayActor.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

using vux::ModalResult;

// Four lessons: a text with an arrow, the heroine's with the skip buttons blinking, a year to play after a pause of no
// time, and the last one, which keeps the keyboard blocked.
constexpr const char* kScript = R"(
    <Tutorial>
        <Properties><AllowedControls>TutorNext, SkipTutor</AllowedControls></Properties>
        <LessonDelay><Delay>0</Delay></LessonDelay>
        <Script>
            <L><Id>welcome</Id><AllowedControls>Menu</AllowedControls>
                <Arrow><Position>100, 200</Position><Direction>south</Direction></Arrow></L>
            <L><Id>nora</Id><BlinkSkipButton>true</BlinkSkipButton></L>
            <L><Id>goals1</Id><StartDelay>true</StartDelay><TimeSpeedUp>4</TimeSpeedUp></L>
            <L><Id>hint</Id><TimeSpeedUp>2</TimeSpeedUp><BlockKeyboard>true</BlockKeyboard></L>
        </Script>
    </Tutorial>)";

// Counts the running game's requests for the pause menu.
class MenuRequests : public CityCore::PlayCityEventSink {
public:
    void MenuRequested(CityCore::PlayCity*) override { ++Count; }
    int Count = 0;
};

class TutorialGuardTest : public test::GameScreensTest {
protected:
    TutorialGuardTest() {
        WritePicture("gfx/arrow", 64, 64);
        WritePicture("gfx/mouse", 24, 32);
        WritePicture("gfx/denied", 64, 32);
        WriteTutorLayout(TutorScreensXml(test::TutorGuardXml("<SkipButtonBlinkSpeed>2</SkipButtonBlinkSpeed>") +
                                         test::TutorArrowsXml()));
        InsertIntoProject("<project>", kScript);
    }
    ~TutorialGuardTest() override { m_guard = nullptr; }

    TutorialGuardScreen& Guard() {
        if (!m_guard) m_guard = new TutorialGuardScreen(GameManager(), Game(), vux::LoadProgress());
        return *m_guard;
    }
    // The game screen shown with the guard watching a new game's tutorial, and one frame.
    void Begin() {
        City().GetTutorMode()->SetLessonId(L"");
        Guard();
        ShowGame();
        Frame();
    }
    std::wstring Lesson() const {
        return m_guard->GetRunner() ? m_guard->GetRunner()->GetLesson().GetId() : std::wstring(L"(none)");
    }
    std::wstring SavedId() { return City().GetTutorMode()->GetLessonId(); }
    // The player closes the lesson's text with Next, and a frame passes.
    void CloseText() {
        m_guard->GetTutorScreen().HideText(false);
        Frame();
    }
    CityCore::CityClock& Clock() { return *City().GetClock(); }
    vux::TButton& SkipButton() {
        return *vux::RequireTObjectRecursive<vux::TButton>(Game().GetHud().GetStatisticsScreen()->GetTObjectList(),
                                                           L"SkipTutor");
    }
    vux::AllowedControlsFilter& Allowed() { return m_context->GetAllowedControls(); }
    vux::MouseInputEventRelay& MouseRelay() { return m_context->GetWindow().GetMouseInput().GetRelay(); }
    vux::KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }

    // Nothing of a lesson is left in the game.
    void ExpectNoLessonEffects() {
        EXPECT_EQ(m_guard->GetGuardOverlayKey(), -1);
        EXPECT_EQ(m_guard->GetTutorScreen().GetPanelPopupKey(), -1);
        EXPECT_TRUE(m_guard->GetArrowsScreen().GetControlArrows().empty());
        EXPECT_FALSE(Clock().IsStopped());
        EXPECT_FALSE(Allowed().Enabled);
        EXPECT_EQ(MouseRelay().GetFilter(), nullptr);
        EXPECT_EQ(Keys().GetExclusiveReceiver(), nullptr);
        EXPECT_TRUE(City().GetTutorMode()->AreClicksUnrestricted());
        EXPECT_FALSE(City().GetTutorMode()->IsLevelHeld());
    }

    vux::RefCounterPtr<TutorialGuardScreen> m_guard;
};

TEST_F(TutorialGuardTest, TheGameOpensTheFirstLessonWithItsTextArrowAndInputRules) {
    Begin();
    EXPECT_EQ(Lesson(), L"welcome");
    EXPECT_NE(Guard().GetGuardOverlayKey(), -1);
    EXPECT_NE(Guard().GetTutorScreen().GetPanelPopupKey(), -1);
    EXPECT_FALSE(Guard().GetTutorScreen().IsFree()) << "the lesson's text is up";
    EXPECT_EQ(Guard().GetArrowsScreen().GetControlArrows().size(), 1u);
    EXPECT_TRUE(Clock().IsStopped());
    EXPECT_TRUE(City().GetTutorMode()->IsLevelHeld());
    EXPECT_TRUE(Allowed().Enabled);
    EXPECT_EQ(Allowed().Names, (std::vector<std::wstring>{L"TutorNext", L"SkipTutor", L"Menu"}));
    EXPECT_EQ(MouseRelay().GetFilter(), &Guard().GetMouseFilter());
    EXPECT_FALSE(City().GetTutorMode()->AreClicksUnrestricted());
    EXPECT_TRUE(Guard().IsHeroineHidden()) << "before the heroine's own lesson";
    EXPECT_TRUE(SkipButton().GetOwnEnabled()) << "the statistics panel offers the way out";
}

// A player stuck during a lesson still hears the hints about their own trouble: the third refused placement and
// falling attractivity stand in for the lesson's text, which comes back when the hint's time is up or it is closed;
// other automatic hints wait for the tutorial's end.
TEST_F(TutorialGuardTest, AHintForThePlayersTroubleStandsInForTheLessonTextWhichThenComesBack) {
    Begin();
    TutorScreen& tutor = Guard().GetTutorScreen();
    CityObjects& objects = Game().GetCityScreen().GetCityContext().GetCityObjects();
    const std::wstring lessonText = tutor.GetBalloon()->GetMessage().Message;
    const auto shown = [&] { return tutor.GetBalloon() ? tutor.GetBalloon()->GetMessage().Message : L"(none)"; };

    EXPECT_TRUE(objects.ShowAutoHint(L"NegativeProfit", true));
    EXPECT_EQ(shown(), lessonText) << "not during a lesson";
    EXPECT_TRUE(objects.IsLessonHint(L"Build"));
    EXPECT_TRUE(objects.IsLessonHint(L"AttractivityDropped"));

    for (const wchar_t* id : {L"Build", L"AttractivityDropped"}) {
        SCOPED_TRACE(vux::WideToUtf8(id));
        ASSERT_TRUE(objects.ShowAutoHint(id, true));
        EXPECT_NE(shown(), lessonText);
        EXPECT_FALSE(tutor.GetNextButton().IsGrayed()) << "the hint may be closed";
        const int frames = static_cast<int>(TutorialGuardScreen::kLessonHintSeconds * 60.0f) - 30;
        for (int frame = 0; frame < frames; ++frame) Frame();
        EXPECT_NE(shown(), lessonText) << "the hint stays for its time";
        for (int frame = 0; frame < 60; ++frame) Frame();
        EXPECT_EQ(shown(), lessonText);
        EXPECT_EQ(Lesson(), L"welcome") << "the hint's end is not the lesson's";
    }

    // Closed with Next, the lesson's text is back at once; the next Next closes the lesson.
    ASSERT_TRUE(objects.ShowAutoHint(L"Build", true));
    CloseText();
    EXPECT_EQ(shown(), lessonText);
    EXPECT_EQ(Lesson(), L"welcome");
    CloseText();
    EXPECT_EQ(Lesson(), L"nora");

    // A hint over a lesson that then ends (here skipped) does not bring back a text.
    ASSERT_TRUE(objects.ShowAutoHint(L"Build", true));
    Guard().Click(&SkipButton());
    EXPECT_EQ(tutor.GetBalloon(), nullptr);
    EXPECT_EQ(objects.GetLessonHintPresenter(), nullptr);
}

TEST_F(TutorialGuardTest, SkipEndsTheTutorialAndTakesEverythingAway) {
    Begin();
    Guard().Click(&SkipButton());
    EXPECT_EQ(SavedId(), CityCore::TutorMode::kTutorOverMarker);
    EXPECT_EQ(Guard().GetRunner(), nullptr);
    ExpectNoLessonEffects();
    EXPECT_FALSE(Guard().IsHeroineHidden());
    EXPECT_FALSE(SkipButton().GetOwnEnabled());
    // A later visit of the game starts no lesson.
    Guard().StartCurrentLesson();
    EXPECT_EQ(Guard().GetRunner(), nullptr);
}

TEST_F(TutorialGuardTest, LessonsAdvanceAsTheyFinishAndTheYearLessonSpeedsTimeUpUntilSettled) {
    Begin();
    CloseText();
    EXPECT_EQ(Lesson(), L"nora");
    EXPECT_EQ(SavedId(), L"nora");
    EXPECT_FALSE(Guard().IsHeroineHidden());

    // The pause of no time is passed over in the same frame.
    CloseText();
    EXPECT_EQ(Lesson(), L"goals1");
    EXPECT_EQ(SavedId(), L"goals1");
    EXPECT_FALSE(Clock().IsStopped()) << "the year plays";
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 1.0f) << "while the text is up";
    CloseText();
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 4.0f);
    EXPECT_EQ(Lesson(), L"goals1");

    // The year is over: the clock stops, the lesson ends, the speed goes back, and the last lesson's stays.
    Clock().SetYearTime(Clock().GetYearLength());
    Frame();
    EXPECT_EQ(Lesson(), L"hint");
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 2.0f);
    EXPECT_EQ(Keys().GetExclusiveReceiver(), &Guard().GetKeyboardBlock());
    CloseText();
    EXPECT_EQ(SavedId(), CityCore::TutorMode::kTutorOverMarker);
    EXPECT_EQ(Guard().GetRunner(), nullptr);
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 2.0f) << "the closing lesson's speed outlives the tutorial";
    ExpectNoLessonEffects();
}

TEST_F(TutorialGuardTest, ABlinkingLessonFadesBothSkipButtonsAndItsEndMakesThemOpaque) {
    vux::TButton& next = Guard().GetTutorScreen().GetNextButton();
    Begin();
    EXPECT_FLOAT_EQ(SkipButton().GetOpacity(), 1.0f) << "the first lesson does not blink";
    CloseText();
    ASSERT_EQ(Lesson(), L"nora");
    Frame();
    const float faded = SkipButton().GetOpacity();
    EXPECT_LT(faded, 1.0f);
    EXPECT_GT(faded, 0.9f) << "two per second, a frame of 1/60 s";
    EXPECT_FLOAT_EQ(next.GetOpacity(), faded);
    // A saw-tooth: down to nothing within half a second, then opaque again.
    float lowest = faded;
    bool rose = false;
    for (int frame = 0; frame < 40; ++frame) {
        const float before = SkipButton().GetOpacity();
        Frame();
        lowest = std::min(lowest, SkipButton().GetOpacity());
        rose = rose || SkipButton().GetOpacity() > before;
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_TRUE(rose);

    CloseText();
    ASSERT_EQ(Lesson(), L"goals1");
    EXPECT_FLOAT_EQ(SkipButton().GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(next.GetOpacity(), 1.0f);
}

TEST_F(TutorialGuardTest, PauseMenuStopsTheLessonAndClosingItStartsTheSameLessonAgain) {
    Begin();
    CloseText();
    ASSERT_EQ(Lesson(), L"nora");
    bool stoppedDuringPause = false;
    OnFrame = [&] {
        if (vux::TModalScreen* pause = ActivePopup(L"project/Popups/PauseMenu")) {
            stoppedDuringPause = Guard().GetRunner() == nullptr && Guard().GetGuardOverlayKey() == -1 &&
                                 Guard().GetTutorScreen().GetPanelPopupKey() == -1;
            pause->Close(ModalResult(L"Close"));
        }
    };
    City().FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &City());
    OnFrame = nullptr;
    Frame();
    EXPECT_TRUE(stoppedDuringPause);
    EXPECT_EQ(Lesson(), L"nora") << "the saved lesson starts again from its beginning";
    EXPECT_FALSE(Guard().GetTutorScreen().IsFree());
}

TEST_F(TutorialGuardTest, InputGuardsFilterRightClicksMarkRefusedClicksAndTurnEscapeIntoThePauseRequest) {
    Begin();
    vux::MouseInput& mouse = m_context->GetWindow().GetMouseInput();
    vux::MouseButtonEvent right;
    right.Button = vux::MouseButtonRight;
    vux::MouseButtonEvent left;
    EXPECT_FALSE(Guard().GetMouseFilter().IsButtonUpPassing(mouse, right));
    EXPECT_FALSE(Guard().GetMouseFilter().IsButtonDownPassing(mouse, right));
    EXPECT_TRUE(Guard().GetMouseFilter().IsButtonUpPassing(mouse, left));

    // A click on nothing earns the marker; one on an allowed control does not.
    Guard().ButtonUp(mouse, left);
    EXPECT_EQ(Guard().GetDeniedMarkers().size(), 1u);
    vux::MouseButtonEvent onMenu;
    onMenu.Info.Claim(vux::DrawStamp{1, 1, 1}, L"Menu");
    Guard().ButtonUp(mouse, onMenu);
    EXPECT_EQ(Guard().GetDeniedMarkers().size(), 1u);
    // The sign goes with its click: once its two frames have played (a fifth of a second) it is gone, though its
    // layout does not fade it out.
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_TRUE(Guard().GetDeniedMarkers().empty());

    MenuRequests requests;
    City().AddEventSink(&requests);
    Guard().GetKeyboardBlock().KeyDown(Keys(), vux::KeyCodeN);
    EXPECT_EQ(requests.Count, 0) << "other keys do nothing";
    OnFrame = [&] {
        if (vux::TModalScreen* pause = ActivePopup(L"project/Popups/PauseMenu")) pause->Close(ModalResult(L"Close"));
    };
    Guard().GetKeyboardBlock().KeyDown(Keys(), vux::KeyCodeEscape);
    OnFrame = nullptr;
    EXPECT_EQ(requests.Count, 1);
    City().RemoveEventSink(&requests);
}

TEST_F(TutorialGuardTest, ClosingTheGameScreenStopsTheLessonAndUndoesItsRules) {
    Begin();
    ASSERT_EQ(Lesson(), L"welcome");
    Guard().Closing(&Game());
    EXPECT_EQ(Guard().GetRunner(), nullptr);
    ExpectNoLessonEffects();
    EXPECT_EQ(SavedId(), L"") << "a new game still starts at its first lesson";
}

// The lesson of the decade's landmark on a map with a pier of the first decade.
class HarborLessonTest : public TutorialGuardTest {
protected:
    HarborLessonTest() {
        WriteXml("ground_elements.xml", test::kStreetMapGroundXml);
        WriteXml("maps/Test.xml", test::StreetMapXml(test::StreetAlongTheTop(), true));
        InsertIntoProject("<project>",
                          "<Tutorial><Script><L><Id>harbor1</Id></L><L><Id>hint</Id></L></Script></Tutorial>");
    }
    CityCore::DecadeBuilding& Pier() {
        const vux::RefCounterPtr<CityCore::DecadeBuilding> pier = City().GetBuildingOffice()->GetDecadeBuilding(1);
        EXPECT_TRUE(pier) << "the map's pier of the first decade";
        return *pier;
    }
    // Money for the pier's next part, and its order.
    bool OrderAPart() {
        City().GetBankAccount()->SetBalance(Pier().GetNextPartCost(), nullptr);
        return Pier().RequestPart();
    }
};

TEST_F(HarborLessonTest, WithoutAnOrderAClickArrowPointsAtThePierUntilAPartIsOrdered) {
    Begin();
    ASSERT_EQ(Lesson(), L"harbor1");
    ASSERT_EQ(Guard().GetArrowsScreen().GetMapArrows().size(), 1u);
    EXPECT_TRUE(Guard().GetArrowsScreen().GetMapArrows().front().mouse) << "a click arrow";
    EXPECT_TRUE(Clock().IsStopped());

    ASSERT_TRUE(OrderAPart());
    Frame();
    EXPECT_TRUE(Guard().GetArrowsScreen().GetMapArrows().empty());
    EXPECT_FALSE(Clock().IsStopped()) << "the order lets time run for the work";
    EXPECT_EQ(Lesson(), L"harbor1") << "until the part is built";
}

TEST_F(HarborLessonTest, WithAPartAlreadyOrderedTheLessonShowsNoArrowAndLetsTheClockRun) {
    ASSERT_TRUE(OrderAPart());
    ASSERT_TRUE(City().GetActor()->HasDecadeBuildingTask());
    Begin();
    ASSERT_EQ(Lesson(), L"harbor1");
    EXPECT_TRUE(Guard().GetArrowsScreen().GetMapArrows().empty());
    EXPECT_FALSE(Clock().IsStopped());
}

} // namespace
} // namespace Tidewell
