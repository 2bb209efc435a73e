// The slide shows' pictures: the instructions' illustrations and the intro's slides, put together from the game's
// own pictures (read back from the output folder, so they are drawn after everything else).
#include "Slides.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "Widgets.h"

namespace artgen {

namespace {

// Half a turn in radians; cairo measures arcs in radians, so 2 * kPi is a full circle.
constexpr double kPi = 3.14159265358979323846;
// The intro slides' canvas; the logo slide fits the main menu's sky to exactly this size.
constexpr int kWorldWidth = 1024, kWorldHeight = 768;

// One of the game's pictures, read from the output folder; a strip of `frames` frames side by side.
class Picture {
public:
    // Throws when the PNG cannot be read, for instance when that picture has not been written yet,
    // which is why the slides are drawn after all the pictures they borrow. `frames` must be at
    // least one: the strip's width is divided by it and frame indices are clamped to 0 .. frames -
    // 1.
    Picture(const std::string& outDirectory, const std::string& locator, int frames = 1)
        : m_path(outDirectory + "/" + locator + ".png"), m_frames(frames) {
        // cairo reports a failed load through an error surface rather than a null pointer, so the
        // status is checked right after.
        m_surface.reset(cairo_image_surface_create_from_png(m_path.c_str()));
        if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot read " + m_path + " for the slides");
    }
    // The strip's width split evenly in floating point, e.g. a 1440 px strip of 6 frames gives 240
    // px per frame.
    double FrameWidth() const { return cairo_image_surface_get_width(m_surface.get()) / static_cast<double>(m_frames); }
    double Height() const { return cairo_image_surface_get_height(m_surface.get()); }

    // Frame `frame` scaled to fit w x h (never enlarged beyond `most`), centred on (cx, cy).
    void Draw(cairo_t* cr, double cx, double cy, double w, double h, int frame = 0, double most = 1.0,
              double alpha = 1.0) const {
        // The largest scale that fits both sides, capped at `most`: a 100 x 50 frame in a 160 x 80
        // box with most 2.0 gets min(1.6, 1.6, 2.0) = 1.6, so with the default cap of 1.0 a
        // picture is only ever shrunk.
        const double scale = std::min({w / FrameWidth(), h / Height(), most});
        cairo_save(cr);
        // Shifts by half the scaled frame so that its centre, not its corner, lands on (cx, cy).
        cairo_translate(cr, cx - FrameWidth() * scale / 2, cy - Height() * scale / 2);
        cairo_scale(cr, scale, scale);
        // Clipping to one frame's rectangle hides the strip's neighbouring frames once the source
        // is shifted.
        cairo_rectangle(cr, 0, 0, FrameWidth(), Height());
        cairo_clip(cr);
        // Shifting the whole strip left by whole frame widths brings the chosen frame under the
        // clip: frame 5 of a strip with 240 px frames moves it 1200 px. An index out of range
        // shows the first or the last frame.
        cairo_set_source_surface(cr, m_surface.get(), -FrameWidth() * std::clamp(frame, 0, m_frames - 1), 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Paints through the clip; an alpha below 1 gives the faded copies, as in the permits
        // illustration.
        cairo_paint_with_alpha(cr, alpha);
        // Undoes the translate, scale and clip, so the next drawing starts from the caller's
        // state.
        cairo_restore(cr);
    }

private:
    std::string m_path;
    int m_frames;
    SurfacePtr m_surface;
};

// [SECTION] The instructions' illustrations (480 x 300 each)

constexpr int kIllustrationWidth = 480, kIllustrationHeight = 300;

// The card every illustration lies on: sky above a strip of beach, a navy rim.
void Card(cairo_t* cr) {
    // The shadow: the card's rectangle moved 2 right and 4 down, painted first so that the card
    // covers all but its lower and right edges.
    RoundedRect(cr, 4, 6, kIllustrationWidth - 6, kIllustrationHeight - 8, 16);
    SetColour(cr, Hex(0x0B2A40), 0.35);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, kIllustrationWidth - 6, kIllustrationHeight - 8, 16);
    FillVertical(cr, 2, kIllustrationHeight - 8, Hex(0xEAF4FB), Hex(0xBFDDF0));
    SetColour(cr, Hex(0x0E3A57));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A bold arrow from a to b in the tutorial arrows' orange.
void Arrow(cairo_t* cr, Pt a, Pt b) {
    // The arrow is built along the x axis from a and then rotated; from (146, 150) to (262, 170)
    // the length is about 117.7, so the 12 px shaft ends near 99.7 and the 30 px wide head takes
    // the last 18.
    const double angle = std::atan2(b.y - a.y, b.x - a.x), length = std::hypot(b.x - a.x, b.y - a.y);
    cairo_save(cr);
    cairo_translate(cr, a.x, a.y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -6);
    cairo_line_to(cr, length - 18, -6);
    cairo_line_to(cr, length - 18, -15);
    cairo_line_to(cr, length, 0);
    cairo_line_to(cr, length - 18, 15);
    cairo_line_to(cr, length - 18, 6);
    cairo_line_to(cr, 0, 6);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xFF9800));
    // Preserving the outline lets the dark brown stroke trace the same shape that the orange
    // filled.
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x6D3A00));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A row of `count` ground tiles from the grass picture, a diamond of cells seen from above.
void Lawn(cairo_t* cr, const Picture& grass, double leftX, double leftY, int cells) {
    // Tile (u, v) is centred 32 px further right per step of u or v, 16 px lower per u and 16 px
    // higher per v; at (200, 200) with 4 cells the centres run from x 232 to 424 and y 152 to 248.
    // v counts down, so within each u every tile drawn lies lower than the last and overlaps it.
    for (int u = 0; u < cells; ++u)
        for (int v = cells - 1; v >= 0; --v) grass.Draw(cr, leftX + 32 * (u + v) + 32, leftY + 16 * (u - v), 64, 32);
}

