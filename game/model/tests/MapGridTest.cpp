// Tests of the isometric map grid: worked examples, round trips of cell centres, reading every key
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "model/map/MapGrid.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// UpdateAxes derives LengthA, LengthB and the unit vectors from the grid points; without the call
// those fields would not match the new points.
MapGrid MakeGrid(int width, int height, int ax, int ay, int bx, int by) {
    MapGrid grid;
    grid.MapWidth = width;
    grid.MapHeight = height;
    grid.GridPointAX = ax;
    grid.GridPointAY = ay;
    grid.GridPointBX = bx;
    grid.GridPointBY = by;
    grid.UpdateAxes();
    return grid;
}

// With no grid points set, both axes have length 1 and point along x and y.
TEST(MapGridTest, DefaultGridIsTheIdentity) {
    const MapGrid grid;
    EXPECT_DOUBLE_EQ(1.0, grid.LengthA);
    EXPECT_DOUBLE_EQ(1.0, grid.LengthB);
    EXPECT_DOUBLE_EQ(1.0, grid.UnitAX);
    EXPECT_DOUBLE_EQ(0.0, grid.UnitAY);
    EXPECT_DOUBLE_EQ(0.0, grid.UnitBX);
    EXPECT_DOUBLE_EQ(1.0, grid.UnitBY);
}

TEST(MapGridTest, RowsCountUpwardsFromTheBottom) {
    const MapGrid grid = MakeGrid(100, 100, 1, 0, 0, 1);
    // The point (3.5, 2.2), near the image top, lands in row 96 of 100, so j grows from the bottom
    // upwards while i follows x.
    EXPECT_EQ((CellPos{3, 96}), grid.PointToCell(3.5f, 2.2f));
}

TEST(MapGridTest, IsometricWorkedExamples) {
    // In these examples cell corner (0,0) sits at (0,1023); one step in i moves (+64,+32) and one
    // in j moves (+64,-32), so (0.5,0.5) gives (64, 1023+16-16) = (64,1023).
    const MapGrid grid = MakeGrid(2048, 1024, 64, 32, 64, 32);
    // Inverting (100,1000) gives i+j = 100/64 = 1.5625 and i-j = -23/32 = -0.71875, so i ≈ 0.42
    // and j ≈ 1.14, which floor to (0,1).
    EXPECT_EQ((CellPos{0, 1}), grid.PointToCell(100.0f, 1000.0f));
    EXPECT_EQ((MapPoint{64.0f, 1055.0f}), grid.CellToPoint(1.0, 0.0));
    EXPECT_EQ((MapPoint{64.0f, 991.0f}), grid.CellToPoint(0.0, 1.0));
    EXPECT_EQ((MapPoint{64.0f, 1023.0f}), grid.CellToPoint(0.5, 0.5));
    // Before the floor the point keeps its place inside the cell.
    EXPECT_EQ((FloatPair{0.5f, 0.5f}), grid.PointToCellFraction(64.0f, 1023.0f));
    EXPECT_EQ((FloatPair{1.0f, 0.0f}), grid.PointToCellFraction(64.0f, 1055.0f));

    // The image corners reach i from about -16 to 16 and j from 0 to about 32; left and top are
    // floors, while right and bottom are one past the last cell, so i = 16 at (2048,1023) gives
    // right 17.
    const vux::RectT<int> cells = grid.GetMapCellRect();
    EXPECT_EQ(-16, cells.left);
    EXPECT_EQ(0, cells.top);
    EXPECT_EQ(17, cells.right);
    EXPECT_EQ(32, cells.bottom);
}

