// Tests of the building office: the build menu, service request timing, fancy animations, decade buildings
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Random.h"
#include "model/base/EnumNames.h"
#include "model/city/BuildingOffice.h"
#include "model/city/CityModel.h"
#include "model/city/TutorMode.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/testing/CityWorkTest.h"
#include "model/testing/ModelFixtureData.h"

namespace CityCore {
namespace {

// Keeps every FancyAnimationStarted call as a (building, seconds) pair, so a test can count the
// starts, see which building each one went to and check that the drawn duration falls in the
// allowed range.
class FancyRecorder : public BuildingEventSink {
public:
    void FancyAnimationStarted(Building* building, float seconds) override { started.emplace_back(building, seconds); }
    std::vector<std::pair<Building*, float>> started;
};

class BuildingOfficeTest : public test::CityWorkTest {
protected:
    // Every helper goes through the city's own office, so a NewCity or UseGameParameters call in
    // the middle of a test is picked up by the next call without any extra step.
    BuildingOffice& Office() { return *m_city->GetBuildingOffice(); }

    // Takes the internal names in the order the office returns them, so comparing whole vectors
    // checks both which buildings are offered and how they are sorted.
    std::vector<std::wstring> Menu(int category) {
        BuildingInfoList list;
        Office().GetAvailableBuildings(list, static_cast<BuildingCategory>(category));
        std::vector<std::wstring> names;
        for (const auto& info : list) names.push_back(info->InternalName);
        return names;
    }

