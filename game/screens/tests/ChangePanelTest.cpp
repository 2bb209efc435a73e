// The change panels: the grey state of Demolish, Upgrade and Paint from the model, the figures of each category, the
// colour choice and the slide of the tabs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/graphics/Text.h"
#include "game/screens/change/UpgradeLodgingLeisurePanel.h"
#include "game/screens/change/UpgradeRecreationPanel.h"
#include "game/screens/testing/ChangeBuildingFixture.h"
#include "model/buildings/Lodging.h"
#include "model/city/TutorMode.h"
#include "model/work/PlayActor.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TPanel.h"
#include "screens/tobjects/TText.h"

namespace Tidewell {
namespace {

using test::ChangeBuildingTest;

// Reads the string a text object currently shows.
std::wstring TextOf(const vux::TText& text) { return text.GetText()->GetText(); }
// Returns the raw font pointer, so it can be compared with the panel's normal and not-available
// fonts.
const vux::BitmapFont* FontOf(const vux::TText& text) { return text.GetText()->GetDrawer().GetFont().Get(); }

// Shortcuts to the lodging panel, its upgrade tab, its colour tab and the city's actor.
class ChangePanelTest : public ChangeBuildingTest {
protected:
    ChangeLogdingPanel& Lodging() { return Popup().GetLodgingPanel(); }
    UpgradePanel& LodgingUpgrade() { return *Lodging().GetUpgradePanel(); }
    ColorPanel& Colours() { return *Lodging().GetColorPanel(); }
    CityCore::PlayActor& Actor() { return *City().GetActor(); }
};

// A kiosk's demolish costs $4: a balance of 3 greys the button and switches to the not-available
// font, while exactly 4 is enough. An order already queued greys it too. A pool cannot be
// demolished and shows no cost. During a lesson the button is grey, but the cost keeps the normal
// font.
TEST_F(ChangePanelTest, DemolishIsGreyUnlessAllowedAffordableAndNotYetOrdered) {
    struct Case {
        const char* what;
        const wchar_t* type;
        std::int64_t balance;
        std::function<void(const vux::RefCounterPtr<CityCore::Building>&)> prepare;
        bool grey;
        const wchar_t* cost;
        bool normalFont;
    };
    const auto nothing = [](const vux::RefCounterPtr<CityCore::Building>&) {};
    const std::vector<Case> cases = {
        {"allowed", L"kiosk", 100, nothing, false, L"$4", true},
        {"balance short", L"kiosk", 3, nothing, true, L"$4", false},
        {"balance just enough", L"kiosk", 4, nothing, false, L"$4", true},
        {"already ordered", L"kiosk", 100,
         [this](const vux::RefCounterPtr<CityCore::Building>& b) { Actor().AddDemolishTask(b); }, true, L"$4", false},
        {"type cannot be demolished", L"pool", 100, nothing, true, L"", true},
        {"tutorial", L"kiosk", 100,
         [this](const vux::RefCounterPtr<CityCore::Building>&) { City().GetTutorMode()->SetLessonId(L"LESSON_1"); },
         true, L"$4", true},
    };
    int column = 0;
    for (const Case& c : cases) {
        // Ends any lesson at the start of every round, so the tutorial case affects only itself.
        City().GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
        const auto building = Built(c.type, {column, 2});
        // Columns 0, 3, 6 and so on keep each building on its own spot.
        column += 3;
        SetBalance(c.balance);
        c.prepare(building);
        Popup().SetBuilding(building);
        ChangeBuildingPanel& panel = *Popup().GetCurrentPanel();
        EXPECT_EQ(panel.GetDemolishButton().IsGrayed(), c.grey) << c.what;
        EXPECT_EQ(TextOf(panel.GetDemolishCostText()), c.cost) << c.what;
        // The font is checked only when a cost is shown; the pool's empty text has none to check.
        if (*c.cost != L'\0') {
            EXPECT_EQ(FontOf(panel.GetDemolishCostText()),
                      (c.normalFont ? panel.GetNormalFont() : panel.GetNotAvailableFont()).Get())
                << c.what;
        }
    }
}

// A kiosk's upgrade needs $30, so 29 greys it. A queued upgrade or a queued demolish also greys
// it. A cottage's target belongs to a later year and stays grey even with 1000. CanUpgrade must
// always be the opposite of the grey state.
TEST_F(ChangePanelTest, UpgradeIsGreyUntilTheTargetsYearWhileMoneyIsShortAndWhileAnOrderWaits) {
    struct Case {
        const char* what;
        const wchar_t* type;
        std::int64_t balance;
        std::function<void(CityCore::PlayActor&, const vux::RefCounterPtr<CityCore::Building>&)> prepare;
        bool grey;
    };
    const auto nothing = [](CityCore::PlayActor&, const vux::RefCounterPtr<CityCore::Building>&) {};
    const std::vector<Case> cases = {
        {"allowed", L"kiosk", 30, nothing, false},
        {"balance short", L"kiosk", 29, nothing, true},
        {"upgrade ordered", L"kiosk", 100,
         [](CityCore::PlayActor& a, const vux::RefCounterPtr<CityCore::Building>& b) { a.AddUpgradeTask(b); }, true},
        {"demolish ordered", L"kiosk", 100,
         [](CityCore::PlayActor& a, const vux::RefCounterPtr<CityCore::Building>& b) { a.AddDemolishTask(b); }, true},
        {"target's year to come", L"cottage", 1000, nothing, true},
    };
    int column = 0;
    for (const Case& c : cases) {
        const bool paintable = Type(c.type)->paint.PaintPossible;
        const auto building = Built(c.type, {column, 2}, paintable ? CityCore::ColorBlue : CityCore::ColorNone);
        column += 3;
        SetBalance(c.balance);
        c.prepare(Actor(), building);
        Popup().SetBuilding(building);
        UpgradePanel& tab = *Popup().GetCurrentPanel()->GetUpgradePanel();
        EXPECT_TRUE(tab.IsShown()) << c.what;
        EXPECT_EQ(tab.GetUpgradeButton().IsGrayed(), c.grey) << c.what;
        EXPECT_EQ(tab.CanUpgrade(), !c.grey) << c.what;
    }
}

// The cottage's target is the villa, shown as the grey picture in the cottage's blue, with the
// year mark centred on it and the villa's own figures: capacity 10 and income $8.
TEST_F(ChangePanelTest, ATargetOfALaterYearShowsItsYearMarkOnItsGreyPicture) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    SetBalance(1000);
    Popup().SetBuilding(cottage);
    UpgradePanel& tab = LodgingUpgrade();
    EXPECT_EQ(tab.GetTarget(), Type(L"villa"));
    EXPECT_TRUE(tab.UseGreyPicture());
    EXPECT_EQ(tab.GetPicture().GetSprite()->GetTexture(),
              Popup().GetCache().Get(Type(L"villa"), CityCore::ColorBlue, true));
    ASSERT_NE(tab.GetYearMark(), nullptr);
    vux::RectF mark;
    tab.GetYearMark()->GetSprite()->GetRect(mark, true);
    vux::RectF picture;
    tab.GetPicture().GetSprite()->GetRect(picture, true);
    EXPECT_FLOAT_EQ((mark.left + mark.right) / 2, (picture.left + picture.right) / 2);
    EXPECT_FLOAT_EQ((mark.top + mark.bottom) / 2, (picture.top + picture.bottom) / 2);
    EXPECT_EQ(TextOf(tab.GetCapacityText()), L"10") << "the villa's capacity";
    EXPECT_EQ(TextOf(dynamic_cast<UpgradeLodgingLeisurePanel&>(tab).GetIncomeText()), L"$8");

