// The isometric drawing kit: colours, blocks, roofs, openings, round shapes, plants, people and site marks.
#include "Iso.h"

// [SECTION] Colours and randomness
// [SECTION] Polygons and blocks
// [SECTION] Roofs and openings
// [SECTION] Round shapes
// [SECTION] Decorations
// [SECTION] Site marks

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace artgen {

namespace {

// Half the circle angle is used by Dome and Cone (0 to kPi traces the lower half of their base
// ellipse). The full angle is used by every full circle and ring.
constexpr double kPi = 3.14159265358979323846;
// Every outline is the fill colour scaled by this factor through Shade, so edges stay in the same
// hue but read darker.
constexpr double kOutlineDarker = 0.72;

// Sets the cairo source for the next fill or stroke only. Callers that build a gradient with
// cairo_set_source bypass it.
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

} // namespace

// [SECTION] Colours and randomness

Rgb Hex(std::uint32_t rgb) {
    // Takes a packed 0xRRGGBB value and scales each byte to 0..1. For example, 0xFF8000 gives {1,
    // 0.502, 0}.
    return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0, static_cast<double>((rgb >> 8) & 0xFF) / 255.0,
            static_cast<double>(rgb & 0xFF) / 255.0};
}

// Linear interpolation per channel. t = 0 returns a, t = 1 returns b, and t is not clamped, so
// values outside 0..1 extrapolate.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Factors up to 1 darken by scaling the channels; 0.72 turns 0.5 into 0.36. Factors above 1 blend
// toward white by factor − 1, capped at 1. So 1.3 is 30% of the way to white, and anything from 2
// upward gives pure white.
Rgb Shade(Rgb c, double factor) {
    if (factor <= 1.0) return {c.r * factor, c.g * factor, c.b * factor};
    return Mix(c, Rgb{1, 1, 1}, std::min(1.0, factor - 1.0));
}

double Random::Next() {
    // A 32-bit linear congruential step. The unsigned arithmetic wraps modulo 2^32, which the
    // recurrence relies on.
    m_state = m_state * 1664525u + 1013904223u;
    // Keeps the top 24 bits of the state and divides by 2^24. The result always lies in [0, 1) and
    // never reaches 1.
    return static_cast<double>(m_state >> 8) / 16777216.0;
}

