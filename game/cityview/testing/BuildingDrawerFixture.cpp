// The building drawers' fixture: overlay templates, sounds and effects, and a controller on a map drawer of its own.
#include "game/cityview/testing/BuildingDrawerFixture.h"

#include <algorithm>

#include "display/testing/ClockDriver.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/map/GroundMap.h"

namespace Tidewell::test {

namespace {

// The effect file written at kOverlayEffectPath. Templates in this file name three of its
// emitters: Pulse for UpgradePulse and BlockedClickManagementButtonPulse, Sparks for the default
// completion panel, and Bang for Demolish. No template here names Lasting.
constexpr const char* kEffects =
    "pyro 1\n"
    "emitter Pulse\n rate 10\n life 0.5\nend\n"
    "emitter Sparks\n rate 20\n life 0.3\nend\n"
    "emitter Lasting\n burst 3\n life 1000\nend\n"
    "emitter Bang\n burst 5\n life 0.2\nend\n";

// One overlay template. group is the type element it sits under (such as TImage), name is its own
// element, and body is its inner XML. WriteLayout nests consecutive entries of one group under a
// single group element.
struct Template {
    const char* group;
    const char* name;
    const char* body;
};

// The body of each overlay template, by type group.
constexpr Template kTemplates[] = {
    {"TImage", "AgingStarGreen", "<Source>gfx/star_green</Source>"},
    {"TImage", "AgingStarRed", "<Source>gfx/star_red</Source>"},
    {"TImage", "TimedProgressFull", "<Source>gfx/bar</Source><Position>left, top</Position>"},
    {"TText", "AgingCountdown", "<Source>fixed</Source><Text>?</Text>"},
    {"TParticleEmitter", "UpgradePulse", "<Source>project/Effects/city.pyro</Source><EmitterName>Pulse</EmitterName>"},
    {"TParticleEmitter", "BlockedClickManagementButtonPulse",
     "<Source>project/Effects/city.pyro</Source><EmitterName>Pulse</EmitterName>"},
    {"TSpriteAni", "TimedProgress",
     "<Source>gfx/timed</Source><Frames>2</Frames><FrameRate>10</FrameRate><Loop>false</Loop>"
     "<Position>left, top</Position>"},
    {"TButton", "TimedClean", "<Source>gfx/btn</Source><Caption><Source>fixed</Source><Text>?</Text></Caption>"},
    {"TButton", "TimedRepair", "<Source>gfx/btn</Source><Caption><Source>fixed</Source><Text>?</Text></Caption>"},
    {"TButton", "TimedRepair_Blocked",
     "<Source>gfx/btn</Source><Caption><Source>fixed</Source><Text>?</Text></Caption>"},
};

// The templates of the part drawers and the task overlays, each required by its drawer.
constexpr Template kPartTemplates[] = {
    {"TImage", "DemolishSmall", "<Source>gfx/demolish</Source><Frames>8</Frames>"},
    {"TImage", "DemolishMedium", "<Source>gfx/demolish</Source><Frames>8</Frames>"},
    {"TImage", "DemolishBig", "<Source>gfx/demolish</Source><Frames>8</Frames>"},
    {"TImage", "DemolishGreen", "<Source>gfx/demolish</Source><Frames>8</Frames>"},
    // Drawn for one footprint only (the villa's); the others take the shared pictures.
    {"TImage", "DemolishBig3x2", "<Source>gfx/demolish</Source><Frames>8</Frames>"},
    {"TImage", "MarkerClosed", "<Source>gfx/star_red</Source>"},
    {"TImage", "MarkerForRent", "<Source>gfx/star_green</Source>"},
    {"TImage", "PlannedPaint", "<Source>gfx/star_green</Source>"},
    {"TImage", "PlannedDemolish", "<Source>gfx/star_green</Source>"},
    {"TSpriteAni", "PlannedCheckMark", "<Source>gfx/timed</Source><Frames>2</Frames><FrameRate>10</FrameRate>"},
    {"TSpriteAni", "PlannedPaint_Disappear",
     "<Source>gfx/timed</Source><Frames>2</Frames><FrameRate>10</FrameRate><Loop>false</Loop>"},
    {"TButton", "Purple", "<Source>gfx/btn</Source>"},
    {"TButton", "Red", "<Source>gfx/btn</Source>"},
    {"TButton", "Yellow", "<Source>gfx/btn</Source>"},
    {"TButton", "Green", "<Source>gfx/btn</Source>"},
    {"TButton", "Blue", "<Source>gfx/btn</Source>"},
    {"TParticleEmitter", "Demolish", "<Source>project/Effects/city.pyro</Source><EmitterName>Bang</EmitterName>"},
};

// The completion panel written as the TPanel of the overlay objects until SetCompletePanel
// replaces it. Its Sparks emitter reads the fixture's own effect file.
constexpr const char* kDefaultPanel =
    "<BuildingCompletePanel><Width>20</Width><Height>20</Height><EffectDuration>1</EffectDuration>"
    "<TParticleEmitter><Sparks><Source>project/Effects/city.pyro</Source><EmitterName>Sparks</EmitterName></Sparks>"
    "</TParticleEmitter></BuildingCompletePanel>";

// The city sounds' elements.
constexpr const char* kSounds =
    "<IgnoredClickManagement><Start>ignored_start</Start></IgnoredClickManagement>"
    "<ClickManagement><Start>click_start</Start></ClickManagement>"
    "<BuildingComplete><Start>complete_start</Start></BuildingComplete>";

// The city properties and build marker that open every city layout this fixture writes. Unlike the
// city view fixture's default layout, it has no EnviromnentCheckArea, MapDrag or flying texts.
constexpr const char* kMarkers = R"(
        <Properties><FocusedBuilding><AddColor>40302000</AddColor></FocusedBuilding></Properties>
        <BuildMarker><TImage>
            <Enabled><Source>gfx/tile</Source><AnchorX>32</AnchorX><AnchorY>16</AnchorY></Enabled>
            <Disabled><Source>gfx/tile</Source><AnchorX>32</AnchorX><AnchorY>16</AnchorY></Disabled>
            <Nearby><Source>gfx/tile</Source><AnchorX>32</AnchorX><AnchorY>16</AnchorY></Nearby>
        </TImage></BuildMarker>)";

} // namespace

