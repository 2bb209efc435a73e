// The flat interface kit: pictures and contexts, button looks and their files, rounded faces, stars and text.
#include "Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "Png.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// Cairo hands back a surface even when it cannot make one, marked with an error status, so the
// status is checked here. On failure the unique pointer still destroys that error surface when the
// exception leaves.
SurfacePtr NewPicture(int width, int height) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make a picture");
    return surface;
}

// As with the picture, cairo_create returns a context in an error state rather than null, so only
// its status tells of failure.
ContextPtr NewContext(cairo_surface_t* surface) {
    ContextPtr context(cairo_create(surface));
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot draw a picture");
    return context;
}

// The switch covers the four looks; the last return only serves a value outside the enum, which
// falls back to the normal picture's suffix.
const char* ButtonSuffix(ButtonLook look) {
    switch (look) {
    case ButtonLook::Normal:
        return "_s";
    case ButtonLook::MouseOver:
        return "_m";
    case ButtonLook::Pressed:
        return "_p";
    case ButtonLook::Grey:
        return "_g";
    }
    return "_s";
}

// The inner block destroys the context before the pixels are read, so all drawing is finished
// first. Only after that does Grey change the picture, and only then is the PNG written. The grey
// look reuses the normal drawing, so draw never receives ButtonLook::Grey.
void WriteButtonLooks(const std::string& base, int width, int height, const DrawLook& draw) {
    for (ButtonLook look : kButtonLooks) {
        SurfacePtr picture = NewPicture(width, height);
        {
            ContextPtr cr = NewContext(picture.get());
            draw(cr.get(), look == ButtonLook::Grey ? ButtonLook::Normal : look);
        }
        if (look == ButtonLook::Grey) Grey(picture.get());
        WritePng(base + ButtonSuffix(look) + ".png", picture.get());
    }
}

// The context lives only inside the block, so the drawing is complete before WritePng reads the
// surface.
void WritePicture(const std::string& path, int width, int height, const std::function<void(cairo_t*)>& draw) {
    SurfacePtr picture = NewPicture(width, height);
    {
        ContextPtr cr = NewContext(picture.get());
        draw(cr.get());
    }
    WritePng(path, picture.get());
}

// Pixels are read straight from memory. Flushing first makes Cairo finish pending drawing, and
// marking the surface dirty afterwards tells it the bytes changed.
void Grey(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, which may exceed width times four bytes. Each pixel is one
        // native 32-bit word with alpha in the top byte.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Premultiplied channels: the luminance, lifted a little towards a light grey and dimmed, stays
            // within the alpha.
            const std::uint32_t p = row[x];
            const double a = static_cast<double>(p >> 24);
            const double luma = 0.299 * static_cast<double>((p >> 16) & 0xFF) +
                                0.587 * static_cast<double>((p >> 8) & 0xFF) + 0.114 * static_cast<double>(p & 0xFF);
            // Opaque white (a = 255, luma = 255) gives (165.75 + 55.34) × 0.92 ≈ 203. Opaque black
            // gives about 51. A transparent pixel clamps to 0 and stays empty.
            const double grey = std::clamp((luma * 0.65 + a * 0.62 * 0.35) * 0.92, 0.0, a);
            const auto g = static_cast<std::uint32_t>(std::lround(grey));
            // Blue is lifted by 4 % for a cool tint, capped at alpha: white gives 203 × 1.04 ≈
            // 212.
            const auto blue = static_cast<std::uint32_t>(std::lround(std::min(a, grey * 1.04)));
            row[x] = (p & 0xFF000000u) | (g << 16) | (g << 8) | blue;
        }
    }
    cairo_surface_mark_dirty(surface);
}

