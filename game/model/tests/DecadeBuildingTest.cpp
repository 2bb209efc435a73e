// Tests of the decade building: its site, map point, part data, progress frames, completed parts, saving
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/Conversions.h"
#include "core/XmlValue.h"
#include "core/testing/DataFixture.h"
#include "model/buildings/DecadeBuilding.h"
#include "model/map/GroundElement.h"
#include "model/map/GroundMap.h"
#include "model/play/PlayCity.h"
#include "model/testing/CityModelTest.h"
#include "model/testing/CityTestData.h"

namespace CityCore::test {
namespace {

// Writes test ground elements and a test map before the city is made, so the city loads the decade
// sites defined by that test data.
class DecadeBuildingTest : public CityModelTest {
protected:
    void SetUp() override {
        CityModelTest::SetUp();
        WriteDataFile("xml/ground_elements.xml", kDecadeGroundElementsXml);
        WriteDataFile("xml/maps/Test.xml", kDecadeMapXml);
        city = MakeTestCity();
    }

    // Wraps CreateDecadeBuilding, reports a failure with its decade, and hooks the relay to each
    // building made, so listeners added to relay.GetEvents() hear its events.
    vux::RefCounterPtr<DecadeBuilding> Create(int decade) {
        vux::RefCounterPtr<DecadeBuilding> building;
        EXPECT_TRUE(CreateDecadeBuilding(city.Get(), decade, building)) << "decade " << decade;
        if (building) building->AddEventSink(&relay);
        return building;
    }

