// Tests of building states: construction, painting, aging, overdue services, demolition, incomes, saving
#include <gtest/gtest.h>

#include "core/XmlNode.h"
#include "core/testing/DataFixture.h"
#include "model/base/EnumNames.h"
#include "model/buildings/Building.h"
#include "model/buildings/Leisure.h"
#include "model/buildings/Lodging.h"
#include "model/buildings/Recreation.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

using Events = std::vector<std::string>;

class BuildingStateTest : public CityModelTest {
protected:
    // Every event the building raises goes into the recorder; Take returns and clears them, so
    // each check sees only the events since the last Take.
    vux::RefCounterPtr<Building> Watched(const std::wstring& typeId, IntPair position = {0, 0}) {
        vux::RefCounterPtr<Building> building = NewBuilding(typeId, position);
        building->GetEvents().AddEventSink(&recorder);
        return building;
    }

    BuildingEventRecorder recorder;
    // t1 and t2 fall in 1920 and t3 in 1921, all with a 600 s year, so the tests can tell which
    // stamp a state change used.
    const CityTime t1{1920, 0.1f, 600.0f};
    const CityTime t2{1920, 0.2f, 600.0f};
    const CityTime t3{1921, 0.3f, 600.0f};
};

TEST_F(BuildingStateTest, NewBuildingHasTheStartValuesOfEveryRecord) {
    vux::RefCounterPtr<Building> b = NewBuilding(L"hut", {3, 4}, true);
    // Ids count up per building made in the fixture: the first gets 1 and the next one 2.
    EXPECT_EQ(1u, b->GetId().Data1);
    EXPECT_EQ((IntPair{3, 4}), b->GetPosition());
    // The third argument marks the building as an upgrade. The build time comes from the fixture
    // clock, 0.25 into 1920, and also starts the construction.
    EXPECT_TRUE(b->GetBuildState().IsUpgrade);
    EXPECT_EQ(CityTime(1920, 0.25f, 600.0f), b->GetBuildTime());
    EXPECT_EQ(b->GetBuildTime(), b->GetBuildState().BuildStartTime);
    EXPECT_EQ(0.0f, b->GetBuildState().BuildProgress);
    EXPECT_EQ(0.0f, b->GetDemolishState().DemolishProgress);
    EXPECT_FALSE(b->GetAgingState().Started);
    EXPECT_TRUE(b->GetPaintState().SelectColorWaiting);
    EXPECT_EQ(-1, b->GetPaintState().Color);
    EXPECT_EQ(-1, b->GetPaintState().ColorInProgress);
    EXPECT_TRUE(b->GetPaintState().PaintEndTime.IsEmpty());
    // Management −1 with ManageProgress 1.0 is the "no service pending" start state.
    EXPECT_EQ(-1, b->GetClickState().Management);
    EXPECT_EQ(1.0f, b->GetClickState().ManageProgress);
    EXPECT_TRUE(b->GetClickState().LastManagementTime.IsEmpty());
    EXPECT_FALSE(b->IsFocused());
    EXPECT_EQ(0, b->GetQueueNumber());
    EXPECT_EQ((vux::Color{255, 255, 255, 255}), b->GetTint());
    EXPECT_FALSE(b->IsWorking());
    EXPECT_EQ(2, NewBuilding(L"hut")->GetId().Data1) << "every building takes a fresh id";
}

