#pragma once
// Iso: the isometric drawing kit every picture is made of (colours, boxes, roofs, windows, plants, people).

#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb Hex(std::uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
// factor < 1 darkens towards black, > 1 lightens towards white.
Rgb Shade(Rgb c, double factor);

// The map's grid: one step along the column axis A moves (ax, ay) on screen,
// one step along the row axis B moves (bx, -by).
struct Grid {
    double ax = 64, ay = 32, bx = 64, by = 32;
};

struct Pt {
    double x = 0, y = 0;
};

// A small deterministic random source (the same seed gives the same picture).
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    double Next(); // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t m_state;
};

std::uint32_t HashName(const std::string& text);

// Drawing in cell coordinates: u along A (right-down), v along B (right-up),
// z in pixels upwards. Light comes from the upper left: tops are lightest,
// faces towards -v (lower left) lit, faces towards +u (lower right) in shade.
// Outlines are one shade darker than their fill.
class Iso {
public:
    Iso(cairo_t* context, Grid grid, double originX, double originY)
        : cr(context), m_grid(grid), m_ox(originX), m_oy(originY) {}

    cairo_t* cr;
    // Construction: nothing is built above zCap; decorations only when finished.
    double zCap = 1e9;
    bool finished = true;

    Pt P(double u, double v, double z = 0) const {
        return {m_ox + u * m_grid.ax + v * m_grid.bx, m_oy + u * m_grid.ay - v * m_grid.by - z};
    }
    const Grid& GetGrid() const { return m_grid; }

    // Filled polygon of points in cell space with its darker outline.
    void Poly(const double* uvz, int count, Rgb fill, double alpha = 1.0, bool outline = true);
    void Quad(double u0, double v0, double z0, double u1, double v1, double z1, double u2, double v2, double z2,
              double u3, double v3, double z3, Rgb fill, double alpha = 1.0, bool outline = true);
    // A flat patch on the ground (or at height z).
    void Patch(double u0, double v0, double u1, double v1, double z, Rgb fill, double alpha = 1.0, bool outline = true);
    // Soft shadow falling to the lower right of a block of the given height.
    void Shadow(double u0, double v0, double u1, double v1, double height);

    // A block: top, the lit face at v0 and the shaded face at u1.
    void Box(double u0, double v0, double u1, double v1, double z0, double z1, Rgb wall, Rgb top);
    void Box(double u0, double v0, double u1, double v1, double z0, double z1, Rgb wall) {
        // A flat top reads as a roof: the wall's colour, greyed.
        Box(u0, v0, u1, v1, z0, z1, wall, Mix(Shade(wall, 1.1), Hex(0xE6E1D8), 0.55));
    }
    // Roofs sit on a block's top at height z and rise by h; they appear only once built.
    void GableRoof(double u0, double v0, double u1, double v1, double z, double h, Rgb roof, Rgb gable,
                   bool ridgeAlongU);
    void HipRoof(double u0, double v0, double u1, double v1, double z, double h, Rgb roof, double ridgeInset = 0.25);
    void Parapet(double u0, double v0, double u1, double v1, double z, double h, Rgb wall);

    // Openings on the lit face (v = v0, from u to u + w) and the shaded face (u = u1, from v to v + w).
    void WindowL(double v0, double u, double w, double z, double h, Rgb frame, Rgb glass);
    void WindowR(double u1, double v, double w, double z, double h, Rgb frame, Rgb glass);
    void DoorL(double v0, double u, double w, double h, Rgb door);
    void DoorR(double u1, double v, double w, double h, Rgb door);
    // A striped awning on the lit face, sloping out by depth cells.
    void AwningL(double v0, double u, double w, double z, double drop, double depth, Rgb a, Rgb b, int stripes);
    void AwningR(double u1, double v, double w, double z, double drop, double depth, Rgb a, Rgb b, int stripes);
    // Text on a face, height px high, centred at (u or v, z).
    void TextL(double v0, double u, double z, double height, const char* text, Rgb colour, bool bold = true);
    void TextR(double u1, double v, double z, double height, const char* text, Rgb colour, bool bold = true);

    // Round things: a disc (ellipse on a level plane), an upright cylinder, a dome.
    void Disc(double u, double v, double r, double z, Rgb fill, double alpha = 1.0, bool outline = true);
    void Cylinder(double u, double v, double r, double z0, double z1, Rgb wall, Rgb top);
    void Dome(double u, double v, double r, double z, double h, Rgb fill);
    void Cone(double u, double v, double r, double z, double h, Rgb fill);
    void Ball(double u, double v, double z, double radiusPx, Rgb fill);

    // Decorations (drawn only when finished unless forced).
    void Tree(double u, double v, double size, Rgb leaves, bool force = false);
    void Palm(double u, double v, double size, double sway, bool force = false);
    void Bush(double u, double v, double size, Rgb leaves, Rgb flowers);
    void Flowers(double u0, double v0, double u1, double v1, Rgb a, Rgb b, std::uint32_t seed);
    void Person(double u, double v, Rgb shirt, double phase = 0.0);
    void Lamp(double u, double v, double h, Rgb pole);
    void Flag(double u, double v, double h, Rgb colour, double wave);
    void Umbrella(double u, double v, double r, double h, Rgb a, Rgb b);
    void Car(double u, double v, Rgb body, bool alongU);
    void Pole(double u, double v, double z0, double z1, Rgb colour, double widthPx = 2.0);
    void Fence(double u0, double v0, double u1, double v1, double h, Rgb colour);

    // A bare plot, its stakes and tape; scaffolding up to zCap around a block.
    void PlotMarks(double u0, double v0, double u1, double v1);
    void Scaffold(double u0, double v0, double u1, double v1, double top);

private:
    void Path(const double* uvz, int count);
    void FillStroke(Rgb fill, double alpha, bool outline);

    Grid m_grid;
    double m_ox, m_oy;
};

} // namespace artgen
