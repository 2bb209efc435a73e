// Ground-tile drawers: layers, names and pictures from the elements, culling by picture, and following the decade view.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/LoadProgress.h"
#include "core/ProgressIndicator.h"
#include "display/graphics/Sprite.h"
#include "display/render/Texture.h"
#include "display/testing/RecordingRenderer.h"
#include "game/cityview/GroundTileDrawer.h"
#include "game/cityview/GroundTileDrawerController.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/testing/MapViewFixture.h"
#include "model/map/GroundDecadeView.h"
#include "model/map/GroundTile.h"

namespace CityCore {
namespace {

// Keeps every overall value the controller reports, in order, so that tests can check both the
// count and the values.
class ProgressJournal : public vux::ProgressIndicator {
public:
    void SetProgress(float overall) override { Values.push_back(overall); }
    std::vector<float> Values;
};

// The MapViewTest base supplies the context, the map, TileAt, ShowWorld and the game with its
// recording renderer.
class GroundTileDrawerTest : public test::MapViewTest {
protected:
    GroundTileDrawerTest() : m_mapDrawer(new MapDrawer(m_context.Get())) {}

    // A fresh journal is used for each controller. The controller adds the decade's tiles to
    // m_mapDrawer as it is built, so the drawer must be replaced first when a test wants empty
    // layers.
    GroundTileDrawerController& MakeController(int decade) {
        m_progress = new ProgressJournal;
        m_controller = new GroundTileDrawerController(m_map->GetDecadeView(decade).Get(), m_mapDrawer.Get(),
                                                      vux::LoadProgress(m_progress.Get(), ""));
        return *m_controller;
    }

    // Looks up the drawer whose predicate matches the tile. When none is found, it throws instead
    // of dereferencing a null pointer.
    GroundTileDrawer& DrawerOf(const GroundTile& tile) const {
        vux::RefCounterPtr<MapItemDrawer> found;
        m_mapDrawer->FindItemDrawer(GroundTileDrawerPredicate(&tile), found);
        if (!found) throw std::logic_error("the tile has no drawer");
        return static_cast<GroundTileDrawer&>(*found);
    }

    // Which tiles of a layer, in draw order, as "element column,row".
    std::vector<std::string> LayerTiles(MapLayer layer) const {
        std::vector<std::string> tiles;
        for (const auto& drawer : m_mapDrawer->GetLayer(layer)) {
            const GroundTile& tile = *static_cast<GroundTileDrawer&>(*drawer).GetTile();
            tiles.push_back(std::string(tile.element->name.begin(), tile.element->name.end()) + " " +
                            std::to_string(tile.X) + "," + std::to_string(tile.Y));
        }
        return tiles;
    }

