#pragma once
// The decade palettes: soft pastels in the 1920s, bright in the 1950s, warm browns in the 1970s, saturated in the
// 1990s.

#include "Iso.h"

namespace artgen {

struct Palette {
    Rgb walls[4];
    Rgb roofs[3];
    Rgb trim;
    Rgb accents[3];
    Rgb glass;
    Rgb door;
    Rgb awning; // the coloured stripe; the other stripe is the trim
};

// The palette of the decade a year falls in (1920s to 1990s; others clamp).
const Palette& PaletteForYear(int year);

enum class PaintColour { Purple, Red, Yellow, Green, Blue };
inline constexpr PaintColour kPaintColours[] = {PaintColour::Purple, PaintColour::Red, PaintColour::Yellow,
                                                PaintColour::Green, PaintColour::Blue};
const char* PaintColourName(PaintColour colour);
// A paint colour in the tone of the year's decade.
Rgb PaintFor(PaintColour colour, int year);

} // namespace artgen
