// The build marker's drawer: free and blocked tiles, the ghost, the to-do ring and the tint of condition buildings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "game/cityview/BuildMarkerDrawer.h"
#include "game/cityview/testing/CityViewFixture.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"

namespace Tidewell {
namespace {

// Three templates on pictures of their own; the anchors differ so that a tile
// anchored by another's keys shows up in its position.
std::string MarkerLayout(const std::string& enabledExtra = "", const std::string& colors = "") {
    // `colors` is inserted inside <BuildMarker> before the templates, and `enabledExtra` inside
    // the Enabled template. The three anchors (32, 16), (30, 14) and (28, 12) let a test tell from
    // a position which template placed a tile.
    return R"(<City><BuildMarker>)" + colors + R"(<TImage>
            <Enabled><Source>gfx/marker_on</Source><AnchorX>32</AnchorX><AnchorY>16</AnchorY>)" +
           enabledExtra + R"(</Enabled>
            <Disabled><Source>gfx/marker_off</Source><AnchorX>30</AnchorX><AnchorY>14</AnchorY></Disabled>
            <Nearby><Source>gfx/marker_near</Source><AnchorX>28</AnchorX><AnchorY>12</AnchorY></Nearby>
        </TImage></BuildMarker><OverlayObjects/><Sounds/></City>)";
}

// Textures are named by their file.
constexpr const wchar_t* kEnabled = L"marker_on.png";
constexpr const wchar_t* kDisabled = L"marker_off.png";
constexpr const wchar_t* kNearby = L"marker_near.png";
// The ghost is the cottage's construction picture from the fixture data.
constexpr const wchar_t* kGhost = L"cottage_build.png";

class BuildMarkerDrawerTest : public test::CityViewTest {
protected:
    // The three marker pictures are written before the layout that names them.
    BuildMarkerDrawerTest() {
        for (const char* picture : {"gfx/marker_on", "gfx/marker_off", "gfx/marker_near"})
            m_program.Write(std::string("data/Resources/") + picture + ".png",
                            vux::test::EncodePng(*vux::test::MakePatternImage(64, 32, vux::PixelRGBA)));
        WriteCityLayout(MarkerLayout());
    }

    static vux::RefCounterPtr<CityCore::BuildingInfo> Type(const std::wstring& id) {
        return CityCore::BuildingInfoFactory::Instance().GetInfo(id);
    }

    // The drawer works on the fixture's shared drawers context; the cottage has a 2 × 2 footprint,
    // so it draws four tiles.
    vux::RefCounterPtr<BuildMarkerDrawer> MakeDrawer(bool showNearbyArea, const std::wstring& type = L"cottage") {
        return vux::RefCounterPtr<BuildMarkerDrawer>(
            new BuildMarkerDrawer(&DrawersContext(), *Type(type), showNearbyArea));
    }

    // The drawn top-left of a tile of the cell, anchored by (ax, ay).
    vux::Vec2F TileTopLeft(int column, int row, float ax, float ay) {
        // The grid gives the cell's corner point, and the template's anchor is subtracted from it.
        const CityCore::MapPoint corner = City().GetGroundMap()->GetGrid().CellToPoint(column, row);
        return vux::Vec2F(corner.x - ax, corner.y - ay);
    }

    // Sorted, so comparisons do not depend on draw order.
    static std::vector<std::pair<float, float>> Positions(const std::vector<vux::test::SpriteDraw>& draws) {
        std::vector<std::pair<float, float>> positions;
        for (const vux::test::SpriteDraw& draw : draws) positions.emplace_back(draw.Position.x, draw.Position.y);
        std::sort(positions.begin(), positions.end());
        return positions;
    }
};