TEST(MapGridTest, CellCentresMapBackToTheirCells) {
    // The three grids are the symmetric isometric one, an uneven one and the plain one, and the
    // loops include cells beyond the map edges.
    const MapGrid grids[] = {MakeGrid(2048, 1024, 64, 32, 64, 32), MakeGrid(900, 700, 40, 20, 30, 25),
                             MakeGrid(100, 100, 1, 0, 0, 1)};
    for (const MapGrid& grid : grids) {
        for (int i = -20; i <= 20; ++i) {
            for (int j = -5; j <= 35; ++j) {
                const MapPoint centre = grid.CellToPoint(i + 0.5, j + 0.5);
                ASSERT_EQ((CellPos{i, j}), grid.PointToCell(centre)) << grid.GridPointAX << " " << i << "," << j;
            }
        }
    }
}

TEST(MapGridTest, RectToCellRectCoversTheCornerCells) {
    const MapGrid grid = MakeGrid(2048, 1024, 64, 32, 64, 32);
    vux::RectT<float> rect;
    rect.left = 100.0f;
    rect.top = 500.0f;
    rect.right = 700.0f;
    rect.bottom = 900.0f;
    // i grows with both x and y, while j grows with x and falls with y, so each bound comes from a
    // different corner of the rectangle; right and bottom are exclusive, hence the +1.
    const vux::RectT<int> cells = grid.RectToCellRect(rect);
    EXPECT_EQ(grid.PointToCell(100.0f, 500.0f).i, cells.left);
    EXPECT_EQ(grid.PointToCell(100.0f, 900.0f).j, cells.top);
    EXPECT_EQ(grid.PointToCell(700.0f, 900.0f).i + 1, cells.right);
    EXPECT_EQ(grid.PointToCell(700.0f, 500.0f).j + 1, cells.bottom);
    // Points off the image give cells off the map, without error.
    EXPECT_LT(grid.PointToCell(-50.0f, 1023.0f).i, 0);
}

class MapGridReadTest : public test::ModelTest {};

TEST_F(MapGridReadTest, ReadsAndChecksEveryKey) {
    const MapGrid grid(
        *ParseXml("<Traits><MapWidth>0</MapWidth><MapHeight>1024</MapHeight>"
                  "<GridPointAX>64</GridPointAX><GridPointAY>32</GridPointAY>"
                  "<GridPointBX>64</GridPointBX><GridPointBY>32</GridPointBY></Traits>"));
    // A MapWidth of 0 is accepted, while the cases below show that a negative width is refused.
    EXPECT_EQ(0, grid.MapWidth);
    EXPECT_EQ(1024, grid.MapHeight);
    // LengthA is the length of (64,32), sqrt(5120) ≈ 71.5542, and UnitBY is 32 / 71.5542 ≈
    // 0.4472136.
    EXPECT_NEAR(71.5542, grid.LengthA, 1e-4);
    EXPECT_NEAR(0.4472136, grid.UnitBY, 1e-6);

    struct Case {
        const char* key;
        const char* value; // null: left out
    };
    // Each case spoils one key with a zero axis component, a negative value, a missing element or
    // non-numeric text, and the error must name that key.
    const Case failures[] = {{"GridPointAX", "0"},   {"GridPointBY", "0"}, {"GridPointAY", "-1"},
                             {"MapHeight", nullptr}, {"MapWidth", "-3"},   {"GridPointBX", "x"}};
    for (const Case& c : failures) {
        std::string xml = "<Traits>";
        for (const char* key : {"MapWidth", "MapHeight", "GridPointAX", "GridPointAY", "GridPointBX", "GridPointBY"}) {
            if (std::string(key) == c.key) {
                if (c.value) xml += std::string("<") + key + ">" + c.value + "</" + key + ">";
            } else {
                // Every other key gets a valid 5, so only the case's key can cause the refusal.
                xml += std::string("<") + key + ">5</" + key + ">";
            }
        }
        xml += "</Traits>";
        MapGrid target;
        try {
            target.Read(*ParseXml(xml));
            ADD_FAILURE() << c.key;
        } catch (const vux::Exception& error) {
            EXPECT_EQ(L"XML node error: Traits. Missing or invalid child: " + Widen(c.key), error.GetMessage());
        }
    }
}

} // namespace
} // namespace CityCore
