// Tests of the level statistics: building and service counts, reset, saving, and expert bonus points
#include <gtest/gtest.h>

#include "core/testing/DataFixture.h"
#include "model/base/EnumNames.h"
#include "model/city/ExpertBonus.h"
#include "model/play/PlayCity.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

// Fixture that builds a fresh city for each test; Model() and Statistics() both read from that one
// city, so the buildings and clicks driven through the model are the events the statistics are
// expected to count.
class CityStatisticsTest : public CityModelTest {
protected:
    void SetUp() override {
        CityModelTest::SetUp();
        // The base SetUp runs first, so the city is made from whatever data the base fixture
        // prepared.
        city = MakeTestCity();
    }

    CityModel& Model() { return *city->GetCityModel(); }
    CityStatistics& Statistics() { return *city->GetStatistics(); }

    vux::RefCounterPtr<PlayCity> city;
};

// Expected totals: hut and cafe finished give 2 builds. The inn, removed at half progress, gives 1
// demolish under "inn" and no build. Upgrading the hut gives 1 upgrade, booked under "lodge" and
// not under "hut", whose build still counts. Finishing and painting the lodge leaves all three
// totals as they are.
TEST_F(CityStatisticsTest, BuildingCountsFollowTheModel) {
    vux::RefCounterPtr<Building> hut = AddFinished(Model(), L"hut");
    AddFinished(Model(), L"cafe");
    vux::RefCounterPtr<Building> cancelled = Model().AddBuilding(Info(L"inn"), {9, 9});
    cancelled->GetBuildState().SetProgress(0.5f, CityTime());
    Model().RemoveBuilding(cancelled.Get());
    vux::RefCounterPtr<Building> lodge = Model().UpgradeBuilding(hut.Get(), Info(L"lodge"));
    lodge->GetBuildState().SetProgress(1.0f, CityTime());
    lodge->GetPaintState().PaintAtOnce(ColorRed, CityTime());

    const BuildingStatistics& total = Statistics().GetBuildings();
    EXPECT_EQ(2, total.BuildCount);
    EXPECT_EQ(1, total.UpgradeCount);
    EXPECT_EQ(1, total.DemlishCount) << "a cancelled build counts as removed; an upgrade does not";
    const CityStatistics::DetailMap& detail = Statistics().GetDetail();
    // The assertion expects the detail map to yield its keys in name order, with one entry for
    // every type touched: built, removed, or the target of an upgrade.
    ASSERT_EQ((std::vector<std::wstring>{L"cafe", L"hut", L"inn", L"lodge"}), [&] {
        std::vector<std::wstring> keys;
        for (const auto& entry : detail) keys.push_back(entry.first);
        return keys;
    }());
    EXPECT_EQ(1, detail.at(L"inn").DemlishCount);
    EXPECT_EQ(0, detail.at(L"inn").BuildCount);
    EXPECT_EQ(1, detail.at(L"lodge").UpgradeCount);
    EXPECT_EQ(1, detail.at(L"hut").BuildCount);
}

TEST_F(CityStatisticsTest, ServiceCountsAndReactionTime) {
    // Worked case: the hut waits 12 s, the clean is accepted after 6 s, and that 6 becomes the
    // reaction time. Advancing the running service by 10 s must not add a request.
    vux::RefCounterPtr<Building> hut = AddFinished(Model(), L"hut"); // wait time 12 s
    hut->GetClickState().Request(ClickClean);
    Model().GetBuildings()->AdvanceOverdue(6.0f);
    hut->GetClickState().Accept();
    hut->GetClickState().Advance(10.0f, CityTime());
    // A pointer to the live record, so the later expectations see counts that changed after this
    // line.
    const ClickManagmentStatistics* clicks = &Statistics().GetClickManagement();
    EXPECT_EQ(1, clicks->HappenedCount) << "the end of a service is no new request";
    EXPECT_EQ(1, clicks->AcceptedCount);
    EXPECT_EQ(0, clicks->OverdueCount);
    EXPECT_DOUBLE_EQ(6.0, clicks->TotalReactionTime) << "half the waiting time";

    hut->GetClickState().Request(ClickRepair);
    // Together these two 18 s steps make 36 s of waiting. The first step is already past the 12 s
    // wait; the second must not count the overdue a second time.
    Model().GetBuildings()->AdvanceOverdue(18.0f);
    Model().GetBuildings()->AdvanceOverdue(18.0f);
    EXPECT_EQ(2, clicks->HappenedCount) << "the overdue change alone does not count a request";
    EXPECT_EQ(1, clicks->OverdueCount);
    hut->GetClickState().Accept();
    // Accepting the repair adds its full 36 s of waiting to the 6 s from the clean.
    EXPECT_DOUBLE_EQ(6.0 + 36.0, clicks->TotalReactionTime);
}

