// The demolish mode's pictures: hazard stripes, the stop watch's dial and warning light, the result card, Nora's
// hard hat.
#include "Demolish.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "Iso.h"
#include "MainMenu.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Each drawing function assumes its own canvas with the origin at the top left and these sizes,
// because WriteDemolishPictures passes the same constants to WritePicture as the picture's size.
constexpr int kPanelWidth = 280, kPanelHeight = 176;
constexpr int kLightSize = 48, kLightFrames = 6;
constexpr int kCardWidth = 480, kCardHeight = 300;
constexpr int kPortraitSize = 120;

const Rgb kHazardYellow = Hex(0xF2C12E);
const Rgb kHazardBlack = Hex(0x2B2B2B);
const Rgb kPanel = Hex(0x263238);
const Rgb kCream = Hex(0xFDF5E6);
const Rgb kBeacon = Hex(0xE53935);

// Diagonal yellow and black stripes filling the rectangle.
void HazardStripes(cairo_t* cr, double x, double y, double w, double h) {
    // The clip and the fill colours are undone by the restore at the end, so callers keep their
    // own clip and source.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    SetColour(cr, kHazardYellow);
    cairo_paint(cr);
    SetColour(cr, kHazardBlack);
    // Black and yellow bands are each 14 px wide across the rows because the stripes repeat every
    // 2 * band.
    const double band = 14;
    // Each stripe is a parallelogram slanted at 45 degrees that spans h px sideways. Starting at x
    // - h and running to x + w + h covers both corners. Example: for h = 10 the stripes start at x
    // - 10, x + 18, x + 46 and so on.
    for (double s = x - h; s < x + w + h; s += 2 * band) {
        cairo_move_to(cr, s, y + h);
        cairo_line_to(cr, s + h, y);
        cairo_line_to(cr, s + h + band, y);
        cairo_line_to(cr, s + band, y + h);
        cairo_close_path(cr);
    }
    // All stripes are filled in one call, and the clip trims them to the rectangle.
    cairo_fill(cr);
    cairo_restore(cr);
}

// A dial with twelve ticks and its hands at ten past ten, centred on (cx, cy).
void Dial(cairo_t* cr, double cx, double cy, double r) {
    // Starting a fresh path keeps the arc from being joined to any point left over from the
    // caller.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetColour(cr, Hex(0xECEFF1));
    cairo_fill_preserve(cr);
    SetColour(cr, kHazardBlack);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    for (int tick = 0; tick < 12; ++tick) {
        // The twelve ticks are 30 degrees apart and run from r - 7 to r - 2, just inside the rim's
        // 3 px stroke.
        const double a = tick * kPi / 6;
        cairo_move_to(cr, cx + std::cos(a) * (r - 7), cy + std::sin(a) * (r - 7));
        cairo_line_to(cr, cx + std::cos(a) * (r - 2), cy + std::sin(a) * (r - 2));
    }
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx, cy);
    // In cairo's y-down space, -0.83 pi (about -149 degrees) points up and to the left, towards
    // ten. At half the radius this is the short hand.
    cairo_line_to(cr, cx + std::cos(-kPi * 0.83) * r * 0.5, cy + std::sin(-kPi * 0.83) * r * 0.5);
    cairo_move_to(cr, cx, cy);
    // -0.17 pi (about -31 degrees) points up and to the right, towards two. At three quarters of
    // the radius this is the long hand.
    cairo_line_to(cr, cx + std::cos(-kPi * 0.17) * r * 0.75, cy + std::sin(-kPi * 0.17) * r * 0.75);
    cairo_stroke(cr);
}

void StopWatchPanel(cairo_t* cr) {
    RoundedRect(cr, 1, 1, kPanelWidth - 2, kPanelHeight - 2, 14);
    SetColour(cr, kPanel, 0.92);
    cairo_fill_preserve(cr);
    SetColour(cr, kHazardBlack);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The stripes along the top edge, the light's socket in the upper left corner, the dial below it.
    cairo_save(cr);
    // The rounded outline is rebuilt as a clip because the stroke above consumed the path. This
    // lets the stripes follow the rounded top corners.
    RoundedRect(cr, 1, 1, kPanelWidth - 2, kPanelHeight - 2, 14);
    cairo_clip(cr);
    HazardStripes(cr, 0, 0, kPanelWidth, 10);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The dark socket has radius 22 at (36, 36), so a 48 px light frame centred there covers it.
    // The dial sits below it at (36, 100).
    cairo_arc(cr, 36, 36, 22, 0, 2 * kPi);
    SetColour(cr, kHazardBlack);
    cairo_fill(cr);
    Dial(cr, 36, 100, 22);
}

