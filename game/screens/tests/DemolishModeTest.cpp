// The demolish mode on the city view's fixture data: the demolisher's runs, counters and events, the stop watch,
// the result popup and the demolish screen's opening, clicks, sounds and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Random.h"
#include "display/graphics/SpriteAnimation.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/demolish/DemolishSolvedScreen.h"
#include "game/cityview/demolish/Demolisher.h"
#include "game/cityview/demolish/StopWatchScreen.h"
#include "game/screens/DemolishScreen.h"
#include "game/screens/DemolishUIScreen.h"
#include "game/screens/testing/ChangeBuildingFixture.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/base/CityTime.h"
#include "model/buildings/BuildingStates.h"
#include "model/content/BuildingInfoFactory.h"
#include "screens/core/MessageDescription.h"
#include "screens/core/MessageScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/testing/ProbeScreen.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

using BuildingPtr = vux::RefCounterPtr<CityCore::Building>;

// The demolish mode's screens, appended to the fixture's own layout by the constructor. The tests
// check GetNextEvil against the Evil interval of 10 and 30. Heard() reports the three sound ids.
// "DecadeError" is the refusal message and "TutorMessage" is the opening text. The light's delays
// are given as 3 and 2, and TheStopWatchLightFlashesAfterARandomPause expects them back as 2 and
// 3.
constexpr const char* kDemolishScreensXml = R"(
    <DemolishMode>
        <Demolish>
            <Properties><EvilIntervalMin>10</EvilIntervalMin><EvilIntervalMax>30</EvilIntervalMax></Properties>
            <TTavoSound>
                <Demolish><Start>demolish_hit</Start></Demolish>
                <ClickOutsideBuilding><Start>demolish_miss</Start></ClickOutsideBuilding>
                <Evil><Start>demolish_evil</Start></Evil>
            </TTavoSound>
            <TMessage>
                <DecadeError><Message><Text>Not yet</Text></Message></DecadeError>
                <TutorMessage><Message><Text>Tear it down</Text></Message></TutorMessage>
            </TMessage>
        </Demolish>
        <StopWatch>
            <Width>300</Width><Height>120</Height><Position>right, top</Position><Center>right, top</Center>
            <TText>
                <ItemsRemaining><Source>fixed</Source><Width>100</Width></ItemsRemaining>
                <SpentTime><Source>fixed</Source><Width>100</Width><Position>0, 30</Position></SpentTime>
            </TText>
            <TSpriteAni>
                <Light><Source>gfx/light</Source><Frames>2</Frames><FrameRate>10</FrameRate><Loop>false</Loop>
                    <Position>150, 10</Position>
                    <Parameters><MinDelay>3</MinDelay><MaxDelay>2</MaxDelay></Parameters></Light>
            </TSpriteAni>
            <TButton><Menu><Source>gfx/btn</Source><Position>10, 60</Position></Menu></TButton>
        </StopWatch>
    </DemolishMode>)";

constexpr const char* kDemolishPopupsXml = R"(
    <DemolishSolved>
        <Width>300</Width><Height>200</Height><Position>center, center</Position><Center>center, center</Center>
        <TText>
            <DemolishedBuildings><Source>fixed</Source><Width>100</Width></DemolishedBuildings>
            <StayClicks><Source>fixed</Source><Width>100</Width><Position>0, 30</Position></StayClicks>
            <TotalTime><Source>fixed</Source><Width>100</Width><Position>0, 60</Position></TotalTime>
        </TText>
        <TButton>
            <OK><Source>gfx/btn</Source><Position>10, 120</Position></OK>
            <Other><Source>gfx/btn</Source><Position>150, 120</Position></Other>
        </TButton>
    </DemolishSolved>
    <TodoTutor>
        <SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>
        <TText><Message><Source>fixed</Source><Text>M</Text><Width>200</Width></Message></TText>
        <TButton><OK><Source>gfx/btn</Source></OK></TButton>
    </TodoTutor>)";

// Converts a text control's wide string to UTF-8, so expectations can compare it with narrow
// literals such as "2" or "2 3 00:".
std::string Utf8TextOf(const vux::TText& text) { return vux::WideToUtf8(text.GetText()->GetText()); }

