// The city view's fixture: the model's data with the view's layouts and pictures, a screen manager and a running game.
#include "game/cityview/testing/CityViewFixture.h"

#include "core/ResourceLoader.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/Window.h"
#include "model/city/TutorMode.h"
#include "model/map/GroundMap.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ContentMutator.h"
#include "model/testing/ModelFixtureData.h"
#include "runtime/engine/LayoutTypes.h"
#include "screens/core/CompositeScreen.h"
#include "screens/core/TransitionSequence.h"

namespace Tidewell::test {

namespace {

// Default tutor layout. The decade-marked Source is resolved per decade, and the constructor
// writes gfx/tutor_1920 and gfx/tutor_1930 for it. TutorScreensXml adds screens before the closing
// tags.
constexpr const char* kTutorXml = R"(
    <Tutor><Screens>
        <Tutor>
            <Width>300</Width><Height>120</Height>
            <Properties><LifeTime>3</LifeTime></Properties>
            <TImage>
                <TutorPanelImage><Source>gfx/panel</Source><Position>0, 0</Position></TutorPanelImage>
                <TutorPicture><Source decade="yes">gfx/tutor_{decade}</Source></TutorPicture>
            </TImage>
            <TButton>
                <TutorNext><Source>gfx/btn</Source><Position>200, 80</Position></TutorNext>
                <TutorOK><Source>gfx/btn</Source><Position>200, 80</Position></TutorOK>
            </TButton>
        </Tutor>
        <Balloon>
            <SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom>
            <TText><Message><Source>fixed</Source><Text>M</Text><Width>200</Width><Height>100</Height></Message></TText>
        </Balloon>
    </Screens></Tutor>)";

// Default interface layout. Its TextIds point at the project/Hints texts that kHintTextsXml
// supplies. WriteProject inserts m_interfaceXml just before </Interface>.
constexpr const char* kInterfaceXml = R"(
    <Interface>
        <Autohints><TMessage>
            <AfterTornado><Message><TextId>project/Hints/AfterTornado</TextId></Message></AfterTornado>
            <MissingBuildLicense><Message><TextId>project/Hints/License</TextId></Message></MissingBuildLicense>
            <ToDoDoneNoMainGoals><Message><TextId>project/Hints/Goals</TextId></Message>
                <Buttons>OK</Buttons></ToDoDoneNoMainGoals>
            <Build><Message><TextId>project/Hints/Build</TextId></Message></Build>
            <ServiceCall><Message><TextId>project/Hints/ServiceCall</TextId></Message></ServiceCall>
            <ServiceBlocksQueue><Message><TextId>project/Hints/ServiceBlocksQueue</TextId></Message></ServiceBlocksQueue>
            <AttractivityDropped><Message><TextId>project/Hints/AttractivityDropped</TextId></Message>
                </AttractivityDropped>
        </TMessage></Autohints>
        <YearMarks><TImage><Year><Source>gfx/year_</Source></Year></TImage></YearMarks>
    </Interface>)";

