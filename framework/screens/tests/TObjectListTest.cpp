// Tests of the T-object registry, the T-object base and layout loading into T-object lists
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SettingsLoader.h"
#include "core/testing/DataFixture.h"
#include "core/testing/LogRecorder.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TObjectList.h"
#include "screens/tobjects/TObjectRegistry.h"
#include "screens/tobjects/TParentObjectLink.h"

namespace vux {
namespace {

using test::ProbeJournal;
using test::ProbeTObject;
using test::ThrownMessage;

// The scope from InstallProbe fills the TButton slot. Lookup needs the exact name: case and
// trailing spaces matter. SetFactory throws for a name the registry does not know, and dropping
// the scope empties the slot again.
TEST(TObjectRegistryTest, FindsOnlyExactInstalledNames) {
    auto button = test::InstallProbe(L"TButton");
    TObjectRegistry& registry = TObjectRegistry::Instance();
    ASSERT_NE(registry.FindFactory(L"TButton"), nullptr);
    EXPECT_EQ(registry.FindFactory(L"TButton")->GetTypeName(), L"TButton");
    EXPECT_EQ(registry.FindFactory(L"tbutton"), nullptr);
    EXPECT_EQ(registry.FindFactory(L"TButton "), nullptr);
    EXPECT_EQ(registry.FindFactory(L"TBogus"), nullptr);
    EXPECT_EQ(ThrownMessage([&] { registry.SetFactory(std::make_unique<TObjectFactoryT<ProbeTObject>>(L"TBogus")); }),
              L"TObjectRegistry::SetFactory: unknown T-object type name \"TBogus\".");
    button.reset();
    EXPECT_EQ(registry.FindFactory(L"TButton"), nullptr); // the scope restores the empty place
}

// By these cases, a name counts when a capital T is followed by a capital letter or a digit; T
// alone, T plus a lowercase letter and a lowercase t do not.
TEST(TObjectRegistryTest, TObjectNames) {
    struct Case {
        const wchar_t* name;
        bool expected;
    };
    const Case cases[] = {{L"T", false}, {L"Tx", false}, {L"Text", false}, {L"Button", false},  {L"TButon", true},
                          {L"T2", true}, {L"TX", true},  {L"", false},     {L"tButton", false}, {L"Properties", false}};
    for (const Case& c : cases) EXPECT_EQ(IsTObjectName(c.name), c.expected) << WideToUtf8(c.name);
}

// A container whose flags and rectangle the test sets.
class FakeContainer : public TParentObjectLink {
public:
    bool IsContainerEnabled() override { return enabled; }
    bool IsContainerInteractive() override { return true; }
    void GetContainerRect(RectF& out) override { out = rect; }
    bool enabled = true;
    RectF rect;
};

// A program folder with the two settings files of the layouts below.
class LayoutTest : public test::ProgramFolderTest {
protected:
    // The probe journal outlives each test, so it is cleared first. The layouts stack defaults:
    // framework TButton, project TButton, a TButton element nested in a group, then the instance.
    LayoutTest() {
        ProbeJournal().clear();
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml",
                        "<framework>"
                        "  <TButton><Value>framework</Value><Deep>framework</Deep><Deeper>framework</Deeper>"
                        "    <Deepest>framework</Deepest></TButton>"
                        "</framework>");
        // Menu has a first TButton group with its own defaults plus Play and Quit, then
        // Properties, a disabled Title and a misspelt TButon. A second TButton group holds Back.
        // In Broken, the Bad probe throws during construction.
        m_program.Write("data/xml/project.xml",
                        "<project>"
                        "  <TButton><Deep>project</Deep><Deeper>project</Deeper></TButton>"
                        "  <Screens><Menu>"
                        "    <Width>640</Width>"
                        "    <TButton>"
                        "      <TButton><Deep>group</Deep><Value>group</Value></TButton>"
                        "      <Play><Value>instance</Value></Play>"
                        "      <Quit/>"
                        "    </TButton>"
                        "    <Properties><Music>x</Music></Properties>"
                        "    <TText><Title><Enabled>false</Enabled></Title></TText>"
                        "    <TButon><Misspelt/></TButon>"
                        "    <TButton><Back><Position>right-20, bottom</Position></Back></TButton>"
                        "  </Menu>"
                        "  <Empty/>"
                        "  <Broken><TButton><Ok/><Bad><Throw>1</Throw></Bad><Never/></TButton></Broken>"
                        "  </Screens>"
                        "</project>");
    }

