// The building types' pictures: one drawing per type, shown as a plot, a growing site, finished, painted or animated.
#include "Buildings.h"

// [SECTION] Shared pieces
// [SECTION] Lodging
// [SECTION] Recreation
// [SECTION] Leisure
// [SECTION] Frames and files

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "Palette.h"
#include "Png.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// [SECTION] Shared pieces

struct Mass {
    // The main block of a drawing: footprint corners (u0, v0) to (u1, v1) in tile units and its
    // wall height h. Every drawing function returns one. On construction frames DrawFrame uses it
    // to scale the cap height and to place the scaffold, so it should cover the part that visibly
    // grows.
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1, h = 30;
};

// Everything a drawing function reads apart from the Iso itself: the palette, the three colours
// picked by the type's Style, the animation phase and the plot size. W and D come from the type's
// sizeX and sizeY in tiles. The seed is hashed from the type's name, so flower beds come out the
// same on every frame and picture of one type.
struct Ctx {
    const Palette& p;
    Rgb wall; // the main wall colour (the paint colour on a painted picture)
    Rgb roof;
    Rgb accent; // signs, awnings, stripes (follows the paint too)
    // Each drawing that animates replaces a negative phase with a fixed still phase of its own.
    // For example, the minigolf sails use 0.1 and the zoo uses 0.2.
    double t;   // fancy animation phase in [0, 1), or -1
    double W, D;
    std::uint32_t seed;
};

const Rgb kLawn = Hex(0x8CC66A);
const Rgb kPaving = Hex(0xE2D6C0);
const Rgb kWater = Hex(0x5EC3E0);
const Rgb kWood = Hex(0xC8A070);
const Rgb kSand = Hex(0xF0DCA8);

// Ground cover is left out on construction frames. There DrawFrame has cleared iso.finished and
// laid a soil patch itself. The default inset keeps the green 0.1 tile in from each plot edge.
void Lawn(Iso& iso, const Ctx& c, double inset = 0.1) {
    if (!iso.finished) return;
    iso.Patch(inset, inset, c.W - inset, c.D - inset, 0, kLawn, 0.9);
}

// A path from the street side (v = 0) to a door at u.
void FrontPath(Iso& iso, double u, double w, double v1) {
    // Like the lawn, this is skipped on construction frames. It runs from just inside the street
    // edge (v 0.04) back to v1, which callers set to the front wall of their block.
    if (!iso.finished) return;
    iso.Patch(u, 0.04, u + w, v1, 0, kPaving);
}

void WindowsL(Iso& iso, const Ctx& c, double v0, double u0, double u1, double z, double h, int count,
              double width = 0.14) {
    // The range u0..u1 is split into count equal cells and one window is centred in each. For
    // example, u0 0.4, u1 1.6 and count 2 give step 0.6 and centres at 0.7 and 1.3, so the windows
    // start at 0.63 and 1.23 with the default width 0.14.
    const double step = (u1 - u0) / count;
    for (int i = 0; i < count; ++i)
        iso.WindowL(v0, u0 + step * (i + 0.5) - width / 2, width, z, h, c.p.trim, c.p.glass);
}

void WindowsR(Iso& iso, const Ctx& c, double u1, double v0, double v1, double z, double h, int count,
              double width = 0.14) {
    // This is the same even spacing as WindowsL, but along v on the right-hand face at u = u1.
    const double step = (v1 - v0) / count;
    for (int i = 0; i < count; ++i)
        iso.WindowR(u1, v0 + step * (i + 0.5) - width / 2, width, z, h, c.p.trim, c.p.glass);
}

// A block of floors with windows on both faces.
void Block(Iso& iso, const Ctx& c, Rgb wall, double u0, double v0, double u1, double v1, int floors, double floorH = 30,
           int perFloorL = 0, int perFloorR = 0) {
    // The shadow is cast to the full block height before the box, so the box paints over the part
    // of the shadow under its own footprint.
    iso.Shadow(u0, v0, u1, v1, floors * floorH);
    iso.Box(u0, v0, u1, v1, 0, floors * floorH, wall);
    // With no count given, a face gets one window per whole 0.3 tiles of its length, and never
    // fewer than one. A face 2.0 long gets static_cast<int>(6.67) = 6 windows, and a face 0.2 long
    // still gets 1.
    const int nl = perFloorL > 0 ? perFloorL : std::max(1, static_cast<int>((u1 - u0) / 0.3));
    const int nr = perFloorR > 0 ? perFloorR : std::max(1, static_cast<int>((v1 - v0) / 0.3));
    for (int f = 0; f < floors; ++f) {
        // Each floor's windows sit 9 units above that floor's base and fill half the floor height.
        // With floorH 30, the second floor's windows run from z 39 to 54.
        WindowsL(iso, c, v0, u0, u1, f * floorH + 9, floorH * 0.5, nl);
        WindowsR(iso, c, u1, v0, v1, f * floorH + 9, floorH * 0.5, nr);
    }
}

// [SECTION] Lodging

Mass Cabin(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    FrontPath(iso, 0.85, 0.22, 0.5);
    const Mass m{0.4, 0.5, 1.6, 1.5, 34};
    iso.Tree(0.3, 1.75, 26, Hex(0x6DB35C));
    // The shadow height, 60, is above the 34-unit walls because the gable roof drawn later adds 28
    // more.
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 60);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, m.h, c.wall);
    // Planks.
    if (iso.zCap > m.h) {
        for (double z = 6; z < m.h; z += 6) {
            // a to b runs along the left face (v = v0) and b to d runs up the right face (u = u1).
            // One stroke traces the plank line round the visible corner every 6 units of height.
            const Pt a = iso.P(m.u0, m.v0, z), b = iso.P(m.u1, m.v0, z), d = iso.P(m.u1, m.v1, z);
            cairo_set_source_rgba(iso.cr, 0, 0, 0, 0.08);
            cairo_set_line_width(iso.cr, 1);
            cairo_move_to(iso.cr, a.x, a.y);
            cairo_line_to(iso.cr, b.x, b.y);
            cairo_line_to(iso.cr, d.x, d.y);
            cairo_stroke(iso.cr);
        }
    }
    iso.DoorL(m.v0, 0.88, 0.18, 24, c.p.door);
    iso.WindowL(m.v0, 0.5, 0.2, 12, 12, c.p.trim, c.p.glass);
    iso.WindowL(m.v0, 1.22, 0.2, 12, 12, c.p.trim, c.p.glass);
    WindowsR(iso, c, m.u1, m.v0, m.v1, 12, 12, 2, 0.2);
    iso.GableRoof(m.u0, m.v0, m.u1, m.v1, m.h, 28, c.roof, c.wall, true);
    iso.Bush(1.75, 0.35, 7, Hex(0x5FA854), c.p.accents[0]);
    iso.Bush(0.3, 0.3, 6, Hex(0x5FA854), c.p.accents[2]);
    return m;
}

Mass Cottage(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    FrontPath(iso, 0.78, 0.22, 0.45);
    const Mass m{0.35, 0.45, 1.45, 1.6, 40};
    iso.Tree(1.75, 1.75, 30, Hex(0x71B85E));
    // Chimney behind the ridge.
    iso.Box(0.55, 1.25, 0.72, 1.42, 0, 86, Hex(0xB86B55));
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 70);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, m.h, c.wall);
    iso.DoorL(m.v0, 0.8, 0.17, 26, c.p.door);
    iso.WindowL(m.v0, 0.45, 0.2, 14, 14, c.p.trim, c.p.glass);
    iso.WindowL(m.v0, 1.12, 0.2, 14, 14, c.p.trim, c.p.glass);
    WindowsR(iso, c, m.u1, m.v0, m.v1, 14, 14, 3, 0.18);
    iso.GableRoof(m.u0, m.v0, m.u1, m.v1, m.h, 34, c.roof, c.wall, false);
    // This dormer window is placed on the roof slope, 6 units above the eaves, and is drawn after
    // the roof so it is not covered.
    iso.WindowL(m.v0, 0.83, 0.14, m.h + 6, 10, c.p.trim, c.p.glass);
    // The fences leave a gap from u 0.7 to 1.1 where the front path (0.78 to 1.0) reaches the
    // street.
    if (iso.finished) {
        iso.Fence(0.1, 0.15, 0.7, 0.15, 10, Hex(0xFFFFFF));
        iso.Fence(1.1, 0.15, 1.9, 0.15, 10, Hex(0xFFFFFF));
        iso.Fence(1.9, 0.15, 1.9, 1.2, 10, Hex(0xFFFFFF));
    }
    iso.Flowers(1.55, 0.3, 1.85, 1.0, c.p.accents[0], c.p.accents[2], c.seed);
    return m;
}

Mass Bungalow(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    FrontPath(iso, 0.6, 0.24, 0.4);
    const Mass m{0.2, 0.4, 1.75, 1.55, 32};
    iso.Palm(0.25, 1.8, 24, 0);
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 50);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, m.h, c.wall);
    // The panel sticks out by 0.01 on both faces and by 1 unit on top, so it shows over the wall
    // it overlaps instead of coinciding with it. Shade with 1.0 leaves the accent unchanged.
    iso.Box(1.1, m.v0 - 0.01, 1.45, m.v1 + 0.01, 0, m.h + 1, Shade(c.p.accents[1], 1.0)); // a coloured panel
    iso.DoorL(m.v0, 0.63, 0.18, 24, c.p.door);
    iso.WindowL(m.v0, 0.25, 0.3, 10, 16, c.p.trim, c.p.glass);
    iso.WindowL(m.v0, 1.15, 0.25, 10, 16, c.p.trim, c.p.glass);
    iso.WindowL(m.v0, 1.5, 0.2, 10, 16, c.p.trim, c.p.glass);
    WindowsR(iso, c, m.u1, m.v0, m.v1, 10, 16, 2, 0.3);
    iso.HipRoof(m.u0, m.v0, m.u1, m.v1, m.h, 12, c.roof, 0.45);
    iso.Car(1.45, 0.08, c.p.accents[0], true);
    iso.Bush(0.25, 0.25, 6, Hex(0x5FA854), c.p.accents[2]);
    return m;
}