    // Another building without a later target takes the mark away.
    const auto kiosk = Built(L"kiosk", {8, 2});
    // The kiosk's target has no later year, so the mark goes, and the tab's child list then holds
    // 7 objects.
    Popup().SetBuilding(kiosk);
    EXPECT_EQ(tab.GetYearMark(), nullptr);
    EXPECT_EQ(tab.GetPanel().GetChildList().GetObjects().size(), 7U);
}

TEST_F(ChangePanelTest, TheUpgradeTabsShowTheTargetsFiguresByCategory) {
    struct Case {
        const wchar_t* type;
        const wchar_t* capacity;
        const wchar_t* cost;
        const wchar_t* income;
    };
    const Case cases[] = {
        {L"kiosk", L"5", L"$30", L"$20"},  // the cafe's needed guests and rent
        {L"park", L"60", L"$100", L"$100"} // the pool's relax capacity and daily costs
    };
    SetBalance(1000);
    int column = 0;
    for (const Case& c : cases) {
        Popup().SetBuilding(Built(c.type, {column, 2}));
        column += 4;
        UpgradePanel& tab = *Popup().GetCurrentPanel()->GetUpgradePanel();
        EXPECT_EQ(TextOf(tab.GetCapacityText()), c.capacity) << c.type;
        EXPECT_EQ(TextOf(tab.GetCostText()), c.cost) << c.type;
        // The type is wrapped in std::wstring so the comparison looks at the characters; comparing
        // two wchar_t pointers would compare addresses. The park's tab is the recreation kind with
        // daily costs, the kiosk's the lodging-and-leisure kind with income; a wrong cast throws
        // std::bad_cast.
        const vux::TText& income = c.type == std::wstring(L"park")
                                       ? dynamic_cast<UpgradeRecreationPanel&>(tab).GetDailyCostsText()
                                       : dynamic_cast<UpgradeLodgingLeisurePanel&>(tab).GetIncomeText();
        EXPECT_EQ(TextOf(income), c.income) << c.type;
    }
}

// One tab serves lodgings and leisure buildings; its labels name each figure as the building's own card does, also
// when the popup turns from one category to the other.
TEST_F(ChangePanelTest, TheLodgingAndLeisureUpgradeTabNamesItsFiguresAsTheCardDoes) {
    struct Case {
        const wchar_t* type;
        const wchar_t* capacityLabel;
        const wchar_t* incomeLabel;
    };
    // The last row goes back to a cottage, so the labels must switch back after showing the
    // kiosk's.
    const Case cases[] = {
        {L"cottage", L"Beds:", L"Income per guest:"},
        {L"kiosk", L"Guests needed:", L"Rent per payday:"},
        {L"cottage", L"Beds:", L"Income per guest:"},
    };
    SetBalance(1000);
    int column = 0;
    for (const Case& c : cases) {
        // A lodging's tabs open once it is painted.
        const bool lodging = c.type == std::wstring(L"cottage");
        Popup().SetBuilding(lodging ? Built(c.type, {column, 2}, CityCore::ColorBlue) : Built(c.type, {column, 2}));
        column += 4;
        const vux::TObjectList& tab = Popup().GetCurrentPanel()->GetUpgradePanel()->GetPanel().GetChildList();
        EXPECT_EQ(TextOf(*vux::RequireTObject<vux::TText>(tab, L"CapacityLabel")), c.capacityLabel) << c.type;
        EXPECT_EQ(TextOf(*vux::RequireTObject<vux::TText>(tab, L"IncomeLabel")), c.incomeLabel) << c.type;
    }
}

// Each category shows its own figures. A finished cottage shows capacity 10, income $4 and 0
// guests; one under construction drops its capacity to 0 but keeps the $4. Leisure and recreation
// buildings show all their figures as 0 while under construction. The id text always shows the
// building's display name.
TEST_F(ChangePanelTest, EachCategoryFillsItsFiguresAndZeroesThemWhileUnderConstruction) {
    struct Case {
        const wchar_t* type;
        bool built;
        std::function<std::vector<std::wstring>(ChangeBuildingScreen&)> figures;
        std::vector<std::wstring> expected;
    };
    const auto lodging = [](ChangeBuildingScreen& p) {
        const ChangeLogdingPanel& l = p.GetLodgingPanel();
        return std::vector<std::wstring>{TextOf(l.GetCapacityText()), TextOf(l.GetIncomeText()),
                                         TextOf(l.GetGuestsText())};
    };
    const auto leisure = [](ChangeBuildingScreen& p) {
        const ChangeLeisurePanel& l = p.GetLeisurePanel();
        return std::vector<std::wstring>{TextOf(l.GetNeedGuestsText()), TextOf(l.GetRentText())};
    };
    const auto recreation = [](ChangeBuildingScreen& p) {
        const ChangeRecreationPanel& r = p.GetRecreationPanel();
        return std::vector<std::wstring>{TextOf(r.GetRelaxCapacityText()), TextOf(r.GetDailyCostsText())};
    };
    const std::vector<Case> cases = {
        {L"cottage", true, lodging, {L"10", L"$4", L"0"}}, {L"cottage", false, lodging, {L"0", L"$4", L"0"}},
        {L"kiosk", true, leisure, {L"5", L"$12"}},         {L"kiosk", false, leisure, {L"0", L"$0"}},
        {L"park", true, recreation, {L"30", L"$300"}},     {L"park", false, recreation, {L"0", L"$0"}},
    };
    int column = 0;
    for (const Case& c : cases) {
        // Adding the building straight to the city model leaves it under construction, unlike
        // Built.
        const vux::RefCounterPtr<CityCore::Building> building =
            c.built ? Built(c.type, {column, 2}) : City().GetCityModel()->AddBuilding(Type(c.type), {column, 2});
        column += 3;
        Popup().SetBuilding(building);
        EXPECT_EQ(c.figures(Popup()), c.expected) << c.type << (c.built ? " built" : " under construction");
        EXPECT_EQ(TextOf(Popup().GetCurrentPanel()->GetBuildingIdText()), building->GetDisplayName());
    }
}

TEST_F(ChangePanelTest, TheOccupancyBarShowsTheShareOfGuestsAndNothingWhileUnderConstruction) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    dynamic_cast<CityCore::Lodging&>(*cottage).SetGuestCount(5);
    Popup().SetBuilding(cottage);
    // The same sprite is kept across handovers, so this reference can be checked again after each
    // SetBuilding.
    const vux::Sprite& bar = *Lodging().GetOccupancy().GetSprite();
    // The visible part is 100 wide times guests over capacity: 5 of 10 shows 50, 3 of 10 shows 30.
    EXPECT_EQ(bar.GetVisibleRect(), vux::RectI(0, 0, 50, 10)) << "5 of 10 guests on a bar of 100";
    EXPECT_EQ(TextOf(Lodging().GetGuestsText()), L"5");
    dynamic_cast<CityCore::Lodging&>(*cottage).SetGuestCount(3);
    Popup().SetBuilding(cottage);
    EXPECT_EQ(bar.GetVisibleRect(), vux::RectI(0, 0, 30, 10));