    vux::RefCounterPtr<MapDrawer> m_mapDrawer;
    vux::RefCounterPtr<ProgressJournal> m_progress;
    vux::RefCounterPtr<GroundTileDrawerController> m_controller;
};

using Tiles = std::vector<std::string>;

// The quads that reached the renderer's primitive renderers.
int DrawnQuads(const vux::test::RecordingRenderer& renderer) {
    // A call reads "DrawQuads <vertices>". The count is its last word, and four vertices make a
    // quad.
    int vertices = 0;
    for (const std::string& call : renderer.Calls) {
        if (call.rfind("DrawQuads ", 0) == 0) vertices += std::stoi(call.substr(call.rfind(' ') + 1));
    }
    return vertices / 4;
}

// Example: the plot at column 3, row 8 has its cell corner at (352, 303). Its 128 × 64 picture
// starts 32 units above that corner, giving 352..480 by 271..335. It covers 2 × 2 cells.
TEST_F(GroundTileDrawerTest, TheElementGivesLayerNameBoundsAndAnAnchoredPictureAtTheCellCorner) {
    MakeController(1);
    const struct {
        int column, row;
        MapLayer layer;
        const wchar_t* name;
        vux::RectI bounds;
        // The picture's world rectangle: the cell corner at x = 32 (column + row), y = 383 + 16 (column − row), less
        // the anchor.
        vux::RectF picture;
    } cases[] = {
        {0, 0, MapLayer::Ground, L"grass", {0, 0, 1, 1}, {0, 367, 64, 399}},
        {5, 5, MapLayer::Ground, L"sand", {5, 5, 6, 6}, {320, 367, 384, 399}},
        {6, 5, MapLayer::Ground, L"sea", {6, 5, 7, 6}, {352, 383, 416, 415}},
        {2, 1, MapLayer::Streets, L"road", {2, 1, 3, 2}, {96, 383, 160, 415}},
        {9, 0, MapLayer::Streets, L"avenue", {9, 0, 10, 1}, {288, 447, 352, 543}},
        {7, 7, MapLayer::Objects, L"palm", {7, 7, 8, 8}, {448, 367, 512, 399}},
        {3, 8, MapLayer::Objects, L"plot", {3, 8, 5, 10}, {352, 271, 480, 335}},
    };
    for (const auto& c : cases) {
        GroundTileDrawer& drawer = DrawerOf(TileAt(c.column, c.row));
        EXPECT_EQ(drawer.GetLayer(), c.layer) << c.column << "," << c.row;
        std::wstring name;
        drawer.GetName(name);
        EXPECT_EQ(name, c.name);
        vux::RectI bounds;
        drawer.GetBounds(bounds);
        EXPECT_EQ(bounds, c.bounds) << c.column << "," << c.row;
        vux::RectF picture;
        drawer.GetSprite().GetScaledRect(picture, true);
        EXPECT_EQ(picture, c.picture) << c.column << "," << c.row;
    }
    EXPECT_EQ(DrawerOf(TileAt(9, 0)).GetSprite().GetTexture()->GetPriority(), 3);
    EXPECT_EQ(DrawerOf(TileAt(3, 8)).GetSprite().GetTexture()->GetFrameCount(), 3);
}

TEST_F(GroundTileDrawerTest, TheControllerAddsTheDecadesTilesAndReportsProgress) {
    MakeController(1);
    // Nine tiles belong to decade 1. Ground and streets list by name, then in the order shown.
    EXPECT_EQ(LayerTiles(MapLayer::Ground), (Tiles{"grass 0,0", "grass 11,11", "sand 5,5", "sea 6,5"}));
    EXPECT_EQ(LayerTiles(MapLayer::Streets), (Tiles{"avenue 9,0", "road 2,1", "road 8,0"}));
    // Plants sort by depth with the buildings: the plot lies further back than the palm.
    EXPECT_EQ(LayerTiles(MapLayer::Objects), (Tiles{"plot 3,8", "palm 7,7"}));
    // Ten values for nine tiles: the first is 1/9 and the last is 1.
    ASSERT_EQ(m_progress->Values.size(), 10u);
    EXPECT_FLOAT_EQ(m_progress->Values.front(), 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(m_progress->Values.back(), 1.0f);

    // A new MapDrawer, so that the decade-1 drawers do not carry over. Decade 3 holds no tiles and
    // reports only the final 1.
    m_mapDrawer = new MapDrawer(m_context.Get());
    MakeController(3);
    EXPECT_EQ(m_progress->Values, (std::vector<float>{1.0f}));
    for (int layer = 0; layer < kMapLayerCount; ++layer)
        EXPECT_TRUE(m_mapDrawer->GetLayer(static_cast<MapLayer>(layer)).empty()) << layer;
}

TEST_F(GroundTileDrawerTest, VisibleModeDrawsTheTilesWhosePictureMeetsTheViewTallStreetsIncluded) {
    MakeController(1);
    // The view covers x 0..320 and y 240..480. Grass 0,0 at y 367..399, road 2,1 at 383..415 and
    // the avenue's tall picture at 447..543 reach into it.
    ShowWorld(vux::RectF(0.0f, 240.0f, 320.0f, 480.0f));
    std::vector<vux::DrawStamp> before;
    for (const auto& tile : m_map->GetTiles()) before.push_back(DrawerOf(*tile).GetSprite().GetDrawStamp());

    auto& renderer = static_cast<vux::test::RecordingRenderer&>(*m_game->GetRenderer());
    renderer.Calls.clear();
    m_mapDrawer->Draw(MapDrawMode::Visible);
    // Recorded batches reach the Calls list only once drawing ends.
    renderer.EndDrawing();
    EXPECT_EQ(DrawnQuads(renderer), 3);

    std::vector<std::string> drawn;
    for (std::size_t index = 0; index < m_map->GetTiles().size(); ++index) {
        const GroundTile& tile = *m_map->GetTiles()[index];
        if (DrawerOf(tile).GetSprite().GetDrawStamp() != before[index])
            drawn.push_back(std::to_string(tile.X) + "," + std::to_string(tile.Y));
    }
    // Sand at 5,5 only touches the view's right edge; the road at 8,0 lies just below it.
    EXPECT_EQ(drawn, (std::vector<std::string>{"0,0", "2,1", "9,0"}));
    // The avenue's cells are off screen: only its picture reaches into the view.
    GroundTileDrawer& avenue = DrawerOf(TileAt(9, 0));
    const vux::RectI visibleCells = m_map->GetGrid().RectToCellRect(vux::RectF(0.0f, 240.0f, 320.0f, 480.0f));
    // The base class's test uses only the cells, so it misses the avenue. The drawer's own test
    // must be the one that keeps it.
    EXPECT_FALSE(avenue.MapItemDrawer::Intersects(visibleCells, vux::RectF(0.0f, 240.0f, 320.0f, 480.0f)));
    // Layer order, then name order within the streets.
    EXPECT_LT(DrawerOf(TileAt(0, 0)).GetSprite().GetDrawStamp(), avenue.GetSprite().GetDrawStamp());
    EXPECT_LT(avenue.GetSprite().GetDrawStamp(), DrawerOf(TileAt(2, 1)).GetSprite().GetDrawStamp());

    // The full pass draws every tile.
    std::vector<vux::DrawStamp> afterVisible;
    for (const auto& tile : m_map->GetTiles()) afterVisible.push_back(DrawerOf(*tile).GetSprite().GetDrawStamp());
    // A full pass ignores the view, so every draw stamp must rise.
    m_mapDrawer->Draw(MapDrawMode::Full);
    for (std::size_t index = 0; index < m_map->GetTiles().size(); ++index)
        EXPECT_GT(DrawerOf(*m_map->GetTiles()[index]).GetSprite().GetDrawStamp(), afterVisible[index]) << index;
}

TEST_F(GroundTileDrawerTest, LeavingTheDecadeRemovesExactlyThatTilesDrawerAndEnteringAddsItBack) {
    MakeController(1);
    GroundTile& road = TileAt(2, 1);
    // Decade range 2..2 moves the road out of decade 1. Only its drawer is removed, and the ground
    // and object layers keep their counts.
    road.SetDecadeRange(2, 2);
    EXPECT_EQ(LayerTiles(MapLayer::Streets), (Tiles{"avenue 9,0", "road 8,0"}));
    EXPECT_EQ(LayerTiles(MapLayer::Ground).size(), 4u);
    EXPECT_EQ(LayerTiles(MapLayer::Objects).size(), 2u);

    road.SetDecadeRange(1, 1);
    // When the road enters the view again, its drawer is appended at the end of the streets, not
    // sorted among them.
    EXPECT_EQ(LayerTiles(MapLayer::Streets), (Tiles{"avenue 9,0", "road 8,0", "road 2,1"}));
    EXPECT_TRUE(DrawerOf(road).GetTile() == &road);

    // A tile without a drawer has nothing to lose.
    m_mapDrawer = new MapDrawer(m_context.Get());
    MakeController(2);
    // The road's range is 1..1, so the decade-2 controller never made a drawer for it, and the
    // call leaves every layer as it was.
    m_controller->TileLeftView(m_controller->GetView(), &road);
    EXPECT_EQ(LayerTiles(MapLayer::Objects), (Tiles{"plot 3,8"}));
    EXPECT_TRUE(LayerTiles(MapLayer::Streets).empty());
}

TEST_F(GroundTileDrawerTest, AChangedTileMovesItsPictureAndIsSortedAgain) {
    MakeController(1);
    GroundTile& palm = TileAt(7, 7);
    palm.X = 1;
    palm.Y = 10;
    // After NotifyChanged, the objects are sorted again: the palm at 1,10 now lies further back
    // than the plot.
    palm.NotifyChanged();
    EXPECT_EQ(LayerTiles(MapLayer::Objects), (Tiles{"palm 1,10", "plot 3,8"}));
    // The new cell corner: x = 32 × (1 + 10) = 352, y = 383 + 16 × (1 − 10) = 239.
    EXPECT_EQ(DrawerOf(palm).GetSprite().GetPlacement().Position, vux::Vec2F(352.0f, 239.0f));
}

TEST_F(GroundTileDrawerTest, UpdateShowsTheTilesFrameAndNeverFinishes) {
    MakeController(1);
    GroundTile& sea = TileAt(6, 5);
    sea.frame = 3.5f;
    // Update takes the picture's frame from the tile; 3.5 gives frame 1 for the sea. Every ground
    // drawer stays in its layer afterwards.
    m_mapDrawer->Update();
    EXPECT_EQ(DrawerOf(sea).GetSprite().GetFrameIndex(), 1);
    EXPECT_EQ(m_mapDrawer->GetLayer(MapLayer::Ground).size(), 4u);
}

} // namespace
} // namespace CityCore
