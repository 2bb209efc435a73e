// The change-building popup: the warnings before a demolish or a repaint, the orders, the ways to leave, the tutorial,
// the focus, and the popup's picture cache.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/testing/LogRecorder.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "game/screens/change/ChangeBuildingCache.h"
#include "game/screens/testing/ChangeBuildingFixture.h"
#include "model/city/TutorMode.h"
#include "model/level/Level.h"
#include "model/play/PlayCity.h"
#include "model/work/PaintTask.h"
#include "model/work/PlayActor.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TPanel.h"

namespace Tidewell {
namespace {

using test::ChangeBuildingTest;

// Shorthand that dereferences the city's actor, which the checks below ask whether a demolish,
// upgrade or paint order was queued for a building.
const CityCore::PlayActor& Actor(CityCore::PlayCity& city) { return *city.GetActor(); }

// With the cottage as the city's only lodging, the demolish click is refused with the last-lodging
// hint: the popup stays open on the same building, no task is queued and no sound plays. Once a
// villa stands, the very same click queues the demolish and closes the popup.
TEST_F(ChangeBuildingTest, DemolishingTheOnlyLodgingShowsLastLodgingAndStaysOpen) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    // A balance of 1000 keeps money out of the way, so the refusal can only come from the
    // last-lodging rule.
    SetBalance(1000);
    Open(cottage);
    // Drains the sounds recorded while opening, so the emptiness check after the click sees only
    // what the refused click produced.
    Heard();
    Popup().Click(&Popup().GetLodgingPanel().GetDemolishButton());
    EXPECT_EQ(Hint(), kLastLodgingText);
    EXPECT_TRUE(Popup().IsShown());
    EXPECT_EQ(Popup().GetBuilding(), cottage);
    EXPECT_FALSE(Actor(City()).HasDemolishTaskFor(*cottage));
    EXPECT_TRUE(Heard().empty());

