#pragma once
// The popups' pictures: the change-building popup's building pictures and furniture, the level popups' stamp and star.

#include <string>

#include "Content.h"

namespace artgen {

// gfx/project/game/popup_selected/buildings: the finished building centred on a transparent 200 x 150 picture, once
// per paint colour as <InternalName>_<colour> for a paintable type, else once as <InternalName>.
void WriteChangePopupBuilding(const Grid& grid, const BuildingDesc& type, const std::string& outDirectory);

// gfx/project/popups/change: the panel, tabs, occupancy bar, buttons and colour swatches of the change popup.
void WriteChangePopupFurniture(const std::string& outDirectory);

// gfx/project/popups: the expert stamp and the attractivity star.
void WriteLevelPopupPictures(const std::string& outDirectory);

} // namespace artgen
