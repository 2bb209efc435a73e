// The tutorial's pictures: a bold rounded arrow turned to each direction, its click variant, the mouse, and the
// marker of a refused click.
#include "TutorArrows.h"

#include <cmath>

#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kArrowSize = 64;
constexpr double kMiddle = kArrowSize / 2.0;
constexpr double kTail = 24.0;
constexpr double kPlainTip = 26.0;
constexpr double kClickTip = 18.0;
constexpr int kMouseWidth = 32;
constexpr int kMouseHeight = 44;
constexpr int kDeniedSize = 48;
constexpr int kDeniedFrames = 4;

struct Direction {
    const char* name;
    // Screen angle of the direction (y grows downwards).
    double angle;
};

constexpr Direction kDirections[] = {
    {"north", -kPi / 2}, {"northeast", -kPi / 4},    {"east", 0.0}, {"southeast", kPi / 4},
    {"south", kPi / 2},  {"southwest", 3 * kPi / 4}, {"west", kPi}, {"northwest", -3 * kPi / 4},
};

const Rgb kOrange = Hex(0xF5891F);
const Rgb kOutline = Hex(0x6B2F0A);

// The arrow pointing along +x in its own frame, from the tail at x = -tail to the tip at x = tip: a rounded shaft
// and a broad head, every corner rounded by the round line join of the stroke drawn over it.
void ArrowPath(cairo_t* cr, double tail, double tip) {
    const double head = 20.0, halfHead = 14.0, halfShaft = 6.5;
    const double neck = tip - head;
    cairo_new_path(cr);
    cairo_move_to(cr, tip, 0);
    cairo_line_to(cr, neck, -halfHead);
    cairo_line_to(cr, neck, -halfShaft);
    cairo_line_to(cr, -tail + halfShaft, -halfShaft);
    cairo_arc_negative(cr, -tail + halfShaft, 0, halfShaft, -kPi / 2, -3 * kPi / 2);
    cairo_line_to(cr, neck, halfShaft);
    cairo_line_to(cr, neck, halfHead);
    cairo_close_path(cr);
}

// Places the arrow's frame: the picture's middle, turned to the direction.
void ArrowFrame(cairo_t* cr, double angle, double dx, double dy) {
    cairo_identity_matrix(cr);
    cairo_translate(cr, kMiddle + dx, kMiddle + dy);
    cairo_rotate(cr, angle);
}

void Arrow(cairo_t* cr, double angle, double tip) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The soft shadow to the lower right, whichever way the arrow points: widening strokes of falling strength.
    for (int i = 3; i >= 1; --i) {
        ArrowFrame(cr, angle, 2.0, 3.0);
        ArrowPath(cr, kTail, tip);
        cairo_identity_matrix(cr);
        SetColour(cr, Hex(0x2A1A10), 0.07);
        cairo_set_line_width(cr, 2.0 * i);
        cairo_stroke(cr);
    }
    ArrowFrame(cr, angle, 2.0, 3.0);
    ArrowPath(cr, kTail, tip);
    cairo_identity_matrix(cr);
    SetColour(cr, Hex(0x2A1A10), 0.22);
    cairo_fill(cr);

    // The body lit from the upper left: a gradient across the picture, not along the arrow.
    ArrowFrame(cr, angle, 0.0, 0.0);
    ArrowPath(cr, kTail, tip);
    cairo_identity_matrix(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(8, 8, 56, 56);
    const Rgb lit = Mix(kOrange, Hex(0xFFE2A8), 0.55), shade = Shade(kOrange, 0.78);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, kOrange.r, kOrange.g, kOrange.b);
    cairo_pattern_add_color_stop_rgb(g, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);

    // A highlight along the shaft's upper edge in the arrow's own frame.
    ArrowFrame(cr, angle, 0.0, 0.0);
    cairo_move_to(cr, -kTail + 6.5, -3.0);
    cairo_line_to(cr, tip - 22.0, -3.0);
    cairo_identity_matrix(cr);
    SetColour(cr, Rgb{1, 1, 1}, 0.45);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Two arcs spreading ahead of the tip, as a click sounds.