TEST_F(BuildMarkerDrawerTest, OneBlockedCellTurnsEveryTileDisabledAndHidesTheGhost) {
    vux::RefCounterPtr<BuildMarkerDrawer> drawer = MakeDrawer(false);
    drawer->SetCell({3, 2});
    EXPECT_EQ(drawer->GetDrawStamp(), vux::DrawStamp::NeverDrawn());

    // Whether to free or block, the cell (i, j) within the footprint, and the expected blocked
    // state after the step.
    struct Step {
        bool free;
        int i;
        int j;
        bool blocked;
    };
    // Blocking a cell twice counts it once; freeing it once frees the marker.
    const Step steps[] = {
        {true, 0, 0, false}, {false, 1, 0, true}, {false, 1, 0, true},  {false, 0, 1, true},
        {true, 1, 0, true},  {true, 0, 1, false}, {false, 2, 0, false}, // outside the footprint: ignored
    };
    // Trace: freeing (0, 0) leaves the marker free; blocking (1, 0), twice, blocks it; blocking
    // (0, 1) too; freeing (1, 0) still leaves (0, 1) blocked; freeing (0, 1) frees the marker; (2,
    // 0) lies outside the 2 × 2 footprint and changes nothing.
    for (const Step& step : steps) {
        drawer->SetCellFree(step.free, step.i, step.j);
        SCOPED_TRACE(testing::Message() << step.free << " " << step.i << "," << step.j);
        EXPECT_EQ(drawer->IsBlocked(), step.blocked);
        vux::test::SpriteDrawRecorder recorder;
        drawer->Draw();
        // All four footprint tiles switch template together, and the single ghost is drawn only
        // while nothing is blocked.
        EXPECT_EQ(recorder.CountOf(kEnabled), step.blocked ? 0u : 4u);
        EXPECT_EQ(recorder.CountOf(kDisabled), step.blocked ? 4u : 0u);
        EXPECT_EQ(recorder.CountOf(kGhost), step.blocked ? 0u : 1u);
        EXPECT_EQ(recorder.CountOf(kNearby), 0u);
        // The stamp is taken before the first tile, in the same frame and pass.
        ASSERT_FALSE(recorder.Draws().empty());
        EXPECT_LT(drawer->GetDrawStamp(), recorder.Draws().front().Stamp);
        EXPECT_EQ(drawer->GetDrawStamp().Frame, recorder.Draws().front().Stamp.Frame);
    }
}

TEST_F(BuildMarkerDrawerTest, TilesSitOnTheirCellCornersAndTheGhostOnTheFootprintsCorner) {
    vux::RefCounterPtr<BuildMarkerDrawer> drawer = MakeDrawer(false);
    // At (3, 2) the footprint covers columns 3–4 and rows 2–3.
    drawer->SetCell({3, 2});
    std::vector<std::pair<float, float>> expected;
    for (const auto& [i, j] : {std::pair{3, 2}, std::pair{4, 2}, std::pair{3, 3}, std::pair{4, 3}}) {
        const vux::Vec2F topLeft = TileTopLeft(i, j, 32.0f, 16.0f);
        expected.emplace_back(topLeft.x, topLeft.y);
    }
    std::sort(expected.begin(), expected.end());

    vux::test::SpriteDrawRecorder recorder;
    drawer->Draw();
    EXPECT_EQ(Positions(recorder.DrawsOf(kEnabled)), expected);
    const std::vector<vux::test::SpriteDraw> ghost = recorder.DrawsOf(kGhost);
    ASSERT_EQ(ghost.size(), 1u);
    // The cottage is anchored at (4, 5) and drawn half transparent.
    const vux::Vec2F ghostTopLeft = TileTopLeft(3, 2, 4.0f, 5.0f);
    EXPECT_EQ(ghost[0].Position.x, ghostTopLeft.x);
    EXPECT_EQ(ghost[0].Position.y, ghostTopLeft.y);
    EXPECT_FLOAT_EQ(ghost[0].Alpha, 0.5f);

    // The disabled tiles follow the cell too, with their own anchor.
    drawer->SetCell({0, 0});
    drawer->SetCellFree(false, 0, 0);
    expected.clear();
    for (const auto& [i, j] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        const vux::Vec2F topLeft = TileTopLeft(i, j, 30.0f, 14.0f);
        expected.emplace_back(topLeft.x, topLeft.y);
    }
    std::sort(expected.begin(), expected.end());
    recorder.Clear();
    drawer->Draw();
    EXPECT_EQ(Positions(recorder.DrawsOf(kDisabled)), expected);
}

