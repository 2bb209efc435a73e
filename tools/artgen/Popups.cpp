// The popups' pictures: building portraits per colour, parchment panel and tabs, bars, buttons, swatches, stamp, star.
#include "Popups.h"

#include <cmath>

#include "Palette.h"
#include "Portraits.h"
#include "Widgets.h"

namespace artgen {

namespace {

// Each building picture in popup_selected is a 200 x 150 slot, and WriteChangePopupBuilding draws
// the portrait 6 pixels inside it, so the box is 188 x 138.
constexpr double kPi = 3.14159265358979323846;
constexpr int kSlotWidth = 200, kSlotHeight = 150;
// kParchment is the light body and kParchmentEdge the darker gradient end; Parchment mixes both
// toward a tint. kParchmentRim strokes the outline and also colours the rules and the inner
// border.
const Rgb kParchment = Hex(0xF6EACB);
const Rgb kParchmentEdge = Hex(0xE6D2A6);
const Rgb kParchmentRim = Hex(0xA5814F);

// Fills the current path, then strokes that same path (kept by cairo_fill_preserve) in the fill
// shaded by 0.6, so each part gets an outline in its own colour. The stroke uses up the path, and
// the round join is left set on the context.
void Outlined(cairo_t* cr, Rgb fill, double width = 1.0) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(fill, 0.6));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A rectangle whose corners on the chosen sides are rounded.
void TabPath(cairo_t* cr, double x, double y, double w, double h, double r, bool roundLeft, bool roundRight) {
    // Starts with a fresh path and runs clockwise on screen, top right, bottom right, bottom left,
    // top left. A square right side begins with move_to at the top-right corner; otherwise the
    // first arc begins the path. close_path draws the top edge.
    cairo_new_path(cr);
    if (roundRight) {
        cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    } else {
        cairo_move_to(cr, x + w, y);
        cairo_line_to(cr, x + w, y + h);
    }
    if (roundLeft) {
        cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    } else {
        cairo_line_to(cr, x, y + h);
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Parchment in the current path: a warm gradient, darker towards the edges, a brown rim.
void Parchment(cairo_t* cr, double w, double h, Rgb tint, double tintAmount) {
    // With tintAmount 0, as on the panel, both ends are plain parchment. The tab uses 0.08 toward
    // its band colour. The vignette fill and the rim stroke below reuse the same current path.
    const Rgb light = Mix(kParchment, tint, tintAmount), edge = Mix(kParchmentEdge, tint, tintAmount);
    FillVertical(cr, 0, h, Shade(light, 1.04), edge);
    // The vignette is clear out to 0.3 of the shorter side and reaches 22% brown at 0.75 of the
    // longer side. For the 298 x 396 panel that is radius 89.4 to 297 around (149, 198), so the
    // corners darken.
    cairo_pattern_t* vignette =
        cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.3, w / 2, h / 2, std::max(w, h) * 0.75);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0.55, 0.4, 0.2, 0.0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0.55, 0.4, 0.2, 0.22);
    cairo_set_source(cr, vignette);
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference, so this only drops ours; SetColour then replaces
    // the source before the rim stroke.
    cairo_pattern_destroy(vignette);
    SetColour(cr, kParchmentRim);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

// An engraved line: a faint brown line with a half-white line one pixel below it. The 0.5 offsets
// put the 1-pixel strokes on pixel centres, so each covers one row.
void Rule(cairo_t* cr, double x0, double x1, double y) {
    cairo_move_to(cr, x0, y + 0.5);
    cairo_line_to(cr, x1, y + 0.5);
    SetColour(cr, kParchmentRim, 0.45);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y + 1.5);
    cairo_line_to(cr, x1, y + 1.5);
    SetColour(cr, Rgb{1, 1, 1}, 0.5);
    cairo_stroke(cr);
}

// Laid out for a 300 x 400 picture. A blue-grey shadow is offset by (2, 3) from the body, the
// parchment body sits at (1, 1), and a thin border is inset about 6.5 pixels.
void PanelBack(cairo_t* cr) {
    RoundedRect(cr, 3, 4, 296, 395, 14);
    SetColour(cr, Hex(0x203040), 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 1, 1, 296, 394, 14);
    Parchment(cr, 298, 396, kParchment, 0.0);
    RoundedRect(cr, 7.5, 7.5, 283, 381, 10);
    SetColour(cr, kParchmentRim, 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The stage the building stands on, and the rules between the figures.
    cairo_save(cr);
    // The path is built under the scaled matrix, and cairo_restore does not clear it, so the fill
    // after restore covers an ellipse 184 wide and 32 high around (150, 178).
    cairo_translate(cr, 150, 178);
    cairo_scale(cr, 92, 16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, Hex(0x8C6A3C), 0.12);
    cairo_fill(cr);
    // Three engraved rules across x 20 to 280 at y 224, 302 and 338.
    Rule(cr, 20, 280, 224);
    Rule(cr, 20, 280, 302);
    Rule(cr, 20, 280, 338);
}

// A tab beside the panel with a coloured header band for its title; rounded on its outer side.
void Tab(cairo_t* cr, Rgb band, bool left) {
    // The shadow path is the body moved down 2 pixels. The square side reaches the picture's edge:
    // x 180 for the left tab, x 0 for the right tab. The rounded side faces outward.
    const double w = 180, h = 340;
    TabPath(cr, 1, 3, w - 1, h - 3, 12, left, !left);
    SetColour(cr, Hex(0x203040), 0.22);
    cairo_fill(cr);
    TabPath(cr, left ? 1 : 0, 1, w - 1, h - 4, 12, left, !left);
    Parchment(cr, w, h, band, 0.08);
    cairo_save(cr);
    // The header band is clipped to a path one pixel inside the body, so its gradient stays within
    // the parchment rim.
    TabPath(cr, left ? 2 : 1, 2, w - 3, h - 6, 11, left, !left);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, 38);
    // The band runs from y 0 to 38, lightened 12% toward white at the top and shaded to 0.82 at
    // the bottom. A darker divider then sits at 38.5, on pixel centres.
    FillVertical(cr, 0, 38, Mix(band, Rgb{1, 1, 1}, 0.12), Shade(band, 0.82));
    // Clears whatever path is left after the band fill, so the divider is stroked on its own.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 38.5);
    cairo_line_to(cr, w, 38.5);
    SetColour(cr, Shade(band, 0.55));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Restoring drops the header clip before the rule below.
    cairo_restore(cr);
    Rule(cr, 16, w - 16, 230);
}

// The pictograms on the action buttons, centred on (cx, cy).
void WreckingBall(cairo_t* cr, double cx, double cy) {
    // The chain is a light line from the upper left down to the ball. The ball has radius 6 at (cx
    // + 2, cy + 3), with a radial gradient whose bright centre sits up and left of it, then a dark
    // outline.
    SetColour(cr, Hex(0xE0E0E0));
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, cx - 6, cy - 11);
    cairo_line_to(cr, cx + 1, cy - 1);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + 2, cy + 3, 6, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy + 1, 1, cx + 2, cy + 3, 7);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.64, 0.68);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.22, 0.23, 0.26);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Hex(0x15171A));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A seven-point arrow: the tip at cy - 11, an 18-wide head ending at cy - 1, and an 8-wide shaft
