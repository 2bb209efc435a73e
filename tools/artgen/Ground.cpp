// The ground elements: tiles that join seamlessly, the sea's waves, plants and the eight decade landmarks.
#include "Ground.h"

// [SECTION] Tiles
// [SECTION] Plants
// [SECTION] Landmarks
// [SECTION] Frames and files

#include <cmath>
#include <stdexcept>
#include <string>

#include "Palette.h"
#include "Png.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// [SECTION] Tiles

// The cell's diamond without anti-aliasing, so that neighbours meet without a seam.
void Diamond(Iso& iso, Rgb fill) {
    const Pt a = iso.P(0, 0), b = iso.P(1, 0), c = iso.P(1, 1), d = iso.P(0, 1);
    // The save and restore limit the antialias switch to this diamond, so the details drawn over
    // the tile stay smooth.
    cairo_save(iso.cr);
    cairo_set_antialias(iso.cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(iso.cr);
    cairo_move_to(iso.cr, a.x, a.y);
    cairo_line_to(iso.cr, b.x, b.y);
    cairo_line_to(iso.cr, c.x, c.y);
    cairo_line_to(iso.cr, d.x, d.y);
    cairo_close_path(iso.cr);
    cairo_set_source_rgb(iso.cr, fill.r, fill.g, fill.b);
    cairo_fill(iso.cr);
    cairo_restore(iso.cr);
}

void ClipCell(Iso& iso) {
    // This is the same diamond as Diamond's, but used as a clip. Callers bracket it with save and
    // restore to drop the clip again, as Sea does.
    const Pt a = iso.P(0, 0), b = iso.P(1, 0), c = iso.P(1, 1), d = iso.P(0, 1);
    cairo_new_path(iso.cr);
    cairo_move_to(iso.cr, a.x, a.y);
    cairo_line_to(iso.cr, b.x, b.y);
    cairo_line_to(iso.cr, c.x, c.y);
    cairo_line_to(iso.cr, d.x, d.y);
    cairo_close_path(iso.cr);
    cairo_clip(iso.cr);
}

void Speckles(Iso& iso, std::uint32_t seed, int count, Rgb a, Rgb b, double size) {
    // A fixed seed gives the same dots on every run and in every frame of a strip. Keeping u and v
    // within 0.08 to 0.92 holds each dot away from the cell's edges.
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        const Pt p = iso.P(rnd.Range(0.08, 0.92), rnd.Range(0.08, 0.92));
        // Odd-numbered dots take the first colour and even ones the second. Each dot's radius
        // varies between 0.6 and 1.2 times size.
        const Rgb c = i % 2 ? a : b;
        cairo_set_source_rgba(iso.cr, c.r, c.g, c.b, 0.8);
        cairo_arc(iso.cr, p.x, p.y, size * rnd.Range(0.6, 1.2), 0, 2 * kPi);
        cairo_fill(iso.cr);
    }
}

void Grass(Iso& iso) {
    const Rgb base = Hex(0x9BCF73);
    Diamond(iso, base);
    // Seed 7 fixes the 26 tufts. Every third tuft (i % 3 == 0) is the lighter shade and the rest
    // are darker.
    Random rnd(7);
    for (int i = 0; i < 26; ++i) {
        const Pt p = iso.P(rnd.Range(0.1, 0.9), rnd.Range(0.1, 0.9));
        const Rgb c = i % 3 ? Shade(base, 0.88) : Shade(base, 1.12);
        cairo_set_source_rgb(iso.cr, c.r, c.g, c.b);
        cairo_set_line_width(iso.cr, 1.2);
        cairo_move_to(iso.cr, p.x - 2, p.y);
        cairo_line_to(iso.cr, p.x - 1, p.y - 4);
        cairo_move_to(iso.cr, p.x + 1, p.y);
        cairo_line_to(iso.cr, p.x + 2.5, p.y - 3.5);
        cairo_stroke(iso.cr);
    }
    Speckles(iso, 11, 3, Hex(0xFFF6B0), Hex(0xFFFFFF), 1.4);
}

void Sand(Iso& iso) {
    const Rgb base = Hex(0xF2DDA4);
    Diamond(iso, base);
    Speckles(iso, 5, 30, Shade(base, 0.9), Shade(base, 1.08), 1.1);
    Random rnd(3);
    const Pt p = iso.P(rnd.Range(0.3, 0.7), rnd.Range(0.3, 0.7));
    cairo_set_source_rgb(iso.cr, 0.98, 0.9, 0.85);
    // The arc from pi to 2 pi is the upper half of a small disc, drawn at one seeded spot near the
    // cell's middle.
    cairo_arc(iso.cr, p.x, p.y, 2.2, kPi, 2 * kPi);
    cairo_fill(iso.cr);
}

void Sea(Iso& iso, int frame, int frames) {
    const Rgb base = Hex(0x4FB0D8);
    Diamond(iso, base);
    cairo_save(iso.cr);
    ClipCell(iso);
    // phase runs from 0 up to just below 1 across the frames. The max guards against a zero frame
    // count.
    const double phase = static_cast<double>(frame) / std::max(1, frames);
    // Crests drift towards the beach (-v) and wrap, so neighbours line up.
    const double crests[][2] = {{0.2, 0.15}, {0.65, 0.4}, {0.35, 0.7}, {0.85, 0.9}};
    for (const auto& c : crests) {
        double v = c[1] - phase;
        // Subtracting the floor wraps v back into [0, 1). Example: a crest at 0.15 with phase 0.25
        // gives -0.1, which wraps to 0.9.
        v -= std::floor(v);
        // Each crest is also drawn one cell away in every direction. A crest near an edge then
        // shows its remainder on the opposite side, and the clip keeps only the part inside this
        // cell.
        for (int du = -1; du <= 1; ++du)
            for (int dv = -1; dv <= 1; ++dv) {
                const double u = c[0] + du, vv = v + dv;
                const Pt a = iso.P(u - 0.16, vv), m = iso.P(u, vv + 0.05), b = iso.P(u + 0.16, vv);
                cairo_move_to(iso.cr, a.x, a.y);
                cairo_curve_to(iso.cr, m.x - 6, m.y - 3, m.x + 6, m.y - 3, b.x, b.y);
                cairo_set_source_rgba(iso.cr, 1, 1, 1, 0.55);
                cairo_set_line_width(iso.cr, 2.0);
                cairo_stroke(iso.cr);
            }
    }
    const double glints[][2] = {{0.5, 0.2}, {0.15, 0.55}, {0.75, 0.65}};
    for (int i = 0; i < 3; ++i) {
        // The three glints are a third of a loop apart. Because sin has period 1 in phase, the
        // last frame leads back into the first.
        const double a = 0.5 + 0.5 * std::sin((phase + i / 3.0) * 2 * kPi);
        const Pt p = iso.P(glints[i][0], glints[i][1]);
        cairo_set_source_rgba(iso.cr, 1, 1, 1, 0.6 * a);
        cairo_arc(iso.cr, p.x, p.y, 1.8, 0, 2 * kPi);
        cairo_fill(iso.cr);
    }
    cairo_restore(iso.cr);
}