void ClickRings(cairo_t* cr, double angle, double tip) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double radius : {6.5, 11.5}) {
        for (const double width : {4.0, 2.0}) {
            ArrowFrame(cr, angle, 0.0, 0.0);
            cairo_new_path(cr);
            cairo_arc(cr, tip, 0, radius, -kPi / 3, kPi / 3);
            cairo_identity_matrix(cr);
            if (width > 3.0)
                SetColour(cr, kOutline, 0.85);
            else
                SetColour(cr, Hex(0xFFF4D6));
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        }
    }
}

void Mouse(cairo_t* cr) {
    const double x = 3, y = 9, w = 26, h = 33, r = 12;
    // The cable, curling up from the front.
    cairo_new_path(cr);
    cairo_move_to(cr, 16, y + 1);
    cairo_curve_to(cr, 16, 4, 22, 6, 23, 1.5);
    SetColour(cr, Hex(0x3A3A40));
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Shadow, body.
    RoundedRect(cr, x + 1.5, y + 2, w, h - 1, r);
    SetColour(cr, Hex(0x202028), 0.22);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h - 1, r);
    FillVertical(cr, y, y + h, Hex(0xF4F4F6), Hex(0xB8BCC6));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The lit left button: the upper left quarter glowing warm.
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w / 2, 14);
    cairo_pattern_t* glow = cairo_pattern_create_radial(x + 7, y + 6, 1, x + 8, y + 7, 12);
    cairo_pattern_add_color_stop_rgb(glow, 0, 1.0, 0.98, 0.78);
    cairo_pattern_add_color_stop_rgb(glow, 1, 1.0, 0.72, 0.18);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
    // The buttons' seams.
    cairo_new_path(cr);
    cairo_move_to(cr, x + w / 2, y + 0.5);
    cairo_line_to(cr, x + w / 2, y + 14);
    cairo_move_to(cr, x + 1, y + 14);
    cairo_line_to(cr, x + w - 1, y + 14);
    SetColour(cr, Hex(0x5A5E68));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    RoundedRect(cr, x, y, w, h - 1, r);
    SetColour(cr, Hex(0x33363E));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

// One frame of the refused-click marker: a red "no" sign that swells and fades as the frames go on.
void Denied(cairo_t* cr, int frame) {
    const double grow = 0.7 + 0.1 * frame;
    const double fade = 1.0 - 0.22 * frame;
    const double c = kDeniedSize / 2.0;
    const double r = 17.0 * grow;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    SetColour(cr, Hex(0xFFFFFF), 0.55 * fade);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xD32F2F), fade);
    cairo_set_line_width(cr, 5.0 * grow);
    cairo_stroke(cr);
    const double d = r * 0.7071;
    cairo_move_to(cr, c - d, c - d);
    cairo_line_to(cr, c + d, c + d);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace

void WriteTutorArrows(const std::string& out) {
    const std::string dir = out + "/gfx/project/tutor/arrows/";
    for (const Direction& d : kDirections) {
        WritePicture(dir + d.name + ".png", kArrowSize, kArrowSize,
                     [&d](cairo_t* cr) { Arrow(cr, d.angle, kPlainTip); });
        WritePicture(dir + "click_" + d.name + ".png", kArrowSize, kArrowSize, [&d](cairo_t* cr) {
            Arrow(cr, d.angle, kClickTip);
            ClickRings(cr, d.angle, kClickTip);
        });
    }
    WritePicture(dir + "mouse.png", kMouseWidth, kMouseHeight, Mouse);
    WritePicture(out + "/gfx/project/tutor/denied.png", kDeniedSize * kDeniedFrames, kDeniedSize, [](cairo_t* cr) {
        for (int frame = 0; frame < kDeniedFrames; ++frame) {
            cairo_save(cr);
            cairo_translate(cr, frame * kDeniedSize, 0);
            Denied(cr, frame);
            cairo_restore(cr);
        }
    });
}

} // namespace artgen
