// The main menu's pictures: sky, street, grass, horizon, the row objects in perspective, Nora, sun, tree, the board.
#include "MainMenu.h"

#include <algorithm>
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

// The scene's perspective, as xml/project.xml gives it (MainMenu/Animation/Parameters), in world pixels relative
// to the vanishing point (400, 320): the street's near edges C3, C4 lie 60 to either side and 100 below it; the
// side objects' reference lines V-C1 and V-C2 rise to 60 above it at the same x, so at depth 1 the gap between a
// row's ground line and its reference line is 160. The horizon line lies 16 below the vanishing point.
constexpr double kEdgeX = 60, kEdgeY = 100, kGap = 160;
constexpr double kVanishX = 400, kVanishY = 320, kHorizonY = 336;
// A row object is drawn at the depth where its reference width W maps 1:1, so every picture of a row shares one
// scale: W 400 over the gap 160 is depth 2.5.
constexpr double kObjectW = 400, kRef = kObjectW / kGap;
// The street tile: the road (60 to either side at depth 1) drawn at depth 2 (W 240), one tile 60 rows long.
constexpr double kStreetW = 240, kStreetH = 60, kStreetRef = kStreetW / (2 * kEdgeX);
// Street and grass pictures are this many rows longer than a tile; the next row covers them.
constexpr double kOverlapRows = 2;

const Rgb kOutline = Hex(0x3A3040);
const Rgb kSkin = Hex(0xF1C9A5);
const Rgb kSkinShade = Hex(0xDDAA85);
const Rgb kHair = Hex(0xA4512B);

std::string Folder(const std::string& out) { return out + "/gfx/project/mainmenu/"; }

void MoveTo(cairo_t* cr, Pt p) { cairo_move_to(cr, p.x, p.y); }
void LineTo(cairo_t* cr, Pt p) { cairo_line_to(cr, p.x, p.y); }

// Fills the current path and strokes it one shade darker, the outline style of every picture.
void FillOutlined(cairo_t* cr, Rgb fill, double width = 1.2, double alpha = 1.0) {
    SetColour(cr, fill, alpha);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(fill, 0.62), alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<Pt> points) {
    cairo_new_path(cr);
    bool first = true;
    for (const Pt& p : points) {
        if (first)
            MoveTo(cr, p);
        else
            LineTo(cr, p);
        first = false;
    }
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void Disc(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

// A radial glow of colour around (cx, cy), alpha falling from inner to zero at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.45, colour.r, colour.g, colour.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, g);
    Disc(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// ---- Sky, street, grass, horizon -------------------------------------------------------------------------------

void DrawSky(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 1024, kHorizonY + 1);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHorizonY);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.33, 0.55, 0.80);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.62, 0.78, 0.90);
    cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.96, 0.86, 0.74);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.99, 0.80, 0.62);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // The evening light around the sun at the vanishing point.
    Glow(cr, kVanishX, kVanishY, 260, Hex(0xFFE3A8), 0.55);
    // A few soft clouds, lit from the upper left.
    Random random(HashName("menu sky"));
    for (int i = 0; i < 7; ++i) {
        const double cx = random.Range(40, 1000), cy = random.Range(40, 230), w = random.Range(70, 150);
        for (int j = 0; j < 5; ++j) {
            const double dx = (j - 2) * w * 0.22, r = w * (0.22 + 0.08 * (2 - std::abs(j - 2)));
            Ellipse(cr, cx + dx, cy - r * 0.35, r, r * 0.62);
            SetColour(cr, Hex(0xFFFFFF), 0.28);
            cairo_fill(cr);
        }
        Ellipse(cr, cx, cy + w * 0.05, w * 0.62, w * 0.12);
        SetColour(cr, Hex(0xFFFFFF), 0.22);
        cairo_fill(cr);
    }
    // The ground below the horizon line: a meadow darkening towards the viewer.
    cairo_rectangle(cr, 0, kHorizonY, 1024, 768 - kHorizonY);
    FillVertical(cr, kHorizonY, 768, Hex(0x9CC46E), Hex(0x5E9A45));
    cairo_new_path(cr);
}

// The road seen from the middle of the street: a trapezoid from depth 1 to depth 1.3 (one tile's length factor),
// drawn at depth 2. Cross joints fall on fixed fractions of the factor, so the next tile (the same picture scaled by
// the factor) continues them without a seam.
double StreetFactor() { return 1.0 + (kStreetH / kEdgeY) * (2 * kEdgeX * kEdgeY) / (kEdgeY * kStreetW); }

Pt StreetAt(double tau, double x) {
    // Relative to the vanishing point, then moved so that the tile's top-left corner (depth 1, left edge) sits at the
    // picture's anchor.
    const double k = StreetFactor();
    const double left = k * kStreetRef * kEdgeX;
    return {left + tau * kStreetRef * (x - kEdgeX), tau * kStreetRef * kEdgeY - kStreetRef * kEdgeY};
}

void StreetQuad(cairo_t* cr, double t0, double t1, double x0, double x1, Rgb fill, double alpha = 1.0) {
    Polygon(cr, {StreetAt(t0, x0), StreetAt(t0, x1), StreetAt(t1, x1), StreetAt(t1, x0)});
    SetColour(cr, fill, alpha);
    cairo_fill(cr);
}

void DrawStreet(cairo_t* cr) {
    const double k = StreetFactor();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    const Rgb asphalt = Hex(0x7D8590), pavement = Hex(0xD8CFC0), kerb = Hex(0xA79E90);
    // The tile runs two rows past its length: the next tile covers them, so no seam shows between the rows.
    const double end = k + kOverlapRows / (kStreetRef * kEdgeY);
    StreetQuad(cr, 1, end, 0, 120, asphalt);
    // Pavements on both sides with their kerbs and slab joints.
    StreetQuad(cr, 1, end, 0, 13, pavement);
    StreetQuad(cr, 1, end, 107, 120, pavement);
    StreetQuad(cr, 1, end, 13, 15, kerb);
    StreetQuad(cr, 1, end, 105, 107, kerb);
    for (int j = 0; j < 3; ++j) {
        const double tau = std::pow(k, j / 3.0);
        StreetQuad(cr, tau, tau * 1.008, 0, 13, Shade(pavement, 0.86));
        StreetQuad(cr, tau, tau * 1.008, 107, 120, Shade(pavement, 0.86));
    }
    // Two wheel tracks, slightly darker, and the dashed centre line.
    StreetQuad(cr, 1, end, 30, 44, Shade(asphalt, 0.94));
    StreetQuad(cr, 1, end, 76, 90, Shade(asphalt, 0.94));
    StreetQuad(cr, 1, std::pow(k, 0.55), 58.5, 61.5, Hex(0xF4F0E2));
    // A fine light line at the top of each tile would show as a seam: the texture stays on the tile's own rows.
    Random random(HashName("menu street"));
    for (int i = 0; i < 40; ++i) {
        const double tau = random.Range(1.0, k - 0.01), x = random.Range(17, 103);
        const Pt p = StreetAt(tau, x);
        Disc(cr, p.x, p.y, 0.6 + random.Next() * 0.6);
        SetColour(cr, random.Next() < 0.5 ? Hex(0x656C76) : Hex(0x98A0AA), 0.7);
        cairo_fill(cr);
    }
}

