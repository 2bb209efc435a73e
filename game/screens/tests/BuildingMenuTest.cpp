// The build menu: the choices a category offers, their grey state, captions and year marks, how the panel opens and
// closes, what a choice click starts, and the tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "display/window/KeyboardInput.h"
#include "display/window/Window.h"
#include "game/screens/buildmenu/BuildingChoicePreprocessor.h"
#include "game/screens/testing/BuildMenuFixture.h"
#include "model/city/BankAccount.h"
#include "model/city/TutorMode.h"
#include "model/level/BuildLicense.h"
#include "model/work/PlayActor.h"
#include "model/work/PlayTask.h"
#include "screens/tobjects/TButtonTheme.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

using CityCore::CategoryLeisure;
using CityCore::CategoryLodging;
using CityCore::CategoryRecreation;

class BuildingMenuTest : public test::BuildMenuTest {
protected:
    // Returns "(missing)" for a null text so that a caption the panel lacks fails the comparison
    // with a readable value instead of dereferencing null.
    static std::wstring TextOf(vux::TText* text) { return text ? text->GetText()->GetText() : L"(missing)"; }
    static bool Contains(const std::vector<std::string>& events, const std::string& name) {
        return std::find(events.begin(), events.end(), name) != events.end();
    }
    // True only when both the mouse relay and the keyboard relay of the window name the menu's own
    // relays as their exclusive receiver; one without the other counts as not captured.
    bool IsCaptured() {
        vux::Window& window = m_context->GetWindow();
        return window.GetMouseInput().GetRelay().GetExclusiveReceiver() == &Menu().GetMouseRelay() &&
               window.GetKeyboardInput().GetRelay().GetExclusiveReceiver() == &Menu().GetKeyboardRelay();
    }
};

// A task that only takes a place in the character's queue.
class WaitingTask : public CityCore::PlayTask {
public:
    explicit WaitingTask(CityCore::LevelContext* city) : PlayTask(city) {}
    std::wstring GetTypeName() const override { return L"Wait"; }
    std::wstring GetKindName() const override { return L"Wait"; }
    bool Update(CityCore::ActorGirl&, float) override { return false; }
    bool Cancel(bool) override { return true; }
    float GetProgress() const override { return 0.0f; }
    CityCore::WorkSite* GetWorkSite() const override { return nullptr; }
    void SaveValues(vux::XmlNode&) override {}
    void LoadValues(vux::XmlNode&) override {}
};

// Counts QueueFull notifications so a test can tell that a refused choice reached the actor's
// sinks exactly once.
class QueueFullRecorder : public CityCore::PlayActorEventSink {
public:
    void QueueFull(CityCore::PlayActor*) override { ++count; }
    int count = 0;
};

