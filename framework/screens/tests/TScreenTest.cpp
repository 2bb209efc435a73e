// Tests of layout screens: objects from xml/project.xml, rectangles, background, life-cycle log, reload
#include <gtest/gtest.h>

#include "core/Locale.h"
#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "display/testing/ContextFixture.h"
#include "screens/core/ScreenTransition.h"
#include "screens/core/TScreen.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {
namespace {

using test::ProbeJournal;
using test::ProbeTObject;

// Loads TScreen objects from layouts and checks their keys, rectangles, drawing, translation,
// logging and reload. The framework file sets TScreen's texture priority and TPopup's width, and
// the project file sets TScreen's background and defines three screens on an 800 × 600 context.
// TImage and TText are installed as ProbeTObject factories whose calls are recorded in the shared
// ProbeJournal, which is cleared before and after each test. Make creates a screen from a layout
// path and a kind.
class TScreenTest : public test::ProgramFolderTest {
protected:
    TScreenTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml",
                        "<framework><TScreen><TexturePriority>3</TexturePriority>"
                        "</TScreen><TPopup><Width>200</Width></TPopup></framework>");
        // Menu has an open transition, properties and three objects in this order. Small has a
        // height of 0 and a fully transparent background, and Sized is anchored at the bottom
        // right.
        m_program.Write("data/xml/project.xml",
                        "<project>"
                        "  <TScreen><BackgroundColor>000000</BackgroundColor></TScreen>"
                        "  <Screens>"
                        "    <Menu>"
                        "      <OpenTransition><Type>Fade</Type><Duration>0.5</Duration></OpenTransition>"
                        "      <Properties><Music>theme</Music></Properties>"
                        "      <TImage><Back/></TImage>"
                        "      <TText><Title><Position>right-10, bottom</Position></Title></TText>"
                        "      <TImage><Logo/></TImage>"
                        "    </Menu>"
                        "    <Small><Width>200</Width><Height>0</Height><Position>center</Position>"
                        "      <Center>center</Center><BackgroundColor>00000000</BackgroundColor></Small>"
                        "    <Sized><Width>300</Width><Height>100</Height><Position>right, bottom</Position>"
                        "      <Center>right, bottom</Center></Sized>"
                        "  </Screens>"
                        "</project>");
        // The journal outlives each test, so earlier entries are cleared before any objects are
        // built.
        ProbeJournal().clear();
        m_context = &m_fixture.Build(
            "<framework><GameWorld><Width>800</Width><Height>600</Height></GameWorld>"
            "</framework>");
    }
    ~TScreenTest() override { ProbeJournal().clear(); }

    RefCounterPtr<TScreen> Make(const std::wstring& path, std::int32_t kind = TScreenKindScreen) {
        return RefCounterPtr<TScreen>(new TScreen(TScreenDescription(path, kind), *m_context, LoadProgress()));
    }

    std::unique_ptr<test::ScopedTObjectFactory> m_images = test::InstallProbe(L"TImage");
    std::unique_ptr<test::ScopedTObjectFactory> m_texts = test::InstallProbe(L"TText");
    test::ContextFixture m_fixture;
    GameContext* m_context = nullptr;
};

TEST_F(TScreenTest, BuildsItsObjectsAndKeysFromTheLayout) {
    RefCounterPtr<TScreen> menu = Make(L"project/Screens/Menu");
    EXPECT_EQ(menu->GetTexturePriority(), 3);                   // framework/TScreen
    EXPECT_EQ(menu->GetBackgroundColor(), Color(0, 0, 0, 255)); // project/TScreen
    EXPECT_EQ(menu->GetTransitionInfo(0).Type, TransitionFade);
    // Only an open transition is laid out, so the second one stays unset.
    EXPECT_EQ(menu->GetTransitionInfo(1).Type, TransitionUnset);
    EXPECT_EQ(menu->GetProperties()->GetValue(L"Music", L""), L"theme");
    // A screen without Properties still has a property set, but with no layers.
    EXPECT_TRUE(Make(L"project/Screens/Small")->GetProperties()->GetLayers().empty());

    RefCounterPtr<ProbeTObject> title;
    ASSERT_TRUE(FindTObject(menu->GetTObjectList(), L"Title", title));
    // right-10, bottom on the 800 × 600 screen rectangle gives (790, 600).
    EXPECT_EQ(title->Placement.GetAnchoredPosition(), Vec2F(790, 600)); // on the screen's rectangle

    m_fixture.GetRenderer().Calls.clear();
    menu->Draw();
    menu->Update();
    // Draw visits every object in layout order, and then Update does the same.
    EXPECT_EQ(ProbeJournal(), (std::vector<std::wstring>{L"Draw Back", L"Draw Title", L"Draw Logo", L"Update Back",
                                                         L"Update Title", L"Update Logo"}));
    // The opaque black background gives one Clear per draw.
    EXPECT_EQ(std::count(m_fixture.GetRenderer().Calls.begin(), m_fixture.GetRenderer().Calls.end(), "Clear"), 1);

    m_fixture.GetRenderer().Calls.clear();
    Make(L"project/Screens/Small")->Draw(); // "00000000" clears nothing
    EXPECT_EQ(std::count(m_fixture.GetRenderer().Calls.begin(), m_fixture.GetRenderer().Calls.end(), "Clear"), 0);
}

