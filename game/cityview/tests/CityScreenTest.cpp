// The city screen: clicks and drags, refused placements and the building hint, cancelling the marker, the view after a
// load, money texts and the environment sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/cityview/testing/SoundKinds.h"
#include "model/buildings/BuildingEventSink.h"
#include "model/buildings/WorkSite.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ContentMutator.h"
#include "model/work/PlayActor.h"
#include "model/work/PlayTask.h"
#include "screens/tobjects/TFlyingText.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

// A work site standing at a map point.
class SiteAt : public CityCore::WorkSite {
public:
    explicit SiteAt(CityCore::FloatPair point) : m_point(point) {}
    vux::RectI GetFootprint() const override { return vux::RectI(0, 0, 1, 1); }
    CityCore::FloatPair GetMapPoint() const override { return m_point; }
    void SetQueueNumber(int) override {}

private:
    CityCore::FloatPair m_point;
};

// A job of the heroine for a building's service: it can start once the service is paid (started).
class ServiceJob : public CityCore::PlayTask {
public:
    ServiceJob(CityCore::LevelContext* city, CityCore::BuildingClickState& request)
        : CityCore::PlayTask(city), m_request(&request), m_site(CityCore::FloatPair{-500.0f, -500.0f}) {}
    std::wstring GetTypeName() const override { return L"Service"; }
    std::wstring GetKindName() const override { return L"Clean"; }
    bool CanStart() const override { return m_request->ManagementStarted; }
    bool Update(CityCore::ActorGirl&, float) override { return false; }
    bool Cancel(bool) override { return true; }
    float GetProgress() const override { return 0.0f; }
    CityCore::WorkSite* GetWorkSite() const override { return const_cast<SiteAt*>(&m_site); }
    CityCore::BuildingClickState* GetClickRequest() const override { return m_request; }

protected:
    void SaveValues(vux::XmlNode&) override {}
    void LoadValues(vux::XmlNode&) override {}

private:
    CityCore::BuildingClickState* m_request;
    SiteAt m_site;
};

class CityScreenTest : public test::CityViewTest {
protected:
    ::Tidewell::CityScreen& Screen() {
        if (!m_shown) {
            m_shown = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &Manager(), vux::LoadProgress());
            m_shown->SetActive(true);
        }
        return *m_shown;
    }
    ~CityScreenTest() override { m_shown = nullptr; }

    vux::MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }
    // A button event at a window point claimed with `stamp` (nothing claims it by default).
    static vux::MouseButtonEvent Button(int button, int x, int y, vux::DrawStamp stamp = {0, 0, 0}) {
        vux::MouseButtonEvent event;
        event.Button = button;
        event.Info.X = x;
        event.Info.Y = y;
        event.Info.Stamp = stamp;
        return event;
    }
    static vux::MouseOverInfo At(int x, int y) {
        vux::MouseOverInfo info;
        info.X = x;
        info.Y = y;
        return info;
    }
    // The sound events sent since the last call.
    static std::vector<std::string> Heard() { return vux::test::FakeTavoApi::TakeEvents(); }
    static bool Contains(const std::vector<std::string>& events, const std::string& name) {
        return std::find(events.begin(), events.end(), name) != events.end();
    }
    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const wchar_t* name) {
        vux::RefCounterPtr<CityCore::BuildingInfo> info;
        CityCore::BuildingInfoFactory::Instance().FindInfo(name, info);
        return info;
    }
    // Starts placing the type with the mouse resting at (300, 300), one frame on.
    void StartPlacing(const wchar_t* type) {
        Screen().StartBuildMarker(*Type(type));
        Mouse().Position = vux::MousePoint{300, 300};
        Frame();
    }
    void Frame() {
        Screen().GetClock().Delta = 1.0f / 60.0f;
        Screen().Update();
        Screen().Draw();
    }
    // Presses and releases the left button on the marker, moving `distance` pixels between the two.
    void ClickOnMarker(int distance) {
        const vux::DrawStamp stamp = Screen().GetBuildMarker()->GetDrawer().GetDrawStamp();
        Screen().ButtonDown(Mouse(), Button(vux::MouseButtonLeft, 300, 300, stamp));
        Screen().Move(Mouse(), At(300 + distance, 300));
        Screen().ButtonUp(Mouse(), Button(vux::MouseButtonLeft, 300 + distance, 300, stamp));
    }

    vux::RefCounterPtr<::Tidewell::CityScreen> m_shown;
};

