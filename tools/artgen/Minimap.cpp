// The minimap's frame, view marker and pointers, the snapshot panel's camera and chart buttons, and the expert
// statistics popup's card.
#include "Minimap.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "Iso.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// An 8-pixel rim on a 256 x 136 frame leaves a 240 x 120 opening (256 - 16, 136 - 16).
constexpr int kFrameWidth = 256, kFrameHeight = 136, kRim = 8;
// The marker's drawn frame is 64 x 40 (68 - 4, 44 - 4); the extra 4 pixels on each axis hold the
// shadow's offset copy.
constexpr int kMarkerWidth = 68, kMarkerHeight = 44, kShadow = 4;
constexpr int kButtonSize = 44;
// The card is split into a 560-high top picture and a separate 24-high bottom edge; both share
// kCardWidth.
constexpr int kCardWidth = 420, kCardHeight = 560, kCardBottom = 24;

const Rgb kWood = Hex(0x6D4C41);
const Rgb kBrass = Hex(0xD4A94A);
const Rgb kMarker = Hex(0xFFF8E1);
const Rgb kPin = Hex(0xE53935);
const Rgb kNora = Hex(0xEC407A);
const Rgb kStorm = Hex(0x546E7A);
// kButton is the round buttons' face, the camera lens ring and the card's title band.
const Rgb kButton = Hex(0x1B4F72);
const Rgb kParchment = Hex(0xFDF5E6);
const Rgb kInk = Hex(0x3E2723);

// A wooden rim with a brass inner edge around the picture's 240 x 120 opening.
void Frame(cairo_t* cr) {
    // The outer rounded rectangle and the inner rectangle form one path, so with the even-odd rule
    // the inner rectangle is a hole and the picture's opening stays transparent.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cr, 0, 0, kFrameWidth, kFrameHeight, 6);
    cairo_rectangle(cr, kRim, kRim, kFrameWidth - 2 * kRim, kFrameHeight - 2 * kRim);
    FillVertical(cr, 0, kFrameHeight, Shade(kWood, 1.25), Shade(kWood, 0.8));
    // Clears whatever path remains after the fill so the brass stroke covers only the next
    // rectangle.
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2);
    // The rectangle starts at 7 and is stroked 2 wide, so the line spans pixels 6 to 8 and lies on
    // the wood, edging the hole without covering the opening.
    cairo_rectangle(cr, kRim - 1, kRim - 1, kFrameWidth - 2 * kRim + 2, kFrameHeight - 2 * kRim + 2);
    SetColour(cr, kBrass);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // The half-pixel offset centres the 1-pixel outline on pixel centres, so it stays sharp and
    // inside the picture.
    RoundedRect(cr, 0.5, 0.5, kFrameWidth - 1, kFrameHeight - 1, 6);
    SetColour(cr, Shade(kWood, 0.5));
    cairo_stroke(cr);
}

