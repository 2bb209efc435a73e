// Writing a ground map of any size, and drawing it through the map drawer on a renderer that keeps nothing per draw.
#include "game/cityview/testing/MapDrawingRig.h"

#include <array>
#include <cstddef>
#include <vector>

#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/FrameworkSingleton.h"
#include "core/LoadProgress.h"
#include "core/ResourceLoader.h"
#include "core/SettingsNode.h"
#include "core/XmlFactory.h"
#include "display/context/RendererFactory.h"
#include "display/render/PrimitiveRendererEvents.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/QuietContextServices.h"
#include "display/testing/QuietRecordingRenderer.h"
#include "display/window/Window.h"
#include "model/map/GroundElementFactory.h"
#include "screens/core/Screen.h"

namespace CityCore::test {

namespace {

// The same ground types as the small map fixture, without plants and decade buildings; "sea" has
// two frames and "avenue" is anchored 80 pixels down so it rises above its cell.
constexpr const char* kRigGroundElementsXml = R"(<ground_elements><Types>
    <Land><Elements><grass><Source>pics/grass.png</Source><AnchorY>16</AnchorY></grass></Elements></Land>
    <Beach><Elements><sand><Source>pics/sand.png</Source><AnchorY>16</AnchorY></sand></Elements></Beach>
    <Water><Elements><sea><Source>pics/sea.png</Source><AnchorY>16</AnchorY><Frames>2</Frames></sea></Elements></Water>
    <Street><Elements>
        <road><Source>pics/road.png</Source><AnchorY>16</AnchorY></road>
        <avenue><Source>pics/avenue.png</Source><AnchorY>80</AnchorY></avenue>
    </Elements></Street>
</Types></ground_elements>)";

// One picture file per ground element; `name` must match both the element and its
// "pics/<name>.png" Source.
struct Picture {
    const char* name;
    int width;
    int height;
};

// Every picture WriteGroundMapData writes, with the sizes it writes them at; adding an element to
// kRigGroundElementsXml needs an entry here too.
constexpr std::array<Picture, 5> kPictures = {{
    {"grass", 64, 32},
    {"sand", 64, 32},
    {"sea", 128, 32},
    {"road", 64, 32},
    {"avenue", 64, 96},
}};

// Map files count cells from 1.
const char* ElementAt(int column, int row) {
    // Cells are counted from 1, so rows 3, 11, 19, … are streets, with "avenue" on columns 5, 10,
    // 15, …. Elsewhere, for example, column 1, row 1 gives (0 + 0) % 3 = 0, grass; column 4, row 1
    // gives 1, sand; column 8, row 4 gives (2 + 1) % 3 = 0, grass again. Because counting starts
    // at 1, the first block is only 3 cells wide.
    if (row % 8 == 3) return column % 5 == 0 ? "avenue" : "road";
    static constexpr std::array<const char*, 3> kBlocks = {"grass", "sand", "sea"};
    return kBlocks[static_cast<std::size_t>((column / 4 + row / 4) % 3)];
}

// Each step in a column or a row moves 32 pixels across, so the diamond spans 32 × (columns +
// rows): 64 × 64 cells give 4096 × 1056.
int MapWidth(int columns, int rows) { return 32 * (columns + rows); }
// The top corner of the diamond lies just below the map's top; the scroller
// keeps the view inside this height.
int MapHeight(int rows) { return 16 * rows + 32; }

} // namespace

// A screen that shows the world through the scroller's projection, as the city screen does.
class MapRigScreen : public vux::Screen {
public:
    explicit MapRigScreen(vux::GameContext& context) : Screen(context) {}
    // Until the constructor assigns the scroller's projection, the screen falls back to the base
    // screen's projection.
    vux::WorldProjection* GetWorldProjection() override {
        return Projection != nullptr ? Projection : Screen::GetWorldProjection();
    }
    // Reload and Update do nothing because the rig drives the scroller and the map drawer itself.
    void Reload(vux::LoadProgress /*progress*/) override {}
    void Update() override {}

    // The scroller's; the context's until it is set.
    vux::WorldProjection* Projection = nullptr;
};