// m_completePanel is set in the initialiser list, so the first WriteLayout already includes the
// default panel. The effect file and the pictures are written before it.
BuildingDrawerTest::BuildingDrawerTest() : m_completePanel(kDefaultPanel) {
    m_program.Write(std::string("data/") + kOverlayEffectPath, kEffects);
    // Writes a pattern PNG of the given size at data/Resources/<locator>.png. That path matches
    // the Source locators of the templates.
    const auto picture = [this](const std::string& locator, int width, int height) {
        m_program.Write("data/Resources/" + locator + ".png",
                        vux::test::EncodePng(*vux::test::MakePatternImage(width, height, vux::PixelRGBA)));
    };
    picture("gfx/star_green", 12, 12);
    picture("gfx/star_red", 12, 12);
    picture("gfx/bar", kBarWidth, 6);
    picture("gfx/timed", 20, 6);
    // 64 wide to hold the eight frames that the Demolish templates declare.
    picture("gfx/demolish", 64, 8);
    // Replaces the default city layout written by the CityViewTest constructor with this fixture's
    // markers, overlay templates and sounds.
    WriteLayout();
}

// Releases in the reverse of the creation order in Start: the controller is built on the map
// drawer, and the map drawer on the context. All three go before the base destructor drops the
// city screen and the city they point at.
BuildingDrawerTest::~BuildingDrawerTest() {
    m_controller = nullptr;
    m_mapDrawer = nullptr;
    m_drawingContext = nullptr;
}

// An empty string leaves out the TPanel element altogether (see WriteLayout).
void BuildingDrawerTest::SetCompletePanel(const std::string& panelXml) {
    m_completePanel = panelXml;
    WriteLayout();
}

// Names are matched against both template tables. An unknown name drops nothing, and a repeated
// name has no further effect.
void BuildingDrawerTest::DropTemplate(const std::string& name) {
    m_dropped.push_back(name);
    WriteLayout();
}

// Appends, so several calls add up. The sounds follow the fixture's own sounds inside the same
// TTavoSound.
void BuildingDrawerTest::AddSounds(const std::string& soundsXml) {
    m_extraSounds += soundsXml;
    WriteLayout();
}