    // Seconds into the year at which requests were granted, frame by frame.
    std::vector<float> RequestTimes(float from, float to, float dt = 0.5f) {
        // Steps the clock from `from` by dt while t < to. With the default 0.5 s, a 0–290 window
        // is 580 frames, and 0.5 adds up exactly in floating point, so the frame times do not
        // drift.
        std::vector<float> times;
        for (float t = from; t < to; t += dt) {
            SetSecondsIntoYear(t);
            vux::RefCounterPtr<Building> building;
            ClickManagementKind kind = ClickNone;
            // On a grant the office fills in the building and the service kind. Each grant must be
            // a kind that the building itself can take right now.
            if (Office().ChooseClickManagement(building, kind)) {
                EXPECT_TRUE(building->GetClickState().CanRequest(kind));
                times.push_back(t);
            }
        }
        return times;
    }
};

TEST_F(BuildingOfficeTest, AvailableBuildingsOrder) {
    // The running game sets up real levels: give the file a level 6.
    std::string levels = test::kLevelsXml;
    // Inserting at rfind of the closing tag puts the new level inside the root element, after the
    // levels already in the fixture data.
    levels.insert(levels.rfind("</levels>"),
                  "<level><LevelIndex>6</LevelIndex><GuestsGoalType>STABLE</GuestsGoalType>"
                  "<BankAccountGoalType>STABLE</BankAccountGoalType><Attractivity>60</Attractivity>"
                  "<LevelDuration>5</LevelDuration></level>");
    WriteDataFile("xml/levels.xml", levels);
    // The loader reads the file again here; otherwise the level 6 case below would run against the
    // levels read before the file was written.
    LevelDescriptionsFactory::Instance().GetLoader().Reload();

    struct Case {
        int level;
        int category;
        std::vector<std::wstring> names;
    };
    // Each row sets the level and compares the full menu of one category, in order.
    const Case cases[] = {
        // 1920: hut is superseded by cottage, villa is future but reached by
        // upgrade, tower is a future stand-alone type; cottage sorts by hut's cost.
        {1, CategoryLodging, {L"tower", L"cottage"}},
        {1, CategoryRecreation, {L"park"}},
        {1, CategoryLeisure, {L"fountain", L"kiosk"}},
        // 1925: villa is here and supersedes cottage; it sorts by cottage's cost.
        {6, CategoryLodging, {L"tower", L"villa"}},
        {1, CategoryAll, {}},
    };
    // The level is set before each Menu call, so every row sees only the availability of its own
    // level.
    for (const Case& c : cases) {
        m_city->SetLevelIndex(c.level);
        EXPECT_EQ(Menu(c.category), c.names) << "level " << c.level << " category " << c.category;
    }
    // Back at level 1, hut and cottage show the split. Cottage is buildable and is the upgrade
    // target of hut. Villa, cottage's own upgrade, is only reachable at level 6, as the next check
    // shows.
    m_city->SetLevelIndex(1);
    EXPECT_FALSE(Office().IsAvailable(*Info(L"tower")));
    EXPECT_FALSE(Office().IsAvailable(*Info(L"villa")));
    EXPECT_TRUE(Office().IsAvailable(*Info(L"cottage")));
    EXPECT_TRUE(Office().IsUpgradeAvailable(*Info(L"hut")));
    EXPECT_FALSE(Office().IsUpgradeAvailable(*Info(L"cottage")));
    EXPECT_FALSE(Office().IsUpgradeAvailable(*Info(L"park")));
    m_city->SetLevelIndex(6);
    EXPECT_TRUE(Office().IsUpgradeAvailable(*Info(L"cottage")));

    // A balance of 100 is enough for a cottage but not for a villa, so the cost check is against
    // the current account balance.
    m_city->GetBankAccount()->SetBalance(100, nullptr);
    EXPECT_FALSE(Office().IsTooExpensive(*Info(L"cottage")));
    EXPECT_TRUE(Office().IsTooExpensive(*Info(L"villa")));
}

// Two cottages, because a building that is alone in its category is never asked. In a 290 s
// window, a first grant at 100–110 s and a spacing of at least 100 s leave room for exactly two
// grants; a third would fall at 300 s or later.
TEST_F(BuildingOfficeTest, RequestsStartAfterTheDelayAndAreSpaced) {
    AddFinished(L"cottage", {0, 0});
    AddFinished(L"cottage", {3, 0});
    const std::vector<float> times = RequestTimes(0.0f, 290.0f);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GE(times[0], 100.0f);
    EXPECT_LT(times[0], 110.0f);
    EXPECT_GE(times[1] - times[0], 100.0f);
    EXPECT_LT(times[1] - times[0], 110.0f);

    // The next year starts anew with the delay.
    m_city->GetClock()->SetYear(m_city->GetClock()->GetYear() + 1);
    const std::vector<float> next = RequestTimes(0.0f, 120.0f);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_GE(next[0], 100.0f);
}

TEST_F(BuildingOfficeTest, SettingsChangeTheSchedule) {
    // With a 10 s delay and a 30 s spacing, grants could fall near 10, 40 and 70 s, so a 100 s
    // window must hold at least three. Each gap is checked against the 30 s period.
    UseGameParameters(
        "<ClickManagement><AddPeriod>30</AddPeriod><DelayAfterLevelStart>10</DelayAfterLevelStart>"
        "<BuildingManagementPeriod>0</BuildingManagementPeriod></ClickManagement>");
    AddFinished(L"cottage", {0, 0});
    AddFinished(L"cottage", {3, 0});
    const std::vector<float> times = RequestTimes(0.0f, 100.0f);
    ASSERT_GE(times.size(), 3u);
    EXPECT_GE(times[0], 10.0f);
    for (std::size_t k = 1; k < times.size(); ++k) EXPECT_GE(times[k] - times[k - 1], 30.0f);

    // The two cottages are added again after the parameters change. With Enabled false, no grant
    // appears even over 300 s, far past the default delay.
    UseGameParameters("<ClickManagement><Enabled>false</Enabled></ClickManagement>");
    AddFinished(L"cottage", {0, 0});
    AddFinished(L"cottage", {3, 0});
    EXPECT_TRUE(RequestTimes(0.0f, 300.0f).empty());
}

TEST_F(BuildingOfficeTest, NoRequestWhenTheConditionsFail) {
    // One working building of its category: never.
    vux::RefCounterPtr<Building> lonely = AddFinished(L"cottage", {0, 0});
    AddFinished(L"park", {5, 0});
    for (float t = 100.0f; t < 300.0f; t += 0.5f) {
        SetSecondsIntoYear(t);
        vux::RefCounterPtr<Building> building;
        ClickManagementKind kind = ClickNone;
        if (Office().ChooseClickManagement(building, kind)) {
            EXPECT_NE(building, lonely);
        }
    }

    // Built 50 seconds ago: too recent for the default period.
    NewCity();
    SetSecondsIntoYear(150.0f);
    AddFinished(L"cottage", {0, 0});
    AddFinished(L"cottage", {3, 0});
    EXPECT_TRUE(RequestTimes(200.0f, 250.0f).empty());
    EXPECT_FALSE(RequestTimes(250.0f, 260.0f).empty());

    // A full queue of services, or a demolition or upgrade planned.
    NewCity();
    vux::RefCounterPtr<Building> a = AddFinished(L"cottage", {0, 0});
    vux::RefCounterPtr<Building> b = AddFinished(L"cottage", {3, 0});
    // Three queued service tasks block all grants. At two tasks, marking cottage a for demolition
    // and cottage b for upgrade still blocks; once the upgrade mark on b is cleared, grants come
    // back.
    m_queue.clickTasks = 3;
    EXPECT_TRUE(RequestTimes(100.0f, 200.0f).empty());
    m_queue.clickTasks = 2;
    m_queue.demolished.insert(a.Get());
    m_queue.upgraded.insert(b.Get());
    EXPECT_TRUE(RequestTimes(100.0f, 200.0f).empty());
    m_queue.upgraded.clear();
    EXPECT_FALSE(RequestTimes(100.0f, 200.0f).empty());

    // An empty city.
    NewCity();
    EXPECT_TRUE(RequestTimes(100.0f, 200.0f).empty());
}

TEST_F(BuildingOfficeTest, TutorialGate) {
    AddFinished(L"cottage", {0, 0});
    AddFinished(L"cottage", {3, 0});
    TutorMode& tutor = *m_city->GetTutorMode();
    // While the build lesson is active, no grant is made over 400 s, well past the normal delay.
    tutor.SetLessonId(L"lesson_build");
    EXPECT_TRUE(RequestTimes(0.0f, 400.0f).empty());

    // The service lesson asks: at once, whatever the delay; the ask is used up.
    tutor.SetClickManagementAllowed(true);
    const std::vector<float> times = RequestTimes(0.0f, 20.0f);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_LT(times[0], 5.0f);
    EXPECT_FALSE(tutor.IsClickManagementAllowed());
    EXPECT_EQ(Office().GetLastClickManagement().Year, m_city->GetClock()->GetYear());
}

TEST_F(BuildingOfficeTest, DrawnKindMustBeOffered) {
    // Fountains offer only deliveries: every grant is a delivery.
    AddFinished(L"fountain", {0, 0});
    AddFinished(L"fountain", {3, 0});
    // An AddPeriod of 1 with no delay and no management period lets grants come almost every
    // second. That gives more than ten draws over 200 frames, and each one must be a delivery.
    UseGameParameters(
        "<ClickManagement><AddPeriod>1</AddPeriod><DelayAfterLevelStart>0</DelayAfterLevelStart>"
        "<BuildingManagementPeriod>0</BuildingManagementPeriod></ClickManagement>");
    AddFinished(L"fountain", {0, 0});
    AddFinished(L"fountain", {3, 0});
    int grants = 0;
    for (float t = 0.0f; t < 100.0f; t += 0.5f) {
        SetSecondsIntoYear(t);
        vux::RefCounterPtr<Building> building;
        ClickManagementKind kind = ClickNone;
        if (Office().ChooseClickManagement(building, kind)) {
            EXPECT_EQ(kind, ClickDeliver);
            ++grants;
        }
    }
    EXPECT_GT(grants, 10);
}

TEST_F(BuildingOfficeTest, FancyAnimationLimits) {
    FancyRecorder recorder;
    // 3 buildings at 25 %: one at a time.
    for (int k = 0; k < 3; ++k) AddFinished(L"cottage", {3 * k, 0})->GetEvents().AddEventSink(&recorder);
    for (int frame = 0; frame < 200; ++frame) Office().UpdateFancyAnimations(0.1f);
    EXPECT_EQ(Office().GetRunningFancyAnimations(), 1);
    ASSERT_EQ(recorder.started.size(), 1u);
    EXPECT_GE(recorder.started[0].second, 6.0f);
    EXPECT_LE(recorder.started[0].second, 20.0f);

    // Its end puts it to rest for 4 to 8 seconds; a second end is ignored.
    Building* first = recorder.started[0].first;
    // Ending the same building twice must not push the running count below zero; the second end
    // changes nothing.
    Office().EndFancyAnimation(first);
    Office().EndFancyAnimation(first);
    EXPECT_EQ(Office().GetRunningFancyAnimations(), 0);
    EXPECT_TRUE(Office().IsInQuarantine(first));
    float rested = 0.0f;
    // Steps in 0.1 s frames until the rest ends, capped at 20 s. Any new animation must go to one
    // of the other cottages, and it is ended at once so the count stays free for further starts.
    // The 3.9/8.1 bounds allow for 0.1 s steps and float sums around the 4–8 s rest.
    while (Office().IsInQuarantine(first) && rested < 20.0f) {
        Office().UpdateFancyAnimations(0.1f);
        rested += 0.1f;
        for (std::size_t k = 1; k < recorder.started.size(); ++k) EXPECT_NE(recorder.started[k].first, first);
        if (Office().GetRunningFancyAnimations() > 0) Office().EndFancyAnimation(recorder.started.back().first);
    }
    EXPECT_GE(rested, 3.9f);
    EXPECT_LE(rested, 8.1f);
}

TEST_F(BuildingOfficeTest, FancyAnimationCountLimitAndUnsuitableBuildings) {
    // 40 working buildings: 25 % would be 10, the count limit is 5.
    for (int k = 0; k < 40; ++k) AddFinished(L"cottage", {k, 0});
    for (int frame = 0; frame < 500; ++frame) Office().UpdateFancyAnimations(0.1f);
    EXPECT_EQ(Office().GetRunningFancyAnimations(), 5);

    // Without a suffix, unfinished or closed: never.
    NewCity();
    // Each of these three buildings is one of the cases named above, so none of them ever starts
    // an animation over 30 s.
    AddFinished(L"park", {0, 0});
    AddFinished(L"hut", {2, 0});
    Add(L"cottage", {4, 0});
    for (int frame = 0; frame < 300; ++frame) Office().UpdateFancyAnimations(0.1f);
    EXPECT_EQ(Office().GetRunningFancyAnimations(), 0);
}

TEST_F(BuildingOfficeTest, UnreadableFancySettings) {
    UseGameParameters(
        "<BuildingFancyAnimation><MaxPercent>nan</MaxPercent><MinAnimationTime>inf</MinAnimationTime>"
        "</BuildingFancyAnimation>");
    // The unreadable values nan and inf are replaced by the defaults, 0.25 and 6 s, rather than
    // kept.
    EXPECT_FLOAT_EQ(Office().GetSettings().FancyMaxPercent, 0.25f);
    EXPECT_FLOAT_EQ(Office().GetSettings().MinAnimationTime, 6.0f);
    // A huge percent is still usable. With MaxCount 100, all three cottages end up animating, so
    // the limit is simply the number of buildings.
    UseGameParameters(
        "<BuildingFancyAnimation><MaxPercent>1e30</MaxPercent><MaxCount>100</MaxCount>"
        "</BuildingFancyAnimation>");
    for (int k = 0; k < 3; ++k) AddFinished(L"cottage", {3 * k, 0});
    for (int frame = 0; frame < 300; ++frame) Office().UpdateFancyAnimations(0.1f);
    EXPECT_EQ(Office().GetRunningFancyAnimations(), 3);
}

TEST_F(BuildingOfficeTest, FancyAnimationCountCannotDrift) {
    vux::RefCounterPtr<Building> kiosk = AddFinished(L"cottage", {0, 0});
    for (int frame = 0; frame < 100 && Office().GetRunningFancyAnimations() == 0; ++frame)
        Office().UpdateFancyAnimations(0.1f);
    ASSERT_EQ(Office().GetRunningFancyAnimations(), 1);
    // An end for a building that is not animating changes nothing.
    vux::RefCounterPtr<Building> other = AddFinished(L"park", {5, 0});
    // An end for a building that is not animating must not lower the count that belongs to the
    // other one.
    Office().EndFancyAnimation(other.Get());
    EXPECT_EQ(Office().GetRunningFancyAnimations(), 1);
    EXPECT_TRUE(Office().IsAnimating(kiosk.Get()));
    EXPECT_FALSE(Office().IsAnimating(other.Get()));
    // A removed building leaves the count even when no end is reported, at the next frame of animations.
    Model().RemoveBuilding(kiosk.Get());
    EXPECT_TRUE(Office().IsAnimating(kiosk.Get()));
    Office().UpdateFancyAnimations(0.1f);
    EXPECT_EQ(Office().GetRunningFancyAnimations(), 0);
    EXPECT_FALSE(Office().IsAnimating(kiosk.Get()));
    EXPECT_TRUE(Office().GetAnimating().empty());

    // A load clears the animations and the rests.
    vux::RefCounterPtr<Building> again = AddFinished(L"cottage", {0, 0});
    for (int frame = 0; frame < 100 && Office().GetRunningFancyAnimations() == 0; ++frame)
        Office().UpdateFancyAnimations(0.1f);
    ASSERT_EQ(Office().GetRunningFancyAnimations(), 1);
    // Saving and then loading clears both running animations and rests, so nothing carries over
    // from before the load.
    vux::RefCounterPtr<vux::XmlNode> doc = NewDocument("BuildingOffice");
    Office().Save(*doc);
    Office().Load(*doc);
    EXPECT_EQ(Office().GetRunningFancyAnimations(), 0);
    EXPECT_FALSE(Office().IsInQuarantine(again.Get()));
    EXPECT_FALSE(Office().IsAnimating(again.Get()));
    // ... and the building may animate again.
    for (int frame = 0; frame < 100 && Office().GetRunningFancyAnimations() == 0; ++frame)
        Office().UpdateFancyAnimations(0.1f);
    EXPECT_TRUE(Office().IsAnimating(again.Get()));
    // After the reload, the usual end rule applies again: the building stops animating and goes
    // into a rest.
    Office().EndFancyAnimation(again.Get());
    EXPECT_FALSE(Office().IsAnimating(again.Get()));
    EXPECT_TRUE(Office().IsInQuarantine(again.Get()));
}

TEST_F(BuildingOfficeTest, LastRequestRoundTrip) {
    AddFinished(L"cottage", {0, 0});
    AddFinished(L"cottage", {3, 0});
    ASSERT_FALSE(RequestTimes(100.0f, 150.0f).empty());
    // The last request time is saved and loaded into a fresh city, whose value starts empty. It
    // must come back equal, with YearDuration checked as well; an empty BuildingOffice element
    // must throw.
    const CityTime last = Office().GetLastClickManagement();
    vux::RefCounterPtr<vux::XmlNode> doc = NewDocument("BuildingOffice");
    Office().Save(*doc);
    NewCity();
    EXPECT_TRUE(Office().GetLastClickManagement().IsEmpty());
    Office().Load(*doc);
    EXPECT_EQ(Office().GetLastClickManagement(), last);
    EXPECT_FLOAT_EQ(Office().GetLastClickManagement().YearDuration, last.YearDuration);
    vux::RefCounterPtr<vux::XmlNode> bad = ParseXml("<BuildingOffice/>");
    EXPECT_THROW(Office().Load(*bad), vux::Exception);
}

} // namespace
} // namespace CityCore

