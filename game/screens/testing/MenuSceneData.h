#pragma once
// A small street scene of the main menu for an 800 × 600 world: its parameters, its objects and their pictures.

#include <string>

namespace bayvane::test {
class TempFolder;
} // namespace bayvane::test

namespace Tidewell::test {

// The vanishing point (400, 100) is given with the origin O at (100, 50), so every other point is shifted by
// (300, 50): C3 (300, 200) and C4 (500, 200) are the street's near points, C1 (200, 150) and C2 (600, 150) size
// the side objects, the horizon line is at y 150. Then the horizon depth is 0.5, the bottom depth 5, a street tile
// (H 50, W 200) and a house (H 50, W 75) are 1.5 depths long. `extra` goes inside the element.
std::string MenuSceneParameters(const std::string& horizon = "100", const std::string& extra = "");

// The "Objects" element: street, grass, horizon, "House" and "InProgress" (both houses), Nora with her eyes and
// mouth, the sun and the four wavers; `extraGroups` are further type groups inside the element.
std::string MenuSceneObjects(const std::string& houseH = "50", const std::string& streetH = "50",
                             const std::string& sunSector = "20", const std::string& extraGroups = "");

// The pictures the scene names, below the program's "data/Resources".
void WriteMenuScenePictures(bayvane::test::TempFolder& program);

} // namespace Tidewell::test