TEST_F(BuildingStateTest, ConstructionFiresInOrderAndStopsAtOne) {
    vux::RefCounterPtr<Building> hut = Watched(L"hut");
    // With a 4 s build time, 1 s gives progress 0.25 and only StartBuild.
    hut->GetBuildState().Advance(1.0f, t1); // build time 4 s
    EXPECT_EQ((Events{"StartBuild"}), recorder.Take());
    EXPECT_FLOAT_EQ(0.25f, hut->GetBuildState().BuildProgress);
    // 10 s overshoots, so progress stops at exactly 1. The build time is stamped with the time of
    // the finishing step.
    hut->GetBuildState().Advance(10.0f, t2);
    EXPECT_EQ((Events{"BuiltUnpainted", "Built", "Opened"}), recorder.Take());
    EXPECT_EQ(1.0f, hut->GetBuildState().BuildProgress);
    EXPECT_EQ(t2, hut->GetBuildTime());
    // After completion, neither advancing nor setting progress back to 0 fires anything or changes
    // the build time.
    hut->GetBuildState().Advance(1.0f, t3);
    hut->GetBuildState().SetProgress(0.0f, t3);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(t2, hut->GetBuildTime());

    // One step from 0 straight to the end fires all four.
    vux::RefCounterPtr<Building> other = Watched(L"hut");
    // Progress 5 jumps from the start straight to the end and fires all four events in their usual
    // order.
    other->GetBuildState().SetProgress(5.0f, t1);
    EXPECT_EQ((Events{"StartBuild", "BuiltUnpainted", "Built", "Opened"}), recorder.Take());
}

TEST_F(BuildingStateTest, PaintableTypeIsBuiltOnlyWhenItsFirstPaintingEnds) {
    vux::RefCounterPtr<Building> villa = Watched(L"villa");
    // For a paintable type, finishing construction stops at BuiltUnpainted. The building then
    // waits for a colour and is not ready.
    villa->GetBuildState().SetProgress(1.0f, t1);
    EXPECT_EQ((Events{"StartBuild", "BuiltUnpainted"}), recorder.Take());
    EXPECT_TRUE(villa->GetPaintState().IsWaitingForColor());
    EXPECT_FALSE(villa->IsReady());

    villa->GetPaintState().ChooseColor(ColorRed);
    EXPECT_FALSE(villa->GetPaintState().IsWaitingForColor());
    // With a 3 s paint time, 1.5 s gives progress 0.5.
    villa->GetPaintState().Advance(1.5f, t2); // paint time 3 s
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_FLOAT_EQ(0.5f, villa->GetPaintState().PaintProgress);
    // Ending the first painting fires Painted, Built and Opened. It moves the colour from
    // ColorInProgress into Color and stamps both PaintEndTime and the build time with t3.
    villa->GetPaintState().Advance(5.0f, t3);
    EXPECT_EQ((Events{"Painted", "Built", "Opened"}), recorder.Take());
    EXPECT_EQ(1.0f, villa->GetPaintState().PaintProgress);
    EXPECT_EQ(ColorRed, villa->GetPaintState().Color);
    EXPECT_EQ(-1, villa->GetPaintState().ColorInProgress);
    EXPECT_EQ(t3, villa->GetPaintState().PaintEndTime);
    EXPECT_EQ(t3, villa->GetBuildTime()) << "stamped at the end of painting";
    villa->GetPaintState().Advance(5.0f, t3);
    EXPECT_TRUE(recorder.Take().empty()) << "one Painted per painting";

    // A repaint keeps the old colour, and the building working, until it ends.
    villa->GetPaintState().ChooseColor(ColorBlue);
    villa->GetPaintState().Advance(1.5f, t3);
    EXPECT_EQ(ColorRed, villa->GetPaintState().Color);
    EXPECT_TRUE(villa->IsWorking());
    villa->GetPaintState().Advance(1.5f, t3);
    EXPECT_EQ((Events{"Painted"}), recorder.Take());
    EXPECT_EQ(ColorBlue, villa->GetPaintState().Color);
}