// down to cy + 10. It is filled white to pale green from top to bottom, with a dark green
// round-joined outline.
void UpArrow(cairo_t* cr, double cx, double cy) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - 11);
    cairo_line_to(cr, cx + 9, cy - 1);
    cairo_line_to(cr, cx + 4, cy - 1);
    cairo_line_to(cr, cx + 4, cy + 10);
    cairo_line_to(cr, cx - 4, cy + 10);
    cairo_line_to(cr, cx - 4, cy - 1);
    cairo_line_to(cr, cx - 9, cy - 1);
    cairo_close_path(cr);
    FillVertical(cr, cy - 11, cy + 10, Hex(0xFFFFFF), Hex(0xD8EED8));
    SetColour(cr, Hex(0x1F5A2A));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Handle, ferrule and bristles are drawn about (cx, cy) in a frame turned by pi/5. Each Outlined
// call consumes its path. After restore, the red paint drop at (cx + 7, cy + 8) is placed
// unrotated.
void Brush(cairo_t* cr, double cx, double cy) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi / 5);
    cairo_rectangle(cr, -1.8, -12, 3.6, 11);
    Outlined(cr, Hex(0xC8A070));
    cairo_rectangle(cr, -3.2, -1.5, 6.4, 4);
    Outlined(cr, Hex(0xBFC5CC));
    cairo_new_path(cr);
    cairo_move_to(cr, -3.2, 2.5);
    cairo_line_to(cr, 3.2, 2.5);
    cairo_curve_to(cr, 3.2, 7, 1, 10, 0, 11);
    cairo_curve_to(cr, -1, 10, -3.2, 7, -3.2, 2.5);
    cairo_close_path(cr);
    Outlined(cr, Hex(0xF5C828));
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + 7, cy + 8, 2.2, 0, 2 * kPi);
    Outlined(cr, Hex(0xE0483E), 0.8);
}

