// The head-up display: the panels' slide, Escape and the cheat keys, quick clicks on the heroine, the panels' pictures
// holding the mouse, and a building click that opens the change-building popup once the map has scrolled to it.
#include <gtest/gtest.h>

#include <string>

#include "display/graphics/Sprite.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "game/cityview/CityScreen.h"
#include "game/screens/change/ChangeBuildingScreen.h"
#include "game/screens/hud/CityUIScreen.h"
#include "game/screens/hud/CityUISlider.h"
#include "game/screens/hud/ClickWindow.h"
#include "game/screens/hud/PlannedScreen.h"
#include "game/screens/hud/StatisticsScreen.h"
#include "game/screens/hud/TodoScreen.h"
#include "game/screens/popups/CheatScreen.h"
#include "game/screens/testing/GameScreensFixture.h"
#include "game/screens/testing/WindowPoints.h"
#include "model/buildings/Building.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"
#include "model/work/PlayActor.h"
#include "screens/core/ScreenManager.h"
#include "screens/tobjects/TEdit.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"

namespace Tidewell {
namespace {

// Counts the pause requests of the running game.
class PauseRequests : public CityCore::PlayCityEventSink {
public:
    void MenuRequested(CityCore::PlayCity* /*city*/) override { ++count; }
    int count = 0;
};

class HudTest : public test::GameScreensTest {
protected:
    // The display on a city screen of its own, without the game screen around it.
    CityUIScreen& Hud() {
        if (!m_hud) {
            m_city = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &GameManager(), vux::LoadProgress());
            m_city->SetActive(true);
            m_hud = new CityUIScreen(*m_city, GameManager(), vux::LoadProgress());
        }
        return *m_hud;
    }
    ~HudTest() override {
        m_hud = nullptr;
        m_city = nullptr;
    }
    // A frame of the clocks, then one update of the display.
    void Step() {
        Frame();
        Hud().Update();
    }
    float BottomY() { return Hud().GetStatisticsScreen()->GetTranslation().y; }
    float TopY() { return Hud().GetPlannedScreen()->GetTranslation().y; }
    vux::KeyboardInput& Keys() { return m_context->GetWindow().GetKeyboardInput(); }
    vux::MouseInput& Mouse() { return m_context->GetWindow().GetMouseInput(); }