// A layout that disables the "Enabled" template must not hide a blocked cell.
TEST_F(BuildMarkerDrawerTest, BlockingDoesNotDependOnTheLayoutsEnabledFlag) {
    // The extra element goes inside the Enabled template itself.
    WriteCityLayout(MarkerLayout("<Enabled>false</Enabled>"));
    vux::RefCounterPtr<BuildMarkerDrawer> drawer = MakeDrawer(false);
    EXPECT_FALSE(drawer->IsBlocked());
    drawer->SetCellFree(false, 1, 1);
    EXPECT_TRUE(drawer->IsBlocked());
    EXPECT_FALSE(drawer->IsCellFree(1, 1));
    EXPECT_TRUE(drawer->IsCellFree(0, 0));
    drawer->SetCellFree(true, 1, 1);
    EXPECT_FALSE(drawer->IsBlocked());
    vux::test::SpriteDrawRecorder recorder;
    drawer->Draw();
    EXPECT_EQ(recorder.CountOf(kEnabled), 4u);
    EXPECT_EQ(recorder.CountOf(kGhost), 1u);
}

TEST_F(BuildMarkerDrawerTest, TheRingOfATwoByTwoHas96TilesOnTheCellsAroundIt) {
    vux::RefCounterPtr<BuildMarkerDrawer> drawer = MakeDrawer(true);
    // A distance of 4 around a 2 × 2 footprint gives a 10 × 10 square less its 4 footprint cells:
    // 96. The kiosk's expected 9 × 9 − 1 below fits a one-cell footprint.
    ASSERT_EQ(drawer->GetNearbyDistance(), 4);
    EXPECT_EQ(drawer->GetNearbyTileCount(), 96);
    drawer->SetCell({10, 12});

    std::vector<std::pair<float, float>> expected;
    // Rows 8–17 and columns 6–15 are the footprint at (10, 12) widened by 4 on each side; the
    // footprint's own cells are skipped.
    for (int row = 8; row < 18; ++row) {
        for (int column = 6; column < 16; ++column) {
            if (column >= 10 && column < 12 && row >= 12 && row < 14) continue;
            const vux::Vec2F topLeft = TileTopLeft(column, row, 28.0f, 12.0f);
            expected.emplace_back(topLeft.x, topLeft.y);
        }
    }
    std::sort(expected.begin(), expected.end());

    vux::test::SpriteDrawRecorder recorder;
    drawer->Draw();
    EXPECT_EQ(Positions(recorder.DrawsOf(kNearby)), expected);
    // The ring stays while the footprint is blocked; only the ghost goes.
    drawer->SetCellFree(false, 0, 0);
    recorder.Clear();
    drawer->Draw();
    EXPECT_EQ(recorder.CountOf(kNearby), 96u);
    EXPECT_EQ(recorder.CountOf(kGhost), 0u);

    EXPECT_EQ(MakeDrawer(true, L"kiosk")->GetNearbyTileCount(), 9 * 9 - 1);
    // Without the ring the count is 0.
    EXPECT_EQ(MakeDrawer(false)->GetNearbyTileCount(), 0);
}

