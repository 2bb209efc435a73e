#pragma once
// Portrait: a building type's finished picture, drawn once at its natural size and shown scaled into any box.

#include <cairo.h>

#include <optional>

#include "Content.h"
#include "Palette.h"
#include "Widgets.h"

namespace artgen {

class Portrait {
public:
    // The finished building, or its paint variant in colour when one is given.
    Portrait(const Grid& grid, const BuildingDesc& type, std::optional<PaintColour> colour);

    // Draws the building's visible pixels scaled to fit the box (x, y, w, h) and centred in it; never enlarged.
    void Draw(cairo_t* cr, double x, double y, double w, double h) const;

private:
    SurfacePtr m_picture;
    // The bounds of the pixels that show.
    int m_left = 0, m_top = 0, m_width = 1, m_height = 1;
};

} // namespace artgen