void GoalsAndCalendar(cairo_t* cr, const std::string& out) {
    const Picture todo(out, "gfx/project/hud/todo_panel"), open(out, "gfx/project/hud/check_open"),
        done(out, "gfx/project/hud/check_done"), goal(out, "gfx/project/hud/goal"),
        calendar(out, "gfx/project/hud/calendar"), year(out, "gfx/project/buildmenu/year_1920"),
        money(out, "gfx/project/hud/money"), guests(out, "gfx/project/hud/guests"),
        star(out, "gfx/project/hud/attractivity"), income(out, "gfx/project/hud/income");
    todo.Draw(cr, 150, 150, 248, 240);
    // The first two goals show as ticked and the other two as still open; marks and goal icons are
    // paired by index.
    const Picture* marks[] = {&done, &done, &open, &open};
    const Picture* goals[] = {&money, &guests, &star, &income};
    for (int i = 0; i < 4; ++i) {
        // Rows 40 px apart from y 96: 96, 136, 176 and 216, each with its mark, its goal icon and
        // a pale bar standing for its text.
        const double y = 96 + i * 40;
        marks[i]->Draw(cr, 60, y, 18, 18, 0, 1.2);
        goals[i]->Draw(cr, 92, y, 24, 24);
        // Each bar is 18 px shorter than the one above: 150, 132, 114 and 96 px wide.
        RoundedRect(cr, 112, y - 5, 150 - i * 18, 10, 5);
        SetColour(cr, Hex(0xFFFFFF), 0.55);
        cairo_fill(cr);
    }
    goal.Draw(cr, 60, 58, 14, 14, 0, 1.4);
    // The calendar may grow to 2.6 times its size to fill 120 x 120; the ring below shares its
    // centre (370, 100).
    calendar.Draw(cr, 370, 100, 120, 120, 0, 2.6);
    year.Draw(cr, 370, 200, 160, 80, 0, 2.0);
    // The year running out: a ring of days, three quarters gone.
    cairo_new_path(cr);
    // cairo angles run clockwise on screen, so the arc from -pi/2 (the top) to pi (the left)
    // covers 270 degrees.
    cairo_arc(cr, 370, 100, 62, -kPi / 2, kPi);
    SetColour(cr, Hex(0xE64A19), 0.8);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void BuildingAndPlacing(cairo_t* cr, const std::string& out) {
    const Picture grass(out, "project/Ground/grass"), choice(out, "project/BuildingChoice/L_Cabin_s"),
        cabin(out, "gfx/project/game/popup_selected/buildings/L_Cabin_yellow"),
        click(out, "gfx/project/tutor/arrows/click_south");
    // A 4 x 4 diamond of grass with its left corner at (200, 200), drawn first so that the cabin
    // stands on it.
    Lawn(cr, grass, 200, 200, 4);
    cabin.Draw(cr, 330, 160, 170, 130);
    choice.Draw(cr, 86, 150, 112, 84);
    // From the building choice on the left to the placed cabin on the lawn.
    Arrow(cr, {146, 150}, {262, 170});
    click.Draw(cr, 86, 236, 64, 64);
}

void ColoursAndServices(cairo_t* cr, const std::string& out) {
    static const char* const kColours[] = {"purple", "red", "yellow", "green", "blue"};
    for (int i = 0; i < 5; ++i) {
        // Each colour's house and button are read from disk in every pass; the two names differ
        // only in folder and in the _s suffix.
        const Picture house(out, std::string("gfx/project/game/popup_selected/buildings/L_Cabin_") + kColours[i]);
        const Picture button(out, std::string("gfx/project/city/colors/") + kColours[i] + "_s");
        // Columns 91 px apart from x 58 to 422, centred on the 480 px card (58 + 422 = 480).
        house.Draw(cr, 58 + i * 91, 100, 100, 80);
        button.Draw(cr, 58 + i * 91, 160, 36, 36);
    }
    static const char* const kServices[] = {"clean", "deliver", "repair"};
    for (int i = 0; i < 3; ++i) {
        const Picture badge(out, std::string("gfx/project/city/marks/planned_") + kServices[i]);
        // Three badges at x 150, 240 and 330, centred on the card's middle.
        badge.Draw(cr, 150 + i * 90, 236, 56, 56, 0, 1.2);
    }
}

void UpgradesAndDemolition(cairo_t* cr, const std::string& out) {
    const Picture cabin(out, "gfx/project/game/popup_selected/buildings/L_Cabin_blue"),
        cottage(out, "gfx/project/game/popup_selected/buildings/L_Cottage_blue"),
        upgrade(out, "gfx/project/popups/change/btn_upgrade_s"),
        demolish(out, "gfx/project/popups/change/btn_demolish_s"), dust(out, "gfx/project/city/demolish/big", 8);
    cabin.Draw(cr, 80, 100, 130, 100);
    Arrow(cr, {140, 100}, {200, 100});
    cottage.Draw(cr, 270, 96, 150, 120);
    upgrade.Draw(cr, 170, 176, 140, 40);
    demolish.Draw(cr, 170, 236, 104, 40);
    dust.Draw(cr, 390, 210, 150, 130, 4);
}

// The permits, and the task strip as the game shows it: tasks waiting in their wells, a blocked one (an overdue
// service, red with its warning stripe) and the cross that cancels a task, at the top right of its button.
void Permits(cairo_t* cr, const std::string& out) {
    const Picture permit(out, "gfx/project/hud/permits"), lodging(out, "gfx/project/hud/task_lodging_s"),
        leisure(out, "gfx/project/hud/task_leisure_s"), demolish(out, "gfx/project/hud/task_demolish_s"),
        blocked(out, "gfx/project/hud/task_clean_blocked_s"), cancel(out, "gfx/project/hud/task_cancel_s"),
        tray(out, "gfx/project/hud/task_tray");
    // Three permits at x 150, 210 and 270, each allowed to grow up to 2.3 times to fill 56 x 56.
    for (int i = 0; i < 3; ++i) permit.Draw(cr, 150 + i * 60, 80, 56, 56, 0, 2.3);
    tray.Draw(cr, 240, 200, 372, 56);
    // The task buttons sit 72 px apart on the tray's centre line, at x 96, 168, 240 and 312.
    lodging.Draw(cr, 240 - 144, 200, 64, 44);
    leisure.Draw(cr, 240 - 72, 200, 64, 44);
    demolish.Draw(cr, 240, 200, 64, 44);
    blocked.Draw(cr, 240 + 72, 200, 64, 44);
    // The cancel cross lands at (125, 181): the first button spans x 64 to 128 and y 178 to 222,
    // so the cross's centre is 3 px in from that button's top right corner.
    cancel.Draw(cr, 240 - 144 + 32 - 3, 200 - 22 + 3, 18, 18);
    Arrow(cr, {250, 172}, {330, 110});
    // The same permit at 60 percent opacity, where the arrow from the tray ends.
    permit.Draw(cr, 360, 90, 56, 56, 0, 2.3, 0.6);
}

// A hurricane: a funnel of swirling grey bands over a dark foot.
void Hurricane(cairo_t* cr, double cx, double bottom, double height) {
    for (int i = 0; i < 9; ++i) {
        const double t = i / 8.0;
        // t runs from 0 to 1, foot to top, over nine bands; the radius grows from 10 at the foot
        // to 68 at the top, and the centre sways by up to 8 px with sin(5t).
        const double y = bottom - t * height, r = 10 + 50 * t * t + 8 * t;
        cairo_save(cr);
        cairo_translate(cr, cx + std::sin(t * 5) * 8, y);
        // Squashing y turns each circle into a flat ellipse; the path keeps that shape after the
        // restore, so the stroke's width is drawn unsquashed.
        cairo_scale(cr, 1.0, 0.32);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
        cairo_restore(cr);
        // The bands lighten upwards, each channel 0.3 brighter at the top than at the foot; they
        // are painted foot first, so the wider bands above overlap the ones below.
        cairo_set_source_rgba(cr, 0.45 + 0.3 * t, 0.5 + 0.3 * t, 0.58 + 0.3 * t, 0.75);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.25, 0.28, 0.34, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void LandmarksAndHurricanes(cairo_t* cr, const std::string& out) {
    const Picture lighthouse(out, "project/DecadeBuildings/DecadeSite1920", 6),
        order(out, "gfx/project/city/landmark/order_s"), ruin(out, "gfx/project/city/ruins/big", 6);
    // Frame 5, the last of the landmark's six.
    lighthouse.Draw(cr, 130, 150, 230, 270, 5);
    order.Draw(cr, 200, 226, 64, 64);
    // The ruins' first frame; the hurricane is drawn over it afterwards.
    ruin.Draw(cr, 360, 230, 180, 110, 0);
    Hurricane(cr, 370, 200, 150);
}

void DemolishMode(cairo_t* cr, const std::string& out) {
    const Picture watch(out, "gfx/project/demolish/stopwatch"), light(out, "gfx/project/demolish/light", 6),
        nora(out, "gfx/project/tutor/nora_demolish"), dust(out, "gfx/project/city/demolish/medium", 8);
    watch.Draw(cr, 150, 110, 240, 160);
    light.Draw(cr, 150, 226, 48, 48, 2);
    dust.Draw(cr, 340, 170, 200, 200, 5);
    nora.Draw(cr, 400, 236, 100, 100);
}

// Pairs a file name with the function that draws on the card; the name is also what
// IllustrationNames returns.
struct Illustration {
    const char* name;
    void (*draw)(cairo_t*, const std::string&);
};

// The table's order is the page order: IllustrationNames and WriteSlidePictures both walk it, so
// the names they give always match the files written.
const Illustration kIllustrations[] = {
    {"goals", GoalsAndCalendar},
    {"building", BuildingAndPlacing},
    {"colours", ColoursAndServices},
    {"upgrades", UpgradesAndDemolition},
    {"permits", Permits},
    {"landmarks", LandmarksAndHurricanes},
    {"demolish", DemolishMode},
};

// [SECTION] The intro's slides (1024 x 768 each)

// The team's mark: a wave on a round badge over the bay's colours.
void TeamSlide(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kWorldWidth, kWorldHeight);
    FillVertical(cr, 0, kWorldHeight, Hex(0x1B4F72), Hex(0x0E2F45));
    const double cx = kWorldWidth / 2.0, cy = 330, r = 150;
    cairo_new_path(cr);
    // The badge's shadow, 4 px right and 6 px down, painted first so that the badge covers most of
    // it.
    cairo_arc(cr, cx + 4, cy + 6, r, 0, 2 * kPi);
    SetColour(cr, Hex(0x061A28), 0.5);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    FillVertical(cr, cy - r, cy + r, Hex(0xFFE7A8), Hex(0xF4B860));
    cairo_save(cr);
    // The clip keeps the sea inside the badge; the save before it lets the later restore lift the
    // clip before the rim is drawn.
    cairo_clip(cr);
    // Sea and a curling wave.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, cy + 30);
    cairo_curve_to(cr, cx - 60, cy - 10, cx - 10, cy + 70, cx + 50, cy + 10);
    cairo_curve_to(cr, cx + 80, cy - 20, cx + 40, cy - 70, cx + 5, cy - 40);
    cairo_curve_to(cr, cx + 60, cy - 110, cx + 150, cy - 40, cx + r, cy + 20);
    cairo_line_to(cr, cx + r, cy + r);
    cairo_line_to(cr, cx - r, cy + r);
    cairo_close_path(cr);
    FillVertical(cr, cy - 100, cy + r, Hex(0x3FA7D6), Hex(0x1B4F72));
    SetColour(cr, Hex(0xFFFFFF), 0.9);
    cairo_set_line_width(cr, 6);
    // Only the parts of the outline inside the disc show, so the white line reads as the wave's
    // foam.
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The rim is stroked after the restore, unclipped, so its full 8 px width covers the disc's
    // edge and the sea's cut ends.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    CentredText(cr, cx, 560, "Bayvane Team", 56, true, Hex(0xFFFFFF), Hex(0x061A28), 0.6);
}

// The game's logo in the main menu's sky, Nora beside it.
void LogoSlide(cairo_t* cr, const std::string& out) {
    const Picture sky(out, "gfx/project/mainmenu/sky"), logo(out, "gfx/project/mainmenu/logo"),
        nora(out, "gfx/project/mainmenu/nora");
    // The sky is fitted to the whole slide but, with the default cap of 1.0, never enlarged; a
    // smaller sky stays centred at its own size.
    sky.Draw(cr, kWorldWidth / 2.0, kWorldHeight / 2.0, kWorldWidth, kWorldHeight);
    logo.Draw(cr, 420, 250, 600, 190, 0, 1.25);
    nora.Draw(cr, 820, 470, 260, 520);
}

// The bay's landmarks of eight decades side by side on the beach.
void LandmarksSlide(cairo_t* cr, const std::string& out) {
    // Fills one full-width stripe from y0 to y1 with a vertical gradient and clears the path, so
    // that the next stripe starts fresh.
    const auto band = [cr](double y0, double y1, Rgb top, Rgb bottom) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, y0, kWorldWidth, y1 - y0);
        FillVertical(cr, y0, y1, top, bottom);
        cairo_new_path(cr);
    };
    // Sky down to y 300, sea to 400, a flat 20 px strip of surf, then sand to the bottom.
    band(0, 300, Hex(0x8FC9EC), Hex(0xFCE7C2));
    band(300, 400, Hex(0x3FA7D6), Hex(0x2E86C1));
    band(400, 420, Hex(0xD6EAF8), Hex(0xD6EAF8));
    band(420, kWorldHeight, Hex(0xE8D29A), Hex(0xD9BE7C));
    for (int i = 0; i < 8; ++i) {
        const Picture site(out, "project/DecadeBuildings/DecadeSite" + std::to_string(1920 + 10 * i), 6);
        // The 1920s to 1950s stand in a back row at y 380 and x 130, 385, 640 and 895; the 1960s
        // to 1990s stand in a front row at y 600 and x 240, 440, 640 and 840, drawn later so that
        // they overlap the row behind.
        const double x = i < 4 ? 130 + i * 255 : 240 + (i - 4) * 200, y = i < 4 ? 380 : 600;
        // Frame 5, the last of each landmark's six.
        site.Draw(cr, x, y, 240, 280, 5);
    }
}

} // namespace