    vux::RefCounterPtr<PlayCity> city;
    DecadeBuildingEventRelay relay;
};

TEST_F(DecadeBuildingTest, SiteIsTheFirstTileBeginningInTheDecade) {
    // Decade 2 resolves to the tower with its corner at (2, 4). Decade 3 resolves to the arch at x
    // 7, because the tower reaching into decade 3 does not count as its site.
    vux::RefCounterPtr<DecadeBuilding> second = Create(2);
    EXPECT_EQ(L"tower", second->GetInternalName());
    EXPECT_EQ(2, second->GetSite()->X);
    EXPECT_EQ(4, second->GetSite()->Y);
    EXPECT_EQ(2, second->GetDecadeIndex());

    // The tower reaching into decade 3 began in decade 2: not its site.
    vux::RefCounterPtr<DecadeBuilding> third = Create(3);
    EXPECT_EQ(L"arch", third->GetInternalName());
    EXPECT_EQ(7, third->GetSite()->X);

    for (int decade : {1, 4}) {
        // The out parameter starts as the decade-2 tower. This shows that a failed call leaves it
        // untouched rather than clearing it.
        vux::RefCounterPtr<DecadeBuilding> none = second;
        EXPECT_FALSE(CreateDecadeBuilding(city.Get(), decade, none)) << "decade " << decade;
        EXPECT_EQ(second, none) << "left unchanged";
    }
}

TEST_F(DecadeBuildingTest, MapPointAndWorkSite) {
    vux::RefCounterPtr<DecadeBuilding> tower = Create(2); // 2 x 4 at (2, 4)
    // The tower is 2 x 4 with its corner at (2, 4). Its centre cell (3, 6) is the corner plus half
    // the size on each axis (1 and 2). The footprint's far edges are 4 = 2 + 2 and 8 = 4 + 4.
    const MapPoint centre = city->GetGroundMap()->GetGrid().CellToPoint(3.0, 6.0);
    EXPECT_EQ((FloatPair{centre.x, centre.y}), tower->GetMapPoint());
    EXPECT_EQ(vux::RectI(2, 4, 4, 8), tower->GetWorkSite().GetFootprint());
    EXPECT_EQ(tower->GetMapPoint(), tower->GetWorkSite().GetMapPoint());
    // Setting the queue number must not start a part, so the part time stays empty.
    tower->GetWorkSite().SetQueueNumber(4);
    EXPECT_TRUE(tower->GetPartTime().IsEmpty());
}

TEST_F(DecadeBuildingTest, PartDataFollowsThePartIndex) {
    vux::RefCounterPtr<DecadeBuilding> tower = Create(2);
    // The tower's first part costs 100. Each completed part advances the index, and the next cost
    // becomes 200, then 300, then 0 once no part description is left.
    EXPECT_EQ(100, tower->GetNextPartCost()) << "the first matching description wins";
    EXPECT_EQ(7.5f, tower->GetPartBuildTime());
    EXPECT_EQ((FloatPair{1.0f, 2.0f}), tower->GetActorPosition());
    EXPECT_EQ((FloatPair{0.5f, -1.0f}), tower->GetButtonPosition());
    const std::int64_t costs[] = {200, 300, 0, 0};
    for (std::int64_t cost : costs) {
        tower->SetPartProgress(1.0f, CityTime());
        EXPECT_EQ(cost, tower->GetNextPartCost()) << "after part " << tower->GetPartIndex();
    }

    vux::RefCounterPtr<DecadeBuilding> arch = Create(3);
    // The arch has no part description, so its cost is 0 and it takes a build time of 5.0.
    EXPECT_EQ(0, arch->GetNextPartCost()) << "no description";
    EXPECT_EQ(5.0f, arch->GetPartBuildTime());
}

TEST_F(DecadeBuildingTest, FrameShowsProgressUpToTheLastFrame) {
    // The site's frame follows part index plus progress, capped at frame count minus 1, which is
    // 3. Trace: progress 0.5 gives frame 0.5. Two completions give index 2, and progress 0.5 then
    // gives 2.5. Four more completions give index 6, but the frame stays at 3.
    vux::RefCounterPtr<DecadeBuilding> tower = Create(2); // 4 frames
    // Counts Changed events on the site tile. Setting the progress once must raise exactly one
    // event.
    struct Counter : GroundTileEventSink {
        int changes = 0;
        void Changed(GroundTile*) override { ++changes; }
    } counter;
    tower->GetSite()->AddEventSink(&counter);
    tower->SetPartProgress(0.5f, CityTime());
    EXPECT_EQ(0.5f, tower->GetSite()->frame);
    EXPECT_EQ(1, counter.changes);
    tower->SetPartProgress(1.0f, CityTime());
    tower->SetPartProgress(1.0f, CityTime());
    tower->SetPartProgress(0.5f, CityTime());
    EXPECT_EQ(2, tower->GetPartIndex());
    EXPECT_EQ(2.5f, tower->GetSite()->frame);
    for (int part = 0; part < 4; ++part) {
        tower->SetPartProgress(1.0f, CityTime());
        EXPECT_EQ(3.0f, tower->GetSite()->frame) << "part index " << tower->GetPartIndex();
    }
    EXPECT_EQ(6, tower->GetPartIndex()) << "no upper bound in the model";
}

TEST_F(DecadeBuildingTest, CompletingAPart) {
    // RequestPart returns whatever the listener writes into accepted, so it is refused until take
    // is set.
    struct Listener : DecadeBuildingEventSink {
        int completed = 0;
        bool take = false;
        void PartRequested(DecadeBuilding*, bool& accepted) override { accepted = take; }
        void PartCompleted(DecadeBuilding*) override { ++completed; }
    } listener;
    relay.GetEvents().AddEventSink(&listener);
    vux::RefCounterPtr<DecadeBuilding> tower = Create(2);

    EXPECT_FALSE(tower->RequestPart());
    listener.take = true;
    EXPECT_TRUE(tower->RequestPart());

    // Progress 0.99 neither completes the part nor fires PartCompleted. Progress 1.0 fires it,
    // resets the progress to 0, moves the index to 1 and stores the completion time as the part
    // time.
    EXPECT_FALSE(tower->SetPartProgress(0.99f, CityTime(1930, 0.1f, 600.0f)));
    EXPECT_EQ(0, listener.completed);
    const CityTime now(1931, 0.25f, 600.0f);
    EXPECT_TRUE(tower->SetPartProgress(1.0f, now));
    EXPECT_EQ(1, listener.completed);
    EXPECT_EQ(0.0f, tower->GetProgress());
    EXPECT_EQ(1, tower->GetPartIndex());
    EXPECT_EQ(now, tower->GetPartTime());
}

TEST_F(DecadeBuildingTest, SaveAndLoad) {
    vux::RefCounterPtr<DecadeBuilding> tower = Create(2);
    // Saved state: one part done at year 1930 and progress 0.25.
    tower->SetPartProgress(1.0f, CityTime(1930, 0.5f, 600.0f));
    tower->SetPartProgress(0.25f, CityTime());
    vux::RefCounterPtr<vux::XmlNode> node = NewDocument("DecadeBuilding");
    tower->Save(*node);

    // The site tile is shared with the loaded building, so clearing its frame here proves that
    // Load recomputes it as 1 + 0.25.
    tower->GetSite()->frame = 0.0f;
    vux::RefCounterPtr<DecadeBuilding> loaded(new DecadeBuilding(city.Get()));
    loaded->Load(*node);
    EXPECT_EQ(tower->GetSite(), loaded->GetSite());
    EXPECT_EQ(1, loaded->GetPartIndex());
    EXPECT_EQ(0.25f, loaded->GetProgress());
    EXPECT_EQ(CityTime(1930, 0.5f, 600.0f), loaded->GetPartTime());
    EXPECT_EQ(1.25f, loaded->GetSite()->frame);
    EXPECT_EQ(200, loaded->GetNextPartCost());
    vux::RefCounterPtr<vux::XmlNode> again = NewDocument("DecadeBuilding");
    loaded->Save(*again);
    EXPECT_EQ(PrintXml(*node), PrintXml(*again));

    // The test map has no site for decade 1, so loading this state must throw.
    vux::RefCounterPtr<vux::XmlNode> orphan = ParseXml(
        "<DecadeBuilding><DecadeIndex>1</DecadeIndex><PartIndex>0</PartIndex><Progress>0</Progress>"
        "<PartTime><Year>-1</Year><YearProgress>0</YearProgress><YearDuration>1</YearDuration></PartTime>"
        "</DecadeBuilding>");
    EXPECT_EQ(L"There is no decade building for decade: 1", vux::test::ThrownMessage([&] { loaded->Load(*orphan); }));
}

// A saved part index outside 0..1000 is damage: the loaded state is refused
// instead of overflowing the part arithmetic.
TEST_F(DecadeBuildingTest, SavedPartIndexOutOfRangeIsRefused) {
    vux::RefCounterPtr<DecadeBuilding> tower = Create(2);
    vux::RefCounterPtr<vux::XmlNode> node = NewDocument("DecadeBuilding");
    tower->Save(*node);
    // Both out-of-range neighbours of the limits (-1 and 1001) and both int extremes must be
    // refused, each with the offending value in the message.
    for (const int index : {-1, 1001, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        vux::WriteXmlValue<int>(*node, L"PartIndex", index);
        vux::RefCounterPtr<DecadeBuilding> loaded(new DecadeBuilding(city.Get()));
        const std::wstring message = vux::test::ThrownMessage([&] { loaded->Load(*node); });
        EXPECT_NE(message.find(L"PartIndex\": " + std::to_wstring(index) + L" is not within 0..1000."),
                  std::wstring::npos)
            << vux::WideToUtf8(message);
    }
    // 1000 is the upper limit and still loads.
    vux::WriteXmlValue<int>(*node, L"PartIndex", 1000);
    vux::RefCounterPtr<DecadeBuilding> loaded(new DecadeBuilding(city.Get()));
    loaded->Load(*node);
    EXPECT_EQ(1000, loaded->GetPartIndex());
}

} // namespace
} // namespace CityCore::test
