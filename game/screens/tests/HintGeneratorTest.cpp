// The hint button: the rules' order and cases on a running city, the free-space search, the building highlight and
// the button's reload.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>
#include "core/SettingsLoader.h"

#include "game/cityview/CityScreen.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "game/screens/hints/BuildTodoHintBuilders.h"
#include "game/screens/hints/FreeSpaceTarget.h"
#include "game/screens/hints/GoalHintBuilders.h"
#include "game/screens/hints/HintBuildingHighlightHandler.h"
#include "game/screens/hints/HintButtonAnimation.h"
#include "game/screens/hints/HintGenerator.h"
#include "game/screens/hints/LevelTodoHintBuilders.h"
#include "game/screens/testing/StreetMaps.h"
#include "model/buildings/Leisure.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/level/DecadeBuildingTodoVerifier.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ContentMutator.h"

namespace Tidewell {
namespace {

// A text the table lacks shows as its id between question marks: the rules' case names are read from that.
std::wstring Missing(const std::wstring& keyAndCase) { return L"?Hints/" + keyAndCase + L"?"; }

// The level's goals and to-dos; everything else of the running game is the fixture's.
struct LevelSetup {
    std::string todoScripts; // one script per line
    int guestsGoal = 1;
    int bankGoal = 1;
    int attractivity = 1;
    int permits = 3;
    bool withPier = false;
};

// Fixture for the hint tests. The constructor writes the ground, the buildings, a map with a
// street along the top and a level with no to-dos. The city screen and the generator are built on
// first use, so a test can rewrite content files before anything reads them.
class HintGeneratorTest : public test::CityViewTest {
protected:
    HintGeneratorTest() {
        WriteXml("ground_elements.xml", test::kStreetMapGroundXml);
        WriteXml("buildings_info.xml", CityCore::test::CityBuildingsXml());
        WriteMap(test::StreetAlongTheTop(), false);
        WriteLevel(LevelSetup{});
    }
    // Drops the generator first, then the screen it was built on.
    ~HintGeneratorTest() override {
        m_generator = nullptr;
        m_cityScreen = nullptr;
    }

    // Rewrites the map file. A later WriteLevel with withPier set replaces this map with the
    // street-along-the-top one.
    void WriteMap(const std::vector<std::string>& rows, bool withPier) {
        WriteXml("maps/Test.xml", test::StreetMapXml(rows, withPier));
    }

    void WriteLevel(const LevelSetup& setup) {
        std::string todos;
        std::size_t start = 0;
        int id = 1;
        while (start < setup.todoScripts.size()) {
            std::size_t end = setup.todoScripts.find('\n', start);
            if (end == std::string::npos) end = setup.todoScripts.size();
            todos += "<Task><Id>T" + std::to_string(id++) + "</Id><TaskScript>" +
                     setup.todoScripts.substr(start, end - start) + "</TaskScript></Task>";
            // Skips the newline. On the last line, end equals the size, so start goes one past it
            // and the loop stops.
            start = end + 1;
        }
        // The first level measures its goals in amounts above zero.
        const auto goal = [](const std::string& name, int value) {
            // For example, goal("Guests", 50) gives
            // <GuestsGoalType>AMOUNT</GuestsGoalType><GuestsGoal>50</GuestsGoal>.
            return "<" + name + "GoalType>AMOUNT</" + name + "GoalType><" + name + "Goal>" + std::to_string(value) +
                   "</" + name + "Goal>";
        };
        const std::string attractivity = std::to_string(setup.attractivity);
        // The start year 1920 is the year the size tests pass to FreeSpaceTarget.
        WriteXml("levels.xml", "<levels><StartYear>1920</StartYear><level><LevelIndex>1</LevelIndex>" +
                                   goal("Guests", setup.guestsGoal) + goal("BankAccount", setup.bankGoal) +
                                   "<Attractivity>" + attractivity +
                                   "</Attractivity><LevelDuration>5</LevelDuration><BuildingLicense>" +
                                   std::to_string(setup.permits) + "</BuildingLicense><TodoList>" + todos +
                                   "</TodoList></level></levels>");
        // With withPier set, the map written earlier is replaced, so a test's own map does not
        // survive.
        if (setup.withPier) WriteMap(test::StreetAlongTheTop(), true);
        // Without this, the loader could serve the files it read before this rewrite.
        vux::ResourceLoader::Instance().ClearCache();
    }