// A light frame with dark corners over the part of the map the city view shows; its shadow lies right and below.
void Marker(cairo_t* cr) {
    const double w = kMarkerWidth - kShadow, h = kMarkerHeight - kShadow;
    cairo_set_line_width(cr, 3);
    // A 3-wide stroke centred 1.5 in spans 0 to 3 and stays inside its box; this shadow copy is
    // shifted 4 right and down, reaching 68 x 44.
    cairo_rectangle(cr, 1.5 + kShadow, 1.5 + kShadow, w - 3, h - 3);
    SetColour(cr, Hex(0x000000), 0.35);
    cairo_stroke(cr);
    cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
    SetColour(cr, kMarker);
    cairo_stroke(cr);
    SetColour(cr, Shade(kBrass, 0.8));
    // Even corners sit left and odd ones right; corners 0 and 1 are top and 2 and 3 are bottom, so
    // corner 3 lands at (56, 32).
    for (int corner = 0; corner < 4; ++corner) {
        const double x = corner % 2 == 0 ? 0 : w - 8, y = corner < 2 ? 0 : h - 8;
        cairo_rectangle(cr, x, y, 8, 8);
        cairo_rectangle(cr, x + 3, y + 3, 2, 2);
    }
    // Each 2 x 2 square lies inside its 8 x 8 square, so the even-odd fill leaves it as a small
    // hole in the corner piece.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

// A red pin whose tip marks the building that waits for the player.
void Pointer(cairo_t* cr) {
    // The head spans x 1.5 to 14.5 in the 16-wide picture.
    const double cx = 8, cy = 7, r = 6.5;
    cairo_new_path(cr);
    // With y pointing down, the arc from 0.8 pi to 2.2 pi goes over the top and leaves a gap
    // centred on 0.5 pi at the bottom. The line to (8, 22) and the close give a teardrop whose tip
    // is the picture's bottom middle.
    cairo_arc(cr, cx, cy, r, kPi * 0.8, kPi * 2.2);
    cairo_line_to(cr, cx, 22);
    cairo_close_path(cr);
    FillVertical(cr, 0, 22, Shade(kPin, 1.3), Shade(kPin, 0.8));
    SetColour(cr, Shade(kPin, 0.45));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 2.4, 0, 2 * kPi);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
}

// Nora on the minimap: a pink dot with a white rim.
void Character(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 8, 8, 6.5, 0, 2 * kPi);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    // The pink disk is 2 pixels smaller in radius (6.5 against 4.5), leaving a 2-pixel white ring.
    cairo_new_path(cr);
    cairo_arc(cr, 8, 8, 4.5, 0, 2 * kPi);
    SetColour(cr, kNora);
    cairo_fill(cr);
}

// A hurricane: three grey arms turning round a dark eye.
void Hurricane(cairo_t* cr) {
    const double c = 10;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, kStorm);
    // The three arms lie 120 degrees apart; each is a 0.9 pi arc of radius 6 around a point 3
    // pixels from the eye in the arm's direction, so the arms overlap into a swirl.
    for (int arm = 0; arm < 3; ++arm) {
        const double a = arm * 2 * kPi / 3;
        cairo_new_path(cr);
        cairo_arc(cr, c + 3 * std::cos(a), c + 3 * std::sin(a), 6, a, a + kPi * 0.9);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 2.5, 0, 2 * kPi);
    SetColour(cr, Shade(kStorm, 0.5));
    cairo_fill(cr);
}

// A camera: body, lens and flash, in white on the button.
void CameraIcon(cairo_t* cr, double cx, double cy) {
    SetColour(cr, Hex(0xFFFFFF));
    RoundedRect(cr, cx - 11, cy - 6, 22, 15, 3);
    cairo_rectangle(cr, cx - 5, cy - 9, 10, 4);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The lens is painted in the button colour so it reads as a hole in the white body, then a
    // white centre goes on top.
    cairo_arc(cr, cx, cy + 1.5, 5, 0, 2 * kPi);
    SetColour(cr, kButton);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 1.5, 2.5, 0, 2 * kPi);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
}

// A bar chart with a rising line.
void ChartIcon(cairo_t* cr, double cx, double cy) {
    SetColour(cr, Hex(0xFFFFFF));
    const double heights[] = {7, 12, 9, 16};
    // The bars are 4 wide at 5.5-pixel steps from cx - 10, and their bottoms all sit at cy + 8.
    for (int i = 0; i < 4; ++i) cairo_rectangle(cr, cx - 10 + i * 5.5, cy + 8 - heights[i], 4, heights[i]);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    // A horizontal baseline at cy + 10, 2 pixels below the bars.
    cairo_move_to(cr, cx - 11, cy + 10);
    cairo_line_to(cr, cx + 11, cy + 10);
    cairo_stroke(cr);
}