const Rgb kAsphalt = Hex(0x8E9196);
const Rgb kPavement = Hex(0xDCD3C2);
// kWalk is the pavement's width as a fraction of the cell.
const double kWalk = 0.17;

void Street(Iso& iso, bool alongU, bool alongV) {
    Diamond(iso, kAsphalt);
    Speckles(iso, 19, 14, Shade(kAsphalt, 0.92), Shade(kAsphalt, 1.06), 1.0);
    const auto walk = [&](double u0, double v0, double u1, double v1) {
        iso.Patch(u0, v0, u1, v1, 0, kPavement, 1.0, false);
    };
    const auto line = [&](double u0, double v0, double u1, double v1, Rgb c, double w) {
        const Pt a = iso.P(u0, v0), b = iso.P(u1, v1);
        cairo_move_to(iso.cr, a.x, a.y);
        cairo_line_to(iso.cr, b.x, b.y);
        cairo_set_source_rgb(iso.cr, c.r, c.g, c.b);
        cairo_set_line_width(iso.cr, w);
        cairo_stroke(iso.cr);
    };
    const Rgb kerb = Shade(kPavement, 0.75);
    // With only alongU, the pavements and kerbs run along v = 0 and v = 1, and a centre dash marks
    // the lane. With only alongV, the same layout is turned a quarter.
    if (alongU && !alongV) {
        walk(0, 0, 1, kWalk);
        walk(0, 1 - kWalk, 1, 1);
        line(0, kWalk, 1, kWalk, kerb, 1.5);
        line(0, 1 - kWalk, 1, 1 - kWalk, kerb, 1.5);
        line(0.2, 0.5, 0.8, 0.5, Hex(0xF6F1E0), 2.2);
    } else if (alongV && !alongU) {
        walk(0, 0, kWalk, 1);
        walk(1 - kWalk, 0, 1, 1);
        line(kWalk, 0, kWalk, 1, kerb, 1.5);
        line(1 - kWalk, 0, 1 - kWalk, 1, kerb, 1.5);
        line(0.5, 0.2, 0.5, 0.8, Hex(0xF6F1E0), 2.2);
    } else {
        for (const double u : {0.0, 1 - kWalk})
            for (const double v : {0.0, 1 - kWalk}) walk(u, v, u + kWalk, v + kWalk);
        line(kWalk, 0, kWalk, kWalk, kerb, 1.5);
        line(0, kWalk, kWalk, kWalk, kerb, 1.5);
        line(1 - kWalk, 0, 1 - kWalk, kWalk, kerb, 1.5);
        line(1 - kWalk, kWalk, 1, kWalk, kerb, 1.5);
        line(kWalk, 1 - kWalk, kWalk, 1, kerb, 1.5);
        line(0, 1 - kWalk, kWalk, 1 - kWalk, kerb, 1.5);
        line(1 - kWalk, 1 - kWalk, 1, 1 - kWalk, kerb, 1.5);
        line(1 - kWalk, 1 - kWalk, 1 - kWalk, 1, kerb, 1.5);
        iso.Disc(0.5, 0.5, 0.07, 0, Hex(0x6E7176));
    }
}

// [SECTION] Plants

void Grove(Iso& iso) {
    iso.Tree(0.3, 0.7, 34, Hex(0x5DA852));
    iso.Bush(0.75, 0.75, 8, Hex(0x5FA854), Hex(0xF4F0A0));
    iso.Tree(0.7, 0.3, 40, Hex(0x6DB35C));
    iso.Tree(0.25, 0.2, 26, Hex(0x79BD62));
}

void Hedge(Iso& iso) {
    const Rgb leaves = Hex(0x5AA050);
    // The hedge is a 22 px box along u. Six leaf balls sit at z 24 from u 0.1 to 0.9 in steps of
    // 0.16.
    iso.Shadow(0.05, 0.35, 0.95, 0.65, 30);
    iso.Box(0.02, 0.36, 0.98, 0.64, 0, 22, leaves);
    for (int i = 0; i < 6; ++i) iso.Ball(0.1 + i * 0.16, 0.5, 24, 6.5, Shade(leaves, 1.05));
    // Seed 23 fixes eight blossoms on the hedge's v = 0.36 face, at heights 4 to 20.
    Random rnd(23);
    for (int i = 0; i < 8; ++i) {
        const Pt p = iso.P(rnd.Range(0.05, 0.95), 0.36, rnd.Range(4, 20));
        cairo_set_source_rgb(iso.cr, 1.0, 0.85, 0.9);
        cairo_arc(iso.cr, p.x, p.y, 1.5, 0, 2 * kPi);
        cairo_fill(iso.cr);
    }
}

// [SECTION] Landmarks
//
// Each landmark is drawn on its 4 x 4 site; Height() gives its top for the
// construction frames.

struct Landmark {
    // year ties the entry to an element named DecadeSite followed by that year. height is the top
    // that Site's construction frames grow towards.
    int year;
    double height;
    void (*draw)(Iso&, const Palette&);
};

const Rgb kLawnGreen = Hex(0x8CC66A);
const Rgb kStone = Hex(0xE6DCC8);
const Rgb kWaterBlue = Hex(0x5EC3E0);

void Lighthouse(Iso& iso, const Palette& p) {
    // finished is false while Site draws construction frames. In those frames the ground patches
    // and the extras inside such blocks are left out.
    if (iso.finished) {
        iso.Patch(0.2, 0.2, 3.8, 3.8, 0, kLawnGreen, 0.9);
        iso.Disc(2.3, 2.3, 1.0, 0, Hex(0xCBBFA8));
    }
    // The keeper's cottage.
    iso.Shadow(0.4, 0.5, 1.5, 1.4, 50);
    iso.Box(0.4, 0.5, 1.5, 1.4, 0, 36, p.walls[0]);
    iso.DoorL(0.5, 0.8, 0.18, 24, p.door);
    iso.WindowL(0.5, 1.15, 0.2, 12, 12, p.trim, p.glass);
    iso.WindowR(1.5, 0.8, 0.2, 12, 12, p.trim, p.glass);
    iso.GableRoof(0.4, 0.5, 1.5, 1.4, 36, 26, p.roofs[0], p.walls[0], true);
    // The striped tower.
    iso.Shadow(1.8, 1.8, 2.8, 2.8, 200);
    const Rgb red = Hex(0xE07A6E), white = Hex(0xFFFBF2);
    const double seg = 52;
    // There are five 52 px bands from 0 to 260, alternating white and red from the bottom, each
    // narrower than the last (radius 0.5 down to 0.34).
    for (int i = 0; i < 5; ++i) {
        const double r0 = 0.5 - i * 0.04;
        iso.Cylinder(2.3, 2.3, r0, i * seg, (i + 1) * seg, i % 2 ? red : white, white);
    }
    // The gallery is at 260 to 266, the lantern at 266 to 300, then the dome to 326 and a pole to
    // 340, which is the height in the landmark table.
    iso.Cylinder(2.3, 2.3, 0.42, 260, 266, Hex(0x4A5A6A), Hex(0x4A5A6A));
    iso.Cylinder(2.3, 2.3, 0.22, 266, 300, Hex(0xFFF4B8), Hex(0xFFF4B8));
    if (iso.finished) {
        // The glow is centred at 283, halfway up the lantern. LighthouseBeam uses the same point.
        const Pt c = iso.P(2.3, 2.3, 283);
        cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 2, c.x, c.y, 60);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.7, 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.7, 0);
        cairo_set_source(iso.cr, g);
        cairo_arc(iso.cr, c.x, c.y, 60, 0, 2 * kPi);
        cairo_fill(iso.cr);
        cairo_pattern_destroy(g);
    }
    iso.Dome(2.3, 2.3, 0.26, 300, 26, red);
    iso.Pole(2.3, 2.3, 326, 340, Hex(0x4A5A6A), 2);
    iso.Flag(3.5, 0.6, 50, p.accents[1], 0.5);
    iso.Bush(3.3, 1.2, 9, Hex(0x5FA854), p.accents[0]);
}