// Groups change only between consecutive kept entries. Example: the TText entry after the TImage
// ones writes "</TImage><TText>". Because kPartTemplates starts with TImage again after the
// TButton entries of kTemplates, OverlayObjects holds two TImage elements.
void BuildingDrawerTest::WriteLayout() {
    std::string overlays;
    std::string group;
    std::vector<Template> templates(std::begin(kTemplates), std::end(kTemplates));
    templates.insert(templates.end(), std::begin(kPartTemplates), std::end(kPartTemplates));
    for (const Template& entry : templates) {
        // Dropped entries are skipped before the group check. Dropping AgingCountdown, the only
        // TText entry, therefore leaves no TText element at all.
        if (std::find(m_dropped.begin(), m_dropped.end(), entry.name) != m_dropped.end()) continue;
        // entry.group is a C string and group is a std::string, so this compares their contents,
        // not their pointers.
        if (entry.group != group) {
            if (!group.empty()) overlays += "</" + group + ">";
            group = entry.group;
            overlays += "<" + group + ">";
        }
        overlays += std::string("<") + entry.name + ">" + entry.body + "</" + entry.name + ">";
    }
    // group stays empty only when every template is dropped, and then no closing tag is written.
    if (!group.empty()) overlays += "</" + group + ">";
    if (!m_completePanel.empty()) overlays += "<TPanel>" + m_completePanel + "</TPanel>";
    WriteCityLayout(std::string("<City>") + kMarkers + "<OverlayObjects>" + overlays + "</OverlayObjects>" +
                    "<Sounds><TTavoSound>" + kSounds + m_extraSounds + "</TTavoSound></Sounds></City>");
}

// Builds the drawing context over the active city screen and the ground map's grid, then the map
// drawer on it, then the controller on both. The closing SoundEvents call discards events sent
// during this setup, so a test's first SoundEvents sees only later ones.
void BuildingDrawerTest::Start() {
    CityScreen().SetActive(true);
    m_drawingContext = new CityCore::MapDrawingContext(&CityScreen(), &City().GetGroundMap()->GetGrid());
    m_mapDrawer = new CityCore::MapDrawer(m_drawingContext.Get());
    m_controller = new BuildingDrawerController(&DrawersContext(), m_mapDrawer.Get(), vux::LoadProgress());
    SoundEvents();
}

// The info is looked up by type in the factory singleton. The returned pointer is the building
// held by the city model.
vux::RefCounterPtr<CityCore::Building> BuildingDrawerTest::Add(const wchar_t* type, CityCore::IntPair cell) {
    vux::RefCounterPtr<CityCore::BuildingInfo> info;
    CityCore::BuildingInfoFactory::Instance().FindInfo(type, info);
    return City().GetCityModel()->AddBuilding(info, cell);
}

// Matches by the building's work site. Returns nullptr when no drawer matches or when the match is
// not a BuildingDrawer.
BuildingDrawer* BuildingDrawerTest::DrawerOf(CityCore::Building& building) const {
    vux::RefCounterPtr<CityCore::MapItemDrawer> found;
    m_mapDrawer->FindItemDrawer(BuildingDrawerPredicate(&building.GetWorkSite()), found);
    return dynamic_cast<BuildingDrawer*>(found.Get());
}

// Results are ordered by layer index, then by position within the layer. Only drawers whose
// GetBuilding is this very object are kept, compared by address.
std::vector<BuildingExtraDrawer*> BuildingDrawerTest::Overlays(CityCore::Building& building) const {
    std::vector<BuildingExtraDrawer*> overlays;
    for (int layer = 0; layer < CityCore::kMapLayerCount; ++layer) {
        for (const auto& drawer : m_mapDrawer->GetLayer(static_cast<CityCore::MapLayer>(layer))) {
            auto* overlay = dynamic_cast<BuildingExtraDrawer*>(drawer.Get());
            if (overlay != nullptr && &overlay->GetBuilding() == &building) overlays.push_back(overlay);
        }
    }
    return overlays;
}

// Counts drawers of every kind: building drawers, overlays and any others.
std::size_t BuildingDrawerTest::DrawerCount() const {
    std::size_t count = 0;
    for (int layer = 0; layer < CityCore::kMapLayerCount; ++layer)
        count += m_mapDrawer->GetLayer(static_cast<CityCore::MapLayer>(layer)).size();
    return count;
}

// The clock is stepped first so that the map drawer's update sees the new time.
void BuildingDrawerTest::Frame(float dt) {
    vux::test::ClockDriver clock(CityScreen().GetClock(), dt);
    clock.Step();
    m_mapDrawer->Update();
}

// Static, so events are shared by every fixture instance.
std::vector<std::string> BuildingDrawerTest::SoundEvents() { return vux::test::FakeTavoApi::TakeEvents(); }

} // namespace Tidewell::test