    vux::RefCounterPtr<::Tidewell::CityScreen> m_city;
    vux::RefCounterPtr<CityUIScreen> m_hud;
};

TEST_F(HudTest, PanelsSlideInOverTheSlideTimeAndBackFromWhereTheyStand) {
    EXPECT_EQ(BottomY(), 300.0f) << "out of the picture before the first activation";
    EXPECT_EQ(TopY(), -50.0f);
    // A popup that takes over in the first active frame leaves them out.
    Hud().SetActive(true);
    EXPECT_TRUE(Contains(Heard(), "hud_slide"));
    Hud().SetActive(false);
    Step();
    EXPECT_EQ(BottomY(), 300.0f);

    Hud().SetActive(true);
    EXPECT_EQ(Hud().GetSlider().GetDirection(), 1.0f);
    int frames = 0;
    while (BottomY() > 0.0f && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "one second at 60 frames a second";
    EXPECT_EQ(TopY(), 0.0f);

    // Out again, turned back halfway: the slide reverses from where it stands.
    Hud().SetActive(false);
    for (int i = 0; i < 30; ++i) Step();
    const float halfway = BottomY();
    EXPECT_NEAR(halfway, 150.0f, 6.0f);
    Hud().SetActive(true);
    Step();
    EXPECT_LT(BottomY(), halfway);
    EXPECT_GT(BottomY(), halfway - 10.0f);
}

TEST_F(HudTest, EscapeAsksForThePauseMenuAlsoDuringALesson) {
    PauseRequests requests;
    City().AddEventSink(&requests);
    for (const wchar_t* lesson : {CityCore::TutorMode::kTutorOverMarker, L"Lesson1"}) {
        City().GetTutorMode()->SetLessonId(lesson);
        Hud().KeyDown(Keys(), vux::KeyCodeEscape);
    }
    City().RemoveEventSink(&requests);
    EXPECT_EQ(requests.count, 2);
}

TEST_F(HudTest, CtrlNAndMOpenTheCheatPopupOnlyWithCheatsOnAndNoLesson) {
    const struct {
        bool ctrl, n, m;
        bool cheats;
        bool lesson;
        int answer;
        bool opens;
        bool runs;
    } cases[] = {
        {true, true, true, true, false, vux::ModalAccepted, true, true},
        {true, true, true, true, false, vux::ModalCancelled, true, false},
        {true, true, false, true, false, vux::ModalAccepted, false, false},
        {true, false, true, true, false, vux::ModalAccepted, false, false},
        {false, true, true, true, false, vux::ModalAccepted, false, false},
        {true, true, true, false, false, vux::ModalAccepted, false, false},
        {true, true, true, true, true, vux::ModalAccepted, false, false},
    };
    for (const auto& c : cases) {
        SetCheatsEnabled(c.cheats);
        City().GetTutorMode()->SetLessonId(c.lesson ? L"Lesson1" : CityCore::TutorMode::kTutorOverMarker);
        Keys().Pressed[vux::KeyCodeCtrl] = c.ctrl;
        Keys().Pressed[vux::KeyCodeN] = c.n;
        Keys().Pressed[vux::KeyCodeM] = c.m;
        bool opened = false;
        OnFrame = [&] {
            auto* cheat = dynamic_cast<CheatScreen*>(ActivePopup(CheatScreen::LayoutPath));
            if (cheat == nullptr) return;
            opened = true;
            vux::RefCounterPtr<vux::TEdit> edit;
            ASSERT_TRUE(vux::FindTObject(cheat->GetTObjectList(), L"Edit", edit));
            EXPECT_EQ(edit->GetText(), L"") << "an empty field at every showing";
            edit->SetText(L"velmoris");
            cheat->Close(vux::ModalResult(c.answer, L""));
        };
        const std::int64_t before = City().GetBankAccount()->GetBalance();
        Hud().KeyDown(Keys(), vux::KeyCodeM);
        EXPECT_EQ(opened, c.opens) << c.ctrl << c.n << c.m << c.cheats << c.lesson;
        EXPECT_EQ(City().GetBankAccount()->GetBalance() > before, c.runs) << c.ctrl << c.n << c.m << c.answer;
    }
    for (int code : {vux::KeyCodeCtrl, vux::KeyCodeN, vux::KeyCodeM}) Keys().Pressed[code] = false;
}

// The display with the heroine's figure under the mouse whenever a test says so.
class DisplayOverTheHeroine : public CityUIScreen {
public:
    using CityUIScreen::CityUIScreen;
    bool underMouse = true;

protected:
    bool IsCharacterUnderMouse() override { return underMouse; }
};

TEST_F(HudTest, TenQuickClicksOnTheIdleHeroineSendHerBackOntoAWholeCell) {
    m_city = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &GameManager(), vux::LoadProgress());
    vux::RefCounterPtr<DisplayOverTheHeroine> hud(
        new DisplayOverTheHeroine(*m_city, GameManager(), vux::LoadProgress()));
    CityCore::PlayActor& actor = *City().GetActor();
    const auto release = [&](float time) {
        hud->GetClock().Time = time;
        vux::MouseButtonEvent event;
        event.Button = vux::MouseButtonLeft;
        hud->ButtonUp(Mouse(), event);
    };
    // Nine clicks, then one beside her, then one while she runs: those two do not count.
    for (int i = 0; i < 9; ++i) release(static_cast<float>(i));
    hud->underMouse = false;
    release(9.0f);
    hud->underMouse = true;
    actor.GetGirl()->State = CityCore::StateRunEast;
    release(10.0f);
    actor.GetGirl()->State = CityCore::StateIdle;
    EXPECT_FALSE(actor.IsReturningToCell());
    EXPECT_EQ(hud->GetCharacterClicks().GetTimes().size(), 9u);
    // The tenth on her, within 300 seconds of the first: she goes back, and the count starts afresh.
    release(11.0f);
    EXPECT_TRUE(actor.IsReturningToCell());
    EXPECT_TRUE(hud->GetCharacterClicks().GetTimes().empty());
    // A right button and a claimed release are not hers.
    actor.SetReturnToCell(false);
    vux::MouseButtonEvent right;
    right.Button = vux::MouseButtonRight;
    hud->ButtonUp(Mouse(), right);
    vux::MouseButtonEvent claimed;
    claimed.Info.Stamp = vux::DrawStamp{1, 0, 0};
    hud->ButtonUp(Mouse(), claimed);
    EXPECT_TRUE(hud->GetCharacterClicks().GetTimes().empty());
    hud = nullptr;
}

// A panel's pictures hold the mouse over them, so a click there (on the to-do list, say) never reaches a building on
// the map beneath; where a panel shows no picture it claims nothing.
TEST_F(HudTest, ThePanelsPicturesHoldTheMouseOverThem) {
    Hud().SetActive(true);
    for (int frame = 0; frame < 70; ++frame) Step();
    vux::RefCounterPtr<vux::TImage> back;
    ASSERT_TRUE(vux::FindTObject(Hud().GetStatisticsScreen()->GetTObjectList(), L"BackgroundTop", back));
    vux::RectF rect;
    back->GetSprite()->GetScaledRect(rect, true);
    const vux::MousePoint point = test::WorldToWindow(
        (rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f,
        vux::WorldProjection::GetMapping(m_context->GetWindow(), *Hud().GetStatisticsScreen()->GetWorldProjection()));
    const auto query = [&](CityUISubScreen& panel) {
        vux::MouseOverInfo info;
        info.X = point.X;
        info.Y = point.Y;
        panel.MouseOverQuery(Mouse(), info);
        return info;
    };
    EXPECT_EQ(query(*Hud().GetStatisticsScreen()).Stamp, vux::DrawStamp{}) << "never drawn yet";
    Hud().Draw();
    const vux::MouseOverInfo over = query(*Hud().GetStatisticsScreen());
    EXPECT_NE(over.Stamp, vux::DrawStamp{});
    EXPECT_EQ(over.Claimant, L"HudPanelImage");
    EXPECT_EQ(query(*Hud().GetTodoScreen()).Stamp, vux::DrawStamp{}) << "no picture of the to-do list there";
}

TEST(ClickWindowTest, TenClicksWithinTheTimeCompleteTheCountAndStartAfresh) {
    const struct {
        std::vector<float> times;
        std::vector<bool> completes;
    } cases[] = {
        // Ten quick clicks complete it; the eleventh starts a new count.
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {false, false, false, false, false, false, false, false, false, true, false}},
        // The tenth 301 seconds after the first does not, but the window slides on with the next.
        {{0, 100, 101, 102, 103, 104, 105, 106, 107, 301, 302},
         {false, false, false, false, false, false, false, false, false, false, true}},
        // Exactly 300 seconds still counts.
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 300}, {false, false, false, false, false, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        ClickWindow window(CityUIScreen::kReturnClicks, CityUIScreen::kReturnClickWindow);
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(window.Add(c.times[i]), c.completes[i]) << "click " << i << " at " << c.times[i];
    }
}

TEST_F(HudTest, AReadyBuildingOpensItsPopupOnlyOnceTheMapHasScrolledToIt) {
    const vux::RefCounterPtr<CityCore::BuildingInfo> cottage =
        CityCore::BuildingInfoFactory::Instance().GetInfo(L"cottage");
    const CityCore::IntPair cell{4, 2};
    const vux::RefCounterPtr<CityCore::Building> building = City().GetCityModel()->AddBuilding(cottage, cell);
    Hud().SetActive(true);
    const CityCore::MapPoint centre = City().GetGroundMap()->GetGrid().CellToPoint(
        cell.first + cottage->BuildingSizeX / 2.0, cell.second + cottage->BuildingSizeY / 2.0);
    const auto windowPoint = [&] {
        return test::WorldToWindow(
            centre.x, centre.y,
            vux::WorldProjection::GetMapping(m_context->GetWindow(), *m_city->GetWorldProjection()));
    };
    const auto clickAtCentre = [&] { Hud().OnBuildingClick(windowPoint()); };

    // Under construction: nothing opens.
    clickAtCentre();
    EXPECT_FALSE(Hud().IsPopupPending());

    building->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
    building->GetPaintState().PaintAtOnce(CityCore::ColorRed, CityCore::CityTime());
    // During a lesson only the lesson's building opens.
    CityCore::TutorMode& tutor = *City().GetTutorMode();
    tutor.SetLessonId(L"Lesson1");
    tutor.SetClicksUnrestricted(false);
    clickAtCentre();
    EXPECT_FALSE(Hud().IsPopupPending());
    tutor.SetAllowedBuilding(building);
    clickAtCentre();
    ASSERT_TRUE(building->IsReady());
    ASSERT_EQ(m_city->GetCityDrawer().HitTest(windowPoint()).Get(), building.Get());
    ASSERT_TRUE(Hud().IsPopupPending());
    EXPECT_EQ(Hud().GetChangeBuildingScreen()->GetBuilding().Get(), building.Get());
    EXPECT_FALSE(Hud().GetChangeBuildingScreen()->IsShown()) << "not before the scroll ends";
    tutor.SetLessonId(CityCore::TutorMode::kTutorOverMarker);
    bool shownAfterScroll = false;
    OnFrame = [&] {
        ChangeBuildingScreen& popup = *Hud().GetChangeBuildingScreen();
        if (popup.IsShown() && popup.IsActive()) {
            shownAfterScroll = !Hud().IsPopupPending();
            popup.Close(true);
        }
    };
    int frames = 0;
    for (; frames < 600 && Hud().IsPopupPending(); ++frames) {
        Frame();
        m_city->Update();
    }
    EXPECT_GT(frames, 1) << "the scroll takes its time";
    EXPECT_TRUE(shownAfterScroll) << frames;
}

} // namespace
} // namespace Tidewell
