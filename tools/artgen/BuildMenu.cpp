// The build menu's pictures: choice cards with their building, category icons and caption button, year ribbons.
#include "BuildMenu.h"

#include <cmath>

#include "Palette.h"
#include "Png.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Each choice picture is 112 x 84; the card inside leaves 4 pixels for the frame stroke and the
// shadow.
constexpr int kChoiceWidth = 112, kChoiceHeight = 84;
constexpr int kIconSize = 48;
// Shared by the category icons and the category button, so they match.
const Rgb kButtonBlue = Hex(0x2D83BD);

// The light card of a choice, tinted by the decade's sky at the top; the building (if any) drawn in it.
void ChoiceCard(cairo_t* cr, ButtonLook look, Rgb sky, const Portrait* building) {
    // x and y start at 1.5 plus PressOffset(look), and w and h are 4 less than the picture: 112 x
    // 84 gives a 108 x 80 card at (1.5, 1.5) when the offset is 0.
    const double d = PressOffset(look);
    const double x = 1.5 + d, y = 1.5 + d, w = kChoiceWidth - 4.0, h = kChoiceHeight - 4.0, radius = 9;
    // The shadow sits 1.5 right and 2 down; a pressed card has none.
    if (look != ButtonLook::Pressed) {
        RoundedRect(cr, x + 1.5, y + 2, w, h, radius);
        SetColour(cr, Hex(0x203040), 0.22);
        cairo_fill(cr);
    }
    // Brightness factors for Shade: 0.9 when pressed, 1.03 under the mouse, 1 otherwise.
    const double fill = look == ButtonLook::Pressed ? 0.9 : look == ButtonLook::MouseOver ? 1.03 : 1.0;
    RoundedRect(cr, x, y, w, h, radius);
    // The top blends the decade's sky with white and the bottom is a fixed light colour, so cards
    // of different decades differ at the top.
    FillVertical(cr, y, y + h, Shade(Mix(sky, Rgb{1, 1, 1}, 0.55), fill), Shade(Hex(0xFBF7EE), fill));
    cairo_new_path(cr);
    if (building) {
        cairo_save(cr);
        // Clipped 1 pixel inside the card, so the shadow, building and pressed tint never cover
        // the frame.
        RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, radius - 1);
        cairo_clip(cr);
        // A soft ground shadow under the building.
        cairo_save(cr);
        // A unit circle scaled to an ellipse: for w = 108 it reaches 45.36 to each side and 7 up
        // and down, 12 above the card's bottom. Restoring before the fill undoes the scale while
        // the path keeps its shape.
        cairo_translate(cr, x + w / 2, y + h - 12);
        cairo_scale(cr, w * 0.42, 7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetColour(cr, Hex(0x203040), 0.1);
        cairo_fill(cr);
        // The building gets the card less 6 pixels at each side and 5 at top and bottom: 96 x 70
        // for the usual card.
        building->Draw(cr, x + 6, y + 5, w - 12, h - 10);
        // A faint dark layer over the building, inside the clip, so the pressed picture is darker
        // as a whole.
        if (look == ButtonLook::Pressed) {
            RoundedRect(cr, x, y, w, h, radius);
            SetColour(cr, Hex(0x102030), 0.1);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // The frame: slate, lighter with a glow under the mouse, darker when pressed.
    Rgb frame = Hex(0x6F8CA8);
    if (look == ButtonLook::MouseOver) frame = Hex(0xA9CBEA);
    if (look == ButtonLook::Pressed) frame = Shade(frame, 0.78);
    // Under the mouse, a white ring 2.5 pixels inside the frame.
    if (look == ButtonLook::MouseOver) {
        RoundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, radius - 2);
        SetColour(cr, Rgb{1, 1, 1}, 0.6);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }
    // Stroked last, so it lies over shadow, fill, building and glow.
    RoundedRect(cr, x, y, w, h, radius);
    SetColour(cr, frame);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

// Fills the current path, then strokes the same path in a darker shade; cairo_stroke consumes it,
// so each call needs a fresh path.
void Outlined(cairo_t* cr, Rgb fill, double width = 1.0) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(fill, 0.6));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Disc(cairo_t* cr, double x, double y, double r, Rgb fill) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    // The gradient's bright centre sits up and left of the middle by 0.4 of the radius and fades
    // to the darker shade at the edge, so the disc looks lit from above left.
    cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r * 1.05);
    const Rgb lit = Shade(fill, 1.25), dark = Shade(fill, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // cairo_set_source keeps its own reference, so the pattern can be released here.
    cairo_pattern_destroy(g);
    SetColour(cr, Shade(fill, 0.65));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The pictograms of the category icons, drawn on a 48 x 48 badge.
void HousePictogram(cairo_t* cr) {
    // Drawn back to front: the chimney first, so the roof hides its foot; the roof edge at x =
    // 28.5 is at y ≈ 17.3, above the chimney's bottom at 21.5. The .5 coordinates put 1-pixel
    // outlines on pixel centres.
    cairo_rectangle(cr, 28.5, 14.5, 3.5, 7);
    Outlined(cr, Hex(0xB86B55));
    // The wall before the roof, whose lower edge at 25.5 overlaps the wall's top at 24.5.
    cairo_rectangle(cr, 14.5, 24.5, 19, 12);
    Outlined(cr, Hex(0xF6E7D2));
    cairo_new_path(cr);
    cairo_move_to(cr, 11, 25.5);
    cairo_line_to(cr, 24, 13);
    cairo_line_to(cr, 37, 25.5);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xD0604E));
    cairo_rectangle(cr, 18.5, 28.5, 4, 8);
    Outlined(cr, Hex(0x9C7B6B));
    cairo_rectangle(cr, 26.5, 28.5, 4.5, 4.5);
    Outlined(cr, Hex(0xBFD9E6));
}