Mass Villa(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    const Mass m{0.2, 0.45, 1.25, 1.75, 66};
    // A paved surround with a smaller water patch inside it forms the pool. Both are ground
    // details and are skipped on construction frames.
    if (iso.finished) {
        iso.Patch(1.3, 0.25, 1.85, 1.1, 0, kPaving);
        iso.Patch(1.38, 0.35, 1.78, 0.95, 0, kWater);
    }
    iso.Palm(1.8, 1.65, 26, 0.5);
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 80);
    // The ground floor spans the full footprint. The upper storey, from z 33 to m.h, stops 0.45
    // short of v1, leaving a roof terrace that the next line edges with a low parapet.
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, 33, c.wall);
    iso.Box(m.u0, m.v0, m.u1, m.v1 - 0.45, 33, m.h, c.wall);
    iso.Parapet(m.u0, m.v1 - 0.45, m.u1, m.v1, 33, 6, c.p.trim);
    iso.DoorL(m.v0, 0.5, 0.2, 26, c.p.door);
    iso.WindowL(m.v0, 0.8, 0.35, 8, 20, c.p.trim, c.p.glass);
    // This wide upper window sits at z 41, on the upper storey, which starts at 33.
    iso.WindowL(m.v0, 0.3, 0.7, 41, 18, c.p.trim, c.p.glass);
    WindowsR(iso, c, m.u1, m.v0, m.v1, 9, 18, 3, 0.25);
    // The upper storey's right-face windows use the shortened v range to match the stepped-back
    // storey.
    WindowsR(iso, c, m.u1, m.v0, m.v1 - 0.45, 42, 18, 2, 0.25);
    iso.Parapet(m.u0, m.v0, m.u1, m.v1 - 0.45, m.h, 5, c.roof);
    iso.Umbrella(1.55, 0.2, 0.13, 22, c.p.accents[0], c.p.trim);
    iso.Bush(0.2, 0.25, 6, Hex(0x5FA854), c.p.accents[1]);
    return m;
}

Mass Guesthouse(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    FrontPath(iso, 1.25, 0.26, 0.6);
    const Mass m{0.45, 0.6, 2.45, 2.2, 62};
    iso.Tree(0.35, 2.6, 34, Hex(0x6DB35C));
    iso.Tree(2.6, 2.5, 30, Hex(0x79BD62));
    // The chimney rises to 118, clearing the roof ridge at 62 + 38 = 100. Because it is drawn
    // before the block, only its top shows.
    iso.Box(1.9, 1.7, 2.1, 1.9, 0, 118, Hex(0xB86B55));
    // Two floors of 31 give the 62 stored in m.h, which the gable roof then starts from. This
    // storey count and height must change together with m.h.
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 2, 31, 5, 4);
    iso.DoorL(m.v0, 1.3, 0.18, 24, c.p.door);
    iso.GableRoof(m.u0, m.v0, m.u1, m.v1, m.h, 38, c.roof, c.wall, true);
    iso.AwningL(m.v0, 1.2, 0.4, 32, 8, 0.15, c.accent, c.p.trim, 4);
    return m;
}

Mass Inn(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    FrontPath(iso, 1.1, 0.3, 0.6);
    const Mass m{0.4, 0.6, 2.5, 2.3, 64};
    iso.Tree(2.65, 2.6, 32, Hex(0x6DB35C));
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 2, 32, 5, 4);
    // Timber framing.
    if (iso.zCap > m.h) {
        // Timber posts every 0.35 run along the front face from u0 to u1. The 0.01 allowance keeps
        // the last post from being lost to floating-point rounding.
        for (double u = m.u0; u <= m.u1 + 0.01; u += 0.35)
            iso.Quad(u, m.v0, 0, u + 0.03, m.v0, 0, u + 0.03, m.v0, m.h, u, m.v0, m.h, Hex(0x6E4B33), 1, false);
        // A horizontal beam from z 31 to 34 marks the floor line between the two 32-unit storeys.
        iso.Quad(m.u0, m.v0, 31, m.u1, m.v0, 31, m.u1, m.v0, 34, m.u0, m.v0, 34, Hex(0x6E4B33), 1, false);
    }
    iso.DoorL(m.v0, 1.15, 0.2, 25, c.p.door);
    iso.HipRoof(m.u0, m.v0, m.u1, m.v1, m.h, 40, c.roof, 0.3);
    // The chimney is drawn after the roof and starts at the eaves (m.h), so it stands on top of
    // the roof and reaches m.h + 46.
    iso.Box(0.9, 1.5, 1.08, 1.68, m.h, m.h + 46, Hex(0xB86B55));
    if (iso.finished) {
        iso.Pole(0.75, 0.25, 0, 40, Hex(0x6E4B33), 2.2);
        iso.Quad(0.75, 0.25, 38, 0.98, 0.25, 38, 0.98, 0.25, 22, 0.75, 0.25, 22, c.accent);
        iso.TextL(0.25, 0.865, 30, 9, "INN", c.p.trim);
    }
    iso.Lamp(1.7, 0.35, 30, Hex(0x3C3C3C));
    iso.Person(1.95, 0.35, c.p.accents[1], 0.2);
    return m;
}

Mass Motel(Iso& iso, const Ctx& c) {
    const Mass m{0.3, 1.7, 2.7, 2.7, 60};
    // The whole plot is tarmac. In front of the block, white stripes 0.4 apart mark parking bays
    // from v 0.5 to 1.3.
    if (iso.finished) iso.Patch(0.1, 0.1, 2.9, 2.9, 0, Hex(0xA9ADB2));
    if (iso.finished)
        for (double u = 0.55; u < 2.6; u += 0.4)
            iso.Quad(u, 0.5, 0, u + 0.03, 0.5, 0, u + 0.03, 1.3, 0, u, 1.3, 0, Rgb{1, 1, 1}, 1, false);
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 2, 30, 7, 2);
    // Six room doors, spaced 0.4 apart along the front, cycle through the three accent colours.
    for (int i = 0; i < 6; ++i) iso.DoorL(m.v0, m.u0 + 0.12 + i * 0.4, 0.14, 22, c.p.accents[i % 3]);
    // The walkway of the upper floor.
    iso.Box(m.u0, m.v0 - 0.18, m.u1, m.v0, 28, 31, c.p.trim);
    for (double u = m.u0 + 0.05; u < m.u1; u += 0.4) iso.Pole(u, m.v0 - 0.16, 0, 28, c.p.trim, 2);
    iso.Parapet(m.u0, m.v0, m.u1, m.v1, m.h, 5, c.roof);
    iso.Car(0.7, 0.65, c.p.accents[0], false);
    iso.Car(1.5, 0.7, c.p.accents[1], false);
    iso.Car(1.9, 0.6, Hex(0xE8E8E8), false);
    if (iso.finished) {
        iso.Pole(2.6, 0.3, 0, 86, Hex(0x606870), 3);
        iso.Box(2.45, 0.25, 2.85, 0.33, 60, 90, c.accent);
        iso.TextL(0.25, 2.65, 75, 13, "MOTEL", Hex(0xFFFFFF));
    }
    return m;
}

Mass Apartments(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    FrontPath(iso, 1.2, 0.3, 0.6);
    // The height 150 equals the five floors of 30 drawn by Block in this function.
    const Mass m{0.5, 0.6, 2.5, 2.4, 150};
    iso.Tree(0.3, 2.7, 36, Hex(0x6DB35C));
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 5, 30, 5, 4);
    // Balconies.
    for (int f = 1; f < 5; ++f)
        for (int i = 0; i < 3; ++i) {
            // Balconies stand on floors 1 to 4 at three positions 0.65 apart. The first floor's
            // balconies sit at u 0.65, 1.3 and 1.95 with z 30, each a slab 3 high with a railing
            // panel up to z + 12.
            const double u = m.u0 + 0.15 + i * 0.65, z = f * 30;
            iso.Box(u, m.v0 - 0.15, u + 0.4, m.v0, z, z + 3, c.p.trim);
            iso.Quad(u, m.v0 - 0.15, z + 3, u + 0.4, m.v0 - 0.15, z + 3, u + 0.4, m.v0 - 0.15, z + 12, u, m.v0 - 0.15,
                     z + 12, c.accent, 0.85);
        }
    iso.DoorL(m.v0, 1.25, 0.2, 24, c.p.door);
    iso.Parapet(m.u0, m.v0, m.u1, m.v1, m.h, 6, c.roof);
    iso.Bush(2.7, 0.3, 8, Hex(0x5FA854), c.p.accents[0]);
    iso.Car(2.55, 1.2, c.p.accents[2], false);
    return m;
}

Mass Hotel(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    FrontPath(iso, 1.6, 0.5, 0.9);
    // The height 124 is four floors of 31, and the hip roof starts there.
    const Mass m{0.5, 0.9, 3.5, 3.2, 124};
    iso.Tree(0.35, 3.6, 36, Hex(0x6DB35C));
    iso.Tree(3.65, 3.5, 34, Hex(0x79BD62));
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 4, 31, 8, 6);
    iso.HipRoof(m.u0, m.v0, m.u1, m.v1, m.h, 40, c.roof, 0.3);
    iso.DoorL(m.v0, 1.7, 0.3, 26, c.p.door);
    // Entrance canopy on posts.
    iso.Box(1.55, m.v0 - 0.35, 2.15, m.v0, 28, 33, c.accent);
    iso.Pole(1.58, m.v0 - 0.32, 0, 28, c.p.trim, 2);
    iso.Pole(2.12, m.v0 - 0.32, 0, 28, c.p.trim, 2);
    // The sign band from z 98 to 116 is drawn only on the finished picture. The HOTEL text that
    // follows is centred on it at z 107.
    if (iso.finished) iso.Box(1.3, m.v0 - 0.01, 2.4, m.v0, 98, 116, c.accent);
    iso.TextL(m.v0, 1.85, 107, 13, "HOTEL", c.p.trim);
    iso.Flag(0.7, 0.5, 60, c.p.accents[0], 0.3);
    iso.Flag(3.3, 0.5, 60, c.p.accents[1], 0.7);
    iso.Person(2.4, 0.45, c.p.accents[2], 0.4);
    return m;
}

