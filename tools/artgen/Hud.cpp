// The head-up display's pictures: navy glass panels with faint row rules, small flat icons with dark outlines, check
// boxes, bars, the expert's note and the planned-task buttons, one face colour per task kind.
#include "Hud.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "Iso.h"
#include "Png.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sizes the layouts in xml/project.xml place these pictures at.
constexpr int kColumnWidth = 248;
constexpr int kStatsHeight = 268;
constexpr int kTodoHeight = 196;
constexpr int kIcon = 24;
constexpr int kCalendar = 36;
constexpr int kStar = 14, kStars = 5;
constexpr int kCheck = 18;
constexpr int kNote = 44;
constexpr int kButtonWidth = 112, kButtonHeight = 32;
constexpr int kMenuWidth = 632, kMenuHeight = 56;
constexpr int kTrayWidth = 372, kTrayHeight = 56;
constexpr int kTaskWidth = 64, kTaskHeight = 44;
constexpr int kTaskSlots = 5, kTaskDistance = 72, kTaskLeft = 8, kTaskTop = 6;
constexpr int kCancel = 18;
// The rules between the statistics panel's rows and under the to-do panel's title, in panel rows.
constexpr double kStatsRules[] = {52, 88, 122, 156, 190, 224};
constexpr double kTodoTitleRule = 28;

const Rgb kPanelTop = Hex(0x1D5678);
const Rgb kPanelBottom = Hex(0x123A55);
const Rgb kPanelRim = Hex(0x0B2233);
const Rgb kGold = Hex(0xF2C14E);
const Rgb kCream = Hex(0xFDF5E6);
const Rgb kWhite{1, 1, 1};
const Rgb kButtonBlue = Hex(0x2E78B4);

// Fills the current path in the given colour, keeps the path, and strokes it in that colour shaded
// by 0.55. The path is used up afterwards. The line width and round join stay set on the context,
// and later bare strokes rely on this: the fold line in PermitIcon strokes at the 1.2 width left
// here.
void Outlined(cairo_t* cr, Rgb fill, double width = 1.0) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(fill, 0.55));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Starts a new path so that no earlier open subpath gets joined to the arc. An arc from 0 to 2π
// makes one whole circle.
void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

