#pragma once
// The flat interface kit: owned Cairo pictures, rounded cards, plain button faces, the four looks of a button, text.

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>

#include "Iso.h"

namespace artgen {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;

// A transparent ARGB picture and a context drawing on it; both throw when Cairo cannot make them.
SurfacePtr NewPicture(int width, int height);
ContextPtr NewContext(cairo_surface_t* surface);

// The looks of a button. The framework's buttons find their picture under base + "_s" and the optional mouse-over,
// pressed and grey pictures under "_m", "_p" and "_g".
enum class ButtonLook { Normal, MouseOver, Pressed, Grey };
inline constexpr ButtonLook kButtonLooks[] = {ButtonLook::Normal, ButtonLook::MouseOver, ButtonLook::Pressed,
                                              ButtonLook::Grey};
const char* ButtonSuffix(ButtonLook look);

// Draws one look of a button on a cleared picture. The grey look is drawn as the normal one and then greyed.
using DrawLook = std::function<void(cairo_t*, ButtonLook)>;

// Writes the four looks as base + suffix + ".png", width x height each.
void WriteButtonLooks(const std::string& base, int width, int height, const DrawLook& draw);

// Writes one picture of width x height drawn by draw.
void WritePicture(const std::string& path, int width, int height, const std::function<void(cairo_t*)>& draw);

// Desaturates and dims every pixel of the picture (the grey look of a button).
void Grey(cairo_surface_t* surface);

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Fills the current path with a vertical gradient from top (at y0) to bottom (at y1), keeping the path.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
// A five-pointed star path centred on (cx, cy), its first point upwards.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner);

// The face of the framework's plain buttons (gfx/framework/buttons/plain) in another colour: a rounded rectangle
// with a dark rim, a top-lit gradient and a highlight line; lighter under the mouse, darker and one pixel lower when
// pressed.
void PlainFace(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb colour, ButtonLook look);
// The same face on a disc of radius r centred on (cx, cy).
void RoundFace(cairo_t* cr, double cx, double cy, double r, Rgb colour, ButtonLook look);
// The offset of a pressed button's content.
double PressOffset(ButtonLook look);

// Text in DejaVu Sans centred on (cx, cy), with a soft outline when outline alpha is above 0.
void CentredText(cairo_t* cr, double cx, double cy, const std::string& text, double size, bool bold, Rgb fill,
                 Rgb outline, double outlineAlpha);

// gfx/framework/buttons: the reload of a plain button (200 x 44, the size of plain_s): plain_d, the empty track, a
// darker face; plain_e, the filling, a lighter one, shown from the left as the reload goes on.
void WritePlainButtonReload(const std::string& outDirectory);

} // namespace artgen
