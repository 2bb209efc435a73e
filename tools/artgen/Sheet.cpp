// Drawing the contact sheet: a sample town placed by anchors and cell corners, and a labelled grid of every picture.
#include "Sheet.h"

#include <algorithm>
#include <stdexcept>

#include "Buildings.h"
#include "Ground.h"
#include "Png.h"

namespace artgen {

namespace {

// The sheet has a fixed width; its height comes from the layout in WriteContactSheet.
constexpr int kSheetWidth = 2400;
constexpr int kMargin = 24;

// A linear search by name that returns the first match, or null. Callers skip missing names, so
// the sheet still draws when the content lacks an element.
const GroundElementDesc* FindGround(const Content& c, const std::string& name) {
    for (const GroundElementDesc& e : c.ground)
        if (e.name == name) return &e;
    return nullptr;
}

const BuildingDesc* FindBuilding(const Content& c, const std::string& name) {
    for (const BuildingDesc& b : c.buildings)
        if (b.name == name) return &b;
    return nullptr;
}

// The text's baseline sits at y, so callers place labels below the picture they name.
void Label(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.2, 0.24, 0.3);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// The sample town: 12 columns and 8 rows, drawn as the city view places
// things: every picture's anchor on the left vertex of its first cell.
struct Placed {
    // Holds the first cell and the footprint in cells; exactly one of ground and building is set
    // by put.
    int col, row, w, h;
    const GroundElementDesc* ground;
    const BuildingDesc* building;
};

constexpr int kTownCols = 12, kTownRows = 9;

// The town's screen height: 12 column steps down (ay each) plus 9 row steps up (by each), with 120
// pixels of headroom for tall pictures.
double TownHeight(const Grid& g) { return (kTownCols * g.ay + kTownRows * g.by) + 120; }

void DrawTown(cairo_t* cr, const Content& c, double ox, double oy) {
    const Grid& g = c.grid;
    // The left vertex of cell (col, row). Columns step by (ax, ay) and rows by (bx, -by), so a
    // higher row lies further up the screen.
    const auto corner = [&](double col, double row) {
        return Pt{ox + col * g.ax + row * g.bx, oy + col * g.ay - row * g.by};
    };
    // Rows 7 and 8 are sea and rows 5 and 6 sand. Row 4 is a street with crossings at columns 4
    // and 9, those two columns are street_j above it, and the rest is grass.
    const auto ground = [&](int col, int row) -> std::string {
        if (row >= 7) return "sea";
        if (row >= 5) return "sand";
        if (row == 4) return col == 4 || col == 9 ? "street_cross" : "street_i";
        if (col == 4 || col == 9) return "street_j";
        return "grass";
    };
    // Ground, back to front.
    for (int row = kTownRows - 1; row >= 0; --row)
        for (int col = 0; col < kTownCols; ++col) {
            // Ground names the content lacks leave that cell blank.
            const GroundElementDesc* e = FindGround(c, ground(col, row));
            if (!e) continue;
            const Pt p = corner(col, row);
            DrawGroundFrame(cr, g, *e, p.x, p.y, 0);
        }
    std::vector<Placed> items;
    // A name is looked up among buildings first, then ground elements, taking the footprint from
    // sizeX/sizeY or width/height. Names found in neither are dropped.
    const auto put = [&](const char* name, int col, int row) {
        if (const BuildingDesc* b = FindBuilding(c, name))
            items.push_back({col, row, b->sizeX, b->sizeY, nullptr, b});
        else if (const GroundElementDesc* e = FindGround(c, name))
            items.push_back({col, row, e->width, e->height, e, nullptr});
    };
    put("L_Hotel", 0, 0);
    put("L_Cottage", 5, 2);
    put("S_Cafe", 7, 2);
    put("R_Fountain", 5, 0);
    put("L_Cabin", 7, 0);
    put("S_IceCream", 10, 2);
    put("R_Playground", 10, 0);
    put("R_Beachchairs", 2, 5);
    put("R_Cabanas", 6, 5);
    put("palm", 4, 6);
    put("palm", 9, 6);
    put("hedge", 11, 2);
    put("hedge", 11, 3);
    // Painter's order: the key is the footprint centre's screen depth, (col + w/2)·ay − (row +
    // h/2)·by, so pictures lower on screen are drawn later and over those behind. stable_sort
    // keeps put order for equal keys.
    std::stable_sort(items.begin(), items.end(), [&](const Placed& a, const Placed& b) {
        const double ka = (a.col + a.w / 2.0) * g.ay - (a.row + a.h / 2.0) * g.by;
        const double kb = (b.col + b.w / 2.0) * g.ay - (b.row + b.h / 2.0) * g.by;
        return ka < kb;
    });
    for (const Placed& p : items) {
        const Pt at = corner(p.col, p.row);
        // A building is drawn as its last construction frame, the finished building.
        if (p.building)
            DrawBuildingFrame(cr, g, *p.building, at.x, at.y, BuildingPicture::Construction,
                              p.building->buildFrames - 1);
        else
            DrawGroundFrame(cr, g, *p.ground, at.x, at.y, 0);
    }
}

// Ground cells under a building on the sheet, so that it stands on something.
void Footing(cairo_t* cr, const Content& c, const BuildingDesc& b, double x, double y) {
    // Beach-only buildings stand on sand and the others on grass. The cells go from the back row
    // forward with the same column and row steps as the town. Nothing is drawn if that element is
    // missing.
    const GroundElementDesc* e = FindGround(c, b.beachOnly ? "sand" : "grass");
    if (!e) return;
    for (int row = b.sizeY - 1; row >= 0; --row)
        for (int col = 0; col < b.sizeX; ++col)
            DrawGroundFrame(cr, c.grid, *e, x + col * c.grid.ax + row * c.grid.bx,
                            y + col * c.grid.ay - row * c.grid.by, 0);
}

// One labelled picture on the sheet: its frame size, which building or ground element to draw, and
// the frame.
struct Item {
    std::string label;
    int width, height;
    const BuildingDesc* building;
    const GroundElementDesc* ground;
    int frame;
};

} // namespace

void WriteContactSheet(const Content& c, const std::string& path) {
    std::vector<Item> items;
    // Each building shows its finished frame, labelled as name (year, WxH).
    for (const BuildingDesc& b : c.buildings)
        items.push_back({b.name + " (" + std::to_string(b.year) + ", " + std::to_string(b.sizeX) + "x" +
                             std::to_string(b.sizeY) + ")",
                         FrameWidth(c.grid, b.anchorX, b.sizeX, b.sizeY), FrameHeight(c.grid, b.anchorY, b.sizeX), &b,
                         nullptr, b.buildFrames - 1});
    for (const GroundElementDesc& e : c.ground) {
        // DecadeBuildings ground elements show up to three frames: first, middle and last. With 7
        // frames that is 0, 3 and 6; with 2 frames, 0 and 1. Other elements show frame 0 only.
        const int frames = e.type == "DecadeBuildings" ? std::min(e.frames, 3) : 1;
        for (int f = 0; f < frames; ++f) {
            const int frame = frames == 1 ? 0 : f == 0 ? 0 : f == 1 ? e.frames / 2 : e.frames - 1;
            items.push_back({e.name + (frames > 1 ? " frame " + std::to_string(frame) : std::string()),
                             FrameWidth(c.grid, e.anchorX, e.width, e.height), FrameHeight(c.grid, e.anchorY, e.width),
                             nullptr, &e, frame});
        }
    }
    // Rows flow left to right.
    struct Slot {
        double x, y;
    };
    std::vector<Slot> slots;
    const double townTop = 70;
    double x = kMargin, y = townTop + TownHeight(c.grid) + 40, rowHeight = 0;
    for (const Item& it : items) {
        // A row wraps when the next picture would pass the right margin; the first picture of a
        // row is placed even if wider. Rows are 36 apart below their tallest picture to leave room
        // for the label at +18, and pictures sit 20 apart.
        if (x + it.width > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + 36;
            rowHeight = 0;
        }
        slots.push_back({x, y});
        x += it.width + 20;
        rowHeight = std::max(rowHeight, static_cast<double>(it.height));
    }
    // The bottom of the last row plus 50 pixels for its labels.
    const int height = static_cast<int>(y + rowHeight + 50);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make the sheet");
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.96, 0.95, 0.92);
    cairo_paint(cr);
    Label(cr, kMargin, 44, "Bayvane: generated pictures (tools/artgen)", 28, true);
    // The town's origin is the left vertex of cell (0, 0). Rows climb by `by` each, so the origin
    // sits 9 × by plus 120 of headroom below townTop.
    DrawTown(cr, c, kMargin + 40, townTop + 120 + kTownRows * c.grid.by);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const Slot& sl = slots[i];
        // A light backing 2 pixels larger than the frame shows each picture's extent.
        cairo_rectangle(cr, sl.x - 2, sl.y - 2, it.width + 4, it.height + 4);
        cairo_set_source_rgb(cr, 0.9, 0.89, 0.86);
        cairo_fill(cr);
        if (it.building) {
            // Adding the anchor to the slot's corner puts the frame's top-left at the slot, as the
            // frame size assumes.
            const double ax = sl.x + it.building->anchorX, ay = sl.y + it.building->anchorY;
            Footing(cr, c, *it.building, ax, ay);
            DrawBuildingFrame(cr, c.grid, *it.building, ax, ay, BuildingPicture::Construction, it.frame);
        } else {
            DrawGroundFrame(cr, c.grid, *it.ground, sl.x + it.ground->anchorX, sl.y + it.ground->anchorY, it.frame);
        }
        Label(cr, sl.x, sl.y + it.height + 18, it.label, 14, false);
    }
    cairo_destroy(cr);
    // WritePng creates the folders it needs and throws on failure.
    WritePng(path, s);
    cairo_surface_destroy(s);
}

} // namespace artgen
