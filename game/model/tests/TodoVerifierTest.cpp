// Tests of to-do verifiers: counting by year, upgrades, nearby and faraway rules, painting, sub-tasks
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "model/base/EnumNames.h"
#include "model/city/BuildingOffice.h"
#include "model/level/BuildingTodoVerifier.h"
#include "model/level/DecadeBuildingTodoVerifier.h"
#include "model/level/TodoTask.h"
#include "model/level/TodoVerifier.h"
#include "model/testing/CityWorkTest.h"

namespace CityCore {
namespace {

// Keeps every DoneChanged reason in arrival order and counts the CountChanged calls, so tests can
// assert the exact sequence of notifications a change caused.
class VerifierRecorder : public TodoVerifierEventSink {
public:
    void DoneChanged(TodoVerifier* /*verifier*/, Reason reason) override { reasons.push_back(reason); }
    void CountChanged(TodoVerifier* /*verifier*/) override { ++counts; }
    std::vector<int> reasons;
    int counts = 0;
};

// Before each test, writes the tip template for task "T" at levels 1 and 11 and the English names
// of hut, cottage and the pier decade building. The verifiers' progress texts and descriptions are
// filled from these files.
class TodoVerifierTest : public test::CityWorkTest {
protected:
    void SetUp() override {
        CityWorkTest::SetUp();
        WriteDataFile("xml/text_levels.xml",
                      "<levels><level_1><TodoTask_T><TaskTip>Build {number} more, {number} left</TaskTip>"
                      "</TodoTask_T></level_1><level_11><TodoTask_T><TaskTip>Pier</TaskTip></TodoTask_T>"
                      "</level_11></levels>");
        WriteDataFile("xml/text_project.xml",
                      "<project><Buildings><Hut><EN>Hut</EN></Hut><Cottage><EN>Cottage</EN></Cottage></Buildings>"
                      "<DecadeBuildings><pier><EN>Pier</EN></pier></DecadeBuildings></project>");
    }

    // Same entry layout as the parser tests, plus a text area naming the "levels" file written in
    // SetUp. A script that fails to parse throws here before any verifier is created.
    vux::RefCounterPtr<TodoVerifier> Verifier(const std::wstring& script, int level = 1) {
        vux::RefCounterPtr<TodoTaskInfo> entry(new TodoTaskInfo());
        entry->level = level;
        entry->Id = L"T";
        entry->TaskScript = script;
        entry->textArea = L"levels";
        vux::RefCounterPtr<TodoVerifier> verifier;
        CreateTodoVerifier(ParseTodoScript(entry), level, m_city.Get(), verifier);
        return verifier;
    }

    // A reference dynamic_cast throws std::bad_cast if the verifier is of another kind, such as
    // the decade-building one, so a wrong kind fails the test.
    static BuildingTodoVerifier& AsBuilding(const vux::RefCounterPtr<TodoVerifier>& verifier) {
        return dynamic_cast<BuildingTodoVerifier&>(*verifier);
    }

    void SetYear(int year) { m_city->GetClock()->SetYear(year); }

    // Choosing a colour alone is not enough; setting the progress to 1.0 at the current time
    // completes the painting with a time stamp, which PaintTaskCountsPaintingsOfTheYear depends
    // on.
    void Paint(Building& building, int color) {
        building.GetPaintState().ChooseColor(static_cast<BuildingColor>(color));
        building.GetPaintState().SetProgress(1.0f, Now());
    }
};

// Worked case: the four cottages finished in 1918 are ignored, the 1920 cottage and hut count, and
// the unfinished cottage does not. That gives 2 of 3, so the task is not done.
TEST_F(TodoVerifierTest, OnlyThisYearsBuildingsCount) {
    SetYear(1918);
    for (int k = 0; k < 4; ++k) AddFinished(L"cottage", {3 * k, 0});
    SetYear(1920);
    AddFinished(L"cottage", {0, 10});
    AddFinished(L"hut", {5, 10});
    Add(L"cottage", {9, 10});
    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"3 lodging");
    BuildingTodoVerifier& building = AsBuilding(verifier);
    EXPECT_EQ(building.GetCounted().size(), 2u);
    EXPECT_EQ(building.GetTarget(), 3);
    EXPECT_FALSE(verifier->IsDone());
    // Both {number} placeholders receive the same value: 1 while one of three is missing.
    EXPECT_EQ(verifier->GetProgressText(), L"Build 1 more, 1 left");
    EXPECT_EQ(verifier->GetDescription(), L"Hut");