Mass GrandHotel(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    FrontPath(iso, 1.65, 0.6, 0.8);
    const Mass m{0.6, 0.8, 3.4, 3.3, 160};
    // The central block, from u 1.1 to 2.9, has five floors of 30 (150). The corner towers added
    // next are one floor taller, at 180.
    Block(iso, c, c.wall, 1.1, m.v0, 2.9, m.v1, 5, 30, 6, 7);
    // Corner towers with domes.
    for (const double u : {0.5, 2.9}) {
        // Each tower is 0.6 square and stands 0.1 proud of the front. Its wall is shaded slightly
        // darker than the main block so the two masses read apart.
        Block(iso, c, Shade(c.wall, 0.97), u, m.v0 - 0.1, u + 0.6, m.v0 + 0.6, 6, 30, 2, 2);
        // Each tower's dome sits on its 180-unit top and rises 40. The gold pole then runs from
        // 220 to 236, above the dome.
        iso.Dome(u + 0.3, m.v0 + 0.25, 0.3, 180, 40, c.roof);
        iso.Pole(u + 0.3, m.v0 + 0.25, 220, 236, Hex(0xE8C860), 2);
    }
    iso.HipRoof(1.1, m.v0, 2.9, m.v1, 150, 34, c.roof, 0.25);
    // Pediment over the entrance.
    iso.Box(1.6, m.v0 - 0.2, 2.4, m.v0, 0, 40, c.p.trim);
    iso.GableRoof(1.6, m.v0 - 0.2, 2.4, m.v0, 40, 18, c.roof, c.p.trim, false);
    iso.DoorL(m.v0 - 0.2, 1.85, 0.3, 30, c.p.door);
    iso.TextL(m.v0, 2.0, 136, 11, "GRAND HOTEL", Shade(c.roof, 0.9));
    iso.Flowers(0.3, 0.2, 1.4, 0.5, c.p.accents[0], c.p.accents[1], c.seed);
    iso.Flowers(2.6, 0.2, 3.7, 0.5, c.p.accents[1], c.p.accents[2], c.seed + 1);
    iso.Palm(3.7, 1.4, 28, 0.2);
    iso.Palm(3.7, 2.6, 28, -0.3);
    return m;
}

Mass Resort(Iso& iso, const Ctx& c) {
    Lawn(iso, c, 0.06);
    const Mass m{0.4, 1.8, 2.2, 3.6, 196};
    if (iso.finished) {
        iso.Patch(2.35, 0.3, 3.8, 2.2, 0, kPaving);
        iso.Patch(2.5, 0.45, 3.65, 1.6, 0, kWater);
        iso.Disc(3.3, 1.95, 0.2, 0, kWater);
    }
    // Six floors of 32 give 192. The parapet in the next lines starts one unit higher, at m.h + 1
    // = 197.
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 6, 32, 5, 5);
    // Floors 1 to 5 each get a balcony slab 0.14 deep, and the following loop hangs a translucent
    // glass rail above each one.
    for (int f = 1; f < 6; ++f) iso.Box(m.u0, m.v0 - 0.14, m.u1, m.v0, f * 32, f * 32 + 3, c.p.trim);
    for (int f = 1; f < 6; ++f)
        iso.Quad(m.u0, m.v0 - 0.14, f * 32 + 3, m.u1, m.v0 - 0.14, f * 32 + 3, m.u1, m.v0 - 0.14, f * 32 + 11, m.u0,
                 m.v0 - 0.14, f * 32 + 11, c.p.glass, 0.7);
    iso.Parapet(m.u0, m.v0, m.u1, m.v1, m.h + 1, 6, c.roof);
    // This box on the roof of the tower sits on m.h and is 14 high.
    iso.Box(0.6, 2.3, 1.2, 2.9, m.h, m.h + 14, c.accent);
    // The one-storey lobby in front of the tower is 34 high. It gets its own flat roof slab and a
    // long awning over its door.
    Block(iso, c, Shade(c.wall, 0.96), 0.4, 0.5, 1.9, 1.6, 1, 34, 4, 3);
    iso.Box(0.4, 0.5, 1.9, 1.6, 34, 38, c.roof);
    iso.DoorL(0.5, 1.0, 0.3, 26, c.p.door);
    iso.AwningL(0.5, 0.45, 1.3, 36, 8, 0.2, c.accent, c.p.trim, 8);
    for (int i = 0; i < 3; ++i) iso.Umbrella(2.6 + i * 0.45, 1.9, 0.14, 22, c.p.accents[i], c.p.trim);
    iso.Palm(3.8, 2.6, 30, 0.3);
    iso.Palm(2.3, 0.2, 28, -0.2);
    iso.Palm(3.8, 0.2, 30, 0.6);
    iso.Person(3.0, 2.15, c.p.accents[0], 0.1);
    return m;
}

// [SECTION] Recreation

Mass Playground(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    const Mass m{0.3, 0.3, 1.7, 1.7, 40};
    // The sandpit lies under the swings, which stand at u 0.4 to 1.1 and v 1.1 to 1.6.
    if (iso.finished) iso.Patch(0.3, 0.9, 1.2, 1.7, 0, kSand);
    // Swings: an A-frame with a bar.
    iso.Pole(0.4, 1.1, 0, 40, c.accent, 2.5);
    iso.Pole(0.4, 1.6, 0, 40, c.accent, 2.5);
    iso.Pole(1.1, 1.1, 0, 40, c.accent, 2.5);
    iso.Pole(1.1, 1.6, 0, 40, c.accent, 2.5);
    // The top bar is a raw cairo stroke, so it is drawn only once the cap height clears the posts'
    // 40-unit tops.
    if (iso.zCap > 40) {
        const Pt a = iso.P(0.4, 1.35, 40), b = iso.P(1.1, 1.35, 40);
        cairo_set_source_rgb(iso.cr, 0.3, 0.3, 0.35);
        cairo_set_line_width(iso.cr, 3);
        cairo_move_to(iso.cr, a.x, a.y);
        cairo_line_to(iso.cr, b.x, b.y);
        cairo_stroke(iso.cr);
        for (double u : {0.6, 0.9}) {
            // Each seat hangs on a thin rope pole from z 10 up to the bar, with a small box seat
            // at z 8 to 11.
            iso.Pole(u, 1.35, 10, 40, Hex(0x707070), 0.8);
            iso.Box(u - 0.05, 1.3, u + 0.05, 1.4, 8, 11, c.p.accents[1]);
        }
    }
    // Slide.
    iso.Box(1.35, 0.45, 1.55, 0.65, 0, 30, c.p.accents[0]);
    // The slide surface runs from the ladder top, at v 0.65 and z 30, down to v 1.25 just above
    // the ground.
    iso.Quad(1.35, 0.65, 30, 1.55, 0.65, 30, 1.55, 1.25, 2, 1.35, 1.25, 2, c.p.accents[2]);
    iso.Box(0.5, 0.4, 0.9, 0.7, 0, 6, kWood);
    iso.Person(0.8, 0.9, c.p.accents[1], 0.3);
    iso.Person(1.6, 1.4, c.p.accents[2], 0.7);
    if (iso.finished) {
        iso.Fence(0.15, 0.15, 1.85, 0.15, 9, Hex(0xFFFFFF));
        iso.Fence(1.85, 0.15, 1.85, 1.85, 9, Hex(0xFFFFFF));
    }
    iso.Tree(0.25, 1.8, 30, Hex(0x6DB35C));
    return m;
}

Mass Minigolf(Iso& iso, const Ctx& c) {
    Lawn(iso, c, 0.06);
    const Mass m{0.9, 1.0, 1.5, 1.6, 70};
    const Rgb felt = Hex(0x3FAE5A);
    if (iso.finished) {
        iso.Patch(0.2, 0.25, 1.8, 0.6, 0, Hex(0xE6E0D0));
        iso.Patch(0.24, 0.29, 1.76, 0.56, 0, felt);
        iso.Patch(1.4, 0.6, 1.8, 1.8, 0, Hex(0xE6E0D0));
        iso.Patch(1.44, 0.6, 1.76, 1.76, 0, felt);
        iso.Patch(0.2, 1.3, 1.2, 1.75, 0, Hex(0xE6E0D0));
        iso.Patch(0.24, 1.34, 1.16, 1.71, 0, felt);
    }
    // The windmill.
    iso.Shadow(0.55, 1.1, 0.95, 1.5, 60);
    iso.Box(0.6, 1.15, 0.95, 1.5, 0, 44, c.wall);
    iso.DoorL(1.15, 0.7, 0.12, 16, c.p.door);
    iso.GableRoof(0.6, 1.15, 0.95, 1.5, 44, 22, c.roof, c.wall, false);
    if (iso.finished) {
        const Pt hub = iso.P(0.78, 1.15, 50);
        // One animation cycle turns the sails a quarter turn (t × π/2). Because the four sails are
        // π/2 apart, the last frame lines up with the first.
        const double spin = (c.t < 0 ? 0.1 : c.t) * kPi / 2;
        for (int i = 0; i < 4; ++i) {
            const double a = spin + i * kPi / 2;
            cairo_save(iso.cr);
            cairo_translate(iso.cr, hub.x, hub.y);
            cairo_rotate(iso.cr, a);
            // In the rotated space each sail is a 30 by 7 pixel blade starting at the hub. It is
            // filled and then outlined, which is why fill_preserve keeps the path.
            cairo_rectangle(iso.cr, 0, -3.5, 30, 7);
            cairo_set_source_rgb(iso.cr, 0.98, 0.96, 0.9);
            cairo_fill_preserve(iso.cr);
            cairo_set_source_rgb(iso.cr, 0.55, 0.4, 0.3);
            cairo_set_line_width(iso.cr, 1);
            cairo_stroke(iso.cr);
            cairo_restore(iso.cr);
        }
        iso.Ball(0.78, 1.15, 50, 3, Hex(0x8A6446));
        // A ball rolling along the first lane.
        const double bu = 0.35 + 1.3 * (c.t < 0 ? 0.6 : c.t);
        iso.Ball(bu, 0.42, 2.5, 2.5, Rgb{1, 1, 1});
        iso.Disc(1.65, 0.42, 0.04, 0.5, Hex(0x202020));
        iso.Pole(1.65, 0.42, 0, 22, Hex(0xFFFFFF), 1.2);
        // The flag is a small screen-space triangle hung off the top of the pin at the hole.
        const Pt f = iso.P(1.65, 0.42, 22);
        cairo_move_to(iso.cr, f.x, f.y);
        cairo_line_to(iso.cr, f.x + 10, f.y + 3);
        cairo_line_to(iso.cr, f.x, f.y + 7);
        cairo_set_source_rgb(iso.cr, 0.9, 0.25, 0.2);
        cairo_fill(iso.cr);
        iso.Person(0.3, 0.7, c.p.accents[0], 0.2);
    }
    iso.Bush(1.2, 1.0, 6, Hex(0x5FA854), c.p.accents[2]);
    return m;
}