    ::Tidewell::CityScreen& Screen() {
        // Created on first call, after the test has written its files, and made active so that its
        // scroller can run.
        if (!m_cityScreen) {
            m_cityScreen = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &Manager(), vux::LoadProgress());
            m_cityScreen->SetActive(true);
        }
        return *m_cityScreen;
    }
    HintGenerator& Generator() {
        if (!m_generator) m_generator = new HintGenerator(&Screen());
        return *m_generator;
    }
    // The generator's text, or "" when no rule applies.
    std::wstring GeneratedHint() {
        // The handler is a local, so a highlight that the chosen rule opened ends when this
        // returns.
        vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
        vux::MessageDescription message;
        // When Generate reports false, the message is never read, and the result is the empty
        // string.
        return Generator().Generate(handler, message) ? message.Message : std::wstring();
    }
    // Asks one rule directly, bypassing the generator's order. The handler is dropped on return,
    // just as in GeneratedHint.
    static std::wstring HintOf(HintBuilder& builder) {
        std::wstring text;
        vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
        builder.GetHint(text, handler);
        return text;
    }

    vux::RefCounterPtr<CityCore::Building> AddBuilding(const wchar_t* type, int column, int row) {
        return City().GetCityModel()->AddBuilding(CityCore::BuildingInfoFactory::Instance().GetInfo(type),
                                                  CityCore::IntPair{column, row});
    }
    // The city info is exposed read-only; the tests write its counters in place to set guests,
    // capacity and stars.
    CityCore::CityInfo& Info() { return const_cast<CityCore::CityInfo&>(City().GetCityModel()->GetCityInfo()); }
    // One guest and one star: the first level's smallest goals, which it cannot set lower.
    void MeetGoals() {
        Info().GuestCount = 1;
        Info().Attractivity = 20.0f;
    }
    // Each Spend uses one permit. Three spends use up the three permits of the default LevelSetup,
    // which gives the ZeroBuildingPermits cases.
    void SpendPermits(int count) {
        for (int i = 0; i < count; ++i) City().GetBuildLicense()->Spend();
    }

    vux::RefCounterPtr<::Tidewell::CityScreen> m_cityScreen;
    vux::RefCounterPtr<HintGenerator> m_generator;
};

// ---- the free-space search on a drawn grid ----

struct SearchCase {
    const char* name;
    // Any other character reads as beach.
    std::vector<std::string> rows; // '=' street, '.' land, 's' beach
    // Land width and height, then beach width and height, as the cases use them. A zero pair means
    // no type can use that side.
    FreeSpaceSizes sizes;
    // A place that overlaps one of these rectangles is refused. Sharing only an edge does not
    // block it.
    std::vector<vux::RectI> avoid;
    bool found;
};

TEST(FreeSpaceSearchTest, FindsTheFirstStreetSidePlaceOfTheSize) {
    const std::vector<SearchCase> cases = {
        {"land of exactly the size below a street", {"===.", "..s.", "..s."}, {2, 2, 0, 0}, {}, true},
        {"one column short", {"==..", "..s.", "..s."}, {3, 2, 0, 0}, {}, false},
        {"one row short", {"==..", "....", "ssss"}, {2, 3, 0, 0}, {}, false},
        {"the last row's street has nothing below it", {"....", "...."}, {1, 1, 0, 0}, {}, false},
        {"no street anywhere", {"....", "....", "...."}, {1, 1, 1, 1}, {}, false},
        {"the beach when the land does not fit", {"=...", "s...", "s..."}, {2, 2, 1, 2}, {}, true},
        {"beach cells are no land", {"=...", "s...", "...."}, {1, 2, 0, 0}, {}, false},
        {"a place that overlaps a rectangle to avoid", {"=...", "....", "...."}, {2, 2, 0, 0}, {{1, 2, 3, 4}}, false},
        {"a rectangle that only touches the place", {"=...", "....", "...."}, {2, 2, 0, 0}, {{2, 1, 4, 3}}, true},
        {"a side no type can use offers no place", {"=...", "s...", "...."}, {1, 2, 0, 0}, {}, false},
        {"nor does a map without types", {"=...", "....", "...."}, {0, 0, 0, 0}, {}, false},
    };
    for (const SearchCase& c : cases) {
        // Cells outside the drawn rows, or past a row's end, read as Empty, so the search finds
        // neither land nor street beyond the grid.
        const FreeSpaceTarget::CellKinds kinds = [&c](int column, int row) {
            if (row < 0 || row >= static_cast<int>(c.rows.size()) || column < 0) return MapHitKind::Empty;
            const std::string& line = c.rows[static_cast<std::size_t>(row)];
            if (column >= static_cast<int>(line.size())) return MapHitKind::Empty;
            const char cell = line[static_cast<std::size_t>(column)];
            return cell == '=' ? MapHitKind::Street : cell == '.' ? MapHitKind::Land : MapHitKind::Beach;
        };
        // The search area is the whole grid, with its width taken from the first row.
        const vux::RectI rect(0, 0, static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()));
        // The case name is printed with a failure, since every case runs in this single test.
        EXPECT_EQ(FreeSpaceTarget::Search(rect, kinds, c.sizes, c.avoid), c.found) << c.name;
    }
}