    VerifierRecorder recorder;
    verifier->AddEventSink(&recorder);
    AddFinished(L"cottage", {13, 10});
    EXPECT_TRUE(verifier->IsDone());
    // Finishing the third lodging fires exactly one count change and one done change, with the
    // general reason.
    EXPECT_EQ(recorder.counts, 1);
    EXPECT_EQ(recorder.reasons, std::vector<int>{TodoVerifierEventSink::ReasonGeneral});
    // Once done, both placeholders show 3.
    EXPECT_EQ(verifier->GetProgressText(), L"Build 3 more, 3 left");
    verifier->RemoveEventSink(&recorder);
}

TEST_F(TodoVerifierTest, UpgradeTargetFollowsWhatCanBeUpgraded) {
    vux::RefCounterPtr<TodoVerifier> none = Verifier(L"3 UPGRADE lodging");
    // With no buildings to upgrade the target drops to 0, and the task is done at once even though
    // the script asks for 3.
    EXPECT_EQ(AsBuilding(none).GetTarget(), 0);
    EXPECT_TRUE(none->IsDone());
    EXPECT_EQ(none->GetProgressText(), L"Build 1 more, 1 left");

    // Huts upgrade into cottages in 1920; cottages into villas only from 1925.
    vux::RefCounterPtr<Building> hut = AddFinished(L"hut", {0, 0});
    AddFinished(L"cottage", {5, 0});
    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"3 UPGRADE lodging");
    // Of the hut and the cottage, only the hut can be upgraded in 1920, so the target is 1 rather
    // than 3.
    EXPECT_EQ(AsBuilding(verifier).GetTarget(), 1);
    EXPECT_FALSE(verifier->IsDone());

    VerifierRecorder recorder;
    verifier->AddEventSink(&recorder);
    // The upgrade returns a new building that must be finished before it counts; the target stays
    // at 1 after it is counted.
    vux::RefCounterPtr<Building> upgraded = Model().UpgradeBuilding(hut.Get(), Info(L"cottage"));
    Finish(*upgraded);
    EXPECT_EQ(AsBuilding(verifier).GetCounted().size(), 1u);
    EXPECT_EQ(AsBuilding(verifier).GetTarget(), 1);
    EXPECT_TRUE(verifier->IsDone());
    verifier->RemoveEventSink(&recorder);
}

// The park satisfies the NEARBY rule only for the cottage at x=4; the cottage at x=20 is too far
// away, so just one is counted.
TEST_F(TodoVerifierTest, LosingTheNearbyPartner) {
    vux::RefCounterPtr<Building> park = AddFinished(L"park", {0, 0});
    AddFinished(L"cottage", {4, 0}); // a gap of 2 cells
    AddFinished(L"cottage", {20, 0});
    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"1 lodging NEARBY park");
    EXPECT_EQ(AsBuilding(verifier).GetCounted().size(), 1u);
    EXPECT_TRUE(verifier->IsDone());
    VerifierRecorder recorder;
    verifier->AddEventSink(&recorder);
    Model().RemoveBuilding(park.Get());
    EXPECT_TRUE(AsBuilding(verifier).GetCounted().empty());
    // Losing the partner uncounts the cottage and reports the specific nearby-removed reason, not
    // the general one.
    EXPECT_EQ(recorder.reasons, std::vector<int>{TodoVerifierEventSink::ReasonNearbyRemoved});
    // A new park near the far cottage counts it.
    AddFinished(L"park", {17, 0});
    EXPECT_EQ(AsBuilding(verifier).GetCounted().size(), 1u);
    EXPECT_EQ(recorder.reasons.back(), TodoVerifierEventSink::ReasonGeneral);
    verifier->RemoveEventSink(&recorder);
}