// The lawn beside the street, repeated to the right of each street row: seamless from left to right.
void DrawGrass(cairo_t* cr) {
    constexpr double w = 120, h = kStreetH + kOverlapRows;
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Hex(0x8DBE62), Hex(0x79AE52));
    cairo_new_path(cr);
    Random random(HashName("menu grass"));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 70; ++i) {
        const double x = random.Range(0, w), y = random.Range(6, h), len = random.Range(3, 7);
        const double lean = random.Range(-2, 2);
        const Rgb c = random.Next() < 0.5 ? Hex(0x5E9A45) : Hex(0xA9D17A);
        for (double dx : {-w, 0.0, w}) {
            cairo_move_to(cr, x + dx, y);
            cairo_line_to(cr, x + dx + lean, y - len);
        }
        SetColour(cr, c, 0.8);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 9; ++i) {
        const double x = random.Range(0, w), y = random.Range(8, h - 4);
        const Rgb c = i % 3 == 0 ? Hex(0xFFF4D6) : (i % 3 == 1 ? Hex(0xFFD23F) : Hex(0xE9B7C4));
        for (double dx : {-w, 0.0, w}) Disc(cr, x + dx, y, 1.6);
        SetColour(cr, c);
        cairo_fill(cr);
    }
}

// The far end of the street: a short hedge with treetops around the vanishing point, whose opaque band hides the
// street's clipped end and the objects still sinking behind the horizon. It is narrow and fades at both ends,
// because the left row is drawn before it. Its row 16 lies on the horizon line (the layout's Center puts it there).
constexpr int kHorizonW = 160, kHorizonH = 48;

