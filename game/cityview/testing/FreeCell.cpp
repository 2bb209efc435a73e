// A cell where the city screen's build marker may place a type.
#include "game/cityview/testing/FreeCell.h"

#include "game/cityview/BuildMarker.h"
#include "game/cityview/CityScreen.h"
#include "model/play/PlayCity.h"

namespace Tidewell::test {

// The marker is started before the search because MoveTo and CanPlace are asked of it; the view's
// middle is cut to whole cells by the int casts.
CityCore::CellPos FreeCell(CityScreen& screen, const CityCore::BuildingInfo& type, int skip) {
    screen.StartBuildMarker(type);
    const CityCore::FloatPair centre = screen.GetPlayCity().GetViewCenterCell();
    // Radius 0 tries the middle cell alone; radius r walks the (2r + 1) × (2r + 1) square row by
    // row, up to 23 × 23 at radius 11.
    for (int radius = 0; radius < 12; ++radius) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const CityCore::CellPos cell{static_cast<int>(centre.first) + dx, static_cast<int>(centre.second) + dy};
                screen.GetBuildMarker()->MoveTo(cell);
                // Thanks to the short-circuit, `skip` only counts down on placeable cells: with
                // skip 1 the second placeable hit is returned.
                if (screen.GetBuildMarker()->CanPlace() && skip-- == 0) {
                    screen.EndBuildMarker(false);
                    return cell;
                }
            }
        }
    }
    // The marker is ended here too, and the off-map pair (-1000, -1000) tells the caller nothing
    // was found.
    screen.EndBuildMarker(false);
    return CityCore::CellPos{-1000, -1000};
}

} // namespace Tidewell::test