// Both cottages count while no kiosk exists; a kiosk at (3,3) lies near both, so it uncounts them
// together and reports the faraway reason once.
TEST_F(TodoVerifierTest, AFarawayBuildingNearCountedOnes) {
    AddFinished(L"cottage", {0, 0});
    AddFinished(L"cottage", {0, 4});
    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"2 lodging FARAWAY kiosk");
    EXPECT_TRUE(verifier->IsDone());
    VerifierRecorder recorder;
    verifier->AddEventSink(&recorder);
    vux::RefCounterPtr<Building> kiosk = AddFinished(L"kiosk", {3, 3});
    EXPECT_TRUE(AsBuilding(verifier).GetCounted().empty());
    EXPECT_EQ(recorder.reasons, std::vector<int>{TodoVerifierEventSink::ReasonFarawayBuilt});
    // Gone again: both count again.
    Model().RemoveBuilding(kiosk.Get());
    EXPECT_EQ(AsBuilding(verifier).GetCounted().size(), 2u);
    EXPECT_TRUE(verifier->IsDone());
    verifier->RemoveEventSink(&recorder);
}

TEST_F(TodoVerifierTest, RepaintingInAnotherColour) {
    vux::RefCounterPtr<Building> cottage = Add(L"cottage", {0, 0});
    // The build progress is set directly, without the fixture's helper, so the cottage is complete
    // before it is painted red and before the verifier exists.
    cottage->GetBuildState().SetProgress(1.0f, Now());
    Paint(*cottage, ColorRed);
    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"1 red cottage");
    EXPECT_TRUE(verifier->IsDone());
    EXPECT_TRUE(AsBuilding(verifier).IsCountedByColorTask(*cottage));
    EXPECT_TRUE(AsBuilding(verifier).IsCountedByBuildTask(*cottage));
    VerifierRecorder recorder;
    verifier->AddEventSink(&recorder);
    Paint(*cottage, ColorBlue);
    EXPECT_FALSE(verifier->IsDone());
    // Painting over the counted colour uncounts the cottage with the repaint reason; painting red
    // again restores it.
    EXPECT_EQ(recorder.reasons, std::vector<int>{TodoVerifierEventSink::ReasonRepainted});
    Paint(*cottage, ColorRed);
    EXPECT_TRUE(verifier->IsDone());
    // Removing a counted building: reason 2.
    Model().RemoveBuilding(cottage.Get());
    EXPECT_EQ(recorder.reasons.back(), TodoVerifierEventSink::ReasonRemoved);
    verifier->RemoveEventSink(&recorder);
}

TEST_F(TodoVerifierTest, PaintTaskCountsPaintingsOfTheYear) {
    SetYear(1919);
    // The cottage is built and finished in 1919, so a 1920 PAINT task starts with nothing counted
    // but with one possible target.
    vux::RefCounterPtr<Building> old = AddFinished(L"cottage", {0, 0});
    SetYear(1920);
    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"1 PAINT cottage");
    EXPECT_TRUE(AsBuilding(verifier).GetCounted().empty());
    EXPECT_EQ(AsBuilding(verifier).GetTarget(), 1);
    Paint(*old, ColorYellow);
    // A painting done in the current year counts the old building.
    EXPECT_TRUE(verifier->IsDone());
    std::vector<vux::RefCounterPtr<Building>> targets;
    AsBuilding(verifier).CollectTargetBuildings(targets);
    EXPECT_EQ(targets.size(), 1u);
}