// Passes one drawing to WriteButtonLooks, which uses it for each look. The lambda copies width,
// colour, the pictogram pointer and its x. PressOffset moves the pictogram down with the pressed
// face, so the y is 20 plus that offset.
void ActionButton(const std::string& base, int width, Rgb colour, void (*pictogram)(cairo_t*, double, double),
                  double pictogramX) {
    WriteButtonLooks(base, width, 40, [=](cairo_t* cr, ButtonLook look) {
        PlainFace(cr, 0, 0, width, 40, 9, colour, look);
        pictogram(cr, pictogramX, 20 + PressOffset(look));
    });
}

// A red round face of radius 18 centred in the 40 x 40 picture. The cross is stroked twice: a
// 6-pixel dark pass, then a 4-pixel white pass on top, leaving a 1-pixel dark edge on each side.
// The cap goes back to butt afterwards.
void ExitButton(cairo_t* cr, ButtonLook look) {
    RoundFace(cr, 20, 19.5, 18, Hex(0xC0392B), look);
    const double d = PressOffset(look);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, 13.5, 13 + d);
        cairo_line_to(cr, 26.5, 26 + d);
        cairo_move_to(cr, 26.5, 13 + d);
        cairo_line_to(cr, 13.5, 26 + d);
        SetColour(cr, pass == 0 ? Hex(0x6E1A12) : Hex(0xFFFFFF));
        cairo_set_line_width(cr, pass == 0 ? 6.0 : 4.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A colour swatch; the pressed look (the chosen colour) sits in a white frame.
void Swatch(cairo_t* cr, Rgb colour, ButtonLook look) {
    // The pressed look gets a white 26 x 26 frame with a dark edge in place of the drop shadow,
    // which the other looks draw offset by (0, 1).
    const double d = PressOffset(look);
    if (look == ButtonLook::Pressed) {
        RoundedRect(cr, 1, 1, 26, 26, 7);
        SetColour(cr, Hex(0xFFFFFF));
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0x3E2F25));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else {
        RoundedRect(cr, 4, 5, 21, 21, 5);
        SetColour(cr, Hex(0x203040), 0.22);
        cairo_fill(cr);
    }
    // Mouse-over lightens the face 20% toward white and outlines it in white at 1.6. The other
    // looks use a 1.2 outline in the colour shaded to 0.62.
    const Rgb face = look == ButtonLook::MouseOver ? Mix(colour, Rgb{1, 1, 1}, 0.2) : colour;
    RoundedRect(cr, 4.5, 4.5 + d, 19, 19, 4.5);
    FillVertical(cr, 4.5 + d, 23.5 + d, Shade(face, 1.15), Shade(face, 0.88));
    SetColour(cr, look == ButtonLook::MouseOver ? Hex(0xFFFFFF) : Shade(colour, 0.62));
    cairo_set_line_width(cr, look == ButtonLook::MouseOver ? 1.6 : 1.2);
    cairo_stroke(cr);
    // A half-white highlight line near the top of the face, moved down with the press like the
    // face.
    cairo_move_to(cr, 8, 7.5 + d);
    cairo_line_to(cr, 20, 7.5 + d);
    SetColour(cr, Rgb{1, 1, 1}, 0.4);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A 204 x 18 dark brown trough with a rim-coloured outline. A faint white line at y 17 along the
// bottom edge acts as a lip.
void OccupancyFrame(cairo_t* cr) {
    RoundedRect(cr, 0.5, 0.5, 203, 17, 8.5);
    FillVertical(cr, 0.5, 17.5, Hex(0x4A3726), Hex(0x6B5238));
    SetColour(cr, kParchmentRim);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_move_to(cr, 9, 17);
    cairo_line_to(cr, 195, 17);
    SetColour(cr, Rgb{1, 1, 1}, 0.35);
    cairo_stroke(cr);
}

// A 200 x 14 green pill: a light-to-dark gradient, a dark green outline and a highlight line at
// 3.5.
void OccupancyBar(cairo_t* cr) {
    RoundedRect(cr, 0.5, 0.5, 199, 13, 6.5);
    FillVertical(cr, 0.5, 13.5, Hex(0x8FD86E), Hex(0x3E9B3A));
    SetColour(cr, Hex(0x2E7D32));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_move_to(cr, 6, 3.5);
    cairo_line_to(cr, 194, 3.5);
    SetColour(cr, Rgb{1, 1, 1}, 0.4);
    cairo_stroke(cr);
}

// A round rubber stamp in red ink reading EXPERT, tilted, with a worn print.
void ExpertStamp(cairo_t* cr) {
    // Everything is drawn into a group, so the DEST_OUT worn spots erase only the stamp's own ink.
    // The finished group is painted at 92%. The centre is moved to (48, 48) of the 96 x 96 picture
    // and turned by -0.24 radians.
    const Rgb ink = Hex(0xC62828);
    cairo_push_group(cr);
    cairo_translate(cr, 48, 48);
    cairo_rotate(cr, -0.24);
    SetColour(cr, ink);
    cairo_new_path(cr);
    // The outer ring has radius 44 and width 4, so it reaches 46 and stays inside the picture. A
    // thin ring at 37.5 sits inside it.
    cairo_arc(cr, 0, 0, 44, 0, 2 * kPi);
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 37.5, 0, 2 * kPi);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // At y -25 and y 25 there is one large star, and two small ones at x -13 and 13 set 3 pixels
    // nearer the centre.
    for (const double y : {-25.0, 25.0}) {
        StarPath(cr, 0, y, 6, 2.6);
        cairo_fill(cr);
        for (const double x : {-13.0, 13.0}) {
            StarPath(cr, x, y + (y < 0 ? 3 : -3), 3.5, 1.5);
            cairo_fill(cr);
        }
    }
    // A solid ink band, 80 x 26, behind the word; the text is set in a light colour over it.
    cairo_rectangle(cr, -40, -13, 80, 26);
    cairo_fill(cr);
    CentredText(cr, 0, 0, "EXPERT", 18, true, Hex(0xFFF6F0), ink, 0.0);
    // Worn spots where the ink did not take.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    Random random(HashName("expert stamp"));
    for (int i = 0; i < 70; ++i) {
        const double a = random.Range(0, 2 * kPi), r = 44 * std::sqrt(random.Next());
        cairo_arc(cr, std::cos(a) * r, std::sin(a) * r, random.Range(0.4, 1.6), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0, 0, 0, random.Range(0.3, 0.8));
        cairo_fill(cr);
    }
    // Popping the group also restores the state saved when it was pushed, so the rotation and the
    // DEST_OUT operator no longer apply when the group is painted.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.92);
}