TEST_F(HintGeneratorTest, TheLargestAvailableTypeIsMeasuredPerSideAndCategory) {
    // The hut is superseded by the lodge it upgrades into; the hotel (3 × 3) is the largest lodging, the park (2 × 1)
    // the widest recreation. A beach-only pool counts on the beach side alone.
    WriteXml("buildings_info.xml",
             CityCore::test::ContentMutator::EditBuilding(
                 CityCore::test::CityBuildingsXml(), "pool",
                 {{"CanBuildOnLand", "false"}, {"CanBuildOnBeach", "true"}, {"BuildingSizeY", "4"}}));
    // The edited buildings file is read only after the cache is emptied.
    vux::ResourceLoader::Instance().ClearCache();
    // The land side takes its size from the largest lodging, the hotel. The beach side takes it
    // from the pool alone, which after the edit is 1 wide and 4 tall.
    const FreeSpaceSizes all = FreeSpaceTarget::SizesOfCategory(1920, FreeSpaceTarget::kAllCategories);
    EXPECT_EQ(all.landX, 3);
    EXPECT_EQ(all.landY, 3);
    EXPECT_EQ(all.beachX, 1);
    EXPECT_EQ(all.beachY, 4);
    const FreeSpaceSizes recreation = FreeSpaceTarget::SizesOfCategory(1920, CityCore::CategoryRecreation);
    EXPECT_EQ(recreation.landX, 2);
    EXPECT_EQ(recreation.landY, 1);

    // Matches the types of one category that are available in 1920, leaving out any type that
    // another available type supersedes.
    FreeSpaceTarget::AvailableBuildingsPredicate lodgings(1920, CityCore::CategoryLodging);
    auto& factory = CityCore::BuildingInfoFactory::Instance();
    EXPECT_FALSE(lodgings.Matches(*factory.GetInfo(L"hut"))) << "superseded by the lodge";
    EXPECT_TRUE(lodgings.Matches(*factory.GetInfo(L"lodge")));
    EXPECT_FALSE(lodgings.Matches(*factory.GetInfo(L"park"))) << "another category";
}