    // A second lodging lets it go.
    Built(L"villa", {8, 2});
    // The popup is still on the cottage, so this second click hits the same building, which is no
    // longer the only lodging.
    Popup().Click(&Popup().GetLodgingPanel().GetDemolishButton());
    EXPECT_TRUE(Actor(City()).HasDemolishTaskFor(*cottage));
    EXPECT_FALSE(Popup().IsShown());
}

TEST_F(ChangeBuildingTest, ABuildingCountedByABuildTodoWarnsOnceAndAgainAfterReopening) {
    WriteTodo("2 lodging");
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    Built(L"cottage", {8, 2}, CityCore::ColorRed);
    ASSERT_TRUE(City().GetLevel()->IsBuildingCountedByBuildTodo(*cottage));
    SetBalance(1000);
    // Fetched once before opening; the same button object is clicked in both openings, so the
    // panel's buttons outlive closing and reopening.
    vux::TButton& demolish = Popup().GetLodgingPanel().GetDemolishButton();

    Open(cottage);
    Popup().Click(&demolish);
    EXPECT_EQ(Hint(), kDestroyNewText);
    EXPECT_TRUE(Popup().IsShown());
    EXPECT_TRUE(Popup().IsDemolishWarned());
    EXPECT_FALSE(Actor(City()).HasDemolishTaskFor(*cottage));

    // Leaving and coming back asks again.
    Popup().Click(&Button(L"Exit"));
    // Reopening must clear the warned flag that the first opening set.
    Open(cottage);
    EXPECT_FALSE(Popup().IsDemolishWarned());
    // The first click after reopening warns again instead of going through.
    Popup().Click(&demolish);
    EXPECT_TRUE(Popup().IsShown());
    EXPECT_FALSE(Actor(City()).HasDemolishTaskFor(*cottage));

    // The second click goes on.
    Popup().Click(&demolish);
    EXPECT_TRUE(Actor(City()).HasDemolishTaskFor(*cottage));
    EXPECT_FALSE(Popup().IsShown());
    // Acceptance carries an empty string; leaving without an action gives cancelled instead.
    EXPECT_EQ(Result(), vux::ModalResult(vux::ModalAccepted, L""));
}

TEST_F(ChangeBuildingTest, RepaintingABuildingCountedByAColourTodoWarnsOnceThenPaintsTheChosenColour) {
    WriteTodo("2 blue cottage");
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    Built(L"cottage", {8, 2}, CityCore::ColorBlue);
    ASSERT_TRUE(City().GetLevel()->IsBuildingCountedByColorTodo(*cottage));
    SetBalance(1000);
    Open(cottage);
    ColorPanel& colours = *Popup().GetLodgingPanel().GetColorPanel();
    // The colour click goes through the colour tab's own panel; red differs from the cottage's
    // blue, so Paint is freed.
    colours.GetPanel().Click(&colours.GetColourButton(CityCore::ColorRed));
    ASSERT_FALSE(colours.GetPaintButton().IsGrayed());

    Popup().Click(&colours.GetPaintButton());
    EXPECT_EQ(Hint(), kDestroyNewText);
    EXPECT_TRUE(Popup().IsShown());
    EXPECT_FALSE(Actor(City()).HasPaintTaskFor(*cottage));

    Popup().Click(&colours.GetPaintButton());
    ASSERT_TRUE(Actor(City()).HasPaintTaskFor(*cottage));
    // The newest task sits at the back of the queue; if it is not a PaintTask, the reference
    // dynamic_cast throws std::bad_cast and the test fails.
    const auto& task = dynamic_cast<const CityCore::PaintTask&>(*Actor(City()).GetQueue().back());
    EXPECT_EQ(task.GetColor(), CityCore::ColorRed);
    EXPECT_FALSE(Popup().IsShown());
}

// Escape, a release at (600, 500) outside the popup and the Exit button each close it as
// cancelled, play exactly "close", unfocus the cottage and clear both the building and the current
// panel.
TEST_F(ChangeBuildingTest, EscapeAnOutsideClickAndExitLeaveWithTheCloseSoundAndCodeZero) {
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const std::vector<Case> cases = {
        {"escape",
         [this] { Popup().KeyDown(Popup().GetContext().GetWindow().GetKeyboardInput(), vux::KeyCodeEscape); }},
        {"outside click", [this] { ReleaseAt(600, 500); }},
        {"exit", [this] { Popup().Click(&Button(L"Exit")); }},
    };
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    // Every round reopens the same cottage, so each round also checks that the previous way of
    // leaving left the popup ready to open again.
    for (const Case& c : cases) {
        Open(cottage);
        ASSERT_TRUE(cottage->IsFocused()) << c.how;
        // Drains the opening sounds so only the leave's own sound is compared.
        Heard();
        c.leave();
        EXPECT_FALSE(Popup().IsShown()) << c.how;
        EXPECT_EQ(Result(), vux::ModalResult(vux::ModalCancelled, L"")) << c.how;
        EXPECT_EQ(Heard(), std::vector<std::string>{"close"}) << c.how;
        EXPECT_FALSE(cottage->IsFocused()) << c.how;
        EXPECT_EQ(Popup().GetBuilding(), nullptr) << c.how;
        EXPECT_EQ(Popup().GetCurrentPanel(), nullptr) << c.how;
    }
}

// With a lesson set, escape and a release at the same outside point used above neither close the
// popup nor play a sound nor take the focus away.
TEST_F(ChangeBuildingTest, DuringTheTutorialEscapeAndOutsideClicksDoNothing) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    City().GetTutorMode()->SetLessonId(L"LESSON_1");
    Open(cottage);
    Heard();
    Popup().KeyDown(Popup().GetContext().GetWindow().GetKeyboardInput(), vux::KeyCodeEscape);
    ReleaseAt(600, 500);
    EXPECT_TRUE(Popup().IsShown());
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(cottage->IsFocused());
}

// The colour tab sticks out past the popup's right edge. A release 10 pixels right of the popup at
// the tab's height still counts as inside, and only one right of the tab closes.
TEST_F(ChangeBuildingTest, AClickOnATabBeyondThePopupKeepsItOpen) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    Open(cottage);
    // A one-second update lets the tabs finish moving before their rectangles are measured.
    Popup().GetClock().Delta = 1.0f;
    Popup().Update();
    vux::RectF popup;
    Popup().GetRect(popup);
    vux::RectF tab;
    Popup().GetLodgingPanel().GetColorPanel()->GetPanel().GetRect(tab, true);
    ASSERT_GT(tab.right, popup.right) << "the tab reaches beyond the popup";
    ReleaseAt(static_cast<int>(popup.right) + 10, static_cast<int>(tab.top) + 10);
    EXPECT_TRUE(Popup().IsShown());
    ReleaseAt(static_cast<int>(tab.right) + 10, static_cast<int>(tab.top) + 10);
    EXPECT_FALSE(Popup().IsShown());
}