// A translucent navy glass card with a dark rim and a light line along its top edge.
void GlassPanel(cairo_t* cr, double w, double h, double radius, double alpha) {
    // The card is inset by 1 so that the 2-wide rim, which is centred on the path, ends exactly at
    // the picture's edge. The gradient runs top to bottom over the full height h, with the same
    // alpha at both stops.
    RoundedRect(cr, 1, 1, w - 2, h - 2, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, kPanelTop.r, kPanelTop.g, kPanelTop.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, kPanelBottom.r, kPanelBottom.g, kPanelBottom.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The pattern can be released here because cairo_set_source keeps its own reference while the
    // pattern is the source.
    cairo_pattern_destroy(g);
    SetColour(cr, kPanelRim, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The highlight is inset 3 with the radius reduced by 2, so it stays parallel to the outer
    // rim. Callers pass radii of 10 or 12.
    RoundedRect(cr, 3, 3, w - 6, h - 6, radius - 2);
    SetColour(cr, kWhite, 0.14);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Draws a light 1-wide line and a dark one right below it. The +0.5 and +1.5 offsets put each
// stroke over a single pixel row, so it stays sharp. The second stroke reuses the width of 1 set
// for the first.
void Rule(cairo_t* cr, double y, double x0, double x1) {
    cairo_move_to(cr, x0, y + 0.5);
    cairo_line_to(cr, x1, y + 0.5);
    SetColour(cr, kWhite, 0.13);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y + 1.5);
    cairo_line_to(cr, x1, y + 1.5);
    SetColour(cr, kPanelRim, 0.35);
    cairo_stroke(cr);
}

// ---- Icons on a 24-unit box ----

void CoinAt(cairo_t* cr, double cx, double cy, double r) {
    // The coin is an outlined gold disc with a thinner, darker ring at 72% of its radius.
    Circle(cr, cx, cy, r);
    Outlined(cr, kGold, 1.2);
    Circle(cr, cx, cy, r * 0.72);
    SetColour(cr, Shade(kGold, 0.75), 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void MoneyIcon(cairo_t* cr) {
    CoinAt(cr, 12, 12, 10.5);
    CentredText(cr, 12, 12.5, "$", 13, true, Shade(kGold, 0.45), kWhite, 0);
}

void IncomeIcon(cairo_t* cr) {
    // Draws three flattened coins stacked upward at y = 19, 14.5 and 10, lowest first so each
    // upper coin overlaps the one below. The ellipse is built under a temporary vertical scale of
    // 0.42. The path keeps its shape after cairo_restore, so Outlined strokes it with an unscaled,
    // even outline.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 9, 19 - i * 4.5);
        cairo_scale(cr, 1, 0.42);
        cairo_arc(cr, 0, 0, 7.5, 0, 2 * kPi);
        cairo_restore(cr);
        Outlined(cr, kGold, 1.1);
    }
    // An upward arrow: its tip is at (19,3), the head spans x 14 to 24 at y 10, and the shaft runs
    // x 17 to 21 down to y 19.
    const Rgb green = Hex(0x5FD35A);
    cairo_new_path(cr);
    cairo_move_to(cr, 19, 3);
    cairo_line_to(cr, 24, 10);
    cairo_line_to(cr, 21, 10);
    cairo_line_to(cr, 21, 19);
    cairo_line_to(cr, 17, 19);
    cairo_line_to(cr, 17, 10);
    cairo_line_to(cr, 14, 10);
    cairo_close_path(cr);
    Outlined(cr, green, 1.1);
}

// A bust made of a head circle and a shoulder arch, all sized by scale. At scale 1 the figure
// reaches from top down to top + 17.
void PersonAt(cairo_t* cr, double cx, double top, double scale, Rgb shirt) {
    Circle(cr, cx, top + 3.8 * scale, 3.6 * scale);
    Outlined(cr, Hex(0xF5CBA7), 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 6.5 * scale, top + 17 * scale);
    cairo_curve_to(cr, cx - 6.5 * scale, top + 9 * scale, cx + 6.5 * scale, top + 9 * scale, cx + 6.5 * scale,
                   top + 17 * scale);
    cairo_close_path(cr);
    Outlined(cr, shirt, 1.0);
}

// The right figure is drawn first, so the left one, slightly lower and at 1.05 scale, overlaps it.
void GuestsIcon(cairo_t* cr) {
    PersonAt(cr, 15.5, 3, 1.0, Hex(0xEF8A62));
    PersonAt(cr, 8.5, 5.5, 1.05, Hex(0x4FB3D9));
}

void AttractivityIcon(cairo_t* cr) {
    Circle(cr, 12, 12, 10.5);
    Outlined(cr, Hex(0xF48FB1), 1.2);
    StarPath(cr, 12, 12.5, 8, 3.6);
    Outlined(cr, kGold, 1.0);
}

// A page with its top-right corner cut off between (15,2.5) and (19.5,7), then a fold line, three
// text lines and a seal.
void PermitIcon(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 4.5, 2.5);
    cairo_line_to(cr, 15, 2.5);
    cairo_line_to(cr, 19.5, 7);
    cairo_line_to(cr, 19.5, 21.5);
    cairo_line_to(cr, 4.5, 21.5);
    cairo_close_path(cr);
    Outlined(cr, kCream, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, 15, 2.5);
    cairo_line_to(cr, 15, 7);
    cairo_line_to(cr, 19.5, 7);
    SetColour(cr, Shade(kCream, 0.55));
    cairo_stroke(cr);
    SetColour(cr, Hex(0x90A4AE));
    cairo_set_line_width(cr, 1.2);
    // Only the first line (y 8.5) stops short at x 13; the other two reach x 17. All three are
    // stroked together in one call.
    for (double y : {8.5, 11.5, 14.5}) {
        cairo_move_to(cr, 7, y);
        cairo_line_to(cr, y < 9 ? 13 : 17, y);
    }
    cairo_stroke(cr);
    Circle(cr, 16, 18, 4.6);
    Outlined(cr, Hex(0xD84343), 1.0);
    Circle(cr, 16, 18, 2.4);
    SetColour(cr, kWhite, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// Drawn straight into a 14×14 picture without WriteIcon's scaling, so these units are pixels: a
// pole at x 3 and a pennant off its top.
void GoalIcon(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 3, 1.5);
    cairo_line_to(cr, 3, 13.5);
    SetColour(cr, Hex(0xECEFF1));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 3.8, 1.5);
    cairo_line_to(cr, 13, 4.5);
    cairo_line_to(cr, 3.8, 8);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xE94F4F), 0.9);
}

