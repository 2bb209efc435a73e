// The tutor's portraits: the main menu's Nora, cut to her head and shoulders, on a badge of her decade's colours.
#include "TutorPortraits.h"

#include <cairo.h>

#include <string>
#include <vector>

#include "MainMenu.h"
#include "Palette.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSize = 120;
constexpr double kCentre = kSize / 2.0, kRadius = 56, kRim = 4;
// The part of her figure the badge shows: 160 pixels around a point just below her eyes.
constexpr double kFigureX = 120, kFigureY = 112, kFigureSpan = 160;

void DrawPortrait(cairo_t* cr, int year) {
    const Palette& palette = PaletteForYear(year);
    // A soft shadow to the lower right, then the badge lit from the top.
    cairo_new_path(cr);
    cairo_arc(cr, kCentre + 1, kCentre + 2, kRadius, 0, 2 * kPi);
    SetColour(cr, Hex(0x203040), 0.2);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kCentre, kCentre, kRadius, 0, 2 * kPi);
    SetColour(cr, Shade(palette.roofs[0], 0.7));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, kCentre, kCentre, kRadius - kRim, 0, 2 * kPi);
    FillVertical(cr, kCentre - kRadius, kCentre + kRadius, Mix(palette.walls[0], Rgb{1, 1, 1}, 0.3),
                 palette.accents[0]);
    // Nora inside the rim.
    cairo_clip(cr);
    const double scale = 2 * (kRadius - kRim) / kFigureSpan;
    cairo_translate(cr, kCentre, kCentre + 6);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kFigureX, -kFigureY);
    DrawNoraFigure(cr);
}

// The tutor panel's picture (160 x 160): a sky-blue card with a navy rim. It is the frame of the decade's portrait,
// which the panel lays over its middle; a figure of its own would show a second Nora around the badge.
constexpr int kPanelSize = 160;

void DrawPanel(cairo_t* cr) {
    RoundedRect(cr, 3, 4, kPanelSize - 4, kPanelSize - 4, 18);
    SetColour(cr, Hex(0x203040), 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 1, 1, kPanelSize - 4, kPanelSize - 4, 18);
    SetColour(cr, Hex(0x1B4F72));
    cairo_fill(cr);
    RoundedRect(cr, 6, 6, kPanelSize - 14, kPanelSize - 14, 14);
    FillVertical(cr, 6, kPanelSize - 8, Hex(0xD6EAF8), Hex(0x9CCBEA));
}

} // namespace

std::vector<int> DecadeStartYears(const Content& content) {
    std::vector<int> years;
    const int levels = content.lastYear - content.firstYear + 1;
    for (int decade = 1; (decade - 1) * 10 < levels; ++decade)
        years.push_back((content.firstYear + 10 * decade - 10) / 10 * 10);
    return years;
}

void WriteTutorPortraits(const Content& content, const std::string& outDirectory) {
    for (const int year : DecadeStartYears(content))
        WritePicture(outDirectory + "/gfx/project/tutor/nora_" + std::to_string(year) + ".png", kSize, kSize,
                     [year](cairo_t* cr) { DrawPortrait(cr, year); });
    WritePicture(outDirectory + "/gfx/project/tutor/panel.png", kPanelSize, kPanelSize, DrawPanel);
}

} // namespace artgen
