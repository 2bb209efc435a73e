// Clouds and shadows, the seagull's wing beats, the landmark's crane button and marks, and rubble fading away.
#include "Sky.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Iso.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Gull frames are 48 x 32, four in a strip. Planned marks are 40 square, with six fading frames.
// The order button is 64 square, and ruins have six frames.
constexpr int kGullWidth = 48, kGullHeight = 32, kGullFrames = 4;
constexpr int kMarkSize = 40, kGoneFrames = 6;
constexpr int kOrderSize = 64;
constexpr int kRuinFrames = 6;
// Rubble rises this far above the footprint's diamond.
constexpr int kRubbleHeight = 40;

const Rgb kCloudWhite = Hex(0xFBFDFF);
const Rgb kCloudShade = Hex(0xC9D6E3);
const Rgb kShadow = Hex(0x10202C);
const Rgb kGullGrey = Hex(0xB0BEC5);
const Rgb kGullDark = Hex(0x37474F);
const Rgb kBeak = Hex(0xF9A825);
const Rgb kLandmark = Hex(0x2E7D8C);
const Rgb kCraneYellow = Hex(0xF2C12E);
const Rgb kBrick = Hex(0x9C5B3F);
const Rgb kPlaster = Hex(0xCDBFA8);
const Rgb kTimber = Hex(0x6D4C33);
const Rgb kLeaves = Hex(0x5E8C3A);

// A cloud of overlapping puffs inside w x h; a shadow is the same outline, flat and dark.
void CloudShape(cairo_t* cr, double w, double h, std::uint32_t seed, bool shadow) {
    // Seven puffs are spread over 16% to 84% of the width. The sine of t makes middle puffs larger
    // and higher: for i = 3, t = 0.5, r = 0.36h × 0.85..1.15 and cy = 0.46h. `again` is reseeded
    // for each layer, so the bluish underside and the white top draw the same jittered puffs.
    Random random(seed);
    const int puffs = 7;
    // A shadow skips the underside layer and fills the same puffs, at full size, in one flat dark
    // colour.
    for (int layer = shadow ? 1 : 0; layer < 2; ++layer) {
        Random again(seed);
        for (int i = 0; i < puffs; ++i) {
            const double t = (i + 0.5) / puffs;
            const double cx = w * (0.16 + 0.68 * t) + again.Range(-w * 0.04, w * 0.04);
            const double lift = std::sin(t * kPi);
            const double r = h * (0.2 + 0.16 * lift) * again.Range(0.85, 1.15);
            const double cy = h * (0.66 - 0.2 * lift) + again.Range(-h * 0.04, h * 0.04);
            cairo_new_path(cr);
            if (layer == 0) {
                // The underside in a bluish shade, a little lower.
                cairo_arc(cr, cx, cy + r * 0.18, r, 0, 2 * kPi);
                SetColour(cr, kCloudShade, 0.9);
            } else if (shadow) {
                cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
                SetColour(cr, kShadow, 1.0);
            } else {
                cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * kPi);
                SetColour(cr, kCloudWhite, 0.95);
            }
            cairo_fill(cr);
        }
    }
    (void)random;
}

void WriteCloud(const std::string& dir, const std::string& name, int w, int h, std::uint32_t seed) {
    // The cloud and its shadow share the seed, so the shadow's outline matches the cloud.
    WritePicture(dir + "cloud_" + name + ".png", w, h, [&](cairo_t* cr) { CloudShape(cr, w, h, seed, false); });
    // The shadow: the cloud's outline as one soft, translucent patch (painted whole, so overlaps do not darken).
    WritePicture(dir + "shadow_" + name + ".png", w, h, [&](cairo_t* cr) {
        // The puffs are drawn opaque into a group and painted once at 22%, so overlaps stay even.
        cairo_push_group(cr);
        CloudShape(cr, w, h, seed, true);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.22);
    });
}

