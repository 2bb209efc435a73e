#pragma once
// The main menu's pictures: the street scene seen in central perspective, Nora, the sun, the framing tree, the
// signboard with its neon tubes and bulbs, and the title logo.

#include <cairo.h>

#include <string>

namespace artgen {

// gfx/project/mainmenu: the scene (sky, street tile, grass, horizon strip, the row objects, Nora with her eye and
// mouth overlays, the sun, the tree and leaves).
void WriteMainMenuScene(const std::string& outDirectory);

// Nora standing, as the main menu shows her: a 240 x 480 frame (kNoraFigureWidth x kNoraFigureHeight), her feet at
// (120, 470), her face centred on (120, 110).
inline constexpr int kNoraFigureWidth = 240, kNoraFigureHeight = 480;
void DrawNoraFigure(cairo_t* cr);

// gfx/project/mainmenu: the signboard, the two neon glows and their button looks, the lit bulb and the logo.
void WriteMainMenuBoard(const std::string& outDirectory);

} // namespace artgen