void Pier(Iso& iso, const Palette& p) {
    if (iso.finished) {
        iso.Patch(0.15, 0.15, 3.85, 3.85, 0, kWaterBlue);
        for (int i = 0; i < 5; ++i) {
            const Pt a = iso.P(0.3 + i * 0.7, 0.4 + (i % 2) * 0.3), b = iso.P(0.6 + i * 0.7, 0.4 + (i % 2) * 0.3);
            cairo_move_to(iso.cr, a.x, a.y);
            cairo_line_to(iso.cr, b.x, b.y);
            cairo_set_source_rgba(iso.cr, 1, 1, 1, 0.6);
            cairo_set_line_width(iso.cr, 2);
            cairo_stroke(iso.cr);
        }
    }
    // Boardwalk on piles from the street into the water.
    for (double v = 0.2; v < 3.0; v += 0.4)
        for (double u : {1.6, 2.4}) iso.Pole(u, v, 0, 20, Hex(0x8A6446), 3);
    iso.Box(1.55, 0.0, 2.45, 2.6, 18, 24, Hex(0xC8A070));
    for (double v = 0.1; v < 2.6; v += 0.3) iso.Pole(2.45, v, 24, 36, Hex(0xFFFFFF), 1.5);
    // The pavilion at the end.
    for (double u : {1.0, 3.0})
        for (double v : {2.4, 3.6}) iso.Pole(u, v, 0, 20, Hex(0x8A6446), 3);
    iso.Box(0.9, 2.3, 3.1, 3.7, 18, 24, Hex(0xC8A070));
    iso.Shadow(1.2, 2.5, 2.8, 3.5, 60);
    iso.Box(1.2, 2.5, 2.8, 3.5, 24, 80, p.walls[1]);
    for (int i = 0; i < 4; ++i) iso.WindowL(2.5, 1.3 + i * 0.38, 0.22, 36, 30, p.trim, p.glass);
    iso.WindowR(2.8, 2.7, 0.25, 36, 30, p.trim, p.glass);
    iso.WindowR(2.8, 3.1, 0.25, 36, 30, p.trim, p.glass);
    // The dome rises from 80 by 56 to 136. The pole takes it to 160, where the flag is.
    iso.Dome(2.0, 3.0, 0.7, 80, 56, p.roofs[0]);
    iso.Pole(2.0, 3.0, 136, 160, p.trim, 2);
    iso.Flag(2.0, 3.0, 160, p.accents[0], 0.4);
    iso.Person(1.9, 1.0, p.accents[1], 0.2);
    iso.Person(2.1, 1.6, p.accents[2], 0.7);
}

void Bandstand(Iso& iso, const Palette& p) {
    if (iso.finished) {
        iso.Patch(0.15, 0.15, 3.85, 3.85, 0, kLawnGreen, 0.9);
        iso.Disc(2.0, 2.0, 1.5, 0, Hex(0xD9CDB4));
        iso.Patch(1.8, 0.15, 2.2, 0.8, 0, Hex(0xD9CDB4));
    }
    iso.Tree(0.5, 3.4, 40, Hex(0x5DA852));
    iso.Tree(3.4, 3.3, 36, Hex(0x6DB35C));
    iso.Cylinder(2.0, 2.0, 1.0, 0, 18, kStone, Hex(0xC8A070));
    // Eight posts stand on a circle of radius 0.9, 45 degrees apart and offset by 22.5 degrees.
    // They rise from the 18 px platform to 86.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 + kPi / 8;
        iso.Pole(2.0 + std::cos(a) * 0.9, 2.0 + std::sin(a) * 0.9, 18, 86, p.trim, 3);
    }
    if (iso.finished) {
        for (int i = 0; i < 4; ++i) iso.Person(1.6 + i * 0.25, 2.1 - i * 0.1, p.accents[i % 3], 0);
    }
    // The roof ring spans 86 to 94, and the cone starts at 92 so it overlaps the ring's top.
    iso.Cylinder(2.0, 2.0, 1.05, 86, 94, p.trim, p.roofs[0]);
    iso.Cone(2.0, 2.0, 1.12, 92, 56, Mix(p.roofs[0], p.accents[1], 0.3));
    iso.Ball(2.0, 2.0, 150, 4, p.trim);
    iso.Pole(2.0, 2.0, 150, 164, p.trim, 2);
    for (double u : {0.5, 3.5}) iso.Box(u - 0.2, 0.5, u + 0.2, 0.62, 0, 8, Hex(0xC8A070));
    iso.Lamp(1.6, 0.3, 36, Hex(0x3C3C3C));
    iso.Lamp(2.4, 0.3, 36, Hex(0x3C3C3C));
}

// The town hall's clock face on its tower, leaving the context saved and moved to the face's middle: the caller
// draws the hands and restores.
void BeginClockFace(Iso& iso) {
    // The point (2.0, 1.0) at z 170 is on the tower's v = 1.0 face, below the tower roof at 200.
    // The face is a 16 px circle stretched 1.1 times vertically.
    const Pt c = iso.P(2.0, 1.0, 170);
    cairo_save(iso.cr);
    cairo_translate(iso.cr, c.x, c.y);
    cairo_scale(iso.cr, 1.0, 1.1);
    cairo_arc(iso.cr, 0, 0, 16, 0, 2 * kPi);
    cairo_set_source_rgb(iso.cr, 1, 1, 0.95);
    cairo_fill_preserve(iso.cr);
    cairo_set_source_rgb(iso.cr, 0.3, 0.3, 0.35);
    cairo_set_line_width(iso.cr, 1.5);
    // The stroke keeps the dark source and the 1.5 px width inside the still-open save, so the
    // caller's hands are drawn in the same style.
    cairo_stroke(iso.cr);
}