std::vector<std::string> IllustrationNames() {
    std::vector<std::string> names;
    // The table's names in page order, without the instructions_ prefix or the extension.
    for (const Illustration& i : kIllustrations) names.push_back(i.name);
    return names;
}

void WriteSlidePictures(const std::string& outDirectory) {
    const std::string dir = outDirectory + "/gfx/framework/slides/";
    // Each illustration is the card first and then its own drawing on top, written as
    // instructions_<name>.png.
    for (const Illustration& i : kIllustrations)
        WritePicture(dir + "instructions_" + i.name + ".png", kIllustrationWidth, kIllustrationHeight,
                     [&](cairo_t* cr) {
                         Card(cr);
                         // The drawing is given the output folder so that it can read the pictures
                         // it borrows.
                         i.draw(cr, outDirectory);
                     });
    // The team slide draws everything itself and reads no pictures.
    WritePicture(dir + "intro1.png", kWorldWidth, kWorldHeight, TeamSlide);
    WritePicture(dir + "intro2.png", kWorldWidth, kWorldHeight, [&](cairo_t* cr) { LogoSlide(cr, outDirectory); });
    WritePicture(dir + "intro3.png", kWorldWidth, kWorldHeight, [&](cairo_t* cr) { LandmarksSlide(cr, outDirectory); });
}

} // namespace artgen