// Drawn in pixels into a 14×10 picture. The head post spans the full height, and the foot post
// starts at the mattress top.
void BedsIcon(cairo_t* cr) {
    cairo_rectangle(cr, 1.5, 4.5, 11, 3.5);
    Outlined(cr, kCream, 0.8);
    cairo_rectangle(cr, 1.5, 2, 3, 2.5);
    Outlined(cr, Hex(0x90CAF9), 0.8);
    SetColour(cr, Hex(0xB0BEC5));
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 1.5, 0.5);
    cairo_line_to(cr, 1.5, 9.5);
    cairo_move_to(cr, 12.5, 4.5);
    cairo_line_to(cr, 12.5, 9.5);
    cairo_stroke(cr);
}

// A soft shadow offset by (0.5,1) is drawn first, then the cream card. The red header band is
// clipped to the card's rounded outline, so its top corners follow the card. The two ring tabs at
// x 10 and 25 stick up above the card's top edge.
void Calendar(cairo_t* cr) {
    RoundedRect(cr, 2, 4, 32, 30, 4);
    SetColour(cr, Hex(0x203040), 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 1.5, 3, 32, 30, 4);
    Outlined(cr, kCream, 1.2);
    cairo_save(cr);
    RoundedRect(cr, 1.5, 3, 32, 30, 4);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, kCalendar, 11);
    SetColour(cr, Hex(0xD84343));
    cairo_fill(cr);
    cairo_restore(cr);
    for (double x : {10.0, 25.0}) {
        RoundedRect(cr, x - 1.5, 0.5, 3, 6, 1.5);
        Outlined(cr, Hex(0xB0BEC5), 0.8);
    }
}