void TownHall(Iso& iso, const Palette& p) {
    if (iso.finished) iso.Patch(0.1, 0.1, 3.9, 1.0, 0, Hex(0xD9CDB4));
    iso.Shadow(0.4, 1.0, 3.6, 3.5, 100);
    iso.Box(0.4, 1.0, 3.6, 3.5, 0, 84, p.walls[0]);
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 8; ++i) iso.WindowL(1.0, 0.55 + i * 0.38, 0.18, 8 + f * 27, 16, p.trim, p.glass);
        for (int i = 0; i < 6; ++i) iso.WindowR(3.6, 1.15 + i * 0.38, 0.18, 8 + f * 27, 16, p.trim, p.glass);
    }
    iso.HipRoof(0.4, 1.0, 3.6, 3.5, 84, 36, p.roofs[0], 0.3);
    // Clock tower.
    iso.Box(1.6, 1.0, 2.4, 1.8, 84, 200, p.walls[0]);
    iso.Disc(2.0, 1.0, 0.0, 0, p.trim);
    // The clock is drawn by hand here, so it is tested against zCap directly. It appears only in
    // frames whose construction height passes 180.
    if (iso.zCap > 180) {
        BeginClockFace(iso);
        cairo_move_to(iso.cr, 0, 0);
        // The long hand points to twelve and the short one just below three.
        cairo_line_to(iso.cr, 0, -11);
        cairo_move_to(iso.cr, 0, 0);
        cairo_line_to(iso.cr, 8, 3);
        cairo_stroke(iso.cr);
        // This restore closes the save opened in BeginClockFace.
        cairo_restore(iso.cr);
    }
    iso.HipRoof(1.6, 1.0, 2.4, 1.8, 200, 60, p.roofs[1], 0.5);
    iso.Box(1.5, 0.6, 2.5, 1.0, 0, 48, p.trim);
    iso.GableRoof(1.5, 0.6, 2.5, 1.0, 48, 22, p.roofs[0], p.trim, false);
    iso.DoorL(0.6, 1.85, 0.3, 32, p.door);
    iso.Flag(0.6, 0.5, 70, p.accents[0], 0.3);
    iso.Flag(3.4, 0.5, 70, p.accents[1], 0.6);
    iso.Person(2.8, 0.5, p.accents[2], 0.3);
}

void ObservationTower(Iso& iso, const Palette& p) {
    if (iso.finished) {
        iso.Patch(0.15, 0.15, 3.85, 3.85, 0, kLawnGreen, 0.9);
        iso.Disc(2.0, 2.0, 1.2, 0, Hex(0xD9CDB4));
    }
    iso.Tree(0.5, 3.3, 36, Hex(0x5DA852));
    iso.Shadow(1.4, 1.4, 2.6, 2.6, 260);
    iso.Box(1.2, 1.2, 2.8, 2.8, 0, 30, p.walls[1]);
    iso.DoorL(1.2, 1.8, 0.4, 24, p.door);
    // The shaft runs from 30 to 330. The restaurant ring and its glass band stack from 330 to 384,
    // and the red mast reaches 430, the table height. TowerBeacon draws at 432 and 360 to match.
    iso.Cylinder(2.0, 2.0, 0.3, 30, 330, Hex(0xEDEDED), Hex(0xEDEDED));
    iso.Cylinder(2.0, 2.0, 0.95, 330, 346, p.accents[0], p.walls[0]);
    iso.Cylinder(2.0, 2.0, 0.85, 346, 374, p.glass, p.glass);
    iso.Cylinder(2.0, 2.0, 0.95, 374, 384, p.accents[0], p.roofs[0]);
    iso.Pole(2.0, 2.0, 384, 430, Hex(0xE04A3A), 3);
    iso.Tree(3.4, 0.6, 34, Hex(0x6DB35C));
    iso.Person(1.0, 0.8, p.accents[1], 0.3);
}

void Aquarium(Iso& iso, const Palette& p) {
    if (iso.finished) iso.Patch(0.1, 0.1, 3.9, 1.0, 0, Hex(0xD9CDB4));
    iso.Shadow(0.4, 1.0, 3.6, 3.6, 80);
    iso.Box(0.4, 1.0, 3.6, 3.6, 0, 70, p.walls[1]);
    for (int i = 0; i < 4; ++i) iso.WindowL(1.0, 0.6 + i * 0.75, 0.5, 12, 40, p.trim, Hex(0x3F8FB8));
    if (iso.finished) {
        for (int i = 0; i < 4; ++i) {
            // Four fish silhouettes sit behind the front windows, alternating between z 30 and 38.
            // Each is squashed to 0.6 of its height.
            const Pt f = iso.P(0.85 + i * 0.75, 1.0, 30 + (i % 2) * 8);
            cairo_save(iso.cr);
            cairo_translate(iso.cr, f.x, f.y);
            cairo_scale(iso.cr, 1, 0.6);
            cairo_arc(iso.cr, 0, 0, 6, 0, 2 * kPi);
            cairo_restore(iso.cr);
            cairo_set_source_rgb(iso.cr, 1.0, 0.6, 0.2);
            cairo_fill(iso.cr);
        }
    }
    iso.Parapet(0.4, 1.0, 3.6, 3.6, 70, 6, p.roofs[0]);
    iso.Dome(2.4, 2.5, 0.75, 70, 52, Mix(p.glass, Hex(0x5EC3E0), 0.5));
    iso.Box(1.6, 0.55, 2.8, 1.0, 0, 36, p.accents[0]);
    iso.DoorL(0.55, 2.0, 0.4, 28, p.glass);
    iso.TextL(0.55, 2.2, 31, 9, "AQUARIUM", p.trim);
    if (iso.finished) {
        // A big fish sign on the roof.
        const Pt c = iso.P(1.0, 1.6, 110);
        cairo_save(iso.cr);
        cairo_translate(iso.cr, c.x, c.y);
        cairo_move_to(iso.cr, -22, 0);
        cairo_curve_to(iso.cr, -10, -16, 14, -14, 20, 0);
        cairo_curve_to(iso.cr, 14, 14, -10, 16, -22, 0);
        cairo_close_path(iso.cr);
        cairo_set_source_rgb(iso.cr, 0.96, 0.55, 0.2);
        cairo_fill_preserve(iso.cr);
        cairo_set_source_rgb(iso.cr, 0.7, 0.35, 0.1);
        cairo_stroke(iso.cr);
        cairo_move_to(iso.cr, 20, 0);
        cairo_line_to(iso.cr, 32, -10);
        cairo_line_to(iso.cr, 32, 10);
        cairo_close_path(iso.cr);
        cairo_set_source_rgb(iso.cr, 0.96, 0.55, 0.2);
        cairo_fill(iso.cr);
        cairo_restore(iso.cr);
        iso.Pole(1.0, 1.6, 70, 98, Hex(0x606060), 2);
        iso.Person(1.3, 0.4, p.accents[1], 0.4);
        iso.Palm(0.3, 0.3, 26, 0.2);
        iso.Palm(3.7, 0.3, 26, -0.2);
    }
}

