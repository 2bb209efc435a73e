// Tests of saving the city model: identical round trips, recomputed totals, old saves and bad elements
#include <gtest/gtest.h>

#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "model/base/EnumNames.h"
#include "model/testing/BuildingEventRecorder.h"
#include "model/testing/CityModelTest.h"

namespace CityCore::test {
namespace {

class CityModelSaveTest : public CityModelTest {
protected:
    // Serialises the model into a new document and prints it, so two models can be compared as
    // text.
    std::string Saved(CityModel& model) {
        vux::RefCounterPtr<vux::XmlNode> node = NewDocument("CityModel");
        model.Save(*node);
        return PrintXml(*node);
    }

    // Four finished buildings and one villa left a quarter built. Saving therefore covers
    // lodgings, a recreation, leisures and an unfinished building.
    vux::RefCounterPtr<CityModel> FilledModel() {
        vux::RefCounterPtr<CityModel> model = NewModel();
        AddFinished(*model, L"hut", {0, 0});
        AddFinished(*model, L"park", {3, 0});
        AddFinished(*model, L"cafe", {5, 0});
        AddFinished(*model, L"cinema", {6, 0});
        model->AddBuilding(Info(L"villa"), {7, 0})->GetBuildState().SetProgress(0.25f, CityTime());
        return model;
    }
};

// Loading must reproduce the same text and the same totals. It fires only ModelLoaded, and the
// saved totals agree with the buildings, so no redistribution is logged. The five buildings split
// into two lodgings (hut and villa), one recreation (park) and two leisures (cafe and cinema).
TEST_F(CityModelSaveTest, SaveLoadSaveIsIdentical) {
    vux::RefCounterPtr<CityModel> model = FilledModel();
    EXPECT_TRUE(model->IsLeisureRandomMode()) << "a new model balances at random";
    const std::string first = Saved(*model);

    vux::RefCounterPtr<CityModel> loaded = NewModel();
    CityModelEventRecorder recorder;
    loaded->AddEventSink(&recorder);
    vux::test::LogRecorder log;
    loaded->Load(*ParseXml(first));
    EXPECT_EQ((std::vector<std::string>{"ModelLoaded"}), recorder.events) << "loading fires nothing else";
    for (const std::string& line : log.Lines())
        EXPECT_EQ(std::string::npos, line.find("Guests redistributed.")) << "saved totals agree";
    EXPECT_EQ(first, Saved(*loaded));
    EXPECT_EQ(5, loaded->GetBuildings()->GetCount());
    EXPECT_EQ(2, loaded->GetLodgings()->GetCount());
    EXPECT_EQ(1, loaded->GetRecreations()->GetCount());
    EXPECT_EQ(2, loaded->GetLeisures()->GetCount());
    EXPECT_EQ(model->GetCityInfo(), loaded->GetCityInfo());

    // The loaded buildings are heard.
    recorder.Take();
    // Aging a loaded building reaches the model's sinks, so loading wired each building to the
    // model.
    loaded->GetBuildings()->GetItems()[0]->GetAgingState().Update(3);
    EXPECT_FALSE(recorder.Take().empty());
}

// The saved guest count is replaced by 999. On load, the totals are recomputed from the buildings:
// the hut's 20 beds give 20 guests. The change is logged, but no TotalsChanged event is fired.
TEST_F(CityModelSaveTest, LoadRecomputesTheTotalsWithoutAnEvent) {
    vux::RefCounterPtr<CityModel> model = FilledModel();
    std::string text = Saved(*model);
    const std::string from = "<GuestCount>" + std::to_string(model->GetCityInfo().GuestCount) +
                             "</GuestCount>\n"
                             "        <Capacity>";
    // The search text depends on PrintXml's line break and indentation between GuestCount and
    // Capacity.
    ASSERT_NE(std::string::npos, text.find(from));
    text.replace(text.find(from), from.size(), "<GuestCount>999</GuestCount>\n        <Capacity>");

    vux::RefCounterPtr<CityModel> loaded = NewModel();
    CityModelEventRecorder recorder;
    loaded->AddEventSink(&recorder);
    vux::test::LogRecorder log;
    loaded->Load(*ParseXml(text));
    EXPECT_EQ(model->GetCityInfo(), loaded->GetCityInfo());
    EXPECT_EQ((std::vector<std::string>{"ModelLoaded"}), recorder.events);
    bool logged = false;
    for (const std::string& line : log.Lines())
        logged = logged || line.find("(Info) Guests redistributed. GuestCount: 20 Capacity: 20") == 0;
    EXPECT_TRUE(logged);
}

// Children of Buildings that the loader does not take as buildings are skipped. The random-mode
// flag is absent here, so it loads as off. Buildings and CityInfo are both required, and a missing
// one throws a node error naming it.
TEST_F(CityModelSaveTest, OldSavesAndBadElements) {
    const std::string info =
        "<CityInfo><GuestCount>0</GuestCount><Capacity>0</Capacity>"
        "<RelaxCapacity>0</RelaxCapacity><Attractivity>0</Attractivity><Profit>0</Profit>"
        "</CityInfo>";
    vux::RefCounterPtr<CityModel> model = NewModel();
    model->Load(*ParseXml("<CityModel><Buildings><building/><Note/></Buildings>" + info + "</CityModel>"));
    EXPECT_FALSE(model->IsLeisureRandomMode()) << "absent in old saves: off";
    EXPECT_EQ(0, model->GetBuildings()->GetCount()) << "other children are skipped";

    EXPECT_EQ(L"XML node error: CityModel. Missing or invalid child: Buildings",
              vux::test::ThrownMessage([&] { model->Load(*ParseXml("<CityModel>" + info + "</CityModel>")); }));
    EXPECT_EQ(L"XML node error: CityModel. Missing or invalid child: CityInfo",
              vux::test::ThrownMessage([&] { model->Load(*ParseXml("<CityModel><Buildings/></CityModel>")); }));
}

} // namespace
} // namespace CityCore::test