// The lodging list is ordered by price: tower, cottage, villa. The layout has a fourth choice
// slot, but with three types it stays empty, so Choice(4) and Caption(4) are null. A caption reads
// name, newline, then price, e.g. "Cottage\n$100". Opening a category presses both of its twin
// buttons.
TEST_F(BuildingMenuTest, TheMenuOpensClosedWithoutChoicesAndACategoryShowsOneChoicePerType) {
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(Choice(1), nullptr) << "the layout's panel is read without choices";
    EXPECT_EQ(Caption(1), nullptr);

    ClickCategory(CategoryLodging);
    ASSERT_TRUE(Panel().IsOpenOn(CategoryLodging));
    ASSERT_EQ(Panel().GetBuildings().size(), 3U);
    EXPECT_EQ(Panel().GetBuildings()[0], Type(L"tower")) << "cheapest first";
    EXPECT_EQ(Panel().GetBuildings()[1], Type(L"cottage"));
    EXPECT_EQ(Panel().GetBuildings()[2], Type(L"villa"));
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(Choice(n), nullptr) << n;
        EXPECT_NE(Caption(n), nullptr) << n;
    }
    EXPECT_EQ(Choice(4), nullptr) << "the layout's fourth choice has no type";
    EXPECT_EQ(Caption(4), nullptr);
    EXPECT_EQ(TextOf(Caption(2)), L"Cottage\n$100");
    EXPECT_EQ(TextOf(Caption(3)), L"Villa\n$300");
    EXPECT_EQ(Choice(2)->GetLayoutNode()->GetValue(L"Source", L""), L"project/Buttons/cottage");
    EXPECT_FALSE(Choice(2)->IsGrayed());
    EXPECT_FALSE(Choice(3)->IsGrayed());
    EXPECT_EQ(Caption(2)->GetLayoutNode()->GetValue(L"Source", L""), L"fixed") << "an offered type keeps the font";
    EXPECT_TRUE(Menu().GetCategoryButton(CategoryLodging, false).GetCore().Depressed);
    EXPECT_TRUE(Menu().GetCategoryButton(CategoryLodging, true).GetCore().Depressed);

    // The icon twin switches to another category; the first row follows.
    ClickCategory(CategoryLeisure, true);
    // Switching replaces the rows, so Choice(2) from the lodging list is gone once leisure offers
    // one type.
    ASSERT_TRUE(Panel().IsOpenOn(CategoryLeisure));
    ASSERT_EQ(Panel().GetBuildings().size(), 1U);
    EXPECT_NE(Choice(1), nullptr);
    EXPECT_EQ(Choice(2), nullptr);
    EXPECT_EQ(TextOf(Caption(1)), L"Kiosk\n$40");
    EXPECT_FALSE(Menu().GetCategoryButton(CategoryLodging, false).GetCore().Depressed);
    EXPECT_TRUE(Menu().GetCategoryButton(CategoryLeisure, false).GetCore().Depressed);
}

// A type whose year has not come yet is still listed in price order, but its caption is replaced
// by "Coming soon" in the "grey" font and a year mark is added for it.
TEST_F(BuildingMenuTest, ATypeOfALaterYearIsComingSoonGreyWithItsYearMarkOnTheButton) {
    ClickCategory(CategoryLodging);
    vux::TButton* tower = Choice(1);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(TextOf(Caption(1)), L"Coming soon");
    EXPECT_TRUE(tower->IsGrayed());
    EXPECT_EQ(Caption(1)->GetLayoutNode()->GetValue(L"Source", L""), L"grey");

    // The mark must sit centred on its button: both centres match on x and on y, and the tower's
    // button sits at left 0, top 100 in the panel.
    ASSERT_EQ(Panel().GetYearMarks().size(), 1U) << "only the tower comes later";
    vux::Sprite* mark = Panel().GetYearMarks()[0]->GetSprite();
    ASSERT_NE(mark, nullptr);
    vux::RectF markRect;
    vux::RectF buttonRect;
    mark->GetRect(markRect, true);
    tower->GetRect(buttonRect, true);
    EXPECT_FLOAT_EQ((markRect.left + markRect.right) / 2, (buttonRect.left + buttonRect.right) / 2);
    EXPECT_FLOAT_EQ((markRect.top + markRect.bottom) / 2, (buttonRect.top + buttonRect.bottom) / 2);
    EXPECT_FLOAT_EQ(buttonRect.left, 0.0f);
    EXPECT_FLOAT_EQ(buttonRect.top, 100.0f);

    // In 1930 the tower is offered like the others.
    City().SetLevelIndex(11);
    Panel().Rebuild();
    EXPECT_EQ(TextOf(Caption(1)), L"Tower\n$50");
    EXPECT_FALSE(Choice(1)->IsGrayed());
    EXPECT_TRUE(Panel().GetYearMarks().empty());
}