// Records the demolisher's events in order.
class EventLog : public DemolisherEventSink {
public:
    void OnAllDemolished(Demolisher*) override { events.push_back("all demolished"); }
    void OnQuitRequested(Demolisher*) override { events.push_back("quit"); }
    void OnProgressChanged(Demolisher*) override { events.push_back("progress"); }
    // Started and demolished events carry the building's type id, so a test can assert which
    // building each event belongs to and the order across buildings.
    void OnDemolitionStarted(Demolisher*, const BuildingPtr& building) override {
        events.push_back("started " + vux::WideToUtf8(building->GetTypeId()));
    }
    void OnBuildingDemolished(Demolisher*, const BuildingPtr& building) override {
        events.push_back("demolished " + vux::WideToUtf8(building->GetTypeId()));
    }
    // Tests clear this before each step they check, so it holds only the events of that step, in
    // the order the demolisher raised them.
    std::vector<std::string> events;
};

// Objects are made lazily by DemolishGame, TheDemolisher and Screen. A test can therefore change
// the project or layouts before the demolisher reads its settings, and a fresh copy of the town is
// taken before the screen exists.
class DemolishModeTest : public test::GameScreensTest {
protected:
    // Layouts and settings are written before any demolish object exists. A start decade of 2
    // makes levels 1 to 10 refused, and a penalty of 5 s makes three misses cost 15 s.
    DemolishModeTest() {
        WriteScreensLayout(std::string(kScreensXml) + kDemolishScreensXml);
        WritePopupsLayout(std::string(kPopupsXml) + test::ChangeBuildingPopupLayout() + kDemolishPopupsXml);
        // Gives the stop watch's light animation a picture to load from its "gfx/light" source.
        WritePicture("gfx/light", 64, 32);
        InsertIntoProject("<GameParameters>",
                          "<DemolishMode><StartDecade>2</StartDecade><PenaltyTime>5</PenaltyTime></DemolishMode>");
        // A fixed seed makes the random Evil interval and the light's pauses the same on every
        // run.
        vux::SeedRand(7);
    }
    // The log is detached only through a screen, so a demolisher used without a screen keeps it
    // attached. The references are then dropped screen first, because the screen was built on the
    // demolisher, which was built on the game.
    ~DemolishModeTest() override {
        if (m_screen) m_screen->GetDemolisher().RemoveEventSink(&log);
        m_screen = nullptr;
        m_menu = nullptr;
        m_demolisher = nullptr;
        m_game = nullptr;
    }

    // The demolish game as the state machine keeps it: a second game with the demolish flag and its demolisher.
    CityCore::PlayCity& DemolishGame() {
        // Made on first use, after the constructor has written the project and layouts.
        if (!m_game) m_game = new CityCore::PlayCity(true);
        return *m_game;
    }
    Demolisher& TheDemolisher() {
        if (!m_demolisher) {
            // Construction reads the settings and the screens layout;
            // SettingsAreRequiredAndReadWithTheirDefaults shows it throws without the layout. The
            // log is attached once, here, so it records every event from the first BeginRun
            // onward.
            m_demolisher = new Demolisher(DemolishGame());
            m_demolisher->AddEventSink(&log);
        }
        return *m_demolisher;
    }
    DemolishScreen& Screen() {
        if (!m_screen) m_screen = new DemolishScreen(GameManager(), TheDemolisher(), vux::LoadProgress());
        return *m_screen;
    }

    // A finished, painted building of the main game.
    BuildingPtr Build(const wchar_t* type, int column, int row) {
        // Adds to the main game, City(), not the demolish game; CopyTownAtLevel copies it over
        // afterwards.
        const BuildingPtr building = City().GetCityModel()->AddBuilding(
            CityCore::BuildingInfoFactory::Instance().GetInfo(type), CityCore::IntPair{column, row});
        // Full build progress and an instant coat make the building the finished, painted one the
        // comment above promises.
        building->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
        building->GetPaintState().PaintAtOnce(CityCore::ColorRed, CityCore::CityTime());
        return building;
    }