Mass Beachchairs(Iso& iso, const Ctx& c) {
    const Mass m{0.2, 0.2, 0.8, 1.8, 30};
    // sin(2πt) swings the flag between −1 and 1 over one cycle and returns to its start. The still
    // picture uses 0.3.
    const double wave = c.t < 0 ? 0.3 : std::sin(c.t * 2 * kPi);
    iso.Flag(0.75, 1.85, 48, c.accent, wave);
    const Rgb wicker = Hex(0xE3C58E);
    // The chairs are drawn from the largest v down to the smallest, so each later chair paints
    // over the one drawn before it. The chairs stand at v 1.35, 0.8 and 0.25, and the middle one
    // takes the second accent colour.
    for (int i = 2; i >= 0; --i) {
        const double v = 0.25 + i * 0.55;
        const Rgb cloth = i == 1 ? c.p.accents[1] : c.accent;
        iso.Shadow(0.3, v, 0.7, v + 0.35, 30);
        // The wicker seat and the hooded back.
        iso.Box(0.3, v, 0.7, v + 0.35, 0, 14, wicker);
        // The hood is a back wall 20 units above the seat, at the rear 0.11 of its depth. The next
        // box is a side wall at the low-u end.
        iso.Box(0.3, v + 0.24, 0.7, v + 0.35, 14, 34, wicker);
        iso.Box(0.3, v, 0.36, v + 0.24, 14, 30, wicker);
        // Striped lining inside the hood.
        for (int s = 0; s < 4; ++s) {
            // Four stripes, 0.085 wide, alternate between cloth and trim across the inside of the
            // back wall, from u 0.36 to 0.7.
            const double u0 = 0.36 + s * 0.085;
            iso.Quad(u0, v + 0.24, 15, u0 + 0.085, v + 0.24, 15, u0 + 0.085, v + 0.24, 32, u0, v + 0.24, 32,
                     s % 2 ? c.p.trim : cloth, 1, false);
        }
        iso.Box(0.28, v + 0.22, 0.72, v + 0.37, 34, 38, Shade(cloth, 0.9));
        // A towel lies beside each chair, alternating between the third accent and trim by the
        // chair's index.
        if (iso.finished) iso.Patch(0.74, v + 0.04, 0.96, v + 0.3, 0, i % 2 ? c.p.accents[2] : c.p.trim);
    }
    if (iso.finished) iso.Ball(0.85, 0.2, 5, 4.5, c.p.accents[0]);
    return m;
}

Mass Cabanas(Iso& iso, const Ctx& c) {
    const Mass m{0.15, 0.15, 0.85, 1.85, 50};
    // The cabanas are drawn from the rear one down to the front one, for the same overlap as the
    // beach chairs. They sit at v 0.2 to 0.9 and 1.05 to 1.75.
    for (int i = 1; i >= 0; --i) {
        const double v0 = 0.2 + i * 0.85, v1 = v0 + 0.7;
        iso.Shadow(0.2, v0, 0.8, v1, 50);
        iso.Box(0.2, v1 - 0.05, 0.8, v1, 0, 30, c.p.trim);
        // Striped walls.
        for (int s = 0; s < 6; ++s) {
            // Six stripes 0.1 wide cover the left face from u 0.2 to 0.8. The matching right-face
            // stripes, each 0.7/6 long, cover v0 to v1 and are shaded 0.8 darker.
            const double a = 0.2 + s * 0.1;
            iso.Quad(a, v0, 0, a + 0.1, v0, 0, a + 0.1, v0, 30, a, v0, 30, s % 2 ? c.p.trim : c.wall, 1, false);
            const double b = v0 + s * 0.7 / 6;
            iso.Quad(0.8, b, 0, 0.8, b + 0.7 / 6, 0, 0.8, b + 0.7 / 6, 30, 0.8, b, 30,
                     Shade(s % 2 ? c.p.trim : c.wall, 0.8), 1, false);
        }
        // The doorway and the roof are drawn only when the cap height clears the 30-unit walls, so
        // construction frames show no roof floating above partly built walls.
        if (iso.zCap > 30) {
            // The doorway is a trapezoid, narrower at the top (0.4 to 0.6) than at the ground
            // (0.35 to 0.65), drawn in dark brown at 0.6 opacity.
            iso.Quad(0.35, v0, 0, 0.65, v0, 0, 0.6, v0, 24, 0.4, v0, 24, Hex(0x604838), 0.6, false);
            iso.HipRoof(0.2, v0, 0.8, v1, 30, 22, c.accent, 0.5);
        }
        iso.Flag(0.5, v0 + 0.35, 62, c.accent, 0.3 + i * 0.3);
    }
    return m;
}

Mass Fountain(Iso& iso, const Ctx& c) {
    const Mass m{0.6, 0.6, 1.4, 1.4, 40};
    if (iso.finished) {
        iso.Patch(0.12, 0.12, 1.88, 1.88, 0, kPaving);
        iso.Disc(1.0, 1.0, 0.82, 0, Hex(0xD2C4A8), 1, true);
    }
    // The basin, column and top bowl are stacked cylinders: a wide basin from 0 to 10, a thin
    // shaft up to 34, and a bowl from 34 to 38. The finished picture lays a water disc inside the
    // basin.
    iso.Cylinder(1.0, 1.0, 0.62, 0, 10, Hex(0xE6DCC8), kWater);
    if (iso.finished) iso.Disc(1.0, 1.0, 0.52, 10, kWater, 1, false);
    iso.Cylinder(1.0, 1.0, 0.1, 10, 34, Hex(0xE6DCC8), Hex(0xE6DCC8));
    iso.Cylinder(1.0, 1.0, 0.25, 34, 38, Hex(0xE6DCC8), kWater);
    if (iso.finished) {
        // The phase runs over [0, 1). The still picture uses 0.25.
        const double ph = c.t < 0 ? 0.25 : c.t;
        const Pt top = iso.P(1.0, 1.0, 38);
        for (int i = 0; i < 8; ++i) {
            // Eight arcs sit π/4 apart, and the whole ring turns by only π/4 per cycle. Each arc
            // therefore ends where its neighbour started, and the loop closes.
            const double a = i * kPi / 4 + ph * kPi / 4;
            const double reach = 0.45;
            const Pt end = iso.P(1.0 + std::cos(a) * reach, 1.0 + std::sin(a) * reach, 10);
            // Each arc's height rises and falls between 20 and 32 pixels, twice per cycle (ph ×
            // 2), with each arc offset by a quarter period.
            const double lift = 26 + 6 * std::sin((ph * 2 + i * 0.25) * 2 * kPi);
            cairo_move_to(iso.cr, top.x, top.y);
            // Each arc leaves the top bowl, bows upward by lift, and lands on the basin water 0.45
            // tiles out at z 10.
            cairo_curve_to(iso.cr, top.x + (end.x - top.x) * 0.3, top.y - lift, end.x, end.y - lift * 0.6, end.x,
                           end.y);
            cairo_set_source_rgba(iso.cr, 0.85, 0.95, 1.0, 0.9);
            cairo_set_line_width(iso.cr, 2.2);
            cairo_stroke(iso.cr);
        }
        // The central jet reaches from 20 to 40 units above the top bowl over one cycle.
        const double jet = 30 + 10 * std::sin(ph * 2 * kPi);
        const Pt j = iso.P(1.0, 1.0, 38 + jet);
        cairo_move_to(iso.cr, top.x, top.y);
        cairo_line_to(iso.cr, j.x, j.y);
        cairo_set_source_rgba(iso.cr, 0.9, 0.97, 1.0, 0.95);
        cairo_set_line_width(iso.cr, 3);
        cairo_stroke(iso.cr);
        for (int i = 0; i < 6; ++i) {
            // Six droplets circle the top of the jet on a flattened ellipse, 5 by 2 pixels, making
            // one full turn per cycle. The fill reuses the jet's colour set just above.
            const double a = i * kPi / 3 + ph * 2 * kPi;
            cairo_arc(iso.cr, j.x + std::cos(a) * 5, j.y + 3 + std::sin(a) * 2, 1.6, 0, 2 * kPi);
            cairo_fill(iso.cr);
        }
        iso.Flowers(0.15, 1.55, 0.6, 1.85, c.p.accents[0], c.p.accents[1], c.seed);
        iso.Flowers(1.55, 0.15, 1.85, 0.6, c.p.accents[2], c.p.accents[0], c.seed + 3);
        iso.Lamp(0.2, 0.2, 34, Hex(0x3C3C3C));
        iso.Person(1.7, 1.1, c.p.accents[1], 0.5);
    }
    return m;
}