TEST_F(HintGeneratorTest, WithoutAStreetEveryRuleTakesItsNoFreeSpaceCase) {
    // No '=' anywhere, so no cell borders a street, and every rule that searches for space takes
    // its NoFreeSpace case.
    WriteMap({"......", "......", "......"}, false);
    // Two build tasks and a guests goal of 50. The generator takes the many-tasks rule, so the
    // guests rule is asked on its own below.
    WriteLevel(LevelSetup{"1 inn\n1 park", 50});
    EXPECT_EQ(GeneratedHint(), Missing(L"ManyOpenedBuildTodos/NoFreeSpace"));
    GuestsGoalHintBuilder guests(&Screen());
    EXPECT_EQ(HintOf(guests), Missing(L"GuestsGoalNotDone/NoFreeSpace"));
}

// ---- the rules' order ----

TEST_F(HintGeneratorTest, AnOverdueCallBeatsEveryOtherRuleAndTheMapGlidesToIt) {
    WriteLevel(LevelSetup{"1 inn\n1 park"});
    const auto hut = AddBuilding(L"inn", 2, 3);
    CityCore::BuildingClickState& click = hut->GetClickState();
    // A pending cleaning call, halfway to overdue: the active case, without a scroll.
    click.Management = CityCore::ClickClean;
    click.OverdueProgress = 0.5f;
    EXPECT_EQ(GeneratedHint(), Missing(L"ClickManagmentActive/Main")) << "a call that is not overdue yet";
    // At full progress the call is overdue, and the map glides to the building's site.
    click.OverdueProgress = 1.0f;
    EXPECT_EQ(GeneratedHint(), Missing(L"ClickManagmentOverdue/Main"));
    EXPECT_TRUE(Screen().GetScroller().IsAutoScrolling());
    EXPECT_FLOAT_EQ(Screen().GetScroller().GetAutoScrollTarget().x, hut->GetSitePosition().first);
    EXPECT_FLOAT_EQ(Screen().GetScroller().GetAutoScrollTarget().y, hut->GetSitePosition().second);

    // Once the call is taken in hand, the generator falls through to the two build tasks, with all
    // three permits left.
    click.ManagementStarted = true;
    EXPECT_EQ(GeneratedHint(), Missing(L"ManyOpenedBuildTodos/NotZeroBuildingPermits"))
        << "a call the player has taken in hand is no longer pending";
}

struct OrderCase {
    const char* scripts;
    // How many of the level's three permits are spent before the hint is asked.
    int spentPermits;
    bool goalsMet;
    std::wstring expected;
};

// Runs each OrderCase on a fresh fixture, so each case writes its level onto the default map.
class HintOrderTest : public HintGeneratorTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HintOrderTest, TheFirstRuleThatAppliesWins) {
    const OrderCase& c = GetParam();
    WriteLevel(LevelSetup{c.scripts});
    SpendPermits(c.spentPermits);
    if (c.goalsMet) MeetGoals();
    EXPECT_EQ(GeneratedHint(), c.expected);
}

// Permit counts as traced here: no spend leaves 3, and the key ends in Permits2; spending 2 leaves
// 1, and it ends in Permits01; spending 3 leaves none, the Zero case.
INSTANTIATE_TEST_SUITE_P(
    Rules, HintOrderTest,
    ::testing::Values(
        // Two build tasks: the many-tasks rule, whatever conditions one of them has.
        OrderCase{"1 inn NEARBY park\n1 lodging", 0, false, Missing(L"ManyOpenedBuildTodos/NotZeroBuildingPermits")},
        OrderCase{"1 inn\n1 lodging", 3, false, Missing(L"ManyOpenedBuildTodos/ZeroBuildingPermits")},
        OrderCase{"1 inn", 0, false, Missing(L"OneOpenedBuildTodoWithoutConditions/NotZeroBuildingPermits")},
        // No park yet, permits left and room for one.
        OrderCase{"1 inn NEARBY park", 0, false,
                  Missing(L"OneOpenedBuildTodoWithNearby/NearbyNotBuildBuildingPermits2")},
        OrderCase{"1 inn NEARBY park", 2, false,
                  Missing(L"OneOpenedBuildTodoWithNearby/NearbyNotBuildBuildingPermits01")},
        OrderCase{"1 inn FARAWAY cafe", 0, false, Missing(L"OneOpenedBuildTodoWithFaraway/NotZeroBuildingPermits")},
        OrderCase{"1 inn FARAWAY cafe", 3, false, Missing(L"OneOpenedBuildTodoWithFaraway/ZeroBuildingPermits")},
        OrderCase{"1 inn NEARBY park FARAWAY cafe", 0, 0,
                  Missing(L"OneOpenedBuildTodoWithNearbyFaraway/NearbyNotBuildBuildingPermits2")},
        // Nothing to build: the guests goal; with the goals met nothing, as the city earns nothing with few stars.
        OrderCase{"", 0, false, Missing(L"GuestsGoalNotDone/RxCapasityEqualToLdCapacity")},
        OrderCase{"", 0, true, L""}));