    // The main game at the level with a cottage and a villa, copied into the demolish game.
    void CopyTownAtLevel(int level) {
        // Builds only in an empty town. A test that calls this again, like the level loop in
        // BeforeTheStartDecadeTheModeRefusesAndCloses, then only changes the level and recopies,
        // with no second cottage or villa.
        if (City().GetCityModel()->GetBuildings()->GetCount() == 0) {
            Build(L"cottage", 10, 30);
            Build(L"villa", 18, 30);
        }
        // The level is set before the copy so the demolish game takes it over. Level 11 is the
        // first one the tests see accepted with start decade 2.
        City().SetLevelIndex(level);
        DemolishGame().CopyStateFrom(City());
    }

    // The demolish game's building of the type.
    BuildingPtr Find(const wchar_t* type) {
        // Returns the first building of the type, or a null pointer when there is none. Each copy
        // makes new buildings, so a result is only good until the next CopyStateFrom.
        for (const BuildingPtr& building : DemolishGame().GetCityModel()->GetBuildings()->GetItems())
            if (building->GetTypeId() == type) return building;
        return BuildingPtr();
    }

    // Shows the demolish screen as the state machine does; the opening texts are closed at once.
    void Open() {
        // Runs on every frame and accepts each known popup as soon as it is active, counting it.
        // This way Open and Frames never wait on a modal, and tests can assert how many of each
        // appeared.
        OnFrame = [this] {
            if (vux::TModalScreen* tutor = ActivePopup(L"project/Popups/TodoTutor")) {
                ++tutorTexts;
                // The description is kept only when the popup really is a MessageScreen; otherwise
                // tutorShown keeps its earlier value.
                if (auto* shown = dynamic_cast<vux::MessageScreen*>(tutor)) tutorShown = shown->GetMessage();
                tutor->Accept();
            }
            if (vux::TModalScreen* message = ActivePopup(L"framework/Popups/Message")) {
                ++messages;
                message->Accept();
            }
            if (vux::TModalScreen* result = ActivePopup(DemolishSolvedScreen::LayoutPath)) {
                ++results;
                result->Accept();
            }
        };
        // Between runs the state machine shows the main menu.
        if (Screen().IsShown() || m_runs > 0) {
            GameManager().ShowScreen(m_menu.Get(), false, 0.0);
            GameManager().WaitTransitions();
        }
        // Counted before showing, so every later Open goes through the menu first.
        ++m_runs;
        GameManager().ShowScreen(&Screen(), false, 0.0);
        // As a waiting show does, without its loop.
        Screen().Show(false);
        // Lets the screen finish its transition, so the following Frame is a normal update of the
        // shown screen.
        GameManager().WaitTransitions();
        // The opening texts come with the screen's first update.
        Frame();
    }

    // A left release at the window pixel that no control claims.
    void ClickAt(vux::MousePoint point) {
        // The point goes both into the window's mouse state and into the event, since ButtonUp
        // receives both. The release goes straight to the screen's handler.
        m_context->GetWindow().GetMouseInput().Position = point;
        vux::MouseButtonEvent event;
        event.Button = vux::MouseButtonLeft;
        event.Info.X = point.X;
        event.Info.Y = point.Y;
        Screen().ButtonUp(m_context->GetWindow().GetMouseInput(), event);
    }
    // The window pixel over the middle of the building's footprint, with the view scrolled onto the cottage.
    vux::MousePoint PointOf(const BuildingPtr& building) {
        // The grid point at the centre of the footprint: the position plus half the size in cells.
        // For example, a building at column 10, row 30 with a 2 by 2 footprint gives the cell
        // point 11, 31.
        const auto middle = [this](const BuildingPtr& b) {
            const CityCore::BuildingInfo& type = *b->GetInfo();
            return DemolishGame().GetGroundMap()->GetGrid().CellToPoint(
                b->GetPosition().first + type.BuildingSizeX / 2.0, b->GetPosition().second + type.BuildingSizeY / 2.0);
        };
        // The view is always scrolled onto the cottage, so the projection read below is the same
        // for every building. It is read after ScrollTo, because the mapping depends on the
        // scroll.
        const CityCore::MapPoint view = middle(Find(L"cottage"));
        Screen().GetCityScreen().GetScroller().ScrollTo(
            CityCore::ScrollMode::Immediate, vux::Vec2F(static_cast<float>(view.x), static_cast<float>(view.y)));
        const CityCore::MapPoint centre = middle(building);
        return test::WorldToWindow(
            static_cast<float>(centre.x), static_cast<float>(centre.y),
            vux::WorldProjection::GetMapping(m_context->GetWindow(), *Screen().GetCityScreen().GetWorldProjection()));
    }
    // A pixel over open ground: the map's far corner.
    static vux::MousePoint Nowhere() { return vux::MousePoint{2, 598}; }