// Default city layout. Its Demolish emitter reads girl.pyro, which the constructor writes. Because
// it has no ActorGirl, WriteProject appends the heroine.
constexpr const char* kCityXml = R"(
    <City>
        <Properties>
            <FocusedBuilding><AddColor>40302000</AddColor></FocusedBuilding>
            <EnviromnentCheckArea><Width>20</Width><Height>20</Height></EnviromnentCheckArea>
        </Properties>
        <BuildMarker><TImage>
            <Enabled><Source>gfx/tile</Source><AnchorX>32</AnchorX><AnchorY>16</AnchorY></Enabled>
            <Disabled><Source>gfx/tile</Source><AnchorX>32</AnchorX><AnchorY>16</AnchorY></Disabled>
            <Nearby><Source>gfx/tile</Source><AnchorX>32</AnchorX><AnchorY>16</AnchorY></Nearby>
        </TImage></BuildMarker>
        <OverlayObjects>
            <TImage><AgingStarGreen><Source>gfx/tile</Source></AgingStarGreen>
                <DemolishSmall><Source>gfx/tile</Source><Frames>8</Frames></DemolishSmall>
                <DemolishMedium><Source>gfx/tile</Source><Frames>8</Frames></DemolishMedium>
                <DemolishBig><Source>gfx/tile</Source><Frames>8</Frames></DemolishBig>
                <DemolishGreen><Source>gfx/tile</Source><Frames>8</Frames></DemolishGreen>
                <MarkerClosed><Source>gfx/tile</Source></MarkerClosed>
                <MarkerForRent><Source>gfx/tile</Source></MarkerForRent>
            </TImage>
            <TSpriteAni><PlannedCheckMark><Source>gfx/tile</Source><Frames>2</Frames><FrameRate>10</FrameRate>
                </PlannedCheckMark></TSpriteAni>
            <TButton><Purple><Source>gfx/btn</Source></Purple><Red><Source>gfx/btn</Source></Red>
                <Yellow><Source>gfx/btn</Source></Yellow><Green><Source>gfx/btn</Source></Green>
                <Blue><Source>gfx/btn</Source></Blue></TButton>
            <TParticleEmitter><Demolish><Source>project/Effects/girl.pyro</Source><EmitterName>Bang</EmitterName>
                </Demolish></TParticleEmitter>
            <TFlyingText>
                <MoneyIncreaseAtBuilding><Source>fixed</Source><Width>100</Width><FlySpeed>0,-20</FlySpeed>
                    <FadeSpeed>0.5</FadeSpeed></MoneyIncreaseAtBuilding>
                <MoneyReductionAtBuilding><Source>fixed</Source><Width>100</Width><FlySpeed>0,-20</FlySpeed>
                    <FadeSpeed>0.5</FadeSpeed></MoneyReductionAtBuilding>
            </TFlyingText>
        </OverlayObjects>
        <Sounds><TTavoSound>
            <CannotBuildAtThisPlace><Start>cannot_build</Start></CannotBuildAtThisPlace>
            <BuildMarkerCancel><Start>marker_cancel</Start></BuildMarkerCancel>
            <EnviromnentBeach><Start>beach</Start><Stop>beach_stop</Stop></EnviromnentBeach>
            <EnviromnentCountry><Start>country</Start><Stop>country_stop</Stop></EnviromnentCountry>
            <EnviromnentPark><Start>park</Start><Stop>park_stop</Stop></EnviromnentPark>
            <ClickManagement><Start>click_management</Start></ClickManagement>
            <IgnoredClickManagement><Start>ignored_click</Start></IgnoredClickManagement>
            <BuildingComplete><Start>building_complete</Start></BuildingComplete>
        </TTavoSound></Sounds>
        <MapDrag><Width>-1</Width><Height>-1</Height></MapDrag>
    </City>)";

// Inserted before </project> of the project text file. Each Hints element answers one TextId of
// kInterfaceXml.
constexpr const char* kHintTextsXml = R"(
    <Hints>
        <AfterTornado><EN>The storm is over.</EN></AfterTornado>
        <License><EN>No permits left.</EN></License>
        <Goals><EN>Mind the goals.</EN></Goals>
        <Build><EN>Build on free land by a street.</EN></Build>
        <ServiceCall><EN>Click the closed building.</EN></ServiceCall>
        <ServiceBlocksQueue><EN>A service holds up the list.</EN></ServiceBlocksQueue>
        <AttractivityDropped><EN>More beds than places to relax.</EN></AttractivityDropped>
    </Hints>
    <Tutor><Hello><EN>Hello {playername}!</EN></Hello></Tutor>)";

// A sprite clip element: four frames of gfx/girl at 20 frames a second, with extra placed inside.
// Example: HeroineClip("RunEast") gives
// <RunEast><Source>gfx/girl</Source><Frames>4</Frames><FrameRate>20</FrameRate></RunEast>.
std::string HeroineClip(const std::string& name, const std::string& extra = "") {
    return "<" + name + "><Source>gfx/girl</Source><Frames>4</Frames><FrameRate>20</FrameRate>" + extra + "</" + name +
           ">";
}