TEST_F(TodoVerifierTest, SubTasks) {
    AddFinished(L"cottage", {0, 0});
    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"3 lodging 1 red");
    BuildingTodoVerifier& building = AsBuilding(verifier);
    // The sub-verifier is built for the same year as its parent.
    ASSERT_TRUE(building.GetSubVerifier());
    EXPECT_EQ(building.GetSubVerifier()->GetYear(), building.GetYear());
    // With one cottage counted toward 3, two remain.
    EXPECT_EQ(building.GetRemainingCount(), 2);
    VerifierRecorder recorder;
    verifier->AddEventSink(&recorder);
    AddFinished(L"cottage", {3, 0});
    AddFinished(L"hut", {6, 0});
    // Three lodgings now exist, but the sub-task still lacks its red one, so the remaining count
    // stays at 1 and no done change is reported yet.
    EXPECT_FALSE(verifier->IsDone()); // the red one is missing
    EXPECT_EQ(building.GetRemainingCount(), 1);
    vux::RefCounterPtr<Building> red = Add(L"cottage", {9, 0});
    Finish(*red, ColorRed);
    EXPECT_TRUE(verifier->IsDone());
    // Only the final transition to done produced a notification; the two plain additions changed
    // no done state.
    EXPECT_EQ(recorder.reasons, std::vector<int>{TodoVerifierEventSink::ReasonGeneral});
    verifier->RemoveEventSink(&recorder);
}

TEST_F(TodoVerifierTest, DecadeBuildingTask) {
    // At level 1 there is no decade building to build, so the task is done at once and has no
    // description.
    vux::RefCounterPtr<TodoVerifier> none = Verifier(L"1 decadebuilding", 1);
    EXPECT_TRUE(none->IsDone());
    EXPECT_EQ(none->GetDescription(), L"");
    EXPECT_EQ(Verifier(L"1 decadebuilding", 11)->GetDescription(), L"Pier");

    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"1 decadebuilding", 11);
    ASSERT_TRUE(dynamic_cast<DecadeBuildingTodoVerifier&>(*verifier).GetDecadeBuilding());
    EXPECT_FALSE(verifier->IsDone());
    EXPECT_EQ(verifier->GetProgressText(), L"Pier");
    VerifierRecorder recorder;
    verifier->AddEventSink(&recorder);
    // Completing the part of the decade building that the level-11 task follows makes it done with
    // the general reason.
    m_city->GetBuildingOffice()->GetDecadeBuilding(2)->SetPartProgress(1.0f, CityTime(1930, 0.5f, 600.0f));
    EXPECT_TRUE(verifier->IsDone());
    EXPECT_EQ(recorder.reasons, std::vector<int>{TodoVerifierEventSink::ReasonGeneral});
    verifier->RemoveEventSink(&recorder);
    // A part finished this year counts for a verifier made afterwards.
    EXPECT_TRUE(Verifier(L"1 decadebuilding", 11)->IsDone());
}

TEST_F(TodoVerifierTest, PlacementQueries) {
    // The cottage at x=3 is near the park and far from the kiosk at x=20, so it is the only
    // counted building.
    AddFinished(L"park", {0, 0});
    vux::RefCounterPtr<Building> kiosk = AddFinished(L"kiosk", {20, 0});
    vux::RefCounterPtr<Building> counted = AddFinished(L"cottage", {3, 0});
    vux::RefCounterPtr<TodoVerifier> verifier = Verifier(L"2 lodging NEARBY park FARAWAY kiosk");
    BuildingTodoVerifier& v = AsBuilding(verifier);
    ASSERT_EQ(v.GetCounted().size(), 1u);
    // A hut fits the lodging category and a park is the NEARBY partner, so placing either could
    // change the count; a fountain could not.
    EXPECT_TRUE(v.WouldCountType(*Info(L"hut")));
    EXPECT_TRUE(v.WouldCountType(*Info(L"park")));
    EXPECT_FALSE(v.WouldCountType(*Info(L"fountain")));

    BuildingTodoVerifier::BuildingRefs partners, violators;
    // A hut placed near the park has the park as its partner and breaks no FARAWAY rule; placed
    // beside the kiosk it has no partner and the kiosk is the violator.
    v.CollectPlacementPartners(*Info(L"hut"), vux::RectI(2, 2, 3, 3), partners, violators);
    EXPECT_EQ(partners.size(), 1u);
    EXPECT_TRUE(violators.empty());
    partners.clear();
    v.CollectPlacementPartners(*Info(L"hut"), vux::RectI(18, 0, 19, 1), partners, violators);
    EXPECT_TRUE(partners.empty());
    EXPECT_EQ(violators, BuildingTodoVerifier::BuildingRefs{kiosk});

    partners.clear();
    violators.clear();
    // A kiosk placed close to the counted cottage would break that cottage's FARAWAY rule, so the
    // cottage is reported as the violator.
    v.CollectConditionPartners(*Info(L"kiosk"), vux::RectI(6, 0, 7, 1), partners, violators);
    EXPECT_EQ(violators, BuildingTodoVerifier::BuildingRefs{counted});
    BuildingTodoVerifier::BuildingRefs broken;
    EXPECT_TRUE(v.GetBrokenFarawayBuildings(*Info(L"kiosk"), vux::RectI(6, 0, 7, 1), broken));
    EXPECT_EQ(broken, BuildingTodoVerifier::BuildingRefs{counted});
    // A park is not a FARAWAY type for this task, so placing one breaks nothing and the call
    // returns false.
    EXPECT_FALSE(v.GetBrokenFarawayBuildings(*Info(L"park"), vux::RectI(6, 0, 7, 1), broken));
}