// A star in a 14-pixel cell, moved 0.4 down. Lit stars are gold; unlit ones get a translucent dark
// fill with a faint light rim.
void StarAt(cairo_t* cr, double cx, double cy, bool lit) {
    StarPath(cr, cx, cy + 0.4, 6.4, 2.8);
    if (lit) {
        Outlined(cr, kGold, 1.0);
    } else {
        SetColour(cr, kPanelRim, 0.55);
        cairo_fill_preserve(cr);
        SetColour(cr, kWhite, 0.3);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

void CheckBox(cairo_t* cr, bool done) {
    // The 1.5 inset keeps the 1.5-wide border inside the 18-pixel picture.
    RoundedRect(cr, 1.5, 1.5, kCheck - 3, kCheck - 3, 3.5);
    FillVertical(cr, 1.5, kCheck - 1.5, done ? Hex(0xE8F5E9) : Hex(0xFFFFFF), done ? Hex(0xC8E6C9) : Hex(0xE3E7EA));
    SetColour(cr, done ? Hex(0x2E7D32) : Hex(0x546E7A));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The open box is finished here. Only the done box gets the check mark.
    if (!done) return;
    cairo_new_path(cr);
    cairo_move_to(cr, 4.2, 9.2);
    cairo_line_to(cr, 7.6, 12.8);
    cairo_line_to(cr, 14.5, 4.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 4.2);
    // The check is stroked twice on the same path: first a wide white halo of 4.2, then the green
    // mark of 2.6 on top.
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0x2E9E3A));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

void Bar(cairo_t* cr, double w, double h, bool track, Rgb fill) {
    // A radius of h/2 − 0.5 makes the ends fully round; for h = 8 it is 3.5, half the 7-tall
    // rectangle. The fill colour is not used when drawing a track.
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    if (track) {
        SetColour(cr, kPanelRim, 0.8);
        cairo_fill_preserve(cr);
        SetColour(cr, kWhite, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        return;
    }
    FillVertical(cr, 0, h, Mix(fill, kWhite, 0.35), Shade(fill, 0.8));
    SetColour(cr, Shade(fill, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The expert's note: a small card pinned at a slant, a magnifying glass on it.
void ExpertNote(cairo_t* cr, double angle) {
    // Rotates about the centre of the 44-pixel picture (22,22). The 30×30 shadow is offset by
    // (1,2) under the card, and the pin sits at the middle of the card's top edge.
    cairo_save(cr);
    cairo_translate(cr, kNote / 2.0, kNote / 2.0);
    cairo_rotate(cr, angle);
    RoundedRect(cr, -14, -13, 30, 30, 3);
    SetColour(cr, Hex(0x203040), 0.3);
    cairo_fill(cr);
    RoundedRect(cr, -15, -15, 30, 30, 3);
    Outlined(cr, Hex(0xFFF4C2), 1.2);
    Circle(cr, -2, -1, 6.5);
    SetColour(cr, Hex(0xBBDEFB));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x37474F));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.4);
    // The magnifier's handle runs diagonally from the lens at (−2,−1), radius 6.5, to (9,10), with
    // round caps.
    cairo_move_to(cr, 3, 4);
    cairo_line_to(cr, 9, 10);
    SetColour(cr, Hex(0x6D4C41));
    cairo_stroke(cr);
    Circle(cr, 0, -14, 3.2);
    Outlined(cr, Hex(0xE53935), 1.0);
    cairo_restore(cr);
}

// ---- The planned-task buttons ----

struct TaskKind {
    // Goes into the file names as task_<name>.
    const char* name;
    // The button face colour, as a value for Hex.
    std::uint32_t colour;
    // Draws the kind's symbol in a 24-unit box; TaskFace scales and centres it on the disc.
    void (*pictogram)(cairo_t*);
};

// The walls are drawn first, so the roof triangle overlaps their top edge, then the door over the
// walls.
void HousePictogram(cairo_t* cr) {
    cairo_rectangle(cr, 6.5, 11.5, 11, 8);
    Outlined(cr, kCream);
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 12);
    cairo_line_to(cr, 12, 4.5);
    cairo_line_to(cr, 20, 12);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xD0604E));
    cairo_rectangle(cr, 10, 14.5, 4, 5);
    Outlined(cr, Hex(0x9C7B6B));
}

// A tree next to a bench: the seat, then its two legs outlined together at width 0.6.
void TreePictogram(cairo_t* cr) {
    cairo_rectangle(cr, 8, 12, 3, 9);
    Outlined(cr, Hex(0x8A6446));
    Circle(cr, 9.5, 9, 6);
    Outlined(cr, Hex(0x7CC46A));
    cairo_rectangle(cr, 13.5, 15, 8, 2);
    Outlined(cr, Hex(0xC8A070));
    cairo_rectangle(cr, 14.5, 17, 1.5, 4);
    cairo_rectangle(cr, 19.5, 17, 1.5, 4);
    Outlined(cr, Hex(0xC8A070), 0.6);
}

void IceCreamPictogram(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 7.5, 11);
    cairo_line_to(cr, 16.5, 11);
    cairo_line_to(cr, 12, 22);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xE0AE62));
    Circle(cr, 9.5, 9.5, 3.8);
    Outlined(cr, Hex(0xF48FB1));
    Circle(cr, 14.5, 9.5, 3.8);
    Outlined(cr, Hex(0xA5D6A7));
    Circle(cr, 12, 5.5, 3.6);
    Outlined(cr, Hex(0xFFF1C1));
}

// A paintbrush turned 45° about the box centre, drawn as handle, ferrule and a bristle tip that
// points up before the rotation.
void BrushPictogram(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 12, 12);
    cairo_rotate(cr, kPi / 4);
    cairo_rectangle(cr, -1.8, -2, 3.6, 12);
    Outlined(cr, Hex(0xC8A070));
    cairo_rectangle(cr, -3.5, -5, 7, 3.5);
    Outlined(cr, Hex(0xB0BEC5));
    cairo_new_path(cr);
    cairo_move_to(cr, -3.5, -5);
    cairo_line_to(cr, -3, -10);
    cairo_line_to(cr, 0, -11.5);
    cairo_line_to(cr, 3, -10);
    cairo_line_to(cr, 3.5, -5);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xE57CD8));
    cairo_restore(cr);
}

