// The program's icon: a small seaside house under a sun, on a rounded tile of sky, sea and beach.
#include "AppIcon.h"

#include <cairo.h>

#include <string>

#include "Iso.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Drawn on a 256-unit square, scaled to the size asked for.
void DrawIcon(cairo_t* cr, int size) {
    const double s = size / 256.0;
    cairo_scale(cr, s, s);
    RoundedRect(cr, 8, 8, 240, 240, 44);
    cairo_clip_preserve(cr);
    FillVertical(cr, 8, 150, Hex(0x5DADE2), Hex(0xD6EAF8));
    // The sun.
    cairo_new_path(cr);
    cairo_arc(cr, 184, 70, 30, 0, 2 * kPi);
    SetColour(cr, Hex(0xF9C74F));
    cairo_fill(cr);
    // The sea and the beach.
    cairo_rectangle(cr, 0, 150, 256, 40);
    SetColour(cr, Hex(0x1B4F72));
    cairo_fill(cr);
    cairo_move_to(cr, 0, 186);
    cairo_curve_to(cr, 80, 170, 170, 196, 256, 178);
    cairo_line_to(cr, 256, 256);
    cairo_line_to(cr, 0, 256);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xE8D39A));
    cairo_fill(cr);
    // The house: a yellow front under a red roof, with a door and a window.
    cairo_rectangle(cr, 58, 118, 96, 78);
    SetColour(cr, Hex(0xF4D35E));
    cairo_fill(cr);
    cairo_move_to(cr, 46, 122);
    cairo_line_to(cr, 106, 70);
    cairo_line_to(cr, 166, 122);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xD1495B));
    cairo_fill(cr);
    cairo_rectangle(cr, 96, 150, 22, 46);
    SetColour(cr, Hex(0x6D4C41));
    cairo_fill(cr);
    cairo_rectangle(cr, 70, 136, 18, 18);
    cairo_rectangle(cr, 126, 136, 18, 18);
    SetColour(cr, Hex(0xFDFEFE));
    cairo_fill(cr);
    // A frame that keeps the tile apart from any background.
    cairo_reset_clip(cr);
    RoundedRect(cr, 8, 8, 240, 240, 44);
    SetColour(cr, Hex(0x154360));
    cairo_set_line_width(cr, size < 32 ? 14 : 8);
    cairo_stroke(cr);
}

} // namespace

void WriteAppIcons(const std::string& outDirectory) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        WritePicture(outDirectory + "/gfx/icon/bayvane_" + std::to_string(size) + ".png", size, size,
                     [size](cairo_t* cr) { DrawIcon(cr, size); });
}

} // namespace artgen