void SetColour(cairo_t* cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

// The radius is clamped to half the shorter side, so a 26 × 10 rectangle with radius 12 gets r =
// 5. The new sub-path avoids a line from any earlier point, and the corners run clockwise from the
// top right.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The gradient runs in user space along y only. The path is kept so callers can stroke a rim over
// it or clip to it. The pattern is released once set, since the context holds its own reference.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// Ten vertices 36° apart alternate outer and inner radius. They start at −90°, which points up
// because y grows downwards. Any earlier path is discarded.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

double PressOffset(ButtonLook look) { return look == ButtonLook::Pressed ? 1.0 : 0.0; }

// The rim comes from the base colour, not the lit or darkened top, so every look shares one
// outline.
void PlainFace(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb colour, ButtonLook look) {
    Rgb top = colour;
    if (look == ButtonLook::MouseOver) top = Mix(colour, Rgb{1, 1, 1}, 0.25);
    if (look == ButtonLook::Pressed) top = Shade(colour, 0.58);
    const Rgb rim = Shade(colour, 0.48);
    const double dy = PressOffset(look);
    // A soft shadow below the face, hidden when pressed.
    if (look != ButtonLook::Pressed) {
        RoundedRect(cr, x + 1, y + 2, w - 1, h - 2, radius);
        SetColour(cr, Hex(0x203040), 0.18);
        cairo_fill(cr);
    }
    // The face spans y + 1 to y + h − 2 normally. When pressed its top drops to y + 2 while the
    // bottom stays put, because the height loses max(1, dy).
    RoundedRect(cr, x + 1, y + 1 + dy, w - 2, h - 2 - std::max(1.0, dy), radius);
    FillVertical(cr, y + 2 + dy, y + h - 2, top, Shade(top, 0.8));
    SetColour(cr, rim);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // The highlight along the top edge.
    cairo_move_to(cr, x + radius, y + 3.5 + dy);
    cairo_line_to(cr, x + w - radius, y + 3.5 + dy);
    SetColour(cr, Rgb{1, 1, 1}, look == ButtonLook::Pressed ? 0.08 : 0.22);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The gradient's focus sits up and to the left of the centre, lighting the disc from the upper
// left. A pressed disc moves down one pixel and loses its shadow.
void RoundFace(cairo_t* cr, double cx, double cy, double r, Rgb colour, ButtonLook look) {
    Rgb top = colour;
    if (look == ButtonLook::MouseOver) top = Mix(colour, Rgb{1, 1, 1}, 0.25);
    if (look == ButtonLook::Pressed) top = Shade(colour, 0.58);
    const double dy = PressOffset(look);
    if (look != ButtonLook::Pressed) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + 0.5, cy + 1.5, r, 0, 2 * kPi);
        SetColour(cr, Hex(0x203040), 0.2);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // The disc is drawn half a pixel inside r, so the 2-pixel rim reaches r + 0.5.
    cairo_arc(cr, cx, cy + dy, r - 0.5, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy + dy - r * 0.45, r * 0.1, cx, cy + dy, r * 1.1);
    const Rgb lit = Mix(top, Rgb{1, 1, 1}, 0.18), dark = Shade(top, 0.78);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(colour, 0.48));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

// The ink box is centred rather than the advance: with width 40 and x_bearing 2, the pen starts at
// cx − 22. The outline is stroked before the fill, so only its outer half shows. At size 18 the
// outline is 3 pixels wide, 1.5 of them visible.
void CentredText(cairo_t* cr, double cx, double cy, const std::string& text, double size, bool bold, Rgb fill,
                 Rgb outline, double outlineAlpha) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
    if (outlineAlpha > 0) {
        SetColour(cr, outline, outlineAlpha);
        cairo_set_line_width(cr, size / 6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, fill);
    cairo_fill(cr);
}

// Both pictures use the normal look at full size. _d is the blue darkened to 55 %, _e the blue
// moved 35 % towards white.
void WritePlainButtonReload(const std::string& outDirectory) {
    // The size and face of the framework's plain button, whose looks are drawn elsewhere.
    constexpr int kWidth = 200, kHeight = 44;
    constexpr double kRadius = 9;
    const Rgb face = Hex(0x2E78B4);
    const std::string base = outDirectory + "/gfx/framework/buttons/plain";
    WritePicture(base + "_d.png", kWidth, kHeight, [&](cairo_t* cr) {
        PlainFace(cr, 0, 0, kWidth, kHeight, kRadius, Shade(face, 0.55), ButtonLook::Normal);
    });
    WritePicture(base + "_e.png", kWidth, kHeight, [&](cairo_t* cr) {
        PlainFace(cr, 0, 0, kWidth, kHeight, kRadius, Mix(face, Rgb{1, 1, 1}, 0.35), ButtonLook::Normal);
    });
}

} // namespace artgen