void DrawHorizon(cairo_t* cr) {
    constexpr double w = kHorizonW, h = kHorizonH;
    SurfacePtr band = NewPicture(kHorizonW, kHorizonH);
    {
        ContextPtr bc = NewContext(band.get());
        cairo_t* c = bc.get();
        Random random(HashName("menu horizon"));
        for (int x = -6; x < kHorizonW + 6; x += 7) {
            const double r = random.Range(4, 7), y = 8 + random.Range(-2, 2);
            Disc(c, x, y, r);
            SetColour(c, Mix(Hex(0x5E8F4E), Hex(0x86B36A), random.Next()));
            cairo_fill(c);
        }
        cairo_rectangle(c, 0, 8, w, 22);
        FillVertical(c, 8, 30, Hex(0x6E9E55), Hex(0x8DBE62));
        cairo_new_path(c);
        cairo_rectangle(c, 0, 30, w, h - 30);
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, 30, 0, h - 4);
        cairo_pattern_add_color_stop_rgba(fade, 0, 0.553, 0.745, 0.384, 1);
        cairo_pattern_add_color_stop_rgba(fade, 1, 0.553, 0.745, 0.384, 0);
        cairo_set_source(c, fade);
        cairo_fill(c);
        cairo_pattern_destroy(fade);
    }
    // Both ends fade out over a third of the width.
    cairo_pattern_t* mask = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(mask, 0.3, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(mask, 0.7, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
    cairo_set_source_surface(cr, band.get(), 0, 0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

// ---- Row objects ------------------------------------------------------------------------------------------------

// A row object in the perspective of the left row, drawn at depth kRef: depth tau runs from 1 (its far end, on the
// anchor) to its length factor k (its near end); x is the distance from the street's edge away from the street
// (negative towards the street) and y the height, both in world pixels at depth 1. The right row's pictures are the
// left ones mirrored.
struct RowObject {
    double k = 1;
    double vx = 0, vy = 0;
    int width = 0, height = 0;

    // H is the object's length; away and towards bound x, top bounds y.
    RowObject(double length, double away, double towards, double top) {
        k = 1.0 + (length / kEdgeY) * (kGap / kObjectW);
        constexpr double margin = 4;
        const double minX = -k * kRef * (kEdgeX + away), maxX = -kRef * (kEdgeX - towards);
        const double minY = std::min(0.0, k * kRef * (kEdgeY - top)), maxY = k * kRef * kEdgeY;
        vx = std::ceil(margin - minX);
        vy = std::ceil(margin - minY);
        width = static_cast<int>(std::ceil(vx + maxX + margin));
        height = static_cast<int>(std::ceil(vy + maxY + margin));
    }
    Pt At(double tau, double x, double y) const {
        return {vx - tau * kRef * (kEdgeX + x), vy + tau * kRef * (kEdgeY - y)};
    }
    // The depth at a fraction u of the object's length, evenly spaced along the street.
    double Tau(double u) const { return 1.0 / (1.0 - u * (1.0 - 1.0 / k)); }
    Pt Anchor() const { return At(1, 0, 0); }
    // Picture pixels per world pixel on the front face (at the near end).
    double FrontScale() const { return k * kRef; }
};

struct HouseStyle {
    Rgb wall, roof, trim, door, glass;
    double wallTop = 100, ridge = 135, away = 70;
    int storeys = 2, bays = 3;
    bool shop = false;
    Rgb awningA, awningB;
};

HouseStyle Style(Rgb wall, Rgb roof, Rgb trim, Rgb door, Rgb glass) {
    HouseStyle style;
    style.wall = wall;
    style.roof = roof;
    style.trim = trim;
    style.door = door;
    style.glass = glass;
    return style;
}

// A quad on the street-side wall between fractions u0..u1 of the length and heights y0..y1, at distance x.
void WallQuad(cairo_t* cr, const RowObject& o, double u0, double u1, double y0, double y1, double x = 0) {
    const double t0 = o.Tau(u0), t1 = o.Tau(u1);
    Polygon(cr, {o.At(t0, x, y0), o.At(t1, x, y0), o.At(t1, x, y1), o.At(t0, x, y1)});
}

// A rectangle on the front face (at the near end) from x0..x1 away from the street and heights y0..y1.
void FrontRect(cairo_t* cr, const RowObject& o, double x0, double x1, double y0, double y1) {
    Polygon(cr, {o.At(o.k, x0, y0), o.At(o.k, x1, y0), o.At(o.k, x1, y1), o.At(o.k, x0, y1)});
}

void SideWindow(cairo_t* cr, const RowObject& o, double u0, double u1, double y0, double y1, const HouseStyle& s,
                double lit) {
    WallQuad(cr, o, u0 - 0.015, u1 + 0.015, y0 - 2, y1 + 2, 0);
    FillOutlined(cr, Shade(s.trim, lit), 1.0);
    WallQuad(cr, o, u0, u1, y0, y1, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, o.At(1, 0, y1).y, 0, o.At(1, 0, y0).y);
    const Rgb top = Mix(s.glass, Hex(0xFFFFFF), 0.35), bottom = Shade(s.glass, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The cross bar.
    const double um = (u0 + u1) / 2;
    const Pt a = o.At(o.Tau(um), 0, y0), b = o.At(o.Tau(um), 0, y1);
    const Pt c = o.At(o.Tau(u0), 0, (y0 + y1) / 2), d = o.At(o.Tau(u1), 0, (y0 + y1) / 2);
    MoveTo(cr, a);
    LineTo(cr, b);
    MoveTo(cr, c);
    LineTo(cr, d);
    SetColour(cr, Shade(s.trim, lit));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void FrontWindow(cairo_t* cr, const RowObject& o, double x0, double x1, double y0, double y1, const HouseStyle& s) {
    FrontRect(cr, o, x0 - 2, x1 + 2, y0 - 2, y1 + 2);
    FillOutlined(cr, s.trim, 1.0);
    FrontRect(cr, o, x0, x1, y0, y1);
    FillVertical(cr, o.At(o.k, 0, y1).y, o.At(o.k, 0, y0).y, Mix(s.glass, Hex(0xFFFFFF), 0.35), Shade(s.glass, 0.8));
    cairo_new_path(cr);
    const Pt a = o.At(o.k, (x0 + x1) / 2, y0), b = o.At(o.k, (x0 + x1) / 2, y1);
    MoveTo(cr, a);
    LineTo(cr, b);
    SetColour(cr, s.trim);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// A house (or a shop) standing on the street's edge: the roof's street-side slope, the front gable and face, the
// street-side wall with windows, a door or a shop window and awning.
void DrawHouse(cairo_t* cr, const RowObject& o, const HouseStyle& s, double lit) {
    const double k = o.k, mid = s.away / 2;
    // Front face (towards the viewer) and its gable.
    FrontRect(cr, o, 0, s.away, 0, s.wallTop);
    FillOutlined(cr, Shade(s.wall, 0.97));
    Polygon(cr, {o.At(k, -3, s.wallTop), o.At(k, s.away + 3, s.wallTop), o.At(k, mid, s.ridge)});
    FillOutlined(cr, Shade(s.wall, 0.93));
    const double storey = s.wallTop / s.storeys;
    for (int f = s.shop ? 1 : 0; f < s.storeys; ++f) {
        const double y0 = f * storey + storey * 0.3, y1 = f * storey + storey * 0.78;
        FrontWindow(cr, o, s.away * 0.2, s.away * 0.42, y0, y1, s);
        FrontWindow(cr, o, s.away * 0.58, s.away * 0.8, y0, y1, s);
    }
    // A round window in the gable.
    {
        const Pt c = o.At(k, mid, s.wallTop + (s.ridge - s.wallTop) * 0.38);
        Disc(cr, c.x, c.y, 5 * o.FrontScale());
        FillOutlined(cr, s.trim);
        Disc(cr, c.x, c.y, 3.6 * o.FrontScale());
        SetColour(cr, Shade(s.glass, 0.9));
        cairo_fill(cr);
    }
    // The roof's street-side slope, overhanging the wall a little.
    Polygon(cr, {o.At(1, -4, s.wallTop - 2), o.At(k, -4, s.wallTop - 2), o.At(k, mid, s.ridge), o.At(1, mid, s.ridge)});
    FillOutlined(cr, Shade(s.roof, 0.95), 1.4);
    for (int i = 1; i < 4; ++i) {
        const double f = i / 4.0;
        const double x = -4 + (mid + 4) * f, y = s.wallTop - 2 + (s.ridge - s.wallTop + 2) * f;
        MoveTo(cr, o.At(1, x, y));
        LineTo(cr, o.At(k, x, y));
    }
    SetColour(cr, Shade(s.roof, 0.75));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // A chimney on the ridge.
    {
        const double u = 0.3, t0 = o.Tau(u), t1 = o.Tau(u + 0.08);
        Polygon(cr, {o.At(t0, mid - 4, s.ridge - 6), o.At(t1, mid - 4, s.ridge - 6), o.At(t1, mid - 4, s.ridge + 12),
                     o.At(t0, mid - 4, s.ridge + 12)});
        FillOutlined(cr, Hex(0xB0644E));
    }
    // The street-side wall.
    WallQuad(cr, o, 0, 1, 0, s.wallTop);
    cairo_pattern_t* g = cairo_pattern_create_linear(o.At(1, 0, 0).x, 0, o.At(k, 0, 0).x, 0);
    const Rgb far = Shade(s.wall, lit * 0.95), nearC = Shade(s.wall, lit * 1.04);
    cairo_pattern_add_color_stop_rgb(g, 0, far.r, far.g, far.b);
    cairo_pattern_add_color_stop_rgb(g, 1, nearC.r, nearC.g, nearC.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(s.wall, 0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A plinth and a string course between the storeys.
    WallQuad(cr, o, 0, 1, 0, 6);
    FillOutlined(cr, Shade(s.wall, lit * 0.8), 0.8);
    for (int f = 1; f < s.storeys; ++f) {
        WallQuad(cr, o, 0, 1, f * storey - 1.5, f * storey + 1.5);
        FillOutlined(cr, Shade(s.trim, lit), 0.6);
    }
    const double bay = 1.0 / s.bays;
    for (int f = s.shop ? 1 : 0; f < s.storeys; ++f) {
        for (int b = 0; b < s.bays; ++b) {
            if (f == 0 && b == s.bays - 1) continue; // the door's bay
            SideWindow(cr, o, b * bay + bay * 0.28, b * bay + bay * 0.72, f * storey + storey * 0.3,
                       f * storey + storey * 0.78, s, lit);
        }
    }
    if (s.shop) {
        // The shop window over most of the ground floor, the awning above it.
        SideWindow(cr, o, 0.08, 0.7, 8, storey * 0.82, s, lit);
        WallQuad(cr, o, 0.76, 0.94, 6, storey * 0.8);
        FillOutlined(cr, Shade(s.door, lit));
        const int stripes = 6;
        for (int i = 0; i < stripes; ++i) {
            const double u0 = 0.04 + 0.92 * i / stripes, u1 = 0.04 + 0.92 * (i + 1) / stripes;
            const double t0 = o.Tau(u0), t1 = o.Tau(u1);
            const double yTop = storey * 0.98, yLow = storey * 0.78;
            Polygon(cr, {o.At(t0, 0, yTop), o.At(t1, 0, yTop), o.At(t1, -14, yLow), o.At(t0, -14, yLow)});
            FillOutlined(cr, Shade(i % 2 == 0 ? s.awningA : s.awningB, lit), 0.8);
        }
    } else {
        WallQuad(cr, o, 1 - bay * 0.72, 1 - bay * 0.28, 6, storey * 0.82);
        FillOutlined(cr, Shade(s.door, lit));
        // Two steps in front of the door.
        Polygon(cr, {o.At(o.Tau(1 - bay * 0.8), 0, 0), o.At(o.Tau(1 - bay * 0.2), 0, 0),
                     o.At(o.Tau(1 - bay * 0.2), -6, 0), o.At(o.Tau(1 - bay * 0.8), -6, 0)});
        FillOutlined(cr, Hex(0xC9C0B0), 0.8);
    }
}

// The house under construction ("InProgress"): brick walls up to the first floor, window openings, the scaffolding
// in front and a pallet of bricks.
void DrawInProgress(cairo_t* cr, const RowObject& o, double lit) {
    const double k = o.k, away = 70;
    const Rgb brick = Hex(0xC9785A), mortar = Hex(0xE3C9B0), wood = Hex(0xC89B5E);
    // Front face: ragged brick courses stepping down towards the far side.
    FrontRect(cr, o, 0, away, 0, 70);
    FillOutlined(cr, Shade(brick, 0.95));
    Polygon(cr, {o.At(k, 0, 70), o.At(k, away * 0.6, 70), o.At(k, away * 0.6, 78), o.At(k, 0, 78)});
    FillOutlined(cr, Shade(brick, 0.95));
    for (int r = 1; r < 10; ++r) {
        const double y = r * 7.8;
        MoveTo(cr, o.At(k, 0, y));
        LineTo(cr, o.At(k, r < 9 ? away : away * 0.6, y));
    }
    SetColour(cr, mortar, 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    FrontRect(cr, o, away * 0.25, away * 0.45, 38, 62);
    FillOutlined(cr, Hex(0x4A3A34));
    FrontRect(cr, o, away * 0.6, away * 0.8, 38, 62);
    FillOutlined(cr, Hex(0x4A3A34));
    // The street-side wall: complete ground floor, the upper floor half built.
    Polygon(cr, {o.At(1, 0, 0), o.At(k, 0, 0), o.At(k, 0, 78), o.At(o.Tau(0.55), 0, 78), o.At(o.Tau(0.5), 0, 62),
                 o.At(o.Tau(0.3), 0, 62), o.At(o.Tau(0.25), 0, 50), o.At(1, 0, 50)});
    FillOutlined(cr, Shade(brick, lit));
    for (int r = 1; r < 10; ++r) {
        const double y = r * 7.8;
        const double u0 = y > 62 ? 0.55 : (y > 50 ? 0.3 : 0.0);
        MoveTo(cr, o.At(o.Tau(u0), 0, y));
        LineTo(cr, o.At(k, 0, y));
    }
    SetColour(cr, mortar, 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    for (int b = 0; b < 3; ++b) {
        const double u0 = b / 3.0 + 0.1, u1 = b / 3.0 + 0.23;
        WallQuad(cr, o, u0, u1, 10, 38);
        FillOutlined(cr, Hex(0x4A3A34));
    }
    // Scaffolding in front of the wall: poles, ledgers and planks.
    for (double u : {0.0, 0.33, 0.66, 1.0}) {
        const double t = o.Tau(u);
        MoveTo(cr, o.At(t, -8, 0));
        LineTo(cr, o.At(t, -8, 112));
    }
    SetColour(cr, Hex(0x8A8F99));
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    for (double y : {44.0, 88.0}) {
        WallQuad(cr, o, 0, 1, y, y + 3.5, -8);
        FillOutlined(cr, wood, 0.8);
        // The guard rail above each plank.
        MoveTo(cr, o.At(1, -8, y + 14));
        LineTo(cr, o.At(k, -8, y + 14));
        SetColour(cr, Hex(0xE8A33A));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // Diagonal braces.
    MoveTo(cr, o.At(1, -8, 0));
    LineTo(cr, o.At(o.Tau(0.33), -8, 44));
    MoveTo(cr, o.At(o.Tau(0.66), -8, 44));
    LineTo(cr, o.At(k, -8, 88));
    SetColour(cr, Hex(0x8A8F99));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // A pallet of bricks on the pavement.
    {
        const double t0 = o.Tau(0.42), t1 = o.Tau(0.62);
        Polygon(cr, {o.At(t0, -10, 0), o.At(t1, -10, 0), o.At(t1, -10, 12), o.At(t0, -10, 12)});
        FillOutlined(cr, brick);
        Polygon(cr, {o.At(t0, -10, 12), o.At(t1, -10, 12), o.At(t1, -2, 14), o.At(t0, -2, 14)});
        FillOutlined(cr, Shade(brick, 1.12));
    }
    // A striped barrier at the near end.
    {
        const double t = o.Tau(0.95);
        for (int i = 0; i < 4; ++i) {
            Polygon(cr, {o.At(t, -12 + i * 5, 14), o.At(t, -7 + i * 5, 14), o.At(t, -7 + i * 5, 20),
                         o.At(t, -12 + i * 5, 20)});
            FillOutlined(cr, i % 2 == 0 ? Hex(0xE24A3B) : Hex(0xFFFFFF), 0.6);
        }
    }
}

// A street lamp: a dark green post with a lantern, standing on its anchor.
void DrawLamp(cairo_t* cr, double footX, double footY, double s) {
    const Rgb post = Hex(0x2F5D50);
    cairo_rectangle(cr, footX - 4 * s, footY - 8 * s, 8 * s, 8 * s);
    FillOutlined(cr, post);
    cairo_rectangle(cr, footX - 1.6 * s, footY - 108 * s, 3.2 * s, 100 * s);
    FillVertical(cr, footY - 108 * s, footY, Shade(post, 1.25), post);
    SetColour(cr, Shade(post, 0.6));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Glow(cr, footX, footY - 116 * s, 16 * s, Hex(0xFFE9A8), 0.55);
    Polygon(cr, {{footX - 5 * s, footY - 108 * s},
                 {footX + 5 * s, footY - 108 * s},
                 {footX + 6.5 * s, footY - 122 * s},
                 {footX - 6.5 * s, footY - 122 * s}});
    FillOutlined(cr, Hex(0xFFF1C4));
    Polygon(cr, {{footX - 8 * s, footY - 122 * s}, {footX + 8 * s, footY - 122 * s}, {footX, footY - 129 * s}});
    FillOutlined(cr, post);
}

// A round street tree on its anchor.
void DrawRowTree(cairo_t* cr, double footX, double footY, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, footX - 4 * s, footY);
    cairo_line_to(cr, footX - 2.5 * s, footY - 60 * s);
    cairo_line_to(cr, footX + 2.5 * s, footY - 60 * s);
    cairo_line_to(cr, footX + 4 * s, footY);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0x8A5A3B));
    Random random(HashName("menu row tree"));
    const double cy = footY - 92 * s;
    Disc(cr, footX + 3 * s, cy + 4 * s, 40 * s);
    SetColour(cr, Hex(0x3F6E35));
    cairo_fill(cr);
    for (int i = 0; i < 18; ++i) {
        const double a = random.Range(0, 2 * kPi), r = random.Range(0, 28) * s;
        const double x = footX + std::cos(a) * r, y = cy + std::sin(a) * r * 0.85;
        Disc(cr, x, y, random.Range(12, 17) * s);
        // Lit from the upper left.
        const double light = 0.5 - (std::cos(a) + std::sin(a)) * r / (60 * s);
        SetColour(cr, Mix(Hex(0x4E8A3E), Hex(0x8CC46A), std::clamp(light, 0.0, 1.0)));
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0x3F6E35), 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// ---- Nora -------------------------------------------------------------------------------------------------------

// Nora's frame: 240 x 480, her feet at (120, 470). Her face is flat skin where the eye and mouth overlays lie, so
// that the overlays cover the open eyes and the closed mouth without a seam.
constexpr int kNoraW = kNoraFigureWidth, kNoraH = kNoraFigureHeight;
constexpr double kEyeY = 104, kEyeLX = 104, kEyeRX = 137, kMouthX = 120, kMouthY = 134;

void DrawNora(cairo_t* cr) {
    const Rgb shirt = Hex(0x2FA7A0), overall = Hex(0x3F5E7A), boot = Hex(0x7A4A2E), hat = Hex(0xFFD23F);
    // Soft shadow on the ground.
    Ellipse(cr, 124, 470, 56, 9);
    SetColour(cr, Hex(0x203040), 0.22);
    cairo_fill(cr);
    // Ponytail behind the head.
    cairo_new_path(cr);
    cairo_move_to(cr, 150, 86);
    cairo_curve_to(cr, 190, 100, 186, 170, 166, 196);
    cairo_curve_to(cr, 176, 160, 168, 124, 146, 112);
    cairo_close_path(cr);
    FillOutlined(cr, kHair, 1.4);
    // Legs and boots.
    for (double x : {100.0, 140.0}) {
        cairo_rectangle(cr, x - 13, 330, 26, 118);
        FillOutlined(cr, overall, 1.4);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 16, 448);
        cairo_line_to(cr, x + 14, 448);
        cairo_curve_to(cr, x + 24, 452, x + 24, 468, x + 16, 470);
        cairo_line_to(cr, x - 16, 470);
        cairo_close_path(cr);
        FillOutlined(cr, boot, 1.4);
    }
    // Arms: the left hangs, the right rests on the hip.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A sleeve from the shoulder along one curve, outlined, and the hand at its end.
    const auto arm = [&](double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                         double handX, double handY) {
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
        SetColour(cr, Shade(shirt, 0.62));
        cairo_set_line_width(cr, 25);
        cairo_stroke_preserve(cr);
        SetColour(cr, shirt);
        cairo_set_line_width(cr, 22);
        cairo_stroke(cr);
        Disc(cr, handX, handY, 11);
        FillOutlined(cr, kSkin);
    };
    arm(78, 196, 64, 240, 62, 280, 66, 318, 66, 326);
    arm(162, 196, 190, 230, 196, 262, 172, 290, 166, 292);
    // Body: the shirt, the overall's bib, straps and pocket.
    RoundedRect(cr, 78, 178, 84, 120, 22);
    FillVertical(cr, 178, 298, Shade(shirt, 1.1), Shade(shirt, 0.9));
    SetColour(cr, Shade(shirt, 0.62));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 226);
    cairo_line_to(cr, 150, 226);
    cairo_line_to(cr, 154, 300);
    cairo_line_to(cr, 160, 340);
    cairo_line_to(cr, 80, 340);
    cairo_line_to(cr, 86, 300);
    cairo_close_path(cr);
    FillVertical(cr, 226, 340, Shade(overall, 1.12), Shade(overall, 0.92));
    SetColour(cr, Shade(overall, 0.62));
    cairo_stroke(cr);
    for (double x : {94.0, 146.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 228);
        cairo_line_to(cr, x + (x < 120 ? -6 : 6), 180);
        SetColour(cr, overall);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        Disc(cr, x, 230, 3.5);
        SetColour(cr, hat);
        cairo_fill(cr);
    }
    RoundedRect(cr, 106, 246, 28, 22, 4);
    FillOutlined(cr, Shade(overall, 1.18), 1.0);
    // A folded plan in the pocket.
    Polygon(cr, {{112, 246}, {128, 246}, {130, 232}, {114, 234}});
    FillOutlined(cr, Hex(0xF6EACB), 1.0);
    // Neck and head.
    cairo_rectangle(cr, 110, 150, 20, 32);
    FillOutlined(cr, kSkinShade);
    Ellipse(cr, 120, 110, 38, 44);
    FillOutlined(cr, kSkin, 1.4);
    // Ears.
    for (double x : {82.0, 158.0}) {
        Ellipse(cr, x, 112, 6, 9);
        FillOutlined(cr, kSkin);
    }
    // Cheeks, kept clear of the eye and mouth overlays.
    for (double x : {95.0, 145.0}) {
        Ellipse(cr, x, 126, 8, 5);
        SetColour(cr, Hex(0xF0A090), 0.45);
        cairo_fill(cr);
    }
    // Hair: fringe and sides under the hard hat.
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 112);
    cairo_curve_to(cr, 78, 70, 100, 62, 122, 64);
    cairo_curve_to(cr, 148, 64, 164, 78, 160, 114);
    cairo_curve_to(cr, 152, 96, 140, 86, 126, 84);
    cairo_curve_to(cr, 116, 92, 100, 90, 92, 86);
    cairo_curve_to(cr, 86, 94, 84, 104, 80, 112);
    cairo_close_path(cr);
    FillOutlined(cr, kHair, 1.4);
    // The yellow hard hat, a little tilted.
    cairo_save(cr);
    cairo_translate(cr, 122, 70);
    cairo_rotate(cr, -0.08);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 40, kPi, 2 * kPi);
    cairo_close_path(cr);
    FillVertical(cr, -40, 0, Shade(hat, 1.12), Shade(hat, 0.9));
    SetColour(cr, Shade(hat, 0.6));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    RoundedRect(cr, -50, -4, 100, 9, 4);
    FillOutlined(cr, Shade(hat, 0.95), 1.4);
    cairo_rectangle(cr, -5, -40, 10, 36);
    SetColour(cr, Shade(hat, 1.08));
    cairo_fill(cr);
    cairo_restore(cr);
    // Brows.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double x : {kEyeLX, kEyeRX}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 9, kEyeY - 13);
        cairo_curve_to(cr, x - 4, kEyeY - 17, x + 4, kEyeY - 17, x + 9, kEyeY - 14);
        SetColour(cr, Shade(kHair, 0.8));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    // Open eyes.
    for (double x : {kEyeLX, kEyeRX}) {
        Ellipse(cr, x, kEyeY, 8, 9);
        FillOutlined(cr, Hex(0xFFFFFF), 1.2);
        Disc(cr, x + 1, kEyeY + 1, 5.2);
        SetColour(cr, Hex(0x3F8F5A));
        cairo_fill(cr);
        Disc(cr, x + 1, kEyeY + 1, 2.6);
        SetColour(cr, Hex(0x1A1A22));
        cairo_fill(cr);
        Disc(cr, x - 1, kEyeY - 2, 1.6);
        SetColour(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 9, kEyeY - 3);
        cairo_curve_to(cr, x - 5, kEyeY - 10, x + 5, kEyeY - 10, x + 9, kEyeY - 3);
        SetColour(cr, Hex(0x2A2030));
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }
    // Nose and the closed smile.
    cairo_new_path(cr);
    cairo_move_to(cr, 121, 112);
    cairo_curve_to(cr, 118, 118, 118, 121, 123, 121);
    SetColour(cr, kSkinShade);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, kMouthX - 10, kMouthY - 2);
    cairo_curve_to(cr, kMouthX - 4, kMouthY + 4, kMouthX + 4, kMouthY + 4, kMouthX + 10, kMouthY - 2);
    SetColour(cr, Hex(0xA0464A));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

// The closed-eyes overlay: skin over each open eye and a lid line with lashes.
void DrawNoraEyes(cairo_t* cr) {
    for (double x : {kEyeLX, kEyeRX}) {
        Ellipse(cr, x, kEyeY - 0.5, 10.5, 11);
        SetColour(cr, kSkin);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 9, kEyeY + 1);
        cairo_curve_to(cr, x - 4, kEyeY + 6, x + 4, kEyeY + 6, x + 9, kEyeY + 1);
        for (double dx : {-5.0, 0.0, 5.0}) {
            cairo_move_to(cr, x + dx, kEyeY + 4.5);
            cairo_line_to(cr, x + dx * 1.3, kEyeY + 8);
        }
        SetColour(cr, Hex(0x2A2030));
        cairo_set_line_width(cr, 2.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

// One talking frame: skin over the closed smile, then the mouth open by the given amount (0..1).
void DrawNoraMouth(cairo_t* cr, double open) {
    Ellipse(cr, kMouthX, kMouthY + 1, 14, 7);
    SetColour(cr, kSkin);
    cairo_fill(cr);
    const double h = 3 + 8 * open, w = 9 + 2 * open;
    Ellipse(cr, kMouthX, kMouthY + h * 0.4, w, h * 0.6);
    FillOutlined(cr, Hex(0x7A2E3A), 1.6);
    Ellipse(cr, kMouthX, kMouthY + h * 0.62, w * 0.55, h * 0.25);
    SetColour(cr, Hex(0xE07A7A));
    cairo_fill(cr);
    cairo_rectangle(cr, kMouthX - w * 0.6, kMouthY + h * 0.4 - h * 0.6 + 0.8, w * 1.2, 2.2 * open + 0.6);
    SetColour(cr, Hex(0xFFFFFF), 0.9);
    cairo_fill(cr);
}

// ---- Sun, tree, leaves ------------------------------------------------------------------------------------------

void DrawSunBack(cairo_t* cr) {
    constexpr double c = 128;
    Glow(cr, c, c, 128, Hex(0xFFE08A), 0.5);
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * kPi / 16, spread = 0.07;
        cairo_new_path(cr);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + std::cos(a - spread) * 124, c + std::sin(a - spread) * 124);
        cairo_line_to(cr, c + std::cos(a + spread) * 124, c + std::sin(a + spread) * 124);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 20, c, c, 126);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.62, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.93, 0.62, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void DrawSunFront(cairo_t* cr) {
    constexpr double c = 80;
    for (int i = 0; i < 12; ++i) {
        const double a = (i + 0.5) * 2 * kPi / 12, spread = 0.12;
        cairo_new_path(cr);
        cairo_move_to(cr, c + std::cos(a - spread) * 34, c + std::sin(a - spread) * 34);
        cairo_line_to(cr, c + std::cos(a) * 76, c + std::sin(a) * 76);
        cairo_line_to(cr, c + std::cos(a + spread) * 34, c + std::sin(a + spread) * 34);
        cairo_close_path(cr);
        SetColour(cr, Hex(0xFFD76A), 0.8);
        cairo_fill(cr);
    }
    Glow(cr, c, c, 56, Hex(0xFFF3C4), 0.7);
    Disc(cr, c, c, 34);
    cairo_pattern_t* g = cairo_pattern_create_radial(c - 10, c - 12, 4, c, c, 36);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.99, 0.88);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.80, 0.36);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A leafy bough reaching in from the top-left corner; its stem (the rotation centre) lies on the left edge at
// (0, 60). The back picture is the darker inner foliage, the front one the lit outer leaves.
void DrawBough(cairo_t* cr, bool front, std::uint32_t seed) {
    Random random(seed);
    if (!front) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 48);
        cairo_curve_to(cr, 90, 40, 200, 60, 330, 120);
        cairo_curve_to(cr, 210, 78, 100, 70, 0, 74);
        cairo_close_path(cr);
        FillOutlined(cr, Hex(0x6B4A32), 1.4);
        cairo_new_path(cr);
        cairo_move_to(cr, 120, 58);
        cairo_curve_to(cr, 150, 90, 170, 120, 180, 150);
        SetColour(cr, Hex(0x6B4A32));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    const int count = front ? 34 : 46;
    for (int i = 0; i < count; ++i) {
        const double f = random.Next();
        const double x = 10 + f * 320 + random.Range(-16, 16);
        const double y = 40 + f * 70 + random.Range(-40, 50) + (front ? 10 : 0);
        const double r = random.Range(14, 26) * (front ? 0.9 : 1.0);
        Disc(cr, x, y, r);
        const double light = std::clamp(0.6 - (y - 40) / 160 + random.Range(-0.15, 0.15), 0.0, 1.0);
        const Rgb c = front ? Mix(Hex(0x5E9A45), Hex(0xA9D17A), light) : Mix(Hex(0x2F5D2E), Hex(0x4E8A3E), light);
        SetColour(cr, c, front ? 0.95 : 1.0);
        cairo_fill_preserve(cr);
        SetColour(cr, Shade(c, 0.7), 0.7);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

// A cluster of leaves hanging from a stem at the top centre (the rotation centre).
void DrawLeaves(cairo_t* cr, bool front) {
    constexpr double cx = 55;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 0);
    cairo_curve_to(cr, cx + 4, 30, cx - 6, 60, cx + 2, 90);
    SetColour(cr, Hex(0x6B4A32));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    Random random(HashName(front ? "menu leaf front" : "menu leaf back"));
    for (int i = 0; i < 9; ++i) {
        const double y = 18 + i * 11 + random.Range(-3, 3), side = i % 2 == 0 ? -1.0 : 1.0;
        const double len = random.Range(20, 30), a = side * random.Range(0.5, 1.0);
        cairo_save(cr);
        cairo_translate(cr, cx + side * 2, y);
        cairo_rotate(cr, -a + kPi / 2);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -len * 0.3, len * 0.8, -len * 0.2, len, 0);
        cairo_curve_to(cr, len * 0.8, len * 0.2, len * 0.3, len * 0.3, 0, 0);
        cairo_close_path(cr);
        const Rgb c =
            front ? Mix(Hex(0x6FAE4E), Hex(0xB5D98A), random.Next()) : Mix(Hex(0x3F6E35), Hex(0x5E9A45), random.Next());
        FillOutlined(cr, c, 1.0);
        cairo_restore(cr);
    }
}

// ---- Board ------------------------------------------------------------------------------------------------------

// The signboard of the menu (370 x 600). The neon tubes lie on its dark face; the glow pictures cover them exactly:
// the Play glow (320 x 110) at (25, 24), the demolish glow (320 x 90) at (25, 136).
constexpr int kBoardW = 370, kBoardH = 600;
constexpr double kPlayGlowX = 25, kPlayGlowY = 24, kDemolishGlowX = 25, kDemolishGlowY = 136;
constexpr int kGlowW = 320, kPlayGlowH = 110, kDemolishGlowH = 90;
// The garland: eight bulbs along the top edge and eight along the bottom edge.
constexpr int kBulbsPerEdge = 8;
constexpr double kBulbTopY = 12, kBulbBottomY = kBoardH - 12, kBulbFirstX = 30, kBulbStepX = (kBoardW - 60) / 7.0;
constexpr int kBulbSize = 30;

// The tube of the Play sign in its glow picture: a rounded frame with a play arrow at its left end.
void PlayTubePath(cairo_t* cr) {
    RoundedRect(cr, 20, 20, kGlowW - 40, kPlayGlowH - 40, 22);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 38, 38);
    cairo_line_to(cr, 62, kPlayGlowH / 2.0);
    cairo_line_to(cr, 38, kPlayGlowH - 38);
    cairo_close_path(cr);
}

// The tube of the demolish sign: a frame with a zig-zag crack at each end.
void DemolishTubePath(cairo_t* cr) {
    RoundedRect(cr, 20, 20, kGlowW - 40, kDemolishGlowH - 40, 12);
    for (double x : {36.0, kGlowW - 52.0}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x + 10, 30);
        cairo_line_to(cr, x, kDemolishGlowH / 2.0);
        cairo_line_to(cr, x + 14, kDemolishGlowH / 2.0);
        cairo_line_to(cr, x + 4, kDemolishGlowH - 30);
    }
}

void UnlitTube(cairo_t* cr, const std::function<void(cairo_t*)>& path, Rgb tint) {
    path(cr);
    SetColour(cr, Hex(0x1A1E2E), 0.8);
    cairo_set_line_width(cr, 9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    SetColour(cr, Mix(tint, Hex(0x9098A8), 0.7));
    cairo_set_line_width(cr, 5.5);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0xFFFFFF), 0.3);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void LitTube(cairo_t* cr, const std::function<void(cairo_t*)>& path, Rgb colour) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        path(cr);
        SetColour(cr, colour, 0.09);
        cairo_set_line_width(cr, 34 - i * 6);
        cairo_stroke(cr);
    }
    path(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    SetColour(cr, Mix(colour, Hex(0xFFFFFF), 0.75));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

const Rgb kPlayNeon = Hex(0xFF4FA0);
const Rgb kDemolishNeon = Hex(0x38D9F0);

void BulbSocket(cairo_t* cr, double x, double y) {
    Disc(cr, x, y + 6, 4.5);
    FillOutlined(cr, Hex(0x5A4A3A), 1.0);
    Disc(cr, x, y, 6.5);
    SetColour(cr, Hex(0xD9D2B8));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x8F8670));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Disc(cr, x - 2, y - 2, 1.8);
    SetColour(cr, Hex(0xFFFFFF), 0.7);
    cairo_fill(cr);
}