TEST_F(HintGeneratorTest, NothingToSayLeavesTheMessageAlone) {
    MeetGoals();
    vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
    // A message that already holds text shows that Generate writes nothing when no rule applies.
    vux::MessageDescription message(L"old header", L"old text", {}, "");
    EXPECT_FALSE(Generator().Generate(handler, message));
    EXPECT_EQ(message.Header, L"old header");
    EXPECT_EQ(message.Message, L"old text");
    // No rule applied, so no close handler was handed back.
    EXPECT_FALSE(handler);
}

TEST_F(HintGeneratorTest, AHintComesUnderTheHeaderWithTheTaskFilledIn) {
    // The header and the faraway rule's text both come from this table. Placeholders in braces are
    // replaced by the task's text and by the names of its condition buildings.
    WriteXml("text_project.xml",
             "<project><Hints><Header><EN>Nora says</EN></Header><OneOpenedBuildTodoWithFaraway>"
             "<NotZeroBuildingPermits><EN>{BUILDING OF THE TASK} far from {FARAWAY CONDITION BUILDING}"
             "{NEARBY CONDITION BUILDING}, {BUILDING OF THE TASK}!</EN></NotZeroBuildingPermits>"
             "</OneOpenedBuildTodoWithFaraway></Hints><Buildings><Cafe><EN>Cafe</EN></Cafe></Buildings></project>");
    // Names the cafe type "Cafe", so the faraway placeholder reads the Buildings/Cafe text.
    WriteXml("buildings_info.xml", CityCore::test::ContentMutator::EditBuilding(CityCore::test::CityBuildingsXml(),
                                                                                "cafe", {{"BuildingName", "Cafe"}}));
    WriteLevel(LevelSetup{"1 inn FARAWAY cafe"});
    vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
    vux::MessageDescription message;
    ASSERT_TRUE(Generator().Generate(handler, message));
    EXPECT_EQ(message.Header, L"Nora says");
    // The expected task text is the level's own description of its only open build task, so the
    // test does not depend on how that description is worded.
    const std::wstring task = City().GetLevel()->GetTodoDescription([&] {
        CityCore::Level::TaskList tasks;
        City().GetLevel()->GetOpenTodoTasks(tasks, CityCore::TodoTask::kActionBuild);
        return tasks.front();
    }());
    // The NEARBY placeholder becomes empty, and the task placeholder is filled at each of its
    // uses.
    EXPECT_EQ(message.Message, task + L" far from Cafe, " + task + L"!") << "no NEARBY condition: its name is empty";
}

// ---- single rules ----

