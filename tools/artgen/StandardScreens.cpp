// The standard screens' pictures: a rounded check box with and without its tick, three row backgrounds, the
// volume sliders' track and knob, and the caret of a text field.
#include "StandardScreens.h"

#include <cmath>

#include "Widgets.h"

namespace artgen {

namespace {

constexpr int kCheckSide = 28;
constexpr int kRowWidth = 300;
constexpr int kRowHeight = 34;
// The settings' volume sliders are 320 x 28; the knob travels over the whole track.
constexpr int kTrackWidth = 320;
constexpr int kTrackHeight = 28;
constexpr int kKnobWidth = 22;
constexpr int kKnobHeight = 28;
// As tall as a line of the default font, light on the dark name field.
constexpr int kCaretWidth = 2;
constexpr int kCaretHeight = 20;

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

// A sunken groove along the middle, quiet at the left and loud at the right: a wedge rising under it and ticks at
// the quarters. The knob's middle reaches the track's ends less half a knob.
void DrawTrack(cairo_t* cr) {
    const double left = kKnobWidth / 2.0;
    const double right = kTrackWidth - kKnobWidth / 2.0;
    cairo_move_to(cr, left, kTrackHeight - 5);
    cairo_line_to(cr, right, kTrackHeight - 5);
    cairo_line_to(cr, right, kTrackHeight - 13);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.106, 0.310, 0.447, 0.18);
    cairo_fill(cr);
    RoundedRect(cr, left - 4, kTrackHeight / 2.0 - 4, right - left + 8, 8, 4);
    cairo_pattern_t* groove = cairo_pattern_create_linear(0, kTrackHeight / 2.0 - 4, 0, kTrackHeight / 2.0 + 4);
    cairo_pattern_add_color_stop_rgb(groove, 0, 0.62, 0.52, 0.38);
    cairo_pattern_add_color_stop_rgb(groove, 1, 0.86, 0.78, 0.62);
    cairo_set_source(cr, groove);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(groove);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgb(cr, 0.43, 0.33, 0.22);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    for (int i = 0; i <= 4; ++i) {
        const double x = std::floor(left + (right - left) * i / 4.0) + 0.5;
        cairo_move_to(cr, x, 1);
        cairo_line_to(cr, x, i % 2 == 0 ? 7 : 5);
    }
    cairo_set_source_rgb(cr, 0.43, 0.33, 0.22);
    cairo_stroke(cr);
}

// A rounded upright knob with grip lines; the depressed look (no sound) is the grey one.
void DrawKnob(cairo_t* cr, ButtonLook look) {
    const double lift = look == ButtonLook::Pressed ? 1.0 : 0.0;
    RoundedRect(cr, 3, 3 + lift, kKnobWidth - 4, kKnobHeight - 4, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 1.5, 1.5 + lift, kKnobWidth - 4, kKnobHeight - 4, 5);
    const double light = look == ButtonLook::MouseOver ? 0.12 : (look == ButtonLook::Pressed ? -0.08 : 0.0);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, kKnobHeight);
    cairo_pattern_add_color_stop_rgb(face, 0, 0.25 + light, 0.52 + light, 0.72 + light);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.106 + light, 0.310 + light, 0.447 + light);
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgb(cr, 0.05, 0.18, 0.28);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    for (int i = -1; i <= 1; ++i) {
        const double x = (kKnobWidth - 1) / 2.0 + i * 4 + 0.5;
        cairo_move_to(cr, x, 8 + lift);
        cairo_line_to(cr, x, kKnobHeight - 10 + lift);
    }
    cairo_stroke(cr);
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
    WritePicture(base + "slider_track.png", kTrackWidth, kTrackHeight, DrawTrack);
    WriteButtonLooks(base + "slider_knob", kKnobWidth, kKnobHeight, DrawKnob);
    WritePicture(base + "caret.png", kCaretWidth, kCaretHeight, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1.0, 0.914, 0.659);
        cairo_paint(cr);
    });
}

} // namespace artgen