TEST_F(TScreenTest, LayoutRectangles) {
    struct Case {
        const wchar_t* path;
        std::int32_t kind;
        RectF expected;
    };
    // Sized is 300 × 100 with its right-bottom corner at (800, 600), so it spans 500..800 by
    // 500..600. Small is 200 wide and centred on x 400, so it spans 300..500, and its height of 0
    // leaves both top and bottom at 300.
    const Case cases[] = {
        {L"project/Screens/Menu", TScreenKindScreen, RectF(0, 0, 800, 600)},
        // Height 0 stays 0; centred on the world rectangle.
        {L"project/Screens/Small", TScreenKindScreen, RectF(300, 300, 500, 300)},
        {L"project/Screens/Sized", TScreenKindScreen, RectF(500, 500, 800, 600)},
        // A popup takes TPopup's defaults (Width 200).
        {L"project/Screens/Menu", TScreenKindPopup, RectF(0, 0, 200, 600)},
    };
    for (const Case& c : cases) {
        RectF rect;
        Make(c.path, c.kind)->GetRect(rect);
        EXPECT_EQ(rect, c.expected) << WideToUtf8(c.path) << " kind " << c.kind;
    }
}

TEST_F(TScreenTest, ATranslationMovesTheRectangleAndTheObjectsAnchoredOnIt) {
    RefCounterPtr<TScreen> menu = Make(L"project/Screens/Menu");
    RefCounterPtr<ProbeTObject> title;
    ASSERT_TRUE(FindTObject(menu->GetTObjectList(), L"Title", title));

    // A translation of (0, 300) moves the rectangle to 300..900 in y and moves Title's anchor with
    // it.
    menu->SetTranslation(Vec2F(0, 300));
    EXPECT_EQ(menu->GetTranslation(), Vec2F(0, 300));
    RectF rect;
    menu->GetRect(rect);
    EXPECT_EQ(rect, RectF(0, 300, 800, 900));
    EXPECT_EQ(title->Placement.GetAnchoredPosition(), Vec2F(790, 900));

    // A new translation replaces the old one rather than adding to it: (-20, 0) puts Title at
    // (770, 600), not (770, 900).
    menu->SetTranslation(Vec2F(-20, 0));
    EXPECT_EQ(title->Placement.GetAnchoredPosition(), Vec2F(770, 600));
}

TEST_F(TScreenTest, LogsItsLifeAndReloadsOnCommittedLanguageChangesOnly) {
    // Captures the log lines written while it exists.
    test::LogRecorder log;
    {
        RefCounterPtr<TScreen> menu = Make(L"project/Screens/Menu");
        RefCounterPtr<ScreenTransition> opening(new ScreenTransition(menu.Get(), true));
        opening->Update();
        ProbeJournal().clear();
        // With true no object reloads; with false every object reloads, in layout order.
        Locale::Instance().NotifyLanguageChanged(true);
        EXPECT_TRUE(ProbeJournal().empty());
        Locale::Instance().NotifyLanguageChanged(false);
        EXPECT_EQ(ProbeJournal(), (std::vector<std::wstring>{L"Reload Back", L"Reload Title", L"Reload Logo"}));
        RefCounterPtr<ScreenTransition> closing(new ScreenTransition(menu.Get(), false));
        closing->Update();
    }
    // Leaving the block released the screen, which logged destroyed; only the lines that mention
    // TScreen are compared.
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line.find("TScreen ") != std::string::npos) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "(Info) TScreen creating. Id: project/Screens/Menu",
                         "(Info) TScreen activate. Id: project/Screens/Menu",
                         "(Info) TScreen show. Id: project/Screens/Menu",
                         "(Info) TScreen deactivate. Id: project/Screens/Menu",
                         "(Info) TScreen hide. Id: project/Screens/Menu",
                         "(Info) TScreen destroyed. Id: project/Screens/Menu",
                     }));
}

TEST_F(TScreenTest, ReloadReplacesTheScreenWithAFreshOne) {
    // Reload replaces the screen that this pointer holds.
    ScreenRefCounterPtr<TScreen> menu(Make(L"project/Screens/Menu").Get());
    RefCounterPtr<TScreen> old(menu.Get()); // a plain reference keeps the old screen
    menu->SetActive(true);
    // The fresh screen takes over the active state, the layout path and a new object list that it
    // owns, and the old screen is deactivated.
    menu->Reload(LoadProgress());
    ASSERT_NE(menu.Get(), old.Get());
    EXPECT_TRUE(menu->IsActive());
    EXPECT_FALSE(old->IsActive());
    EXPECT_EQ(typeid(*menu.Get()), typeid(TScreen));
    EXPECT_EQ(menu->GetLayoutPath(), L"project/Screens/Menu");
    EXPECT_EQ(menu->GetTObjectList().GetObjects().size(), 3U);
    EXPECT_EQ(menu->GetTObjectList().GetOwner(), menu.Get());
}

} // namespace
} // namespace vux