void UpgradePictogram(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 2.5);
    cairo_line_to(cr, 20.5, 11.5);
    cairo_line_to(cr, 15.5, 11.5);
    cairo_line_to(cr, 15.5, 21);
    cairo_line_to(cr, 8.5, 21);
    cairo_line_to(cr, 8.5, 11.5);
    cairo_line_to(cr, 3.5, 11.5);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xB9F6CA));
}

// A chain line ends at the wrecking ball. A translucent white spot is filled on the ball as a
// highlight.
void DemolishPictogram(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 3, 3);
    cairo_line_to(cr, 12, 11);
    SetColour(cr, Hex(0x37474F));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Circle(cr, 14, 13.5, 6.5);
    Outlined(cr, Hex(0x546E7A), 1.2);
    Circle(cr, 12, 11.5, 2);
    SetColour(cr, kWhite, 0.45);
    cairo_fill(cr);
}

void LandmarkPictogram(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 21);
    cairo_line_to(cr, 10, 8);
    cairo_line_to(cr, 14, 8);
    cairo_line_to(cr, 16, 21);
    cairo_close_path(cr);
    Outlined(cr, kCream);
    StarPath(cr, 12, 5.5, 5, 2.2);
    Outlined(cr, kGold);
}

void BroomPictogram(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 17, 2.5);
    cairo_line_to(cr, 11, 13);
    SetColour(cr, Hex(0x8A6446));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 9, 12);
    cairo_line_to(cr, 14, 15);
    cairo_line_to(cr, 10, 22);
    cairo_line_to(cr, 3, 18);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xF3D98B));
}

// The lid is wider than the body; a tape stripe is filled across both.
void BoxPictogram(cairo_t* cr) {
    cairo_rectangle(cr, 4.5, 8.5, 15, 12);
    Outlined(cr, Hex(0xD7A86E));
    cairo_rectangle(cr, 3.5, 5.5, 17, 4);
    Outlined(cr, Hex(0xE6BE8A));
    cairo_rectangle(cr, 10.5, 5.5, 3, 15);
    SetColour(cr, Hex(0xA1887F), 0.9);
    cairo_fill(cr);
}

// Turned −45° about the box centre. A dark notch filled over the top of the round head forms the
// jaw's opening.
void WrenchPictogram(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 12, 12);
    cairo_rotate(cr, -kPi / 4);
    cairo_rectangle(cr, -1.8, -2, 3.6, 11);
    Outlined(cr, Hex(0xCFD8DC));
    Circle(cr, 0, -5, 4.8);
    Outlined(cr, Hex(0xCFD8DC));
    cairo_rectangle(cr, -1.6, -10.5, 3.2, 5);
    SetColour(cr, Hex(0x6D7B8A));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Every entry here produces its own set of task pictures in WriteHudPictures.
const TaskKind kTaskKinds[] = {
    {"lodging", 0x3B7DD8, HousePictogram},
    {"recreation", 0x3FA34D, TreePictogram},
    {"leisure", 0xE8920C, IceCreamPictogram},
    {"paint", 0x8E5CC4, BrushPictogram},
    {"upgrade", 0x1F9A9A, UpgradePictogram},
    {"demolish", 0xC9463C, DemolishPictogram},
    {"decadebuilding", 0xB8901F, LandmarkPictogram},
    {"clean", 0x3F9FC9, BroomPictogram},
    {"deliver", 0x9C6B3E, BoxPictogram},
    {"repair", 0x607080, WrenchPictogram},
};

