// The newspaper's front pages: masthead, the decade in large type, a picture of the town for the decade and
// columns of small print, yellowing less as the decades go by.
#include "Newspaper.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "Iso.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr int kPageWidth = 480, kPageHeight = 360;
constexpr int kFirstDecade = 1930, kLastDecade = 1990;

const Rgb kInk = Hex(0x26221E);
const Rgb kGreyPrint = Hex(0x8A837A);

// Older pages are more yellow; the 1990s page is nearly white.
Rgb PaperColour(int decade) {
    const double age = static_cast<double>(kLastDecade - decade) / (kLastDecade - kFirstDecade);
    return Mix(Hex(0xF7F4EC), Hex(0xE8D9B0), age);
}

// Grey bars standing for lines of small print in a column.
void PrintLines(cairo_t* cr, double x, double y, double w, double h, int seed) {
    SetColour(cr, kGreyPrint, 0.8);
    int line = 0;
    for (double ly = y; ly + 4 <= y + h; ly += 9, ++line) {
        // Paragraph ends are shorter; the pattern differs per column.
        const bool paragraphEnd = (line + seed) % 7 == 6;
        const double width = paragraphEnd ? w * (0.35 + 0.1 * ((line + seed) % 3)) : w;
        cairo_rectangle(cr, x, ly, width, 3.5);
    }
    cairo_fill(cr);
}

// The town by the bay for the decade: more and taller houses as time goes on, the sea below, the sun above.
void TownPicture(cairo_t* cr, double x, double y, double w, double h, int decade) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const bool colour = decade >= 1960;
    cairo_rectangle(cr, x, y, w, h);
    FillVertical(cr, y, y + h, colour ? Hex(0x9FD3F0) : Hex(0xD9D4C7), colour ? Hex(0xE8F4FA) : Hex(0xBDB6A6));
    cairo_new_path(cr);
    // Sun.
    SetColour(cr, colour ? Hex(0xFFD54F) : Hex(0xF2EEE4));
    cairo_arc(cr, x + w * 0.8, y + h * 0.25, h * 0.11, 0, 2 * 3.14159265358979323846);
    cairo_fill(cr);
    // Houses: their count and height grow with the decade.
    const int step = (decade - kFirstDecade) / 10;
    const int houses = 5 + step * 2;
    const double baseY = y + h * 0.72;
    for (int i = 0; i < houses; ++i) {
        const double hw = w * 0.92 / houses * 0.8;
        const double hx = x + w * 0.04 + i * (w * 0.92 / houses);
        const double hh = h * (0.12 + 0.05 * ((i * 7 + step) % 4) + 0.025 * step);
        const Rgb wall = colour ? Mix(Hex(0xE57373), Hex(0x64B5F6), static_cast<double>(i % 3) / 2.0) : Hex(0x6D665C);
        SetColour(cr, wall);
        cairo_rectangle(cr, hx, baseY - hh, hw, hh);
        cairo_fill(cr);
        // Roof.
        SetColour(cr, colour ? Hex(0x8D3B2E) : Hex(0x3E3832));
        cairo_move_to(cr, hx - 2, baseY - hh);
        cairo_line_to(cr, hx + hw / 2, baseY - hh - hw * 0.45);
        cairo_line_to(cr, hx + hw + 2, baseY - hh);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Windows.
        SetColour(cr, colour ? Hex(0xFFF59D) : Hex(0xCFC8B8));
        for (double wy = baseY - hh + 5; wy + 5 < baseY - 3; wy += 9)
            for (double wx = hx + 3; wx + 4 < hx + hw - 2; wx += 8) cairo_rectangle(cr, wx, wy, 4, 5);
        cairo_fill(cr);
    }
    // The bay.
    cairo_rectangle(cr, x, baseY, w, y + h - baseY);
    FillVertical(cr, baseY, y + h, colour ? Hex(0x1E88E5) : Hex(0x5A544B), colour ? Hex(0x0D47A1) : Hex(0x35312C));
    cairo_new_path(cr);
    SetColour(cr, Hex(0xFFFFFF), 0.35);
    cairo_set_line_width(cr, 1.5);
    for (int wave = 0; wave < 4; ++wave) {
        const double wy = baseY + 6 + wave * 7;
        cairo_move_to(cr, x + 10 + wave * 17, wy);
        cairo_line_to(cr, x + 50 + wave * 17, wy);
        cairo_move_to(cr, x + w * 0.55 + wave * 11, wy + 3);
        cairo_line_to(cr, x + w * 0.55 + 36 + wave * 11, wy + 3);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_rectangle(cr, x, y, w, h);
    cairo_stroke(cr);
}

void FrontPage(cairo_t* cr, int decade) {
    const double w = kPageWidth, h = kPageHeight;
    // Paper with a darker rim and a shadowed fold.
    SetColour(cr, PaperColour(decade));
    cairo_paint(cr);
    SetColour(cr, Shade(PaperColour(decade), 0.8));
    cairo_set_line_width(cr, 4);
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    cairo_stroke(cr);
    cairo_pattern_t* fold = cairo_pattern_create_linear(w / 2 - 12, 0, w / 2 + 12, 0);
    cairo_pattern_add_color_stop_rgba(fold, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fold, 0.5, 0, 0, 0, 0.08);
    cairo_pattern_add_color_stop_rgba(fold, 1, 0, 0, 0, 0);
    cairo_set_source(cr, fold);
    cairo_rectangle(cr, w / 2 - 12, 0, 24, h);
    cairo_fill(cr);
    cairo_pattern_destroy(fold);

    // Masthead between two rules.
    CentredText(cr, w / 2, 34, "Bayvane Gazette", 34, true, kInk, kInk, 0.0);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 16, 58);
    cairo_line_to(cr, w - 16, 58);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 16, 76);
    cairo_line_to(cr, w - 16, 76);
    cairo_stroke(cr);
    CentredText(cr, 60, 67, "No. " + std::to_string((decade - 1900) * 12 + 1), 10, false, kInk, kInk, 0.0);
    CentredText(cr, w - 60, 67, std::to_string(decade), 10, true, kInk, kInk, 0.0);
    PrintLines(cr, w / 2 - 70, 65, 140, 5, 1);

    // The decade as the headline, then the town's picture and the columns.
    CentredText(cr, w / 2, 112, std::to_string(decade), 52, true, kInk, kInk, 0.0);
    TownPicture(cr, 20, 148, 280, 150, decade);
    PrintLines(cr, 316, 148, 144, 150, decade / 10);
    PrintLines(cr, 20, 308, 212, 40, decade / 10 + 3);
    PrintLines(cr, 248, 308, 212, 40, decade / 10 + 5);
}

} // namespace

void WriteNewspaperPictures(const std::string& outDirectory) {
    const std::string dir = outDirectory + "/gfx/project/newspaper/";
    for (int decade = kFirstDecade; decade <= kLastDecade; decade += 10)
        WritePicture(dir + "paper_" + std::to_string(decade) + ".png", kPageWidth, kPageHeight,
                     [decade](cairo_t* cr) { FrontPage(cr, decade); });
}

} // namespace artgen