// Inserts content before the last closing tag of root. That tag must be present: otherwise rfind
// gives npos and std::string::insert throws std::out_of_range.
std::string InsertBeforeEnd(const std::string& xml, const std::string& root, const std::string& content) {
    std::string text = xml;
    text.insert(text.rfind("</" + root + ">"), content);
    return text;
}

} // namespace

// Layout types are registered before anything is written. The model's data files and the project
// come first, then the view's pictures and effects. The window mode is set before the screen
// manager is created on the context.
CityViewTest::CityViewTest() {
    vux::RegisterLayoutTypes();
    // Levels 1, 2 and 11: the last one opens the second decade.
    std::string levels = CityCore::test::kLevelsXml;
    // 26 is the length of "<LevelIndex>3</LevelIndex>": 12 for the opening tag, 1 for the digit
    // and 13 for the closing tag. If that text is absent, find gives npos and replace throws
    // std::out_of_range.
    levels.replace(levels.find("<LevelIndex>3</LevelIndex>"), 26, "<LevelIndex>11</LevelIndex>");
    WriteXml("levels.xml", levels);
    WriteXml("text_levels.xml", CityCore::test::kTextLevelsXml);
    WriteXml("text_project.xml", InsertBeforeEnd(CityCore::test::kTextProjectXml, "project", kHintTextsXml));
    WriteXml("text_framework.xml", CityCore::test::kTextFrameworkXml);
    using Edits = CityCore::test::ContentMutator::BuildingEdits;
    // BuildFrames 4 matches the four frames of the cottage_build strip written below.
    WriteXml("buildings_info.xml",
             CityCore::test::ContentMutator::EditBuilding(
                 CityCore::test::FixtureBuildingsXml(), "cottage",
                 Edits{{"BuildFrames", "4"}, {"AnchorX", "4"}, {"AnchorY", "5"}, {"FancyAnimationFrames", "3"}}));
    WriteXml("ground_elements.xml", CityCore::test::kGroundElementsXml);
    WriteXml("maps/Test.xml", CityCore::test::kTestMapXml);
    // Both are set before WriteProject, so the first project already holds the default tutor and
    // city layouts. The interface, screens and popups extras start empty.
    m_tutorXml = kTutorXml;
    m_cityXml = kCityXml;
    WriteProject();

    // The construction strip: four 8 × 10 frames of one colour each.
    vux::RefCounterPtr<vux::Image> strip(new vux::Image(32, 10, vux::PixelRGBA));
    // x / 8 picks the frame for each column: x from 0 to 7 gives frame 0, and x = 17 gives frame
    // 2. c runs over the four RGBA bytes of a pixel.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* pixel = strip->GetPixelPtr(x, y);
            for (int c = 0; c < 4; ++c) pixel[c] = kStripColors[x / 8][c];
        }
    }
    // Written directly rather than through WritePicture, which would write a pattern image instead
    // of the frame colours.
    m_program.Write("data/Resources/project/Buildings/cottage_build.png", vux::test::EncodePng(*strip));
    WritePicture("project/Buildings/cottage_smoke", 48, 10);
    for (const char* color : {"purple", "red", "yellow", "green", "blue"})
        WritePicture(std::string("project/Buildings/cottage_") + color, 16, 10);
    // Pictures for the tutor panel, the two decade tutor pictures, the shared tile and the year
    // marks, whose layout Source is gfx/year_.
    for (const char* picture :
         {"gfx/panel", "gfx/tutor_1920", "gfx/tutor_1930", "gfx/tile", "gfx/year_1920", "gfx/year_1922"})
        WritePicture(picture, 64, 32);
    WritePicture("gfx/btn_s", 80, 30);
    WritePicture("gfx/girl", 64, 24);
    // Puff serves the heroine's Dust and Spray emitters. Bang serves the city layout's Demolish
    // emitter.
    m_program.Write("data/project/Effects/girl.pyro",
                    "pyro 1\nemitter Puff\n rate 20\n life 0.3\nend\nemitter Bang\n burst 5\n life 0.2\nend\n");
    WritePicture("gfx/top", 240, 100);
    WritePicture("gfx/bottom", 240, 20);

    m_context->GetWindow().SetMode(vux::VideoMode{800, 600, 32}, false);
    m_manager = new vux::ScreenManager(*m_context);
}

