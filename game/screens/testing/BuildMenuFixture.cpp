// The build menu's fixture: its layout, buildings, texts and pictures over a real city screen.
#include "game/screens/testing/BuildMenuFixture.h"

#include <stdexcept>

#include "core/ResourceLoader.h"
#include "display/testing/FontFixtures.h"
#include "display/testing/tavo/FakeTavoApi.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/testing/BuildingCatalogue.h"
#include "model/testing/ContentMutator.h"
#include "model/testing/ModelFixtureData.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"
#include "screens/tobjects/TText.h"

namespace Tidewell::test {

namespace {

using Mutator = CityCore::test::ContentMutator;

// The test catalogue keeps five types only; the edits below shape each one for the menu's cases.
std::string Buildings() {
    std::string xml =
        Mutator::KeepBuildings(CityCore::test::kBuildingsXml, {"cottage", "villa", "tower", "kiosk", "park"});
    // A cottage of its own, no step on the way to the villa.
    xml = Mutator::EditBuilding(xml, "cottage",
                                Mutator::BuildingEdits{
                                    {"UpgradePossible", std::nullopt},
                                    {"UpgradeWithBuilding", std::nullopt},
                                    {"UpgradeCost", std::nullopt},
                                });
    xml =
        Mutator::EditBuilding(xml, "villa", Mutator::BuildingEdits{{"BuildingName", "Villa"}, {"BuildingCost", "300"}});
    // Later in the first decade, in a year with a year mark.
    xml = Mutator::EditBuilding(xml, "tower", Mutator::BuildingEdits{{"AvailableDecade", "1922"}});
    xml = Mutator::EditBuilding(xml, "park", Mutator::BuildingEdits{{"BuildingName", "Park"}, {"BuildingCost", "60"}});
    // The DecadeBuildings section is removed, so the edited catalogue has none.
    return Mutator::ReplaceSection(xml, "DecadeBuildings", std::nullopt);
}

constexpr const char* kTextsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<project>
    <Buildings>
        <Cottage><EN>Cottage</EN></Cottage>
        <Villa><EN>Villa</EN></Villa>
        <Tower><EN>Tower</EN></Tower>
        <Kiosk><EN>Kiosk</EN></Kiosk>
        <Park><EN>Park</EN></Park>
    </Buildings>
    <BuildingProperties>
        <ComingSoon><EN>Coming soon</EN></ComingSoon>
        <LodgingCapacity><EN>Guests</EN></LodgingCapacity>
        <LodgingIncome><EN>Income per guest</EN></LodgingIncome>
        <LeisureCapacity><EN>Needs guests</EN></LeisureCapacity>
        <LeisureRent><EN>Rent</EN></LeisureRent>
        <RelaxCapacity><EN>Relaxing guests</EN></RelaxCapacity>
        <DailyCosts><EN>Daily costs</EN></DailyCosts>
    </BuildingProperties>
</project>
)";

// `without` drops a whole row when it names the row, or one button from each row when it names a
// button.
std::string CategoryRow(const std::string& name, int y, const std::string& without) {
    if (name == without) return "";
    std::string row = "<" + name + "><Position>left+0,top+" + std::to_string(y) +
                      "</Position><Width>300</Width><Height>30</Height><TButton>";
    // Buttons sit 100 px apart at left+100*i; CategoryPoint aims 40 px into the button whose index
    // matches the category's value.
    const char* buttons[] = {"Lodging", "Recreation", "Leisure"};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i] == without) continue;
        // With "Leisure" left out, each row keeps Lodging at x 0 and Recreation at x 100.
        row += std::string("<") + buttons[i] + "><Source>gfx/btn_s</Source><Position>left+" + std::to_string(100 * i) +
               ",top+0</Position></" + buttons[i] + ">";
    }
    return row + "</TButton></" + name + ">";
}