    // The frame time is that of the fixture. Elsewhere the tests count 60 frames as one second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    EventLog log;
    // The counters are reset only with the fixture, so in a loop they add up across iterations.
    int tutorTexts = 0;
    // What the last opening text showed.
    vux::MessageDescription tutorShown;
    // In BeforeTheStartDecadeTheModeRefusesAndCloses this reaches at most 1 after level 1 and at
    // most 2 after level 10.
    int messages = 0;
    int results = 0;

private:
    vux::RefCounterPtr<CityCore::PlayCity> m_game;
    vux::RefCounterPtr<Demolisher> m_demolisher;
    vux::RefCounterPtr<DemolishScreen> m_screen;
    vux::RefCounterPtr<vux::test::ProbeScreen> m_menu{new vux::test::ProbeScreen(*m_context, L"menu")};
    // Counts Opens, so the menu is shown before the screen's second opening even when the screen
    // has already closed.
    int m_runs = 0;
};

// Minutes, seconds and hundredths, each two digits, with minutes not wrapped at an hour. 65.5 s
// gives 1 min 5.50 s, "01:05:50", and 3725 s gives 62 min 5 s, "62:05:00".
TEST(FormatPlayTimeTest, MinutesSecondsAndHundredths) {
    const struct {
        float seconds;
        const wchar_t* text;
    } cases[] = {{0.0f, L"00:00:00"}, {0.5f, L"00:00:50"}, {65.5f, L"01:05:50"}, {3725.0f, L"62:05:00"}};
    for (const auto& c : cases) EXPECT_EQ(CityCore::FormatPlayTime(c.seconds), c.text) << c.seconds;
}

TEST_F(DemolishModeTest, SettingsAreRequiredAndReadWithTheirDefaults) {
    Demolisher& demolisher = TheDemolisher();
    EXPECT_EQ(demolisher.GetStartDecade(), 2);
    EXPECT_EQ(demolisher.GetPenaltyTime(), 5);
    EXPECT_FALSE(demolisher.IsRunning());
    // A project whose DemolishMode gives only the penalty still yields start decade 2 after
    // LoadSettings rereads it.
    InsertIntoProject("<GameParameters>", "<DemolishMode><PenaltyTime>7</PenaltyTime></DemolishMode>");
    demolisher.LoadSettings();
    EXPECT_EQ(demolisher.GetStartDecade(), 2) << "default";
    EXPECT_EQ(demolisher.GetPenaltyTime(), 7);

    // Without the demolish part of the screens layout, constructing a demolisher throws.
    WriteScreensLayout(kScreensXml);
    EXPECT_THROW(Demolisher another(DemolishGame()), vux::Exception);
}

