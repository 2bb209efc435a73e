// The heroine's clips and the marks of life in the city: demolition in dust, closed and for-rent signs, planned-task
// badges, the check mark and the colour buttons.
#include "CityLife.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Iso.h"
#include "Palette.h"
#include "Widgets.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Rad(double degrees) { return degrees * kPi / 180.0; }

// ---------------------------------------------------------------------------------------------------------------
// The heroine, Nora as the main menu shows her: a young woman in a denim work dress with a bib over a teal shirt, a
// yellow hard hat and an auburn ponytail.

constexpr int kGirlWidth = 48, kGirlHeight = 64;
constexpr double kFeetX = 24, kFeetY = 60;

const Rgb kSkin = Hex(0xF4C9A4);
const Rgb kHair = Hex(0xB4532A);
const Rgb kDress = Hex(0x3C5F8F);
const Rgb kShirt = Hex(0x2BA39A);
const Rgb kHat = Hex(0xF2C12E);
const Rgb kButton = Hex(0xF5D04A);
const Rgb kShoe = Hex(0x3B2A20);
const Rgb kOutline = Hex(0x2A2230);
const Rgb kWood = Hex(0xA0693A);
const Rgb kSteel = Hex(0x8A96A3);
const Rgb kPaintCoral = Hex(0xF26B5B);
const Rgb kStraw = Hex(0xE2B84F);
const Rgb kCardboard = Hex(0xC49A62);

enum class Tool { None, Hammer, Sledge, Roller, Brush, Broom, Duster, Wrench, Screwdriver, Box, Rope };

// One picture of her. Angles in degrees: an arm at 0 hangs down, at 90 points ahead, at 180 straight up; a leg at a
// positive angle steps ahead.
struct Pose {
    double facing = 1; // +1 looking right, -1 looking left
    bool back = false; // seen from behind
    double squash = 1; // horizontal scale (the whirl)
    double legFront = 0, legBack = 0;
    double armFront = 0, armBack = 0;
    double lean = 0;     // the upper body bent ahead, degrees
    double lift = 0;     // feet above the ground, pixels
    double ponytail = 0; // the ponytail's swing, -1 .. 1
    Tool tool = Tool::None;
    double toolTilt = 0; // the tool turned against the arm, degrees
    double rope = 0;     // the skipping rope's turn, 0 .. 1 (only with Tool::Rope)
    double swirl = -1;   // the whirl's streaks at this phase, none below 0
};

constexpr double kLegLength = 17, kArmLength = 12.5;
constexpr double kHipY = -18, kShoulderY = -34, kHeadY = -42, kHeadRadius = 6.5;

void Capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb fill) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, width + 1.6);
    cairo_stroke_preserve(cr);
    SetColour(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void FillOutlined(cairo_t* cr, Rgb fill, double outlineWidth = 1.0) {
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, kOutline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke(cr);
}

// Where a limb of the given length ends, from its root, at the angle (0 down, 90 ahead).
Pt LimbEnd(double x, double y, double length, double degrees, double facing) {
    return {x + facing * length * std::sin(Rad(degrees)), y + length * std::cos(Rad(degrees))};
}

void Leg(cairo_t* cr, const Pose& pose, double hipX, double degrees, bool front) {
    const Pt foot = LimbEnd(hipX, kHipY, kLegLength, degrees, pose.facing);
    const Rgb skin = front ? kSkin : Shade(kSkin, 0.85);
    Capsule(cr, hipX, kHipY, foot.x, foot.y - 1.5, 4.2, skin);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, foot.x + pose.facing * 1.5, foot.y - 1.2);
    cairo_scale(cr, 3.4, 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    FillOutlined(cr, front ? kShoe : Shade(kShoe, 0.8), 0.8);
}

// The tool in the hand at `hand`, along the arm's direction turned by the pose's tilt.
void DrawTool(cairo_t* cr, const Pose& pose, Pt hand, double armDegrees) {
    if (pose.tool == Tool::None || pose.tool == Tool::Box || pose.tool == Tool::Rope) return;
    cairo_save(cr);
    cairo_translate(cr, hand.x, hand.y);
    // Local y runs along the arm, beyond the hand.
    cairo_rotate(cr, -pose.facing * Rad(armDegrees + pose.toolTilt));
    cairo_new_path(cr);
    switch (pose.tool) {
    case Tool::Hammer:
        cairo_rectangle(cr, -1, -2, 2, 12);
        FillOutlined(cr, kWood, 0.8);
        cairo_rectangle(cr, -4.5 * pose.facing, 9, 8, 4);
        FillOutlined(cr, kSteel, 0.8);
        break;
    case Tool::Sledge:
        cairo_rectangle(cr, -1.2, -3, 2.4, 19);
        FillOutlined(cr, kWood, 0.8);
        cairo_rectangle(cr, -5.5, 15, 11, 6);
        FillOutlined(cr, Shade(kSteel, 0.7), 0.8);
        break;
    case Tool::Roller:
        cairo_rectangle(cr, -0.9, -2, 1.8, 15);
        FillOutlined(cr, kSteel, 0.8);
        RoundedRect(cr, -5.5, 12.5, 11, 5, 2);
        FillOutlined(cr, kPaintCoral, 0.8);
        break;
    case Tool::Brush:
        cairo_rectangle(cr, -1, -1, 2, 7);
        FillOutlined(cr, kWood, 0.8);
        cairo_move_to(cr, -2.5, 6);
        cairo_line_to(cr, 2.5, 6);
        cairo_line_to(cr, 2, 11);
        cairo_line_to(cr, -2, 11);
        cairo_close_path(cr);
        FillOutlined(cr, kPaintCoral, 0.8);
        break;
    case Tool::Broom:
        cairo_rectangle(cr, -0.9, -9, 1.8, 23);
        FillOutlined(cr, kWood, 0.8);
        cairo_move_to(cr, -2, 13);
        cairo_line_to(cr, 2, 13);
        cairo_line_to(cr, 5, 20);
        cairo_line_to(cr, -5, 20);
        cairo_close_path(cr);
        FillOutlined(cr, kStraw, 0.8);
        break;
    case Tool::Duster:
        cairo_rectangle(cr, -0.8, -1, 1.6, 9);
        FillOutlined(cr, kWood, 0.8);
        cairo_arc(cr, 0, 11, 3.8, 0, 2 * kPi);
        FillOutlined(cr, Hex(0xF28FB5), 0.8);
        break;
    case Tool::Wrench:
        cairo_rectangle(cr, -1.2, -1, 2.4, 9);
        FillOutlined(cr, kSteel, 0.8);
        cairo_arc(cr, 0, 10, 3, 0, 2 * kPi);
        FillOutlined(cr, kSteel, 0.8);
        cairo_arc(cr, 0, 11.5, 1.3, 0, 2 * kPi);
        SetColour(cr, kOutline);
        cairo_fill(cr);
        break;
    case Tool::Screwdriver:
        RoundedRect(cr, -1.6, -1, 3.2, 5, 1.2);
        FillOutlined(cr, Hex(0xF2B631), 0.8);
        cairo_rectangle(cr, -0.6, 4, 1.2, 6);
        FillOutlined(cr, kSteel, 0.6);
        break;
    default:
        break;
    }
    cairo_restore(cr);
}

void Arm(cairo_t* cr, const Pose& pose, double shoulderX, double degrees, bool front) {
    const Pt elbowish = LimbEnd(shoulderX, kShoulderY, 4.5, degrees, pose.facing);
    const Pt hand = LimbEnd(shoulderX, kShoulderY, kArmLength, degrees, pose.facing);
    const Rgb skin = front ? kSkin : Shade(kSkin, 0.85);
    Capsule(cr, shoulderX, kShoulderY, hand.x, hand.y, 3.4, skin);
    // The short sleeve of her shirt.
    Capsule(cr, shoulderX, kShoulderY, elbowish.x, elbowish.y, 4.4, front ? kShirt : Shade(kShirt, 0.8));
    if (front) DrawTool(cr, pose, hand, degrees);
}

void Torso(cairo_t* cr, const Pose& pose) {
    const double f = pose.facing;
    // The shirt's shoulders, then the dress: narrow at the chest, flared at the hem, the hem swinging with the
    // ponytail.
    const double swing = pose.ponytail * 1.5;
    RoundedRect(cr, -5.8, kShoulderY - 1.5, 11.6, 6, 2.5);
    FillOutlined(cr, kShirt);
    cairo_new_path(cr);
    cairo_move_to(cr, -4.8, kShoulderY + 2);
    cairo_line_to(cr, 4.8, kShoulderY + 2);
    cairo_curve_to(cr, 7, -25, 8, -21, 9.5 - swing, -15);
    cairo_curve_to(cr, 4, -13.5, -4, -13.5, -9.5 - swing, -15);
    cairo_curve_to(cr, -8, -21, -7, -25, -4.8, kShoulderY + 2);
    cairo_close_path(cr);
    FillOutlined(cr, kDress);
    if (!pose.back) {
        // The bib with its two buttons and pocket, turned a little towards where she looks.
        const double bx = f * 1.2;
        RoundedRect(cr, bx - 3.6, kShoulderY + 1.5, 7.2, 7, 1.2);
        FillOutlined(cr, Shade(kDress, 1.25), 0.7);
        SetColour(cr, kButton);
        for (const double side : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_arc(cr, bx + side * 2.6, kShoulderY + 2.6, 0.9, 0, 2 * kPi);
            cairo_fill(cr);
        }
        RoundedRect(cr, bx - 1.8, kShoulderY + 4.3, 3.6, 2.8, 0.6);
        SetColour(cr, Shade(kDress, 0.8));
        cairo_fill(cr);
    } else {
        // The straps crossing on her back.
        cairo_new_path(cr);
        cairo_move_to(cr, -4, kShoulderY - 1);
        cairo_line_to(cr, 3, -25);
        cairo_move_to(cr, 4, kShoulderY - 1);
        cairo_line_to(cr, -3, -25);
        SetColour(cr, Shade(kDress, 0.75));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void Head(cairo_t* cr, const Pose& pose) {
    const double f = pose.facing;
    const double hx = f * 0.5;
    // The ponytail behind her head.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, hx - f * 6.5, kHeadY + 1 + pose.ponytail * 1.5);
    cairo_rotate(cr, f * Rad(25 + 20 * pose.ponytail));
    cairo_scale(cr, 2.6, 4.6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    FillOutlined(cr, kHair);
    // Neck and head.
    Capsule(cr, hx, kShoulderY, hx, kHeadY + 3, 3, kSkin);
    cairo_new_path(cr);
    cairo_arc(cr, hx, kHeadY, kHeadRadius, 0, 2 * kPi);
    FillOutlined(cr, pose.back ? kHair : kSkin);
    if (!pose.back) {
        // The hair over the brow and down the back of the head.
        cairo_new_path(cr);
        // Clockwise from the lower back of the head over the crown to above the brow.
        cairo_arc(cr, hx, kHeadY, kHeadRadius + 0.3, Rad(f > 0 ? 150 : 210), Rad(f > 0 ? 330 : 390));
        cairo_close_path(cr);
        FillOutlined(cr, kHair, 0.8);
        // Eyes, cheek and smile, turned towards where she looks.
        SetColour(cr, kOutline);
        for (const double ex : {hx + f * 3.6, hx + f * 0.2}) {
            cairo_new_path(cr);
            cairo_arc(cr, ex, kHeadY + 0.8, 0.9, 0, 2 * kPi);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, hx + f * 1.6, kHeadY + 3.3, 1.3, Rad(20), Rad(160));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, hx + f * 4.3, kHeadY + 2.6, 1.1, 0, 2 * kPi);
        SetColour(cr, Hex(0xF08C8C), 0.7);
        cairo_fill(cr);
    }
    // The hard hat: a dome over the crown and a brim all round.
    cairo_new_path(cr);
    cairo_arc(cr, hx, kHeadY - 2.5, kHeadRadius + 0.4, Rad(180), Rad(360));
    cairo_close_path(cr);
    FillOutlined(cr, kHat, 0.8);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, hx + f * 0.8, kHeadY - 2.7);
    cairo_scale(cr, kHeadRadius + 2.6, 1.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    FillOutlined(cr, Shade(kHat, 0.9), 0.8);
}

void Rope(cairo_t* cr, const Pose& pose, Pt front, Pt back, bool behind) {
    // Below her feet at turn 0, over her head at turn 0.5.
    const double c = std::cos(2 * kPi * pose.rope);
    if ((c < 0) != behind) return;
    const double lowest = 4 + pose.lift, highest = -62;
    const double y = highest + (lowest - highest) * (c + 1) / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, front.x, front.y);
    // The loop swings wide of her body on both sides.
    const double wide = front.x > back.x ? 1 : -1;
    cairo_curve_to(cr, wide * 17, y, -wide * 17, y, back.x, back.y);
    SetColour(cr, Hex(0x8E2C48));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
}

// The whirl's streaks: arcs of light around her at two heights.
void Swirl(cairo_t* cr, double phase) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int ring = 0; ring < 3; ++ring) {
        const double y = -8 - ring * 16;
        const double start = 2 * kPi * phase + ring * 2.1;
        cairo_save(cr);
        cairo_translate(cr, 0, y);
        cairo_scale(cr, 15 - ring, 4.5);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, start, start + 2.4);
        cairo_restore(cr);
        SetColour(cr, Hex(0xFFF7C2), 0.85);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void DrawGirl(cairo_t* cr, const Pose& pose) {
    const double f = pose.facing;
    // The lower foot stands on the ground.
    const double reach = std::max(std::cos(Rad(pose.legFront)), std::cos(Rad(pose.legBack)));
    const double drop = kLegLength * (1 - reach) - pose.lift;
    // Her shadow stays on the ground, smaller while she is in the air.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, kFeetX, kFeetY);
    cairo_scale(cr, 10 - std::min(pose.lift, 6.0) * 0.6, 3.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, Hex(0x1E2A1A), 0.28);
    cairo_fill(cr);

    cairo_save(cr);
    cairo_translate(cr, kFeetX, kFeetY + drop);
    cairo_scale(cr, pose.squash, 1);
    if (pose.swirl >= 0) {
        cairo_save(cr);
        cairo_scale(cr, 1 / std::max(pose.squash, 0.2), 1);
        Swirl(cr, pose.swirl + 0.5);
        cairo_restore(cr);
    }
    // Seen from the front her right side is towards the back; from behind the other way.
    const double backSide = pose.back ? f : -f;
    const Pt backHand = LimbEnd(backSide * 5, kShoulderY, kArmLength, pose.armBack, f);
    const Pt frontHand = LimbEnd(-backSide * 5, kShoulderY, kArmLength, pose.armFront, f);
    // The upper body turns about the hips.
    const auto upper = [&](const std::function<void()>& draw) {
        cairo_save(cr);
        cairo_translate(cr, 0, kHipY);
        cairo_rotate(cr, f * Rad(pose.lean));
        cairo_translate(cr, 0, -kHipY);
        draw();
        cairo_restore(cr);
    };
    if (pose.tool == Tool::Rope) upper([&] { Rope(cr, pose, frontHand, backHand, true); });
    upper([&] { Arm(cr, pose, backSide * 5, pose.armBack, false); });
    Leg(cr, pose, backSide * 2, pose.legBack, false);
    Leg(cr, pose, -backSide * 2, pose.legFront, true);
    upper([&] {
        Torso(cr, pose);
        Head(cr, pose);
        if (pose.tool == Tool::Box) {
            // A parcel held in both hands in front of her.
            const double bx = (frontHand.x + backHand.x) / 2, by = (frontHand.y + backHand.y) / 2;
            cairo_new_path(cr);
            cairo_rectangle(cr, bx - 6, by - 8, 12, 10);
            FillOutlined(cr, kCardboard, 0.9);
            cairo_new_path(cr);
            cairo_move_to(cr, bx, by - 8);
            cairo_line_to(cr, bx, by + 2);
            SetColour(cr, Hex(0xE8D5A8));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        Arm(cr, pose, -backSide * 5, pose.armFront, true);
        if (pose.tool == Tool::Rope) Rope(cr, pose, frontHand, backHand, false);
    });
    cairo_restore(cr);
}

using PoseAt = std::function<Pose(double t)>; // t: the frame's place in the clip, 0 <= t < 1

void WriteClip(const std::string& path, int frames, const PoseAt& poseAt) {
    WritePicture(path, kGirlWidth * frames, kGirlHeight, [&](cairo_t* cr) {
        for (int frame = 0; frame < frames; ++frame) {
            cairo_save(cr);
            cairo_rectangle(cr, frame * kGirlWidth, 0, kGirlWidth, kGirlHeight);
            cairo_clip(cr);
            cairo_translate(cr, frame * kGirlWidth, 0);
            DrawGirl(cr, poseAt(static_cast<double>(frame) / frames));
            cairo_restore(cr);
        }
    });
}

double Wave(double t, double cycles = 1) { return std::sin(2 * kPi * cycles * t); }

Pose Running(double facing, bool back, double t) {
    Pose p;
    p.facing = facing;
    p.back = back;
    const double s = Wave(t);
    p.legFront = 34 * s;
    p.legBack = -34 * s;
    p.armFront = -38 * s;
    p.armBack = 38 * s;
    p.lean = 8;
    p.lift = 1.5 * std::abs(Wave(t, 2) * 0.5) + 0.5;
    p.ponytail = -0.6 + 0.4 * Wave(t, 2);
    return p;
}

// A work or idle clip set: the pose while working at phase t of a loop, and the standing pose it starts from.
struct WorkSet {
    const char* name;
    std::function<Pose(double)> loop1;
    std::function<Pose(double)> loop2;
};

Pose Standing() {
    Pose p;
    p.armFront = 8;
    p.armBack = -6;
    return p;
}

// Blends two poses: angles, lean and lift move, the rest comes from `to` once past the middle.
Pose Blend(const Pose& from, const Pose& to, double k) {
    Pose p = k < 0.5 ? from : to;
    const auto mix = [k](double a, double b) { return a + (b - a) * k; };
    p.legFront = mix(from.legFront, to.legFront);
    p.legBack = mix(from.legBack, to.legBack);
    p.armFront = mix(from.armFront, to.armFront);
    p.armBack = mix(from.armBack, to.armBack);
    p.lean = mix(from.lean, to.lean);
    p.lift = mix(from.lift, to.lift);
    p.ponytail = mix(from.ponytail, to.ponytail);
    p.toolTilt = mix(from.toolTilt, to.toolTilt);
    // The tool is in her hand from the first step into the work.
    p.tool = to.tool != Tool::None ? to.tool : from.tool;
    return p;
}

Pose With(Tool tool, double armFront, double armBack, double lean, double tilt = 0) {
    Pose p;
    p.tool = tool;
    p.armFront = armFront;
    p.armBack = armBack;
    p.lean = lean;
    p.toolTilt = tilt;
    p.legFront = 8;
    p.legBack = -6;
    return p;
}

std::vector<WorkSet> WorkSets() {
    return {
        {"build",
         // Hammering at a post in front of her, then at a plank low down.
         [](double t) { return With(Tool::Hammer, 110 + 50 * Wave(t, 2), 70, 6, -90); },
         [](double t) { return With(Tool::Hammer, 70 + 40 * Wave(t, 2), 45, 18, -90); }},
        {"demolish",
         // The sledgehammer swung from over her head down to the wall, then sideways.
         [](double t) {
             const double s = std::pow((Wave(t) + 1) / 2, 1.6);
             return With(Tool::Sledge, 175 - 105 * s, 170 - 100 * s, -4 + 20 * s, 0);
         },
         [](double t) { return With(Tool::Sledge, 120 + 40 * Wave(t, 2), 105 + 40 * Wave(t, 2), 10, 20); }},
        {"paint",
         // The roller up and down the wall, then a brush in small strokes.
         [](double t) { return With(Tool::Roller, 125 + 35 * Wave(t, 2), 60, 4, 0); },
         [](double t) { return With(Tool::Brush, 95 + 20 * Wave(t, 4), 40, 8, 20 * Wave(t, 4)); }},
        {"clean",
         // Sweeping to and fro, then dusting up high.
         [](double t) {
             Pose p = With(Tool::Broom, 45 + 25 * Wave(t, 2), 30 + 25 * Wave(t, 2), 16, 25);
             p.ponytail = 0.5 * Wave(t, 2);
             return p;
         },
         [](double t) { return With(Tool::Duster, 150 + 15 * Wave(t, 4), 20, -6, 0); }},
        {"repair",
         // The wrench turned at the height of her chest, then the screwdriver low down.
         [](double t) { return With(Tool::Wrench, 95 + 18 * Wave(t, 2), 85 + 18 * Wave(t, 2), 6, 60 * Wave(t, 2)); },
         [](double t) { return With(Tool::Screwdriver, 70 + 10 * Wave(t, 4), 55, 24, 0); }},
        {"deliver",
         // The parcel lifted up to the door, then a knock on the door.
         [](double t) {
             Pose p = With(Tool::Box, 70 + 25 * Wave(t), 70 + 25 * Wave(t), 2);
             p.lift = std::max(0.0, 2 * Wave(t));
             return p;
         },
         [](double t) { return With(Tool::None, 100 + 22 * std::abs(Wave(t, 2)), 10, 6); }},
        {"idle_wave",
         // Waving with her hand high, then with both hands.
         [](double t) {
             Pose p = Standing();
             p.armFront = 160 + 18 * Wave(t, 2);
             p.ponytail = 0.3 * Wave(t, 2);
             return p;
         },
         [](double t) {
             Pose p = Standing();
             p.armFront = 160 + 18 * Wave(t, 2);
             p.armBack = 160 - 18 * Wave(t, 2);
             return p;
         }},
        {"idle_swing",
         // Swaying from side to side, arms out, her dress swinging.
         [](double t) {
             Pose p = Standing();
             p.lean = 12 * Wave(t);
             p.armFront = 95 + 25 * Wave(t);
             p.armBack = 95 - 25 * Wave(t);
             p.legFront = 10 * Wave(t);
             p.legBack = -10 * Wave(t);
             p.ponytail = Wave(t);
             return p;
         },
         [](double t) {
             Pose p = Standing();
             p.lean = 8 * Wave(t);
             p.armFront = 140 + 20 * Wave(t);
             p.armBack = 40 + 20 * Wave(t);
             p.ponytail = Wave(t);
             return p;
         }},
        {"idle_rope",
         // Skipping: the rope goes round once a jump.
         [](double t) {
             Pose p = Standing();
             p.tool = Tool::Rope;
             p.rope = t;
             p.armFront = 35;
             p.armBack = 35;
             p.lift = 5 * std::max(0.0, -std::cos(2 * kPi * t));
             p.legFront = 6;
             p.legBack = -4;
             p.ponytail = -0.5 * std::cos(2 * kPi * t);
             return p;
         },
         [](double t) {
             Pose p = Standing();
             p.tool = Tool::Rope;
             p.rope = t;
             p.armFront = 40;
             p.armBack = 30;
             p.lift = 5 * std::max(0.0, -std::cos(2 * kPi * t));
             p.legFront = 30 * std::max(0.0, -std::cos(2 * kPi * t));
             p.legBack = -4;
             p.ponytail = -0.5 * std::cos(2 * kPi * t);
             return p;
         }},
    };
}

} // namespace

void WriteHeroinePictures(const std::string& outDirectory) {
    const std::string dir = outDirectory + "/gfx/project/city/girl/";
    // East and south face the viewer, north and west turn their backs; east and north look right.
    const struct {
        const char* name;
        double facing;
        bool back;
    } runs[] = {{"run_east", 1, false}, {"run_west", -1, true}, {"run_north", 1, true}, {"run_south", -1, false}};
    for (const auto& run : runs)
        WriteClip(dir + run.name + ".png", 8, [&](double t) { return Running(run.facing, run.back, t); });
    WriteClip(dir + "whirl.png", 8, [](double t) {
        Pose p;
        const double turn = 2 * kPi * t;
        p.facing = std::cos(turn) >= 0 ? 1 : -1;
        p.back = std::sin(turn) < 0;
        p.squash = std::max(0.35, std::abs(std::cos(turn)));
        p.armFront = 110;
        p.armBack = 110;
        p.lift = 3 * std::sin(kPi * t);
        p.ponytail = 1;
        p.swirl = t;
        return p;
    });
    for (const WorkSet& set : WorkSets()) {
        const std::string base = dir + set.name;
        const Pose start = Standing();
        const Pose working = set.loop1(0);
        // In: from standing into the first pose of the loop; out: back again.
        WriteClip(base + "_enter.png", 4, [&](double t) { return Blend(start, working, (t * 4 + 1) / 4); });
        WriteClip(base + "_loop1.png", 8, set.loop1);
        WriteClip(base + "_loop2.png", 8, set.loop2);
        WriteClip(base + "_exit.png", 4, [&](double t) { return Blend(working, start, (t * 4 + 1) / 4); });
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Demolition: a block on a footprint of the picture's size sinking into rubble in a cloud of dust.

namespace {

// Where the footprint's left vertex lies in a demolition picture, and the picture's size; the picture is placed
// with the middle of the footprint's front edge (the marker point) at its Translation's negation.
struct DemolishFrame {
    const char* name;
    double cellsU, cellsV; // the footprint drawn
    double height;         // the block's walls
    bool green;
    int width, height_;
    Pt left; // the footprint's left vertex in the frame
};

constexpr int kDemolishFrames = 8;
constexpr double kPad = 24;

DemolishFrame MakeDemolishFrame(const char* name, double u, double v, double height, bool green) {
    DemolishFrame d{name, u, v, height, green, 0, 0, {}};
    d.width = static_cast<int>(64 * (u + v) + 2 * kPad);
    d.left = {kPad, 32 * v + height + kPad};
    d.height_ = static_cast<int>(d.left.y + 32 * u + kPad);
    return d;
}

void DustPuff(cairo_t* cr, double x, double y, double r, double alpha) {
    if (r <= 0 || alpha <= 0) return;
    cairo_pattern_t* puff = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgba(puff, 0, 0.86, 0.82, 0.74, alpha);
    cairo_pattern_add_color_stop_rgba(puff, 0.7, 0.74, 0.69, 0.6, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(puff, 1, 0.66, 0.61, 0.52, 0);
    cairo_set_source(cr, puff);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(puff);
}

void DemolishPicture(cairo_t* cr, const DemolishFrame& d, int frame) {
    const double p = static_cast<double>(frame) / (kDemolishFrames - 1);
    Iso iso(cr, Grid{}, d.left.x, d.left.y);
    const double u = d.cellsU, v = d.cellsV;
    // The bare ground of the plot, darkening as the rubble spreads.
    iso.Patch(0.1, 0.1, u - 0.1, v - 0.1, 0, Mix(Hex(0x9C8B6E), Hex(0x7D6B52), p), 0.9);
    Random random(HashName(d.name) + 7);
    if (d.green) {
        // Trees falling one after another, leaving stumps and leaves.
        const int trees = static_cast<int>(u * v * 1.3);
        for (int i = 0; i < trees; ++i) {
            const double tu = random.Range(0.4, u - 0.4), tv = random.Range(0.4, v - 0.4);
            const double fall = std::clamp(p * 1.6 - i * 0.1, 0.0, 1.0);
            const Pt base = iso.P(tu, tv);
            cairo_save(cr);
            cairo_translate(cr, base.x, base.y);
            cairo_rotate(cr, Rad(85 * fall * (i % 2 ? 1 : -1)));
            const double size = 0.8 * (1 - 0.3 * fall);
            cairo_new_path(cr);
            cairo_rectangle(cr, -3, -22 * size, 6, 22 * size);
            SetColour(cr, Hex(0x7A5230));
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 0, -34 * size, 17 * size, 0, 2 * kPi);
            SetColour(cr, Mix(Hex(0x4E9A3E), Hex(0x9A8A3A), fall), 1 - 0.6 * fall);
            cairo_fill(cr);
            cairo_restore(cr);
            if (fall > 0.5) iso.Cylinder(tu, tv, 0.06, 0, 5, Hex(0x7A5230), Hex(0xC9A36B));
        }
    } else {
        // The block sinks, its roof gone after the first blows, cracks and holes where windows were.
        const double top = d.height * (1 - 0.9 * p);
        if (top > 4) {
            const Rgb wall = Mix(Hex(0xD9CBB0), Hex(0xA89B85), p);
            iso.Box(0.25, 0.25, u - 0.25, v - 0.25, 0, top, wall, Hex(0x8C7B66));
            cairo_set_line_width(cr, 1.4);
            SetColour(cr, Hex(0x4A3F33), 0.9);
            for (int crack = 0; crack < 3 + frame; ++crack) {
                const double cu = random.Range(0.4, u - 0.4), cz = random.Range(4, std::max(6.0, top - 4));
                const Pt a = iso.P(cu, 0.25, cz);
                cairo_new_path(cr);
                cairo_move_to(cr, a.x, a.y);
                cairo_rel_line_to(cr, random.Range(-6, 6), random.Range(4, 10));
                cairo_rel_line_to(cr, random.Range(-6, 6), random.Range(4, 10));
                cairo_stroke(cr);
            }
            if (frame == 0) iso.GableRoof(0.25, 0.25, u - 0.25, v - 0.25, top, 28, Hex(0xB5574B), wall, true);
        }
    }
    // Rubble piles up in front and around.
    const int pieces = static_cast<int>((6 + 26 * p) * (u + v) / 4);
    for (int i = 0; i < pieces; ++i) {
        const double ru = random.Range(0.15, u - 0.15), rv = random.Range(0.15, v - 0.15);
        const Pt c = iso.P(ru, rv, random.Range(0, 6 * p));
        const double s = random.Range(3, 7);
        cairo_new_path(cr);
        cairo_move_to(cr, c.x - s, c.y);
        cairo_line_to(cr, c.x - s * 0.3, c.y - s * 0.8);
        cairo_line_to(cr, c.x + s, c.y - s * 0.4);
        cairo_line_to(cr, c.x + s * 0.6, c.y + s * 0.4);
        cairo_close_path(cr);
        const Rgb colour = d.green ? (i % 3 == 0 ? Hex(0x5E8F3A) : Hex(0x8A6A44))
                                   : (i % 3 == 0 ? Hex(0xB5574B) : (i % 3 == 1 ? Hex(0xBFB29A) : Hex(0x8E8373)));
        SetColour(cr, colour);
        cairo_fill_preserve(cr);
        SetColour(cr, Shade(colour, 0.7));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // The dust rises, spreads and settles: thickest in the middle frames.
    const double dust = std::sin(kPi * std::min(1.0, 0.15 + p * 0.95));
    const int puffs = static_cast<int>(6 + 3 * (u + v));
    for (int i = 0; i < puffs; ++i) {
        const double pu = random.Range(-0.2, u + 0.2), pv = random.Range(-0.2, v + 0.2);
        const double rise = random.Range(0, d.height * 0.8) * (0.3 + p);
        const Pt c = iso.P(pu, pv, rise);
        DustPuff(cr, c.x, c.y, random.Range(14, 26) * (0.6 + 0.7 * p), 0.75 * dust);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Signs and badges.

constexpr int kSignWidth = 64, kSignHeight = 72;
constexpr int kBadgeSize = 48, kCheckSize = 24, kGoneFrames = 6, kCheckFrames = 4;

void Sign(cairo_t* cr, const char* text, Rgb board, Rgb ink) {
    // A post stuck in the ground at (32, 70) and a board on it.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 32, 69);
    cairo_scale(cr, 9, 2.6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColour(cr, Hex(0x1E2A1A), 0.3);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 30, 26, 4, 44);
    FillOutlined(cr, kWood, 1);
    RoundedRect(cr, 3, 4, 58, 26, 4);
    SetColour(cr, board);
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(board, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 6, 7, 52, 20, 3);
    SetColour(cr, ink, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    CentredText(cr, 32, 17, text, 10.5, true, ink, board, 0);
}

// The pictogram of a task kind, drawn into a 48 x 48 badge centred on (24, 24).
void Pictogram(cairo_t* cr, const std::string& kind) {
    const Rgb ink = Hex(0x2B2B2B);
    cairo_new_path(cr);
    if (kind == "Lodging") {
        cairo_move_to(cr, 13, 24);
        cairo_line_to(cr, 24, 13);
        cairo_line_to(cr, 35, 24);
        cairo_line_to(cr, 32, 24);
        cairo_line_to(cr, 32, 34);
        cairo_line_to(cr, 16, 34);
        cairo_line_to(cr, 16, 24);
        cairo_close_path(cr);
        SetColour(cr, Hex(0xF4E3C1));
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_rectangle(cr, 22, 27, 4, 7);
        SetColour(cr, Hex(0xB5574B));
        cairo_fill(cr);
    } else if (kind == "Recreation") {
        cairo_rectangle(cr, 22.5, 25, 3, 10);
        SetColour(cr, Hex(0x7A5230));
        cairo_fill(cr);
        cairo_arc(cr, 24, 21, 8.5, 0, 2 * kPi);
        SetColour(cr, Hex(0x4E9A3E));
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    } else if (kind == "Leisure") {
        cairo_move_to(cr, 24, 18);
        cairo_line_to(cr, 24, 35);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_arc(cr, 24, 23, 11, kPi, 2 * kPi);
        cairo_close_path(cr);
        SetColour(cr, Hex(0xF28C28));
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    } else if (kind == "Paint") {
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, Rad(35));
        RoundedRect(cr, -2, -2, 4, 13, 1.5);
        SetColour(cr, kWood);
        cairo_fill(cr);
        cairo_rectangle(cr, -5, -12, 10, 10);
        SetColour(cr, kPaintCoral);
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_arc(cr, 33, 33, 2.5, 0, 2 * kPi);
        SetColour(cr, kPaintCoral);
        cairo_fill(cr);
    } else if (kind == "Upgrade") {
        cairo_move_to(cr, 24, 11);
        cairo_line_to(cr, 35, 23);
        cairo_line_to(cr, 28.5, 23);
        cairo_line_to(cr, 28.5, 35);
        cairo_line_to(cr, 19.5, 35);
        cairo_line_to(cr, 19.5, 23);
        cairo_line_to(cr, 13, 23);
        cairo_close_path(cr);
        SetColour(cr, Hex(0xF2C12E));
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    } else if (kind == "Demolish") {
        cairo_move_to(cr, 14, 12);
        cairo_line_to(cr, 26, 24);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_arc(cr, 28, 27, 7, 0, 2 * kPi);
        SetColour(cr, Hex(0x455A64));
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_stroke(cr);
    } else if (kind == "Clean") {
        cairo_move_to(cr, 30, 11);
        cairo_line_to(cr, 22, 27);
        SetColour(cr, kWood);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        cairo_move_to(cr, 18, 25);
        cairo_line_to(cr, 26, 29);
        cairo_line_to(cr, 21, 37);
        cairo_line_to(cr, 12, 33);
        cairo_close_path(cr);
        SetColour(cr, kStraw);
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else if (kind == "Deliver") {
        cairo_rectangle(cr, 14, 17, 20, 16);
        SetColour(cr, kCardboard);
        cairo_fill_preserve(cr);
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_move_to(cr, 24, 17);
        cairo_line_to(cr, 24, 33);
        SetColour(cr, Hex(0xE8D5A8));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    } else { // Repair
        cairo_save(cr);
        cairo_translate(cr, 24, 24);
        cairo_rotate(cr, Rad(-45));
        cairo_rectangle(cr, -2, -4, 4, 16);
        SetColour(cr, kSteel);
        cairo_fill(cr);
        cairo_arc(cr, 0, -7, 6, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_rectangle(cr, -2, -14, 4, 7);
        SetColour(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

Rgb KindColour(const std::string& kind) {
    if (kind == "Lodging") return Hex(0x3E7CC4);
    if (kind == "Recreation") return Hex(0x3E9A4E);
    if (kind == "Leisure") return Hex(0xE07B24);
    if (kind == "Paint") return Hex(0xB0489A);
    if (kind == "Upgrade") return Hex(0xC79A1E);
    if (kind == "Demolish") return Hex(0xC0392B);
    if (kind == "Clean") return Hex(0x21928E);
    if (kind == "Deliver") return Hex(0x8D6E4A);
    return Hex(0x5B6B7C);
}

// The round badge of a planned task, scaled about its middle and faded.
void Badge(cairo_t* cr, const std::string& kind, double scale, double alpha) {
    cairo_push_group(cr);
    cairo_translate(cr, 24, 24);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -24, -24);
    cairo_new_path(cr);
    cairo_arc(cr, 25, 26, 20, 0, 2 * kPi);
    SetColour(cr, Hex(0x1E2A1A), 0.3);
    cairo_fill(cr);
    cairo_arc(cr, 24, 24, 20, 0, 2 * kPi);
    FillVertical(cr, 4, 44, Hex(0xFFFFFF), Hex(0xE9E4DA));
    SetColour(cr, KindColour(kind));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    Pictogram(cr, kind);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void CheckMark(cairo_t* cr, double scale) {
    cairo_translate(cr, 12, 12);
    cairo_scale(cr, scale, scale);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 10.5, 0, 2 * kPi);
    FillVertical(cr, -10, 10, Hex(0x66D17A), Hex(0x2E9E48));
    SetColour(cr, Hex(0x1E6B30));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, -5, 0.5);
    cairo_line_to(cr, -1.5, 4.5);
    cairo_line_to(cr, 5.5, -4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

constexpr const char* kPlannedKinds[] = {"Lodging",  "Recreation", "Leisure", "Paint", "Upgrade",
                                         "Demolish", "Clean",      "Deliver", "Repair"};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

} // namespace

void WriteCityMarkPictures(const std::string& outDirectory) {
    const std::string city = outDirectory + "/gfx/project/city/";
    for (const DemolishFrame& d :
         {MakeDemolishFrame("small", 1, 2, 80, false), MakeDemolishFrame("medium", 3, 3, 110, false),
          MakeDemolishFrame("big", 2, 2, 90, false), MakeDemolishFrame("green", 3, 3, 40, true),
          // The footprints the four pictures above leave uncovered, under their own names.
          MakeDemolishFrame("big_4x4", 4, 4, 120, false)}) {
        WritePicture(city + "demolish/" + d.name + ".png", d.width * kDemolishFrames, d.height_, [&](cairo_t* cr) {
            for (int frame = 0; frame < kDemolishFrames; ++frame) {
                cairo_save(cr);
                cairo_rectangle(cr, frame * d.width, 0, d.width, d.height_);
                cairo_clip(cr);
                cairo_translate(cr, frame * d.width, 0);
                DemolishPicture(cr, d, frame);
                cairo_restore(cr);
            }
        });
    }
    WritePicture(city + "marks/closed.png", kSignWidth, kSignHeight,
                 [](cairo_t* cr) { Sign(cr, "CLOSED", Hex(0xC62828), Hex(0xFFFFFF)); });
    WritePicture(city + "marks/for_rent.png", kSignWidth, kSignHeight,
                 [](cairo_t* cr) { Sign(cr, "FOR RENT", Hex(0xFDF5E6), Hex(0x1F5FA8)); });
    for (const char* kind : kPlannedKinds) {
        const std::string name = "marks/planned_" + Lower(kind);
        WritePicture(city + name + ".png", kBadgeSize, kBadgeSize, [&](cairo_t* cr) { Badge(cr, kind, 1, 1); });
        // Gone: the badge swells and fades away.
        WritePicture(city + name + "_gone.png", kBadgeSize * kGoneFrames, kBadgeSize, [&](cairo_t* cr) {
            for (int frame = 0; frame < kGoneFrames; ++frame) {
                const double t = static_cast<double>(frame + 1) / kGoneFrames;
                cairo_save(cr);
                cairo_rectangle(cr, frame * kBadgeSize, 0, kBadgeSize, kBadgeSize);
                cairo_clip(cr);
                cairo_translate(cr, frame * kBadgeSize, 0);
                Badge(cr, kind, 1 + 0.18 * t, 1 - t * 0.95);
                cairo_restore(cr);
            }
        });
    }
    WritePicture(city + "marks/check.png", kCheckSize * kCheckFrames, kCheckSize, [](cairo_t* cr) {
        for (int frame = 0; frame < kCheckFrames; ++frame) {
            cairo_save(cr);
            cairo_translate(cr, frame * kCheckSize, 0);
            CheckMark(cr, 0.88 + 0.12 * std::sin(kPi * frame / kCheckFrames));
            cairo_restore(cr);
        }
    });
    for (const PaintColour colour : kPaintColours) {
        const Rgb paint = PaintFor(colour, 1950);
        WriteButtonLooks(city + "colors/" + PaintColourName(colour), 36, 36, [paint](cairo_t* cr, ButtonLook look) {
            RoundFace(cr, 18, 18, 15.5, paint, look);
            // A drop of paint on the face.
            const double y = 18 + PressOffset(look);
            cairo_new_path(cr);
            cairo_move_to(cr, 18, y - 8);
            cairo_curve_to(cr, 23, y - 1, 23, y + 6, 18, y + 6);
            cairo_curve_to(cr, 13, y + 6, 13, y - 1, 18, y - 8);
            SetColour(cr, Hex(0xFFFFFF), 0.55);
            cairo_fill(cr);
        });
    }
}

} // namespace artgen