void FerrisWheel(Iso& iso, const Palette& p) {
    if (iso.finished) iso.Patch(0.15, 0.15, 3.85, 3.85, 0, Hex(0xD9CDB4), 0.95);
    // The wheel's top is at hubZ + radius = 370.
    const double hubZ = 200, radius = 170;
    iso.Box(1.3, 1.5, 2.7, 2.5, 0, 20, p.walls[2]);
    // A-frame supports from the base to the hub.
    const auto strut = [&](double u, double v) {
        // Each strut runs from the top of the base (z 20) to a point just beside the hub. It ends
        // at v 2.1 or 1.9 depending on which side of v = 2 it starts.
        const Pt a = iso.P(u, v, 20), b = iso.P(2.0, v > 2.0 ? 2.1 : 1.9, hubZ);
        cairo_move_to(iso.cr, a.x, a.y);
        cairo_line_to(iso.cr, b.x, b.y);
        cairo_set_source_rgb(iso.cr, 0.45, 0.5, 0.58);
        cairo_set_line_width(iso.cr, 6);
        cairo_stroke_preserve(iso.cr);
        cairo_set_source_rgb(iso.cr, 0.72, 0.76, 0.82);
        cairo_set_line_width(iso.cr, 4);
        cairo_stroke(iso.cr);
    };
    // In construction frames only the base shows until zCap reaches the hub, then only the struts
    // until it reaches the wheel's top. One pair of struts is drawn before the wheel and the other
    // after it, so the wheel shows between them.
    if (iso.zCap < hubZ) return;
    strut(1.2, 2.3);
    strut(2.8, 2.3);
    if (iso.zCap < hubZ + radius) {
        strut(1.2, 1.7);
        strut(2.8, 1.7);
        return;
    }
    // The wheel turns in the plane v = 2: a circle of radius px around the hub.
    const Pt hub = iso.P(2.0, 2.0, hubZ);
    const Pt along = iso.P(3.0, 2.0, hubZ);
    const double dx = along.x - hub.x, dy = along.y - hub.y;
    const double len = std::hypot(dx, dy);
    cairo_save(iso.cr);
    cairo_matrix_t m;
    // This matrix maps x to the screen direction of +u at unit length, keeps y pointing straight
    // down, and puts the origin at the hub. Circles in pixels then lie in the plane v = 2.
    cairo_matrix_init(&m, dx / len, dy / len, 0, 1, hub.x, hub.y);
    cairo_transform(iso.cr, &m);
    const Rgb rim = p.accents[0];
    cairo_set_line_width(iso.cr, 1.6);
    cairo_set_source_rgb(iso.cr, 0.62, 0.66, 0.72);
    // There are 16 spokes, 22.5 degrees apart, as one path stroked once.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        cairo_move_to(iso.cr, 0, 0);
        cairo_line_to(iso.cr, std::cos(a) * radius, std::sin(a) * radius);
    }
    cairo_stroke(iso.cr);
    for (const double r : {radius, radius * 0.9}) {
        cairo_arc(iso.cr, 0, 0, r, 0, 2 * kPi);
        // Each rim is a 6 px dark stroke under a 3.5 px stroke in the accent colour, which gives
        // it an outline.
        cairo_set_source_rgb(iso.cr, rim.r * 0.7, rim.g * 0.7, rim.b * 0.7);
        cairo_set_line_width(iso.cr, 6);
        cairo_stroke_preserve(iso.cr);
        cairo_set_source_rgb(iso.cr, rim.r, rim.g, rim.b);
        cairo_set_line_width(iso.cr, 3.5);
        cairo_stroke(iso.cr);
    }
    // Twelve gondolas, 30 degrees apart, hang from the rim. Since y stays vertical under the
    // matrix, each hanger and cabin hangs straight down from its rim point, 6 px below it.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        const double x = std::cos(a) * radius, y = std::sin(a) * radius;
        // The cabin colours cycle through the three accents, starting with accents[1].
        const Rgb c = p.accents[(i + 1) % 3];
        cairo_move_to(iso.cr, x, y);
        cairo_line_to(iso.cr, x, y + 6);
        cairo_set_source_rgb(iso.cr, 0.4, 0.4, 0.45);
        cairo_set_line_width(iso.cr, 1.5);
        cairo_stroke(iso.cr);
        cairo_new_path(iso.cr);
        cairo_move_to(iso.cr, x - 11, y + 6);
        cairo_line_to(iso.cr, x + 11, y + 6);
        cairo_line_to(iso.cr, x + 9, y + 24);
        cairo_line_to(iso.cr, x - 9, y + 24);
        cairo_close_path(iso.cr);
        cairo_set_source_rgb(iso.cr, c.r, c.g, c.b);
        cairo_fill_preserve(iso.cr);
        cairo_set_source_rgb(iso.cr, c.r * 0.7, c.g * 0.7, c.b * 0.7);
        cairo_set_line_width(iso.cr, 1.2);
        cairo_stroke(iso.cr);
        cairo_rectangle(iso.cr, x - 7, y + 10, 14, 6);
        cairo_set_source_rgb(iso.cr, 0.85, 0.95, 1.0);
        cairo_fill(iso.cr);
    }
    cairo_restore(iso.cr);
    strut(1.2, 1.7);
    strut(2.8, 1.7);
    iso.Ball(2.0, 2.0, hubZ, 10, p.accents[0]);
    for (int i = 0; i < 3; ++i) iso.Person(0.8 + i * 0.3, 0.6, p.accents[i], 0.3 * i);
    iso.Flag(0.4, 0.4, 60, p.accents[1], 0.3);
}

void Marina(Iso& iso, const Palette& p) {
    if (iso.finished) {
        iso.Patch(0.1, 0.1, 3.9, 3.9, 0, Hex(0xD9CDB4));
        iso.Patch(0.3, 1.2, 3.7, 3.7, 0, kWaterBlue);
    }
    // Jetties.
    for (double u : {1.0, 2.0, 3.0}) iso.Box(u - 0.08, 1.2, u + 0.08, 3.4, 0, 4, Hex(0xC8A070));
    if (iso.finished) {
        for (int i = 0; i < 5; ++i) {
            // Five boats are 0.7 apart along u, and alternate rows between v 2.9 and 2.0.
            // Odd-numbered hulls are white, and even ones take an accent.
            const double u = 0.6 + i * 0.7, v = 2.9 - (i % 2) * 0.9;
            iso.Box(u - 0.14, v - 0.32, u + 0.14, v + 0.32, 0, 8, i % 2 ? Hex(0xFFFFFF) : p.accents[i % 3]);
            iso.Pole(u, v, 8, 90, Hex(0xDADADA), 2);
            // Each sail is a triangle from near the mast top to a point 30 px to the right of the
            // mast foot at z 12, and to a point 0.3 back along v.
            const Pt top = iso.P(u, v, 88), bot = iso.P(u, v - 0.3, 12), bot2 = iso.P(u, v, 12);
            cairo_move_to(iso.cr, top.x + 1, top.y);
            cairo_line_to(iso.cr, bot2.x + 30, bot2.y);
            cairo_line_to(iso.cr, bot.x + 3, bot.y);
            cairo_close_path(iso.cr);
            cairo_set_source_rgb(iso.cr, 1, 1, 1);
            cairo_fill_preserve(iso.cr);
            cairo_set_source_rgb(iso.cr, 0.7, 0.72, 0.75);
            cairo_set_line_width(iso.cr, 1);
            cairo_stroke(iso.cr);
        }
    }
    // The harbour master's tower.
    iso.Shadow(0.3, 0.2, 1.2, 1.0, 120);
    iso.Box(0.3, 0.2, 1.2, 1.0, 0, 110, p.walls[1]);
    for (int f = 0; f < 3; ++f) {
        iso.WindowL(0.2, 0.45, 0.25, 12 + f * 30, 16, p.trim, p.glass);
        iso.WindowL(0.2, 0.85, 0.25, 12 + f * 30, 16, p.trim, p.glass);
        iso.WindowR(1.2, 0.4, 0.4, 12 + f * 30, 16, p.trim, p.glass);
    }
    iso.Box(0.25, 0.15, 1.25, 1.05, 110, 140, p.glass);
    iso.HipRoof(0.25, 0.15, 1.25, 1.05, 140, 22, p.roofs[0], 0.5);
    iso.Box(1.5, 0.2, 3.7, 0.9, 0, 40, p.walls[2]);
    iso.AwningL(0.2, 1.6, 2.0, 38, 8, 0.18, p.accents[0], p.trim, 10);
    iso.DoorL(0.2, 2.4, 0.3, 28, p.door);
    iso.Parapet(1.5, 0.2, 3.7, 0.9, 40, 5, p.roofs[1]);
    iso.Flag(3.7, 1.1, 70, p.accents[1], 0.5);
    iso.Palm(1.35, 1.05, 28, 0.3);
}