TEST(DecadeBuildingMoneyTest, FiveDaysOfProfitDecideHowFarTheMoneyIs) {
    struct MoneyCase {
        std::int64_t balance;
        std::int64_t profit;
        std::int64_t cost;
        const wchar_t* expected;
    };
    // Traced: 100 + 5 × 20 = 200 is not above 200, so Big; it is above 199, so NotEnoughMoney.
    // -100 + 5 × 21 = 5 is above 0. A balance that already covers the cost gives EnoughMoney. In
    // the last case five days' profit passes the 64-bit range, yet the result is still
    // NotEnoughMoney.
    const std::vector<MoneyCase> cases = {
        {100, 20, 200, L"NotEnoughMoneyBig"},
        {100, 20, 199, L"NotEnoughMoney"},
        {100, -50, 101, L"NotEnoughMoneyBig"},
        {200, 0, 200, L"EnoughMoney"},
        {-100, 20, 0, L"NotEnoughMoneyBig"},
        {-100, 21, 0, L"NotEnoughMoney"},
        {0, std::int64_t{1} << 61, std::int64_t{1} << 62, L"NotEnoughMoney"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_STREQ(HintBuilderOneOpenedDecadeBuilding::MoneyCase(c.balance, c.profit, c.cost), c.expected)
            << c.balance << " " << c.profit << " " << c.cost;
}

TEST_F(HintGeneratorTest, AnOpenDecadeBuildingTaskThatTheBankCanPayPointsAtTheLandmark) {
    // One decade-building task with the pier map; every goal and the attractivity stay at 1, with
    // three permits.
    WriteLevel(LevelSetup{"1 decadebuilding", 1, 1, 1, 3, true});
    HintBuilderOneOpenedDecadeBuilding builder(&Screen());
    const CityCore::DecadeBuildingTodoVerifier* verifier = City().GetLevel()->FindDecadeBuildingVerifier();
    ASSERT_NE(verifier, nullptr);
    ASSERT_TRUE(verifier->GetDecadeBuilding());
    // A balance that exactly covers the next part counts as enough, and the map glides to the
    // landmark.
    City().GetBankAccount()->SetBalance(verifier->GetDecadeBuilding()->GetNextPartCost(), nullptr);
    EXPECT_EQ(HintOf(builder), Missing(L"OpenedDecadeBuildingTodo/EnoughMoney"));
    EXPECT_TRUE(Screen().GetScroller().IsAutoScrolling());
    EXPECT_FLOAT_EQ(Screen().GetScroller().GetAutoScrollTarget().x, verifier->GetDecadeBuilding()->GetMapPoint().first);

    // One short of the next part's cost, the money is expected to be far off, not near.
    City().GetBankAccount()->SetBalance(verifier->GetDecadeBuilding()->GetNextPartCost() - 1, nullptr);
    EXPECT_EQ(HintOf(builder), Missing(L"OpenedDecadeBuildingTodo/NotEnoughMoneyBig"));
}

TEST_F(HintGeneratorTest, AClosedLeisureCountsOccupancyAsFullOnlyAtExactlyAHundred) {
    const auto kiosk = AddBuilding(L"cafe", 1, 1);
    // Marking the cafe redundant is what makes it count as closed for this rule.
    dynamic_cast<CityCore::Leisure&>(*kiosk).SetRedundant(true);
    LeisureClosedHintBuilder leisure(&Screen());
    // Occupancy is guests against capacity: 99 of 100 is not full, 100 of 100 is.
    Info().Capacity = 100;
    Info().GuestCount = 99;
    EXPECT_EQ(HintOf(leisure), Missing(L"LeisureClosed/NotFullOccupancyNotZeroBuildingPermits"));
    Info().GuestCount = 100;
    EXPECT_EQ(HintOf(leisure), Missing(L"LeisureClosed/FullOccupancyNotZeroBuildingPermits"));
    // Using up all three permits turns the full case to its zero-permit variant.
    SpendPermits(3);
    EXPECT_EQ(HintOf(leisure), Missing(L"LeisureClosed/FullOccupancyZeroBuildingPermits"));
}

TEST_F(HintGeneratorTest, TheGuestsRuleComparesLodgingPlacesWithRelaxCapacity) {
    // A guests goal of 50 that the empty city has not met, and no to-dos, so only the capacity
    // comparison decides the case.
    WriteLevel(LevelSetup{"", 50});
    GuestsGoalHintBuilder guests(&Screen());
    // The working buildings' capacities: nothing against nothing, a 10-bed inn, then two 10-place gardens.
    EXPECT_EQ(HintOf(guests), Missing(L"GuestsGoalNotDone/RxCapasityEqualToLdCapacity"));
    const auto inn = AddBuilding(L"inn", 1, 1);
    // Only a finished building is working, and only working buildings count toward the capacities.
    inn->GetBuildState().BuildProgress = 1.0f;
    ASSERT_TRUE(inn->IsWorking());
    EXPECT_EQ(HintOf(guests), Missing(L"GuestsGoalNotDone/RxCapasityLessThanLdCapasity"));
    for (int column : {4, 6}) {
        const auto garden = AddBuilding(L"garden", column, 1);
        garden->GetBuildState().BuildProgress = 1.0f;
    }
    EXPECT_EQ(HintOf(guests), Missing(L"GuestsGoalNotDone/RxCapasityGreaterThenLdCapasity"))
        << "20 relax places against 10 beds: the key names the relax side";
}

// ---- the free-space search on the city's map ----

TEST_F(HintGeneratorTest, ANearbyPlaceInsideTheFarawayTypesReachDoesNotCount) {
    // A park by the street's far end, the only land beside it lies within reach of a cafe at the other end.
    WriteMap({"======", "......"}, false);
    // One street row above one land row: each building in row 1 touches the street.
    WriteLevel(LevelSetup{"1 inn NEARBY park FARAWAY cafe"});
    const auto park = AddBuilding(L"park", 0, 1);
    const auto builder = vux::RefCounterPtr<HintBuilderOneOpenedBuildWithNearbyFaraway>(
        new HintBuilderOneOpenedBuildWithNearbyFaraway(&Screen()));
    CityCore::Level::TaskList tasks;
    City().GetLevel()->GetOpenTodoTasks(tasks, CityCore::TodoTask::kActionBuild);
    ASSERT_EQ(tasks.size(), 1u);
    // The park at the street's left end has free land to its right, beyond the reach of any cafe
    // as yet.
    EXPECT_EQ(FindNearbyBuildingWithSpace(*builder, *tasks.front()), park) << "free land right of the park";

    AddBuilding(L"cafe", 5, 1);
    EXPECT_FALSE(FindNearbyBuildingWithSpace(*builder, *tasks.front())) << "every free cell is within 4 of the cafe";
    // The rule still points at the park, for want of a better place.
    vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
    std::wstring text;
    // The builder is asked directly so that its handler can be kept; a handler dropped early would
    // take the park's focus with it.
    builder->GetHint(text, handler);
    EXPECT_EQ(text, Missing(L"OneOpenedBuildTodoWithNearbyFaraway/NearbyBuildNoFreeSpace"));
    ASSERT_TRUE(handler);
    EXPECT_TRUE(park->IsFocused());
    // Closing the text ends the focus the rule gave the park.
    handler->TextClosed();
    EXPECT_FALSE(park->IsFocused());
}

// ---- the building highlight ----

TEST_F(HintGeneratorTest, TheHighlightLastsAsLongAsItsHint) {
    const auto inn = AddBuilding(L"inn", 2, 2);
    {
        // Creating the handler focuses the inn, tells the city, and starts the map's glide to the
        // inn's site.
        vux::RefCounterPtr<HintBuildingHighlightHandler> handler(new HintBuildingHighlightHandler(inn.Get(), Screen()));
        EXPECT_TRUE(inn->IsFocused());
        EXPECT_EQ(City().GetCityModel()->GetFocusedBuilding(), inn) << "the focus event reached the city";
        EXPECT_TRUE(Screen().GetScroller().IsAutoScrolling());
        EXPECT_FLOAT_EQ(Screen().GetScroller().GetAutoScrollTarget().x, inn->GetSitePosition().first);
        EXPECT_FLOAT_EQ(Screen().GetScroller().GetAutoScrollTarget().y, inn->GetSitePosition().second);
        handler->TextClosed();
        EXPECT_FALSE(inn->IsFocused());
    }
    {
        // A hint panel that drops the handler for a newer text, without telling it.
        vux::RefCounterPtr<HintBuildingHighlightHandler> handler(new HintBuildingHighlightHandler(inn.Get(), Screen()));
        EXPECT_TRUE(inn->IsFocused());
    }
    EXPECT_FALSE(inn->IsFocused()) << "a dropped handler takes its highlight along";

    // The inn is focused before any handler exists, so the handlers below leave its focus as they
    // found it.
    inn->SetFocused(true);
    {
        vux::RefCounterPtr<HintBuildingHighlightHandler> handler(new HintBuildingHighlightHandler(inn.Get(), Screen()));
        handler->TextClosed();
    }
    EXPECT_TRUE(inn->IsFocused()) << "a focus someone else gave stays";
}

// ---- the button's reload ----

TEST_F(HintGeneratorTest, TheButtonReloadsForTwoSecondsAfterEveryPressEvenWithoutAHint) {
    // A hint button at 40, 50, a waiting tile and a fill panel that grows while the button
    // reloads.
    WriteInterfaceLayout(R"(<HintButtonFixture>
        <TButton><Hint><Source>gfx/btn</Source><Position>40, 50</Position></Hint></TButton>
        <TImage><HintD><Source>gfx/tile</Source></HintD><HintE><Source>gfx/panel</Source></HintE></TImage>
    </HintButtonFixture>)");
    // With the goals met and no to-dos, the generator has nothing to say.
    MeetGoals();
    Load(L"project/Screens/Interface/HintButtonFixture");
    auto& button = Get<vux::TButton>(L"Hint");
    auto& wait = Get<vux::TImage>(L"HintD");
    auto& fill = Get<vux::TImage>(L"HintE");
    vux::RefCounterPtr<HintButtonAnimation> animation(new HintButtonAnimation(&button, &wait, &fill));
    EXPECT_FLOAT_EQ(animation->GetLoadingTime(), 2.0f);
    EXPECT_TRUE(animation->IsReady());
    EXPECT_TRUE(button.GetOwnEnabled());
    EXPECT_FALSE(wait.GetOwnEnabled());
    EXPECT_FALSE(fill.GetOwnEnabled());
    // The fill panel is placed at the button's x position.
    EXPECT_EQ(fill.GetSprite()->GetPlacement().Position.x, button.GetPlacement().Position.x);

    // The panel's press: the generator has nothing to say, the button reloads all the same.
    button.FireEvent(&vux::TButtonEventSink::Click, &button);
    vux::RefCounterPtr<TutorBalloonCloseHandler> handler;
    vux::MessageDescription message;
    EXPECT_FALSE(Generator().Generate(handler, message));
    EXPECT_FALSE(animation->IsReady());
    EXPECT_FALSE(button.GetOwnEnabled());
    EXPECT_TRUE(button.IsGrayed());
    EXPECT_TRUE(wait.GetOwnEnabled());
    EXPECT_TRUE(fill.GetOwnEnabled());
    // The fill starts empty.
    EXPECT_EQ(fill.GetSprite()->GetVisibleRect().Width(), 0);

    // 0.5 of 2 seconds is a quarter, and a quarter of the 64-pixel width is 16 pixels. The height
    // stays the full 32.
    animation->Update(0.5f, false);
    EXPECT_EQ(fill.GetSprite()->GetVisibleRect().Width(), 16) << "a quarter of the 64 pixels";
    EXPECT_EQ(fill.GetSprite()->GetVisibleRect().Height(), 32);
    // 1.9 seconds in, the button is still loading.
    animation->Update(1.4f, false);
    EXPECT_FALSE(animation->IsReady());
    EXPECT_FALSE(button.GetOwnEnabled());
    // At exactly 2.0 seconds the button is ready again, and the waiting pictures are hidden.
    animation->Update(0.1f, false);
    EXPECT_TRUE(animation->IsReady());
    EXPECT_TRUE(button.GetOwnEnabled());
    EXPECT_FALSE(button.IsGrayed());
    EXPECT_FALSE(wait.GetOwnEnabled());
    EXPECT_FALSE(fill.GetOwnEnabled());

    // A ready button follows the tutorial's gray flag.
    animation->Update(0.0f, true);
    EXPECT_TRUE(button.IsGrayed());
    animation->Update(0.0f, false);
    EXPECT_FALSE(button.IsGrayed());
}

} // namespace
} // namespace Tidewell