TEST_F(CityStatisticsTest, ResetAndSaveLoad) {
    AddFinished(Model(), L"hut");
    vux::RefCounterPtr<vux::XmlNode> saved = NewDocument("Statistics");
    // The saved text must hold the zero demolish count, the ClickManagment section and the hut
    // nested directly in DetailBuildings, at the printer's eight-space indent.
    Statistics().Save(*saved);
    const std::string text = PrintXml(*saved);
    EXPECT_NE(std::string::npos, text.find("<DemlishCount>0</DemlishCount>"));
    EXPECT_NE(std::string::npos, text.find("<ClickManagment>"));
    EXPECT_NE(std::string::npos, text.find("<DetailBuildings>\n        <hut>"));

    // Reset zeroes the totals and empties the detail. An empty detail still saves, as a
    // self-closing DetailBuildings element.
    Statistics().Reset();
    EXPECT_EQ(0, Statistics().GetBuildings().BuildCount);
    EXPECT_TRUE(Statistics().GetDetail().empty());
    vux::RefCounterPtr<vux::XmlNode> empty = NewDocument("Statistics");
    Statistics().Save(*empty);
    EXPECT_NE(std::string::npos, PrintXml(*empty).find("<DetailBuildings />"));

    // Loading the first save restores the counts, and saving again must reproduce the first text
    // exactly.
    Statistics().Load(*saved);
    EXPECT_EQ(1, Statistics().GetBuildings().BuildCount);
    EXPECT_EQ(1, Statistics().GetDetail().at(L"hut").BuildCount);
    vux::RefCounterPtr<vux::XmlNode> again = NewDocument("Statistics");
    Statistics().Save(*again);
    EXPECT_EQ(text, PrintXml(*again));

    // This document has every total but no DetailBuildings child, so Load must throw an error that
    // names that child.
    vux::RefCounterPtr<vux::XmlNode> broken = ParseXml(
        "<Statistics><Buildings><BuildCount>1</BuildCount><UpgradeCount>0</UpgradeCount>"
        "<DemlishCount>0</DemlishCount></Buildings><ClickManagment><HappenedCount>0</HappenedCount>"
        "<AcceptedCount>0</AcceptedCount><OverdueCount>0</OverdueCount><TotalReactionTime>0</TotalReactionTime>"
        "</ClickManagment></Statistics>");
    EXPECT_EQ(L"XML node error: Statistics. Missing or invalid child: DetailBuildings",
              vux::test::ThrownMessage([&] { Statistics().Load(*broken); }));
    EXPECT_EQ(1, Statistics().GetDetail().size()) << "a failed load keeps the counts";
}

// Statistics built on a model register as its event sink and hold one reference to it. Both must
// be released when the statistics object itself is released.
TEST_F(CityStatisticsTest, StatisticsLetGoOfTheModel) {
    vux::RefCounterPtr<CityModel> model = NewModel();
    const int references = model->GetRefCount();
    const CityModelEventSink* gone = nullptr;
    {
        vux::RefCounterPtr<CityStatistics> statistics(new CityStatistics(nullptr, model));
        // Only the address is kept. After the scope ends it is passed to HasEventSink and is never
        // dereferenced.
        gone = statistics.Get();
        EXPECT_TRUE(model->HasEventSink(statistics.Get()));
        EXPECT_EQ(model->GetRefCount(), references + 1);
    }
    EXPECT_FALSE(model->HasEventSink(gone));
    EXPECT_EQ(model->GetRefCount(), references);
    // Events after it went reach nobody; the sanitizers would catch a call into the dead statistics.
    AddFinished(*model, L"hut");
    EXPECT_EQ(model->GetBuildings()->GetCount(), 1);
}

// Points start at 0, and two AddPoint calls round-trip through Save and Load into a separate
// ExpertBonus. Loading an element without ExpertBonusPoints must throw.
TEST_F(CityStatisticsTest, ExpertBonusPoints) {
    ExpertBonus& bonus = *city->GetExpertBonus();
    EXPECT_EQ(0, bonus.GetPoints());
    bonus.AddPoint();
    bonus.AddPoint();
    vux::RefCounterPtr<vux::XmlNode> node = NewDocument("ExpertBonus");
    bonus.Save(*node);
    ExpertBonus loaded;
    loaded.Load(*node);
    EXPECT_EQ(2, loaded.GetPoints());
    vux::RefCounterPtr<vux::XmlNode> missing = ParseXml("<ExpertBonus/>");
    EXPECT_EQ(L"XML node error: ExpertBonus. Missing or invalid child: ExpertBonusPoints",
              vux::test::ThrownMessage([&] { loaded.Load(*missing); }));
}

} // namespace
} // namespace CityCore::test