const Landmark* FindLandmark(const std::string& name) {
    static const Landmark landmarks[] = {
        {1920, 340, Lighthouse},       {1930, 160, Pier},     {1940, 172, Bandstand},   {1950, 260, TownHall},
        {1960, 430, ObservationTower}, {1970, 140, Aquarium}, {1980, 380, FerrisWheel}, {1990, 162, Marina},
    };
    const std::string prefix = "DecadeSite";
    // rfind with position 0 is a starts-with test. Names without the prefix get no landmark.
    if (name.rfind(prefix, 0) != 0) return nullptr;
    // The rest of the name is read as a number. Example: DecadeSite1950 gives 1950. A remainder
    // with no leading digits gives 0, which matches no entry.
    const int year = std::atoi(name.c_str() + prefix.size());
    for (const Landmark& l : landmarks)
        if (l.year == year) return &l;
    return nullptr;
}

void Site(Iso& iso, const GroundElementDesc& e, int frame) {
    const Landmark* l = FindLandmark(e.name);
    const double w = e.width, h = e.height;
    // The last frame shows the finished landmark. Frame 0 shows the bare plot, and the frames
    // between are construction stages. The max keeps last at least 1 when there are fewer than two
    // frames.
    const int last = std::max(1, e.frames - 1);
    const Rgb fence = Hex(0xE8E2D4);
    const auto fenceBack = [&] {
        // The fences along v = h and u = 0 are drawn before the site's contents, and those along v
        // = 0 and u = w after. The front fence leaves a gap between 0.4 w and 0.6 w.
        iso.Fence(0.05, h - 0.05, w - 0.05, h - 0.05, 16, fence);
        iso.Fence(0.05, 0.05, 0.05, h - 0.05, 16, fence);
    };
    const auto fenceFront = [&] {
        iso.Fence(0.05, 0.05, w * 0.4, 0.05, 16, fence);
        iso.Fence(w * 0.6, 0.05, w - 0.05, 0.05, 16, fence);
        iso.Fence(w - 0.05, 0.05, w - 0.05, h - 0.05, 16, fence);
    };
    // An unknown landmark name always takes this branch, so every frame shows the empty plot with
    // the board and no year.
    if (frame < last || !l) {
        iso.Patch(0.05, 0.05, w - 0.05, h - 0.05, 0, Hex(0xB89A74), 0.9);
        fenceBack();
        if (frame > 0 && l) {
            iso.finished = false;
            // zCap grows in equal steps. Example: height 340 with 5 frames gives last 4, so frames
            // 1 to 3 are capped at 85, 170 and 255, and frame 4 draws the finished lighthouse.
            iso.zCap = l->height * frame / last;
            l->draw(iso, PaletteForYear(l->year));
            iso.finished = true;
            iso.Scaffold(1.2, 1.2, w - 1.2, h - 1.2, iso.zCap + 12);
            // The scaffold reaches 12 px above the cap. Afterwards zCap is set to 1e9, far above
            // any landmark height, before the crates and the front fence.
            iso.zCap = 1e9;
        } else {
            // The plan on a board by the gate.
            iso.Box(w * 0.42, 0.3, w * 0.58, 0.36, 10, 40, Hex(0xFFFFFF));
            iso.Pole(w * 0.44, 0.33, 0, 10, Hex(0x8A6446), 2);
            iso.Pole(w * 0.56, 0.33, 0, 10, Hex(0x8A6446), 2);
            const std::string year = l ? std::to_string(l->year) : std::string();
            iso.TextL(0.3, w * 0.5, 25, 9, year.c_str(), Hex(0x405070));
        }
        iso.Box(0.3, 0.3, 0.8, 0.55, 0, 8, Hex(0xC8A070));
        iso.Box(w - 0.7, 0.3, w - 0.3, 0.6, 0, 10, Hex(0xC0705A));
        fenceFront();
        return;
    }
    l->draw(iso, PaletteForYear(l->year));
}

// [SECTION] Landmark animations
//
// What moves on a finished landmark, drawn over it in its own frame's coordinates (the anchor at the same place):
// light, glints, notes, bubbles, lamps. Nothing here repaints the landmark itself, except the town hall's clock
// face, which covers the still one exactly.

// A four-pointed glint of radius r at p, as bright as `alpha`.
void Glint(cairo_t* cr, Pt p, double r, double alpha) {
    // Glints this faint are skipped.
    if (alpha <= 0.01) return;
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_move_to(cr, -r, 0);
    // All four curves use control points near the centre, which pulls the edges inwards into a
    // four-pointed star.
    cairo_curve_to(cr, -r * 0.15, -r * 0.15, -r * 0.15, -r * 0.15, 0, -r);
    cairo_curve_to(cr, r * 0.15, -r * 0.15, r * 0.15, -r * 0.15, r, 0);
    cairo_curve_to(cr, r * 0.15, r * 0.15, r * 0.15, r * 0.15, 0, r);
    cairo_curve_to(cr, -r * 0.15, r * 0.15, -r * 0.15, r * 0.15, -r, 0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 0.95, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Glints over a water patch: each has its own place and moment and lives for a quarter of the loop.
void WaterGlints(Iso& iso, double u0, double v0, double u1, double v1, int count, double t, std::uint32_t seed) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        // Three draws per glint, from a fixed seed, give the same place and start in every frame.
        const double u = random.Range(u0, u1), v = random.Range(v0, v1), start = random.Next();
        // Adding 1 keeps fmod's argument positive, since t and start are both in [0, 1).
        // Multiplying by 4 makes only a quarter of the loop visible. Example: start 0.9 and t 0
        // gives age 0.4, so the glint shows; t 0.5 gives age 2.4, so it is skipped.
        const double age = std::fmod(t - start + 1.0, 1.0) * 4.0;
        if (age >= 1.0) continue;
        // Both size and brightness peak at age 0.5 and are zero at either end.
        Glint(iso.cr, iso.P(u, v), 3 + 4 * std::sin(age * kPi), std::sin(age * kPi) * 0.9);
    }
}

