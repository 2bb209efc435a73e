// The change-building popup's fixture: catalogue, levels, popup layout, pictures, fonts and hint texts.
#include "game/screens/testing/ChangeBuildingFixture.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "display/testing/FontFixtures.h"
#include "display/testing/ImageFixtures.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "display/window/MouseInput.h"
#include "display/window/Window.h"
#include "model/city/BankAccount.h"
#include "model/city/CityClock.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ContentMutator.h"
#include "model/testing/ModelFixtureData.h"
#include "screens/core/ScreenTransition.h"

namespace Tidewell::test {

namespace {

using Mutator = CityCore::test::ContentMutator;

// The figures of a category panel: a picture, name, demolish price and button, then the category's own texts.
std::string CategoryPanel(const std::string& name, const std::string& figures, const std::string& pictures) {
    // Builds one category panel named `name`: a 200 × 200 panel at (20, 20) of its parent, with
    // the frame picture, the id and demolish-cost texts, the category's own figure texts and the
    // Demolish button. `pictures` is spliced into the TImage list and `figures` into the TText
    // list exactly as given, so each must be a string of complete elements; an empty string adds
    // nothing.
    return "<" + name +
           "><Width>200</Width><Height>200</Height><Position>left+20,top+20</Position>"
           "<Properties><NormalFont>fixed</NormalFont><NotAvailableFont>grey</NotAvailableFont></Properties>"
           "<TImage><Building><Source>gfx/frame</Source><Position>left+10,top+10</Position></Building>" +
           pictures +
           "</TImage><TText>"
           "<BuildingId><Source>fixed</Source><Text></Text><Width>180</Width><Position>left+10,top+70</Position>"
           "</BuildingId>"
           "<DemolishCost><Source>fixed</Source><Text></Text><Width>90</Width><Position>left+10,top+90</Position>"
           "</DemolishCost>" +
           figures +
           "</TText><TButton><Demolish><Source>gfx/btn</Source><Position>left+100,top+160</Position></Demolish>"
           "</TButton></" +
           name + ">";
}

// A text object with an empty text, which the popup fills at run time, 90 wide in the fixed font.
// For example, Figure("RentValue", 130) places it at left+10,top+130 of its parent.
std::string Figure(const std::string& name, int top) {
    return "<" + name + "><Source>fixed</Source><Text></Text><Width>90</Width><Position>left+10,top+" +
           std::to_string(top) + "</Position></" + name + ">";
}

// A label of the popup's texts ("Popups/ChangeBuilding/" + id).
std::string Label(const std::string& name, const std::string& id, int top) {
    // Unlike Figure, this text comes by TextId from the text table written in the constructor, so
    // `id` must name an entry under Popups/ChangeBuilding there, as UpgradeCapacityLabel and
    // UpgradeIncomeLabel do.
    return "<" + name + "><Source>fixed</Source><TextId>project/Popups/ChangeBuilding/" + id +
           "</TextId><Width>90</Width><Position>left+10,top+" + std::to_string(top) + "</Position></" + name + ">";
}

// A 100-wide tab at left-100, so it sits outside its parent's left edge. It holds the capacity and
// income labels, the capacity and cost figures, a last figure named by `figure` and the Upgrade
// button.
std::string UpgradeTab(const std::string& name, const std::string& figure) {
    return "<" + name +
           "><Width>100</Width><Height>200</Height><Position>left-100,top</Position>"
           "<Properties><NormalFont>fixed</NormalFont><NotAvailableFont>grey</NotAvailableFont></Properties>"
           "<TImage><Building><Source>gfx/frame</Source><Position>left+10,top+10</Position></Building></TImage>"
           "<TText>" +
           Label("CapacityLabel", "UpgradeCapacityLabel", 60) + Figure("UpgradeCapacity", 70) +
           Figure("UpgradeCost", 90) + Label("IncomeLabel", "UpgradeIncomeLabel", 100) + Figure(figure, 110) +
           "</TText><TButton><Upgrade><Source>gfx/btn</Source><Position>left+10,top+160</Position></Upgrade>"
           "</TButton></" +
           name + ">";
}

} // namespace

std::string ChangeBuildingPopupLayout() {
    std::string colours;
    int left = 0;
    // Five colour buttons share the paint tab's row at top+120, 20 apart: Purple at left+0, Red at
    // 20, Yellow at 40, Green at 60 and Blue at 80.
    for (const char* colour : {"Purple", "Red", "Yellow", "Green", "Blue"}) {
        colours += std::string("<") + colour + "><Source>gfx/btn</Source><Position>left+" + std::to_string(left) +
                   ",top+120</Position></" + colour + ">";
        left += 20;
    }
    // Lays out the whole popup: three category panels, with only lodging getting the occupancy bar
    // picture, and the two upgrade tabs. The paint tab is anchored at the parent's right, and its
    // colour buttons come before its Paint button. Last come the Exit button and three sound cues,
    // whose start names are the events Heard returns.
    return "<ChangeBuilding><Width>300</Width><Height>300</Height><Position>0,0</Position>"
           "<SubReiterSlideTime>0.5</SubReiterSlideTime><TPanel>" +
           CategoryPanel("Lodging",
                         Figure("CapacityValue", 110) + Figure("IncomeValue", 130) + Figure("GuestsValue", 150),
                         "<Occupancy><Source>gfx/bar</Source><Position>left+10,top+190</Position></Occupancy>") +
           CategoryPanel("Leisure", Figure("NeedGuestsValue", 110) + Figure("RentValue", 130), "") +
           CategoryPanel("Recreation", Figure("RelaxCapacityValue", 110) + Figure("DailyCostsValue", 130), "") +
           UpgradeTab("UpgradeLodgingLeisure", "UpgradeIncome") + UpgradeTab("UpgradeRecreation", "UpgradeDailyCosts") +
           "<Paint><Width>120</Width><Height>200</Height><Position>right,top</Position>"
           "<Properties><NormalFont>fixed</NormalFont><NotAvailableFont>grey</NotAvailableFont></Properties>"
           "<TImage><Building><Source>gfx/frame</Source><Position>left+10,top+10</Position></Building></TImage>"
           "<TText>" +
           Figure("PaintCost", 90) + "</TText><TButton>" + colours +
           "<Paint><Source>gfx/btn</Source><Position>left+10,top+160</Position></Paint></TButton></Paint>"
           "</TPanel>"
           "<TButton><Exit><Source>gfx/btn</Source><Position>left+200,top+260</Position></Exit></TButton>"
           "<TTavoSound><ClickOnBuilding><Start>click_on_building</Start></ClickOnBuilding>"
           "<Close><Start>close</Start></Close>"
           "<SubReiterSlideOut><Start>slide_out</Start></SubReiterSlideOut></TTavoSound>"
           "</ChangeBuilding>";
}

void WriteChangeBuildingResources(const std::filesystem::path& programFolder) {
    // The grey font has fixed-width 8 × 12 glyphs only for the digits, "$" and the Latin letters,
    // so any other character has no glyph in it.
    const auto glyphs =
        vux::test::FixedWidthGlyphs(L"0123456789$ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 8, 12);
    vux::test::WriteFont(programFolder.string(), "data/Resources/gfx/project/fonts", "grey", glyphs,
                         *vux::test::FixedWidthStrip(glyphs, 12));
    // Writes a pattern PNG of the given size to data/Resources/<locator>.png, creating its folders
    // first. The locator is given without an extension.
    const auto picture = [&](const std::string& locator, int width, int height) {
        const std::filesystem::path file = programFolder / ("data/Resources/" + locator + ".png");
        std::filesystem::create_directories(file.parent_path());
        const std::vector<std::uint8_t> png =
            vux::test::EncodePng(*vux::test::MakePatternImage(width, height, vux::PixelRGBA));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    };
    picture("gfx/frame", 64, 48);
    picture("gfx/bar", 100, 10);
    // Popup pictures: the cottage gets one per paint colour, the other listed types one plain
    // picture each, and the cafe none.
    const std::string pictures = "gfx/project/game/popup_selected/buildings/";
    for (const char* colour : {"purple", "red", "yellow", "green", "blue"})
        picture(pictures + "cottage_" + colour, 40, 30);
    for (const char* type : {"villa", "kiosk", "park", "pool", "tower"}) picture(pictures + type, 40, 30);
}

namespace {

// Each edit works on the result of the one before. It starts from the shared catalogue cut down to
// the seven types the popup tests use.
std::string ChangeBuildingCatalogue() {
    using Edits = Mutator::BuildingEdits;
    std::string xml = Mutator::KeepBuildings(CityCore::test::kBuildingsXml,
                                             {"cottage", "villa", "kiosk", "cafe", "park", "pool", "tower"});
    xml = Mutator::EditBuilding(xml, "cottage", Edits{{"BuildFrames", "4"}, {"CleanPossible", std::nullopt}});
    xml = Mutator::EditBuilding(xml, "villa", Edits{{"AvailableDecade", "1922"}, {"PaintPossible", std::nullopt}});
    xml = Mutator::EditBuilding(xml, "kiosk",
                                Edits{{"UpgradePossible", "true"},
                                      {"UpgradeWithBuilding", "cafe"},
                                      {"UpgradeCost", "30"},
                                      {"CleanPossible", std::nullopt},
                                      {"RepairPossible", std::nullopt}});
    xml = Mutator::EditBuilding(xml, "tower", Edits{{"AvailableDecade", "1930"}});
    return Mutator::EditBuilding(xml, "park",
                                 Edits{{"UpgradePossible", "true"},
                                       {"UpgradeWithBuilding", "pool"},
                                       {"UpgradeCost", "100"},
                                       {"DemolishPossible", "true"},
                                       {"DemolishCost", "25"}});
}

std::string Levels(const std::string& todo) {
    std::string levels = CityCore::test::kLevelsXml;
    // The string must contain this exact text, which is 26 characters long. Otherwise find yields
    // npos, and replace throws std::out_of_range.
    levels.replace(levels.find("<LevelIndex>3</LevelIndex>"), 26, "<LevelIndex>11</LevelIndex>");
    const std::size_t start = levels.find("<TodoList>");
    const std::size_t end = levels.find("</TodoList>") + std::string("</TodoList>").size();
    levels.replace(start, end - start,
                   todo.empty() ? std::string()
                                : "<TodoList><Task><Id>T1</Id><TaskScript>" + todo + "</TaskScript></Task></TodoList>");
    return levels;
}

std::string InsertBeforeEnd(const std::string& xml, const std::string& root, const std::string& content) {
    std::string text = xml;
    // rfind picks the last closing tag, so `content` becomes the last children of the outermost
    // `root` element.
    text.insert(text.rfind("</" + root + ">"), content);
    return text;
}

} // namespace

// All data files are written here, before the game is made, because the game reads them when it is
// created.
ChangeBuildingTest::ChangeBuildingTest() {
    WriteXml("buildings_info.xml", ChangeBuildingCatalogue());
    WriteXml("levels.xml", Levels(""));
    // The two autohint messages must equal kLastLodgingText and kDestroyNewText, which tests
    // compare against Hint().
    WriteXml("text_project.xml",
             InsertBeforeEnd(CityCore::test::kTextProjectXml, "project",
                             "<Screens><Interface><Autohints><TMessage>"
                             "<LastLodging><Message><EN>Keep one lodging.</EN></Message></LastLodging>"
                             "<DestroyNewBuilding><Message><EN>It counts for a task.</EN></Message>"
                             "</DestroyNewBuilding></TMessage></Autohints></Interface></Screens>"
                             "<Popups><ChangeBuilding>"
                             "<CapacityLabel><EN>Beds:</EN></CapacityLabel>"
                             "<IncomeLabel><EN>Income per guest:</EN></IncomeLabel>"
                             "<NeedGuestsLabel><EN>Guests needed:</EN></NeedGuestsLabel>"
                             "<RentLabel><EN>Rent per payday:</EN></RentLabel>"
                             "<UpgradeCapacityLabel><EN>Capacity:</EN></UpgradeCapacityLabel>"
                             "<UpgradeIncomeLabel><EN>Income:</EN></UpgradeIncomeLabel>"
                             "</ChangeBuilding></Popups>"));
    WritePopupsLayout(ChangeBuildingPopupLayout());
    WriteChangeBuildingResources(m_program.Path());
}

// The popup is released before the city screen, because it was made with a pointer to that screen.
ChangeBuildingTest::~ChangeBuildingTest() {
    m_popup = nullptr;
    m_cityScreen = nullptr;
}

// Overwrites the levels.xml the constructor wrote, so it only takes effect if called before the
// game is made.
void ChangeBuildingTest::WriteTodo(const std::string& script) { WriteXml("levels.xml", Levels(script)); }

::Tidewell::CityScreen& ChangeBuildingTest::Screen() {
    // Made lazily, so a test can change data files before first use. It is activated at once, as a
    // running city screen would be.
    if (!m_cityScreen) {
        m_cityScreen = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &Manager(), vux::LoadProgress());
        m_cityScreen->SetActive(true);
    }
    return *m_cityScreen;
}

ChangeBuildingScreen& ChangeBuildingTest::Popup() {
    // Calls Screen() as well, so the first call to Popup() also creates the city screen.
    if (!m_popup) m_popup = new ChangeBuildingScreen(&Manager(), &Screen(), vux::LoadProgress());
    return *m_popup;
}

// The building is handed over before the transition, so the opening already shows it. Begin and
// End run straight after each other, leaving the popup fully open with no frames in between.
void ChangeBuildingTest::Open(const vux::RefCounterPtr<CityCore::Building>& building) {
    Popup().SetBuilding(building);
    vux::RefCounterPtr<vux::ScreenTransition> opening(new vux::ScreenTransition(&Popup(), true));
    Popup().Show(false);
    opening->Begin();
    opening->End();
}

vux::TButton& ChangeBuildingTest::Button(const wchar_t* name) {
    // Searches the popup's objects recursively and takes the first with that name; the dereference
    // assumes the lookup returned a button.
    return *vux::RequireTObjectRecursive<vux::TButton>(Popup().GetTObjectList(), name);
}

vux::RefCounterPtr<CityCore::BuildingInfo> ChangeBuildingTest::Type(const wchar_t* name) {
    return CityCore::BuildingInfoFactory::Instance().GetInfo(name);
}

vux::RefCounterPtr<CityCore::Building> ChangeBuildingTest::Built(const wchar_t* type, CityCore::IntPair cell,
                                                                 CityCore::BuildingColor colour) {
    // Sets progress to 1.0 at a default CityTime, so the building is finished at once. Paint is
    // applied only when a colour other than ColorNone is given.
    const vux::RefCounterPtr<CityCore::Building> building = City().GetCityModel()->AddBuilding(Type(type), cell);
    building->GetBuildState().SetProgress(1.0f, CityCore::CityTime());
    if (colour != CityCore::ColorNone) building->GetPaintState().PaintAtOnce(colour, CityCore::CityTime());
    return building;
}

void ChangeBuildingTest::SetBalance(std::int64_t balance) { City().GetBankAccount()->SetBalance(balance, nullptr); }

vux::ModalResult ChangeBuildingTest::Result() {
    vux::ModalResult result;
    Popup().GetResult(result);
    return result;
}

std::wstring ChangeBuildingTest::Hint() {
    // Reads the balloon held by the city screen's hint panel, and returns an empty string when no
    // balloon is present.
    const TutorBalloonScreen* balloon = Screen().GetCityContext().GetCityObjects().GetHintPanel().GetBalloon();
    return balloon != nullptr ? balloon->GetMessage().Message : std::wstring();
}

std::vector<std::string> ChangeBuildingTest::Heard() { return vux::test::FakeTavoApi::TakeEvents(); }

void ChangeBuildingTest::ReleaseAt(int x, int y) {
    // Moves the window's mouse to the point first, so the popup sees the same position in the
    // input state as in the event. ButtonUp is then called on the popup directly, without going
    // through its controls.
    vux::MouseInput& mouse = m_context->GetWindow().GetMouseInput();
    mouse.Position = vux::MousePoint{x, y};
    vux::MouseButtonEvent event;
    event.Button = vux::MouseButtonLeft;
    event.Info.X = x;
    event.Info.Y = y;
    Popup().ButtonUp(mouse, event);
}

} // namespace Tidewell::test