TEST_F(CityScreenTest, AReleaseWithinTwoPixelsIsAClickAndThreePixelsDragTheMap) {
    StartPlacing(L"cottage");
    ClickOnMarker(2);
    EXPECT_EQ(Screen().GetFailedPlacements(), 1) << "a click on a blocked place is refused";
    EXPECT_FALSE(Screen().IsDragging());

    const vux::Vec2F before = Screen().GetScroller().GetMiddlePoint();
    const vux::DrawStamp stamp = Screen().GetBuildMarker()->GetDrawer().GetDrawStamp();
    Screen().ButtonDown(Mouse(), Button(vux::MouseButtonLeft, 300, 300, stamp));
    Screen().Move(Mouse(), At(303, 300));
    EXPECT_TRUE(Screen().IsDragging());
    // The drag goes on over whatever lies above the map: the city screen has the mouse to itself.
    EXPECT_EQ(Mouse().GetRelay().GetExclusiveReceiver(), &Screen().GetMouseRelay());
    Screen().Move(Mouse(), At(260, 320));
    const vux::Vec2F dragged = Screen().GetScroller().GetMiddlePoint();
    EXPECT_FLOAT_EQ(dragged.x, before.x + 40.0f) << "the map follows the mouse";
    Screen().ButtonUp(Mouse(), Button(vux::MouseButtonLeft, 260, 320, stamp));
    EXPECT_FALSE(Screen().IsDragging());
    EXPECT_EQ(Mouse().GetRelay().GetExclusiveReceiver(), nullptr);
    EXPECT_EQ(Screen().GetFailedPlacements(), 1) << "no click after a drag";
}

TEST_F(CityScreenTest, TheThirdRefusedPlacementShowsTheBuildingHint) {
    StartPlacing(L"cottage");
    TutorScreen& panel = Screen().GetCityContext().GetCityObjects().GetHintPanel();
    Heard();
    ClickOnMarker(0);
    ClickOnMarker(0);
    EXPECT_EQ(panel.GetBalloon(), nullptr);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"cannot_build", "cannot_build"}));
    ClickOnMarker(0);
    ASSERT_NE(panel.GetBalloon(), nullptr);
    EXPECT_EQ(panel.GetBalloon()->GetMessage().Message, L"Build on free land by a street.");
    EXPECT_EQ(Screen().GetFailedPlacements(), 0);
    EXPECT_TRUE(Screen().IsPlacing());
}

// A building that closes for a service, and a queue that an unpaid service holds up, are explained to the player in
// the hint panel: the first closing once per run, the held-up queue each time it begins.
TEST_F(CityScreenTest, AClosedBuildingAndAQueueHeldUpByItsServiceAreExplained) {
    struct ServiceMarkGuard {
        bool saved = AutoHintMarks::ServiceCallShown();
        ~ServiceMarkGuard() { AutoHintMarks::ServiceCallShown() = saved; }
    } markGuard;
    AutoHintMarks::ServiceCallShown() = false;
    TutorScreen& panel = Screen().GetCityContext().GetCityObjects().GetHintPanel();
    const auto shown = [&] { return panel.GetBalloon() ? panel.GetBalloon()->GetMessage().Message : L"(none)"; };
    const auto cottage = City().GetCityModel()->AddBuilding(Type(L"cottage"), CityCore::IntPair{2, 2});
    const auto other = City().GetCityModel()->AddBuilding(Type(L"cottage"), CityCore::IntPair{6, 2});
    for (const auto& building : {cottage, other}) building->GetBuildState().BuildProgress = 1.0f;
    Frame();
    ASSERT_EQ(shown(), L"(none)");

    // The model's event of a new call, without the call's marks on the map (this fixture draws none).
    const auto closeForService = [&](const vux::RefCounterPtr<CityCore::Building>& building) {
        building->GetClickState().Management = CityCore::ClickClean;
        Screen().ClickStateChanged(City().GetCityModel().Get(), building.Get(),
                                   CityCore::BuildingEventSink::kKindChanged);
    };
    closeForService(cottage);
    Frame();
    EXPECT_EQ(shown(), L"Click the closed building.");
    panel.HideText(true);
    closeForService(other);
    Frame();
    EXPECT_EQ(shown(), L"(none)") << "once per run";

    // One waiting service alone holds up nothing; a job behind it does. (The jobs stand away from the buildings'
    // pictures: this fixture draws no marks for them.)
    CityCore::PlayActor& actor = *City().GetActor();
    const vux::RefCounterPtr<ServiceJob> service(new ServiceJob(&City(), cottage->GetClickState()));
    actor.Enqueue(service.Get());
    Frame();
    EXPECT_EQ(shown(), L"(none)");
    const vux::RefCounterPtr<ServiceJob> behind(new ServiceJob(&City(), other->GetClickState()));
    actor.Enqueue(behind.Get());
    Frame();
    EXPECT_EQ(shown(), L"A service holds up the list.");
    panel.HideText(true);
    Frame();
    EXPECT_EQ(shown(), L"(none)") << "said once while the queue stays held up";
    // Paid, the service can start and the queue is no longer held up.
    cottage->GetClickState().ManagementStarted = true;
    EXPECT_FALSE(IsQueueBlockedByService(City()));
    cottage->GetClickState().ManagementStarted = false;
    EXPECT_TRUE(IsQueueBlockedByService(City()));
}