// A soft round light of radius r.
void Light(cairo_t* cr, Pt c, double r, Rgb colour, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void LighthouseBeam(Iso& iso, const Palette&, double t) {
    // The beam turns once a loop; it is faint while it points away from the viewer, behind the lamp.
    const Pt c = iso.P(2.3, 2.3, 283);
    // The beam makes one turn per loop (t from 0 to 1) in the lamp's horizontal plane.
    const double a = 2 * kPi * t;
    const double du = std::cos(a), dv = std::sin(a);
    // far is 2.6 cells along the beam. side is the perpendicular 0.7-cell half-width of the beam's
    // far end, measured from the lamp.
    const Pt far = iso.P(2.3 + 2.6 * du, 2.3 + 2.6 * dv, 283);
    const Pt side = iso.P(2.3 - 0.7 * dv, 2.3 + 0.7 * du, 283);
    const double sx = side.x - c.x, sy = side.y - c.y;
    // towards runs from 0 to 1. Example: at t = 0 (du 1, dv 0) it is about 0.15.
    const double towards = 0.5 - 0.5 * (du * 0.7071 - dv * 0.7071); // 1 when it points to the lower left
    cairo_pattern_t* g = cairo_pattern_create_linear(c.x, c.y, far.x, far.y);
    // The beam's alpha at the lamp runs from 0.35 (pointing away) to 0.75 (pointing at the
    // viewer). It fades to nothing at the far end.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.7, 0.35 + 0.4 * towards);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.7, 0);
    cairo_move_to(iso.cr, c.x, c.y);
    cairo_line_to(iso.cr, far.x + sx, far.y + sy);
    cairo_line_to(iso.cr, far.x - sx, far.y - sy);
    cairo_close_path(iso.cr);
    cairo_set_source(iso.cr, g);
    cairo_fill(iso.cr);
    cairo_pattern_destroy(g);
    // The lamp's glow grows from 18 to 28 px as the beam turns towards the viewer.
    Light(iso.cr, c, 18 + 10 * towards, Hex(0xFFF6C0), 0.9);
}

void PierGlints(Iso& iso, const Palette&, double t) {
    // There are two water areas on either side of the boardwalk (u 1.55 to 2.45). The different
    // seeds give them different glints.
    WaterGlints(iso, 0.2, 0.2, 1.4, 3.8, 7, t, 1930);
    WaterGlints(iso, 2.6, 0.2, 3.8, 2.2, 5, t, 1931);
}

// A note that rises from the bandstand and sways, fading at the top.
void Note(cairo_t* cr, Pt p, double size, Rgb colour, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.75);
    cairo_arc(cr, 0, 0, size * 0.35, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, size * 0.28, -size * 1.2, size * 0.12, size * 1.2);
    cairo_fill(cr);
    cairo_move_to(cr, size * 0.4, -size * 1.2);
    cairo_curve_to(cr, size * 0.9, -size * 0.9, size * 0.7, -size * 0.5, size * 0.9, -size * 0.3);
    cairo_set_line_width(cr, size * 0.12);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void BandstandNotes(Iso& iso, const Palette& p, double t) {
    for (int i = 0; i < 5; ++i) {
        // Five notes, a fifth of a loop apart, each rise 90 px from z 160 over a loop.
        const double age = std::fmod(t + i / 5.0, 1.0);
        const double sway = std::sin((age * 2 + i * 0.37) * 2 * kPi) * 10;
        Pt at = iso.P(2.0, 2.0, 160 + age * 90);
        // The horizontal offsets (i - 2) * 14 spread the notes from -28 to 28 px. The sway adds up
        // to 10 px, two swings per loop.
        at.x += sway + (i - 2) * 14;
        // The alpha is sin(age * pi), which is zero at both the bottom and the top, so a note
        // wrapping from top to bottom makes no visible jump.
        Note(iso.cr, at, 16, i % 2 ? p.accents[0] : Hex(0x3A3040), std::sin(age * kPi));
    }
}

void TownHallClock(Iso& iso, const Palette&, double t) {
    // The face of the still picture, with the minute hand going round once a loop.
    BeginClockFace(iso);
    // At t = 0 the minute hand points to twelve (-pi / 2) and the hour hand a third of a turn
    // further, at four. Over the loop the minute hand turns once and the hour hand a twelfth of a
    // turn.
    const double minute = 2 * kPi * t - kPi / 2, hour = 2 * kPi * (t / 12 + 1.0 / 3) - kPi / 2;
    cairo_move_to(iso.cr, 0, 0);
    cairo_line_to(iso.cr, std::cos(minute) * 12, std::sin(minute) * 12);
    cairo_move_to(iso.cr, 0, 0);
    cairo_line_to(iso.cr, std::cos(hour) * 8, std::sin(hour) * 8);
    cairo_stroke(iso.cr);
    cairo_restore(iso.cr);
}

void TowerBeacon(Iso& iso, const Palette& p, double t) {
    // The red light on the mast blinks; the lamps of the restaurant's glass ring run round.
    const double on = t < 0.25 ? std::sin(t * 4 * kPi) : 0.0;
    Light(iso.cr, iso.P(2.0, 2.0, 432), 6 + 16 * on, Hex(0xFF3B2E), 0.25 + 0.75 * on);
    for (int i = 0; i < 12; ++i) {
        // Over a loop the ring turns by one lamp spacing (a twelfth of a turn), so the last frame
        // leads into the first.
        const double a = 2 * kPi * (i / 12.0 + t / 12.0);
        const double u = 2.0 + std::cos(a) * 0.9, v = 2.0 + std::sin(a) * 0.9;
        // Only the lamps on the front half are seen.
        if (std::cos(a) - std::sin(a) < -0.2) continue;
        // Every third lamp is lit. The lit set moves on by one lamp each time t * 8 passes a whole
        // number, which is once per frame with eight frames.
        const bool lit = (i + static_cast<int>(t * 8)) % 3 == 0;
        Light(iso.cr, iso.P(u, v, 360), lit ? 10 : 5, lit ? Hex(0xFFF2A8) : p.accents[1], lit ? 0.95 : 0.5);
    }
}

void AquariumBubbles(Iso& iso, const Palette&, double t) {
    // Seed 1970 gives each of the nine bubbles the same place and start in every frame.
    Random random(1970);
    for (int i = 0; i < 9; ++i) {
        const double u = random.Range(1.9, 2.9), v = random.Range(2.0, 3.0), start = random.Next();
        const double age = std::fmod(t + start, 1.0);
        // Each bubble rises 80 px from z 120 over a loop while its radius grows from 2.5 to 6.
        // Both its fill and its outline fade as age nears 1.
        Pt p = iso.P(u, v, 120 + age * 80);
        p.x += std::sin((age + start) * 4 * kPi) * 4;
        const double r = 2.5 + age * 3.5;
        cairo_new_path(iso.cr);
        cairo_arc(iso.cr, p.x, p.y, r, 0, 2 * kPi);
        cairo_set_source_rgba(iso.cr, 0.85, 0.95, 1.0, 0.35 * (1 - age));
        cairo_fill_preserve(iso.cr);
        cairo_set_source_rgba(iso.cr, 1, 1, 1, 0.9 * (1 - age));
        cairo_set_line_width(iso.cr, 1.2);
        cairo_stroke(iso.cr);
    }
    // The fish sign's glow pulses.
    Light(iso.cr, iso.P(1.0, 1.6, 110), 34, Hex(0xFFB060), 0.25 + 0.25 * std::sin(2 * kPi * t));
}

void FerrisLights(Iso& iso, const Palette&, double t) {
    // Bulbs on the rim in the wheel's plane; a run of lit ones chases round.
    const double hubZ = 200, radius = 170;
    // This is the same plane transform as FerrisWheel's, so the bulbs at 0.95 of the radius sit
    // between the two drawn rims at 0.9 and 1.0.
    const Pt hub = iso.P(2.0, 2.0, hubZ), along = iso.P(3.0, 2.0, hubZ);
    const double dx = along.x - hub.x, dy = along.y - hub.y, len = std::hypot(dx, dy);
    cairo_save(iso.cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, dx / len, dy / len, 0, 1, hub.x, hub.y);
    cairo_transform(iso.cr, &m);
    constexpr int kBulbs = 32;
    for (int i = 0; i < kBulbs; ++i) {
        const double a = 2 * kPi * i / kBulbs;
        const int phase = (i + static_cast<int>(std::lround(t * kBulbs))) % 8;
        // Three bulbs in every eight are lit, as bigger pale lights; the others are small pink
        // ones.
        const bool lit = phase < 3;
        const Pt b{std::cos(a) * radius * 0.95, std::sin(a) * radius * 0.95};
        Light(iso.cr, b, lit ? 12 : 5, lit ? Hex(0xFFF3B0) : Hex(0xFF9FD0), lit ? 1.0 : 0.7);
    }
    cairo_restore(iso.cr);
    Light(iso.cr, hub, 16, Hex(0xFFF3B0), 0.5 + 0.5 * std::sin(2 * kPi * t));
}

void MarinaGlints(Iso& iso, const Palette&, double t) {
    WaterGlints(iso, 0.4, 1.3, 3.6, 3.6, 10, t, 1990);
    // The light at z 126 sits in the harbour tower's glass storey, which spans 110 to 140. It
    // pulses between 0 and 0.6 alpha.
    Light(iso.cr, iso.P(0.75, 0.6, 126), 14, Hex(0xFFF6C0), 0.3 + 0.3 * std::sin(2 * kPi * t));
}

struct LandmarkAnimation {
    int year;
    // The part of the site's frame the strip covers.
    int x, y, w, h;
    void (*draw)(Iso&, const Palette&, double t);
};

// WriteLandmarkAnimation uses t = f / 8, so t never reaches 1. For the periodic effects, the frame
// after the last would repeat frame 0.
constexpr int kAnimationFrames = 8;

const LandmarkAnimation* FindLandmarkAnimation(int year) {
    static const LandmarkAnimation animations[] = {
        {1920, 0, 0, 512, 340, LighthouseBeam},     {1930, 0, 300, 512, 292, PierGlints},
        {1940, 160, 160, 192, 180, BandstandNotes}, {1950, 172, 304, 40, 44, TownHallClock},
        {1960, 120, 0, 272, 200, TowerBeacon},      {1970, 128, 232, 256, 160, AquariumBubbles},
        {1980, 96, 72, 320, 384, FerrisLights},     {1990, 0, 300, 512, 292, MarinaGlints},
    };
    for (const LandmarkAnimation& a : animations)
        if (a.year == year) return &a;
    return nullptr;
}

// [SECTION] Frames and files

void DrawElement(Iso& iso, const GroundElementDesc& e, int frame) {
    // Elements are picked by their type string. Any type not listed here, Land included, is drawn
    // as grass.
    if (e.type == "DecadeBuildings") {
        Site(iso, e, frame);
    } else if (e.type == "Water") {
        Sea(iso, frame, e.frames);
    } else if (e.type == "Beach") {
        Sand(iso);
    } else if (e.type == "Street") {
        // street_j runs along v only, street_i along u only, and every other street name gets the
        // crossing.
        Street(iso, e.name != "street_j", e.name != "street_i");
    } else if (e.type == "Plants") {
        if (e.name == "hedge")
            Hedge(iso);
        else if (e.name == "palm")
            iso.Palm(0.5, 0.5, 34, std::sin(2 * kPi * frame / std::max(1, e.frames)));
        else
            Grove(iso);
    } else {
        Grass(iso);
    }
}

} // namespace