// A probe screen named City whose world projection covers worldRect.
CityScreenProbe::CityScreenProbe(vux::GameContext& context, const vux::RectF& worldRect)
    : ProbeScreen(context, L"City"), m_projection(new vux::WorldProjection(worldRect)) {}

// Releases the city drawer, then the drawers' context it was built on, then the screen and the
// city that the context points at. The manager is shut down last, and only if it exists.
CityViewTest::~CityViewTest() {
    m_cityDrawer = nullptr;
    m_drawersContext = nullptr;
    m_cityScreen = nullptr;
    m_city = nullptr;
    if (m_manager) m_manager->Shutdown();
    m_manager = nullptr;
}

// Each of the nine sets gets Enter, Loop1 and Exit clips, and Paint also gets Loop2. That makes 5
// + 9 × 3 + 1 = 33 clips. Paint's Loop1 names the emitters Dust and Missing, but only Dust (with
// Spray) is defined under TParticleEmitter.
std::string CityViewTest::HeroineXml() {
    std::string clips;
    for (const char* name : {"RunEast", "RunWest", "RunNorth", "RunSouth", "Whirl"}) clips += HeroineClip(name);
    for (const char* set :
         {"IdleWave", "IdleSwing", "IdleRope", "Build", "Demolish", "Paint", "Clean", "Repair", "Deliver"}) {
        const std::string name = set;
        const bool paint = name == "Paint";
        clips += HeroineClip(name + "Enter");
        clips += HeroineClip(name + "Loop1", paint ? "<GirlParticleEffects>Dust, Missing</GirlParticleEffects>"
                                                     "<BuildingParticleEffects>Spray</BuildingParticleEffects>"
                                                   : "");
        if (paint) clips += HeroineClip(name + "Loop2", "<GirlParticleEffects>Dust</GirlParticleEffects>");
        clips += HeroineClip(name + "Exit");
    }
    return "<ActorGirl><IdleStandTime>2</IdleStandTime><IdleMoveTime>1</IdleMoveTime><Objects><TSpriteAni>" + clips +
           "</TSpriteAni><TParticleEmitter>"
           "<Dust><Source>project/Effects/girl.pyro</Source><EmitterName>Puff</EmitterName></Dust>"
           "<Spray><Source>project/Effects/girl.pyro</Source><EmitterName>Puff</EmitterName></Spray>"
           "</TParticleEmitter><TTavoSound>"
           "<WalkAround><Start>walk</Start><Stop>walk_stop</Stop></WalkAround>"
           "<Whirl><Start>whirl</Start><Stop>whirl_stop</Stop></Whirl>"
           "<Paint_House><Start>paint</Start><Stop>paint_stop</Stop></Paint_House>"
           "</TTavoSound></Objects></ActorGirl>";
}

// Rebuilds the whole project file from the current tutor, interface, city, screens and popups
// parts, then clears the resource cache so later loads read the new files.
void CityViewTest::WriteProject() {
    const std::string interfaceXml = InsertBeforeEnd(kInterfaceXml, "Interface", m_interfaceXml);
    // An empty city layout stays empty, with no heroine. A layout that already has an ActorGirl is
    // kept as it is. Any other layout, including the building drawers' fixture's, gets HeroineXml
    // appended.
    const std::string cityXml = m_cityXml.find("<ActorGirl>") == std::string::npos && !m_cityXml.empty()
                                    ? InsertBeforeEnd(m_cityXml, "City", HeroineXml())
                                    : m_cityXml;
    WriteXml("project.xml", InsertBeforeEnd(CityCore::test::kProjectXml, "project",
                                            "<Screens>" + m_tutorXml + interfaceXml + cityXml + m_screensXml +
                                                "</Screens><Popups>" + m_popupsXml + "</Popups>"));
    vux::ResourceLoader::Instance().ClearCache();
}