void TreeAndBenchPictogram(cairo_t* cr) {
    // The trunk before the three discs of the crown, which cover its top.
    cairo_rectangle(cr, 16.5, 24, 3, 13);
    Outlined(cr, Hex(0x8A6446));
    Disc(cr, 14, 23, 5.5, Hex(0x5FAE54));
    Disc(cr, 22.5, 23, 5.5, Hex(0x5FAE54));
    Disc(cr, 18, 17.5, 7, Hex(0x6DB35C));
    const Rgb wood = Hex(0xC8A070);
    cairo_rectangle(cr, 24.5, 26.5, 13, 2.5);
    Outlined(cr, wood);
    cairo_rectangle(cr, 24.5, 31, 13, 2.5);
    Outlined(cr, wood);
    SetColour(cr, Shade(wood, 0.6));
    cairo_set_line_width(cr, 1.6);
    // Both legs go into one path and are stroked once, from the lower slat's bottom at 33.5 down
    // to 37.5.
    for (double x : {26.0, 36.0}) {
        cairo_move_to(cr, x, 33.5);
        cairo_line_to(cr, x, 37.5);
    }
    cairo_stroke(cr);
}

void IceCreamPictogram(cairo_t* cr) {
    // The cone's triangle is built twice: Outlined consumes the first for fill and outline, and
    // the second becomes the clip.
    cairo_new_path(cr);
    cairo_move_to(cr, 17.5, 24);
    cairo_line_to(cr, 30.5, 24);
    cairo_line_to(cr, 24, 40);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xE0AE62));
    // The waffle pattern, clipped to the cone.
    cairo_save(cr);
    cairo_move_to(cr, 17.5, 24);
    cairo_line_to(cr, 30.5, 24);
    cairo_line_to(cr, 24, 40);
    cairo_close_path(cr);
    cairo_clip(cr);
    SetColour(cr, Hex(0xA8773A), 0.7);
    cairo_set_line_width(cr, 0.8);
    // t = 12, 16, ..., 36: seven pairs of crossing diagonals over the cone's 16-unit height; the
    // clip cuts off what falls outside.
    for (double t = 12; t < 40; t += 4) {
        cairo_move_to(cr, t, 24);
        cairo_line_to(cr, t + 12, 40);
        cairo_move_to(cr, t + 12, 24);
        cairo_line_to(cr, t, 40);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The scoops after the cone, so they cover its top; the small red disc last, on top.
    Disc(cr, 20.5, 21.5, 5.2, Hex(0xF48FB1));
    Disc(cr, 27.5, 21.5, 5.2, Hex(0xA5D6A7));
    Disc(cr, 24, 15.5, 5, Hex(0xFFF1C1));
    Disc(cr, 24, 10.5, 1.8, Hex(0xE53935));
}

void WriteIcon(const std::string& base, void (*pictogram)(cairo_t*)) {
    WriteButtonLooks(base, kIconSize, kIconSize, [pictogram](cairo_t* cr, ButtonLook look) {
        // The badge at (24, 23.5) with radius 22, drawn beneath the pictogram.
        RoundFace(cr, 24, 23.5, 22, kButtonBlue, look);
        cairo_save(cr);
        // The pictograms are drawn on a 48-pixel grid and enlarged a little to fill the badge.
        cairo_translate(cr, 24, 24 + PressOffset(look));
        cairo_scale(cr, 1.2, 1.2);
        // Together the three steps scale by 1.2 about (24, 25) and move that point to (24, 24 plus
        // the press offset): the roof corner (11, 25.5) lands at (8.4, 24.6 plus the offset).
        cairo_translate(cr, -24, -25);
        pictogram(cr);
        cairo_restore(cr);
    });
}