TEST_F(TodoVerifierTest, CountedMarksAndTargetBuildings) {
    std::vector<vux::RefCounterPtr<Building>> cottages;
    for (int k = 0; k < 3; ++k) cottages.push_back(AddFinished(L"cottage", {3 * k, 0}));
    vux::RefCounterPtr<TodoVerifier> two = Verifier(L"2 lodging");
    vux::RefCounterPtr<TodoVerifier> three = Verifier(L"3 lodging");
    // More counted than asked for: the marks are not shown.
    EXPECT_FALSE(AsBuilding(two).IsCountedByBuildTask(*cottages[0]));
    EXPECT_TRUE(AsBuilding(three).IsCountedByBuildTask(*cottages[0]));
    EXPECT_FALSE(AsBuilding(three).IsCountedByColorTask(*cottages[0]));
    EXPECT_FALSE(AsBuilding(Verifier(L"2 PAINT lodging")).WouldCountType(*Info(L"hut")));

    // At most two, none being demolished, none already in the colour.
    cottages[0]->GetDemolishState().Update(0.5f);
    std::vector<vux::RefCounterPtr<Building>> targets;
    AsBuilding(three).CollectTargetBuildings(targets);
    EXPECT_EQ(targets, (std::vector<vux::RefCounterPtr<Building>>{cottages[1], cottages[2]}));
    Paint(*cottages[1], ColorBlue);
    targets.clear();
    AsBuilding(Verifier(L"2 PAINT blue cottage")).CollectTargetBuildings(targets);
    EXPECT_EQ(targets, (std::vector<vux::RefCounterPtr<Building>>{cottages[2]}));
}

TEST_F(TodoVerifierTest, RectDistance) {
    // The expected values match the larger of the horizontal and vertical gaps, reading the
    // arguments as left, top, right, bottom. In the last case the gap is 6-2=4 across and 0 down;
    // touching rectangles give 0.
    EXPECT_EQ(GetRectDistance(vux::RectI(0, 0, 2, 2), vux::RectI(3, 3, 4, 4)), 1.0f);
    EXPECT_EQ(GetRectDistance(vux::RectI(0, 0, 2, 2), vux::RectI(2, 0, 3, 2)), 0.0f);
    EXPECT_EQ(GetRectDistance(vux::RectI(0, 0, 2, 2), vux::RectI(0, 5, 2, 6)), 3.0f);
    EXPECT_EQ(GetRectDistance(vux::RectI(6, 0, 7, 1), vux::RectI(0, 0, 2, 2)), 4.0f);
}