// Two demolitions run side by side, each over its own type's time; the last one ends the run in the same frame,
// in the order demolished, progress, all demolished.
TEST_F(DemolishModeTest, DemolitionsRunInParallelAndTheLastEndsTheRun) {
    CopyTownAtLevel(11);
    Demolisher& demolisher = TheDemolisher();
    ASSERT_EQ(demolisher.GetBuildingsLeft(), 2);
    const BuildingPtr cottage = Find(L"cottage");
    const BuildingPtr villa = Find(L"villa");
    // BeginRun leaves the clock stopped, so SetRunning is needed before Update counts anything.
    demolisher.BeginRun();
    demolisher.SetRunning(true);
    demolisher.Demolish(cottage);
    demolisher.Demolish(villa);
    // Asking again for a building already being demolished adds no second entry.
    demolisher.Demolish(cottage);
    EXPECT_EQ(demolisher.GetDemolitions().size(), 2u) << "a building is listed once";
    // Cleared so that only what Update raises is checked, not the events of BeginRun.
    log.events.clear();

    // The started events come from the first Update, not from Demolish. Progress is elapsed time
    // over the type's duration: 1 of 2 s gives 0.5, and 1 of 5 s gives 0.2.
    demolisher.Update(1.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"started cottage", "started villa", "progress"}));
    EXPECT_FLOAT_EQ(cottage->GetDemolishState().DemolishProgress, 0.5f) << "2 s for the small cottage";
    EXPECT_FLOAT_EQ(villa->GetDemolishState().DemolishProgress, 0.2f) << "5 s for the villa";

    log.events.clear();
    // The cottage reaches 2 of 2 s and comes down, while the villa reaches 2 of 5 s, 0.4.
    demolisher.Update(1.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"demolished cottage", "progress"}));
    EXPECT_EQ(demolisher.GetDemolishedCount(), 1);
    EXPECT_EQ(demolisher.GetBuildingsLeft(), 1);
    EXPECT_TRUE(demolisher.IsRunning());
    EXPECT_FLOAT_EQ(villa->GetDemolishState().DemolishProgress, 0.4f);

    log.events.clear();
    // 0.4 plus 3 of 5 s passes 1, so the villa is finished. As the last building, it also ends the
    // run: spent time is 1 + 1 + 3 = 5 s.
    demolisher.Update(3.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"demolished villa", "progress", "all demolished"}));
    EXPECT_EQ(demolisher.GetDemolishedCount(), 2);
    EXPECT_FLOAT_EQ(demolisher.GetSpentTime(), 5.0f);
    EXPECT_FALSE(demolisher.IsRunning());
    EXPECT_TRUE(demolisher.GetDemolitions().empty());

    // Stopped, it neither counts time nor announces anything.
    log.events.clear();
    demolisher.Update(1.0f);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FLOAT_EQ(demolisher.GetSpentTime(), 5.0f);
}

// A run abandoned with "Menu" leaves demolitions of the old copy's buildings; the next run starts clean on the new
// copy and never advances, removes or counts a building of the old one.
TEST_F(DemolishModeTest, ANewRunForgetsTheAbandonedOne) {
    CopyTownAtLevel(11);
    Demolisher& demolisher = TheDemolisher();
    demolisher.BeginRun();
    demolisher.SetRunning(true);
    const BuildingPtr oldCottage = Find(L"cottage");
    // Half a second of the cottage's 2 s leaves it at 0.25, the value checked after the next run.
    demolisher.Demolish(oldCottage);
    demolisher.AddMissedClick();
    demolisher.Update(0.5f);
    // The game's menu request is what "Menu" on the stop watch leads to; the demolisher answers it
    // with "quit".
    DemolishGame().FireEvent(&CityCore::PlayCityEventSink::MenuRequested, &DemolishGame());
    EXPECT_EQ(log.events.back(), "quit");

    DemolishGame().CopyStateFrom(City());
    log.events.clear();
    // The only event of a new run is "progress", for the reset counters.
    demolisher.BeginRun();
    EXPECT_EQ(log.events, std::vector<std::string>{"progress"});
    EXPECT_FALSE(demolisher.IsRunning()) << "the clock waits for the opening text";
    EXPECT_TRUE(demolisher.GetDemolitions().empty());
    EXPECT_EQ(demolisher.GetMissedClicks(), 0);
    EXPECT_EQ(demolisher.GetDemolishedCount(), 0);
    EXPECT_FLOAT_EQ(demolisher.GetSpentTime(), 0.0f);
    demolisher.SetRunning(true);
    // 5 s would finish both old demolitions if they had been carried over; none of the new
    // buildings was clicked.
    demolisher.Update(5.0f);
    EXPECT_EQ(demolisher.GetDemolishedCount(), 0);
    EXPECT_EQ(demolisher.GetBuildingsLeft(), 2);
    EXPECT_FLOAT_EQ(oldCottage->GetDemolishState().DemolishProgress, 0.25f) << "the old building stands still";
    EXPECT_TRUE(Find(L"cottage") != oldCottage) << "a copy of its own";
}