void DrawBoard(cairo_t* cr) {
    const Rgb wood = Hex(0xA8744A), face = Hex(0x22304A);
    // The wooden frame with a soft shadow, then the painted face.
    RoundedRect(cr, 6, 8, kBoardW - 8, kBoardH - 10, 20);
    SetColour(cr, Hex(0x203040), 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, kBoardW - 8, kBoardH - 8, 20);
    FillVertical(cr, 2, kBoardH - 6, Shade(wood, 1.12), Shade(wood, 0.88));
    SetColour(cr, Shade(wood, 0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Wood grain.
    Random random(HashName("menu board"));
    for (int i = 0; i < 14; ++i) {
        const double y = random.Range(6, kBoardH - 12);
        cairo_new_path(cr);
        cairo_move_to(cr, 8, y);
        cairo_curve_to(cr, 120, y + random.Range(-3, 3), 240, y + random.Range(-3, 3), kBoardW - 14, y);
        SetColour(cr, Shade(wood, 0.8), 0.25);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
    RoundedRect(cr, 18, 26, kBoardW - 40, kBoardH - 56, 12);
    FillVertical(cr, 26, kBoardH - 30, Shade(face, 1.2), face);
    SetColour(cr, Hex(0x121826));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // A thin gold line inside the face and a divider above the buttons.
    RoundedRect(cr, 26, 34, kBoardW - 56, kBoardH - 72, 8);
    SetColour(cr, Hex(0xE3B85A), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 60, 262);
    cairo_line_to(cr, kBoardW - 68, 262);
    SetColour(cr, Hex(0xE3B85A), 0.5);
    cairo_stroke(cr);
    // The unlit neon tubes.
    cairo_save(cr);
    cairo_translate(cr, kPlayGlowX, kPlayGlowY);
    UnlitTube(cr, PlayTubePath, kPlayNeon);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, kDemolishGlowX, kDemolishGlowY);
    UnlitTube(cr, DemolishTubePath, kDemolishNeon);
    cairo_restore(cr);
    // The garland's wire and its unlit bulbs.
    for (double y : {kBulbTopY, kBulbBottomY}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 14, y - 2);
        for (int i = 0; i < kBulbsPerEdge; ++i) {
            const double x = kBulbFirstX + i * kBulbStepX;
            cairo_curve_to(cr, x - kBulbStepX * 0.6, y + 6, x - kBulbStepX * 0.4, y + 6, x, y + 5);
        }
        cairo_curve_to(cr, kBoardW - 30, y + 6, kBoardW - 20, y + 4, kBoardW - 14, y - 2);
        SetColour(cr, Hex(0x2A2A2A));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        for (int i = 0; i < kBulbsPerEdge; ++i) BulbSocket(cr, kBulbFirstX + i * kBulbStepX, y);
    }
}

void DrawLitBulb(cairo_t* cr) {
    constexpr double c = kBulbSize / 2.0;
    Glow(cr, c, c, c, Hex(0xFFD86A), 0.9);
    Disc(cr, c, c, 6.5);
    cairo_pattern_t* g = cairo_pattern_create_radial(c - 2, c - 2, 1, c, c, 7);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.92);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.78, 0.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The neon buttons: clear at rest, a soft light inside the tube under the mouse, a dim press.
void NeonButtonLook(cairo_t* cr, ButtonLook look, double w, double h, double radius) {
    if (look == ButtonLook::Normal || look == ButtonLook::Grey) return;
    RoundedRect(cr, 24, 24 + PressOffset(look), w - 48, h - 48, radius);
    SetColour(cr, look == ButtonLook::MouseOver ? Hex(0xFFFFFF) : Hex(0x000000),
              look == ButtonLook::MouseOver ? 0.14 : 0.22);
    cairo_fill(cr);
}

void DrawLogo(cairo_t* cr) {
    constexpr double w = 480, h = 150;
    // A small sun rising behind the name and a wave under it.
    Glow(cr, w / 2, h * 0.52, 110, Hex(0xFFE3A8), 0.45);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 92);
    const char* name = "Bayvane";
    cairo_text_extents_t e;
    cairo_text_extents(cr, name, &e);
    const double x = w / 2 - e.width / 2 - e.x_bearing, y = 96;
    cairo_new_path(cr);
    cairo_move_to(cr, x + 3, y + 4);
    cairo_text_path(cr, name);
    SetColour(cr, Hex(0x203040), 0.35);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, name);
    SetColour(cr, Hex(0x5A2E1E));
    cairo_set_line_width(cr, 9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 70, 0, y + 4);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 1.0, 0.72, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.45, 0.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
    cairo_move_to(cr, 70, 122);
    for (int i = 0; i < 6; ++i) {
        const double x0 = 70 + i * 57;
        cairo_curve_to(cr, x0 + 14, 112, x0 + 42, 112, x0 + 57, 122);
    }
    SetColour(cr, Hex(0x1B4F72));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0x5BC0DE));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

} // namespace