// The license starts with 3 permits. Only the spend that reaches zero rebuilds the open panel; the
// return that leaves zero rebuilds it again, and further changes above zero do not.
TEST_F(BuildingMenuTest, TheLastPermitGreysEveryChoiceAndAReturnedOneUngreysThem) {
    ClickCategory(CategoryLodging);
    CityCore::BuildLicense& license = *City().GetBuildLicense();
    ASSERT_EQ(license.GetAvailable(), 3);

    // Held, so that a rebuilt panel cannot take the old one's address.
    vux::RefCounterPtr<vux::TPanel> before(&Panel().GetPanel());
    license.Spend();
    license.Spend();
    EXPECT_EQ(&Panel().GetPanel(), before.Get()) << "permits left: no rebuild";
    license.Spend();
    // After the third spend no permit is left, so the panel is rebuilt and every choice greys,
    // whatever its price or year.
    EXPECT_NE(&Panel().GetPanel(), before.Get());
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Choice(n)->IsGrayed()) << n;

    license.Return();
    // Returning a permit lifts only the permit grey; the tower stays grey for its year.
    EXPECT_TRUE(Choice(1)->IsGrayed()) << "the tower still comes later";
    EXPECT_FALSE(Choice(2)->IsGrayed());
    EXPECT_FALSE(Choice(3)->IsGrayed());
    before = &Panel().GetPanel();
    license.Return();
    EXPECT_EQ(&Panel().GetPanel(), before.Get()) << "a second permit changes nothing";

    // A closed panel is left alone.
    ClickCategory(CategoryLodging);
    ASSERT_FALSE(Panel().IsOpen());
    before = &Panel().GetPanel();
    license.Spend();
    license.Spend();
    City().GetBankAccount()->SetBalance(10, nullptr);
    EXPECT_EQ(&Panel().GetPanel(), before.Get());
}

// A balance of 250 is below the villa's $300 but covers the cottage's $100, so the rebuilt panel
// greys only the villa and gives its caption the "red" font.
TEST_F(BuildingMenuTest, ABalanceChangeRebuildsTheOpenPanelAndKeepsTheTooltipOnTheHoveredType) {
    ClickCategory(CategoryLodging);
    MoveMouse(ChoicePoint(3));
    ASSERT_TRUE(Panel().GetTooltip().IsShown());
    ASSERT_EQ(Panel().GetTooltip().GetBuilding(), Type(L"villa"));

    // The tooltip must survive the rebuild: it keeps the hovered villa and is re-parented to the
    // new panel's third button.
    const vux::RefCounterPtr<vux::TPanel> before(&Panel().GetPanel()); // held: see above
    City().GetBankAccount()->SetBalance(250, nullptr);
    EXPECT_NE(&Panel().GetPanel(), before.Get());
    EXPECT_TRUE(Panel().GetTooltip().IsShown());
    EXPECT_EQ(Panel().GetTooltip().GetBuilding(), Type(L"villa"));
    EXPECT_EQ(Panel().GetTooltip().GetPanel().GetParentLink(), static_cast<vux::TParentObjectLink*>(Choice(3)))
        << "placed at the new panel's button";
    EXPECT_TRUE(Choice(3)->IsGrayed()) << "the villa is too expensive now";
    EXPECT_FALSE(Choice(2)->IsGrayed());
    EXPECT_EQ(Caption(3)->GetLayoutNode()->GetValue(L"Source", L""), L"red");
    EXPECT_EQ(Caption(2)->GetLayoutNode()->GetValue(L"Source", L""), L"fixed");
}