void GoldStar(cairo_t* cr) {
    // A radial gradient from pale yellow at (11, 11) through gold to a darker amber at radius 14
    // gives the star an upper-left light, followed by a brown round-joined outline.
    StarPath(cr, 14, 15, 13, 5.6);
    cairo_pattern_t* g = cairo_pattern_create_radial(11, 11, 1, 14, 15, 14);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.62);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 1.0, 0.8, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.58, 0.05);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Hex(0x9A6B00));
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

} // namespace

void WriteChangePopupBuilding(const Grid& grid, const BuildingDesc& type, const std::string& out) {
    const std::string base = out + "/gfx/project/game/popup_selected/buildings/" + type.name;
    // Each picture is the slot size, with the portrait fitted 6 pixels inside on every side and
    // centred there.
    const auto write = [&](const std::string& path, const Portrait& building) {
        WritePicture(path, kSlotWidth, kSlotHeight,
                     [&](cairo_t* cr) { building.Draw(cr, 6, 6, kSlotWidth - 12, kSlotHeight - 12); });
    };
    // Without a colour, Portrait draws the finished construction frame, so a non-paintable type
    // gets one picture. A paintable type gets one picture per entry of kPaintColours, named with
    // PaintColourName.
    if (!type.paintable) {
        write(base + ".png", Portrait(grid, type, std::nullopt));
        return;
    }
    for (PaintColour colour : kPaintColours)
        write(base + "_" + PaintColourName(colour) + ".png", Portrait(grid, type, colour));
}

