// The statistics panel's hint button in the running game: a press puts the next step into the hint panel, and the
// button reloads after every press, its caption drawn throughout. Unasked, the rules say why the game stopped going
// the player's way: the level's first building closed for a service, and stars that fell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/Conversions.h"
#include "core/ResourceLoader.h"
#include "core/TextTable.h"
#include "game/cityview/AutoHintGenerator.h"
#include "game/cityview/CityObjects.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/hints/HintAnnouncer.h"
#include "game/screens/hints/HintButtonAnimation.h"
#include "game/screens/hints/HintGenerator.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/testing/BuildMenuFixture.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/BuildingStates.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/Level.h"
#include "model/level/LevelGoals.h"
#include "model/testing/ContentMutator.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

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
                       "</TImage><TButton><Hint><Source>gfx/btn</Source><Position>200, bottom-40</Position>"
                       "<Caption><Source>fixed</Source><Text>Hint</Text></Caption></Hint>");
        WriteInterfaceLayout(layout + test::BuildingChoiceLayout() + "</Screens>");
    }

    // The game past the tutorial, whose hint panel shows what it is given.
    void ShowGamePastTutorial() {
        City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
        ShowGame();
    }

    StatisticsScreen& Statistics() { return *Game().GetHud().GetStatisticsScreen(); }
    HintAnnouncer& Announcer() { return Statistics().GetHintAnnouncer(); }
    std::wstring Shown() {
        return HintPanel().GetBalloon() ? HintPanel().GetBalloon()->GetMessage().Message : L"(none)";
    }
    void ShowOlderText() {
        Game().GetCityScreen().GetCityContext().GetCityObjects().ShowHintText(
            vux::MessageDescription(L"Older", L"an older text", {}, ""), false, nullptr);
    }
    // A finished cottage of the city.
    vux::RefCounterPtr<CityCore::Building> Cottage(int x) {
        vux::RefCounterPtr<CityCore::BuildingInfo> type;
        CityCore::BuildingInfoFactory::Instance().FindInfo(L"cottage", type);
        const auto building = City().GetCityModel()->AddBuilding(type, CityCore::IntPair{x, 2});
        building->GetBuildState().BuildProgress = 1.0f;
        return building;
    }
    // The model's event of a new service call (this fixture draws no marks for it).
    void CloseForService(const vux::RefCounterPtr<CityCore::Building>& building) {
        building->GetClickState().Management = CityCore::ClickClean;
        building->GetClickState().ManagementStarted = false;
        CityCore::CityModel* model = City().GetCityModel().Get();
        model->FireEvent(&CityCore::CityModelEventSink::ClickStateChanged, model, building.Get(),
                         CityCore::BuildingEventSink::kKindChanged);
    }
    void NewLevel() { City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 0); }
    // Sets the city's totals and tells of the change from `before` stars (20 percent each).
    void StarsChange(int before, int now, int capacityBefore, int capacityNow, int relaxNow) {
        auto& info = const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo());
        CityCore::CityInfo previous = info;
        previous.Attractivity = 20.0f * static_cast<float>(before);
        previous.Capacity = capacityBefore;
        info.Attractivity = 20.0f * static_cast<float>(now);
        info.Capacity = capacityNow;
        info.RelaxCapacity = relaxNow;
        info.Profit = 10;
        CityCore::CityModel* model = City().GetCityModel().Get();
        model->FireEvent(&CityCore::CityModelEventSink::TotalsChanged, model, previous);
    }
    // The process-wide mark of the general notice of a service call, kept as the test found it.
    struct ServiceMarkGuard {
        bool saved = AutoHintMarks::ServiceCallShown();
        ~ServiceMarkGuard() { AutoHintMarks::ServiceCallShown() = saved; }
    };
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