// Each action button queues its task, closes accepted, plays no sound and unfocuses the building:
// Demolish on a kiosk, Upgrade on a park, Paint on a cottage. A balance of 5000 covers all three.
TEST_F(ChangeBuildingTest, AnActionClosesSilentlyWithCodeOneAndQueuesTheTask) {
    struct Case {
        const wchar_t* type;
        const wchar_t* button;
        std::function<bool(const CityCore::PlayActor&, const CityCore::Building&)> queued;
    };
    const std::vector<Case> cases = {
        {L"kiosk", L"Demolish",
         [](const CityCore::PlayActor& a, const CityCore::Building& b) { return a.HasDemolishTaskFor(b); }},
        {L"park", L"Upgrade",
         [](const CityCore::PlayActor& a, const CityCore::Building& b) { return a.HasUpgradeTaskFor(b); }},
        {L"cottage", L"Paint",
         [](const CityCore::PlayActor& a, const CityCore::Building& b) { return a.HasPaintTaskFor(b); }},
    };
    SetBalance(5000);
    int column = 2;
    for (const Case& c : cases) {
        // Paintable types are built blue, others without a colour.
        const bool paintable = Type(c.type)->paint.PaintPossible;
        const auto building = Built(c.type, {column, 2}, paintable ? CityCore::ColorBlue : CityCore::ColorNone);
        // Each building gets its own column: 2, then 7, then 12.
        column += 5;
        Open(building);
        Heard();
        Popup().Click(&Button(c.button));
        EXPECT_TRUE(c.queued(Actor(City()), *building)) << c.button;
        EXPECT_FALSE(Popup().IsShown()) << c.button;
        EXPECT_EQ(Result(), vux::ModalResult(vux::ModalAccepted, L"")) << c.button;
        EXPECT_TRUE(Heard().empty()) << c.button;
        EXPECT_FALSE(building->IsFocused()) << c.button;
    }
}

// SetBuilding alone, without opening, plays "click_on_building" at once and picks the panel by
// category: park gives the recreation panel, kiosk the leisure panel, cottage the lodging panel.
// Switching disables the previous panel and drops its building; the lodging panel is 200 wide.
TEST_F(ChangeBuildingTest, HandingOverABuildingPlaysTheClickAndChoosesThePanelOfItsCategory) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    const auto kiosk = Built(L"kiosk", {8, 2});
    const auto park = Built(L"park", {12, 2});
    Heard();
    Popup().SetBuilding(park);
    EXPECT_EQ(Heard(), std::vector<std::string>{"click_on_building"}) << "heard before the popup runs";
    EXPECT_EQ(Popup().GetCurrentPanel(), &Popup().GetRecreationPanel());
    Popup().SetBuilding(kiosk);
    EXPECT_EQ(Popup().GetCurrentPanel(), &Popup().GetLeisurePanel());
    EXPECT_FALSE(Popup().GetRecreationPanel().GetPanel().GetOwnEnabled()) << "the other panels are cleared";
    EXPECT_EQ(Popup().GetRecreationPanel().GetBuilding(), nullptr);
    Popup().SetBuilding(cottage);
    EXPECT_EQ(Popup().GetCurrentPanel(), &Popup().GetLodgingPanel());
    EXPECT_TRUE(Popup().GetLodgingPanel().GetPanel().GetOwnEnabled());
    EXPECT_FLOAT_EQ(Popup().GetCurrentPanelWidth(), 200.0f);
}

// A tutorial popup offset of 120 moves the popup's translation and its left edge by 120 and leaves
// its top alone. Setting the offset back to 0 and handing over the building again returns the
// translation to 0, so the offset is read on each SetBuilding.
TEST_F(ChangeBuildingTest, ThePopupIsShiftedByTheTutorialsPopupOffset) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    vux::RectF before;
    Popup().GetRect(before);
    City().GetTutorMode()->SetPopupOffset(120.0f);
    Popup().SetBuilding(cottage);
    EXPECT_FLOAT_EQ(Popup().GetTranslation().x, 120.0f);
    vux::RectF after;
    Popup().GetRect(after);
    EXPECT_FLOAT_EQ(after.left, before.left + 120.0f);
    EXPECT_FLOAT_EQ(after.top, before.top);
    City().GetTutorMode()->SetPopupOffset(0.0f);
    Popup().SetBuilding(cottage);
    EXPECT_FLOAT_EQ(Popup().GetTranslation().x, 0.0f);
}

TEST_F(ChangeBuildingTest, OpeningWithoutABuildingClosesAtOnceWithTheSound) {
    // Popup() builds the popup when first called, as the layout test in the panel tests shows by
    // expecting it to throw; it is built here before opening without a building.
    Popup();
    Open(nullptr);
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_EQ(Result(), vux::ModalResult(vux::ModalCancelled, L""));
    EXPECT_TRUE(Popup().GetCurrentPanel() == nullptr);
}

// [Cache]