// One task button: the kind's face, a dark badge at the top left for the queue number, the pictogram on a light
// disc at the right. A blocked task's face is red with a warning stripe along the bottom.
void TaskFace(cairo_t* cr, const TaskKind& kind, ButtonLook look, bool blocked) {
    // A blocked task ignores the kind's colour.
    const Rgb face = blocked ? Hex(0xC62828) : Hex(kind.colour);
    PlainFace(cr, 0, 0, kTaskWidth, kTaskHeight, 8, face, look);
    // The press offset moves the badge, disc and pictogram together with the pressed face.
    const double dy = PressOffset(look);
    Circle(cr, 12, 11 + dy, 8);
    SetColour(cr, Shade(face, 0.45), 0.9);
    cairo_fill(cr);
    // A disc of radius 15 around (39,22), spanning x 24 to 54 and y 7 to 37 inside the 64×44
    // button.
    Circle(cr, 39, 22 + dy, 15);
    SetColour(cr, kWhite, 0.28);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(face, 0.5), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_save(cr);
    // Moves the 24-unit box's centre (12,12) onto the disc's centre. The scale of 1.15 makes the
    // box 27.6 units wide, which fits inside the disc's 30-unit width.
    cairo_translate(cr, 39, 22 + dy);
    cairo_scale(cr, 1.15, 1.15);
    cairo_translate(cr, -12, -12);
    kind.pictogram(cr);
    cairo_restore(cr);
    if (blocked) {
        cairo_save(cr);
        // Two clips intersect: the rounded face and a 6-tall band at y 36 + dy. The gold paint and
        // the stripes fill only that band.
        RoundedRect(cr, 1, 1, kTaskWidth - 2, kTaskHeight - 2, 8);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, kTaskHeight - 8 + dy, kTaskWidth, 6);
        cairo_clip(cr);
        SetColour(cr, kGold);
        cairo_paint(cr);
        SetColour(cr, Hex(0x2B2B2B));
        // Slanted stripes every 10 units, starting at −8 and running past the right edge, so the
        // band is covered at both ends.
        for (double s = -8; s < kTaskWidth + 8; s += 10) {
            cairo_move_to(cr, s, kTaskHeight);
            cairo_line_to(cr, s + 6, kTaskHeight - 8);
            cairo_line_to(cr, s + 11, kTaskHeight - 8);
            cairo_line_to(cr, s + 5, kTaskHeight);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void WriteTaskPictures(const std::string& dir, const TaskKind& kind) {
    // Every file of this kind starts with dir + "task_" + name; the blocked looks add "_blocked".
    const std::string base = dir + "task_" + kind.name;
    WriteButtonLooks(base, kTaskWidth, kTaskHeight,
                     [&kind](cairo_t* cr, ButtonLook look) { TaskFace(cr, kind, look, false); });
    WriteButtonLooks(base + "_blocked", kTaskWidth, kTaskHeight,
                     [&kind](cairo_t* cr, ButtonLook look) { TaskFace(cr, kind, look, true); });
    // The running task fills from the bottom: the waiting look greyed above, the full colour below.
    {
        SurfacePtr picture = NewPicture(kTaskWidth, kTaskHeight);
        {
            // The context is in its own scope, so it is gone before Grey changes the surface and
            // WritePng saves it.
            ContextPtr cr = NewContext(picture.get());
            TaskFace(cr.get(), kind, ButtonLook::Normal, false);
        }
        Grey(picture.get());
        WritePng(base + "_standard.png", picture.get());
    }
    // The done picture uses the MouseOver look of the normal face.
    WritePicture(base + "_done.png", kTaskWidth, kTaskHeight,
                 [&kind](cairo_t* cr) { TaskFace(cr, kind, ButtonLook::MouseOver, false); });
}

// The tray has two layers: top = false gives the glass panel with numbered wells, and top = true
// gives the overlay drawn above the buttons.
void TaskTray(cairo_t* cr, bool top) {
    if (top) {
        // Drawn above the buttons: only the rim and the gloss over each well's upper edge.
        RoundedRect(cr, 1, 1, kTrayWidth - 2, kTrayHeight - 2, 10);
        SetColour(cr, kPanelRim, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int k = 0; k < kTaskSlots; ++k) {
            // Wells sit at x = 8 + 72k. The last one (k = 4) spans 296 to 360, leaving 12 before
            // the tray's 372 edge; wells run from y 6 to 50 in the 56-tall tray.
            const double x = kTaskLeft + k * kTaskDistance;
            // One gloss line per well, from x + 8 to x + 56 at y 7.5; all are stroked together.
            cairo_move_to(cr, x + 8, kTaskTop + 1.5);
            cairo_line_to(cr, x + kTaskWidth - 8, kTaskTop + 1.5);
        }
        SetColour(cr, kWhite, 0.18);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        return;
    }
    GlassPanel(cr, kTrayWidth, kTrayHeight, 10, 0.86);
    for (int k = 0; k < kTaskSlots; ++k) {
        const double x = kTaskLeft + k * kTaskDistance;
        RoundedRect(cr, x, kTaskTop, kTaskWidth, kTaskHeight, 8);
        SetColour(cr, kPanelRim, 0.55);
        cairo_fill_preserve(cr);
        SetColour(cr, kWhite, 0.12);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The wells are numbered 1 to 5 (k + 1), centred in each well.
        CentredText(cr, x + kTaskWidth / 2.0, kTaskTop + kTaskHeight / 2.0, std::to_string(k + 1), 16, true, kWhite,
                    kWhite, 0);
    }
}

void WriteIcon(const std::string& path, int size, void (*icon)(cairo_t*)) {
    // The scale of size/24 lets any icon drawn in the 24-unit box fill a picture of any size. At
    // kIcon (24) it is 1.
    WritePicture(path, size, size, [icon, size](cairo_t* cr) {
        cairo_scale(cr, size / 24.0, size / 24.0);
        icon(cr);
    });
}

} // namespace

void WriteHudPictures(const std::string& outDirectory) {
    // Every HUD picture goes into gfx/project/hud/ below outDirectory.
    const std::string dir = outDirectory + "/gfx/project/hud/";

    WritePicture(dir + "stats_panel.png", kColumnWidth, kStatsHeight, [](cairo_t* cr) {
        GlassPanel(cr, kColumnWidth, kStatsHeight, 12, 0.9);
        // Each rule spans x 10 to 238, 10 pixels inside both sides of the 248-wide panel.
        for (double y : kStatsRules) Rule(cr, y, 10, kColumnWidth - 10);
    });
    WritePicture(dir + "todo_panel.png", kColumnWidth, kTodoHeight, [](cairo_t* cr) {
        GlassPanel(cr, kColumnWidth, kTodoHeight, 12, 0.86);
        Rule(cr, kTodoTitleRule, 10, kColumnWidth - 10);
    });
    WritePicture(dir + "menu_back.png", kMenuWidth, kMenuHeight,
                 [](cairo_t* cr) { GlassPanel(cr, kMenuWidth, kMenuHeight, 12, 0.82); });

    // The calendar is drawn in pixels in its 36-pixel box, not through WriteIcon.
    WritePicture(dir + "calendar.png", kCalendar, kCalendar, Calendar);
    WriteIcon(dir + "money.png", kIcon, MoneyIcon);
    WriteIcon(dir + "income.png", kIcon, IncomeIcon);
    WriteIcon(dir + "guests.png", kIcon, GuestsIcon);
    WriteIcon(dir + "attractivity.png", kIcon, AttractivityIcon);
    WriteIcon(dir + "permits.png", kIcon, PermitIcon);
    WritePicture(dir + "goal.png", 14, 14, GoalIcon);
    WritePicture(dir + "beds.png", 14, 10, BedsIcon);
    WritePicture(dir + "star.png", kStar, kStar, [](cairo_t* cr) { StarAt(cr, kStar / 2.0, kStar / 2.0, true); });
    // A row of five unlit stars, 70 pixels wide, each centred at 14k + 7.
    WritePicture(dir + "star_slots.png", kStar * kStars, kStar, [](cairo_t* cr) {
        for (int k = 0; k < kStars; ++k) StarAt(cr, kStar * k + kStar / 2.0, kStar / 2.0, false);
    });
    WritePicture(dir + "check_open.png", kCheck, kCheck, [](cairo_t* cr) { CheckBox(cr, false); });
    WritePicture(dir + "check_done.png", kCheck, kCheck, [](cairo_t* cr) { CheckBox(cr, true); });
    // Tracks and fills come in pairs of widths, 64 and 96. The kWhite passed for a track is not
    // used.
    WritePicture(dir + "bar_track_64.png", 64, 8, [](cairo_t* cr) { Bar(cr, 64, 8, true, kWhite); });
    WritePicture(dir + "bar_occupancy.png", 64, 8, [](cairo_t* cr) { Bar(cr, 64, 8, false, Hex(0x66BB6A)); });
    WritePicture(dir + "bar_track_96.png", 96, 8, [](cairo_t* cr) { Bar(cr, 96, 8, true, kWhite); });
    WritePicture(dir + "bar_income.png", 96, 8, [](cairo_t* cr) { Bar(cr, 96, 8, false, kGold); });
    // The still and animated notes differ only in tilt: −0.12 and 0.16 radians.
    WritePicture(dir + "expert_note.png", kNote, kNote, [](cairo_t* cr) { ExpertNote(cr, -0.12); });
    WritePicture(dir + "expert_note_ani.png", kNote, kNote, [](cairo_t* cr) { ExpertNote(cr, 0.16); });
    WritePicture(dir + "todo_more.png", 28, 12, [](cairo_t* cr) {
        // Two chevrons, 4.5 deep, at y 1.5 and 6, each running 7 → 14 → 21. They are stroked dark
        // at 3.6 and then gold at 2.0, which gives a gold arrow with a dark outline.
        for (double y : {1.5, 6.0}) {
            cairo_move_to(cr, 7, y);
            cairo_line_to(cr, 14, y + 4.5);
            cairo_line_to(cr, 21, y);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, kPanelRim, 0.8);
        cairo_set_line_width(cr, 3.6);
        cairo_stroke_preserve(cr);
        SetColour(cr, kGold);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    });

    WriteButtonLooks(dir + "button", kButtonWidth, kButtonHeight, [](cairo_t* cr, ButtonLook look) {
        PlainFace(cr, 0, 0, kButtonWidth, kButtonHeight, 8, kButtonBlue, look);
    });
    // Fixed single pictures in the Normal look: button_d is a darker blue and button_e a lighter
    // mix with white.
    WritePicture(dir + "button_d.png", kButtonWidth, kButtonHeight, [](cairo_t* cr) {
        PlainFace(cr, 0, 0, kButtonWidth, kButtonHeight, 8, Shade(kButtonBlue, 0.55), ButtonLook::Normal);
    });
    WritePicture(dir + "button_e.png", kButtonWidth, kButtonHeight, [](cairo_t* cr) {
        PlainFace(cr, 0, 0, kButtonWidth, kButtonHeight, 8, Mix(kButtonBlue, kWhite, 0.35), ButtonLook::Normal);
    });

    WritePicture(dir + "task_tray.png", kTrayWidth, kTrayHeight, [](cairo_t* cr) { TaskTray(cr, false); });
    WritePicture(dir + "task_tray_top.png", kTrayWidth, kTrayHeight, [](cairo_t* cr) { TaskTray(cr, true); });
    // Bars 4 pixels tall, so their end radius is 1.5.
    WritePicture(dir + "task_bar_empty.png", kTaskWidth, 4, [](cairo_t* cr) { Bar(cr, kTaskWidth, 4, true, kWhite); });
    WritePicture(dir + "task_bar_full.png", kTaskWidth, 4,
                 [](cairo_t* cr) { Bar(cr, kTaskWidth, 4, false, Hex(0xFF7043)); });
    WriteButtonLooks(dir + "task_cancel", kCancel, kCancel, [](cairo_t* cr, ButtonLook look) {
        // A round red face of radius 8 centred at (9,9). The cross's arms reach 3.2 from the
        // centre and move down with the press offset.
        RoundFace(cr, kCancel / 2.0, kCancel / 2.0, kCancel / 2.0 - 1, Hex(0xD84343), look);
        const double c = kCancel / 2.0, d = 3.2, dy = PressOffset(look);
        cairo_move_to(cr, c - d, c - d + dy);
        cairo_line_to(cr, c + d, c + d + dy);
        cairo_move_to(cr, c + d, c - d + dy);
        cairo_line_to(cr, c - d, c + d + dy);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, kWhite);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    });
    for (const TaskKind& kind : kTaskKinds) WriteTaskPictures(dir, kind);
}

} // namespace artgen
