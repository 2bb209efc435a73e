#pragma once
// CityCore::MapDrawingContext: the screen and map grid shared by the map drawer and its item drawers.

#include "core/RefCounter.h"
#include "model/map/MapGrid.h"

namespace vux {
class Screen;
}

namespace CityCore {

// Plain pointers: the city drawer that builds the context outlives every
// drawer made with it, and so do its screen and ground map.
class MapDrawingContext : public virtual vux::RefCounter {
public:
    MapDrawingContext(vux::Screen* screen, const MapGrid* grid) : m_screen(screen), m_grid(grid) {}

    // Gives the drawers the game context (renderer, graphic cache, window) and the world projection.
    vux::Screen* GetScreen() const { return m_screen; }
    const MapGrid& GetGrid() const { return *m_grid; }

private:
    vux::Screen* m_screen;
    const MapGrid* m_grid;
};

} // namespace CityCore