// 32-bit FNV-1a. Each byte is XORed in and then multiplied by the prime, so the same text always
// yields the same seed across runs.
std::uint32_t HashName(const std::string& text) {
    // The standard FNV offset basis. Changing it changes every seed derived from names, and with
    // it every seeded layout.
    std::uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// [SECTION] Polygons and blocks

void Iso::Path(const double* uvz, int count) {
    // Starts a fresh path so nothing left over from an earlier unfilled path joins the new
    // polygon.
    cairo_new_path(cr);
    for (int i = 0; i < count; ++i) {
        // The array is packed as u, v, z triples. Point i sits at indices 3i..3i+2, so the array
        // must hold at least 3 × count doubles.
        const Pt p = P(uvz[3 * i], uvz[3 * i + 1], uvz[3 * i + 2]);
        if (i == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    // Closing the path makes the stroke join the last vertex back to the first, giving a complete
    // outline.
    cairo_close_path(cr);
}

// Fills the current path, then optionally outlines it in a darker shade of the same colour at the
// same alpha.
void Iso::FillStroke(Rgb fill, double alpha, bool outline) {
    SetColour(cr, fill, alpha);
    if (outline) {
        // cairo_fill_preserve keeps the path alive so the following stroke can trace the same
        // edge.
        cairo_fill_preserve(cr);
        SetColour(cr, Shade(fill, kOutlineDarker), alpha);
        cairo_set_line_width(cr, 1.1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// The shared route for flat polygons: Path projects the points, and FillStroke paints them.
void Iso::Poly(const double* uvz, int count, Rgb fill, double alpha, bool outline) {
    Path(uvz, count);
    FillStroke(fill, alpha, outline);
}

void Iso::Quad(double u0, double v0, double z0, double u1, double v1, double z1, double u2, double v2, double z2,
               double u3, double v3, double z3, Rgb fill, double alpha, bool outline) {
    // Packs the four corners into the triple layout that Poly and Path expect.
    const double q[] = {u0, v0, z0, u1, v1, z1, u2, v2, z2, u3, v3, z3};
    Poly(q, 4, fill, alpha, outline);
}

// A horizontal rectangle at height z, spanning u0..u1 and v0..v1. Corners go in the order (u0,v0),
// (u1,v0), (u1,v1), (u0,v1).
void Iso::Patch(double u0, double v0, double u1, double v1, double z, Rgb fill, double alpha, bool outline) {
    Quad(u0, v0, z, u1, v0, z, u1, v1, z, u0, v1, z, fill, alpha, outline);
}

void Iso::Shadow(double u0, double v0, double u1, double v1, double height) {
    // The shadow grows with height and is capped at 0.45 grid units. A height of 20 (as Car
    // passes) gives s ≈ 0.077, and any height of 117 or more gives the full 0.45.
    const double s = std::min(0.45, height / 260.0);
    // A five-point ground outline. It starts from the footprint and stretches toward +u by s,
    // pulling the far edge back by 0.3·s.
    const double q[] = {u0, v0, 0, u1 + s, v0, 0, u1 + s, v1 - s * 0.3, 0, u0 + s, v1 - s * 0.3, 0, u0, v1, 0};
    Path(q, 5);
    // A translucent fill with no outline, so overlapping shadows simply darken each other.
    SetColour(cr, Hex(0x203040), 0.16);
    cairo_fill(cr);
}

// Draws an extruded rectangle. The face at v0 comes first, then the face at u1, then the top. That
// order lets the top's outline sit over the upper edges of both walls.
void Iso::Box(double u0, double v0, double u1, double v1, double z0, double z1, Rgb wall, Rgb top) {
    // zCap cuts boxes off at a height limit. A box entirely above the cap draws nothing.
    z1 = std::min(z1, zCap);
    if (z1 <= z0) return;
    // The box counts as capped only when its top was cut to the cap (within 0.5) and a cap is in
    // force (below 1e8). A cap-cut top is painted in a fixed colour instead of `top`. For example,
    // with zCap = 40, a box from 0 to 60 becomes 0..40 and is capped, while a box from 0 to 30
    // keeps its own top colour.
    const bool capped = z1 < zCap - 0.5 ? false : zCap < 1e8;
    const Rgb topColour = capped ? Hex(0xB9AE9C) : top;
    // Lit face, with a soft vertical gradient.
    {
        // The face lying in the plane v = v0, spanning u0..u1 and z0..z1.
        const double q[] = {u0, v0, z0, u1, v0, z0, u1, v0, z1, u0, v0, z1};
        Path(q, 4);
        // The gradient runs from the face's top edge (6% lighter) down to its bottom edge (6%
        // darker).
        const Pt a = P(u0, v0, z1), b = P(u0, v0, z0);
        cairo_pattern_t* g = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
        const Rgb hi = Shade(wall, 1.06), lo = Shade(wall, 0.94);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        // The pattern can be destroyed right after the fill. The fill has already consumed it, and
        // the stroke uses a plain colour.
        cairo_pattern_destroy(g);
        SetColour(cr, Shade(wall, kOutlineDarker));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    {
        // The face in the plane u = u1 is drawn at 78% brightness, so the two visible walls always
        // differ in light.
        const Rgb shaded = Shade(wall, 0.78);
        const double q[] = {u1, v0, z0, u1, v1, z0, u1, v1, z1, u1, v0, z1};
        Path(q, 4);
        // This gradient runs diagonally from the top of the near corner to the bottom of the far
        // corner.
        const Pt a = P(u1, v0, z1), b = P(u1, v1, z0);
        cairo_pattern_t* g = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
        const Rgb hi = Shade(shaded, 1.04), lo = Shade(shaded, 0.92);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Shade(shaded, kOutlineDarker));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    // The top is drawn last so it covers the wall tops.
    Patch(u0, v0, u1, v1, z1, topColour);
}

// [SECTION] Roofs and openings

void Iso::GableRoof(double u0, double v0, double u1, double v1, double z, double h, Rgb roof, Rgb gable,
                    bool ridgeAlongU) {
    // A roof is all-or-nothing. If its ridge would rise above zCap, the whole roof is skipped
    // rather than clipped.
    if (z + h > zCap) return;
    // The slopes overhang the walls by o on every side, and their eaves sit 4 below the wall top
    // z.
    const double o = 0.08; // eaves
    const Rgb lit = Shade(roof, 1.05), dark = Shade(roof, 0.8);
    // With the ridge along u, the ridge line runs at the middle v. The back slope (toward v1) is
    // drawn first, then the gable end at u1, and then the front slope last so it overlaps both.
    if (ridgeAlongU) {
        const double vm = (v0 + v1) / 2;
        // The back slope, from the eave at v1 + o up to the ridge at vm, is drawn in the darker
        // tone.
        Quad(u0 - o, v1 + o, z - 4, u1 + o, v1 + o, z - 4, u1 + o, vm, z + h, u0 - o, vm, z + h, dark);
        // The triangular gable end sits in the u = u1 wall plane, from the wall top z to the
        // ridge.
        const double g[] = {u1, v0, z, u1, v1, z, u1, vm, z + h};
        Poly(g, 3, Shade(gable, 0.8));
        Quad(u0 - o, v0 - o, z - 4, u1 + o, v0 - o, z - 4, u1 + o, vm, z + h, u0 - o, vm, z + h, lit);
        // Tiles: a few lines along the slope.
        SetColour(cr, Shade(lit, 0.86), 0.8);
        cairo_set_line_width(cr, 0.8);
        // Three tile lines at t = 1/4, 2/4 and 3/4. Each is interpolated from the front eave (v0 −
        // o, z − 4) toward the ridge (vm, z + h).
        for (int i = 1; i < 4; ++i) {
            const double t = i / 4.0;
            const Pt a = P(u0 - o, v0 - o + (vm - v0 + o) * t, z - 4 + (h + 4) * t);
            const Pt b = P(u1 + o, v0 - o + (vm - v0 + o) * t, z - 4 + (h + 4) * t);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
        }
        // One stroke draws all three tile lines, because the move_to/line_to pairs accumulate in a
        // single path.
        cairo_stroke(cr);
    } else {
        // With the ridge along v, the ridge sits at the middle u. The lit slope faces u0 and the
        // dark slope faces u1, and the gable closes the v0 end.
        const double um = (u0 + u1) / 2;
        Quad(u0 - o, v0 - o, z - 4, u0 - o, v1 + o, z - 4, um, v1 + o, z + h, um, v0 - o, z + h, lit);
        Quad(u1 + o, v0 - o, z - 4, u1 + o, v1 + o, z - 4, um, v1 + o, z + h, um, v0 - o, z + h, dark);
        const double g[] = {u0, v0, z, u1, v0, z, um, v0, z + h};
        Poly(g, 3, gable);
        // The verge over the gable.
        SetColour(cr, Shade(roof, 0.7));
        cairo_set_line_width(cr, 2.0);
        // The verge traces the overhanging gable outline: eave, ridge, eave, each pushed out by o.
        const Pt a = P(u0 - o, v0 - o, z - 4), b = P(um, v0 - o, z + h), c = P(u1 + o, v0 - o, z - 4);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_line_to(cr, c.x, c.y);
        cairo_stroke(cr);
    }
}

void Iso::HipRoof(double u0, double v0, double u1, double v1, double z, double h, Rgb roof, double ridgeInset) {
    // As with GableRoof, the hip roof is dropped entirely if its top passes zCap.
    if (z + h > zCap) return;
    const double o = 0.08;
    u0 -= o;
    v0 -= o;
    u1 += o;
    v1 += o;
    // du and dv are the footprint sizes after the eaves overhang has been added.
    const double du = (u1 - u0), dv = (v1 - v0);
    // The inset is min(du, dv) · ridgeInset · 2, applied from both ends of each side. If it
    // exceeds a side's length, that side's inset becomes half the side. For example, du = 1.16, dv
    // = 0.66 and ridgeInset = 0.25 give 0.33 on both axes. The ridge then spans u0 + 0.33..u1 −
    // 0.33 and has zero width in v.
    const double iu = std::min(du, dv) * ridgeInset * 2 > du ? du / 2 : std::min(du, dv) * ridgeInset * 2;
    const double iv = std::min(du, dv) * ridgeInset * 2 > dv ? dv / 2 : std::min(du, dv) * ridgeInset * 2;
    const double ru0 = u0 + iu, ru1 = u1 - iu, rv0 = v0 + iv, rv1 = v1 - iv;
    const double zb = z - 4, zt = z + h;
    const Rgb lit = Shade(roof, 1.06), dark = Shade(roof, 0.8), back = Shade(roof, 0.9);
    // The two back slopes (v1 side and u0 side) come first, then the dark u1 slope, then the lit
    // v0 slope. The slopes nearer the viewer therefore cover the far ones.
    Quad(u0, v1, zb, u1, v1, zb, ru1, rv1, zt, ru0, rv1, zt, back);
    Quad(u0, v0, zb, u0, v1, zb, ru0, rv1, zt, ru0, rv0, zt, back);
    Quad(u1, v0, zb, u1, v1, zb, ru1, rv1, zt, ru1, rv0, zt, dark);
    Quad(u0, v0, zb, u1, v0, zb, ru1, rv0, zt, ru0, rv0, zt, lit);
    // A flat cap is drawn only when the ridge has some extent along u or v. When both insets meet
    // in the middle, the slopes end at a single point and the cap is skipped.
    if (ru1 > ru0 + 0.01 || rv1 > rv0 + 0.01) Patch(ru0, rv0, ru1, rv1, zt, Shade(roof, 1.1));
}

void Iso::Parapet(double u0, double v0, double u1, double v1, double z, double h, Rgb wall) {
    // The parapet is skipped as a whole, not shortened, when its top would pass zCap.
    if (z + h > zCap) return;
    // t is the wall thickness. Each of the four walls is a thin Box lying inside the footprint
    // edges.
    const double t = 0.05;
    // The back (v1) and left (u0) walls are drawn before the front (v0) and right (u1) walls, so
    // the near walls overlap the far ones.
    Box(u0, v1 - t, u1, v1, z, z + h, wall);
    Box(u0, v0, u0 + t, v1, z, z + h, wall);
    Box(u0, v0, u1, v0 + t, z, z + h, wall);
    Box(u1 - t, v0, u1, v1, z, z + h, wall);
}

// The window lies in the v = v0 face, the lit side drawn by Box, and spans u..u+w and z..z+h.
void Iso::WindowL(double v0, double u, double w, double z, double h, Rgb frame, Rgb glass) {
    if (z + h > zCap) return;
    Quad(u, v0, z, u + w, v0, z, u + w, v0, z + h, u, v0, z + h, glass, 1.0, false);
    // A highlight from the upper left.
    const double q[] = {u, v0, z + h * 0.45, u + w * 0.45, v0, z + h, u, v0, z + h};
    Path(q, 3);
    SetColour(cr, Rgb{1, 1, 1}, 0.35);
    cairo_fill(cr);
    const double f[] = {u, v0, z, u + w, v0, z, u + w, v0, z + h, u, v0, z + h};
    Path(f, 4);
    SetColour(cr, frame);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// The window lies in the u = u1 face. Its glass and frame are 15% darker to match Box's shaded
// side.
void Iso::WindowR(double u1, double v, double w, double z, double h, Rgb frame, Rgb glass) {
    if (z + h > zCap) return;
    Quad(u1, v, z, u1, v + w, z, u1, v + w, z + h, u1, v, z + h, Shade(glass, 0.85), 1.0, false);
    const double f[] = {u1, v, z, u1, v + w, z, u1, v + w, z + h, u1, v, z + h};
    Path(f, 4);
    SetColour(cr, Shade(frame, 0.85));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// The door stands on the ground (z from 0 to h) in the v0 face, so the cap test uses h alone.
void Iso::DoorL(double v0, double u, double w, double h, Rgb door) {
    if (h > zCap) return;
    Quad(u, v0, 0, u + w, v0, 0, u + w, v0, h, u, v0, h, door);
    // The knob sits 80% across and 45% up the door.
    const Pt k = P(u + w * 0.8, v0, h * 0.45);
    SetColour(cr, Hex(0xE8C860));
    cairo_arc(cr, k.x, k.y, 1.3, 0, 2 * kPi);
    cairo_fill(cr);
}

void Iso::DoorR(double u1, double v, double w, double h, Rgb door) {
    if (h > zCap) return;
    // The right-face door has no knob, only the darker fill.
    Quad(u1, v, 0, u1, v + w, 0, u1, v + w, h, u1, v, h, Shade(door, 0.85));
}

void Iso::AwningL(double v0, double u, double w, double z, double drop, double depth, Rgb a, Rgb b, int stripes) {
    // Only the attachment height is tested against zCap. The canopy itself hangs below z.
    if (z > zCap) return;
    for (int i = 0; i < stripes; ++i) {
        // Stripe i covers an equal share of the width w. With stripes = 4 and w = 0.4, stripe 1
        // runs from u + 0.1 to u + 0.2. With stripes = 0 the loop draws nothing and only the
        // outline below is stroked.
        const double s0 = u + w * i / stripes, s1 = u + w * (i + 1) / stripes;
        // Each stripe slopes out toward −v by depth and down by drop. Stripes alternate between a
        // and b.
        Quad(s0, v0, z, s1, v0, z, s1, v0 - depth, z - drop, s0, v0 - depth, z - drop, i % 2 ? b : a, 1.0, false);
        // Scalloped valance.
        Quad(s0, v0 - depth, z - drop, s1, v0 - depth, z - drop, s1, v0 - depth, z - drop - 5, s0, v0 - depth,
             z - drop - 5, Shade(i % 2 ? b : a, 0.9), 1.0, false);
    }
    // One outline runs around the whole canopy including its valance, rather than each stripe
    // being outlined.
    const double o[] = {u, v0, z, u + w, v0, z, u + w, v0 - depth, z - drop - 5, u, v0 - depth, z - drop - 5};
    Path(o, 4);
    SetColour(cr, Shade(a, 0.6), 0.7);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// This mirrors AwningL on the u1 face. The canopy reaches toward +u, every stripe is darkened 15%,
// and no outline is drawn.
void Iso::AwningR(double u1, double v, double w, double z, double drop, double depth, Rgb a, Rgb b, int stripes) {
    if (z > zCap) return;
    for (int i = 0; i < stripes; ++i) {
        const double s0 = v + w * i / stripes, s1 = v + w * (i + 1) / stripes;
        const Rgb c = Shade(i % 2 ? b : a, 0.85);
        Quad(u1, s0, z, u1, s1, z, u1 + depth, s1, z - drop, u1 + depth, s0, z - drop, c, 1.0, false);
        Quad(u1 + depth, s0, z - drop, u1 + depth, s1, z - drop, u1 + depth, s1, z - drop - 5, u1 + depth, s0,
             z - drop - 5, Shade(c, 0.9), 1.0, false);
    }
}

namespace {

// Draws text centred on `at`. The text's baseline follows the direction (dx, dy) while its
// vertical stays vertical. That shear makes the letters lie on a wall face seen in the projection.
void FaceText(cairo_t* cr, Pt at, double dx, double dy, double height, const char* text, Rgb colour, bool bold) {
    cairo_save(cr);
    cairo_matrix_t m;
    const double len = std::sqrt(dx * dx + dy * dy);
    // The matrix maps x to the unit vector along (dx, dy) and keeps y unchanged. Glyph widths run
    // along the face while glyph heights stay upright.
    cairo_matrix_init(&m, dx / len, dy / len, 0, 1, at.x, at.y);
    cairo_transform(cr, &m);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, height);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Offsetting by half the ink extents and the bearings puts the centre of the inked text, not
    // its origin, at `at`.
    cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
    SetColour(cr, colour);
    cairo_show_text(cr, text);
    // Restoring undoes the transform and font changes, so later drawing uses the unsheared space.
    cairo_restore(cr);
}

} // namespace

void Iso::TextL(double v0, double u, double z, double height, const char* text, Rgb colour, bool bold) {
    if (z > zCap) return;
    // The text direction for the v0 face comes from m_grid's ax and ay pair.
    FaceText(cr, P(u, v0, z), m_grid.ax, m_grid.ay, height, text, colour, bold);
}

void Iso::TextR(double u1, double v, double z, double height, const char* text, Rgb colour, bool bold) {
    if (z > zCap) return;
    // For the u1 face, the second direction component is negated.
    FaceText(cr, P(u1, v, z), m_grid.bx, -m_grid.by, height, text, colour, bold);
}

// [SECTION] Round shapes

void Iso::Disc(double u, double v, double r, double z, Rgb fill, double alpha, bool outline) {
    // The disc lies flat at height z and is built from 48 points in u, v. Projected through P, it
    // appears as an ellipse.
    if (z > zCap) return;
    std::vector<double> q;
    for (int i = 0; i < 48; ++i) {
        const double a = 2 * kPi * i / 48;
        // insert appends the three coordinates of each point, matching the triple layout that Poly
        // reads.
        q.insert(q.end(), {u + r * std::cos(a), v + r * std::sin(a), z});
    }
    Poly(q.data(), 48, fill, alpha, outline);
}

void Iso::Cylinder(double u, double v, double r, double z0, double z1, Rgb wall, Rgb top) {
    // Like Box, a cylinder is clipped to zCap and skipped if nothing remains.
    z1 = std::min(z1, zCap);
    if (z1 <= z0) return;
    constexpr int n = 64;
    std::vector<Pt> ring(n);
    int left = 0, right = 0;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        // The ring is projected at ground level. The side wall is later raised by subtracting z0
        // and z1 from the screen y.
        ring[static_cast<std::size_t>(i)] = P(u + r * std::cos(a), v + r * std::sin(a), 0);
        // left and right track the indices of the extreme screen-x points. They bound the visible
        // front of the wall.
        if (ring[static_cast<std::size_t>(i)].x < ring[static_cast<std::size_t>(left)].x) left = i;
        if (ring[static_cast<std::size_t>(i)].x > ring[static_cast<std::size_t>(right)].x) right = i;
    }
    // The front arc runs from the leftmost to the rightmost point through the lower half.
    std::vector<Pt> front;
    // The walk goes from the leftmost point toward whichever neighbour lies lower on screen.
    // Screen y grows downward, so this follows the near half of the ring. n − 1 is a step
    // backwards modulo n.
    const int step =
        ring[static_cast<std::size_t>((left + 1) % n)].y >= ring[static_cast<std::size_t>(left)].y ? 1 : n - 1;
    // The loop always ends at `right`, because the stepping visits every index before it could
    // come back to `left`.
    for (int i = left;; i = (i + step) % n) {
        front.push_back(ring[static_cast<std::size_t>(i)]);
        if (i == right) break;
    }
    cairo_new_path(cr);
    for (std::size_t i = 0; i < front.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, front[i].x, front[i].y - z0);
        else
            cairo_line_to(cr, front[i].x, front[i].y - z0);
    }
    // The path returns along the same arc in reverse at the top height. This closes a band between
    // the two arcs.
    for (std::size_t i = front.size(); i-- > 0;) cairo_line_to(cr, front[i].x, front[i].y - z1);
    cairo_close_path(cr);
    const Pt l = ring[static_cast<std::size_t>(left)], rr = ring[static_cast<std::size_t>(right)];
    // A horizontal gradient from the leftmost to the rightmost point: 0.95 at the left edge,
    // brightest (1.1) at 30%, and darkest (0.72) at the right.
    cairo_pattern_t* g = cairo_pattern_create_linear(l.x, 0, rr.x, 0);
    const Rgb a = Shade(wall, 1.1), b = Shade(wall, 0.95), c = Shade(wall, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 0, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 0.3, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(wall, kOutlineDarker));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // The lid uses the same capped rule as Box. It takes the fixed cap colour only when z1 was cut
    // to an active zCap.
    Disc(u, v, r, z1, z1 < zCap - 0.5 || zCap > 1e8 ? top : Hex(0xB9AE9C));
}

void Iso::Dome(double u, double v, double r, double z, double h, Rgb fill) {
    if (z + h > zCap) return;
    const Pt c = P(u, v, z);
    // The horizontal offset from the centre to this projected point gives the base ellipse's
    // half-width on screen.
    const Pt e = P(u + r, v + r, z); // the rightmost point of the base ellipse
    const double rx = e.x - c.x;
    const double ry = rx * m_grid.ay / m_grid.ax;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - rx, c.y);
    // Two Bézier curves rise from the left end of the base to the apex, h pixels above the centre,
    // and back down to the right end.
    cairo_curve_to(cr, c.x - rx, c.y - h * 0.75, c.x - rx * 0.55, c.y - h, c.x, c.y - h);
    cairo_curve_to(cr, c.x + rx * 0.55, c.y - h, c.x + rx, c.y - h * 0.75, c.x + rx, c.y);
    // The nested save/restore scales only the arc. The unit circle becomes the rx by ry ellipse,
    // while the curves already in the path keep their coordinates.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    // From 0 to π with screen y pointing down, the arc passes through the lower half of the
    // ellipse. It closes the dome along its front base edge.
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
    // The radial gradient is centred up and to the left of the middle, giving a light spot on the
    // upper left.
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x - rx * 0.4, c.y - h * 0.7, 1, c.x, c.y - h * 0.3, rx * 1.2);
    const Rgb a = Shade(fill, 1.3), b = Shade(fill, 0.75);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(fill, kOutlineDarker));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// radiusPx is in screen pixels and does not depend on the grid scale. Only the centre is
// projected.
void Iso::Ball(double u, double v, double z, double radiusPx, Rgb fill) {
    if (z > zCap) return;
    const Pt c = P(u, v, z);
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, radiusPx, 0, 2 * kPi);
    // The inner circle sits 40% of the radius up and left of the centre and fades outward to the
    // darker tone.
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x - radiusPx * 0.4, c.y - radiusPx * 0.4, radiusPx * 0.1, c.x,
                                                     c.y, radiusPx * 1.1);
    const Rgb a = Shade(fill, 1.3), b = Shade(fill, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(fill, kOutlineDarker));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// Built like Dome, but with straight sides from the ends of the base to an apex h pixels above the
// centre.
void Iso::Cone(double u, double v, double r, double z, double h, Rgb fill) {
    if (z + h > zCap) return;
    const Pt c = P(u, v, z);
    const Pt e = P(u + r, v + r, z);
    const double rx = e.x - c.x;
    const double ry = rx * m_grid.ay / m_grid.ax;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - rx, c.y);
    cairo_line_to(cr, c.x, c.y - h);
    cairo_line_to(cr, c.x + rx, c.y);
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
    // A horizontal gradient matching Cylinder's, so cones and cylinders share their lighting.
    cairo_pattern_t* g = cairo_pattern_create_linear(c.x - rx, 0, c.x + rx, 0);
    const Rgb a = Shade(fill, 1.15), b = Shade(fill, 1.0), d = Shade(fill, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 0, b.r, b.g, b.b);
    cairo_pattern_add_color_stop_rgb(g, 0.3, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(fill, kOutlineDarker));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
}

// [SECTION] Decorations

void Iso::Tree(double u, double v, double size, Rgb leaves, bool force) {
    // Plants, people and props are drawn only once `finished` is set. force lets a caller draw a
    // tree regardless.
    if (!finished && !force) return;
    const Pt base = P(u, v, 0);
    // Shadow on the ground.
    cairo_save(cr);
    // The shadow ellipse is shifted right by a quarter of the size, and its path is made inside
    // save/restore. The scale shapes the ellipse, but the fill runs after restore in unscaled
    // space.
    cairo_translate(cr, base.x + size * 0.25, base.y);
    cairo_scale(cr, size * 0.55, size * 0.25);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, Hex(0x203040), 0.16);
    cairo_fill(cr);
    const Rgb trunk = Hex(0x8A6446);
    // All tree measurements are in screen pixels scaled by size. The trunk is 0.14 · size wide and
    // 0.7 · size tall above the base point.
    cairo_rectangle(cr, base.x - size * 0.07, base.y - size * 0.7, size * 0.14, size * 0.7);
    SetColour(cr, trunk);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(trunk, kOutlineDarker));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Each row holds x offset, height above the base, and radius, all as fractions of size. The
    // highest blob is drawn last so it sits on top.
    const double blobs[][3] = {{-0.22, 0.95, 0.36}, {0.24, 0.98, 0.34}, {0.0, 1.28, 0.4}};
    for (const auto& b : blobs) {
        const double cx = base.x + b[0] * size, cy = base.y - b[1] * size, r = b[2] * size;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.45, cy - r * 0.45, r * 0.1, cx, cy, r * 1.05);
        const Rgb a = Shade(leaves, 1.25), d = Shade(leaves, 0.85);
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Shade(leaves, kOutlineDarker));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

void Iso::Palm(double u, double v, double size, double sway, bool force) {
    if (!finished && !force) return;
    const Pt base = P(u, v, 0);
    cairo_save(cr);
    cairo_translate(cr, base.x + size * 0.3, base.y);
    cairo_scale(cr, size * 0.5, size * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, Hex(0x203040), 0.15);
    cairo_fill(cr);
    // sway moves the crown sideways by 6% of size per unit, and the crown sits 1.5 · size above
    // the base.
    const Pt top{base.x + size * 0.18 + sway * size * 0.06, base.y - size * 1.5};
    const Rgb trunk = Hex(0xA07850);
    cairo_new_path(cr);
    // The trunk is a closed shape: one curve up the left side to the crown, a short top edge, and
    // a curve back down the right side.
    cairo_move_to(cr, base.x - size * 0.06, base.y);
    cairo_curve_to(cr, base.x - size * 0.02, base.y - size * 0.8, top.x - size * 0.1, top.y + size * 0.4,
                   top.x - size * 0.03, top.y);
    cairo_line_to(cr, top.x + size * 0.03, top.y);
    cairo_curve_to(cr, top.x - size * 0.04, top.y + size * 0.4, base.x + size * 0.08, base.y - size * 0.8,
                   base.x + size * 0.06, base.y);
    cairo_close_path(cr);
    SetColour(cr, trunk);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(trunk, kOutlineDarker));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Rings on the trunk.
    SetColour(cr, Shade(trunk, 0.75), 0.8);
    for (int i = 1; i < 8; ++i) {
        const double t = i / 8.0;
        // x follows t² while y follows t, so the rings bend the same way the trunk does toward the
        // crown. The loop makes 7 rings, at t = 1/8 to 7/8.
        const double x = base.x + (top.x - base.x) * t * t, y = base.y + (top.y - base.y) * t;
        cairo_move_to(cr, x - size * 0.05, y);
        cairo_line_to(cr, x + size * 0.05, y - 1);
    }
    cairo_stroke(cr);
    const Rgb leaf = Hex(0x4FA35A);
    const double angles[] = {-170, -135, -100, -60, -20, 15, 150, 190};
    for (double deg : angles) {
        // Each frond angle is turned by 9 degrees per unit of sway.
        const double a = (deg + sway * 9) * kPi / 180;
        const double len = size * 0.75;
        // The frond tip is squashed vertically to 60% and dropped by 0.35 · len, so the leaves
        // droop below the crown.
        const double ex = top.x + std::cos(a) * len, ey = top.y + std::sin(a) * len * 0.6 + len * 0.35;
        const double mx = top.x + std::cos(a) * len * 0.5, my = top.y + std::sin(a) * len * 0.3 - len * 0.12;
        // (nx, ny) is perpendicular to the frond direction. Adding and subtracting it at the
        // midpoint gives the leaf its width.
        const double nx = -std::sin(a) * size * 0.1, ny = std::cos(a) * size * 0.1;
        cairo_new_path(cr);
        cairo_move_to(cr, top.x, top.y);
        cairo_curve_to(cr, mx + nx, my + ny, mx + nx, my + ny, ex, ey);
        cairo_curve_to(cr, mx - nx, my - ny, mx - nx, my - ny, top.x, top.y);
        cairo_close_path(cr);
        // Fronds pointing into the left half (below −90 or above 90 degrees) are lighter than
        // those pointing right.
        const Rgb c = deg < -90 || deg > 90 ? Shade(leaf, 1.1) : Shade(leaf, 0.9);
        SetColour(cr, c);
        cairo_fill_preserve(cr);
        SetColour(cr, Shade(c, kOutlineDarker));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    SetColour(cr, Hex(0x7A5A30));
    cairo_arc(cr, top.x + 2, top.y + 3, size * 0.05, 0, 2 * kPi);
    cairo_fill(cr);
}

void Iso::Bush(double u, double v, double size, Rgb leaves, Rgb flowers) {
    if (!finished) return;
    const Pt c = P(u, v, 0);
    // Three blobs as x offset, height and radius in units of size. The centre blob is drawn last
    // and highest.
    const double blobs[][3] = {{-0.4, 0.35, 0.45}, {0.4, 0.35, 0.45}, {0, 0.55, 0.5}};
    for (const auto& b : blobs) {
        const double cx = c.x + b[0] * size, cy = c.y - b[1] * size, r = b[2] * size;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
        const Rgb a = Shade(leaves, 1.2), d = Shade(leaves, 0.88);
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Shade(leaves, kOutlineDarker));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    SetColour(cr, flowers);
    // Four flower dots as x offset and height in units of size, drawn over the leaves.
    const double dots[][2] = {{-0.4, 0.5}, {0.1, 0.8}, {0.45, 0.45}, {-0.05, 0.35}};
    for (const auto& d : dots) {
        cairo_arc(cr, c.x + d[0] * size, c.y - d[1] * size, size * 0.09, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void Iso::Flowers(double u0, double v0, double u1, double v1, Rgb a, Rgb b, std::uint32_t seed) {
    if (!finished) return;
    // A soil patch is laid first so the flowers sit on earth.
    Patch(u0, v0, u1, v1, 0, Hex(0x8A6A4A));
    Random rnd(seed);
    // The flower count grows with the bed area, plus a minimum of four. A 0.5 by 0.4 bed gives 0.2
    // · 140 + 4 = 32 flowers.
    const int n = static_cast<int>((u1 - u0) * (v1 - v0) * 140) + 4;
    for (int i = 0; i < n; ++i) {
        // Positions come from a Random seeded with `seed`, so a given seed gives the same bed
        // every time. The 0.04 margin keeps flowers off the edges.
        const Pt p = P(rnd.Range(u0 + 0.04, u1 - 0.04), rnd.Range(v0 + 0.04, v1 - 0.04), 0);
        SetColour(cr, Hex(0x3E8A45));
        cairo_arc(cr, p.x, p.y - 1.5, 2.6, 0, 2 * kPi);
        cairo_fill(cr);
        // Every third flower (i = 0, 3, 6, …) is white. The others use a for odd i and b for even
        // i: i = 1 is a, 2 is b, 4 is b, 5 is a.
        SetColour(cr, i % 3 == 0 ? Rgb{1, 1, 1} : (i % 2 ? a : b));
        cairo_arc(cr, p.x, p.y - 3, 1.6, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void Iso::Person(double u, double v, Rgb shirt, double phase) {
    if (!finished) return;
    const Pt p = P(u, v, 0);
    SetColour(cr, Hex(0x203040), 0.18);
    cairo_save(cr);
    cairo_translate(cr, p.x + 2, p.y);
    cairo_scale(cr, 5, 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    // The legs swing by up to 2 pixels, in opposite directions. phase 0.25 gives legs = 2, and
    // phase 0 or 0.5 brings the feet together.
    const double legs = std::sin(phase * 2 * kPi) * 2;
    SetColour(cr, Hex(0x46506A));
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, p.x - 1, p.y - 7);
    cairo_line_to(cr, p.x - 1.5 - legs, p.y - 0.5);
    cairo_move_to(cr, p.x + 1, p.y - 7);
    cairo_line_to(cr, p.x + 1.5 + legs, p.y - 0.5);
    cairo_stroke(cr);
    // Round caps are reset to butt here, so the later outline strokes and other drawing get square
    // ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
    cairo_rectangle(cr, p.x - 3, p.y - 15, 6, 8.5);
    SetColour(cr, shirt);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(shirt, kOutlineDarker));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, p.x, p.y - 18, 3, 0, 2 * kPi);
    SetColour(cr, Hex(0xF1C9A5));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xB08868));
    cairo_stroke(cr);
}

void Iso::Pole(double u, double v, double z0, double z1, Rgb colour, double widthPx) {
    // Poles are clipped to zCap like boxes.
    z1 = std::min(z1, zCap);
    if (z1 <= z0) return;
    const Pt a = P(u, v, z0), b = P(u, v, z1);
    SetColour(cr, Shade(colour, kOutlineDarker));
    cairo_set_line_width(cr, widthPx + 1.2);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, widthPx);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

void Iso::Lamp(double u, double v, double h, Rgb pole) {
    if (!finished) return;
    Pole(u, v, 0, h, pole, 2.0);
    // The lamp ball floats 3 above the pole top.
    Ball(u, v, h + 3, 3.5, Hex(0xFFF2B0));
}

void Iso::Flag(double u, double v, double h, Rgb colour, double wave) {
    if (!finished) return;
    Pole(u, v, 0, h, Hex(0xE8E8E8), 1.6);
    const Pt t = P(u, v, h);
    cairo_new_path(cr);
    cairo_move_to(cr, t.x, t.y);
    // The flag is 18 pixels wide and about 10 tall. wave shifts the curve's control points in
    // opposite directions, so the cloth ripples; wave = 0 gives a mild fixed curve.
    cairo_curve_to(cr, t.x + 6, t.y - 3 + wave * 3, t.x + 12, t.y + 3 - wave * 3, t.x + 18, t.y + 1);
    cairo_line_to(cr, t.x + 18, t.y + 11);
    cairo_curve_to(cr, t.x + 12, t.y + 13 - wave * 3, t.x + 6, t.y + 7 + wave * 3, t.x, t.y + 10);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(colour, kOutlineDarker));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

void Iso::Umbrella(double u, double v, double r, double h, Rgb a, Rgb b) {
    if (!finished) return;
    Pole(u, v, 0, h, Hex(0xF4F0E8), 1.5);
    const Pt c = P(u, v, h);
    const Pt e = P(u + r, v + r, h);
    // The canopy's horizontal radius comes from the projected offset of (u + r, v + r). Its
    // vertical radius is half of that.
    const double rx = e.x - c.x, ry = rx * 0.5;
    for (int i = 0; i < 8; ++i) {
        // Eight wedges span angles π to 2π. Each fans from the apex above the pole to two rim
        // points lying below it.
        const double a0 = kPi * i / 8 + kPi, a1 = kPi * (i + 1) / 8 + kPi;
        cairo_new_path(cr);
        cairo_move_to(cr, c.x, c.y - ry * 1.1);
        cairo_line_to(cr, c.x + std::cos(a0) * rx, c.y - std::sin(a0) * ry * 0.6 + ry * 0.2);
        cairo_line_to(cr, c.x + std::cos(a1) * rx, c.y - std::sin(a1) * ry * 0.6 + ry * 0.2);
        cairo_close_path(cr);
        // Wedges alternate between a and b and darken 3% per step, so the last wedge (i = 7) is at
        // 79%.
        const Rgb col = Shade(i % 2 ? b : a, 1.0 - 0.03 * i);
        SetColour(cr, col);
        cairo_fill_preserve(cr);
        SetColour(cr, Shade(col, kOutlineDarker));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

void Iso::Car(double u, double v, Rgb body, bool alongU) {
    if (!finished) return;
    // The car is 0.32 long along its travel direction and 0.16 wide. alongU picks whether its
    // length runs along u or along v.
    const double l = 0.32, w = 0.16;
    const double u1 = alongU ? u + l : u + w, v1 = alongU ? v + w : v + l;
    Shadow(u, v, u1, v1, 20);
    Box(u, v, u1, v1, 3, 11, body);
    const double iu = alongU ? 0.07 : 0.02, iv = alongU ? 0.02 : 0.07;
    // The cabin box sits on the body, from 11 to 18. It is inset 0.07 at each end lengthwise and
    // 0.02 at each side.
    Box(u + iu, v + iv, u1 - iu, v1 - iv, 11, 18, Hex(0xCFE6F2));
}

void Iso::Fence(double u0, double v0, double u1, double v1, double h, Rgb colour) {
    const double len = std::hypot(u1 - u0, v1 - v0);
    // One post roughly every 0.12 units of length, never fewer than two so the division below
    // never has zero in it. A length of 0.5 gives 5 posts, at t = 0, 0.25, 0.5, 0.75 and 1.
    const int posts = std::max(2, static_cast<int>(len / 0.12) + 1);
    for (int i = 0; i < posts; ++i) {
        const double t = static_cast<double>(i) / (posts - 1);
        Pole(u0 + (u1 - u0) * t, v0 + (v1 - v0) * t, 0, h, colour, 1.8);
    }
    // Two rails run between the end points at 40% and 85% of the fence height.
    for (double z : {h * 0.4, h * 0.85}) {
        const Pt a = P(u0, v0, z), b = P(u1, v1, z);
        SetColour(cr, Shade(colour, 0.85));
        cairo_set_line_width(cr, 1.6);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
    }
}

// [SECTION] Site marks

void Iso::PlotMarks(double u0, double v0, double u1, double v1) {
    // A translucent soil patch covers the plot.
    Patch(u0, v0, u1, v1, 0, Hex(0xB89A74), 0.85);
    // Chalk lines a little inside the edge.
    const double q[] = {u0 + 0.05, v0 + 0.05, 0, u1 - 0.05, v0 + 0.05, 0,
                        u1 - 0.05, v1 - 0.05, 0, u0 + 0.05, v1 - 0.05, 0};
    Path(q, 4);
    SetColour(cr, Rgb{1, 1, 1}, 0.8);
    const double dash[] = {6, 4};
    // The chalk outline uses 6-on/4-off dashes. The dash is cleared straight after, so later
    // strokes come out solid.
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The corner stakes are drawn back ones first, so the front stakes overlap them.
    const double corners[][2] = {{u0, v1}, {u0, v0}, {u1, v1}, {u1, v0}};
    for (const auto& c : corners) Pole(c[0], c[1], 0, 14, Hex(0xC89A60), 2.2);
    // Red and white tape between the stakes.
    const double order[][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
    for (int i = 0; i < 4; ++i) {
        const Pt a = P(order[i][0], order[i][1], 11), b = P(order[i + 1][0], order[i + 1][1], 11);
        SetColour(cr, Hex(0xE04A3A));
        cairo_set_line_width(cr, 1.6);
        const double tape[] = {5, 5};
        cairo_set_dash(cr, tape, 2, 0);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        SetColour(cr, Rgb{1, 1, 1});
        // The white pass uses the same 5/5 pattern offset by 5, so its dashes fill the red gaps.
        // The tape then alternates red and white.
        cairo_set_dash(cr, tape, 2, 5);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void Iso::Scaffold(double u0, double v0, double u1, double v1, double top) {
    const Rgb wood = Hex(0xC49A62), steel = Hex(0x9AA3AD);
    const double o = 0.06;
    u0 -= o;
    v0 -= o;
    u1 += o;
    v1 += o;
    // Posts are spaced roughly every 0.35 units along the front edge, with at least two. A span of
    // 1.12 gives int(3.2) + 1 = 4 posts.
    const int nu = std::max(2, static_cast<int>((u1 - u0) / 0.35) + 1);
    const int nv = std::max(2, static_cast<int>((v1 - v0) / 0.35) + 1);
    const double saved = zCap;
    // The cap is lifted while the scaffold is drawn, so poles and boards reach `top` even over a
    // building cut off at zCap. It is restored below, and any other drawing after this call
    // depends on that restore.
    zCap = 1e9;
    for (int i = 0; i < nu; ++i) Pole(u0 + (u1 - u0) * i / (nu - 1), v0, 0, top, steel, 1.6);
    // Starting at 1 skips the corner at (u1, v0), which the u loop already placed as its last
    // post.
    for (int i = 1; i < nv; ++i) Pole(u1, v0 + (v1 - v0) * i / (nv - 1), 0, top, steel, 1.6);
    // Board levels start at 18 and repeat every 22 while they stay at least 4 below the top. top =
    // 70 gives boards at 18, 40 and 62.
    for (double z = 18; z <= top - 4; z += 22) {
        Quad(u0, v0, z, u1, v0, z, u1, v0 - 0.07, z, u0, v0 - 0.07, z, wood);
        Quad(u1, v0, z, u1, v1, z, u1 + 0.07, v1, z, u1 + 0.07, v0, z, Shade(wood, 0.85));
        // Cross bracing.
        const Pt a = P(u0, v0, z - 18), b = P(u0 + (u1 - u0) / (nu - 1), v0, z);
        SetColour(cr, steel, 0.9);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
    }
    zCap = saved;
}

} // namespace artgen