TEST_F(DemolishModeTest, BeforeTheStartDecadeTheModeRefusesAndCloses) {
    // Both levels lie before start decade 2. The second pass reuses the same town and counters.
    for (const int level : {1, 10}) {
        SCOPED_TRACE(level);
        CopyTownAtLevel(level);
        Open();
        EXPECT_FALSE(Screen().IsShown()) << "closed after \"DecadeError\"";
        // Counts accumulate over both passes, hence at most 1 after level 1 and at most 2 in
        // total.
        EXPECT_LE(messages, level == 1 ? 1 : 2) << "one message a refusal, when there is a message box";
        EXPECT_EQ(tutorTexts, 0);
        EXPECT_FALSE(TheDemolisher().IsRunning());
        // A refused mode stays stopped, so these frames add no time.
        Frames(5);
        EXPECT_FLOAT_EQ(TheDemolisher().GetSpentTime(), 0.0f) << "nothing is counted";
    }
}

// From level 11 the opening text shows, then the clock runs; "Evil" sounds on the first running frame.
TEST_F(DemolishModeTest, FromTheSecondDecadeTheRunStartsAfterTheOpeningText) {
    CopyTownAtLevel(11);
    // Emptied first, so the later Heard() holds only what this run played.
    Heard();
    Open();
    ASSERT_TRUE(Screen().IsShown());
    EXPECT_EQ(tutorTexts, 1);
    // The texts of the message "TutorMessage", header and all (the fixture has no text table: each shows its id).
    EXPECT_NE(tutorShown.Header.find(L"TutorMessage/Header"), std::wstring::npos) << vux::WideToUtf8(tutorShown.Header);
    EXPECT_NE(tutorShown.Message.find(L"TutorMessage/Message"), std::wstring::npos);
    EXPECT_EQ(messages, 0);
    // The first Frame of Open already accepted the opening text, so the clock runs when Open
    // returns.
    EXPECT_TRUE(TheDemolisher().IsRunning());
    Frame();
    const std::vector<std::string> heard = Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "demolish_evil"), 1) << "once, on the first running frame";
    // The next Evil lies within the layout's interval of 10 and 30.
    EXPECT_GE(Screen().GetNextEvil(), 10);
    EXPECT_LT(Screen().GetNextEvil(), 30);
    const float start = TheDemolisher().GetSpentTime();
    const float clockStart = Screen().GetClock().Time;
    // 60 frames, one second; the demolisher's time must grow exactly as the screen's clock does.
    Frames(60);
    EXPECT_FLOAT_EQ(TheDemolisher().GetSpentTime() - start, Screen().GetClock().Time - clockStart)
        << "the screen clock";
    StopWatchScreen& watch = *Screen().GetUIScreen().GetStopWatch();
    // Nothing has been clicked yet, so both buildings remain.
    EXPECT_EQ(Utf8TextOf(watch.GetItemsRemaining()), "2");
    EXPECT_EQ(watch.GetSpentTimeText().GetText()->GetText(), CityCore::FormatPlayTime(TheDemolisher().GetSpentTime()));
}