// Each Write…Layout setter stores its part and rewrites the whole project, so the setters can be
// called in any order and the other parts keep their last values.
void CityViewTest::WriteInterfaceLayout(const std::string& interfaceXml) {
    m_interfaceXml = interfaceXml;
    WriteProject();
}

void CityViewTest::WriteScreensLayout(const std::string& screensXml) {
    m_screensXml = screensXml;
    WriteProject();
}

void CityViewTest::WritePopupsLayout(const std::string& popupsXml) {
    m_popupsXml = popupsXml;
    WriteProject();
}

void CityViewTest::WriteCityLayout(const std::string& cityXml) {
    m_cityXml = cityXml;
    WriteProject();
}

// The default city layout, for tests that edit it and pass it to WriteCityLayout.
std::string CityViewTest::CityXml() { return kCityXml; }

// The default tutor layout with extraScreens added inside its Screens element.
std::string CityViewTest::TutorScreensXml(const std::string& extraScreens) {
    std::string xml = kTutorXml;
    xml.insert(xml.rfind("</Screens></Tutor>"), extraScreens);
    return xml;
}

void CityViewTest::WriteTutorLayout(const std::string& tutorXml) {
    m_tutorXml = tutorXml;
    WriteProject();
}

void CityViewTest::WritePicture(const std::string& locator, int width, int height) {
    m_program.Write("data/Resources/" + locator + ".png",
                    vux::test::EncodePng(*vux::test::MakePatternImage(width, height, vux::PixelRGBA)));
}

// Created on first use. The lesson is set only then, and later calls return the same city.
CityCore::PlayCity& CityViewTest::City() {
    if (!m_city) {
        m_city = new CityCore::PlayCity(false);
        m_city->GetTutorMode()->SetLessonId(CityCore::TutorMode::kTutorOverMarker);
    }
    return *m_city;
}

// Created on first use, which also creates the city. Its world spans the grid's MapWidth ×
// MapHeight.
CityScreenProbe& CityViewTest::CityScreen() {
    if (!m_cityScreen) {
        const CityCore::MapGrid& grid = City().GetGroundMap()->GetGrid();
        m_cityScreen = new CityScreenProbe(
            *m_context, vux::RectF(0.0f, 0.0f, static_cast<float>(grid.MapWidth), static_cast<float>(grid.MapHeight)));
    }
    return *m_cityScreen;
}

void CityViewTest::ShowWorld(const vux::RectF& world) {
    CityScreen().GetWorldProjection()->GetView().SetVisibleRect(world);
}

// Created on first use over the city screen, the manager and the city, creating the screen and the
// city if needed.
PlayCityContext& CityViewTest::DrawersContext() {
    if (!m_drawersContext)
        m_drawersContext = new PlayCityContext(&CityScreen(), m_manager.Get(), &City(), vux::LoadProgress());
    return *m_drawersContext;
}

PlayCityDrawer& CityViewTest::CityDrawer() {
    if (!m_cityDrawer) m_cityDrawer = new PlayCityDrawer(&DrawersContext(), vux::LoadProgress());
    return *m_cityDrawer;
}

// Finds the screen only when a TransitionSequence in the popup layer currently shows it. A screen
// held directly in that layer without a sequence gives false.
bool CityViewTest::IsPopup(vux::Screen* screen) const {
    return m_manager->GetPopupLayer()->GetScreenList().FindIf([screen](vux::Screen* entry) {
        auto* sequence = dynamic_cast<vux::impl::TransitionSequence*>(entry);
        vux::ScreenRefCounterPtr<vux::Screen> current;
        return sequence != nullptr && sequence->GetCurrentScreen(current) && current.Get() == screen;
    }) != nullptr;
}

} // namespace Tidewell::test