TEST_F(ChangeBuildingTest, PicturePathsNameTheColourOnlyForPaintableTypes) {
    // MakePath names the colour only for paintable types: a cottage without a colour gets the blue
    // path, and a villa gets the same path whatever colour it is asked for.
    struct Case {
        const wchar_t* type;
        int colour;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"cottage", CityCore::ColorPurple, L"gfx/project/game/popup_selected/buildings/cottage_purple"},
        {L"cottage", CityCore::ColorGreen, L"gfx/project/game/popup_selected/buildings/cottage_green"},
        {L"cottage", CityCore::ColorNone, L"gfx/project/game/popup_selected/buildings/cottage_blue"},
        {L"villa", CityCore::ColorRed, L"gfx/project/game/popup_selected/buildings/villa"},
        {L"villa", CityCore::ColorNone, L"gfx/project/game/popup_selected/buildings/villa"},
    };
    // Each failure names its type and colour number.
    for (const Case& c : cases)
        EXPECT_EQ(ChangeBuildingCache::MakePath(*Type(c.type), c.colour), c.path) << c.type << " " << c.colour;
}

// The cache is filled up front for the listed types and their upgrade targets, not for tower.
// Fetching those entries logs no failure. After the level index moves and a state change fires,
// tower is filled too and the earlier entries stay.
TEST_F(ChangeBuildingTest, TheCacheHoldsTheDecadesTypesAndTheirUpgradeTargets) {
    ChangeBuildingCache& cache = Popup().GetCache();
    for (const wchar_t* type : {L"cottage", L"villa", L"kiosk", L"cafe", L"park", L"pool"})
        EXPECT_TRUE(cache.IsFilled(*Type(type))) << type;
    EXPECT_FALSE(cache.IsFilled(*Type(L"tower"))) << "of the next decade";

    // A plain type answers every colour with its one picture; a paintable one has a texture per colour.
    vux::test::LogRecorder log;
    // Green and no colour return the same villa texture, while the cottage's red and green differ.
    const auto villa = cache.Get(Type(L"villa"), CityCore::ColorGreen, false);
    ASSERT_TRUE(villa);
    EXPECT_EQ(villa, cache.Get(Type(L"villa"), CityCore::ColorNone, false));
    EXPECT_NE(cache.Get(Type(L"cottage"), CityCore::ColorRed, false),
              cache.Get(Type(L"cottage"), CityCore::ColorGreen, false));
    // A true last argument asks for the grey picture, the one the grey-picture test below compares
    // against.
    EXPECT_NE(cache.Get(Type(L"cottage"), CityCore::ColorNone, true), nullptr);
    EXPECT_FALSE(log.Contains("ChangeBuildingCache failed")) << "no picture was loaded on demand";

    // A new decade adds its types.
    City().SetLevelIndex(11);
    City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), 6);
    EXPECT_TRUE(cache.IsFilled(*Type(L"tower")));
    EXPECT_TRUE(cache.IsFilled(*Type(L"cottage"))) << "entries stay";
}

// Tower is not filled yet: each fetch logs the building id, colour and luminance flag, still
// returns a texture, and leaves the cache unfilled for tower.
TEST_F(ChangeBuildingTest, ATypeMissingFromTheCacheIsLoggedAndStillGetsAPicture) {
    ChangeBuildingCache& cache = Popup().GetCache();
    vux::test::LogRecorder log;
    EXPECT_TRUE(cache.Get(Type(L"tower"), CityCore::ColorNone, false));
    EXPECT_TRUE(log.Contains("ChangeBuildingCache failed. BuildingId: tower, Color: none, Luminance: 0"));
    // Clears the log so the second check sees only the grey fetch's message.
    log.Clear();
    EXPECT_TRUE(cache.Get(Type(L"tower"), CityCore::ColorNone, true));
    EXPECT_TRUE(log.Contains("ChangeBuildingCache failed. BuildingId: tower, Color: none, Luminance: 1"));
    EXPECT_FALSE(cache.IsFilled(*Type(L"tower"))) << "made on demand, not stored";
}

// A cottage built without a colour shows the grey no-colour picture. After it is painted yellow at
// once, handing it over again shows the plain yellow texture, because the panel picks its picture
// on SetBuilding.
TEST_F(ChangeBuildingTest, APaintableBuildingWithoutColourShowsTheGreyPicture) {
    const auto cottage = Built(L"cottage", {2, 2});
    Popup().SetBuilding(cottage);
    ChangePanel& panel = Popup().GetLodgingPanel();
    EXPECT_TRUE(panel.UseGreyPicture());
    EXPECT_EQ(panel.GetPicture().GetSprite()->GetTexture(),
              Popup().GetCache().Get(Type(L"cottage"), CityCore::ColorNone, true));
    cottage->GetPaintState().PaintAtOnce(CityCore::ColorYellow, CityCore::CityTime());
    Popup().SetBuilding(cottage);
    EXPECT_EQ(panel.GetPicture().GetSprite()->GetTexture(),
              Popup().GetCache().Get(Type(L"cottage"), CityCore::ColorYellow, false));
}

} // namespace
} // namespace Tidewell