    // The list's own log lines, without those of the resource loader.
    static std::vector<std::string> ListLines(const test::LogRecorder& log) {
        // "oading: " matches both the "Loading: " and the "End loading: " lines.
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line.find("oading: ") != std::string::npos || line.find("T-object") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    static std::vector<std::wstring> Names(const TObjectList& list) {
        std::vector<std::wstring> names;
        for (const auto& object : list.GetObjects()) names.push_back(object->GetName());
        return names;
    }
    // at() throws on a bad index instead of reading past the list.
    static ProbeTObject& Probe(const TObjectList& list, std::size_t index) {
        return dynamic_cast<ProbeTObject&>(*list.GetObjects().at(index));
    }

    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe(L"TButton");
    std::unique_ptr<test::ScopedTObjectFactory> m_texts = test::InstallProbe(L"TText");
};

TEST_F(LayoutTest, CreatesObjectsInDocumentOrderWithLayeredDefaults) {
    test::LogRecorder log;
    RefCounterPtr<TObjectList> list(TObjectList::LoadFromResource(L"project/Screens/Menu", nullptr, LoadProgress()));
    // Objects keep document order across groups. Properties and the unregistered TButon produce
    // none.
    EXPECT_EQ(Names(*list), (std::vector<std::wstring>{L"Play", L"Quit", L"Title", L"Back"}));
    EXPECT_EQ(list->GetPath(), L"project/Screens/Menu");

    // instance > group defaults > project/TButton > framework/TButton
    const SettingsNode& play = *Probe(*list, 0).GetLayoutNode();
    EXPECT_EQ(play.GetValue(L"Value", L""), L"instance");
    EXPECT_EQ(play.GetValue(L"Deep", L""), L"group");
    EXPECT_EQ(play.GetValue(L"Deeper", L""), L"project");
    EXPECT_EQ(play.GetValue(L"Deepest", L""), L"framework");
    // Quit sets no Value, so it takes the group default.
    EXPECT_EQ(Probe(*list, 1).Value, L"group");
    // A second group of the same type has no defaults element of its own.
    EXPECT_EQ(Probe(*list, 3).Value, L"framework");

    const std::vector<std::string> lines = ListLines(log);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "(Info) Loading: project/Screens/Menu");
    EXPECT_EQ(lines[1], "(Info) T-object type is not registered: TButon (project/Screens/Menu).");
    // The elapsed time varies, so only the fixed start and the " seconds" ending are checked.
    EXPECT_EQ(lines[2].rfind("(Info) End loading: project/Screens/Menu ", 0), 0U);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 8), " seconds");
}

// Title is disabled by its own Enabled key, and Quit by its container. Both are skipped by Update
// and Draw, but Reload still visits all four in list order.
TEST_F(LayoutTest, DisabledObjectsAreReloadedButNeitherUpdatedNorDrawn) {
    RefCounterPtr<TObjectList> list(TObjectList::LoadFromResource(L"project/Screens/Menu", nullptr, LoadProgress()));
    FakeContainer container;
    container.enabled = false;
    Probe(*list, 1).SetParentLink(&container); // Quit: own flag true, container off
    list->UpdateAll();
    list->DrawAll();
    list->ReloadAll();
    EXPECT_EQ(ProbeJournal(),
              (std::vector<std::wstring>{L"Update Play", L"Update Back", L"Draw Play", L"Draw Back", L"Reload Play",
                                         L"Reload Quit", L"Reload Title", L"Reload Back"}));
    EXPECT_TRUE(Probe(*list, 1).GetOwnEnabled());
    EXPECT_FALSE(Probe(*list, 1).IsEnabled());
    // After DisableAll, even Play and Back receive no Update.
    list->DisableAll();
    ProbeJournal().clear();
    list->UpdateAll();
    EXPECT_TRUE(ProbeJournal().empty());
}

TEST_F(LayoutTest, EmptyNodesStrictLoadsAndFailingConstructors) {
    test::LogRecorder log;
    RefCounterPtr<TObjectList> empty(TObjectList::LoadFromResource(L"project/Screens/Empty", nullptr, LoadProgress()));
    EXPECT_TRUE(empty->GetObjects().empty());
    // Even an empty screen logs its start and end lines.
    EXPECT_EQ(ListLines(log).size(), 2U);

    log.Clear();
    // A strict load of a group path reads only that first TButton element and logs nothing.
    RefCounterPtr<TObjectList> group(
        TObjectList::LoadFromResourceStrict(L"project/Screens/Menu/TButton", nullptr, LoadProgress()));
    EXPECT_EQ(Names(*group), (std::vector<std::wstring>{L"Play", L"Quit"})); // the first group only
    EXPECT_TRUE(ListLines(log).empty());

    // What the plain load only logs, the strict load throws as an exception with the same text.
    EXPECT_EQ(ThrownMessage([] {
                  RefCounterPtr<TObjectList> list(
                      TObjectList::LoadFromResourceStrict(L"project/Screens/Menu/TButon", nullptr, LoadProgress()));
              }),
              L"T-object type is not registered: TButon (project/Screens/Menu/TButon).");
    // A constructor that throws aborts the whole load, and its message reaches the caller.
    EXPECT_EQ(ThrownMessage([] {
                  RefCounterPtr<TObjectList> list(
                      TObjectList::LoadFromResource(L"project/Screens/Broken", nullptr, LoadProgress()));
              }),
              L"Probe construction failed.");
}