// The relation is not symmetric: villa/hut holds while hut/villa does not. An unknown name is
// never in a family.
TEST_F(TodoVerifierTest, UpgradeFamily) {
    struct Case {
        const wchar_t* type;
        const wchar_t* name;
        bool family;
    };
    const Case cases[] = {
        {L"cottage", L"cottage", true},  {L"villa", L"cottage", true}, {L"villa", L"hut", true},
        {L"hut", L"cottage", true},      {L"hut", L"villa", false},    {L"tower", L"cottage", false},
        {L"cottage", L"nothing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInUpgradeFamily(c.type, c.name), c.family)
            << vux::WideToUtf8(c.type) << " / " << vux::WideToUtf8(c.name);
}

// A seeded random walk of adds, finishes, paints and removals checks that verifiers kept up to
// date by events always count the same buildings as a verifier built from scratch on the current
// city. The fixed seed makes any failure reproducible.
TEST_F(TodoVerifierTest, IncrementalCountsEqualAFreshVerifier) {
    const wchar_t* scripts[] = {
        L"3 lodging",        L"2 red lodging",           L"2 PAINT lodging",
        L"4 cottage 2 blue", L"2 PAINT yellow cottage",  L"3 lodging NEARBY park FARAWAY kiosk",
        L"2 recreation",     L"3 leisure 1 NEARBY park",
    };
    const wchar_t* types[] = {L"hut", L"cottage", L"villa", L"park", L"kiosk", L"fountain"};
    std::vector<vux::RefCounterPtr<TodoVerifier>> verifiers;
    for (const wchar_t* script : scripts) verifiers.push_back(Verifier(script));

    std::vector<std::size_t> mostCounted(verifiers.size(), 0);
    vux::Random random(11);
    for (int step = 0; step < 400; ++step) {
        const auto& items = Model().GetBuildings()->GetItems();
        // Ops 0-3 add a building, 4-5 finish or paint one and 6-9 remove one; an empty city always
        // adds, because the other branches pick from the list.
        const int op = random.Next() % 10;
        // Time only runs forward: the first steps happen the year before.
        SetYear(step < 120 ? 1919 : 1920);
        if (op < 4 || items.empty()) {
            // Positions fall in a 16 by 16 area, so buildings crowd together and NEARBY and
            // FARAWAY rules are often hit; a quarter of the added buildings are left unfinished.
            vux::RefCounterPtr<Building> building =
                Add(types[random.Next() % 6], {random.Next() % 16, random.Next() % 16});
            if (random.Next() % 4 != 0) Finish(*building, random.Next() % 5);
        } else if (op < 6) {
            const vux::RefCounterPtr<Building> building = items[static_cast<std::size_t>(random.Next()) % items.size()];
            // An unfinished building gets finished; a finished one is repainted only when its type
            // allows painting, otherwise the step changes nothing.
            if (!building->IsFullyBuilt())
                Finish(*building, random.Next() % 5);
            else if (building->GetInfo()->paint.PaintPossible)
                Paint(*building, random.Next() % 5);
        } else {
            const vux::RefCounterPtr<Building> building = items[static_cast<std::size_t>(random.Next()) % items.size()];
            Model().RemoveBuilding(building.Get());
        }
        for (std::size_t k = 0; k < verifiers.size(); ++k) {
            // The fresh verifier is built after the step, so it reflects the current city and
            // year.
            const vux::RefCounterPtr<TodoVerifier> fresh = Verifier(scripts[k]);
            const auto& incremental = AsBuilding(verifiers[k]).GetCounted();
            const auto& expected = AsBuilding(fresh).GetCounted();
            // Both sides become sets of raw pointers, so the comparison ignores order.
            const std::set<Building*> a([&] {
                std::set<Building*> s;
                for (const auto& b : incremental) s.insert(b.Get());
                return s;
            }());
            const std::set<Building*> b([&] {
                std::set<Building*> s;
                for (const auto& x : expected) s.insert(x.Get());
                return s;
            }());
            ASSERT_EQ(a, b) << "step " << step << " script " << vux::WideToUtf8(scripts[k]);
            // The set drops repeats, so a vector longer than its set means a building was counted
            // twice.
            EXPECT_EQ(incremental.size(), a.size()) << "counted twice";
            mostCounted[k] = std::max(mostCounted[k], a.size());
        }
    }
    // Every task had buildings to count at some point.
    for (std::size_t k = 0; k < verifiers.size(); ++k) EXPECT_GT(mostCounted[k], 0u) << vux::WideToUtf8(scripts[k]);
}

} // namespace
} // namespace CityCore