TEST_F(BuildingStateTest, PaintAtOnceKeepsAnUpgradesColourWithoutWaiting) {
    vux::RefCounterPtr<Building> villa = NewBuilding(L"villa", {0, 0}, true);
    villa->GetEvents().AddEventSink(&recorder);
    // An upgrade starts without waiting for a colour. PaintAtOnce then fires Painted, Built and
    // Opened right after BuiltUnpainted and sets the colour.
    EXPECT_FALSE(villa->GetPaintState().IsWaitingForColor()) << "an upgrade never asks for a colour";
    villa->GetBuildState().SetProgress(1.0f, t1);
    villa->GetPaintState().PaintAtOnce(ColorYellow, t2);
    EXPECT_EQ((Events{"StartBuild", "BuiltUnpainted", "Painted", "Built", "Opened"}), recorder.Take());
    EXPECT_EQ(ColorYellow, villa->GetPaintState().Color);
}

TEST_F(BuildingStateTest, AgingFollowsTheLevelNumber) {
    // StartAging 3, AgingPeriod 2.
    vux::RefCounterPtr<Building> hut = Watched(L"hut");
    Finish(*hut);
    recorder.Take();
    struct Row {
        int level;
        bool started;
        int countdown;
        Events events;
    };
    // With StartAging 3, aging starts at level 3 with Countdown = AgingPeriod 2. Each later level
    // lowers the countdown by one, and at 0 the building closes. Level 6 keeps 0 and fires
    // nothing.
    const Row rows[] = {
        {1, false, 0, {}},
        {2, false, 0, {}},
        {3, true, 2, {"AgingStarted", "AgingChanged"}},
        {4, true, 1, {"AgingChanged"}},
        {5, true, 0, {"AgingChanged", "Closed"}},
        {6, true, 0, {}},
    };
    for (const Row& row : rows) {
        hut->GetAgingState().Update(row.level);
        EXPECT_EQ(row.started, hut->GetAgingState().Started) << "level " << row.level;
        EXPECT_EQ(row.countdown, hut->GetAgingState().Countdown) << "level " << row.level;
        EXPECT_EQ(row.events, recorder.Take()) << "level " << row.level;
    }
    EXPECT_FALSE(hut->IsWorking());
    // Back to an earlier level (a reloaded decade) revives it.
    hut->GetAgingState().Update(1);
    EXPECT_EQ((Events{"AgingChanged", "Opened"}), recorder.Take());

    // A type without aging never starts.
    vux::RefCounterPtr<Building> inn = Watched(L"inn");
    inn->GetAgingState().Update(9);
    EXPECT_FALSE(inn->GetAgingState().Started);
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(BuildingStateTest, OverdueServiceClosesTheBuildingAndSwitchesThePrice) {
    vux::RefCounterPtr<Building> hut = Watched(L"hut");
    BuildingClickState& click = hut->GetClickState();
    // A building that is not working can take no request, so Request leaves Management at −1.
    EXPECT_FALSE(click.CanRequest(ClickClean)) << "not working yet";
    click.Request(ClickClean);
    EXPECT_EQ(-1, click.Management);
    Finish(*hut);
    recorder.Take();

    EXPECT_FALSE(click.CanRequest(ClickDeliver)) << "the type offers no delivery";
    // Kind 7 is outside the known kinds, so it is refused like a kind that the type does not
    // offer.
    EXPECT_FALSE(click.CanRequest(static_cast<ClickManagementKind>(7)));
    click.Request(ClickClean);
    // The pending request costs 10. A second Request is ignored while one is pending.
    EXPECT_EQ((Events{"ClickStateChanged:1"}), recorder.Take());
    EXPECT_EQ(10, click.GetCost());
    click.Request(ClickRepair);
    EXPECT_EQ(ClickClean, click.Management) << "one pending service at a time";

    // With a 12 s wait, 6 s is half way and fires nothing. The full 12 s fires the overdue change
    // and Closed, and the price rises to 25.
    click.AdvanceOverdue(6.0f); // wait time 12 s
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_FLOAT_EQ(0.5f, click.OverdueProgress);
    click.AdvanceOverdue(6.0f);
    EXPECT_EQ((Events{"ClickStateChanged:2", "Closed"}), recorder.Take());
    EXPECT_EQ(25, click.GetCost());
    // OverdueProgress keeps growing past 1 (to 2.0 here) without firing the overdue events again.
    click.AdvanceOverdue(12.0f);
    EXPECT_FLOAT_EQ(2.0f, click.OverdueProgress) << "not capped";
    EXPECT_TRUE(recorder.Take().empty());

    // Only the first accept succeeds. After it, overdue time stops adding up.
    EXPECT_TRUE(click.Accept());
    EXPECT_FALSE(click.Accept()) << "a second click on the same request is refused";
    EXPECT_EQ((Events{"Accepted"}), recorder.Take());
    click.AdvanceOverdue(12.0f);
    EXPECT_FLOAT_EQ(2.0f, click.OverdueProgress) << "a started service no longer waits";
    // With a 2 s manage time, the second 1 s step finishes the service. It fires the third change
    // and Opened, clears the request, stamps t3 as the last service time and sets the cost back to
    // 0.
    click.Advance(1.0f, t2); // manage time 2 s
    EXPECT_TRUE(recorder.Take().empty());
    click.Advance(1.0f, t3);
    EXPECT_EQ((Events{"ClickStateChanged:3", "Opened"}), recorder.Take());
    EXPECT_EQ(-1, click.Management);
    EXPECT_FALSE(click.ManagementStarted);
    EXPECT_EQ(t3, click.GetLastManagementTime());
    EXPECT_EQ(0, click.GetCost());
}

TEST_F(BuildingStateTest, LastManagementTimeFallsBackToTheBuildTime) {
    vux::RefCounterPtr<Building> hut = NewBuilding(L"hut");
    // With no service ever done, the last service time is the build time, here t2.
    Finish(*hut, t2);
    EXPECT_EQ(t2, hut->GetClickState().GetLastManagementTime());
}

TEST_F(BuildingStateTest, DemolitionClosesFirstThenAnnouncesItsStart) {
    vux::RefCounterPtr<Building> hut = Watched(L"hut");
    Finish(*hut);
    recorder.Take();
    EXPECT_TRUE(CanDemolishBuilding(*hut));
    EXPECT_TRUE(CanUpgradeBuilding(*hut));
    // With a 2 s demolish time, the first step closes the building before it announces the
    // demolition. From then on it can be neither demolished nor upgraded.
    hut->GetDemolishState().Update(1.0f); // demolish time 2 s
    EXPECT_EQ((Events{"Closed", "StartDemolishing"}), recorder.Take());
    EXPECT_FALSE(CanDemolishBuilding(*hut));
    EXPECT_FALSE(CanUpgradeBuilding(*hut));
    // Further steps stop at exactly 1.0 and fire nothing more.
    hut->GetDemolishState().Update(5.0f);
    hut->GetDemolishState().Update(5.0f);
    EXPECT_EQ(1.0f, hut->GetDemolishState().DemolishProgress);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_FALSE(hut->IsReady());
}

TEST_F(BuildingStateTest, FocusFiresOnlyOnChange) {
    vux::RefCounterPtr<Building> hut = Watched(L"hut");
    // Unfocusing a building that is not focused, or focusing it twice, fires nothing.
    hut->SetFocused(false);
    hut->SetFocused(true);
    hut->SetFocused(true);
    hut->SetFocused(false);
    EXPECT_EQ((Events{"Focused", "Unfocused"}), recorder.Take());
}

TEST_F(BuildingStateTest, DistanceBetweenFootprints) {
    struct Row {
        const wchar_t* a; // hut 2x2, inn 1x1, hotel 3x3
        IntPair posA;
        const wchar_t* b;
        IntPair posB;
        float distance;
    };
    // Footprints end before position + size: hut (0,0) covers x and y 0–1. Gaps are measured per
    // axis and the larger one wins. For example, hotel at (4,9) gives an x gap of 4−2 = 2 and a y
    // gap of 9−2 = 7, so the distance is 7. Touching or overlapping footprints give 0.
    const Row rows[] = {
        {L"hut", {0, 0}, L"inn", {3, 3}, 1.0f},   // apart both ways: corners (2,2) and (3,3)
        {L"hut", {0, 0}, L"inn", {2, 0}, 0.0f},   // touching
        {L"hut", {0, 0}, L"inn", {1, 1}, 0.0f},   // overlapping
        {L"hut", {0, 0}, L"inn", {0, 5}, 3.0f},   // only y apart
        {L"inn", {7, 1}, L"hut", {0, 0}, 5.0f},   // only x apart, other side
        {L"hut", {0, 0}, L"hotel", {4, 9}, 7.0f}, // Chebyshev takes the larger gap
        {L"hotel", {4, 9}, L"hut", {0, 0}, 7.0f},
    };
    for (const Row& row : rows) {
        vux::RefCounterPtr<Building> a = NewBuilding(row.a, row.posA);
        vux::RefCounterPtr<Building> b = NewBuilding(row.b, row.posB);
        EXPECT_EQ(row.distance, a->GetDistance(*b)) << vux::WideToUtf8(row.a) << " to " << vux::WideToUtf8(row.b);
    }
}

TEST_F(BuildingStateTest, WorkPositionsAndWorkSite) {
    vux::RefCounterPtr<Building> hut = NewBuilding(L"hut", {10, 20});
    // These positions, on a 2×2 hut at (10,20), are fixed offsets from the building position.
    // Repair has no offset of its own, so it uses (0, −1) and gives (10,19).
    EXPECT_EQ((FloatPair{10.5f, 21.5f}), hut->GetBuildPosition());
    EXPECT_EQ((FloatPair{9.0f, 20.0f}), hut->GetDemolishPosition());
    EXPECT_EQ((FloatPair{11.0f, 22.0f}), hut->GetPaintPosition());
    EXPECT_EQ((FloatPair{12.0f, 20.5f}), hut->GetClickPosition(ClickClean));
    EXPECT_EQ((FloatPair{10.0f, 23.0f}), hut->GetClickPosition(ClickDeliver));
    EXPECT_EQ((FloatPair{10.0f, 19.0f}), hut->GetClickPosition(ClickRepair)) << "the default (0, -1)";

    WorkSite& site = hut->GetWorkSite();
    // The footprint rectangle runs from the position to position + size, (12,22), the same limits
    // the distance rows use.
    EXPECT_EQ(vux::RectI(10, 20, 12, 22), site.GetFootprint());
    EXPECT_EQ((FloatPair{0.0f, 0.0f}), site.GetMapPoint()) << "no drawer yet";
    // The first map point becomes the site's map point. The site's queue number is the building's
    // own.
    hut->SetMapPoints(FloatPair{100.0f, 50.0f}, FloatPair{120.0f, 40.0f});
    EXPECT_EQ((FloatPair{100.0f, 50.0f}), site.GetMapPoint());
    site.SetQueueNumber(3);
    EXPECT_EQ(3, hut->GetQueueNumber());
}

TEST_F(BuildingStateTest, CategoryIncomes) {
    vux::RefCounterPtr<Building> hut = NewBuilding(L"hut");
    auto* lodging = dynamic_cast<Lodging*>(hut.Get());
    ASSERT_NE(nullptr, lodging);
    // Seven guests give a daily income of 35, but only once the building is finished.
    lodging->SetGuestCount(7);
    EXPECT_EQ(0, hut->GetDailyIncome()) << "not built";
    Finish(*hut);
    EXPECT_EQ(35, hut->GetDailyIncome());
    hut->GetClickState().Request(ClickClean);
    // After the full 12 s wait, the overdue hut earns nothing.
    hut->GetClickState().AdvanceOverdue(12.0f);
    EXPECT_EQ(0, hut->GetDailyIncome()) << "overdue";

    vux::RefCounterPtr<Building> cafe = NewBuilding(L"cafe");
    Finish(*cafe);
    EXPECT_EQ(20, cafe->GetDailyIncome());
    // A redundant cafe stops working and earns nothing, down from 20.
    dynamic_cast<Leisure&>(*cafe).SetRedundant(true);
    EXPECT_FALSE(cafe->IsWorking());
    EXPECT_EQ(0, cafe->GetDailyIncome());

    vux::RefCounterPtr<Building> park = NewBuilding(L"park");
    EXPECT_EQ(0, park->GetDailyIncome());
    Finish(*park);
    // A finished park costs 300 a day, shown as −300; before it is finished it costs nothing.
    EXPECT_EQ(-300, park->GetDailyIncome());
}

TEST_F(BuildingStateTest, RedundancyFiresBothEventsOnlyOnChange) {
    vux::RefCounterPtr<Building> cafe = Watched(L"cafe");
    Finish(*cafe);
    recorder.Take();
    struct LeisureRecorder : LeisureEventSink {
        int count = 0;
        void RedundancyChanged(Leisure*) override { ++count; }
    } leisureEvents;
    auto& leisure = dynamic_cast<Leisure&>(*cafe);
    leisure.GetLeisureEvents().AddEventSink(&leisureEvents);
    // Setting the current value (false) fires nothing. Turning it on fires one RedundancyChanged
    // and closes the building; a repeat does nothing.
    leisure.SetRedundant(false);
    leisure.SetRedundant(true);
    leisure.SetRedundant(true);
    EXPECT_EQ(1, leisureEvents.count);
    EXPECT_EQ((Events{"Closed"}), recorder.Take());
}

TEST_F(BuildingStateTest, ConstructorsRefuseAnotherCategory) {
    // Each category constructor throws an invalid-argument error naming itself when given another
    // category's info.
    EXPECT_EQ(L"Invalid argument. Function Leisure::Leisure( Info ).",
              vux::test::ThrownMessage([&] { Leisure leisure(Info(L"hut")); }));
    EXPECT_EQ(L"Invalid argument. Function Recreation::Recreation( Info ).",
              vux::test::ThrownMessage([&] { Recreation recreation(Info(L"cafe")); }));
    EXPECT_EQ(L"Invalid argument. Function Lodging::Lodging( Info ).",
              vux::test::ThrownMessage([&] { Lodging lodging(Info(L"park")); }));
}

TEST_F(BuildingStateTest, SaveAndLoadRoundTrip) {
    vux::RefCounterPtr<Building> villa = NewBuilding(L"villa", {-3, 8});
    Finish(*villa, t2);
    dynamic_cast<Lodging&>(*villa).SetGuestCount(4);
    villa->GetPaintState().ChooseColor(ColorPurple);
    // 0.9999997 is just below 1, so the check after the load shows that the value was not rounded
    // to 1 on saving.
    villa->GetPaintState().SetProgress(0.9999997f, t2);
    villa->GetClickState().Request(ClickNone);
    villa->GetAgingState().Started = true;
    villa->GetAgingState().Countdown = 2;

    vux::RefCounterPtr<vux::XmlNode> first = NewDocument("Building");
    villa->Save(*first);
    vux::RefCounterPtr<Building> loaded = LoadBuilding(*first);
    vux::RefCounterPtr<vux::XmlNode> second = NewDocument("Building");
    loaded->Save(*second);
    // Loading and saving again must give identical text, so every field, including guests, colour,
    // request and aging, survives.
    EXPECT_EQ(PrintXml(*first), PrintXml(*second));
    EXPECT_EQ(villa->GetId(), loaded->GetId());
    EXPECT_EQ(0.9999997f, loaded->GetPaintState().PaintProgress) << "saved with round-trip precision";
    EXPECT_EQ(4, dynamic_cast<Lodging&>(*loaded).GetGuestCount());
    EXPECT_EQ((IntPair{-3, 8}), loaded->GetPosition());
}

TEST_F(BuildingStateTest, LoadErrorsNameTheElement) {
    vux::RefCounterPtr<Building> hut = NewBuilding(L"hut");
    vux::RefCounterPtr<vux::XmlNode> saved = NewDocument("Building");
    hut->Save(*saved);
    const std::string text = PrintXml(*saved);
    // Replaces the first occurrence of `from` in the saved text. `from` must be present, since
    // find would return npos and replace would throw std::out_of_range.
    const auto mutated = [&](const std::string& from, const std::string& to) {
        std::string copy = text;
        copy.replace(copy.find(from), from.size(), to);
        return ParseXml(copy);
    };

    // A saved type other than the building's own fails on TypeId.
    vux::RefCounterPtr<Building> inn = NewBuilding(L"inn");
    // The hut's saved element loaded into an inn fails on TypeId before any other field is read.
    EXPECT_EQ(L"XML node error: Building. Missing or invalid child: TypeId",
              vux::test::ThrownMessage([&] { inn->Load(*saved); }));

    struct Row {
        std::string from;
        std::string to;
        std::wstring message;
    };
    // Unknown type ids get the factory's not-found message. Missing or invalid fields name their
    // path, so nested states are reported as Building/PaintState, Building/ClickState and
    // Building/AgingState, while GuestCount stays at Building.
    const Row rows[] = {
        {"<TypeId>hut</TypeId>", "<TypeId>nope</TypeId>", L"Building info with specified id was not found. Id = nope"},
        {"<TypeId>hut</TypeId>", "", L"XML node error: Building. Missing or invalid child: TypeId"},
        {"<Color>none</Color>", "<Color>pink</Color>",
         L"XML node error: Building/PaintState. Missing or invalid child: Color"},
        {"<Management>none</Management>", "<Management>sweep</Management>",
         L"XML node error: Building/ClickState. Missing or invalid child: Management"},
        {"<Countdown>0</Countdown>", "", L"XML node error: Building/AgingState. Missing or invalid child: Countdown"},
        {"<GuestCount>0</GuestCount>", "", L"XML node error: Building. Missing or invalid child: GuestCount"},
    };
    for (const Row& row : rows) {
        vux::RefCounterPtr<vux::XmlNode> node = mutated(row.from, row.to);
        EXPECT_EQ(row.message, vux::test::ThrownMessage([&] { LoadBuilding(*node); })) << row.to;
    }
}

TEST_F(BuildingStateTest, UnsupportedCategoryIsRefused) {
    vux::RefCounterPtr<vux::XmlNode> sizes = ParseXml(
        "<BuildingSizes><Size><SizeType>small</SizeType></Size>"
        "</BuildingSizes>");
    vux::RefCounterPtr<vux::XmlNode> node = ParseXml(
        "<Building><InternalName>odd</InternalName><BuildingCategory>lodging</BuildingCategory>"
        "<AvailableDecade>1</AvailableDecade><BuildingSizeType>small</BuildingSizeType><BuildingSizeX>1</BuildingSizeX>"
        "<BuildingSizeY>1</BuildingSizeY><ElementPath>odd</ElementPath><BuildFrames>1</BuildFrames></Building>");
    BuildingFileSections sections;
    sections.sizes = sizes;
    // The info is read with only the sizes section, then its category is overwritten with
    // CategoryAll. CreateBuilding has no building class for that category and throws, naming it by
    // its enum name.
    vux::RefCounterPtr<BuildingInfo> info(new BuildingInfo(*node, sections));
    info->BuildingCategory = CategoryAll;
    EXPECT_EQ(L"Error creation new building. Unsupported building category: all.", vux::test::ThrownMessage([&] {
                  CreateBuilding(info, false, {0, 0}, CityTime());
              }));
}

} // namespace
} // namespace CityCore::test