Mass Park(Iso& iso, const Ctx& c) {
    Lawn(iso, c, 0.06);
    const Mass m{0.5, 0.5, 2.5, 2.5, 40};
    if (iso.finished) {
        iso.Patch(1.35, 0.06, 1.65, 2.94, 0, kPaving);
        iso.Patch(0.06, 1.35, 2.94, 1.65, 0, kPaving);
        iso.Disc(2.2, 2.25, 0.45, 0, kWater);
        iso.Disc(1.5, 1.5, 0.3, 0, kPaving);
    }
    iso.Tree(0.5, 2.5, 40, Hex(0x5DA852), true);
    iso.Tree(0.9, 2.2, 34, Hex(0x6DB35C), true);
    iso.Tree(2.6, 1.0, 38, Hex(0x64AD57), true);
    iso.Tree(0.5, 0.9, 36, Hex(0x71B85E), true);
    iso.Bush(1.5, 1.5, 9, Hex(0x5FA854), c.p.accents[0]);
    iso.Tree(2.5, 0.45, 32, Hex(0x6DB35C), true);
    iso.Flowers(0.3, 0.25, 1.1, 0.55, c.p.accents[0], c.p.accents[2], c.seed);
    iso.Box(1.75, 0.5, 1.85, 0.9, 0, 7, kWood);
    iso.Person(1.2, 0.9, c.p.accents[1], 0.3);
    iso.Lamp(1.3, 1.3, 36, Hex(0x3C3C3C));
    return m;
}

Mass Gardens(Iso& iso, const Ctx& c) {
    Lawn(iso, c, 0.06);
    const Mass m{1.3, 1.3, 2.7, 2.7, 74};
    if (iso.finished) {
        iso.Patch(0.06, 0.9, 2.94, 1.15, 0, kPaving);
        iso.Patch(0.9, 0.06, 1.15, 2.94, 0, kPaving);
    }
    iso.Flowers(0.2, 0.2, 0.8, 0.75, c.p.accents[0], c.p.accents[1], c.seed);
    iso.Flowers(1.3, 0.2, 2.8, 0.75, c.p.accents[2], c.p.accents[0], c.seed + 1);
    iso.Flowers(0.2, 1.3, 0.75, 2.8, c.p.accents[1], c.p.accents[2], c.seed + 2);
    // The glass house.
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 70);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, 40, Mix(c.p.glass, Rgb{1, 1, 1}, 0.3));
    if (iso.zCap > 40) {
        for (double u = m.u0; u <= m.u1 + 0.01; u += 0.2) iso.Pole(u, m.v0, 0, 40, Rgb{1, 1, 1}, 1.2);
        for (double v = m.v0 + 0.2; v <= m.v1 + 0.01; v += 0.2) iso.Pole(m.u1, v, 0, 40, Rgb{1, 1, 1}, 1.2);
    }
    iso.Dome(2.0, 2.0, 0.68, 40, 36, Mix(c.p.glass, Rgb{1, 1, 1}, 0.4));
    iso.Pole(2.0, 2.0, 76, 88, c.accent, 2);
    iso.DoorL(m.v0, 1.85, 0.25, 26, c.p.door);
    iso.Palm(0.4, 2.6, 26, 0.2);
    iso.Person(1.0, 0.5, c.p.accents[2], 0.6);
    return m;
}

Mass Zoo(Iso& iso, const Ctx& c) {
    Lawn(iso, c, 0.06);
    // The still picture uses phase 0.2.
    const double t = c.t < 0 ? 0.2 : c.t;
    const Mass m{2.3, 2.2, 3.6, 3.6, 70};
    if (iso.finished) {
        iso.Patch(1.7, 0.06, 2.2, 3.94, 0, kPaving);
        // The seal pool.
        iso.Patch(0.3, 0.4, 1.5, 1.6, 0, Hex(0xD9D2C0));
        iso.Patch(0.4, 0.5, 1.4, 1.5, 0, kWater);
        // The absolute value of sine makes the seal's ball hop twice per cycle, up to 24 units
        // above its 18-unit rest height.
        const double hop = std::fabs(std::sin(t * 2 * kPi)) * 24;
        iso.Ball(0.9, 1.0, 6, 7, Hex(0x6A6F78));
        iso.Ball(0.9, 1.0, 18 + hop, 5, c.p.accents[0]);
        iso.Ball(0.6, 0.8, 4, 5, Hex(0x6A6F78));
        // The lion's enclosure.
        iso.Patch(0.3, 2.0, 1.5, 3.6, 0, Hex(0xE2C98E));
        iso.Fence(0.3, 2.0, 1.5, 2.0, 16, Hex(0x5A5A5A));
        iso.Fence(1.5, 2.0, 1.5, 3.6, 16, Hex(0x5A5A5A));
        // The lion's head grows by one unit only while sin(2πt) is above 0.6, which is roughly the
        // middle fifth of the cycle's first half.
        const double yawn = std::sin(t * 2 * kPi) > 0.6 ? 1.0 : 0.0;
        iso.Ball(0.9, 2.8, 9, 9, Hex(0xD9A441));
        iso.Ball(0.72, 2.7, 16, 7 + yawn, Hex(0xB5762E));
        iso.Ball(0.72, 2.7, 16, 5, Hex(0xE8B95A));
        iso.Tree(0.5, 3.4, 30, Hex(0x6DB35C), true);
    }
    // The elephant house.
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 70);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, 44, c.wall);
    iso.DoorL(m.v0, 2.75, 0.35, 34, Hex(0x6E4B33));
    // The dome starts on the 44-unit walls and is drawn last, so it covers the top of the box.
    iso.Dome(2.95, 2.9, 0.55, 44, 30, c.roof);
    if (iso.finished) {
        // The gate.
        iso.Box(2.25, 0.2, 2.35, 0.3, 0, 44, c.accent);
        iso.Box(3.55, 0.2, 3.65, 0.3, 0, 44, c.accent);
        iso.Box(2.25, 0.2, 3.65, 0.3, 44, 56, c.accent);
        iso.TextL(0.2, 2.95, 50, 10, "ZOO", c.p.trim);
        iso.Tree(3.6, 1.4, 34, Hex(0x64AD57), true);
        iso.Palm(2.6, 1.6, 26, std::sin(t * 2 * kPi));
        const double walk = t;
        // Two visitors walk the paved path in opposite directions. One moves 3 tiles and the other
        // 2.5 tiles per cycle, and the last argument advances their step phase eight times as
        // fast.
        iso.Person(1.95, 0.4 + walk * 3.0, c.p.accents[1], walk * 8);
        iso.Person(2.05, 3.4 - walk * 2.5, c.p.accents[2], walk * 8 + 0.5);
    }
    return m;
}

Mass Waterpark(Iso& iso, const Ctx& c) {
    // The waterpark's still picture is phase 0.
    const double t = c.t < 0 ? 0.0 : c.t;
    const Mass m{2.6, 2.6, 3.4, 3.4, 120};
    if (iso.finished) {
        iso.Patch(0.08, 0.08, 3.92, 3.92, 0, kPaving);
        iso.Patch(0.3, 0.3, 2.3, 1.8, 0, Hex(0x38A9D6));
        // Rolling waves in the wave pool.
        for (int i = 0; i < 4; ++i) {
            const double v = 0.45 + std::fmod(i * 0.35 + t * 0.35 * 4, 1.4);
            const Pt a = iso.P(0.35, v, 0), b = iso.P(2.25, v, 0);
            cairo_move_to(iso.cr, a.x, a.y);
            cairo_line_to(iso.cr, b.x, b.y);
            cairo_set_source_rgba(iso.cr, 1, 1, 1, 0.6);
            cairo_set_line_width(iso.cr, 2.5);
            cairo_stroke(iso.cr);
        }
        // The lazy river.
        iso.Patch(0.3, 2.2, 2.3, 2.6, 0, kWater);
        iso.Patch(0.3, 2.6, 0.7, 3.6, 0, kWater);
        // A float drifts along the river strip from u 0.5, wrapping after 1.6 tiles.
        iso.Ball(0.5 + std::fmod(t * 1.8, 1.6), 2.4, 2, 5, c.p.accents[0]);
        iso.Patch(2.6, 0.3, 3.7, 1.5, 0, kWater);
    }
    // The slide tower and its tubes.
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 100);
    // Four corner posts carry a deck from 104 to 110 and a hip roof above it. The shadow uses 100.
    for (double u : {m.u0, m.u1})
        for (double v : {m.v0, m.v1}) iso.Pole(u, v, 0, 110, c.p.trim, 3);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 104, 110, c.accent);
    iso.HipRoof(m.u0, m.v0, m.u1, m.v1, 110, 22, c.roof, 0.5);
    if (iso.finished) {
        const Rgb tubes[] = {c.p.accents[0], c.p.accents[1], c.p.accents[2]};
        for (int k = 0; k < 3; ++k) {
            // Each of the three tubes leaves the tower at z 100, passes a middle point lower down
            // and lands near the pool at z 2. Each step in k shifts all three points so the tubes
            // run side by side.
            const Pt a = iso.P(m.u0, 3.0 - k * 0.3, 100);
            const Pt b = iso.P(3.0 - k * 0.4, 0.6 + k * 0.2, 70 - k * 10);
            const Pt d = iso.P(2.8 + k * 0.2, 0.9 - k * 0.15, 2);
            cairo_move_to(iso.cr, a.x, a.y);
            cairo_curve_to(iso.cr, a.x - 60, a.y + 20, b.x - 40, b.y, b.x, b.y);
            cairo_curve_to(iso.cr, b.x + 40, b.y, d.x + 30, d.y - 20, d.x, d.y);
            // Each tube is stroked twice: first 10 pixels wide in a colour shaded to 0.7, then 7
            // pixels wide in the full colour. This leaves a dark edge on each side.
            // stroke_preserve keeps the path for the second stroke.
            cairo_set_source_rgb(iso.cr, Shade(tubes[k], 0.7).r, Shade(tubes[k], 0.7).g, Shade(tubes[k], 0.7).b);
            cairo_set_line_width(iso.cr, 10);
            cairo_stroke_preserve(iso.cr);
            cairo_set_source_rgb(iso.cr, tubes[k].r, tubes[k].g, tubes[k].b);
            cairo_set_line_width(iso.cr, 7);
            cairo_stroke(iso.cr);
        }
        for (int i = 0; i < 4; ++i) {
            // Four swimmers are staggered a quarter cycle apart. Each moves 0.9 tiles along v and
            // wraps back, so the group looks the same from frame to frame.
            const double s = std::fmod(t + i * 0.25, 1.0);
            iso.Person(0.5 + i * 0.45, 0.5 + s * 0.9, c.p.accents[i % 3], s * 4);
        }
        iso.Umbrella(3.5, 1.9, 0.14, 22, c.p.accents[0], c.p.trim);
        iso.Palm(3.75, 3.75, 28, std::sin(t * 2 * kPi) * 0.5);
        iso.Palm(0.25, 3.75, 28, std::cos(t * 2 * kPi) * 0.5);
    }
    return m;
}