TEST_F(BuildingMenuTest, EscapeAndOutsideClicksCloseWithTheCancelSoundTheCategoryButtonSilently) {
    // Each close action runs twice, unlocked and then locked. A locked menu ignores all of them.
    struct Case {
        const char* how;
        std::function<void()> close;
        bool sound;
    };
    const std::vector<Case> cases = {
        {"escape", [this] { Menu().KeyDown(m_context->GetWindow().GetKeyboardInput(), vux::KeyCodeEscape); }, true},
        {"left click outside",
         [this] {
             ReleaseMouse(vux::MousePoint{600, 500});
         },
         true},
        {"right click outside",
         [this] {
             ReleaseMouse(vux::MousePoint{600, 500}, vux::MouseButtonRight);
         },
         true},
        {"the open category's button", [this] { ClickCategory(CategoryLodging); }, false},
    };
    for (const Case& c : cases) {
        for (bool locked : {false, true}) {
            // A locked pass leaves the panel open, so the panel is reopened only after a pass that
            // closed it.
            if (!Panel().IsOpen()) ClickCategory(CategoryLodging);
            ASSERT_TRUE(Panel().IsOpen()) << c.how;
            Menu().SetLocked(locked);
            // Read and dropped so that only sounds caused by c.close() are checked below.
            Heard();
            c.close();
            EXPECT_EQ(Panel().IsOpen(), locked) << c.how << (locked ? " while locked" : "");
            EXPECT_EQ(Contains(Heard(), "choice_cancel"), c.sound && !locked) << c.how;
            if (!locked) {
                EXPECT_FALSE(Menu().IsLocked()) << "a closed panel clears the lock";
            }
            // Reset, so the next pass starts from an unlocked menu and the state left after the
            // final pass is unlocked.
            Menu().SetLocked(false);
        }
    }

    // Neither a release on a category button nor one inside the panel closes it; other keys do nothing.
    if (!Panel().IsOpen()) ClickCategory(CategoryLodging);
    // Both releases land on the menu itself: one on another category's icon, one in the gap inside
    // the panel. Neither counts as an outside click.
    ReleaseMouse(CategoryPoint(CategoryLeisure, true));
    ReleaseMouse(vux::MousePoint{kPanelGapX, kChoiceY});
    Menu().KeyDown(m_context->GetWindow().GetKeyboardInput(), vux::KeyCodeN);
    EXPECT_TRUE(Panel().IsOpen());
    EXPECT_TRUE(Heard().empty());
}

// A right click on the grey tower is ignored entirely. A left click plays only "fail", keeps the
// panel open and starts no placement.
TEST_F(BuildingMenuTest, OnlyALeftClickOnAGreyChoicePlaysFail) {
    ClickCategory(CategoryLodging);
    Heard();
    ClickButton(*Choice(1), vux::MouseButtonRight);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(Panel().IsOpen());
    ClickButton(*Choice(1));
    EXPECT_EQ(Heard(), std::vector<std::string>{"fail"});
    EXPECT_TRUE(Panel().IsOpen()) << "a grey choice sends no click";
    EXPECT_FALSE(Map().IsPlacing());
}

TEST_F(BuildingMenuTest, AChoiceWithRoomInTheQueueStartsTheMarkerAFullQueueFailsLoudly) {
    QueueFullRecorder recorder;
    CityCore::PlayActor& actor = *City().GetActor();
    actor.AddEventSink(&recorder);

    ClickCategory(CategoryLodging);
    // Fills the actor's queue to its maximum with tasks that never finish, so the next building
    // order has no room.
    for (int i = 0; i < actor.GetMaxPlannedTasks(); ++i)
        actor.Enqueue(vux::RefCounterPtr<CityCore::PlayTask>(new WaitingTask(&City())));
    Heard();
    // With a full queue the click still closes the panel, but no marker starts; the actor raises
    // QueueFull once and "fail" is heard.
    ClickButton(*Choice(2));
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_FALSE(Map().IsPlacing());
    EXPECT_EQ(recorder.count, 1);
    EXPECT_TRUE(Contains(Heard(), "fail"));

    // Once the queue is empty, the same choice starts placing a marker whose building info is the
    // cottage's type, and QueueFull is not raised again.
    actor.ClearTasks();
    ClickCategory(CategoryLodging);
    ClickButton(*Choice(2));
    EXPECT_FALSE(Panel().IsOpen());
    ASSERT_TRUE(Map().IsPlacing());
    EXPECT_EQ(&Map().GetBuildMarker()->GetBuildingInfo(), Type(L"cottage").Get());
    EXPECT_EQ(recorder.count, 1);
    EXPECT_FALSE(Contains(Heard(), "fail"));
    actor.RemoveEventSink(&recorder);
}