// A gull seen from above with its head up; `beat` 0..3 moves the wing tips through one flap.
void Gull(cairo_t* cr, int beat) {
    const double cx = kGullWidth / 2.0;
    // The wing-tip lift per beat is -7, -2, 4, -2, so beats 1 and 3 match. On the down beat, 2,
    // the span also shrinks from 22 to 19.
    const double lift[kGullFrames] = {-7, -2, 4, -2};
    const double tipY = 15 + lift[beat];
    const double span = beat == 2 ? 19 : 22;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // Each wing runs from beside the body out to the tip and back along a lower curve,
        // mirrored by side.
        cairo_move_to(cr, cx + side * 2, 11);
        cairo_curve_to(cr, cx + side * 9, 8 + lift[beat] * 0.4, cx + side * 16, 10 + lift[beat] * 0.7, cx + side * span,
                       tipY);
        cairo_curve_to(cr, cx + side * 14, 16 + lift[beat] * 0.5, cx + side * 8, 17, cx + side * 2, 18);
        cairo_close_path(cr);
        SetColour(cr, kGullGrey);
        cairo_fill_preserve(cr);
        SetColour(cr, kGullDark, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Dark wing tips.
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * (span - 2.5), tipY, 2.2, 0, 2 * kPi);
        SetColour(cr, kGullDark);
        cairo_fill(cr);
    }
    // Body, tail and head.
    cairo_new_path(cr);
    // The body is a unit circle scaled to an ellipse 6.4 wide and 20 high at (cx, 16). The head is
    // a circle at 6.5, and the beak a triangle up to y 0.5.
    cairo_save(cr);
    cairo_translate(cr, cx, 16);
    cairo_scale(cr, 3.2, 10);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, kCloudWhite);
    cairo_fill_preserve(cr);
    SetColour(cr, kGullDark, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, 6.5, 3, 0, 2 * kPi);
    SetColour(cr, kCloudWhite);
    cairo_fill_preserve(cr);
    SetColour(cr, kGullDark, 0.7);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 1.2, 4);
    cairo_line_to(cr, cx, 0.5);
    cairo_line_to(cr, cx + 1.2, 4);
    cairo_close_path(cr);
    SetColour(cr, kBeak);
    cairo_fill(cr);
}

// A small crane over a stone block: the landmark's sign.
void CraneIcon(cairo_t* cr, double cx, double cy, double size) {
    // Drawn on a 40-unit grid scaled to size and centred on (cx, cy); size 30 gives s = 0.75. The
    // restore also undoes the round cap.
    const double s = size / 40.0;
    cairo_save(cr);
    cairo_translate(cr, cx - 20 * s, cy - 20 * s);
    cairo_scale(cr, s, s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Mast, jib and hook.
    SetColour(cr, kCraneYellow);
    cairo_set_line_width(cr, 3.2);
    cairo_move_to(cr, 12, 34);
    cairo_line_to(cr, 12, 8);
    cairo_line_to(cr, 33, 8);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 12, 14);
    cairo_line_to(cr, 18, 8);
    cairo_move_to(cr, 29, 8);
    cairo_line_to(cr, 29, 20);
    cairo_stroke(cr);
    SetColour(cr, Hex(0x263238));
    cairo_rectangle(cr, 26, 20, 6, 3);
    cairo_fill(cr);
    // The block being set.
    SetColour(cr, kPlaster);
    cairo_rectangle(cr, 20, 26, 15, 9);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x5D4037));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The planned mark: a sign with the crane, faded and shrunk by `gone` (0 whole, 1 gone).
void PlannedMark(cairo_t* cr, double gone) {
    const double c = kMarkSize / 2.0;
    // The mark shrinks about its centre by 0.6 × gone and is painted at 1 − gone: at gone 0.5,
    // scale 0.7 and alpha 0.5.
    const double scale = 1.0 - 0.6 * gone;
    cairo_push_group(cr);
    cairo_translate(cr, c, c);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -c, -c);
    RoundedRect(cr, 2, 2, kMarkSize - 4, kMarkSize - 4, 8);
    SetColour(cr, Hex(0xFDF5E6));
    cairo_fill_preserve(cr);
    SetColour(cr, kLandmark);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    CraneIcon(cr, c, c, kMarkSize - 10);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1.0 - gone);
}

