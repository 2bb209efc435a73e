// Tests of T-object lookup by name and class, flat and through panels, and the not-found error
#include <gtest/gtest.h>

#include "core/testing/DataFixture.h"
#include "screens/testing/ProbeTObject.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {
namespace {

using test::ProbeButton;
using test::ProbePanel;
using test::ProbeTObject;

// Each test starts from a program folder holding a layout. Its Menu list holds two TText objects
// both named Title, a button Play, and a panel Outer. Outer holds a panel Inner, and Inner holds a
// button Deep. The list is loaded before any test body runs.
class TObjectLookupTest : public test::ProgramFolderTest {
protected:
    TObjectLookupTest() {
        m_program.Write("Bayvane.ResourceLoader.xml",
                        "<ResourceLoader><DataDirectory>/data</DataDirectory></ResourceLoader>");
        m_program.Write("data/xml/framework.xml", "<framework/>");
        // The two Title entries differ only in their Value. That difference lets a test tell which
        // of the two a lookup returned.
        m_program.Write("data/xml/project.xml",
                        "<project><Menu>"
                        "  <TText><Title><Value>first</Value></Title><Title><Value>second</Value></Title></TText>"
                        "  <TButton><Play/>"
                        "    <Nested/>" // a button never holds the lookup's children
                        "  </TButton>"
                        "  <TPanel><Outer>"
                        "    <TPanel><Inner><TButton><Deep/></TButton></Inner></TPanel>"
                        "  </Outer></TPanel>"
                        "</Menu></project>");
        // Default member initializers run before the constructor body. So the three probe
        // factories below are already installed when this load turns each XML class name into an
        // object.
        m_list = TObjectList::LoadFromResource(L"project/Menu", nullptr, LoadProgress());
    }

    // Members are destroyed in reverse order of declaration. So m_list, declared last, is released
    // before these factories are uninstalled.
    std::unique_ptr<test::ScopedTObjectFactory> m_texts = test::InstallProbe(L"TText");
    std::unique_ptr<test::ScopedTObjectFactory> m_buttons = test::InstallProbe<ProbeButton>(L"TButton");
    std::unique_ptr<test::ScopedTObjectFactory> m_panels = test::InstallProbe<ProbePanel>(L"TPanel");
    RefCounterPtr<TObjectList> m_list;
};

TEST_F(TObjectLookupTest, FlatAndRecursiveLookups) {
    struct Case {
        const wchar_t* name;
        bool flatButton;
        bool recursiveButton;
    };
    // Each row gives a name and whether a ProbeButton of that name is found by the flat lookup and
    // by the recursive one. "play" fails both lookups, so the name match is case-sensitive. "Deep"
    // is found only recursively, two panels down. "Outer" and "Title" exist but are not buttons.
    const Case cases[] = {
        {L"Play", true, true},    {L"play", false, false},
        {L"Deep", false, true},   {L"Outer", false, false}, // a panel is not a button
        {L"Title", false, false},
    };
    for (const Case& c : cases) {
        // The type of the reference passed in sets the class that a match must have.
        RefCounterPtr<ProbeButton> flat, recursive;
        EXPECT_EQ(FindTObject(*m_list, c.name, flat), c.flatButton) << WideToUtf8(c.name);
        EXPECT_EQ(FindTObjectRecursive(*m_list, c.name, recursive), c.recursiveButton) << WideToUtf8(c.name);
        if (c.recursiveButton) {
            EXPECT_EQ(recursive->GetName(), c.name);
        }
    }

    // The first match in list order wins; a failed lookup leaves the reference alone.
    RefCounterPtr<ProbeTObject> title;
    // "first" is the Value of the earlier of the two Title entries, so this shows list order
    // deciding the match.
    ASSERT_TRUE(FindTObject(*m_list, L"Title", title));
    EXPECT_EQ(title->Value, L"first");
    EXPECT_FALSE(FindTObject(*m_list, L"Missing", title));
    EXPECT_EQ(title->Value, L"first");

    // A probe base class finds buttons and panels too.
    RefCounterPtr<ProbeTObject> any;
    EXPECT_TRUE(FindTObject(*m_list, L"Outer", any));
}

// The message holds the requested name and the fully qualified name of the requested class, in the
// form "class vux::test::ProbeButton".
TEST_F(TObjectLookupTest, NotFoundMessageNamesTheClass) {
    EXPECT_EQ(test::ThrownMessage([] { RaiseTObjectNotFound<ProbeButton>(L"Title"); }),
              L"T-object was not found: check the object name and type. ObjectName = Title "
              L"(class vux::test::ProbeButton).");
}

TEST_F(TObjectLookupTest, RequiredObjectsAreFoundOrRaiseTheNotFoundError) {
    // The required forms return the found object directly, so the test can call GetName on the
    // result.
    EXPECT_EQ(RequireTObject<ProbeButton>(*m_list, L"Play")->GetName(), L"Play");
    EXPECT_EQ(RequireTObjectRecursive<ProbeButton>(*m_list, L"Deep")->GetName(), L"Deep");
    // Deep sits inside panels, so the flat required lookup cannot reach it. It raises the same
    // message as RaiseTObjectNotFound.
    EXPECT_EQ(test::ThrownMessage([this] { RequireTObject<ProbeButton>(*m_list, L"Deep"); }),
              L"T-object was not found: check the object name and type. ObjectName = Deep "
              L"(class vux::test::ProbeButton).");
    // Outer exists but is a panel. The message names the class that was asked for, not the class
    // of the object under that name.
    EXPECT_EQ(test::ThrownMessage([this] { RequireTObjectRecursive<ProbeButton>(*m_list, L"Outer"); }),
              L"T-object was not found: check the object name and type. ObjectName = Outer "
              L"(class vux::test::ProbeButton).");
}

} // namespace
} // namespace vux