// [SECTION] Leisure

Mass Kiosk(Iso& iso, const Ctx& c, const char* sign, bool cone) {
    // The kiosk is shared by IceCream and Snackbar, which differ only in the sign text and in
    // whether a cone stands on the roof.
    const Mass m{0.25, 0.5, 0.8, 1.4, 34};
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 40);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, m.h, c.wall);
    // The serving counter is a thin slab just in front of the front face, 14 high, with the glazed
    // hatch placed above it.
    iso.Box(m.u0, m.v0 - 0.02, m.u1, m.v0, 0, 14, c.p.trim);
    iso.WindowL(m.v0 - 0.02, m.u0 + 0.06, m.u1 - m.u0 - 0.12, 16, 12, c.p.trim, Shade(c.p.glass, 0.9));
    iso.AwningL(m.v0, m.u0 - 0.03, m.u1 - m.u0 + 0.06, 32, 8, 0.18, c.accent, c.p.trim, 5);
    iso.AwningR(m.u1, m.v0, m.v1 - m.v0, 32, 8, 0.18, c.accent, c.p.trim, 7);
    iso.Box(m.u0, m.v0, m.u1, m.v1, m.h, m.h + 3, c.p.trim);
    if (iso.finished) {
        // A sign board stands on the roof slab. The sign text sits on its front at m.h + 11.
        iso.Box(m.u0 + 0.05, m.v0 + 0.3, m.u1 - 0.05, m.v0 + 0.36, m.h + 3, m.h + 19, c.p.trim);
        iso.TextL(m.v0 + 0.3, (m.u0 + m.u1) / 2, m.h + 11, 9, sign, c.accent);
        if (cone) {
            // The cone is a screen-space triangle with its point downward, topped by a ball of ice
            // cream a few units above it.
            const Pt p = iso.P(0.5, 1.2, m.h + 24);
            cairo_move_to(iso.cr, p.x - 6, p.y);
            cairo_line_to(iso.cr, p.x + 6, p.y);
            cairo_line_to(iso.cr, p.x, p.y + 16);
            cairo_close_path(iso.cr);
            cairo_set_source_rgb(iso.cr, 0.85, 0.65, 0.38);
            cairo_fill(iso.cr);
            iso.Ball(0.5, 1.2, m.h + 28, 6.5, c.p.accents[0]);
        }
        iso.Umbrella(0.6, 0.2, 0.12, 20, c.accent, c.p.trim);
        iso.Person(0.35, 0.25, c.p.accents[1], 0.3);
    }
    return m;
}

Mass IceCream(Iso& iso, const Ctx& c) { return Kiosk(iso, c, "ICE", true); }
Mass Snackbar(Iso& iso, const Ctx& c) { return Kiosk(iso, c, "SNACK", false); }

Mass Cafe(Iso& iso, const Ctx& c) {
    const Mass m{0.3, 0.75, 1.7, 1.7, 38};
    if (iso.finished) iso.Patch(0.1, 0.1, 1.9, 0.75, 0, kPaving);
    iso.Tree(1.8, 1.85, 28, Hex(0x6DB35C));
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 1, 38, 4, 3);
    iso.DoorL(m.v0, 0.9, 0.2, 26, c.p.door);
    // The awning spans the whole front at z 36, 10 high with a 0.22 overhang. The last argument is
    // passed as 10 here, against 5 and 7 on the kiosk.
    iso.AwningL(m.v0, m.u0, m.u1 - m.u0, 36, 10, 0.22, c.accent, c.p.trim, 10);
    iso.GableRoof(m.u0, m.v0, m.u1, m.v1, m.h, 22, c.roof, c.wall, true);
    iso.TextL(m.v0, 1.0, 30, 8, "CAFE", c.p.trim);
    for (int i = 0; i < 3; ++i) {
        // The three umbrellas alternate their two colours. The finished picture adds a white table
        // disc under each.
        iso.Umbrella(0.45 + i * 0.5, 0.4, 0.14, 22, i % 2 ? c.p.trim : c.accent, i % 2 ? c.accent : c.p.trim);
        if (iso.finished) iso.Disc(0.45 + i * 0.5, 0.4, 0.07, 9, Hex(0xFFFFFF));
    }
    iso.Person(0.7, 0.25, c.p.accents[2], 0.5);
    return m;
}

Mass Restaurant(Iso& iso, const Ctx& c) {
    const Mass m{0.25, 0.7, 1.75, 1.75, 64};
    if (iso.finished) iso.Patch(0.1, 0.1, 1.9, 0.7, 0, Hex(0xCDB48E));
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 2, 32, 4, 3);
    iso.WindowL(m.v0, 0.35, 0.5, 6, 20, c.p.trim, c.p.glass);
    iso.DoorL(m.v0, 0.95, 0.22, 26, c.p.door);
    iso.HipRoof(m.u0, m.v0, m.u1, m.v1, m.h, 26, c.roof, 0.35);
    if (iso.finished) {
        iso.Box(1.2, m.v0 - 0.01, 1.7, m.v0, 36, 48, c.accent);
        iso.TextL(m.v0, 1.45, 42, 8, "FISH", c.p.trim);
        for (int i = 0; i < 3; ++i) {
            iso.Disc(0.4 + i * 0.5, 0.35, 0.09, 9, Hex(0xFFFFFF));
            iso.Pole(0.4 + i * 0.5, 0.35, 0, 9, Hex(0x606060), 1.5);
        }
        iso.Lamp(1.85, 0.2, 34, Hex(0x3C3C3C));
        iso.Person(1.0, 0.3, c.p.accents[0], 0.4);
    }
    return m;
}

Mass Cinema(Iso& iso, const Ctx& c) {
    const Mass m{0.4, 0.6, 2.6, 2.6, 86};
    if (iso.finished) iso.Patch(0.1, 0.1, 2.9, 0.6, 0, kPaving);
    // This Block call gives one floor 70 high with a single left-face window and four right-face
    // windows. The parapet then starts at 70, below the 86 stored in m.h.
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 1, 70, 1, 4);
    // The front panel rises to 86, above the 70-unit roof line, and is shaded slightly lighter
    // than the walls.
    iso.Box(0.9, m.v0 - 0.05, 2.1, m.v0, 0, 86, Shade(c.wall, 1.05));
    iso.Parapet(m.u0, m.v0, m.u1, m.v1, 70, 6, c.roof);
    // Marquee.
    iso.Box(0.8, m.v0 - 0.35, 2.2, m.v0, 34, 44, c.accent);
    if (iso.finished) {
        // Twelve bulbs, 0.115 apart, run along the front edge of the marquee at z 39.
        for (int i = 0; i < 12; ++i) iso.Ball(0.85 + i * 0.115, m.v0 - 0.35, 39, 1.6, Hex(0xFFF2B0));
        iso.TextL(m.v0 - 0.35, 1.5, 39, 8, "TONIGHT", c.p.trim);
    }
    iso.DoorL(m.v0 - 0.05, 1.3, 0.4, 30, c.p.door);
    // The vertical sign.
    iso.Box(1.45, m.v0 - 0.12, 1.55, m.v0 - 0.05, 46, 124, c.accent);
    if (iso.finished) {
        const char* letters[] = {"C", "I", "N", "E", "M", "A"};
        // The letters C-I-N-E-M-A run down the vertical sign, 12.5 units apart, from z 116 to
        // 53.5. The sign board spans 46 to 124.
        for (int i = 0; i < 6; ++i) iso.TextL(m.v0 - 0.12, 1.5, 116 - i * 12.5, 10, letters[i], Hex(0xFFF2B0));
        iso.Person(0.9, 0.3, c.p.accents[1], 0.2);
        iso.Person(2.2, 0.4, c.p.accents[2], 0.7);
    }
    return m;
}

Mass Multiplex(Iso& iso, const Ctx& c) {
    const Mass m{0.3, 0.8, 2.7, 2.7, 90};
    if (iso.finished) iso.Patch(0.1, 0.1, 2.9, 0.8, 0, kPaving);
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 90);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, m.h, c.wall);
    // Coloured panels and a glass entrance.
    iso.Box(1.0, m.v0 - 0.06, 2.0, m.v0, 0, 100, c.accent);
    iso.WindowL(m.v0 - 0.06, 1.1, 0.8, 4, 40, c.p.trim, c.p.glass);
    iso.TextL(m.v0 - 0.06, 1.5, 78, 12, "MULTIPLEX", c.p.trim);
    // Four coloured panels, 0.3 long and 0.45 apart, are laid on the right face from z 20 to 60.
    // The next loop lays two more on the left face.
    for (int i = 0; i < 4; ++i)
        iso.Quad(m.u1, m.v0 + 0.2 + i * 0.45, 20, m.u1, m.v0 + 0.5 + i * 0.45, 20, m.u1, m.v0 + 0.5 + i * 0.45, 60,
                 m.u1, m.v0 + 0.2 + i * 0.45, 60, c.p.accents[i % 3]);
    for (int i = 0; i < 2; ++i)
        iso.Quad(m.u0 + 0.15 + i * 0.35, m.v0, 20, m.u0 + 0.4 + i * 0.35, m.v0, 20, m.u0 + 0.4 + i * 0.35, m.v0, 60,
                 m.u0 + 0.15 + i * 0.35, m.v0, 60, c.p.accents[(i + 1) % 3]);
    iso.Parapet(m.u0, m.v0, m.u1, m.v1, m.h, 5, c.roof);
    iso.Person(1.3, 0.4, c.p.accents[0], 0.1);
    iso.Person(1.8, 0.5, c.p.accents[2], 0.6);
    iso.Car(2.5, 0.2, c.p.accents[1], true);
    return m;
}