    const auto unfinished = City().GetCityModel()->AddBuilding(Type(L"cottage"), {8, 2});
    Popup().SetBuilding(unfinished);
    // An unfinished cottage leaves a visible width of 0.
    EXPECT_EQ(bar.GetVisibleRect().right - bar.GetVisibleRect().left, 0);
}

// The colour tab opens on the building's colour with only that button pressed, no button grey,
// Paint grey and a cost of $0. Choosing red moves the press to red, frees Paint, prices it at $20
// and shows the red picture. Choosing blue again greys Paint and returns the cost to $0.
TEST_F(ChangePanelTest, ChoosingAColourPricesItAndFreesPaintChoosingTheOwnColourAgainDoesNot) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    SetBalance(1000);
    Popup().SetBuilding(cottage);
    ColorPanel& colours = Colours();
    ASSERT_TRUE(colours.IsShown());
    EXPECT_EQ(colours.GetSelected(), CityCore::ColorBlue);
    // Walks all kColourCount colour buttons.
    for (int colour = 0; colour < ColorPanel::kColourCount; ++colour) {
        EXPECT_EQ(colours.GetColourButton(colour).GetCore().Depressed, colour == CityCore::ColorBlue) << colour;
        EXPECT_FALSE(colours.GetColourButton(colour).IsGrayed()) << colour;
    }
    EXPECT_TRUE(colours.GetPaintButton().IsGrayed());
    EXPECT_EQ(TextOf(colours.GetCostText()), L"$0");

    // The click arrives through the tab's panel, as the layout sends it.
    colours.GetPanel().Click(&colours.GetColourButton(CityCore::ColorRed));
    EXPECT_EQ(colours.GetSelected(), CityCore::ColorRed);
    EXPECT_TRUE(colours.GetColourButton(CityCore::ColorRed).GetCore().Depressed);
    EXPECT_FALSE(colours.GetColourButton(CityCore::ColorBlue).GetCore().Depressed);
    EXPECT_FALSE(colours.GetPaintButton().IsGrayed());
    EXPECT_EQ(TextOf(colours.GetCostText()), L"$20");
    EXPECT_EQ(colours.GetPicture().GetSprite()->GetTexture(),
              Popup().GetCache().Get(Type(L"cottage"), CityCore::ColorRed, false));

    colours.GetPanel().Click(&colours.GetColourButton(CityCore::ColorBlue));
    EXPECT_TRUE(colours.GetPaintButton().IsGrayed());
    EXPECT_EQ(TextOf(colours.GetCostText()), L"$0");

    // A colour the balance does not cover stays unpaintable.
    SetBalance(19);
    // Handing the building over again makes the tab read the new balance.
    Popup().SetBuilding(cottage);
    EXPECT_EQ(FontOf(colours.GetCostText()), colours.GetNotAvailableFont().Get());
    colours.GetPanel().Click(&colours.GetColourButton(CityCore::ColorGreen));
    EXPECT_TRUE(colours.GetPaintButton().IsGrayed());
}