void DrawNoraFigure(cairo_t* cr) { DrawNora(cr); }

void WriteMainMenuScene(const std::string& outDirectory) {
    const std::string folder = Folder(outDirectory);
    WritePicture(folder + "sky.png", 1024, 768, DrawSky);
    const int streetW =
        static_cast<int>(std::ceil(StreetAt(StreetFactor() + kOverlapRows / (kStreetRef * kEdgeY), 120).x));
    const int rows = static_cast<int>(kStreetH + kOverlapRows);
    WritePicture(folder + "street.png", streetW, rows, DrawStreet);
    WritePicture(folder + "grass.png", 120, rows, DrawGrass);
    WritePicture(folder + "horizon.png", kHorizonW, kHorizonH, DrawHorizon);

    // The row objects: (name, length H, how far away from and towards the street they reach, top, drawing).
    struct Job {
        const char* file;
        double length, away, towards, top;
        bool mirrored;
        std::function<void(cairo_t*, const RowObject&, double)> draw;
    };
    HouseStyle rose = Style(Hex(0xF3D3D3), Hex(0xC98A7E), Hex(0xFFFDF7), Hex(0x9C7B6B), Hex(0xBFD9E6));
    HouseStyle shop = Style(Hex(0xFFF4D6), Hex(0x3F4A57), Hex(0xFFFFFF), Hex(0x2FA7A0), Hex(0x9EDFF0));
    shop.shop = true;
    shop.wallTop = 95;
    shop.ridge = 125;
    shop.awningA = Hex(0xFF6F61);
    shop.awningB = Hex(0xFFFFFF);
    HouseStyle sky = Style(Hex(0xD6E3F0), Hex(0x8FA4B8), Hex(0xFFFDF7), Hex(0x3C6E9E), Hex(0xBFD9E6));
    sky.storeys = 3;
    sky.wallTop = 130;
    sky.ridge = 162;
    HouseStyle cafe = Style(Hex(0xFFE173), Hex(0xE24A3B), Hex(0xFFFFFF), Hex(0x6E5A4E), Hex(0xA9D0DE));
    cafe.shop = true;
    cafe.awningA = Hex(0x27B5C4);
    cafe.awningB = Hex(0xFFFFFF);
    const Job jobs[] = {
        {"house_rose.png", 100, 70, 8, 150, false,
         [rose](cairo_t* cr, const RowObject& o, double lit) { DrawHouse(cr, o, rose, lit); }},
        {"shop.png", 90, 70, 16, 140, false,
         [shop](cairo_t* cr, const RowObject& o, double lit) { DrawHouse(cr, o, shop, lit); }},
        {"inprogress.png", 100, 70, 14, 118, false, DrawInProgress},
        {"house_sky.png", 100, 70, 8, 176, true,
         [sky](cairo_t* cr, const RowObject& o, double lit) { DrawHouse(cr, o, sky, lit); }},
        {"cafe.png", 90, 70, 16, 150, true,
         [cafe](cairo_t* cr, const RowObject& o, double lit) { DrawHouse(cr, o, cafe, lit); }},
    };
    for (const Job& job : jobs) {
        const RowObject o(job.length, job.away, job.towards, job.top);
        // The left row's walls face the street away from the light, the right row's towards it.
        const double lit = job.mirrored ? 1.04 : 0.9;
        WritePicture(folder + job.file, o.width, o.height, [&](cairo_t* cr) {
            if (job.mirrored) {
                cairo_translate(cr, o.width, 0);
                cairo_scale(cr, -1, 1);
            }
            job.draw(cr, o, lit);
        });
    }
    // Lamp and tree stand on either side alike: their foot is their anchor.
    WritePicture(folder + "lamp.png", 64, 336, [](cairo_t* cr) { DrawLamp(cr, 32, 332, kRef); });
    WritePicture(folder + "tree.png", 240, 340, [](cairo_t* cr) { DrawRowTree(cr, 120, 336, kRef); });

    WritePicture(folder + "nora.png", kNoraW, kNoraH, DrawNora);
    WritePicture(folder + "nora_eyes.png", kNoraW, kNoraH, DrawNoraEyes);
    WritePicture(folder + "nora_mouth.png", kNoraW * 3, kNoraH, [](cairo_t* cr) {
        const double openings[] = {0.45, 1.0, 0.45};
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, kNoraW * i, 0);
            DrawNoraMouth(cr, openings[i]);
            cairo_restore(cr);
        }
    });
    WritePicture(folder + "sun_back.png", 256, 256, DrawSunBack);
    WritePicture(folder + "sun_front.png", 160, 160, DrawSunFront);
    WritePicture(folder + "tree_back.png", 360, 220, [](cairo_t* cr) { DrawBough(cr, false, HashName("bough back")); });
    WritePicture(folder + "tree_front.png", 360, 220,
                 [](cairo_t* cr) { DrawBough(cr, true, HashName("bough front")); });
    WritePicture(folder + "leaf_back.png", 110, 120, [](cairo_t* cr) { DrawLeaves(cr, false); });
    WritePicture(folder + "leaf_front.png", 110, 120, [](cairo_t* cr) { DrawLeaves(cr, true); });
}

void WriteMainMenuBoard(const std::string& outDirectory) {
    const std::string folder = Folder(outDirectory);
    WritePicture(folder + "board.png", kBoardW, kBoardH, DrawBoard);
    WritePicture(folder + "neon_play.png", kGlowW, kPlayGlowH,
                 [](cairo_t* cr) { LitTube(cr, PlayTubePath, kPlayNeon); });
    WritePicture(folder + "neon_demolish.png", kGlowW, kDemolishGlowH,
                 [](cairo_t* cr) { LitTube(cr, DemolishTubePath, kDemolishNeon); });
    WriteButtonLooks(folder + "button_play", kGlowW, kPlayGlowH,
                     [](cairo_t* cr, ButtonLook look) { NeonButtonLook(cr, look, kGlowW, kPlayGlowH, 20); });
    WriteButtonLooks(folder + "button_demolish", kGlowW, kDemolishGlowH,
                     [](cairo_t* cr, ButtonLook look) { NeonButtonLook(cr, look, kGlowW, kDemolishGlowH, 10); });
    WritePicture(folder + "bulb.png", kBulbSize, kBulbSize, DrawLitBulb);
    WritePicture(folder + "logo.png", 480, 150, DrawLogo);
}

} // namespace artgen