Mass Dancehall(Iso& iso, const Ctx& c) {
    const Mass m{0.4, 0.7, 2.6, 2.5, 48};
    if (iso.finished) iso.Patch(0.1, 0.1, 2.9, 0.7, 0, kPaving);
    iso.Tree(2.75, 2.7, 32, Hex(0x6DB35C));
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 1, 48, 5, 4);
    iso.GableRoof(m.u0, m.v0, m.u1, m.v1, m.h, 40, c.roof, c.wall, false);
    iso.DoorL(m.v0, 1.3, 0.4, 32, c.p.door);
    // Three balls, 0.35 apart above the door, are drawn in the glass colour.
    for (int i = 0; i < 3; ++i) iso.Ball(1.15 + i * 0.35, m.v0, 66, 5, c.p.glass);
    iso.AwningL(m.v0, 1.15, 0.7, 40, 6, 0.18, c.accent, c.p.trim, 6);
    iso.TextL(m.v0, 1.5, 76, 9, "DANCE", c.accent);
    iso.Lamp(0.3, 0.3, 36, Hex(0x3C3C3C));
    iso.Lamp(2.7, 0.3, 36, Hex(0x3C3C3C));
    iso.Person(1.0, 0.35, c.p.accents[0], 0.3);
    return m;
}

Mass Disco(Iso& iso, const Ctx& c) {
    const double t = c.t < 0 ? 0.0 : c.t;
    const Mass m{0.4, 0.7, 2.6, 2.6, 70};
    if (iso.finished) iso.Patch(0.1, 0.1, 2.9, 0.7, 0, Hex(0x4A4A58));
    // A dark hall in the colour of its paint.
    const Rgb hall = Mix(c.wall, Hex(0x2A2440), 0.55);
    iso.Shadow(m.u0, m.v0, m.u1, m.v1, 70);
    iso.Box(m.u0, m.v0, m.u1, m.v1, 0, m.h, hall);
    iso.Parapet(m.u0, m.v0, m.u1, m.v1, m.h, 5, Shade(hall, 0.8));
    // Neon bands that chase round the building.
    for (int i = 0; i < 6; ++i) {
        // The colour index advances twelve times per cycle. Twelve is a multiple of the three
        // accents, so the chase loops cleanly. At t 0.25 the offset is 3, so band 0 shows
        // accents[0] again.
        const Rgb on = c.p.accents[(i + static_cast<int>(t * 12)) % 3];
        const double u = m.u0 + 0.1 + i * 0.35;
        iso.Quad(u, m.v0, 48, u + 0.25, m.v0, 48, u + 0.25, m.v0, 56, u, m.v0, 56, on, 1, false);
        const double v = m.v0 + 0.1 + i * 0.3;
        iso.Quad(m.u1, v, 48, m.u1, v + 0.2, 48, m.u1, v + 0.2, 56, m.u1, v, 56, Shade(on, 0.85), 1, false);
    }
    iso.DoorL(m.v0, 1.3, 0.4, 30, Hex(0x202028));
    // The sign takes the accent one step ahead of the first band's colour, lightened by Shade 1.3.
    iso.TextL(m.v0, 1.5, 38, 11, "DISCO", Shade(c.p.accents[(static_cast<int>(t * 12) + 1) % 3], 1.3));
    if (iso.finished) {
        // The mirror ball and sweeping beams.
        iso.Pole(1.5, 1.65, m.h, m.h + 26, Hex(0x9AA3AD), 2);
        const Pt b = iso.P(1.5, 1.65, m.h + 34);
        for (int i = 0; i < 3; ++i) {
            // The beams swing up to 0.9 radians either side of straight up, because screen y grows
            // downward and −π/2 points up. Each beam has its own phase offset. Each is a 70-pixel
            // triangle 0.16 radians wide, filled at 0.35 opacity.
            const double a = -kPi / 2 + std::sin(t * 2 * kPi + i * 2.1) * 0.9;
            cairo_move_to(iso.cr, b.x, b.y);
            cairo_line_to(iso.cr, b.x + std::cos(a - 0.08) * 70, b.y + std::sin(a - 0.08) * 70);
            cairo_line_to(iso.cr, b.x + std::cos(a + 0.08) * 70, b.y + std::sin(a + 0.08) * 70);
            cairo_close_path(iso.cr);
            const Rgb col = c.p.accents[i];
            cairo_set_source_rgba(iso.cr, col.r, col.g, col.b, 0.35);
            cairo_fill(iso.cr);
        }
        iso.Ball(1.5, 1.65, m.h + 34, 9, Hex(0xD8DEE6));
        for (int i = 0; i < 5; ++i) {
            // Five sparkles, about 1.26 radians apart, circle the ball 5 pixels from its centre
            // and make one turn per cycle.
            const double a = t * 2 * kPi + i * 1.26;
            cairo_arc(iso.cr, b.x + std::cos(a) * 5, b.y + std::sin(a) * 5, 1.5, 0, 2 * kPi);
            cairo_set_source_rgb(iso.cr, 1, 1, 1);
            cairo_fill(iso.cr);
        }
        iso.Person(1.0, 0.35, c.p.accents[0], t * 4);
        iso.Person(2.1, 0.4, c.p.accents[1], t * 4 + 0.5);
    }
    return m;
}

Mass Casino(Iso& iso, const Ctx& c) {
    const Mass m{0.5, 1.0, 3.5, 3.4, 110};
    if (iso.finished) {
        iso.Patch(0.1, 0.1, 3.9, 1.0, 0, kPaving);
        iso.Disc(2.0, 0.5, 0.3, 0, kWater);
    }
    iso.Palm(0.3, 3.6, 28, 0.2);
    iso.Palm(3.7, 3.6, 28, -0.2);
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 3, 30, 8, 6);
    iso.Parapet(m.u0, m.v0, m.u1, m.v1, 90, 6, c.p.trim);
    // A drum from 90 to 108 stands on the three 30-unit floors. The dome from 108 rises 48, and
    // the gold pole continues from 156 to 172.
    iso.Cylinder(2.0, 2.2, 0.6, 90, 108, c.wall, c.roof);
    iso.Dome(2.0, 2.2, 0.6, 108, 48, c.roof);
    iso.Pole(2.0, 2.2, 156, 172, Hex(0xE8C860), 2.5);
    // Columns and a portico.
    for (int i = 0; i < 6; ++i) iso.Cylinder(1.3 + i * 0.28, m.v0 - 0.25, 0.05, 0, 58, c.p.trim, c.p.trim);
    iso.Box(1.15, m.v0 - 0.35, 2.85, m.v0, 58, 66, c.p.trim);
    iso.GableRoof(1.15, m.v0 - 0.35, 2.85, m.v0, 66, 18, c.roof, c.p.trim, false);
    iso.TextL(m.v0 - 0.35, 2.0, 62, 7, "CASINO", c.accent);
    if (iso.finished) {
        // Fourteen lights, 0.21 apart, run along the top of the front face at z 88, just under the
        // parapet at 90.
        for (int i = 0; i < 14; ++i) iso.Ball(0.6 + i * 0.21, m.v0, 88, 1.5, Hex(0xFFE070));
        iso.Car(0.4, 0.3, Hex(0x303040), true);
        iso.Car(3.2, 0.3, c.p.accents[0], true);
    }
    return m;
}

Mass Mall(Iso& iso, const Ctx& c) {
    const Mass m{0.4, 1.3, 3.6, 3.6, 64};
    if (iso.finished) {
        iso.Patch(0.08, 0.08, 3.92, 1.3, 0, Hex(0xA9ADB2));
        // Parking stripes 0.4 apart run from v 0.2 to 0.9 across the car park in front of the
        // mall.
        for (double u = 0.4; u < 3.7; u += 0.4)
            iso.Quad(u, 0.2, 0, u + 0.03, 0.2, 0, u + 0.03, 0.9, 0, u, 0.9, 0, Rgb{1, 1, 1}, 1, false);
    }
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, 2, 32, 9, 6);
    iso.Parapet(m.u0, m.v0, m.u1, m.v1, m.h, 5, c.roof);
    // The glass atrium.
    iso.Box(1.6, m.v0 - 0.2, 2.4, m.v0, 0, 74, Mix(c.p.glass, Rgb{1, 1, 1}, 0.2));
    // The atrium's glass roof sits on the 64-unit block over a 1.2-tile square. The glass front
    // box in front of it rises to 74.
    iso.HipRoof(1.6, 1.6, 2.8, 2.8, m.h, 40, Mix(c.p.glass, Rgb{1, 1, 1}, 0.3), 0.5);
    iso.Box(1.4, m.v0 - 0.21, 2.6, m.v0 - 0.2, 78, 94, c.accent);
    iso.TextL(m.v0 - 0.21, 2.0, 86, 11, "MALL", c.p.trim);
    // The first two awnings sit at u 0.5 and 0.78. The other two are shifted by 2.05, to 3.11 and
    // 3.39, so two shop fronts lie on each side of the atrium at 1.6 to 2.4.
    for (int i = 0; i < 4; ++i)
        iso.AwningL(m.v0, 0.5 + i * 0.28 + (i > 1 ? 2.05 : 0), 0.22, 26, 6, 0.12, c.p.accents[i % 3], c.p.trim, 3);
    iso.Car(0.6, 0.3, c.p.accents[0], false);
    iso.Car(1.4, 0.35, Hex(0xE8E8E8), false);
    iso.Car(2.9, 0.3, c.p.accents[1], false);
    iso.Person(2.0, 1.0, c.p.accents[2], 0.3);
    iso.Palm(3.8, 1.0, 28, 0.3);
    return m;
}

// [SECTION] Frames and files

using DrawFn = Mass (*)(Iso&, const Ctx&);