// Stars lost because the beds outgrew the places to relax are explained; stars lost for another reason, or a loss
// already made up, are not.
TEST_F(CityScreenTest, StarsLostToNewBedsAreExplained) {
    const struct {
        const char* what;
        float before;
        int capacityBefore;
        float after;
        int capacityAfter;
        int relaxAfter;
        bool explained;
    } cases[] = {
        {"a second cabin: three stars to one", 60.0f, 20, 20.0f, 40, 10, true},
        {"no star lost", 60.0f, 20, 65.0f, 24, 20, false},
        {"stars lost without new beds", 60.0f, 20, 20.0f, 20, 4, false},
        {"more beds, but still fewer than the places to relax", 100.0f, 20, 80.0f, 40, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CityCore::CityInfo before;
        before.Attractivity = c.before;
        before.Capacity = c.capacityBefore;
        CityCore::CityInfo& now = const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo());
        now.Attractivity = c.after;
        now.Capacity = c.capacityAfter;
        now.RelaxCapacity = c.relaxAfter;
        now.Profit = 10;
        Screen().SetAutoHintGenerator(nullptr);
        Screen().TotalsChanged(City().GetCityModel().Get(), before);
        AutoHintGenerator* generator = Screen().GetAutoHintGenerator();
        EXPECT_EQ(generator != nullptr && generator->NextHintId() == L"AttractivityDropped", c.explained);
    }
    // Shown in the hint panel; gone from the queue of hints once the stars are back.
    TutorScreen& panel = Screen().GetCityContext().GetCityObjects().GetHintPanel();
    Screen().SetAutoHintGenerator(new AutoHintGeneratorAttractivityDropped(&City(), 3));
    CityCore::CityInfo& now = const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo());
    now.Attractivity = 20.0f;
    Screen().Update();
    ASSERT_NE(panel.GetBalloon(), nullptr);
    EXPECT_EQ(panel.GetBalloon()->GetMessage().Message, L"More beds than places to relax.");
    now.Attractivity = 60.0f;
    EXPECT_EQ(AutoHintGeneratorAttractivityDropped(&City(), 3).NextHintId(), L"");
}

TEST_F(CityScreenTest, EscapeAndTheRightButtonCancelWithTheSoundStepingBackWithout) {
    struct Case {
        const char* how;
        std::function<void(::Tidewell::CityScreen&, vux::MouseInput&)> cancel;
        bool sound;
    };
    const std::vector<Case> cases = {
        {"escape",
         [](::Tidewell::CityScreen& s, vux::MouseInput&) {
             s.KeyDown(s.GetContext().GetWindow().GetKeyboardInput(), 0);
         },
         true},
        {"right button",
         [](::Tidewell::CityScreen& s, vux::MouseInput& mouse) {
             s.ButtonUp(mouse, Button(vux::MouseButtonRight, 10, 10));
         },
         true},
        {"deactivation", [](::Tidewell::CityScreen& s, vux::MouseInput&) { s.SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        Screen().SetActive(true);
        Screen().StartBuildMarker(*Type(L"cottage"));
        Heard();
        c.cancel(Screen(), Mouse());
        EXPECT_FALSE(Screen().IsPlacing()) << c.how;
        EXPECT_EQ(Contains(Heard(), "marker_cancel"), c.sound) << c.how;
    }
}

TEST_F(CityScreenTest, ALoadRestoresTheSavedViewANewLevelKeepsItAndDropsTheMoneyTexts) {
    Screen();
    const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();
    City().SetViewCenterCell(CityCore::FloatPair{2.5f, 12.5f});
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 7);
    const CityCore::MapPoint saved = grid.CellToPoint(2.5, 12.5);
    const vux::Vec2F middle = Screen().GetScroller().GetMiddlePoint();
    EXPECT_NEAR(middle.x, saved.x, 1.0f);
    EXPECT_NEAR(middle.y, saved.y, 1.0f);

    // A payment at a building rises from it; a new level keeps the view but drops the texts.
    SiteAt site(CityCore::FloatPair{100.0f, 200.0f});
    CityCore::BankAccount& bank = *City().GetBankAccount();
    bank.FireEvent(&CityCore::BankAccountEventSink::BalanceChanged, &bank, CityCore::BalanceChange{-40, &site});
    bank.FireEvent(&CityCore::BankAccountEventSink::BalanceChanged, &bank, CityCore::BalanceChange{-40, nullptr});
    bank.FireEvent(&CityCore::BankAccountEventSink::BalanceChanged, &bank, CityCore::BalanceChange{40, &site});
    ASSERT_EQ(Screen().GetFadingEffects().size(), 1U);
    auto& text = dynamic_cast<vux::TFlyingText&>(*Screen().GetFadingEffects()[0]->GetTObject());
    EXPECT_EQ(text.GetText()->GetText()->GetPlacement().Position, vux::Vec2F(100.0f, 200.0f));

    City().SetViewCenterCell(CityCore::FloatPair{20.0f, 3.0f});
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 2);
    EXPECT_EQ(Screen().GetScroller().GetMiddlePoint(), middle);
    EXPECT_TRUE(Screen().GetFadingEffects().empty());
}