void WriteChangePopupFurniture(const std::string& out) {
    const std::string dir = out + "/gfx/project/popups/change/";
    // The panel and the two tabs share one parchment look. Each tab's header colour matches its
    // action button below: green for upgrade, purple for paint.
    WritePicture(dir + "panel_back.png", 300, 400, PanelBack);
    WritePicture(dir + "tab_upgrade.png", 180, 340, [](cairo_t* cr) { Tab(cr, Hex(0x3E8E4A), true); });
    WritePicture(dir + "tab_paint.png", 180, 340, [](cairo_t* cr) { Tab(cr, Hex(0x7455B8), false); });
    WritePicture(dir + "occupancy_frame.png", 204, 18, OccupancyFrame);
    WritePicture(dir + "occupancy_bar.png", 200, 14, OccupancyBar);
    // The slot picture is made at the building pictures' size with nothing drawn on it.
    WritePicture(dir + "building_slot.png", kSlotWidth, kSlotHeight, [](cairo_t*) {});
    // The demolish button sits beside the demolish cost at the panel's right edge, so it is narrower.
    ActionButton(dir + "btn_demolish", 104, Hex(0xC0392B), WreckingBall, 15);
    // The pictogram x is 15 on the 104-wide demolish button and 18 on the 140-wide ones. Each
    // pictogram is centred vertically at 20 on the 40-high face.
    ActionButton(dir + "btn_upgrade", 140, Hex(0x3E8E4A), UpArrow, 18);
    ActionButton(dir + "btn_paint", 140, Hex(0x7455B8), Brush, 18);
    WriteButtonLooks(dir + "btn_exit", 40, 40, ExitButton);
    for (PaintColour colour : kPaintColours) {
        // The untoned paint colours: the swatches name the colour, the pictures show it in the decade's tone.
        const Rgb swatch = PaintFor(colour, 1990);
        WriteButtonLooks(dir + "colour_" + PaintColourName(colour), 28, 28,
                         [swatch](cairo_t* cr, ButtonLook look) { Swatch(cr, swatch, look); });
    }
}

void WriteLevelPopupPictures(const std::string& out) {
    // A 96 x 96 stamp and a 28 x 28 star; their drawing code sizes itself to these dimensions.
    WritePicture(out + "/gfx/project/popups/expert_stamp.png", 96, 96, ExpertStamp);
    WritePicture(out + "/gfx/project/popups/star.png", 28, 28, GoldStar);
}

} // namespace artgen