// The wall, roof and accent fields pick colours from the year's palette by index. Indices above 0
// assume the palette arrays are long enough; for example, L_Guesthouse reads walls[3].
struct Style {
    DrawFn draw;
    int wall;   // index into the palette's walls
    int roof;   // index into the palette's roofs
    int accent; // index into the palette's accents
};

// The table is built on the first call and shared afterwards. It is keyed by the type's name, not
// its element, and a name missing from it falls back to PlainHouse in DrawFrame.
const std::map<std::string, Style>& Styles() {
    static const std::map<std::string, Style> styles = {
        {"L_Cabin", {Cabin, 0, 0, 0}},
        {"L_Cottage", {Cottage, 1, 0, 0}},
        {"L_Bungalow", {Bungalow, 2, 2, 0}},
        {"L_Villa", {Villa, 0, 1, 1}},
        {"L_Guesthouse", {Guesthouse, 3, 0, 0}},
        {"L_Inn", {Inn, 0, 0, 1}},
        {"L_Motel", {Motel, 0, 1, 0}},
        {"L_Apartments", {Apartments, 1, 1, 1}},
        {"L_Hotel", {Hotel, 0, 0, 1}},
        {"L_GrandHotel", {GrandHotel, 0, 2, 0}},
        {"L_Resort", {Resort, 0, 1, 1}},
        {"R_Playground", {Playground, 0, 0, 0}},
        {"R_Minigolf", {Minigolf, 0, 0, 0}},
        {"R_Beachchairs", {Beachchairs, 0, 0, 0}},
        {"R_Cabanas", {Cabanas, 1, 0, 0}},
        {"R_Fountain", {Fountain, 0, 0, 0}},
        {"R_Park", {Park, 0, 0, 0}},
        {"R_Gardens", {Gardens, 0, 0, 0}},
        {"R_Zoo", {Zoo, 0, 2, 2}},
        {"R_Waterpark", {Waterpark, 0, 1, 1}},
        {"S_IceCream", {IceCream, 0, 0, 0}},
        {"S_Snackbar", {Snackbar, 2, 0, 0}},
        {"S_Cafe", {Cafe, 1, 0, 0}},
        {"S_Restaurant", {Restaurant, 0, 0, 1}},
        {"S_Cinema", {Cinema, 3, 1, 0}},
        {"S_Multiplex", {Multiplex, 0, 1, 0}},
        {"S_Dancehall", {Dancehall, 2, 0, 0}},
        {"S_Disco", {Disco, 0, 1, 0}},
        {"S_Casino", {Casino, 0, 0, 0}},
        {"S_Mall", {Mall, 0, 1, 0}},
    };
    return styles;
}

// A type without a drawing of its own (a new row in the catalogue) gets a
// plain house of its category's colour until it has one.
Mass PlainHouse(Iso& iso, const Ctx& c) {
    Lawn(iso, c);
    // The house height is 30 per tile of the plot's shorter side, and Block gets the same count of
    // whole floors. A 2 by 3 plot gives 2 floors and h 60. A fractional side would leave h above
    // the drawn floors.
    const Mass m{0.25, 0.35, c.W - 0.25, c.D - 0.35, 30.0 * std::min(c.W, c.D)};
    Block(iso, c, c.wall, m.u0, m.v0, m.u1, m.v1, static_cast<int>(std::min(c.W, c.D)), 30);
    iso.DoorL(m.v0, (m.u0 + m.u1) / 2 - 0.1, 0.2, 24, c.p.door);
    iso.HipRoof(m.u0, m.v0, m.u1, m.v1, m.h, 24, c.roof, 0.3);
    return m;
}

// DrawFrame draws one frame of one picture of a type. It sets up the colours and phase, then
// either calls the type's drawing once or, on in-between construction frames, builds the growing
// site around two calls.
void DrawFrame(Iso& iso, const BuildingDesc& type, BuildingPicture picture, int frame) {
    const Palette& p = PaletteForYear(type.year);
    const auto found = Styles().find(type.name);
    // A type missing from the table gets PlainHouse with the first wall, roof and accent colours.
    const Style style = found != Styles().end() ? found->second : Style{PlainHouse, 0, 0, 0};
    Ctx c{p,
          p.walls[style.wall],
          p.roofs[style.roof],
          p.accents[style.accent],
          -1.0,
          static_cast<double>(type.sizeX),
          static_cast<double>(type.sizeY),
          HashName(type.name)};
    if (picture == BuildingPicture::Painted) {
        // Painted pictures take frame modulo 5 as the paint index. WriteBuildingPictures passes 0
        // to 4 through firstFrame. The walls are lightened 15% towards white, and the accent is
        // shaded to 0.85 of the paint.
        const Rgb paint = PaintFor(kPaintColours[frame % 5], type.year);
        c.wall = Mix(paint, Rgb{1, 1, 1}, 0.15);
        c.accent = Shade(paint, 0.85);
    } else if (picture == BuildingPicture::Fancy) {
        // The phase for frame f of n fancy frames is f / n, so it stays in [0, 1) and the last
        // frame leads back into the first. The max with 1 keeps a zero fancyFrames from dividing
        // by zero.
        c.t = static_cast<double>(frame) / std::max(1, type.fancyFrames);
    }
    // Every picture except construction, and the last construction frame (buildFrames − 1), shows
    // the finished building with full ground detail. With buildFrames 1, frame 0 already counts as
    // finished.
    if (picture != BuildingPicture::Construction || frame >= type.buildFrames - 1) {
        style.draw(iso, c);
        return;
    }
    const double inset = 0.08;
    // The first construction frame shows only the plot marks, inset 0.08 from the edges.
    if (frame == 0) {
        iso.PlotMarks(inset, inset, c.W - inset, c.D - inset);
        return;
    }
    // A dry run finds the building's main block and height.
    cairo_save(iso.cr);
    // Clipping to an empty rectangle lets the drawing run without leaving marks. Its only use is
    // the returned Mass. Saving and restoring around it puts the clip back for the real drawing.
    cairo_rectangle(iso.cr, 0, 0, 0, 0);
    cairo_clip(iso.cr);
    const Mass m = style.draw(iso, c);
    cairo_restore(iso.cr);
    iso.Patch(inset, inset, c.W - inset, c.D - inset, 0, Hex(0xB89A74), 0.85);
    // This point is reached only for frames 1 to buildFrames − 2, so the divisor is at least 2.
    // With buildFrames 5 and frame 2, progress is 0.5.
    const double progress = static_cast<double>(frame) / (type.buildFrames - 1);
    iso.finished = false;
    // The cap height grows with progress but never drops below 4. For a cabin (h 34) at progress
    // 0.5 it is max(4, 34 × 0.5 × 1.05) = 17.85, and the scaffold below is drawn to 27.85.
    iso.zCap = std::max(4.0, m.h * progress * 1.05);
    style.draw(iso, c);
    iso.Scaffold(m.u0, m.v0, m.u1, m.v1, iso.zCap + 10);
    // A stack of planks and bricks by the street.
    iso.zCap = 1e9;
    iso.Box(0.15, 0.12, 0.45, 0.28, 0, 6, Hex(0xC8A070));
    iso.Box(c.W - 0.45, 0.12, c.W - 0.2, 0.3, 0, 8, Hex(0xC0705A));
}

// A surface that cannot be made is reported as a runtime_error instead of being drawn on.
cairo_surface_t* NewSurface(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make a picture");
    return s;
}

// The frames are laid side by side in one picture of frames × fw by fh. Frame f is drawn with
// frame number firstFrame + f, which is how the single-frame painted pictures pick their colour.
void WriteStrip(const Grid& grid, const BuildingDesc& type, BuildingPicture picture, int frames, int firstFrame,
                const std::string& path) {
    // The frame size comes from the grid, the type's anchor and its size, so every frame of one
    // type shares the same cell.
    const int fw = FrameWidth(grid, type.anchorX, type.sizeX, type.sizeY);
    const int fh = FrameHeight(grid, type.anchorY, type.sizeX);
    cairo_surface_t* s = NewSurface(fw * frames, fh);
    cairo_t* cr = cairo_create(s);
    for (int f = 0; f < frames; ++f) {
        cairo_save(cr);
        // Each frame is clipped to its own cell, so anything drawn past the cell's edge does not
        // spill into the neighbouring frame.
        cairo_rectangle(cr, f * fw, 0, fw, fh);
        cairo_clip(cr);
        // Each frame's origin is its cell's left edge plus the type's anchor, which keeps the
        // building in the same place in every cell.
        DrawBuildingFrame(cr, grid, type, f * fw + type.anchorX, type.anchorY, picture, firstFrame + f);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    WritePng(path, s);
    cairo_surface_destroy(s);
}

} // namespace

// DrawBuildingFrame draws one frame at screen point (x, y) on any cairo context. A new Iso is made
// for each call, so finished and zCap changes from a construction frame do not carry into the next
// frame.
void DrawBuildingFrame(cairo_t* cr, const Grid& grid, const BuildingDesc& type, double x, double y,
                       BuildingPicture picture, int frame) {
    Iso iso(cr, grid, x, y);
    DrawFrame(iso, type, picture, frame);
}

void WriteBuildingPictures(const Grid& grid, const BuildingDesc& type, const std::string& out) {
    // All pictures of a type are named after its element, not its name, inside the given
    // directory.
    const std::string base = out + "/" + type.element;
    // The construction strip holds buildFrames frames: plot marks, growing stages, and the
    // finished building last.
    WriteStrip(grid, type, BuildingPicture::Construction, type.buildFrames, 0, base + "_build.png");
    // Paintable types get five one-frame pictures, one per paint colour, each named after the
    // colour.
    if (type.paintable)
        for (int i = 0; i < 5; ++i)
            WriteStrip(grid, type, BuildingPicture::Painted, 1, i,
                       base + "_" + PaintColourName(kPaintColours[i]) + ".png");
    // An animated picture is written only when the type has fancy frames and a non-empty suffix.
    // The suffix is appended directly after the element name.
    if (type.fancyFrames > 0 && !type.fancySuffix.empty())
        WriteStrip(grid, type, BuildingPicture::Fancy, type.fancyFrames, 0, base + type.fancySuffix + ".png");
}

} // namespace artgen