TEST_F(BuildMarkerDrawerTest, NearbyBuildingsTurnGreenFarawayRedAndWhiteAgainWhenTheMarkerGoes) {
    // A green of the layout; the red stays the default.
    WriteCityLayout(MarkerLayout("", "<NearbyGreenColor>10C020FF</NearbyGreenColor>"));
    const vux::Color green(0x10, 0xC0, 0x20, 0xFF);
    const vux::Color red(255, 0, 0, 255);
    const vux::Color white = BuildMarkerDrawer::kUntinted;
    CityCore::CityModel& model = *City().GetCityModel();
    // The four buildings are spread along row 0 at columns 0, 5, 8 and 12.
    const vux::RefCounterPtr<CityCore::Building> nearOnly = model.AddBuilding(Type(L"cottage"), {0, 0});
    const vux::RefCounterPtr<CityCore::Building> farOnly = model.AddBuilding(Type(L"kiosk"), {5, 0});
    const vux::RefCounterPtr<CityCore::Building> both = model.AddBuilding(Type(L"cottage"), {8, 0});
    const vux::RefCounterPtr<CityCore::Building> neither = model.AddBuilding(Type(L"kiosk"), {12, 0});

    vux::RefCounterPtr<BuildMarkerDrawer> drawer = MakeDrawer(true);
    EXPECT_EQ(drawer->GetNearbyGreenColor(), green);
    EXPECT_EQ(drawer->GetNearbyRedColor(), red);
    // The first list is tinted green and the second red; `both` is in both lists and ends up red.
    drawer->SetConditionBuildings({nearOnly, both}, {farOnly, both});
    EXPECT_EQ(nearOnly->GetTint(), green);
    EXPECT_EQ(farOnly->GetTint(), red);
    EXPECT_EQ(both->GetTint(), red) << "FARAWAY is applied last";
    EXPECT_EQ(neither->GetTint(), white);

    // New lists: the old ones are untinted first.
    drawer->SetConditionBuildings({farOnly}, {});
    EXPECT_EQ(nearOnly->GetTint(), white);
    EXPECT_EQ(both->GetTint(), white);
    EXPECT_EQ(farOnly->GetTint(), green);
    // A move keeps the tint.
    drawer->SetCell({4, 4});
    EXPECT_EQ(farOnly->GetTint(), green);

    // Destroying the drawer returns every building it tinted to white.
    drawer->SetConditionBuildings({nearOnly}, {both});
    drawer = nullptr;
    for (const auto& building : {nearOnly, farOnly, both, neither}) EXPECT_EQ(building->GetTint(), white);
}

TEST_F(BuildMarkerDrawerTest, SetColorTintsTheTilesAndTheGhost) {
    vux::RefCounterPtr<BuildMarkerDrawer> drawer = MakeDrawer(true);
    const vux::Color planned(120, 140, 160, 200);
    drawer->SetColor(planned);
    vux::test::SpriteDrawRecorder recorder;
    drawer->Draw();
    // Four footprint tiles, 96 ring tiles and one ghost; only red, green and blue are compared,
    // because the ghost's alpha differs.
    ASSERT_EQ(recorder.Count(), 4u + 96u + 1u);
    for (const vux::test::SpriteDraw& draw : recorder.Draws()) {
        EXPECT_EQ(draw.Tint.r, planned.r);
        EXPECT_EQ(draw.Tint.g, planned.g);
        EXPECT_EQ(draw.Tint.b, planned.b);
    }
    // The ghost keeps its half transparency under the colour.
    EXPECT_FLOAT_EQ(recorder.DrawsOf(kGhost).at(0).Alpha, 0.5f);
}

TEST_F(BuildMarkerDrawerTest, AMissingTemplateIsADataErrorNamingIt) {
    for (const char* missing : {"Enabled", "Disabled", "Nearby"}) {
        std::string layout = MarkerLayout();
        const std::string open = std::string("<") + missing + ">";
        const std::string close = std::string("</") + missing + ">";
        const std::size_t from = layout.find(open);
        // Cuts from the template's opening tag through the end of its closing tag, removing the
        // whole template.
        layout.erase(from, layout.find(close) + close.size() - from);
        WriteCityLayout(layout);
        SCOPED_TRACE(missing);
        // A context of its own reads the layout anew.
        const vux::RefCounterPtr<PlayCityContext> context(
            new PlayCityContext(&CityScreen(), &Manager(), &City(), vux::LoadProgress()));
        try {
            // Without the ring too: every template is required.
            const vux::RefCounterPtr<BuildMarkerDrawer> drawer(
                new BuildMarkerDrawer(context.Get(), *Type(L"cottage"), false));
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "no error";
        } catch (const vux::Exception& error) {
            // The message must contain the missing template's name.
            EXPECT_NE(error.GetMessage().find(vux::Utf8ToWide(missing)), std::wstring::npos);
        }
    }
}

} // namespace
} // namespace Tidewell