void DrawGroundFrame(cairo_t* cr, const Grid& grid, const GroundElementDesc& element, double x, double y, int frame) {
    Iso iso(cr, grid, x, y);
    DrawElement(iso, element, frame);
}

void WriteGroundPicture(const Grid& grid, const GroundElementDesc& e, const std::string& out) {
    // All frames share one size and sit side by side in a single strip, fw * frames px wide.
    const int fw = FrameWidth(grid, e.anchorX, e.width, e.height);
    const int fh = FrameHeight(grid, e.anchorY, e.width);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fw * e.frames, fh);
    // A surface of unusable size comes back with an error status. The element's name is put in the
    // exception.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make " + e.name);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < e.frames; ++f) {
        cairo_save(cr);
        // The clip keeps any drawing that reaches past its frame out of the neighbouring frames.
        // Each frame's anchor is moved f * fw to the right.
        cairo_rectangle(cr, f * fw, 0, fw, fh);
        cairo_clip(cr);
        DrawGroundFrame(cr, grid, e, f * fw + e.anchorX, e.anchorY, f);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // source has no extension, so .png is added here.
    WritePng(out + "/" + e.source + ".png", s);
    cairo_surface_destroy(s);
}

std::string LandmarkAnimationSource(const GroundElementDesc& e) {
    const Landmark* l = FindLandmark(e.name);
    // The result is empty for elements that are not known landmarks or whose year has no
    // animation.
    if (!l || !FindLandmarkAnimation(l->year)) return std::string();
    return "gfx/project/city/landmark/anim_" + std::to_string(l->year);
}

LandmarkAnimationPlace GetLandmarkAnimationPlace(const GroundElementDesc& e) {
    const Landmark* l = FindLandmark(e.name);
    const LandmarkAnimation* a = l ? FindLandmarkAnimation(l->year) : nullptr;
    // A default-built place is returned when there is nothing to animate.
    if (!a) return {};
    return {a->x, a->y, a->w, a->h, kAnimationFrames};
}

void WriteLandmarkAnimation(const Grid& grid, const GroundElementDesc& e, const std::string& out) {
    const Landmark* l = FindLandmark(e.name);
    const LandmarkAnimation* a = l ? FindLandmarkAnimation(l->year) : nullptr;
    if (!a) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, a->w * kAnimationFrames, a->h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make " + e.name);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < kAnimationFrames; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, f * a->w, 0, a->w, a->h);
        cairo_clip(cr);
        // The origin is moved by (-x, -y) so that the site picture's pixel (x, y) lands on the
        // frame's top left. Example: the town hall's strip (x 172, y 304) puts the anchor at
        // (anchorX - 172, anchorY - 304) in its 40 by 44 frame.
        Iso iso(cr, grid, f * a->w - a->x + e.anchorX, e.anchorY - a->y);
        // The palette is the landmark year's own, the same one Site uses for the still picture.
        a->draw(iso, PaletteForYear(l->year), f / static_cast<double>(kAnimationFrames));
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Reaching this line means an animation was found, so the source path here is not empty.
    WritePng(out + "/" + LandmarkAnimationSource(e) + ".png", s);
    cairo_surface_destroy(s);
}

} // namespace artgen