std::string ChoicePanelXml(const std::string& without) {
    // Naming "ChoicePanel" removes the whole panel, tooltip included.
    if (without == "ChoicePanel") return "";
    // The panel begins 100 px below the top; its grey and red fonts are the ones
    // WriteBuildMenuFonts writes.
    std::string xml = R"(<ChoicePanel><Position>left+0,top+100</Position><Width>500</Width><Height>200</Height>
        <Properties><NotAvailableFont>grey</NotAvailableFont><LowMoneyFont>red</LowMoneyFont></Properties>
        <TButton>)";
    // Choice1 to Choice4 sit at x 0, 100, 200 and 300, so ChoicePoint(3) lands at x 240.
    for (int n = 1; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        xml += "<Choice" + number + " choice_button=\"" + number +
               "\"><Source>gfx/unused</Source><Grayed>false</Grayed>" + "<Position>left+" +
               std::to_string(100 * (n - 1)) + ",top+0</Position></Choice" + number + ">";
    }
    xml += "</TButton><TText>";
    for (int n = 1; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        // Each caption lies 70 px below its button and is 90 px wide; its text starts empty.
        xml += "<Caption" + number + " choice_text=\"" + number + "\"><Source>fixed</Source><Text></Text>" +
               "<Position>left+" + std::to_string(100 * (n - 1)) + ",top+70</Position><Width>90</Width></Caption" +
               number + ">";
    }
    xml += "</TText><TPanel>";
    // The tooltip is optional, and each of its five texts can be left out by name, such as
    // "Value2red".
    if (without != "ChoiceTooltip") {
        xml += R"(<ChoiceTooltip><Position>center,top-4</Position><Center>center,bottom</Center>
            <Width>160</Width><Height>40</Height><TText>)";
        const char* texts[] = {"Label1", "Value1", "Label2", "Value2", "Value2red"};
        for (const char* text : texts)
            if (text != without)
                xml += std::string("<") + text + "><Source>fixed</Source><Text></Text><Width>80</Width></" + text + ">";
        xml += "</TText></ChoiceTooltip>";
    }
    return xml + "</TPanel></ChoicePanel>";
}

} // namespace

BuildMenuTest::BuildMenuTest() {
    // The catalogue, texts, pictures and fonts are all written before the layout that uses them.
    WriteXml("buildings_info.xml", Buildings());
    WriteXml("text_project.xml", kTextsXml);
    for (const char* type : {"cottage", "villa", "tower", "kiosk", "park"})
        WritePicture(std::string("project/Buttons/") + type, 80, 60);
    WriteBuildMenuFonts(m_program.Path());
    WriteInterfaceLayout(Layout(""));
    // The fake sound log is cleared, so Heard reports only this test's events.
    vux::test::FakeTavoApi::Clear();
}

BuildMenuTest::~BuildMenuTest() {
    // The menu is deactivated before release, and released before the map it was built over.
    if (m_menu) m_menu->SetActive(false);
    m_menu = nullptr;
    m_map = nullptr;
}

std::string BuildMenuTest::Layout(const std::string& without) const {
    // The building choice layout is wrapped in <Screens>, as the interface layout expects.
    return "<Screens>" + BuildingChoiceLayout(without) + "</Screens>";
}

std::string BuildingChoiceLayout(const std::string& without) {
    return "<BuildingChoice><TPanel>" + CategoryRow("ButtonsPanel", 0, without) +
           CategoryRow("IconsPanel", 40, without) + ChoicePanelXml(without) +
           "</TPanel><TTavoSound><ChoiceCancel><Start>choice_cancel</Start></ChoiceCancel>"
           "<Fail><Start>fail</Start></Fail></TTavoSound></BuildingChoice>";
}