// A name matches only "Choice" followed by exactly one digit from 1 up to the number of listed
// types. With three lodging types, "Choice4", "Choice0", two digits, a letter, no digit and an
// unrelated name all give null.
TEST_F(BuildingMenuTest, AChoiceNameFindsItsTypeOnlyForOneDigitWithinTheList) {
    ClickCategory(CategoryLodging);
    const struct {
        const wchar_t* name;
        const wchar_t* type;
    } cases[] = {
        {L"Choice1", L"tower"}, {L"Choice3", L"villa"}, {L"Choice4", nullptr}, {L"Choice0", nullptr},
        {L"Choice10", nullptr}, {L"Choicex", nullptr},  {L"Choice", nullptr},  {L"Lodging", nullptr},
    };
    for (const auto& c : cases) {
        const vux::RefCounterPtr<CityCore::BuildingInfo> found = Panel().FindBuilding(c.name);
        if (c.type)
            EXPECT_EQ(found, Type(c.type)) << vux::WideToUtf8(c.name);
        else
            EXPECT_FALSE(found) << vux::WideToUtf8(c.name);
    }
}

// The tooltip's two labels and values depend on the category of the hovered type. The second value
// has a normal text and a red text; only the one in use is enabled. For recreation the daily costs
// of $300 use the red one.
TEST_F(BuildingMenuTest, TheTooltipShowsTheFiguresOfTheTypesCategory) {
    const struct {
        CityCore::BuildingCategory category;
        int choice;
        const wchar_t* label1;
        const wchar_t* value1;
        const wchar_t* label2;
        const wchar_t* amount;
        bool red;
    } cases[] = {
        {CategoryLodging, 2, L"Guests", L"10", L"Income per guest", L"$4", false},
        {CategoryLeisure, 1, L"Needs guests", L"5", L"Rent", L"$12", false},
        {CategoryRecreation, 1, L"Relaxing guests", L"30", L"Daily costs", L"$300", true},
    };
    for (const auto& c : cases) {
        ClickCategory(c.category);
        MoveMouse(ChoicePoint(c.choice));
        const BuildingChoiceTooltip& tooltip = Panel().GetTooltip();
        ASSERT_TRUE(Panel().GetTooltip().IsShown()) << c.category;
        EXPECT_EQ(TextOf(&tooltip.GetLabel1()), c.label1);
        EXPECT_EQ(TextOf(&tooltip.GetValue1()), c.value1);
        EXPECT_EQ(TextOf(&tooltip.GetLabel2()), c.label2);
        vux::TText& shown = c.red ? tooltip.GetValue2Red() : tooltip.GetValue2();
        vux::TText& hidden = c.red ? tooltip.GetValue2() : tooltip.GetValue2Red();
        EXPECT_EQ(TextOf(&shown), c.amount);
        EXPECT_TRUE(shown.IsEnabled()) << c.category;
        EXPECT_FALSE(hidden.IsEnabled()) << c.category;
    }
}