// Three misses cost three penalties; clicked buildings come down; the result popup shows the figures and "OK"
// ends the mode.
TEST_F(DemolishModeTest, ClicksDemolishOrCostTimeAndTheResultShowsTheFigures) {
    CopyTownAtLevel(11);
    Open();
    ASSERT_TRUE(TheDemolisher().IsRunning());
    Heard();
    // Called only for its scroll, so Nowhere() lies over the map as the assertion below expects.
    PointOf(Find(L"cottage"));
    ASSERT_FALSE(Screen().GetCityScreen().GetCityDrawer().HitTest(Nowhere())) << "open ground";
    for (int i = 0; i < 3; ++i) ClickAt(Nowhere());
    EXPECT_EQ(TheDemolisher().GetMissedClicks(), 3);
    // Three penalties of 5 s make 15 s; the margin covers the little time counted since the run
    // started.
    EXPECT_NEAR(TheDemolisher().GetSpentTime(), 15.0f, 0.2f);
    EXPECT_TRUE(Contains(Heard(), "demolish_miss"));

    ClickAt(PointOf(Find(L"cottage")));
    ClickAt(PointOf(Find(L"villa")));
    ASSERT_EQ(TheDemolisher().GetDemolitions().size(), 2u);
    EXPECT_TRUE(Contains(Heard(), "demolish_hit"));

    std::string shown;
    // Replaces Open's handler: it reads the figures first, then shows that "Other" leaves the
    // popup up and "OK" closes it.
    OnFrame = [&] {
        if (vux::TModalScreen* popup = ActivePopup(DemolishSolvedScreen::LayoutPath)) {
            auto& solved = static_cast<DemolishSolvedScreen&>(*popup);
            shown = Utf8TextOf(solved.GetDemolishedBuildings()) + " " + Utf8TextOf(solved.GetStayClicks()) + " " +
                    Utf8TextOf(solved.GetTotalTime());
            solved.Click(vux::RequireTObject<vux::TButton>(solved.GetTObjectList(), L"Other").Get());
            EXPECT_TRUE(solved.IsShown()) << "other controls do nothing";
            solved.Click(vux::RequireTObject<vux::TButton>(solved.GetTObjectList(), L"OK").Get());
        }
    };
    // At most 5 s of frames, enough for the villa's 5 s. The loop stops as soon as the screen
    // closes.
    for (int i = 0; i < 5 * 60 && Screen().IsShown(); ++i) Frame();
    EXPECT_FALSE(Screen().IsShown());
    EXPECT_EQ(TheDemolisher().GetDemolishedCount(), 2);
    // Two demolished buildings, three missed clicks, and zero minutes.
    EXPECT_EQ(shown.substr(0, 7), "2 3 00:") << shown;
    // The cottage's 2 s run inside the villa's 5 s, so the total is 15 + 5 = 20 s.
    EXPECT_EQ(shown.substr(7, 2), "20") << "15 s of penalties and 5 s of the villa: " << shown;
    vux::ModalResult result;
    Screen().GetSolvedPopup().GetResult(result);
    EXPECT_EQ(result.Code, vux::ModalAccepted);
}

TEST_F(DemolishModeTest, MenuLeavesWithoutAResultAndTheNextRunStartsClean) {
    CopyTownAtLevel(11);
    Open();
    ClickAt(PointOf(Find(L"cottage")));
    ClickAt(Nowhere());
    Frames(10);
    StopWatchScreen& watch = *Screen().GetUIScreen().GetStopWatch();
    // Leaves through the stop watch's "Menu" button, which ends the run without a result popup.
    watch.Click(vux::RequireTObject<vux::TButton>(watch.GetTObjectList(), L"Menu").Get());
    EXPECT_FALSE(Screen().IsShown());
    EXPECT_FALSE(TheDemolisher().IsRunning());
    // A few more frames show that no result popup comes later.
    Frames(3);
    EXPECT_EQ(results, 0);

    // A fresh copy makes new buildings; Open then shows the menu first, because m_runs is above
    // zero.
    DemolishGame().CopyStateFrom(City());
    Open();
    EXPECT_TRUE(TheDemolisher().GetDemolitions().empty());
    EXPECT_EQ(TheDemolisher().GetMissedClicks(), 0);
    // 3 s would have finished the cottage, clicked in the last run, had its demolition been
    // carried over.
    Frames(60 * 3);
    EXPECT_EQ(TheDemolisher().GetDemolishedCount(), 0);
    EXPECT_EQ(TheDemolisher().GetBuildingsLeft(), 2);
}