// Rubble over a footprint of w x h cells of the map's grid (64 x 32 per step), the heap lower and fainter as `fade`
// goes from 0 to 1. The footprint's left corner lies at (0, kRubbleHeight + 32h).
void Rubble(cairo_t* cr, int w, int h, double fade, bool green, std::uint32_t seed) {
    // A default Grid gives the step sizes. at(u, v) maps footprint coordinates to the picture, so
    // at(w, h) is the far corner.
    const Grid grid;
    const Pt left{0, kRubbleHeight + grid.by * h};
    const auto at = [&](double u, double v) {
        return Pt{left.x + u * grid.ax + v * grid.bx, left.y + u * grid.ay - v * grid.by};
    };
    cairo_push_group(cr);
    // Scorched ground under the heap.
    cairo_new_path(cr);
    // The four footprint corners are joined into a diamond. It is filled half-transparent, in a
    // warmer brown for green ruins.
    const Pt corners[4] = {at(0, 0), at(w, 0), at(w, h), at(0, h)};
    cairo_move_to(cr, corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, corners[i].x, corners[i].y);
    cairo_close_path(cr);
    SetColour(cr, green ? Hex(0x5B4A2E) : Hex(0x4E4238), 0.55);
    cairo_fill(cr);
    // Chunks: bricks, plaster and beams (or broken branches and leaves), fewer and lower as it fades.
    Random random(seed);
    // There are 14 × (w + h) pieces, 84 for a 3 x 3 footprint. The heap's height factor falls from
    // 1 to 0.25 as fade goes from 0 to 1.
    const int pieces = 14 * (w + h);
    const double height = 1.0 - 0.75 * fade;
    for (int i = 0; i < pieces; ++i) {
        const double u = random.Range(0.15, w - 0.15), v = random.Range(0.15, h - 0.15);
        const double size = random.Range(5, 13);
        // The pyramid term is 1 at the footprint's centre and drops with distance along u and v,
        // so pieces pile highest in the middle.
        const double rise =
            random.Range(0, kRubbleHeight * 0.8) * height * (1.0 - std::abs(u / w - 0.5) - std::abs(v / h - 0.5));
        const double kind = random.Next();
        const double keep = random.Next();
        // A piece is dropped when keep is below 0.8 × fade, about 80% of pieces at fade 1 and none
        // at fade 0.
        if (keep < fade * 0.8) continue;
        const Pt p = at(u, v);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y - std::max(0.0, rise));
        cairo_rotate(cr, random.Range(-0.8, 0.8));
        // Below 0.4 a piece is brick, below 0.75 plaster, above that timber; green ruins use
        // leaves below 0.5. A kind of 0.75 or more is drawn as a long thin beam, 1.8 by 0.35 of
        // its size.
        Rgb colour = kind < 0.4 ? kBrick : kind < 0.75 ? kPlaster : kTimber;
        if (green) colour = kind < 0.5 ? kLeaves : kTimber;
        const double sw = kind >= 0.75 ? size * 1.8 : size, sh = kind >= 0.75 ? size * 0.35 : size * 0.6;
        cairo_rectangle(cr, -sw / 2, -sh / 2, sw, sh);
        SetColour(cr, Shade(colour, random.Range(0.8, 1.1)));
        cairo_fill_preserve(cr);
        SetColour(cr, Shade(colour, 0.5), 0.8);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_pop_group_to_source(cr);
    // The whole heap is painted at 1 − 0.85 × fade, down to 15% at the last frame.
    cairo_paint_with_alpha(cr, 1.0 - 0.85 * fade);
}