void WriteBuildMenuFonts(const std::filesystem::path& programFolder) {
    // Fixed-width glyphs, 10 px wide and 16 px high, cover the letters and the space.
    const auto glyphs = vux::test::FixedWidthGlyphs(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ", 10, 16);
    // Both fonts share one glyph set, so only their names differ.
    for (const char* font : {"grey", "red"})
        vux::test::WriteFont(programFolder.string(), "data/Resources/gfx/project/fonts", font, glyphs,
                             *vux::test::FixedWidthStrip(glyphs, 16));
}

// Replaces the interface layout with one lacking the named object; it must be written before
// Menu() first builds the screen.
void BuildMenuTest::WriteLayoutWithout(const std::string& objectName) { WriteInterfaceLayout(Layout(objectName)); }

::Tidewell::CityScreen& BuildMenuTest::Map() {
    if (!m_map) {
        // Built lazily over the fixture's city, screen and manager, then activated.
        m_map = new ::Tidewell::CityScreen(&City(), m_screen.Get(), &Manager(), vux::LoadProgress());
        m_map->SetActive(true);
    }
    return *m_map;
}

BuildingMenuScreen& BuildMenuTest::Menu() {
    if (!m_menu) {
        // Built on first use; calling Map() here creates the city screen first if it does not
        // exist yet.
        m_menu = new BuildingMenuScreen(Map(), Manager(), vux::LoadProgress());
        m_menu->SetActive(true);
    }
    return *m_menu;
}

// The point lies 40 px into choice `number`, at the choice row's height.
vux::MousePoint BuildMenuTest::ChoicePoint(int number) { return vux::MousePoint{100 * (number - 1) + 40, kChoiceY}; }

vux::MousePoint BuildMenuTest::CategoryPoint(CityCore::BuildingCategory category, bool icons) {
    // The icon row and the text row differ only in height.
    return vux::MousePoint{100 * static_cast<int>(category) + 40, icons ? kIconRowY : kTextRowY};
}

vux::TButton* BuildMenuTest::Choice(int number) {
    vux::RefCounterPtr<vux::TButton> button;
    // The search covers only the choice panel's children; a choice the layout leaves out gives
    // null.
    if (!vux::FindTObject(Panel().GetPanel().GetChildList(), L"Choice" + std::to_wstring(number), button))
        return nullptr;
    return button.Get();
}

vux::TText* BuildMenuTest::Caption(int number) {
    vux::RefCounterPtr<vux::TText> text;
    if (!vux::FindTObject(Panel().GetPanel().GetChildList(), L"Caption" + std::to_wstring(number), text))
        return nullptr;
    return text.Get();
}

// The click carries the button's own core as its source, with the given mouse button.
void BuildMenuTest::ClickButton(vux::TButton& button, int mouseButton) { button.Click(&button.GetCore(), mouseButton); }

void BuildMenuTest::ClickCategory(CityCore::BuildingCategory category, bool icons) {
    ClickButton(Menu().GetCategoryButton(category, icons));
}

void BuildMenuTest::MoveMouse(const vux::MousePoint& point) {
    vux::MouseInput& mouse = m_context->GetWindow().GetMouseInput();
    // The window's mouse is marked as inside and moved first, so the menu sees the pointer where
    // the relay reports it.
    mouse.Inside = true;
    mouse.Position = point;
    vux::MouseOverInfo info;
    info.X = point.X;
    info.Y = point.Y;
    // The move goes through the menu's mouse relay with the same coordinates.
    Menu().GetMouseRelay().Move(mouse, info);
}

void BuildMenuTest::ReleaseMouse(const vux::MousePoint& point, int mouseButton) {
    // The event carries only the button and the position.
    vux::MouseButtonEvent event;
    event.Button = mouseButton;
    event.Info.X = point.X;
    event.Info.Y = point.Y;
    Menu().ButtonUp(m_context->GetWindow().GetMouseInput(), event);
}

void BuildMenuTest::FrameAt(float time) {
    // The clock time is set as an absolute time, not advanced by a delta, before one update.
    Menu().GetClock().Time = time;
    Menu().Update();
}

// Events are taken, so each call returns only what was heard since the last call or the
// constructor's Clear.
std::vector<std::string> BuildMenuTest::Heard() { return vux::test::FakeTavoApi::TakeEvents(); }

vux::RefCounterPtr<CityCore::BuildingInfo> BuildMenuTest::Type(const wchar_t* internalName) {
    vux::RefCounterPtr<CityCore::BuildingInfo> info;
    if (!CityCore::BuildingInfoFactory::Instance().FindInfo(internalName, info))
        throw std::runtime_error("no such building type");
    return info;
}

} // namespace Tidewell::test