TEST_F(DemolishModeTest, AnEmptyTownEndsTheRunOnTheFirstRunningFrame) {
    // No buildings are added, so the copy is an empty town at level 11.
    City().SetLevelIndex(11);
    DemolishGame().CopyStateFrom(City());
    ASSERT_EQ(TheDemolisher().GetBuildingsLeft(), 0);
    Heard();
    Open();
    EXPECT_EQ(tutorTexts, 1);
    // The run ends as soon as the clock starts, so the result popup is accepted in the same Open.
    EXPECT_EQ(results, 1) << "in the frame that closed the opening text";
    EXPECT_FALSE(Screen().IsShown());
    EXPECT_EQ(TheDemolisher().GetDemolishedCount(), 0);
    EXPECT_TRUE(Contains(Heard(), "demolish_evil"));
}

// A layout whose "Evil" interval is empty plays at its minimum instead of dividing by zero.
TEST_F(DemolishModeTest, AnEmptyEvilIntervalPlaysAtItsMinimum) {
    std::string screens = std::string(kScreensXml) + kDemolishScreensXml;
    // 19 characters replace exactly "<EvilIntervalMax>30", leaving a minimum and maximum of 10.
    screens.replace(screens.find("<EvilIntervalMax>30"), 19, "<EvilIntervalMax>10");
    WriteScreensLayout(screens);
    // An empty DemolishMode element, so the settings fall back to their defaults and level 11
    // still opens.
    InsertIntoProject("<GameParameters>", "<DemolishMode/>");
    CopyTownAtLevel(11);
    Open();
    Frame();
    // With minimum and maximum equal, the only value is 10.
    EXPECT_EQ(Screen().GetNextEvil(), 10);
}

// The light flashes once, stays dark between the two delays (given in the wrong order) and flashes again; its
// animation runs at twice its frame rate.
TEST_F(DemolishModeTest, TheStopWatchLightFlashesAfterARandomPause) {
    CopyTownAtLevel(11);
    Open();
    StopWatchScreen& watch = *Screen().GetUIScreen().GetStopWatch();
    // Read from the layout's 3 and 2, so the smaller delay becomes the minimum.
    EXPECT_FLOAT_EQ(watch.GetMinDelay(), 2.0f);
    EXPECT_FLOAT_EQ(watch.GetMaxDelay(), 3.0f);
    vux::SpriteAnimation& light = *watch.GetLight().GetAnimation();
    // Stops after 600 frames, 10 s, so a condition that never holds fails the checks instead of
    // hanging.
    const auto framesUntil = [&](const std::function<bool()>& condition) {
        int frames = 0;
        for (; !condition() && frames < 600; ++frames) Frame();
        return frames;
    };
    // Whatever the light does now, a flash begins within the longest pause.
    framesUntil([&] { return light.IsFinished(); });
    // The longest pause, 3 s, is 180 frames; one more allows for the frame that starts the flash.
    EXPECT_LE(framesUntil([&] { return watch.GetLight().GetOwnEnabled(); }), 3 * 60 + 1);
    // Two frames at 10 per second take 0.2 s; advanced twice a frame, the flash lasts about 0.1 s.
    const int flash = framesUntil([&] { return light.IsFinished(); });
    EXPECT_GE(flash, 5);
    EXPECT_LE(flash, 7);
    // Then dark for a pause between the two delays.
    const float pause = watch.GetLightDelay();
    EXPECT_GE(pause, 2.0f);
    EXPECT_LE(pause, 3.0f);
    EXPECT_FALSE(watch.GetLight().GetOwnEnabled());
    const float darkFrom = watch.GetClock().Time;
    framesUntil([&] { return watch.GetLight().GetOwnEnabled(); });
    const float dark = watch.GetClock().Time - darkFrom;
    EXPECT_GE(dark, pause);
    // One frame is about 0.0167 s, within the 0.02 s margin.
    EXPECT_LE(dark, pause + 0.02f) << "within a frame";
    framesUntil([&] { return light.IsFinished(); });
    // The pause is drawn anew after each flash.
    EXPECT_NE(watch.GetLightDelay(), pause) << "a new pause";
}

} // namespace
} // namespace Tidewell