// The kiosk earns its rent every profit day and the park costs its upkeep; a cottage without guests earns nothing.
class ProfitDayTest : public CityScreenTest {
protected:
    ProfitDayTest() {
        using Mutator = CityCore::test::ContentMutator;
        std::string xml = Mutator::KeepBuildings(CityCore::test::kBuildingsXml, {"cottage", "kiosk", "park"});
        xml = Mutator::EditBuilding(xml, "kiosk", Mutator::BuildingEdits{{"Rent", "12"}});
        xml = Mutator::EditBuilding(xml, "park", Mutator::BuildingEdits{{"Cost", "30"}});
        WriteXml("buildings_info.xml", xml);
    }
    vux::RefCounterPtr<CityCore::Building> Built(const wchar_t* type, CityCore::IntPair cell) {
        const vux::RefCounterPtr<CityCore::Building> building = City().GetCityModel()->AddBuilding(Type(type), cell);
        building->GetBuildState().BuildProgress = 1.0f;
        return building;
    }
};

TEST_F(ProfitDayTest, EveryEarningOrPayingBuildingGetsAMoneyTextAtItsSite) {
    Screen();
    const auto kiosk = Built(L"kiosk", {2, 2});
    const auto park = Built(L"park", {6, 2});
    Built(L"cottage", {9, 2});
    ASSERT_EQ(kiosk->GetDailyIncome(), 12);
    ASSERT_EQ(park->GetDailyIncome(), -30);

    CityCore::CityClock& clock = *City().GetClock();
    clock.FireEvent(&CityCore::CityClockEventSink::ProfitDayPassed, &clock);
    ASSERT_EQ(Screen().GetFadingEffects().size(), 2U);
    struct Expected {
        const CityCore::Building* building;
        const wchar_t* text;
    };
    const Expected expected[] = {{kiosk.Get(), L"+12"}, {park.Get(), L"-30"}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto& text = dynamic_cast<vux::TFlyingText&>(*Screen().GetFadingEffects()[i]->GetTObject());
        const CityCore::FloatPair site = expected[i].building->GetSitePosition();
        EXPECT_EQ(text.GetText()->GetText()->GetPlacement().Position, vux::Vec2F(site.first, site.second)) << i;
        EXPECT_NE(text.GetText()->GetText()->GetText().find(expected[i].text), std::wstring::npos) << i;
    }
    EXPECT_NE(kiosk->GetSitePosition(), (CityCore::FloatPair{0.0f, 0.0f})) << "the drawer placed the site";
}

// A large map with one sea cell at (5, 15); the view starts on it.
class EnvironmentSoundTest : public CityScreenTest {
protected:
    EnvironmentSoundTest() {
        WriteXml("maps/Test.xml", R"(<TestMap>
            <Traits><MapWidth>8192</MapWidth><MapHeight>4096</MapHeight>
                <GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>
                <GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>
            <Tiles><Tile><Source>sea</Source><X>6</X><Y>16</Y></Tile></Tiles>
        </TestMap>)");
        City().SetViewCenterCell(CityCore::FloatPair{5.5f, 15.5f});
    }
    // Scrolls the view's middle along the screen's horizontal by `cells` (in cell distance) from the sea.
    void ScrollAwayBy(float cells) {
        const float step = cells / std::sqrt(2.0f);
        ScrollToCell(5.5 + step, 15.5 + step);
    }
    void ScrollToCell(double u, double v) {
        const CityCore::MapPoint point = City().GetGroundMap()->GetGrid().CellToPoint(u, v);
        Screen().GetScroller().ScrollTo(CityCore::ScrollMode::Immediate, vux::Vec2F(point.x, point.y));
    }
};