// Frame time starts at 10.0 when the pointer first leaves the buttons, so a half-second delay ends
// at 10.5.
TEST_F(BuildingMenuTest, TheTooltipHidesHalfASecondAfterTheButtonsAtOnceOnLeavingAndNeverWhilePinned) {
    ClickCategory(CategoryLodging);
    FrameAt(10.0f);
    MoveMouse(ChoicePoint(2));
    ASSERT_TRUE(Panel().GetTooltip().IsShown());

    // Moving into the panel's gap clears the tooltip's building at once, while the tooltip itself
    // stays shown until the delay runs out.
    MoveMouse(vux::MousePoint{kPanelGapX, kChoiceY});
    EXPECT_FALSE(Panel().GetTooltip().GetBuilding()) << "forgotten at once";
    FrameAt(10.4f);
    // A further move away at 10.4 does not restart the delay, so the tooltip is still shown at
    // 10.5 and hidden by 10.51.
    MoveMouse(vux::MousePoint{kPanelGapX + 5, kChoiceY});
    FrameAt(10.5f);
    EXPECT_TRUE(Panel().GetTooltip().IsShown()) << "the delay counts from the first move away";
    FrameAt(10.51f);
    EXPECT_FALSE(Panel().GetTooltip().IsShown());

    // Coming back within the delay keeps it.
    MoveMouse(ChoicePoint(2));
    // This time the pointer reaches the villa 0.29 seconds after leaving, inside the delay. The
    // tooltip then stays shown on the villa even at 12.0.
    MoveMouse(vux::MousePoint{kPanelGapX, kChoiceY});
    FrameAt(10.8f);
    MoveMouse(ChoicePoint(3));
    FrameAt(12.0f);
    EXPECT_TRUE(Panel().GetTooltip().IsShown());
    EXPECT_EQ(Panel().GetTooltip().GetBuilding(), Type(L"villa"));

    // Leaving the window skips the delay.
    Menu().GetMouseRelay().Leave(m_context->GetWindow().GetMouseInput());
    EXPECT_FALSE(Panel().GetTooltip().IsShown()) << "leaving the window hides it at once";

    MoveMouse(ChoicePoint(2));
    // A pinned tooltip ignores moving away, any time passing and leaving the window, and keeps the
    // cottage it was pinned on.
    Panel().SetTooltipPinned(true);
    MoveMouse(vux::MousePoint{kPanelGapX, kChoiceY});
    FrameAt(20.0f);
    Menu().GetMouseRelay().Leave(m_context->GetWindow().GetMouseInput());
    EXPECT_TRUE(Panel().GetTooltip().IsShown());
    EXPECT_EQ(Panel().GetTooltip().GetBuilding(), Type(L"cottage"));

    // Closing unpins it.
    ClickCategory(CategoryLodging);
    EXPECT_FALSE(Panel().IsTooltipPinned());
    EXPECT_FALSE(Panel().GetTooltip().IsShown());
}

// An open panel takes exclusive mouse and keyboard input, and closing it gives input back. Once a
// lesson id is set, the panel still opens but input is not captured.
TEST_F(BuildingMenuTest, AnOpenPanelHoldsTheWindowsInputOnlyAfterTheTutorial) {
    ClickCategory(CategoryLodging);
    EXPECT_TRUE(IsCaptured());
    ClickCategory(CategoryLodging);
    EXPECT_FALSE(IsCaptured());

    City().GetTutorMode()->SetLessonId(L"Lesson1");
    ClickCategory(CategoryLodging);
    EXPECT_TRUE(Panel().IsOpen());
    EXPECT_FALSE(IsCaptured());

    // Deactivation closes the panel without a sound.
    Heard();
    // SetActive(false) closes the open panel, and unlike the cancel actions it plays nothing.
    Menu().SetActive(false);
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_TRUE(Heard().empty());
}

// Only flag values 6 and 7 replace the cache; 2 and 1 keep the same cache object.
TEST_F(BuildingMenuTest, ANewDecadeOrALoadedGameBuildsANewCache) {
    const struct {
        int flags;
        bool rebuilt;
    } cases[] = {{2, false}, {6, true}, {7, true}, {1, false}};
    for (const auto& c : cases) {
        const BuildingChoiceCache* before = &Menu().GetCache();
        City().FireEvent(&CityCore::PlayCityEventSink::StateChanged, &City(), c.flags);
        EXPECT_EQ(&Menu().GetCache() != before, c.rebuilt) << c.flags;
    }
    // Whatever the event history, the cache has a panel for every category, and each cached panel
    // is kept disabled itself.
    for (CityCore::BuildingCategory category : {CategoryLodging, CategoryRecreation, CategoryLeisure}) {
        ASSERT_NE(Menu().GetCache().GetPanel(category), nullptr) << category;
        EXPECT_FALSE(Menu().GetCache().GetPanel(category)->GetOwnEnabled());
    }
}

