// The standard screens' pictures: a rounded check box with and without its tick, and three row backgrounds.
#include "StandardScreens.h"

#include <cmath>

#include "Widgets.h"

namespace artgen {

namespace {

constexpr int kCheckSide = 28;
constexpr int kRowWidth = 300;
constexpr int kRowHeight = 34;

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void DrawCheck(cairo_t* cr, ButtonLook look, bool ticked) {
    const double shade = look == ButtonLook::MouseOver ? 1.0 : (look == ButtonLook::Pressed ? 0.85 : 0.95);
    RoundedRect(cr, 2, 2, kCheckSide - 4, kCheckSide - 4, 5);
    cairo_set_source_rgb(cr, shade, shade * 0.97, shade * 0.9);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgb(cr, 0.106, 0.310, 0.447);
    cairo_stroke(cr);
    if (!ticked) return;
    cairo_set_line_width(cr, 4.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 8, 14.5);
    cairo_line_to(cr, 12.5, 19.5);
    cairo_line_to(cr, 20.5, 8.5);
    cairo_set_source_rgb(cr, 0.11, 0.55, 0.32);
    cairo_stroke(cr);
}

void DrawRow(cairo_t* cr, double r, double g, double b, bool bottom) {
    if (bottom) {
        RoundedRect(cr, 0, -10, kRowWidth, kRowHeight + 10, 10);
        cairo_clip(cr);
    }
    cairo_rectangle(cr, 0, 0, kRowWidth, kRowHeight);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.106, 0.310, 0.447, 0.35);
    cairo_rectangle(cr, 0, 0, kRowWidth, 1);
    cairo_fill(cr);
}

} // namespace

void WriteStandardScreenPictures(const std::string& outDirectory) {
    const std::string base = outDirectory + "/gfx/framework/controls/";
    WriteButtonLooks(base + "check_true", kCheckSide, kCheckSide,
                     [](cairo_t* cr, ButtonLook look) { DrawCheck(cr, look, true); });
    WriteButtonLooks(base + "check_false", kCheckSide, kCheckSide,
                     [](cairo_t* cr, ButtonLook look) { DrawCheck(cr, look, false); });
    WritePicture(base + "dropdown_light.png", kRowWidth, kRowHeight,
                 [](cairo_t* cr) { DrawRow(cr, 0.992, 0.961, 0.902, false); });
    WritePicture(base + "dropdown_dark.png", kRowWidth, kRowHeight,
                 [](cairo_t* cr) { DrawRow(cr, 0.910, 0.824, 0.604, false); });
    WritePicture(base + "dropdown_bottom.png", kRowWidth, kRowHeight,
                 [](cairo_t* cr) { DrawRow(cr, 0.992, 0.961, 0.902, true); });
}

} // namespace artgen