TEST_F(EnvironmentSoundTest, TheSoundIsChosenAtOnceAndAgainOnlyAfterFiftyCells) {
    EXPECT_EQ(Screen().GetEnvironmentSound(), L"EnviromnentBeach") << "chosen when the screen starts";
    Heard();
    Frame();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"beach"}));
    Frame();
    EXPECT_TRUE(Heard().empty()) << "a playing sound is not started again";

    ScrollAwayBy(49.0f);
    EXPECT_EQ(Screen().GetEnvironmentSound(), L"EnviromnentBeach");
    ScrollAwayBy(50.5f);
    EXPECT_EQ(Screen().GetEnvironmentSound(), L"EnviromnentPark");
    Frame();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"beach_stop", "park"}));
}

// The environment sounds all of one kind; their update asks for the chosen one on every frame.
class EnvironmentSoundKindTest : public EnvironmentSoundTest, public test::SoundKindParam {
protected:
    EnvironmentSoundKindTest() {
        std::string city = CityXml();
        const std::size_t from = city.find("<EnviromnentBeach>");
        const std::string last = "</EnviromnentPark>";
        const std::size_t to = city.find(last) + last.size();
        city.replace(from, to - from,
                     test::SoundXml("EnviromnentBeach", "beach", GetParam()) +
                         test::SoundXml("EnviromnentCountry", "country", GetParam()) +
                         test::SoundXml("EnviromnentPark", "park", GetParam()));
        WriteCityLayout(city);
    }
};

TEST_P(EnvironmentSoundKindTest, EachChosenEnvironmentStartsItsSoundOnce) {
    ASSERT_EQ(Screen().GetEnvironmentSound(), L"EnviromnentBeach");
    Heard();
    // Each step (then `frames` frames) with the environment it leaves chosen, and the starts and stops it sends of
    // the beach's and the park's sound; `restarts` and the stops are sent only with stop events.
    struct Step {
        const char* what;
        std::function<void()> act;
        int frames;
        const wchar_t* chosen;
        int beach, park, restarts, beachStops, parkStops;
    };
    const Step steps[] = {
        {"the screen starts at the sea", [] {}, 30, L"EnviromnentBeach", 1, 0, 0, 0, 0},
        {"the screen away", [this] { Screen().SetActive(false); }, 5, L"EnviromnentBeach", 0, 0, 0, 1, 0},
        {"the screen back", [this] { Screen().SetActive(true); }, 30, L"EnviromnentBeach", 0, 0, 1, 0, 0},
        {"fifty cells inland", [this] { ScrollAwayBy(50.5f); }, 30, L"EnviromnentPark", 0, 1, 0, 1, 0},
        // 50.5 cells up the screen from there, far enough for the choice to be made again, which finds the same
        // environment: its sound plays on.
        {"fifty cells on inland",
         [this] {
             const float step = 50.5f / std::sqrt(2.0f);
             const CityCore::FloatPair inland = City().GetViewCenterCell();
             ScrollToCell(inland.first - step, inland.second + step);
         },
         30, L"EnviromnentPark", 0, 0, 0, 0, 0},
        {"back at the sea", [this] { ScrollAwayBy(0.0f); }, 30, L"EnviromnentBeach", 1, 0, 0, 0, 1},
    };
    for (const Step& step : steps) {
        step.act();
        for (int frame = 0; frame < step.frames; ++frame) Frame();
        EXPECT_EQ(Screen().GetEnvironmentSound(), step.chosen) << step.what;
        const std::vector<std::string> events = Heard();
        EXPECT_EQ(test::Count(events, "beach"), step.beach + (HasStopEvents() ? step.restarts : 0)) << step.what;
        EXPECT_EQ(test::Count(events, "park"), step.park) << step.what;
        EXPECT_EQ(test::Count(events, "beach_stop"), HasStopEvents() ? step.beachStops : 0) << step.what;
        EXPECT_EQ(test::Count(events, "park_stop"), HasStopEvents() ? step.parkStops : 0) << step.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnvironmentSoundKindTest, test::BothSoundKinds(), test::KindName);

} // namespace
} // namespace Tidewell