// The face is centred at (22, 22) with radius 20. The icon is moved vertically by
// PressOffset(look), so it follows each look's face.
void RoundButton(cairo_t* cr, ButtonLook look, void (*icon)(cairo_t*, double, double)) {
    const double c = kButtonSize / 2.0, offset = PressOffset(look);
    RoundFace(cr, c, c, c - 2, kButton, look);
    icon(cr, c, c + offset);
}

// The expert statistics card: parchment with a brass rim, a title band, and ruled rows; its bottom edge comes apart.
void CardTop(cairo_t* cr) {
    // The path starts and ends at the bottom corners, so the top piece has a straight bottom edge
    // that meets expert_bottom.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kCardHeight);
    cairo_line_to(cr, 0, 14);
    cairo_arc(cr, 14, 14, 14, kPi, 1.5 * kPi);
    cairo_line_to(cr, kCardWidth - 14, 0);
    cairo_arc(cr, kCardWidth - 14, 14, 14, 1.5 * kPi, 2 * kPi);
    cairo_line_to(cr, kCardWidth, kCardHeight);
    cairo_close_path(cr);
    FillVertical(cr, 0, kCardHeight, kParchment, Shade(kParchment, 0.94));
    SetColour(cr, kBrass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 12, 10, kCardWidth - 24, 40, 8);
    SetColour(cr, kButton);
    cairo_fill(cr);
    SetColour(cr, kInk, 0.12);
    cairo_set_line_width(cr, 1);
    // Rules start at y 96 and repeat every 36 pixels while below 560: 96, 132, ..., 528, which
    // makes 13 rules. All of them are stroked at once after the loop.
    for (double y = 96; y < kCardHeight; y += 36) {
        cairo_move_to(cr, 20, y + 0.5);
        cairo_line_to(cr, kCardWidth - 20, y + 0.5);
    }
    cairo_stroke(cr);
}

// The path starts at the top left and is never closed, so the stroke leaves the top edge open
// where the piece meets the card top.
void CardBottom(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, kCardBottom - 14);
    // The negative arcs run with decreasing angle, rounding the bottom left corner and then the
    // bottom right one.
    cairo_arc_negative(cr, 14, kCardBottom - 14, 14, kPi, 0.5 * kPi);
    cairo_line_to(cr, kCardWidth - 14, kCardBottom);
    cairo_arc_negative(cr, kCardWidth - 14, kCardBottom - 14, 14, 0.5 * kPi, 0);
    cairo_line_to(cr, kCardWidth, 0);
    // The gradient starts at the 0.94 shade where the top piece's gradient ends, so the two
    // pictures join without a step.
    FillVertical(cr, 0, kCardBottom, Shade(kParchment, 0.94), Shade(kParchment, 0.9));
    SetColour(cr, kBrass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

} // namespace

void WriteMinimapPictures(const std::string& outDirectory) {
    const std::string dir = outDirectory + "/gfx/project/hud/minimap/";
    WritePicture(dir + "frame.png", kFrameWidth, kFrameHeight, Frame);
    WritePicture(dir + "marker.png", kMarkerWidth, kMarkerHeight, Marker);
    WritePicture(dir + "pointer.png", 16, 22, Pointer);
    WritePicture(dir + "character.png", 16, 16, Character);
    WritePicture(dir + "hurricane.png", 20, 20, Hurricane);
    // Each lambda adapts RoundButton with its icon to the callback WriteButtonLooks takes, once
    // per look.
    WriteButtonLooks(dir + "snapshot", kButtonSize, kButtonSize,
                     [](cairo_t* cr, ButtonLook look) { RoundButton(cr, look, CameraIcon); });
    WriteButtonLooks(dir + "statistics", kButtonSize, kButtonSize,
                     [](cairo_t* cr, ButtonLook look) { RoundButton(cr, look, ChartIcon); });
    WritePicture(dir + "expert_top.png", kCardWidth, kCardHeight, CardTop);
    WritePicture(dir + "expert_bottom.png", kCardWidth, kCardBottom, CardBottom);
}

} // namespace artgen