// "right-20, bottom" anchors Back to the container's right and bottom edges. Panel 10..110 ×
// 20..220 gives (110 - 20, 220) = (90, 220); panel 0..50 × 0..60 gives (30, 60).
TEST_F(LayoutTest, PlacementAnchorsInsideAndOutsideAContainer) {
    RefCounterPtr<TObjectList> list(TObjectList::LoadFromResource(L"project/Screens/Menu", nullptr, LoadProgress()));
    ProbeTObject& back = Probe(*list, 3);
    EXPECT_EQ(back.Placement.HorizontalAnchor, AnchorRight);
    EXPECT_EQ(back.Placement.VerticalAnchor, AnchorBottom);
    EXPECT_TRUE(back.Placement.MaintainIntegerPosition);
    FakeContainer panel;
    panel.rect = RectF(10, 20, 110, 220);
    back.SetParentLink(&panel);
    EXPECT_EQ(back.Placement.GetAnchoredPosition(), Vec2F(90, 220));
    panel.rect = RectF(0, 0, 50, 60);
    EXPECT_EQ(back.Placement.GetAnchoredPosition(), Vec2F(30, 60));

    // Without Position the graphic sits at the left and top edge.
    ProbeTObject& play = Probe(*list, 0);
    play.SetParentLink(&panel);
    panel.rect = RectF(5, 7, 50, 60);
    // With no Position, the top-left of a 10 × 10 graphic is the panel's own top-left (5, 7).
    EXPECT_EQ(play.Placement.GetTopLeft(10, 10, true), Vec2F(5, 7));
}

// Records the list's events, and what the list held when each came.
class ListEvents : public TObjectListEventSink {
public:
    // The list's contents after the slash show that Removed arrives while the objects are still in
    // the list, and Added once they are in.
    void Added(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) override {
        Note(L"Added", list, objects);
    }
    void Removed(TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) override {
        Note(L"Removed", list, objects);
    }
    std::vector<std::wstring> seen;

private:
    void Note(const wchar_t* what, TObjectList* list, const std::vector<RefCounterPtr<TObject>>& objects) {
        std::wstring line = what;
        for (const auto& object : objects) line += L" " + object->GetName();
        line += L" /";
        for (const auto& object : list->GetObjects()) line += L" " + object->GetName();
        seen.push_back(line);
    }
};

// Trace: removing Title and appending it again when the given `before` is absent; inserting the
// stranger before Quit; Replace reports Removed, then Added at the stranger's spot, leaving Title
// twice. The swap turns Play Title Quit Back Title into Back Title Quit Play Title; PlaceBefore
// fires no events.
TEST_F(LayoutTest, InsertRemoveReplaceAndPlaceBefore) {
    RefCounterPtr<TObjectList> list(TObjectList::LoadFromResource(L"project/Screens/Menu", nullptr, LoadProgress()));
    RefCounterPtr<TObjectList> other(
        TObjectList::LoadFromResourceStrict(L"project/Screens/Menu/TButton", nullptr, LoadProgress()));
    RefCounterPtr<TObject> play = list->GetObjects()[0], quit = list->GetObjects()[1];
    RefCounterPtr<TObject> title = list->GetObjects()[2], back = list->GetObjects()[3];
    RefCounterPtr<TObject> stranger = other->GetObjects()[0]; // named Play too, but another object
    ListEvents events;
    list->AddEventSink(&events);

    list->Remove(title.Get());
    list->Remove(stranger.Get());          // not in the list: nothing
    list->Insert({title}, stranger.Get()); // `before` missing: at the end
    list->Insert({stranger}, quit.Get());
    list->Replace(stranger.Get(), title.Get());
    list->PlaceBefore(quit.Get(), back.Get()); // quit already before back: nothing
    list->PlaceBefore(back.Get(), play.Get()); // play before back: swapped
    EXPECT_EQ(events.seen, (std::vector<std::wstring>{
                               L"Removed Title / Play Quit Title Back",
                               L"Added Title / Play Quit Back Title",
                               L"Added Play / Play Play Quit Back Title",
                               L"Removed Play / Play Play Quit Back Title",
                               L"Added Title / Play Title Quit Back Title",
                           }));
    EXPECT_EQ(list->GetObjects()[0], back);
    EXPECT_EQ(list->GetObjects()[3], play);

    RefCounterPtr<TObject> found;
    // Find takes a predicate and matches names case-sensitively. It writes `found` only on
    // success.
    EXPECT_TRUE(list->Find([](TObject* object) { return object->GetName() == L"Quit"; }, found));
    EXPECT_EQ(found, quit);
    EXPECT_FALSE(list->Find([](TObject* object) { return object->GetName() == L"quit"; }, found));
    EXPECT_EQ(found, quit); // untouched on failure
    list->RemoveEventSink(&events);
}

} // namespace
} // namespace vux