// The year on a ribbon with swallow-tailed ends folded behind it.
void YearRibbon(cairo_t* cr, int year) {
    // The ribbon takes the awning colour of the year's palette; the tails use a darker shade of
    // it.
    const Rgb colour = PaletteForYear(year).awning;
    const Rgb back = Shade(colour, 0.72);
    for (int side = 0; side < 2; ++side) {
        // Side 0 draws the left tail as written; side 1 mirrors it with x = 64 − value, so 13.5
        // becomes 50.5 at the right end of the 64-pixel picture.
        const double s = side == 0 ? 1.0 : -1.0, o = side == 0 ? 0.0 : 64.0;
        cairo_new_path(cr);
        cairo_move_to(cr, o + s * 1.5, 10.5);
        cairo_line_to(cr, o + s * 13.5, 10.5);
        cairo_line_to(cr, o + s * 13.5, 27.5);
        cairo_line_to(cr, o + s * 1.5, 27.5);
        // Back in to 6.5, inward of the outer edge at 1.5, which cuts the swallow-tail notch.
        cairo_line_to(cr, o + s * 6.5, 19);
        cairo_close_path(cr);
        Outlined(cr, back);
        // The fold between the band and the tail.
        cairo_new_path(cr);
        // A dark triangle where band and tail meet, below the band's bottom at 23.5, so it stays
        // visible.
        cairo_move_to(cr, o + s * 8.5, 23.5);
        cairo_line_to(cr, o + s * 13.5, 27.5);
        cairo_line_to(cr, o + s * 13.5, 23.5);
        cairo_close_path(cr);
        SetColour(cr, Shade(colour, 0.5));
        cairo_fill(cr);
    }
    // The band, from 8.5 to 55.5, drawn after both tails so it covers their inner ends at 13.5 and
    // 50.5.
    cairo_rectangle(cr, 8.5, 4.5, 47, 19);
    FillVertical(cr, 4.5, 23.5, Mix(colour, Rgb{1, 1, 1}, 0.15), Shade(colour, 0.9));
    SetColour(cr, Shade(colour, 0.6));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // A thin light line near the band's top edge as a highlight.
    cairo_move_to(cr, 10, 6.5);
    cairo_line_to(cr, 54, 6.5);
    SetColour(cr, Rgb{1, 1, 1}, 0.3);
    cairo_stroke(cr);
    // The year centred at (32, 14), the middle of the band from 4.5 to 23.5.
    CentredText(cr, 32, 14, std::to_string(year), 13, true, Rgb{1, 1, 1}, Shade(colour, 0.45), 0.85);
}

} // namespace

void WriteChoiceButton(const BuildingDesc& type, const Portrait& building, const std::string& out) {
    // The card's tint follows the building's year through its palette's glass colour.
    const Rgb sky = PaletteForYear(type.year).glass;
    const std::string base = out + "/" + type.choiceButton;
    // The plain .png is the Normal look; WriteButtonLooks then writes the looks under the same
    // base name.
    WritePicture(base + ".png", kChoiceWidth, kChoiceHeight,
                 [&](cairo_t* cr) { ChoiceCard(cr, ButtonLook::Normal, sky, &building); });
    WriteButtonLooks(base, kChoiceWidth, kChoiceHeight,
                     [&](cairo_t* cr, ButtonLook look) { ChoiceCard(cr, look, sky, &building); });
}

void WriteBuildMenuFurniture(const std::string& out) {
    const std::string dir = out + "/gfx/project/buildmenu/";
    // The three icons share one badge and differ only in the pictogram function.
    WriteIcon(dir + "icon_lodging", HousePictogram);
    WriteIcon(dir + "icon_recreation", TreeAndBenchPictogram);
    WriteIcon(dir + "icon_leisure", IceCreamPictogram);
    WriteButtonLooks(dir + "category", 144, 44,
                     [](cairo_t* cr, ButtonLook look) { PlainFace(cr, 0, 0, 144, 44, 8, kButtonBlue, look); });
    // A fixed sky tint for the empty choice, which has no year and no building.
    const Rgb sky = Hex(0xC9DCE8);
    WritePicture(dir + "choice_empty.png", kChoiceWidth, kChoiceHeight,
                 [&](cairo_t* cr) { ChoiceCard(cr, ButtonLook::Normal, sky, nullptr); });
    WriteButtonLooks(dir + "choice_empty", kChoiceWidth, kChoiceHeight,
                     [&](cairo_t* cr, ButtonLook look) { ChoiceCard(cr, look, sky, nullptr); });
}

void WriteYearMarks(const Content& content, const std::string& out) {
    // One 64 x 32 ribbon for each year from firstYear to lastYear inclusive; none when firstYear
    // is past lastYear.
    for (int year = content.firstYear; year <= content.lastYear; ++year)
        WritePicture(out + "/gfx/project/buildmenu/year_" + std::to_string(year) + ".png", 64, 32,
                     [year](cairo_t* cr) { YearRibbon(cr, year); });
}

} // namespace artgen
