#pragma once
// The descriptions artgen draws to: the map grid, the ground elements, the building types and the levels' years of a
// data directory.

#include <string>
#include <vector>

#include "Iso.h"

namespace artgen {

struct GroundElementDesc {
    std::string type; // Land, Beach, Water, Street, Plants, DecadeBuildings
    std::string name;
    std::string source; // resource locator without extension
    int width = 1, height = 1;
    int anchorX = 0, anchorY = 0;
    int frames = 1;
};

struct BuildingDesc {
    std::string name; // InternalName, e.g. "L_Cabin"
    std::string category;
    int year = 1920;
    int sizeX = 1, sizeY = 1;
    std::string element;      // PathToElements + "/" + ElementPath
    std::string choiceButton; // PathToChoiceButtons + "/" + InternalName: the build menu's button picture
    int anchorX = 0, anchorY = 0;
    int buildFrames = 1;
    bool paintable = false;
    bool beachOnly = false;
    std::string fancySuffix;
    int fancyFrames = 0;
};

struct Content {
    Grid grid;
    std::vector<GroundElementDesc> ground;
    std::vector<BuildingDesc> buildings;
    // The year of the first and of the last level (level n plays in firstYear + n - 1).
    int firstYear = 1920, lastYear = 1920;
};

// Reads xml/ground_elements.xml, xml/buildings_info.xml, xml/levels.xml and
// the grid of xml/maps/Varno.xml; throws with the file's name when one is
// missing.
Content ReadContent(const std::string& dataDirectory);

// The size of a picture whose anchor is the footprint's left vertex and whose
// bottom edge is the footprint's bottom vertex.
int FrameWidth(const Grid& grid, int anchorX, int w, int h);
int FrameHeight(const Grid& grid, int anchorY, int w);

} // namespace artgen