// An unfinished cottage hides the colour tab and gives it no building, and clicks on its buttons
// leave the selection at no colour. A finished green cottage shows the tab, and the tab's building
// is the popup's.
TEST_F(ChangePanelTest, TheColourTabShowsOnlyForAWorkingPaintableBuilding) {
    const auto unfinished = City().GetCityModel()->AddBuilding(Type(L"cottage"), {2, 2});
    Popup().SetBuilding(unfinished);
    EXPECT_FALSE(Colours().IsShown());
    EXPECT_EQ(Colours().GetBuilding(), nullptr);
    // Clicks on the hidden tab's buttons change nothing.
    Colours().GetPanel().Click(&Colours().GetColourButton(CityCore::ColorRed));
    EXPECT_EQ(Colours().GetSelected(), CityCore::ColorNone);

    Popup().SetBuilding(Built(L"cottage", {8, 2}, CityCore::ColorGreen));
    EXPECT_TRUE(Colours().IsShown());
    EXPECT_EQ(Colours().GetBuilding(), Popup().GetBuilding());
}

// Leisure and recreation panels have no colour tab; the leisure panel sits at -150 while the
// lodging panel stays at 0.
TEST_F(ChangePanelTest, ACategoryWithoutPaintableTypesHasNoColourTabAndSitsFurtherLeft) {
    EXPECT_EQ(Popup().GetLeisurePanel().GetColorPanel(), nullptr);
    EXPECT_EQ(Popup().GetRecreationPanel().GetColorPanel(), nullptr);
    Popup().SetBuilding(Built(L"kiosk", {2, 2}));
    EXPECT_FLOAT_EQ(Popup().GetLeisurePanel().GetPanel().GetPlacement().Translation.x, -150.0f);
    Popup().SetBuilding(Built(L"cottage", {6, 2}, CityCore::ColorRed));
    EXPECT_FLOAT_EQ(Lodging().GetPanel().GetPlacement().Translation.x, 0.0f);
}

