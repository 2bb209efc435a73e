// The simulation's placement rules on the Varno map.

#include <gtest/gtest.h>

#include "core/Conversions.h"
#include "model/buildings/Building.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/play/PlayCity.h"
#include "model/testing/DefaultContentFixture.h"
#include "model/testing/simulation/PlacementOracle.h"

namespace CityCore {
namespace {

class PlacementOracleTest : public test::DefaultContentFixture {
protected:
    vux::RefCounterPtr<BuildingInfo> Type(const wchar_t* name) { return BuildingInfoFactory::Instance().GetInfo(name); }
};

// Varno cells: i = u - 16, j = v + 16 in the layout's own coordinates.
IntPair Local(int u, int v) { return {u - 16, v + 16}; }

TEST_F(PlacementOracleTest, GroundAndBuildingsDecideWhereATypeFits) {
    auto city = MakeTestCity();
    sim::PlacementOracle oracle(*city);
    oracle.ReadGround(1);

    const struct {
        const wchar_t* type;
        IntPair cell;
        bool free;
    } cases[] = {
        {L"L_Cabin", Local(1, 1), true},                                              // the corner of a block
        {L"L_Cabin", Local(7, 1), false},                                             // reaches the street at u = 8
        {L"L_Cabin", Local(0, 1), false},                                             // on a street
        {L"L_Cabin", Local(9, 13), false},                                            // the first landmark site
        {L"L_Cabin", Local(1, 7), false},                                             // a grove keeps a later site free
        {L"L_Cabin", Local(3, 25), false},                                            // beach
        {L"R_Beachchairs", Local(3, 25), true},                                       // beach-only type on the beach
        {L"R_Beachchairs", Local(3, 1), false},                                       // ... and not on land
        {L"S_IceCream", Local(5, 25), true},                                          // land and beach
        {L"S_IceCream", Local(5, 1), true},     {L"S_IceCream", Local(3, 29), false}, // the sea
        {L"L_Hotel", Local(25, 19), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oracle.IsFree(*Type(c.type), c.cell), c.free)
            << vux::WideToUtf8(c.type) << " at " << c.cell.first << "," << c.cell.second;

    city->GetCityModel()->AddBuilding(Type(L"L_Guesthouse"), Local(2, 2));
    EXPECT_FALSE(oracle.IsFree(*Type(L"L_Cabin"), Local(1, 1)));
    EXPECT_TRUE(oracle.IsFree(*Type(L"L_Cabin"), Local(5, 2)));
    EXPECT_EQ(oracle.DistanceToNearest(*Type(L"L_Cabin"), Local(5, 2), {L"L_Guesthouse"}), 0);
    EXPECT_EQ(oracle.DistanceToNearest(*Type(L"L_Cabin"), Local(6, 2), {L"L_Guesthouse"}), 1);

    // Plots by a street come first, so the character can reach the work spot.
    const auto plots = oracle.FreePlots(*Type(L"L_Resort"));
    ASSERT_FALSE(plots.empty());
    EXPECT_EQ(oracle.GetKind({plots.front().first, plots.front().second - 1}), sim::CellKind::Street);
}

TEST_F(PlacementOracleTest, TheSecondDecadeOpensItsStreetAndItsSite) {
    auto city = MakeTestCity();
    sim::PlacementOracle oracle(*city);
    oracle.ReadGround(1);
    EXPECT_EQ(oracle.GetKind(Local(20, 0)), sim::CellKind::Plants);
    EXPECT_EQ(oracle.GetKind(Local(17, 7)), sim::CellKind::Plants);
    oracle.ReadGround(2);
    EXPECT_EQ(oracle.GetKind(Local(20, 0)), sim::CellKind::Street);
    EXPECT_EQ(oracle.GetKind(Local(17, 7)), sim::CellKind::Landmark);
}

TEST_F(PlacementOracleTest, UnderTheCityScreensRuleTheStreetFrontIsTheGround) {
    auto city = MakeTestCity();
    sim::PlacementOracle oracle(*city);
    oracle.ReadGround(1);
    const BuildingInfo& cabin = *Type(L"L_Cabin");
    const BuildingInfo& hotel = *Type(L"L_Hotel");
    EXPECT_EQ(oracle.GroundCost(hotel), 16);
    EXPECT_TRUE(oracle.IsFree(cabin, Local(1, 3)));

    // Only the row along the street takes buildings: a plot uses up the street front it covers.
    oracle.SetStreetInFrontRequired(true);
    EXPECT_EQ(oracle.GroundCost(hotel), 4);
    EXPECT_EQ(oracle.GroundCost(cabin), 2);
    EXPECT_TRUE(oracle.IsFree(cabin, Local(1, 1)));
    EXPECT_FALSE(oracle.IsFree(cabin, Local(1, 3)));

    // A building away from the street leaves no plot behind it that the screen would take.
    const vux::RefCounterPtr<Building> back = city->GetCityModel()->AddBuilding(Type(L"L_Cabin"), Local(1, 3));
    ASSERT_TRUE(back);
    EXPECT_FALSE(oracle.FitsAfterRemoving(cabin, *back));
    oracle.SetStreetInFrontRequired(false);
    EXPECT_TRUE(oracle.FitsAfterRemoving(cabin, *back));
    oracle.SetStreetInFrontRequired(true);

    // A plot the player cannot reach is offered no more, and its reservation ends.
    oracle.Reserve(vux::RectI(Local(1, 1).first, Local(1, 1).second, Local(3, 1).first, Local(3, 3).second), &cabin);
    oracle.ExcludePlot(cabin, Local(1, 1));
    EXPECT_FALSE(oracle.IsFree(cabin, Local(1, 1)));
    for (const IntPair& plot : oracle.FreePlots(cabin)) EXPECT_NE(plot, Local(1, 1));
    EXPECT_TRUE(oracle.GetReserved().IsEmpty());
    EXPECT_TRUE(oracle.IsFree(*Type(L"S_IceCream"), Local(1, 1))) << "another type may still stand there";
}

} // namespace
} // namespace CityCore