namespace CityCore {
namespace {

class RelayRecorder : public DecadeBuildingEventSink {
public:
    // Collects every building whose part was completed, in the order the relay reports them.
    void PartCompleted(DecadeBuilding* building) override { completed.push_back(building); }
    std::vector<DecadeBuilding*> completed;
};

class BuildingOfficeDecadeTest : public test::CityWorkTest {};

TEST_F(BuildingOfficeDecadeTest, OneDecadeBuildingPerDecade) {
    // Only decade 2 has a site on the fixture map. Decades 0, 1, 3 and kMaxDecade + 1 give
    // nothing, and repeated calls for decade 2 return the same object.
    BuildingOffice& office = *m_city->GetBuildingOffice();
    // The fixture map has a site in decade 2 only.
    EXPECT_FALSE(office.GetDecadeBuilding(1));
    EXPECT_FALSE(office.GetDecadeBuilding(0));
    EXPECT_FALSE(office.GetDecadeBuilding(BuildingOffice::kMaxDecade + 1));
    const vux::RefCounterPtr<DecadeBuilding> second = office.GetDecadeBuilding(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(office.GetDecadeBuilding(2), second);
    EXPECT_FALSE(office.GetDecadeBuilding(3));

    RelayRecorder recorder;
    office.GetDecadeRelay().GetEvents().AddEventSink(&recorder);
    // Progress 1.0 completes a part, and the office's relay passes exactly one PartCompleted for
    // that building.
    second->SetPartProgress(1.0f, CityTime(1930, 0.5f, 600.0f));
    EXPECT_EQ(recorder.completed, std::vector<DecadeBuilding*>{second.Get()});
    // The recorder is a local, so it is removed before it goes out of scope and the relay keeps no
    // pointer to it.
    office.GetDecadeRelay().GetEvents().RemoveEventSink(&recorder);
}

TEST_F(BuildingOfficeDecadeTest, SaveAndLoadTheDecadeBuildings) {
    BuildingOffice& office = *m_city->GetBuildingOffice();
    // The first call completes part 0 at 0.25 of the year, moving on to part 1. The second leaves
    // part 1 half done, so the saved PartTime stays at the 0.25 completion time.
    office.GetDecadeBuilding(2)->SetPartProgress(1.0f, CityTime(1931, 0.25f, 600.0f));
    office.GetDecadeBuilding(2)->SetPartProgress(0.5f, CityTime(1931, 0.5f, 600.0f));
    vux::RefCounterPtr<vux::XmlNode> doc = NewDocument("BuildingOffice");
    office.Save(*doc);
    const std::string saved = PrintXml(*doc);
    EXPECT_NE(saved.find("<DecadeIndex>2</DecadeIndex>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<PartIndex>1</PartIndex>"), std::string::npos) << saved;

    NewCity();
    BuildingOffice& loaded = *m_city->GetBuildingOffice();
    loaded.Load(*doc);
    const vux::RefCounterPtr<DecadeBuilding> restored = loaded.GetDecadeBuilding(2);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetPartIndex(), 1);
    EXPECT_FLOAT_EQ(restored->GetProgress(), 0.5f);
    EXPECT_EQ(restored->GetPartTime(), CityTime(1931, 0.25f, 600.0f));
    vux::RefCounterPtr<vux::XmlNode> again = NewDocument("BuildingOffice");
    loaded.Save(*again);
    // Saving the loaded office gives the same text, so the load keeps every saved field.
    EXPECT_EQ(PrintXml(*again), saved);

    // A decade without a site fails the load and keeps what was there.
    vux::RefCounterPtr<vux::XmlNode> bad = ParseXml(
        "<BuildingOffice><LastClickManagment><Year>1920</Year><YearProgress>0</YearProgress>"
        "<YearDuration>1</YearDuration></LastClickManagment><DecadeBuildings><DecadeBuilding>"
        "<DecadeIndex>3</DecadeIndex><PartIndex>0</PartIndex><Progress>0</Progress><PartTime><Year>-1</Year>"
        "<YearProgress>0</YearProgress><YearDuration>1</YearDuration></PartTime></DecadeBuilding>"
        "</DecadeBuildings></BuildingOffice>");
    // Decade 3 has no site, so the load throws, and the decade 2 building loaded earlier stays the
    // same object.
    EXPECT_THROW(loaded.Load(*bad), vux::Exception);
    EXPECT_EQ(loaded.GetDecadeBuilding(2), restored);
}

} // namespace
} // namespace CityCore