// Frame f of the warning light: dark at the ends of the flash, brightest in its middle.
void Beacon(cairo_t* cr, int frame) {
    // The frame index is shifted by half a step, so glow never reaches zero and is symmetric
    // across the strip. For the six frames it runs about 0.26, 0.71, 0.97, 0.97, 0.71, 0.26, so
    // the loop joins without a jump.
    const double glow = std::sin(kPi * (frame + 0.5) / kLightFrames);
    const double c = kLightSize / 2.0;
    // The halo fades to zero alpha at radius c, the frame's half size. Beyond that, the radial
    // pattern's default pad extend keeps the last stop's zero alpha, so cairo_paint leaves the
    // neighbouring frames of the strip untouched.
    cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, 4, c, c, c);
    cairo_pattern_add_color_stop_rgba(halo, 0, kBeacon.r, kBeacon.g, kBeacon.b, 0.8 * glow);
    cairo_pattern_add_color_stop_rgba(halo, 1, kBeacon.r, kBeacon.g, kBeacon.b, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 14, 0, 2 * kPi);
    // Both colours that FillVertical gets across the lens (from c - 14 to c + 14) depend on glow,
    // so the lens brightens with the halo.
    FillVertical(cr, c - 14, c + 14, Mix(Shade(kBeacon, 0.45), Hex(0xFFCDD2), glow), Shade(kBeacon, 0.4 + 0.5 * glow));
    SetColour(cr, kHazardBlack);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void SolvedCard(cairo_t* cr) {
    RoundedRect(cr, 1, 1, kCardWidth - 2, kCardHeight - 2, 16);
    SetColour(cr, kCream);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x8D6E63));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // As on the stop-watch panel, the outline is rebuilt as a clip so the top and bottom 14 px
    // stripe bands keep the rounded corners.
    cairo_save(cr);
    RoundedRect(cr, 1, 1, kCardWidth - 2, kCardHeight - 2, 16);
    cairo_clip(cr);
    HazardStripes(cr, 0, 0, kCardWidth, 14);
    HazardStripes(cr, 0, kCardHeight - 14, kCardWidth, 14);
    cairo_restore(cr);
    // A wrecking ball on its chain in the upper right corner.
    cairo_set_line_width(cr, 3);
    SetColour(cr, kHazardBlack);
    // The chain runs from the bottom of the top stripe band (y = 14) to just above the ball.
    cairo_move_to(cr, kCardWidth - 40, 14);
    cairo_line_to(cr, kCardWidth - 52, 52);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kCardWidth - 55, 64, 13, 0, 2 * kPi);
    // The ball has centre y 64 and radius 13, so it spans y 51 to 77, the range given to
    // FillVertical.
    FillVertical(cr, 51, 77, Hex(0x78909C), Hex(0x37474F));
}

// Nora's head and shoulders on a hazard-striped badge, with a yellow hard hat.
void Portrait(cairo_t* cr) {
    // With r = 56 the badge leaves a 4 px margin in the 120 px picture. The shadow disc is offset
    // by (1, 2) below it.
    const double c = kPortraitSize / 2.0, r = 56, rim = 5;
    cairo_new_path(cr);
    cairo_arc(cr, c + 1, c + 2, r, 0, 2 * kPi);
    SetColour(cr, Hex(0x203040), 0.2);
    cairo_fill(cr);
    // The clip that keeps the stripes inside the badge ends at the next restore, before the inner
    // disc is drawn.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_clip(cr);
    HazardStripes(cr, 0, 0, kPortraitSize, kPortraitSize);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r - rim, 0, 2 * kPi);
    FillVertical(cr, c - r, c + r, Hex(0xFFF3E0), Hex(0xFFB74D));
    cairo_clip(cr);
    // The figure is scaled so that 160 of its units span the inner disc's diameter: 2 * 51 / 160
    // is about 0.64. The translations then place the figure's point (120, 112) 6 px below the
    // badge centre.
    const double span = 160, scale = 2 * (r - rim) / span;
    cairo_save(cr);
    cairo_translate(cr, c, c + 6);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -120, -112);
    DrawNoraFigure(cr);
    cairo_restore(cr);
    // The hard hat over her hair: a dome and a brim.
    cairo_new_path(cr);
    // An arc from pi to 2 pi is the upper half circle in y-down space. With centre c - 18 and
    // radius 24, the dome's top is at c - 42, which matches the FillVertical range.
    cairo_arc(cr, c, c - 18, 24, kPi, 2 * kPi);
    cairo_close_path(cr);
    FillVertical(cr, c - 42, c - 18, Hex(0xFFE082), kHazardYellow);
    SetColour(cr, Shade(kHazardYellow, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The brim is 60 px wide and centred on c. It spans c - 20 to c - 14, so it overlaps the
    // dome's base line at c - 18.
    RoundedRect(cr, c - 30, c - 20, 60, 6, 3);
    SetColour(cr, Shade(kHazardYellow, 0.85));
    cairo_fill(cr);
    // This restore pairs with the save before the inner disc and drops the badge clip.
    cairo_restore(cr);
}

} // namespace

void WriteDemolishPictures(const std::string& outDirectory) {
    const std::string dir = outDirectory + "/gfx/project/demolish/";
    WritePicture(dir + "stopwatch.png", kPanelWidth, kPanelHeight, StopWatchPanel);
    // The light strip is kLightFrames frames of kLightSize px side by side.
    WritePicture(dir + "light.png", kLightSize * kLightFrames, kLightSize, [](cairo_t* cr) {
        for (int frame = 0; frame < kLightFrames; ++frame) {
            cairo_save(cr);
            // Each frame is translated to its own slot, because Beacon draws centred on
            // (kLightSize / 2, kLightSize / 2) in frame coordinates.
            cairo_translate(cr, frame * kLightSize, 0);
            Beacon(cr, frame);
            cairo_restore(cr);
        }
    });
    WritePicture(dir + "solved.png", kCardWidth, kCardHeight, SolvedCard);
    // The portrait goes to the tutor directory, not to the demolish one.
    WritePicture(outDirectory + "/gfx/project/tutor/nora_demolish.png", kPortraitSize, kPortraitSize, Portrait);
}

} // namespace artgen
