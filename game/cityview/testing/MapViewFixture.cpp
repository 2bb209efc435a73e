// Writing the small ground map and its pictures, and building the screen and drawing context over them.
#include "game/cityview/testing/MapViewFixture.h"

#include <stdexcept>

#include "display/testing/ImageFixtures.h"
#include "display/window/Window.h"
#include "model/map/GroundElementFactory.h"
#include "model/map/GroundTile.h"

namespace CityCore::test {

namespace {

// Pictures are anchored at the left corner of their first cell. "avenue" is
// a street picture that rises 80 pixels above that corner.
constexpr const char* kGroundElementsXml = R"(<ground_elements><Types>
    <Land><Elements><grass><Source>pics/grass.png</Source><AnchorY>16</AnchorY></grass></Elements></Land>
    <Beach><Elements><sand><Source>pics/sand.png</Source><AnchorY>16</AnchorY></sand></Elements></Beach>
    <Water><Elements><sea><Source>pics/sea.png</Source><AnchorY>16</AnchorY><Frames>2</Frames></sea></Elements></Water>
    <Street><Elements>
        <road><Source>pics/road.png</Source><AnchorY>16</AnchorY></road>
        <avenue><Source>pics/avenue.png</Source><AnchorY>80</AnchorY><TexturePriority>3</TexturePriority></avenue>
    </Elements></Street>
    <Plants><Elements><palm><Source>pics/palm.png</Source><AnchorY>16</AnchorY></palm></Elements></Plants>
    <DecadeBuildings><Elements><plot><Source>pics/plot.png</Source><Width>2</Width><Height>2</Height>
        <AnchorY>32</AnchorY><Frames>3</Frames></plot></Elements></DecadeBuildings>
</Types></ground_elements>)";

// 12 cells each way on a 32 × 16 grid: 768 = 32 × (12 + 12) wide. Coordinates are 1-based here,
// and only these nine cells carry tiles. The plot alone lasts past decade 1.
constexpr const char* kMapXml = R"(<TwelveByTwelve>
    <Traits>
        <MapWidth>768</MapWidth><MapHeight>384</MapHeight>
        <GridPointAX>32</GridPointAX><GridPointAY>16</GridPointAY>
        <GridPointBX>32</GridPointBX><GridPointBY>16</GridPointBY>
    </Traits>
    <Tiles>
        <Tile><Source>grass</Source><X>1</X><Y>1</Y></Tile>
        <Tile><Source>grass</Source><X>12</X><Y>12</Y></Tile>
        <Tile><Source>sand</Source><X>6</X><Y>6</Y></Tile>
        <Tile><Source>sea</Source><X>7</X><Y>6</Y></Tile>
        <Tile><Source>road</Source><X>3</X><Y>2</Y></Tile>
        <Tile><Source>road</Source><X>9</X><Y>1</Y></Tile>
        <Tile><Source>avenue</Source><X>10</X><Y>1</Y></Tile>
        <Tile><Source>palm</Source><X>8</X><Y>8</Y></Tile>
        <Tile><Source>plot</Source><X>4</X><Y>9</Y><FirstDecade>1</FirstDecade><LastDecade>2</LastDecade></Tile>
    </Tiles>
</TwelveByTwelve>)";

} // namespace

// A probe screen named "City" whose projection shows `worldRect`.
MapViewScreen::MapViewScreen(vux::GameContext& context, const vux::RectF& worldRect)
    : ProbeScreen(context, L"City"), m_projection(new vux::WorldProjection(worldRect)) {}

// The data folder is filled before ResetLoader and ResetGroundElements, so both singletons read
// this test's files.
MapViewTest::MapViewTest() {
    m_program.Write("Bayvane.ResourceLoader.xml",
                    "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
    m_program.Write("data/xml/framework.xml", "<framework/>");
    m_program.Write("data/xml/project.xml", "<project/>");
    m_program.Write("data/xml/ground_elements.xml", kGroundElementsXml);
    m_program.Write("data/xml/ground_map.xml", kMapXml);
    WritePicture("grass", 64, 32);
    WritePicture("sand", 64, 32);
    WritePicture("sea", 128, 32);
    WritePicture("road", 64, 32);
    WritePicture("avenue", 64, 96);
    WritePicture("palm", 64, 32);
    // The plot picture is for the 2 × 2 three-frame element in kGroundElementsXml.
    WritePicture("plot", 384, 64);
    ResetLoader();
    ResetGroundElements();

    // The context is built only after the data is written; the window is then set to 320 × 240.
    m_game = &m_fixture.Build();
    m_game->GetWindow().SetMode(vux::VideoMode{kWindowWidth, kWindowHeight, 32}, false);
    // Columns run down the screen, so the diamond of cells reaches below the map's height.
    m_screen = new MapViewScreen(*m_game, vux::RectF(0.0f, 0.0f, 768.0f, 640.0f));
    // The map is parsed from the same text as ground_map.xml rather than from the file.
    m_map = new GroundMap(*vux::test::ParseXml(kMapXml));
    m_context = new MapDrawingContext(m_screen.Get(), &m_map->GetGrid());
}

// The context goes before the map and the screen it points at; resetting the element list
// afterwards keeps this test's elements from leaking into the next.
MapViewTest::~MapViewTest() {
    m_context = nullptr;
    m_map = nullptr;
    m_screen = nullptr;
    ResetGroundElements();
}

void MapViewTest::ResetGroundElements() {
    // The element list outlives the loader; each test reads its own data folder afresh.
    vux::impl::UnregisterSingleton(vux::SingletonHolderT<GroundElementFactory>::Holder());
}

// Sets the visible rectangle of the screen's own projection, so drawing maps that world rectangle
// onto the whole window.
void MapViewTest::ShowWorld(const vux::RectF& world) {
    m_screen->GetWorldProjection()->GetView().SetVisibleRect(world);
}

// A linear search that returns the first tile at the cell; an empty cell, such as (2, 2) in
// kMapXml, throws logic_error.
GroundTile& MapViewTest::TileAt(int column, int row) const {
    for (const auto& tile : m_map->GetTiles())
        if (tile->X == column && tile->Y == row) return *tile;
    throw std::logic_error("no tile at that cell");
}

// `name` is a bare picture name, written as a pattern PNG under data/Resources/pics.
void MapViewTest::WritePicture(const std::string& name, int width, int height) {
    m_program.Write("data/Resources/pics/" + name + ".png",
                    vux::test::EncodePng(*vux::test::MakePatternImage(width, height, vux::PixelRGBA)));
}

} // namespace CityCore::test
