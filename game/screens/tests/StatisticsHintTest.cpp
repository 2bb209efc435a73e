// The statistics panel's hint button in the running game: a press puts the next step into the hint panel, and the
// button reloads after every press.
#include <gtest/gtest.h>

#include <string>

#include "core/ResourceLoader.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/hints/HintButtonAnimation.h"
#include "game/screens/hints/HintGenerator.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/testing/BuildMenuFixture.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

class StatisticsHintTest : public test::GameScreensTest {
protected:
    StatisticsHintTest() {
        // The fixture's panel with the hint button and its reload pictures.
        std::string layout = kInterfaceXml;
        const std::string statistics = "<Statistics><TButton>";
        layout.replace(layout.find(statistics), statistics.size(),
                       "<Statistics><Properties><HintLoadingTime>1.5</HintLoadingTime></Properties>"
                       "<TImage><HintD><Source>gfx/tile</Source></HintD><HintE><Source>gfx/panel</Source></HintE>"
                       "</TImage><TButton><Hint><Source>gfx/btn</Source><Position>200, bottom-40</Position></Hint>");
        WriteInterfaceLayout(layout + test::BuildingChoiceLayout() + "</Screens>");
    }

    // The game past the tutorial, whose hint panel shows what it is given.
    void ShowGamePastTutorial() {
        City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
        ShowGame();
    }

    StatisticsScreen& Statistics() { return *Game().GetHud().GetStatisticsScreen(); }
    vux::TButton& HintButton() {
        return *vux::RequireTObjectRecursive<vux::TButton>(Statistics().GetTObjectList(), L"Hint");
    }
    TutorScreen& HintPanel() { return Game().GetCityScreen().GetCityContext().GetCityObjects().GetHintPanel(); }
    // The player's press, as the button reports it.
    void PressHint() { HintButton().FireEvent(&vux::TButtonEventSink::Click, &HintButton()); }
    // What the rules say about the game now; false when nothing applies.
    bool NextHint(vux::MessageDescription& message) {
        vux::RefCounterPtr<HintGenerator> generator(new HintGenerator(&Game().GetCityScreen()));
        vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
        return generator->Generate(handler, message);
    }
};

TEST_F(StatisticsHintTest, APressShowsTheNextStepInTheHintPanelOverATextItShowsAlready) {
    ShowGamePastTutorial();
    ASSERT_NE(Statistics().GetHintAnimation(), nullptr);
    // The level's open build task makes a rule speak.
    vux::MessageDescription expected;
    ASSERT_TRUE(NextHint(expected));
    ASSERT_FALSE(expected.Message.empty());

    // An older text is up: the hint is forced over it.
    Game().GetCityScreen().GetCityContext().GetCityObjects().ShowHintText(
        vux::MessageDescription(L"Older", L"an older text", {}, ""), false, nullptr);
    Frame();
    ASSERT_FALSE(HintPanel().IsFree());

    PressHint();
    Frame();
    ASSERT_NE(HintPanel().GetBalloon(), nullptr);
    EXPECT_NE(HintPanel().GetBalloonPopupKey(), -1);
    EXPECT_EQ(HintPanel().GetBalloon()->GetMessage().Message, expected.Message);
    EXPECT_EQ(HintPanel().GetBalloon()->GetMessage().Header, expected.Header);
}

TEST_F(StatisticsHintTest, TheButtonReloadsForTheLoadingTimeAlsoWhenNoRuleApplies) {
    // A level without to-dos whose goals one guest and one star meet, in a city without buildings.
    WriteXml("levels.xml",
             "<levels><StartYear>1920</StartYear><level><LevelIndex>1</LevelIndex>"
             "<GuestsGoalType>AMOUNT</GuestsGoalType><GuestsGoal>1</GuestsGoal>"
             "<BankAccountGoalType>AMOUNT</BankAccountGoalType><BankAccountGoal>1</BankAccountGoal>"
             "<Attractivity>1</Attractivity><LevelDuration>5</LevelDuration>"
             "<BuildingLicense>3</BuildingLicense><TodoList></TodoList></level></levels>");
    vux::ResourceLoader::Instance().ClearCache();
    ShowGamePastTutorial();
    HintPanel().HideText(true);
    Frame();
    auto& info = const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo());
    info.GuestCount = 1;
    info.Attractivity = 20.0f;
    vux::MessageDescription unused;
    ASSERT_FALSE(NextHint(unused));

    HintButtonAnimation& animation = *Statistics().GetHintAnimation();
    EXPECT_FLOAT_EQ(animation.GetLoadingTime(), 1.5f);
    PressHint();
    EXPECT_EQ(HintPanel().GetBalloonPopupKey(), -1) << "nothing to say, nothing shown";
    EXPECT_FALSE(animation.IsReady());
    EXPECT_FALSE(HintButton().GetOwnEnabled());

    // 1.5 seconds at 60 frames a second; the panel's frames move the reload on.
    int frames = 0;
    while (!animation.IsReady() && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 90, 2);
    EXPECT_TRUE(HintButton().GetOwnEnabled());
    EXPECT_FALSE(HintButton().IsGrayed());
    EXPECT_FALSE(vux::RequireTObjectRecursive<vux::TImage>(Statistics().GetTObjectList(), L"HintE")->GetOwnEnabled());
}

TEST_F(StatisticsHintTest, TheReadyButtonIsGrayExactlyWhileTheTutorialRuns) {
    ShowGamePastTutorial();
    Frame();
    EXPECT_FALSE(HintButton().IsGrayed());
    City().GetTutorMode()->SetLessonId(L"intro");
    Frame();
    EXPECT_TRUE(HintButton().IsGrayed());
    City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
    Frame();
    EXPECT_FALSE(HintButton().IsGrayed());
}

} // namespace
} // namespace Tidewell
