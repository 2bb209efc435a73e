#pragma once
// A small ground map and its pictures in a temporary data folder, a screen on it and their drawing context.

#include <string>

#include "core/RefCounter.h"
#include "core/testing/DataFixture.h"
#include "display/image/WorldProjection.h"
#include "display/testing/ContextFixture.h"
#include "game/cityview/MapDrawingContext.h"
#include "model/map/GroundMap.h"
#include "screens/testing/ProbeScreen.h"

namespace CityCore::test {

// A probe screen with its own world projection, as the city screen has.
class MapViewScreen : public vux::test::ProbeScreen {
public:
    MapViewScreen(vux::GameContext& context, const vux::RectF& worldRect);
    vux::WorldProjection* GetWorldProjection() override { return m_projection.Get(); }

private:
    vux::RefCounterPtr<vux::WorldProjection> m_projection;
};

// 12 × 12 cells on the grid A = B = (32, 16) in a 320 × 240 window. The
// tiles (column, row from 0): grass (0, 0) and (11, 11), sand (5, 5), sea
// (6, 5) with two frames, road (2, 1) and (8, 0), the tall road picture
// "avenue" (9, 0), palm (7, 7), and the three-frame decade plot (3, 8),
// 2 × 2 cells, in decades 1 to 2. Every other tile is in decade 1 only.
class MapViewTest : public vux::test::ProgramFolderTest {
protected:
    MapViewTest();
    ~MapViewTest() override;

    // Shows the world rectangle in the whole window.
    void ShowWorld(const vux::RectF& world);
    // The first tile at that cell.
    GroundTile& TileAt(int column, int row) const;

    static constexpr int kWindowWidth = 320;
    static constexpr int kWindowHeight = 240;

    vux::test::ContextFixture m_fixture;
    vux::GameContext* m_game = nullptr;
    vux::RefCounterPtr<MapViewScreen> m_screen;
    vux::RefCounterPtr<GroundMap> m_map;
    vux::RefCounterPtr<MapDrawingContext> m_context;

private:
    static void ResetGroundElements();
    void WritePicture(const std::string& name, int width, int height);
};

} // namespace CityCore::test