TEST_F(BuildingMenuTest, ACacheThatFailsIsDroppedAndTheMenuStillWorks) {
    // The caption font of types still to come is missing: the first category's panel cannot be read.
    for (const char* file : {"grey.txt", "_grey.png"})
        std::filesystem::remove(m_program.Path(std::string("data/Resources/gfx/project/fonts/") + file));
    BuildingMenuScreen& menu = Menu();
    for (CityCore::BuildingCategory category : {CategoryLodging, CategoryRecreation, CategoryLeisure})
        EXPECT_EQ(menu.GetCache().GetPanel(category), nullptr) << "the cache stops at the failure";
    // Without a cached panel the menu still builds the leisure panel when its category is opened,
    // with its caption as usual.
    ClickCategory(CategoryLeisure);
    EXPECT_TRUE(Panel().IsOpenOn(CategoryLeisure));
    EXPECT_EQ(TextOf(Caption(1)), L"Kiosk\n$40");
}

TEST_F(BuildingMenuTest, AMissingObjectOfTheLayoutFailsTheConstruction) {
    // Each pass writes a layout lacking one named object and builds a menu from it. Construction
    // must throw a vux::Exception whose message names the missing object; a menu built without
    // throwing counts as a failure.
    for (const char* name : {"IconsPanel", "Recreation", "ChoicePanel", "ChoiceTooltip", "Value2red"}) {
        WriteLayoutWithout(name);
        try {
            BuildingMenuScreen menu(Map(), Manager(), vux::LoadProgress());
            ADD_FAILURE() << name << " was not missed";
        } catch (const vux::Exception& error) {
            EXPECT_NE(error.GetMessage().find(vux::Utf8ToWide(name)), std::wstring::npos) << name;
        }
    }
}

// While no panel is open, the state reported for the text button is copied to its icon twin: mouse
// over highlights it, pressed depresses it, normal clears both. Each report also clears the
// highlight set on other categories' buttons, such as the leisure icon here.
TEST_F(BuildingMenuTest, ACategoryButtonMirrorsItsLookOnItsTwinWhileThePanelIsClosed) {
    vux::TButton& text = Menu().GetCategoryButton(CategoryLodging, false);
    vux::TButton& icon = Menu().GetCategoryButton(CategoryLodging, true);
    vux::TButton& otherIcon = Menu().GetCategoryButton(CategoryLeisure, true);
    otherIcon.SetHighlighted(true);

    Menu().StateChanged(&text, vux::impl::TButtonStateMouseOver);
    EXPECT_TRUE(icon.GetCore().Highlighted);
    EXPECT_FALSE(icon.GetCore().Depressed);
    EXPECT_FALSE(otherIcon.GetCore().Highlighted) << "the other categories are reset";

    Menu().StateChanged(&text, vux::impl::TButtonStatePressed);
    EXPECT_FALSE(icon.GetCore().Highlighted);
    EXPECT_TRUE(icon.GetCore().Depressed);

    Menu().StateChanged(&text, vux::impl::TButtonStateNormal);
    EXPECT_FALSE(icon.GetCore().Highlighted);
    EXPECT_FALSE(icon.GetCore().Depressed);

    // While the panel is open the looks belong to the open category.
    ClickCategory(CategoryLeisure);
    Menu().StateChanged(&text, vux::impl::TButtonStateMouseOver);
    EXPECT_FALSE(icon.GetCore().Highlighted);
}

} // namespace
} // namespace Tidewell