// Tabs slide over 0.5 s. After 0.25 s progress is 0.5, with the upgrade tab at -50 and the colour
// tab at 60, and "slide_out" has played. A further 0.5 s makes 0.75 s in all, which caps progress
// at 1 with both tabs at 0 and no second sound.
TEST_F(ChangePanelTest, TheTabsSlideOutFromBehindThePanelWithOneSound) {
    const auto cottage = Built(L"cottage", {2, 2}, CityCore::ColorBlue);
    Open(cottage);
    EXPECT_FLOAT_EQ(Lodging().GetSlideTime(), 0.5f);
    Heard();
    Lodging().Update(0.25f);
    EXPECT_FLOAT_EQ(Lodging().GetSlideProgress(), 0.5f);
    EXPECT_FLOAT_EQ(LodgingUpgrade().GetPanel().GetPlacement().Translation.x, -50.0f);
    EXPECT_FLOAT_EQ(Colours().GetPanel().GetPlacement().Translation.x, 60.0f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"slide_out"});
    Lodging().Update(0.5f);
    EXPECT_FLOAT_EQ(Lodging().GetSlideProgress(), 1.0f);
    EXPECT_FLOAT_EQ(LodgingUpgrade().GetPanel().GetPlacement().Translation.x, 0.0f);
    EXPECT_FLOAT_EQ(Colours().GetPanel().GetPlacement().Translation.x, 0.0f);
    EXPECT_TRUE(Heard().empty());

    // The tabs hang on the panel: they stand beside it and show with it.
    vux::RectF panel;
    Lodging().GetPanel().GetRect(panel, true);
    vux::RectF tab;
    Colours().GetPanel().GetRect(tab, true);
    // The colour tab starts at the panel's right edge, and the upgrade tab ends at its left edge.
    EXPECT_FLOAT_EQ(tab.left, panel.right);
    LodgingUpgrade().GetPanel().GetRect(tab, true);
    EXPECT_FLOAT_EQ(tab.right, panel.left);
    // Disabling the panel alone hides the colour tab, because the tab hangs on the panel.
    Lodging().GetPanel().SetEnabled(false);
    EXPECT_FALSE(Colours().IsShown());

    // Showing the building again starts the slide anew.
    Popup().SetBuilding(cottage);
    EXPECT_FLOAT_EQ(Lodging().GetSlideProgress(), 0.0f);
}

// The layout defines only a 10 by 10 lodging object, so building the popup on the first Popup()
// call throws vux::Exception.
TEST_F(ChangePanelTest, AMissingLayoutObjectRaisesTheNotFoundError) {
    WritePopupsLayout(
        "<ChangeBuilding><Width>300</Width><Height>300</Height><TPanel><Lodging><Width>10</Width>"
        "<Height>10</Height></Lodging></TPanel></ChangeBuilding>");
    EXPECT_THROW(Popup(), vux::Exception);
}

} // namespace
} // namespace Tidewell
