#pragma once
// A ground map of any size in a temporary data folder, drawn frame by frame for counting tests and benchmarks.

#include <cstdint>
#include <memory>
#include <string>

#include "core/RefCounter.h"
#include "core/testing/UserDataSandbox.h"
#include "display/context/GameContext.h"
#include "display/image/Vec2.h"
#include "display/testing/ClockDriver.h"
#include "display/testing/FakeDisplaySystem.h"
#include "display/testing/SoundTesting.h"
#include "display/window/sdl/DesktopSdl.h"
#include "game/cityview/GroundScroller.h"
#include "game/cityview/GroundTileDrawerController.h"
#include "game/cityview/MapDrawer.h"
#include "game/cityview/MapDrawingContext.h"
#include "model/map/GroundMap.h"
#include "testing/TempFolder.h"

namespace vux::test {
class QuietRecordingRenderer;
}

namespace CityCore::test {

// The ground map text: `columns` × `rows` cells of 1 × 1 tiles on the grid
// A = B = (32, 16), every cell covered. Blocks of 4 × 4 cells of grass, sand
// and two-frame sea, a road every eighth row with a tall "avenue" picture on
// every fifth cell of it, so that textures repeat and change along the rows.
std::string MakeGroundMapXml(int columns, int rows);

// The whole data of a program folder for that map: loader file, framework and
// project settings, ground elements, the map as "xml/ground_map.xml" and the pictures.
void WriteGroundMapData(const bayvane::test::TempFolder& program, int columns, int rows);

struct MapDrawingRigOptions {
    int Columns = 64;
    int Rows = 64;
    int WindowWidth = 1024;
    int WindowHeight = 768;
    float FrameStep = 1.0f / 60.0f;
};

class MapRigScreen;

// Free of GoogleTest, so that the benchmarks build it too. Owns the program
// folder, a game context over the fake desktop and a recording renderer that
// keeps nothing per draw, a screen whose world projection is the scroller's,
// the ground map of decade 1 in a map drawer through a ground-tile drawer
// controller, and the scroller.
// Install at most one at a time: it sets process-wide singletons.
class MapDrawingRig {
public:
    explicit MapDrawingRig(const MapDrawingRigOptions& options = {});
    ~MapDrawingRig();
    MapDrawingRig(const MapDrawingRig&) = delete;
    MapDrawingRig& operator=(const MapDrawingRig&) = delete;

    // The clock steps, the scroller glides on (a new tour point when idle) and
    // the map drawer updates.
    void Update();
    // One frame of the renderer around the map drawer's Draw; the renderer's
    // call list is emptied first, keeping its storage.
    void Draw(MapDrawMode mode);
    void Frame(MapDrawMode mode) {
        Update();
        Draw(mode);
    }

    // Points the view's middle at `point` at once.
    void ShowAt(vux::Vec2F point);

    MapDrawer& GetMapDrawer() const { return *m_mapDrawer; }
    GroundScroller& GetScroller() const { return *m_scroller; }
    GroundMap& GetMap() const { return *m_map; }
    vux::GameContext& GetGameContext() const { return *m_game; }
    // Quads and draw calls that reached the device since the rig was made.
    std::int64_t DeviceQuads() const;
    std::int64_t DeviceDrawCalls() const;
    // Tour points visited so far.
    int ToursStarted() const { return m_tourIndex; }

private:
    void ResetSingletons();

    MapDrawingRigOptions m_options;
    bayvane::test::TempFolder m_program{"bayvane-mapview"};
    vux::test::UserDataSandbox m_sandbox;
    vux::test::ScopedSoundService m_sound{false};
    vux::test::FakeDisplaySystem m_system;
    vux::impl::DesktopSdl m_desktop{m_system};
    vux::RefCounterPtr<vux::GameContext> m_game;
    vux::test::QuietRecordingRenderer* m_renderer = nullptr; // the context holds it
    vux::RefCounterPtr<MapRigScreen> m_screen;
    vux::RefCounterPtr<GroundMap> m_map;
    vux::RefCounterPtr<MapDrawingContext> m_context;
    vux::RefCounterPtr<MapDrawer> m_mapDrawer;
    vux::RefCounterPtr<GroundTileDrawerController> m_controller;
    vux::RefCounterPtr<GroundScroller> m_scroller;
    std::unique_ptr<vux::test::ClockDriver> m_clock;
    int m_tourIndex = 0;
};

} // namespace CityCore::test