// Takes the quads like a device would and counts them; allocates nothing per draw.
std::string MakeGroundMapXml(int columns, int rows) {
    // The map's size comes from MapWidth and MapHeight so that it agrees with the world rectangle
    // Update tours.
    std::string xml = "<GroundMap><Traits><MapWidth>" + std::to_string(MapWidth(columns, rows)) +
                      "</MapWidth><MapHeight>" + std::to_string(MapHeight(rows)) +
                      "</MapHeight><GridPointAX>32</GridPointAX><GridPointAY>16</GridPointAY>"
                      "<GridPointBX>32</GridPointBX><GridPointBY>16</GridPointBY></Traits><Tiles>\n";
    // One tile per cell, in row-major order with 1-based coordinates; 64 × 64 cells make 4096 Tile
    // elements.
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            xml += "<Tile><Source>";
            xml += ElementAt(column, row);
            xml += "</Source><X>" + std::to_string(column) + "</X><Y>" + std::to_string(row) + "</Y></Tile>\n";
        }
    }
    xml += "</Tiles></GroundMap>";
    return xml;
}

// The loader file points the data directory at /data; framework.xml and project.xml are empty
// elements, so only the ground files carry content.
void WriteGroundMapData(const bayvane::test::TempFolder& program, int columns, int rows) {
    program.Write("Bayvane.ResourceLoader.xml",
                  "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
    program.Write("data/xml/framework.xml", "<framework/>");
    program.Write("data/xml/project.xml", "<project/>");
    program.Write("data/xml/ground_elements.xml", kRigGroundElementsXml);
    program.Write("data/xml/ground_map.xml", MakeGroundMapXml(columns, rows));
    for (const Picture& picture : kPictures) {
        program.Write(
            std::string("data/Resources/pics/") + picture.name + ".png",
            vux::test::EncodePng(*vux::test::MakePatternImage(picture.width, picture.height, vux::PixelRGBA)));
    }
}

// The data is written before the module path is overridden and the singletons are reset, so that
// the loader and the element list read this rig's folder.
MapDrawingRig::MapDrawingRig(const MapDrawingRigOptions& options) : m_options(options) {
    WriteGroundMapData(m_program, options.Columns, options.Rows);
    vux::OverrideModulePath(m_program.Wide("Bayvane"));
    ResetSingletons();

    // A fake desktop with three modes; the window is switched to the options' size once the
    // context exists.
    m_system.AddDisplay(
        L"Main", vux::test::Setting(1280, 1024, 32),
        {vux::test::Setting(800, 600, 32), vux::test::Setting(1024, 768, 32), vux::test::Setting(1280, 1024, 32)});
    // `make` keeps a raw pointer for counting and hands ownership to the caller. m_renderer is
    // only set once the factory calls it, which the constructor relies on happening while the
    // context is built.
    const auto make = [this](vux::Window* window) {
        auto* renderer = new vux::test::QuietRecordingRenderer(window);
        m_renderer = renderer;
        return vux::RefCounterPtr<vux::Renderer>(renderer);
    };
    // The constructor is set for both back ends, so the recording renderer is made whichever one
    // the context picks.
    vux::RendererFactory::Instance().SetConstructor(vux::RendererBackEndOpenGL, make);
    vux::RendererFactory::Instance().SetConstructor(vux::RendererBackEndDirect3D8, make);

    vux::GameContextServices services = vux::test::QuietContextServices(m_desktop, m_sound.Get());
    services.DataFolder = L"/data/Bayvane";
    vux::RefCounterPtr<vux::XmlNode> framework;
    vux::XmlFactory::LoadFromFile(m_program.Wide("data/xml/framework.xml"), framework);
    // Settings are built from the empty framework.xml, so the context runs on its defaults plus
    // the quiet services.
    const vux::RefCounterPtr<vux::SettingsNode> settings(new vux::SettingsNode(nullptr, {framework}));
    m_game = new vux::GameContext(*settings, services);
    m_game->GetWindow().SetMode(vux::VideoMode{options.WindowWidth, options.WindowHeight, 32}, false);

    m_screen = new MapRigScreen(*m_game);
    vux::RefCounterPtr<vux::XmlNode> mapXml;
    vux::XmlFactory::LoadFromFile(m_program.Wide("data/xml/ground_map.xml"), mapXml);
    m_map = new GroundMap(*mapXml);
    // The drawing context takes the screen for its projection and the map's grid for cell
    // positions, so the screen and the map must exist first.
    m_context = new MapDrawingContext(m_screen.Get(), &m_map->GetGrid());
    m_mapDrawer = new MapDrawer(m_context.Get());
    // The controller fills the map drawer with decade 1's tiles.
    m_controller =
        new GroundTileDrawerController(m_map->GetDecadeView(1).Get(), m_mapDrawer.Get(), vux::LoadProgress());
    m_scroller = new GroundScroller(m_map.Get(), m_screen.Get(), true);
    // From here on, the screen's projection is the scroller's, so scrolling moves what the map
    // drawer sees.
    m_screen->Projection = m_scroller->GetProjection();
    // Each Update advances the screen's clock by FrameStep, 1/60 s by default.
    m_clock = std::make_unique<vux::test::ClockDriver>(m_screen->GetClock(), options.FrameStep);
}

// The clock driver is dropped first and the context last, after everything built on it; clearing
// the factory constructors stops later contexts from calling a lambda that captures this destroyed
// rig.
MapDrawingRig::~MapDrawingRig() {
    m_clock.reset();
    m_scroller = nullptr;
    m_controller = nullptr;
    m_mapDrawer = nullptr;
    m_context = nullptr;
    m_map = nullptr;
    m_screen = nullptr;
    m_game = nullptr;
    vux::RendererFactory::Instance().SetConstructor(vux::RendererBackEndOpenGL, {});
    vux::RendererFactory::Instance().SetConstructor(vux::RendererBackEndDirect3D8, {});
    ResetSingletons();
    vux::OverrideModulePath(L"");
    vux::FileSystem::Instance().SetCaseInsensitiveRoot(L"");
}

void MapDrawingRig::ResetSingletons() {
    // The loader and the element list read the data folder of this rig afresh.
    vux::impl::UnregisterSingleton(vux::SingletonHolderT<vux::ResourceLoader>::Holder());
    // The ground element list is dropped too, so the next rig or test does not keep elements
    // loaded from this folder.
    vux::impl::UnregisterSingleton(vux::SingletonHolderT<GroundElementFactory>::Holder());
}

void MapDrawingRig::Update() {
    m_clock->Step();
    // A new tour point is chosen only once the previous slow glide has ended.
    if (!m_scroller->IsAutoScrolling()) {
        // A tour over the reachable part of the map, corner to corner and across.
        const vux::RectF world(0.0f, 0.0f, static_cast<float>(MapWidth(m_options.Columns, m_options.Rows)),
                               static_cast<float>(MapHeight(m_options.Rows)));
        static constexpr std::array<vux::Vec2F, 6> kTour = {{
            {0.1f, 0.2f},
            {0.9f, 0.2f},
            {0.5f, 0.9f},
            {0.2f, 0.8f},
            {0.8f, 0.8f},
            {0.5f, 0.3f},
        }};
        // The index wraps after six points. With 64 × 64 cells the world is 4096 × 1056, so the
        // first point is (409.6, 211.2).
        const vux::Vec2F& at = kTour[static_cast<std::size_t>(m_tourIndex) % kTour.size()];
        m_scroller->ScrollTo(ScrollMode::Slow,
                             vux::Vec2F(world.left + at.x * world.Width(), world.top + at.y * world.Height()));
        ++m_tourIndex;
    }
    // The scroller moves before the drawer updates, so the drawer works from this frame's view.
    m_scroller->Update(true);
    m_mapDrawer->Update();
}

void MapDrawingRig::Draw(MapDrawMode mode) {
    // Calls are cleared every frame, so they hold only this frame's draw; the device totals are
    // kept separately.
    m_renderer->Calls.clear();
    m_renderer->BeginFrame();
    m_mapDrawer->Draw(mode);
    m_renderer->EndDrawing();
}

// Immediate, unlike the slow glide of the tour, so the view is in place before the next Draw.
void MapDrawingRig::ShowAt(vux::Vec2F point) { m_scroller->ScrollTo(ScrollMode::Immediate, point); }

std::int64_t MapDrawingRig::DeviceQuads() const { return m_renderer->Quads(); }

std::int64_t MapDrawingRig::DeviceDrawCalls() const { return m_renderer->DrawCalls(); }

} // namespace CityCore::test