TEST_F(StatisticsHintTest, TheCaptionIsDrawnInEveryFrameOfTheReloadWhileTheTipIsUp) {
    ShowGamePastTutorial();
    vux::RefCounterPtr<vux::TText> caption;
    HintButton().GetCaption(caption);
    ASSERT_TRUE(caption);
    PressHint();
    ASSERT_FALSE(Statistics().GetHintAnimation()->IsReady());
    ASSERT_FALSE(HintButton().GetOwnEnabled()) << "the reload pictures stand in for the button";
    for (int frame = 0; frame < 5; ++frame) {
        const vux::DrawStamp before = caption->GetText()->GetDrawStamp();
        Frame();
        ASSERT_FALSE(Statistics().GetHintAnimation()->IsReady());
        EXPECT_GT(caption->GetText()->GetDrawStamp().Frame, before.Frame) << "frame " << frame;
    }
    EXPECT_NE(HintPanel().GetBalloonPopupKey(), -1) << "the tip is shown meanwhile";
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

// Closed for a service, a building holds up the heroine's list: the level's first such call is said at once, over
// any older text, pointing at the building; later calls of the level are left to the hint button.
TEST_F(StatisticsHintTest, TheLevelsFirstServiceCallIsSaidAtOnceOverAnOlderText) {
    ServiceMarkGuard markGuard;
    AutoHintMarks::ServiceCallShown() = false;
    ShowGamePastTutorial();
    const std::wstring said = vux::GetProjectText(L"Hints/ClickManagmentActive/Main");
    const auto first = Cottage(2);
    const auto second = Cottage(6);
    Frame();
    ShowOlderText();
    Frame();

    CloseForService(first);
    Frame();
    EXPECT_EQ(Shown(), said);
    EXPECT_TRUE(Announcer().IsServiceCallAnnounced());
    HintPanel().HideText(true);
    Frame();
    EXPECT_EQ(Shown(), L"(none)") << "nothing more said of the same call";

    CloseForService(second);
    Frame();
    EXPECT_EQ(Shown(), L"(none)") << "once a level";

    NewLevel();
    CloseForService(second);
    Frame();
    EXPECT_EQ(Shown(), said) << "the next level's first call";
}

// In the tutorial the tutor speaks: a call waits for the tutorial's end, and is dropped when the player has answered
// it by then, so that the level's next call is the one said.
TEST_F(StatisticsHintTest, AServiceCallInTheTutorialIsSaidAtItsEndUnlessAnsweredMeanwhile) {
    ServiceMarkGuard markGuard;
    const std::wstring said = vux::GetProjectText(L"Hints/ClickManagmentActive/Main");
    const auto first = Cottage(2);
    const auto second = Cottage(6);
    const struct {
        const char* what;
        bool answered;
    } cases[] = {{"still waiting at the end", false}, {"answered in the tutorial", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        City().GetTutorMode()->SetLessonId(L"intro");
        ShowGame();
        NewLevel();
        first->GetClickState().Management = CityCore::ClickNone;
        second->GetClickState().Management = CityCore::ClickNone;
        CloseForService(first);
        Frame();
        EXPECT_TRUE(Announcer().IsServiceCallDue());
        if (c.answered) first->GetClickState().ManagementStarted = true;
        City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
        HintPanel().HideText(true);
        Frame();
        EXPECT_EQ(Shown(), c.answered ? L"(none)" : said);
        EXPECT_EQ(Announcer().IsServiceCallAnnounced(), !c.answered);
        HintPanel().HideText(true);
        CloseForService(second);
        Frame();
        EXPECT_EQ(Shown(), c.answered ? said : L"(none)") << "the level's next call";
        HintPanel().HideText(true);
        Frame();
    }
}

// Stars that fall for a reason other than new beds (a building that closed, one that aged out) are explained by the
// stars rule as soon as the panel is free; new beds have their own notice, and a fall already made up is not told.
TEST_F(StatisticsHintTest, FallenStarsAreExplainedOnceThePanelIsFree) {
    ShowGamePastTutorial();
    Frame();
    HintPanel().HideText(true);
    Frame();
    const auto isStarsText = [](const std::wstring& text) {
        return text == vux::GetProjectText(L"Hints/AttractivityGoalNotDone/FreeSpaceFound") ||
               text == vux::GetProjectText(L"Hints/AttractivityGoalNotDone/NoFreeSpace");
    };
    // The level's goal is two stars: three to one misses it.
    ASSERT_EQ(CityCore::AttractivityToStars(City().GetLevel()->GetAttractivityGoal()), 2);

    ShowOlderText();
    StarsChange(3, 1, 20, 20, 4);
    Frame();
    EXPECT_EQ(Shown(), L"an older text") << "not forced over a text being read";
    EXPECT_TRUE(Announcer().IsStarsFallDue());
    HintPanel().HideText(true);
    Frame();
    EXPECT_TRUE(isStarsText(Shown())) << vux::WideToUtf8(Shown());
    EXPECT_FALSE(Announcer().IsStarsFallDue());
    HintPanel().HideText(true);

    StarsChange(3, 1, 20, 20, 4);
    StarsChange(1, 3, 20, 20, 12);
    Frame();
    EXPECT_EQ(Shown(), L"(none)") << "made up before it could be said";

    StarsChange(3, 1, 20, 40, 10);
    EXPECT_FALSE(Announcer().IsStarsFallDue()) << "new beds: the city's own notice says it";
}

// Stars that fall while the year's stars goal still holds are explained too: a place to relax that closed is pointed
// at with the reason it is closed; with none closed, the beds outnumber the places to relax.
TEST_F(StatisticsHintTest, StarsThatFallWhileTheGoalHoldsAreExplainedByWhyTheyFell) {
    // The fixture's catalogue has no place to relax: the kiosk becomes one.
    {
        const std::filesystem::path file = m_program.Path() / "data/xml/buildings_info.xml";
        std::ifstream in(file);
        const std::string catalogue((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteXml("buildings_info.xml", CityCore::test::ContentMutator::EditBuilding(
                                           catalogue, "kiosk", {{"BuildingCategory", "recreation"}}));
    }
    ShowGamePastTutorial();
    Frame();
    HintPanel().HideText(true);
    Frame();
    ASSERT_EQ(CityCore::AttractivityToStars(City().GetLevel()->GetAttractivityGoal()), 2);
    using Park = CityCore::Building;
    const struct {
        const char* what;
        std::function<void(Park&)> close; // empty: no park in the city
        const wchar_t* said;
        bool pointedAt;
    } cases[] = {
        {"no place to relax closed", {}, L"FewerPlacesToRelax", false},
        {"its paid service under way",
         [](Park& park) {
             park.GetClickState().Management = CityCore::ClickClean;
             park.GetClickState().OverdueProgress = 1.0f;
             park.GetClickState().ManagementStarted = true;
         },
         L"ServiceUnderway", true},
        {"upgraded",
         [](Park& park) {
             park.GetBuildState().IsUpgrade = true;
             park.GetBuildState().BuildProgress = 0.5f;
         },
         L"Rebuilding", true},
        {"demolished", [](Park& park) { park.GetDemolishState().DemolishProgress = 0.3f; }, L"Demolished", true},
        {"worn out",
         [](Park& park) {
             park.GetAgingState().Started = true;
             park.GetAgingState().Countdown = 0;
         },
         L"WornOut", true},
        {"new and not finished: no closure", [](Park& park) { park.GetBuildState().BuildProgress = 0.5f; },
         L"FewerPlacesToRelax", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vux::RefCounterPtr<CityCore::Building> park;
        if (c.close) {
            vux::RefCounterPtr<CityCore::BuildingInfo> type;
            CityCore::BuildingInfoFactory::Instance().FindInfo(L"kiosk", type);
            ASSERT_TRUE(type);
            park = City().GetCityModel()->AddBuilding(type, CityCore::IntPair{4, 2});
            park->GetBuildState().BuildProgress = 1.0f;
            if (type->paint.PaintPossible)
                park->GetPaintState().PaintAtOnce(CityCore::ColorRed, CityCore::CityTime(1920, 0.1f, 600.0f));
            ASSERT_EQ(park->GetCategory(), CityCore::CategoryRecreation);
            ASSERT_TRUE(park->IsWorking());
            c.close(*park);
        }
        // Four stars to two: the goal of two still holds.
        StarsChange(4, 2, 20, 20, 8);
        Frame();
        EXPECT_EQ(vux::WideToUtf8(Shown()),
                  vux::WideToUtf8(vux::GetProjectText(std::wstring(L"Hints/StarsFell/") + c.said)));
        EXPECT_FALSE(Announcer().IsStarsFallDue());
        if (park) {
            EXPECT_EQ(park->IsFocused(), c.pointedAt);
        }
        HintPanel().HideText(true);
        Frame();
        if (park) {
            EXPECT_FALSE(park->IsFocused()) << "the highlight goes with the text";
            City().GetCityModel()->RemoveBuilding(park.Get());
        }
    }
}

} // namespace
} // namespace Tidewell