void WriteRuin(const std::string& dir, const std::string& name, int w, int h, bool green) {
    // A frame holds the footprint diamond, 64 × (w + h) wide and 32 × (w + h) high, plus the
    // rubble's rise; 3 x 3 gives 384 x 232. The six frames sit side by side with fade 0, 0.2 and
    // on up to 1, each clipped to its own cell.
    const int frameWidth = 64 * (w + h), frameHeight = 32 * (w + h) + kRubbleHeight;
    WritePicture(dir + name + ".png", frameWidth * kRuinFrames, frameHeight, [&](cairo_t* cr) {
        for (int frame = 0; frame < kRuinFrames; ++frame) {
            cairo_save(cr);
            cairo_rectangle(cr, frame * frameWidth, 0, frameWidth, frameHeight);
            cairo_clip(cr);
            cairo_translate(cr, frame * frameWidth, 0);
            // The seed comes from the ruin's name, so each ruin differs from the others but
            // repeats from run to run.
            Rubble(cr, w, h, frame / static_cast<double>(kRuinFrames - 1), green, HashName(name));
            cairo_restore(cr);
        }
    });
}

} // namespace

void WriteSkyPictures(const std::string& outDirectory) {
    const std::string sky = outDirectory + "/gfx/project/city/sky/";
    // Fixed seeds make each cloud, and its shadow, the same on every run.
    WriteCloud(sky, "large", 256, 128, 41);
    WriteCloud(sky, "small", 160, 80, 7);
    WritePicture(sky + "seagull.png", kGullWidth * kGullFrames, kGullHeight, [](cairo_t* cr) {
        for (int frame = 0; frame < kGullFrames; ++frame) {
            cairo_save(cr);
            cairo_translate(cr, frame * kGullWidth, 0);
            Gull(cr, frame);
            cairo_restore(cr);
        }
    });

    const std::string landmark = outDirectory + "/gfx/project/city/landmark/";
    WriteButtonLooks(landmark + "order", kOrderSize, kOrderSize, [](cairo_t* cr, ButtonLook look) {
        // A round face of radius 29 centred a pixel above the middle; the crane icon moves down
        // with the pressed face.
        RoundFace(cr, kOrderSize / 2.0, kOrderSize / 2.0 - 1, kOrderSize / 2.0 - 3, kLandmark, look);
        CraneIcon(cr, kOrderSize / 2.0, kOrderSize / 2.0 - 1 + PressOffset(look), 40);
    });
    WritePicture(landmark + "planned.png", kMarkSize, kMarkSize, [](cairo_t* cr) { PlannedMark(cr, 0.0); });
    WritePicture(landmark + "planned_gone.png", kMarkSize * kGoneFrames, kMarkSize, [](cairo_t* cr) {
        for (int frame = 0; frame < kGoneFrames; ++frame) {
            cairo_save(cr);
            cairo_translate(cr, frame * kMarkSize, 0);
            // The fading strip starts at 1/6, so its first frame is already a little faded and its
            // last, at gone 1, is invisible; planned.png holds the whole mark.
            PlannedMark(cr, (frame + 1) / static_cast<double>(kGoneFrames));
            cairo_restore(cr);
        }
    });

    const std::string ruins = outDirectory + "/gfx/project/city/ruins/";
    // Footprints of 2 x 3, 3 x 3 and 4 x 4 cells; the green ruin uses branches and leaves for its
    // pieces.
    WriteRuin(ruins, "small", 2, 3, false);
    WriteRuin(ruins, "medium", 3, 3, false);
    WriteRuin(ruins, "big", 4, 4, false);
    WriteRuin(ruins, "green", 3, 3, true);
    // The footprints that the four pictures above would overhang, under their own names.
    WriteRuin(ruins, "small_1x2", 1, 2, false);
    WriteRuin(ruins, "big_2x2", 2, 2, false);
}

} // namespace artgen
