// The story videos, each frame drawn with Cairo, converted to 4:2:0 YCbCr and encoded with libtheora into Ogg beside
// their music; and the story screen's banner and buttons.
#include "Story.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "StoryMusic.h"
#include "StorySound.h"
#include "Widgets.h"

namespace artgen {

namespace {

// The video frame; both sides must be even, because the chroma planes are half as wide and half as
// high.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// 15 frames a second for 180 frames, 12 seconds in all; kSeconds also sets the music's length.
constexpr int kFps = 15;
constexpr int kFrames = 12 * kFps;
constexpr double kSeconds = static_cast<double>(kFrames) / kFps;
// The serial numbers of the two Ogg streams in one file; they must differ so that a reader can
// tell the streams' pages apart.
constexpr int kPictureSerial = 0x5354;
constexpr int kSoundSerial = 0x5355;
constexpr float kSoundQuality = 0.2f;
// Sky above this y and sea below it; FillSky and Sea meet here.
constexpr double kHorizon = 300.0;
constexpr int kBannerWidth = 1024;
constexpr int kBannerHeight = 96;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 40;

// Smoothstep: 0 and 1 at the ends, with flat slopes there; Ease(0.25) = 0.0625 * 2.5 = 0.15625 and
// Ease(0.5) = 0.5. Input outside 0..1 is clamped, so Ease(t * 1.4) holds at 1 once t passes 1 /
// 1.4.
double Ease(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void FillSky(cairo_t* cr, Rgb top, Rgb bottom) {
    cairo_rectangle(cr, 0, 0, kWidth, kHorizon + 1);
    FillVertical(cr, 0, kHorizon, top, bottom);
    cairo_new_path(cr);
}

void Sun(cairo_t* cr, double x, double y, double r, Rgb colour, Rgb glow) {
    // The halo fades from 45 percent at 0.8 radii to nothing at 3 radii; it is painted before the
    // disc, which covers its middle.
    cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, r * 0.8, x, y, r * 3.0);
    cairo_pattern_add_color_stop_rgba(halo, 0, glow.r, glow.g, glow.b, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, glow.r, glow.g, glow.b, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, x, y, r * 3.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    SetColour(cr, colour);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Cloud(cairo_t* cr, double x, double y, double s, Rgb colour, double alpha) {
    // One path, filled once, so that the puffs' overlaps are no lighter than the rest.
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 14 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 18 * s, y - 8 * s, 18 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 40 * s, y, 14 * s, 0, 2 * M_PI);
    // The rectangle fills the gap under and between the puffs, giving the cloud a flat base from x
    // to x + 40 s.
    cairo_rectangle(cr, x, y - 2 * s, 40 * s, 16 * s);
    // With the winding rule every overlap of the circles and the rectangle counts as inside; the
    // rule stays set on the context for later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColour(cr, colour, alpha);
    cairo_fill(cr);
}

// The sea below the horizon, far to near, with rows of crests moving sideways.
void Sea(cairo_t* cr, int frame, Rgb far, Rgb near, Rgb crest) {
    cairo_rectangle(cr, 0, kHorizon, kWidth, kHeight - kHorizon);
    FillVertical(cr, kHorizon, kHeight, far, near);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int row = 0; row < 8; ++row) {
        // The rows spread out towards the viewer, quadratic in the row: rows 0 to 2 lie at y 310,
        // 319.2 and 334.8.
        const double y = kHorizon + 10 + row * row * 3.2 + row * 6;
        const double amplitude = 1.0 + row * 0.5;
        const double length = 40.0 + row * 12.0;
        // Nearer rows ripple faster and start at a different phase, so the rows do not move in
        // step.
        const double phase = frame * 0.18 * (1.0 + row * 0.15) + row * 1.7;
        cairo_set_line_width(cr, 1.0 + row * 0.35);
        SetColour(cr, crest, 0.25 + row * 0.04);
        // Each row is a line of crests, each one length long with gaps of the same length,
        // starting up to one length left of the screen. The start slides with the frame and wraps
        // every two lengths: row 0 (length 40) at frame 10 gives fmod(6, 80) = 6, so its crests
        // begin at x -34, 46, 126 and so on.
        for (double x0 = -length + std::fmod(row * 37.0 + frame * (0.6 + row * 0.1), length * 2.0); x0 < kWidth;
             x0 += length * 2.0) {
            cairo_move_to(cr, x0, y);
            // A polyline point every 4 px along one full sine period, so each crest rises and
            // falls once.
            for (double x = 0; x <= length; x += 4)
                cairo_line_to(cr, x0 + x, y + amplitude * std::sin(x / length * 2 * M_PI + phase));
            cairo_stroke(cr);
        }
    }
}

// The land on the right of the bay: a green slope with a sandy beach towards the water.
void Land(cairo_t* cr, Rgb grass, Rgb grassDark, Rgb sand) {
    // Sand first, then the grass over it with its edge further right, leaving a strip of sand: at
    // y 300 the sand starts at x 420 and the grass at x 446.
    cairo_move_to(cr, kWidth, 262);
    cairo_curve_to(cr, 560, 266, 470, 280, 420, 300);
    cairo_curve_to(cr, 360, 330, 320, 400, 300, kHeight);
    cairo_line_to(cr, kWidth, kHeight);
    cairo_close_path(cr);
    SetColour(cr, sand);
    cairo_fill(cr);
    cairo_move_to(cr, kWidth, 258);
    cairo_curve_to(cr, 570, 262, 490, 278, 446, 300);
    cairo_curve_to(cr, 396, 328, 370, 400, 360, kHeight);
    cairo_line_to(cr, kWidth, kHeight);
    cairo_close_path(cr);
    FillVertical(cr, 258, kHeight, grass, grassDark);
    cairo_new_path(cr);
}

void Jetty(cairo_t* cr, Rgb wood) {
    SetColour(cr, Mix(wood, Rgb{0, 0, 0}, 0.35));
    // Six posts at x 292 to 392, darker than the deck laid over them afterwards.
    for (double x = 292; x <= 392; x += 20) {
        cairo_rectangle(cr, x, 372, 4, 22);
        cairo_fill(cr);
    }
    SetColour(cr, wood);
    cairo_rectangle(cr, 286, 366, 116, 8);
    cairo_fill(cr);
}

// A house measured from its base: x is its middle and ground is the y its walls stand on.
struct House {
    double x;
    double ground;
    double width;
    double height;
    Rgb wall;
    Rgb roof;
    // The frame from which its windows are lit; negative: never.
    int lightFrom;
};

void DrawHouse(cairo_t* cr, const House& h, int frame, bool derelict) {
    const double left = h.x - h.width / 2;
    const double top = h.ground - h.height;
    SetColour(cr, h.wall);
    cairo_rectangle(cr, left, top, h.width, h.height);
    cairo_fill(cr);
    // The side in shade.
    SetColour(cr, Rgb{0, 0, 0}, 0.12);
    // The right 30 percent of the wall, darkened.
    cairo_rectangle(cr, left + h.width * 0.7, top, h.width * 0.3, h.height);
    cairo_fill(cr);
    SetColour(cr, h.roof);
    // A derelict roof sags: its left eave drops 3 px and its peak moves 4 px right.
    cairo_move_to(cr, left - 5, top + (derelict ? 3 : 0));
    cairo_line_to(cr, h.x + (derelict ? 4 : 0), top - h.height * 0.6);
    cairo_line_to(cr, left + h.width + 5, top);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Lit only from lightFrom on; a negative value keeps the windows dark in every frame.
    const bool lit = h.lightFrom >= 0 && frame >= h.lightFrom;
    const Rgb glass = lit ? Hex(0xFFE08A) : (derelict ? Hex(0x2E2E2E) : Hex(0x34495E));
    const double w = h.width * 0.2;
    // Two square windows, each a fifth of the width, at 15 and 62 percent across and 22 percent
    // down from the top.
    for (const double wx : {left + h.width * 0.15, left + h.width * 0.62}) {
        SetColour(cr, glass);
        cairo_rectangle(cr, wx, top + h.height * 0.22, w, w);
        cairo_fill(cr);
        if (derelict) {
            // Boarded up.
            SetColour(cr, Hex(0x8D6E63));
            cairo_set_line_width(cr, 2.0);
            cairo_move_to(cr, wx - 1, top + h.height * 0.22);
            cairo_line_to(cr, wx + w + 1, top + h.height * 0.22 + w);
            cairo_stroke(cr);
        }
    }
    SetColour(cr, derelict ? Hex(0x4E342E) : Mix(h.roof, Rgb{0, 0, 0}, 0.3));
    // The door: as wide as a window, centred, 45 percent of the wall high and standing on the
    // ground.
    cairo_rectangle(cr, h.x - w / 2, h.ground - h.height * 0.45, w, h.height * 0.45);
    cairo_fill(cr);
}

// Nora: a small figure with brown hair in a red dress, her suitcase beside her.
void Nora(cairo_t* cr, double x, double feet) {
    SetColour(cr, Hex(0xC0392B));
    cairo_move_to(cr, x - 5, feet - 4);
    cairo_line_to(cr, x + 5, feet - 4);
    cairo_line_to(cr, x + 3, feet - 17);
    cairo_line_to(cr, x - 3, feet - 17);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColour(cr, Hex(0xF5CBA7));
    cairo_rectangle(cr, x - 3, feet - 4, 2, 4);
    cairo_rectangle(cr, x + 1, feet - 4, 2, 4);
    cairo_fill(cr);
    cairo_arc(cr, x, feet - 21, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColour(cr, Hex(0x6D4C41));
    cairo_arc(cr, x, feet - 22, 4.5, M_PI, 2 * M_PI);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 7, feet - 7, 8, 6);
    cairo_fill(cr);
}

// A small steamer at (x, waterline), bobbing by `bob`, with Nora on the deck when `nora` is set.
void Steamer(cairo_t* cr, double x, double waterline, double bob, int frame, bool nora, bool smoke) {
    // Every part is placed relative to y, so the whole steamer bobs together.
    const double y = waterline + bob;
    if (smoke) {
        for (int i = 0; i < 4; ++i) {
            // Four puffs a quarter of a cycle apart, each aging from 0 to 1 every 12.5 frames
            // while it drifts left and up, grows from radius 5 to 14 and fades out. At frame 0
            // puff 2 has age 0.5: it sits at (x - 2, y - 76) with radius 9.5 and alpha 0.3.
            const double age = std::fmod(frame * 0.08 + i * 0.25, 1.0);
            SetColour(cr, Hex(0xECEFF1), 0.6 * (1.0 - age));
            cairo_arc(cr, x + 18 - age * 40, y - 58 - age * 36, 5 + age * 9, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    SetColour(cr, Hex(0x37474F));
    cairo_rectangle(cr, x + 12, y - 50, 10, 26);
    cairo_fill(cr);
    SetColour(cr, Hex(0xC0392B));
    cairo_rectangle(cr, x + 12, y - 50, 10, 6);
    cairo_fill(cr);
    SetColour(cr, Hex(0xFDFEFE));
    cairo_rectangle(cr, x - 30, y - 30, 52, 18);
    cairo_fill(cr);
    SetColour(cr, Hex(0x5DADE2));
    // Portholes at x - 21, x - 9, x + 3 and x + 15; the loop stops once wx reaches x + 18.
    for (double wx = x - 25; wx < x + 18; wx += 12) {
        cairo_arc(cr, wx + 4, y - 22, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // Nora is drawn before the hull, whose top edge covers the lowest 2 px of her legs.
    if (nora) Nora(cr, x + 34, y - 12);
    SetColour(cr, Hex(0x1B4F72));
    cairo_move_to(cr, x - 60, y - 14);
    cairo_line_to(cr, x + 60, y - 14);
    cairo_line_to(cr, x + 48, y + 4);
    cairo_line_to(cr, x - 52, y + 4);
    cairo_close_path(cr);
    cairo_fill(cr);
    SetColour(cr, Hex(0xFDFEFE));
    cairo_rectangle(cr, x - 58, y - 12, 116, 3);
    cairo_fill(cr);
    // The hull's reflection.
    SetColour(cr, Hex(0x1B4F72), 0.25);
    cairo_rectangle(cr, x - 50, y + 5, 98, 5);
    cairo_fill(cr);
}

// flap scales the height of the wing tips and bends: at 1 the wings rise and at -1 they droop, so
// a sine gives the wingbeat.
void Gull(cairo_t* cr, double x, double y, double flap) {
    SetColour(cr, Hex(0xFDFEFE));
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, x - 9, y - 3 * flap);
    cairo_curve_to(cr, x - 5, y - 6 * flap, x - 2, y - 3, x, y);
    cairo_curve_to(cr, x + 2, y - 3, x + 5, y - 6 * flap, x + 9, y - 3 * flap);
    cairo_stroke(cr);
}

void DrawIntroFrame(cairo_t* cr, int frame) {
    // t runs from 0 on the first frame to exactly 1 on the last.
    const double t = static_cast<double>(frame) / (kFrames - 1);
    // Dawn turns to day over the first 5/7 of the video and then holds.
    const double day = Ease(t * 1.4);
    FillSky(cr, Mix(Hex(0xF5B7A0), Hex(0x7FB3E0), day), Mix(Hex(0xFCE3C0), Hex(0xD6EAF8), day));
    // The sun rises from y 320, just under the horizon, to y 130, which it reaches once t * 1.2
    // passes 1.
    Sun(cr, 150, 320 - 190 * Ease(t * 1.2), 24, Mix(Hex(0xFFB347), Hex(0xFFF3C4), day), Hex(0xFFE0A3));
    Cloud(cr, 40 + frame * 0.35, 90, 1.3, Hex(0xFFFFFF), 0.8);
    Cloud(cr, 380 + frame * 0.2, 60, 0.9, Hex(0xFFFFFF), 0.7);
    Sea(cr, frame, Mix(Hex(0x5D8AA8), Hex(0x5DADE2), day), Hex(0x1F618D), Hex(0xFFFFFF));
    Land(cr, Hex(0x9CB86A), Hex(0x6E8B3D), Hex(0xE8D3A2));
    const House empty[] = {
        {480, 312, 44, 32, Hex(0x9E9E9E), Hex(0x6D4C41), -1},
        {560, 300, 50, 36, Hex(0xA1887F), Hex(0x5D4037), -1},
        {610, 340, 40, 30, Hex(0x8D8D8D), Hex(0x6D4C41), -1},
    };
    // Drawn derelict: sagging roofs, boarded windows and never lit.
    for (const House& h : empty) DrawHouse(cr, h, frame, true);
    Jetty(cr, Hex(0xA1887F));
    // The steamer comes in from the left and stops at the jetty.
    const double arrive = Ease(static_cast<double>(frame) / 140.0);
    // Its bow meets the jetty's end.
    const double x = -90 + (226 - -90) * arrive;
    // The smoke stops at frame 150, ten frames after the steamer comes to rest.
    Steamer(cr, x, 372, 1.5 * std::sin(frame * 0.35), frame, true, frame < 150);
    for (int i = 0; i < 3; ++i)
        Gull(cr, std::fmod(120.0 + i * 170 + frame * (1.6 + i * 0.3), kWidth + 40.0) - 20,
             150 + i * 28 + 6 * std::sin(frame * 0.1 + i), std::sin(frame * 0.5 + i * 2.0));
}

void DrawOutroFrame(cairo_t* cr, int frame) {
    const double t = static_cast<double>(frame) / (kFrames - 1);
    // Dusk spreads over the whole video, slower than the intro's day.
    const double dusk = Ease(t);
    FillSky(cr, Mix(Hex(0x5B6BA8), Hex(0x2C3E73), dusk), Mix(Hex(0xF8C471), Hex(0xF39C6B), dusk));
    for (int i = 0; i < 14; ++i) {
        // Star i fades in from t = 0.45 + 0.02 i over a third of t, so star 0 is fully bright at
        // about t 0.78; their places are fixed, scattered by fmod.
        const double alpha = std::clamp((t - 0.45 - i * 0.02) * 3.0, 0.0, 1.0);
        SetColour(cr, Hex(0xFFFFFF), alpha);
        cairo_arc(cr, std::fmod(37.0 + i * 97.0, kWidth), 20 + std::fmod(i * 53.0, 150.0), 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The sun sinks from y 250 to 320 and is below the horizon once dusk passes 5/7.
    Sun(cr, 200, 250 + 70 * dusk, 26, Mix(Hex(0xFFD27F), Hex(0xF0643C), dusk), Hex(0xFFB38A));
    Cloud(cr, 330 - frame * 0.2, 80, 1.2, Mix(Hex(0xFADBD8), Hex(0xC39BD3), dusk), 0.75);
    Sea(cr, frame, Mix(Hex(0xE59866), Hex(0x4A5A8C), dusk), Hex(0x1B2F5E), Hex(0xFFE0B2));
    Land(cr, Hex(0x7DAA5A), Hex(0x4E7A32), Hex(0xE8D3A2));
    // The rows are listed back to front by ground y, so nearer houses are drawn over farther ones;
    // the last number is the frame from which each one's windows are lit.
    const House town[] = {
        {470, 296, 40, 30, Hex(0xF5B7B1), Hex(0xC0392B), 40},  {520, 286, 46, 34, Hex(0x48C9B0), Hex(0x34495E), 70},
        {575, 282, 44, 40, Hex(0xF7DC6F), Hex(0xC0392B), 55},  {622, 290, 40, 32, Hex(0x5DADE2), Hex(0x6D4C41), 90},
        {445, 340, 44, 32, Hex(0xFF7F6E), Hex(0x34495E), 100}, {505, 330, 52, 38, Hex(0xFDFEFE), Hex(0xC0392B), 30},
        {565, 336, 46, 34, Hex(0xC39BD3), Hex(0x34495E), 115}, {618, 344, 40, 36, Hex(0xA9DFBF), Hex(0xC0392B), 80},
        {430, 400, 48, 36, Hex(0xF8C471), Hex(0x6D4C41), 125}, {500, 396, 54, 40, Hex(0x85C1E9), Hex(0xC0392B), 60},
        {570, 404, 48, 38, Hex(0xF5B7B1), Hex(0x34495E), 105}, {626, 410, 36, 34, Hex(0xFDFEFE), Hex(0x6D4C41), 135},
    };
    for (const House& h : town) DrawHouse(cr, h, frame, false);
    // Lanterns along the shore come on one after another.
    for (int i = 0; i < 6; ++i) {
        const double lx = 400 + i * 40;
        const double ly = 450 - i * 6;
        SetColour(cr, Hex(0x37474F));
        cairo_rectangle(cr, lx - 1, ly - 22, 2, 22);
        cairo_fill(cr);
        // Lantern i lights at frame 20 + 18 i, so the six come on between frames 20 and 110.
        if (frame >= 20 + i * 18) {
            cairo_pattern_t* glow = cairo_pattern_create_radial(lx, ly - 24, 1, lx, ly - 24, 14);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.88, 0.55, 0.9);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.88, 0.55, 0.0);
            cairo_set_source(cr, glow);
            cairo_arc(cr, lx, ly - 24, 14, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
        }
    }
    Jetty(cr, Hex(0x8D6E63));
    // The steamer lies moored at the jetty, without smoke and without Nora.
    Steamer(cr, 226, 372, 1.2 * std::sin(frame * 0.3), frame, false, false);
    // Nora on the jetty, looking at her town.
    Nora(cr, 372, 366);
    for (int i = 0; i < 2; ++i)
        Gull(cr, std::fmod(500.0 - i * 210 - frame * (1.2 + i * 0.4) + 2 * kWidth, kWidth + 40.0) - 20, 130 + i * 40,
             std::sin(frame * 0.45 + i));
}

// Narrows a sum that may fall out of range to a byte, e.g. 270 to 255 and -3 to 0.
std::uint8_t Clamp(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// BT.601 studio range, chroma averaged over each 2 x 2 block.
void ToYCbCr(cairo_surface_t* surface, std::vector<std::uint8_t>& y, std::vector<std::uint8_t>& blue,
             std::vector<std::uint8_t>& red) {
    // Flushing makes cairo finish any pending drawing before the raw bytes are read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // cairo's ARGB32 stores each pixel as a native-endian 32-bit word, so copying the four bytes
    // into one word and shifting picks out red, green and blue on any byte order. Alpha is
    // ignored: every frame is first painted opaque black, so premultiplication leaves the colours
    // unchanged.
    auto pixel = [&](int px, int py, int& r, int& g, int& b) {
        std::uint32_t argb = 0;
        std::copy_n(data + py * stride + px * 4, 4, reinterpret_cast<unsigned char*>(&argb));
        r = static_cast<int>((argb >> 16) & 0xFF);
        g = static_cast<int>((argb >> 8) & 0xFF);
        b = static_cast<int>(argb & 0xFF);
    };
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            int r = 0, g = 0, b = 0;
            pixel(px, py, r, g, b);
            // Studio-range luma: black gives 16, and white gives (220 * 255 + 128) >> 8 = 219,
            // plus 16 = 235.
            y[static_cast<std::size_t>(py * kWidth + px)] = Clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
    for (int py = 0; py < kHeight / 2; ++py)
        for (int px = 0; px < kWidth / 2; ++px) {
            int sr = 0, sg = 0, sb = 0;
            for (int k = 0; k < 4; ++k) {
                int r = 0, g = 0, b = 0;
                // k's low bit picks the column and its high bit the row within the 2 x 2 block.
                pixel(px * 2 + (k & 1), py * 2 + (k >> 1), r, g, b);
                sr += r;
                sg += g;
                sb += b;
            }
            // Integer averages, truncated.
            sr /= 4;
            sg /= 4;
            sb /= 4;
            const std::size_t at = static_cast<std::size_t>(py * (kWidth / 2) + px);
            // Grey has equal r, g and b, so the coefficients cancel and both chroma values are
            // 128; pure blue gives (112 * 255 + 128) >> 8 = 112, so Cb is 240.
            blue[at] = Clamp(((-38 * sr - 74 * sg + 112 * sb + 128) >> 8) + 128);
            red[at] = Clamp(((112 * sr - 94 * sg - 18 * sb + 128) >> 8) + 128);
        }
}

// The pictures as Theora, frame by frame; the pages of the data carry the time their last frame ends at.
StreamPages EncodePictures(const std::string& path, const std::function<void(cairo_t*, int)>& draw) {
    th_info info;
    th_info_init(&info);
    info.frame_width = kWidth;
    info.frame_height = kHeight;
    info.pic_width = kWidth;
    info.pic_height = kHeight;
    info.pic_x = 0;
    info.pic_y = 0;
    // The BT.601 colour space, matching the matrix ToYCbCr uses.
    info.colorspace = TH_CS_ITU_REC_470BG;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = kFps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    // Quality 36 on libtheora's 0 to 63 scale with no bitrate target, so the encoder works by
    // quality alone.
    info.quality = 36;
    info.target_bitrate = 0;
    // A granule shift of 6 leaves room for up to 63 frames after a keyframe, more than the
    // 30-frame interval set below.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The settings are cleared as soon as the encoder has been made, before the null check, so
    // they are released on both paths.
    th_info_clear(&info);
    if (encoder == nullptr) throw std::runtime_error("libtheora refused the story video's settings");
    // A keyframe every two seconds, so that a jump to a subtitle decodes little.
    int interval = 2 * kFps;
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));

    StreamPages pages;
    ogg_stream_state stream;
    ogg_stream_init(&stream, kPictureSerial);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    // Yields the info, comment and setup headers one packet per call, then returns 0.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        // The first header alone on the first page, as Ogg Theora asks.
        if (first)
            while (ogg_stream_flush(&stream, &page) > 0) AppendPage(pages.first, page);
        first = false;
    }
    while (ogg_stream_flush(&stream, &page) > 0) AppendPage(pages.headers, page);
    th_comment_clear(&comment);
    auto timed = [&](const ogg_page& p) {
        const ogg_int64_t granule = ogg_page_granulepos(&p);
        // A page on which no packet ends has granule position -1 and gets time -1 here.
        TimedPage t{granule < 0 ? -1.0 : th_granule_time(encoder, granule), {}};
        AppendPage(t.bytes, p);
        return t;
    };

    // The luma plane is 640 x 480 = 307200 bytes, and each chroma plane is a quarter of that.
    std::vector<std::uint8_t> y(static_cast<std::size_t>(kWidth * kHeight));
    std::vector<std::uint8_t> blue(y.size() / 4);
    std::vector<std::uint8_t> red(y.size() / 4);
    // One surface is reused for every frame.
    const SurfacePtr surface = NewPicture(kWidth, kHeight);
    for (int frame = 0; frame < kFrames; ++frame) {
        {
            // The context lives only in this block, so it is destroyed before ToYCbCr reads the
            // surface.
            const ContextPtr context = NewContext(surface.get());
            // SOURCE replaces whatever the last frame left with opaque black; OVER is then
            // restored so the frame draws normally.
            cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(context.get(), 0, 0, 0);
            cairo_paint(context.get());
            cairo_set_operator(context.get(), CAIRO_OPERATOR_OVER);
            draw(context.get(), frame);
        }
        ToYCbCr(surface.get(), y, blue, red);
        th_ycbcr_buffer buffer;
        // Each plane is given as width, height, stride and data; the rows are packed, so the
        // stride equals the width.
        buffer[0] = {kWidth, kHeight, kWidth, y.data()};
        buffer[1] = {kWidth / 2, kHeight / 2, kWidth / 2, blue.data()};
        buffer[2] = {kWidth / 2, kHeight / 2, kWidth / 2, red.data()};
        // On failure the encoder and the stream are released before throwing.
        if (th_encode_ycbcr_in(encoder, buffer) != 0) {
            th_encode_free(encoder);
            ogg_stream_clear(&stream);
            throw std::runtime_error("libtheora refused a frame of " + path);
        }
        // Set on the final frame only, telling the encoder that the stream ends there.
        const int last = frame == kFrames - 1 ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) > 0) pages.data.push_back(timed(page));
        }
    }
    while (ogg_stream_flush(&stream, &page) > 0) pages.data.push_back(timed(page));
    th_encode_free(encoder);
    ogg_stream_clear(&stream);
    FillPageTimes(pages.data);
    return pages;
}

// One Ogg file with the pictures and the sound: both beginning pages (the pictures' first), the rest of the
// headers, then the data pages of both streams in the order of their times. The same sources give the same bytes.
void WriteVideo(const std::string& path, const std::function<void(cairo_t*, int)>& draw, StoryCue cue) {
    // Encodes the pictures, then the cue's music for the same 12 seconds.
    const StreamPages pictures = EncodePictures(path, draw);
    const StreamPages sound = EncodeStorySound(MakeStoryCue(cue, kSeconds), kSoundSerial, kSoundQuality);

    std::vector<unsigned char> out;
    // Ogg wants every stream's beginning page before any other page, so both first pages go out
    // before either stream's other headers.
    for (const std::vector<unsigned char>* part : {&pictures.first, &sound.first, &pictures.headers, &sound.headers})
        out.insert(out.end(), part->begin(), part->end());
    std::vector<const TimedPage*> data;
    for (const TimedPage& page : pictures.data) data.push_back(&page);
    for (const TimedPage& page : sound.data) data.push_back(&page);
    // Stable: a picture page goes before a sound page of the same time, and each stream keeps its own order.
    std::stable_sort(data.begin(), data.end(),
                     [](const TimedPage* a, const TimedPage* b) { return a->time < b->time; });
    for (const TimedPage* page : data) out.insert(out.end(), page->bytes.begin(), page->bytes.end());

    const std::filesystem::path file(path);
    // Creates the videos folder if needed; trunc drops any earlier file at that path.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // The stream's state after the write shows whether opening or writing failed.
    if (!output) throw std::runtime_error("cannot write " + path);
}

// The band under the video that carries the subtitle and the buttons: deep water with a crest along its top.
void DrawBanner(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kBannerWidth, kBannerHeight);
    FillVertical(cr, 0, kBannerHeight, Hex(0x1B4F72), Hex(0x0B2233));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2.0);
    SetColour(cr, Hex(0xD6EAF8), 0.8);
    cairo_move_to(cr, 0, 3);
    // A crest along the top: a sine of amplitude 1.5 around y 3, with a period of 48 px.
    for (double x = 0; x <= kBannerWidth; x += 4) cairo_line_to(cr, x, 3 + 1.5 * std::sin(x / 24.0 * M_PI));
    cairo_stroke(cr);
    SetColour(cr, Hex(0xFFFFFF), 0.06);
    // Faint bubbles every 64 px from x 16, at 70 percent of the banner's height.
    for (double x = 16; x < kBannerWidth; x += 64) {
        cairo_arc(cr, x, kBannerHeight * 0.7, 18, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

} // namespace

void WriteStoryVideos(const std::string& outDirectory) {
    // Both videos use the same frame count, so both last 12 seconds; the intro gets the morning
    // music and the outro the evening music.
    WriteVideo(outDirectory + "/videos/story_intro.ogv", DrawIntroFrame, StoryCue::Morning);
    WriteVideo(outDirectory + "/videos/story_outro.ogv", DrawOutroFrame, StoryCue::Evening);
}

void WriteStoryPictures(const std::string& outDirectory) {
    const std::string base = outDirectory + "/gfx/project/story/";
    WritePicture(base + "banner.png", kBannerWidth, kBannerHeight, DrawBanner);
    // Each look of the orange story button, its face inset 2 px on every side with corners of
    // radius 8.
    WriteButtonLooks(base + "button", kButtonWidth, kButtonHeight, [](cairo_t* cr, ButtonLook look) {
        PlainFace(cr, 2, 2, kButtonWidth - 4, kButtonHeight - 4, 8, Hex(0xE67E22), look);
    });
}

} // namespace artgen
