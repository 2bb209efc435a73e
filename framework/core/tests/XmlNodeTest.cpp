// Tests of XML element handles: path lookup, adding and saving children, texts, typed reads, lifetime
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "core/XmlNode.h"
#include "core/testing/DataFixture.h"

namespace vux {
namespace {

using test::ParseXml;
using test::ThrownMessage;

// Names compare with exact case and in UTF-8.
TEST(XmlNodeTest, FindElementTriesSameNamedSiblingsInTurn) {
    const auto root = ParseXml(
        "<r><a><x>1</x></a><a><b>second</b></a><a><b>third</b></a><c/>"
        "<\xC3\xA4><\xE2\x82\xAC>non-ASCII</\xE2\x82\xAC></\xC3\xA4></r>");
    struct Case {
        const wchar_t* path;
        const char* expectedText; // null: not found
    } const cases[] = {
        {L"a/b", "second"}, // the first a has no b
        {L"a/x", "1"},
        {L"a/y", nullptr},
        {L"", nullptr}, // the element itself (checked below)
        {L"c", ""},
        {L"missing/b", nullptr},
        {L"a/", ""}, // an empty rest is the element reached
        {L"ab", nullptr},
        {L"A", nullptr},
        {L"a/b/", "second"},
        {L"\u00e4/\u20ac", "non-ASCII"}, // names compared in UTF-8
        {L"\u00e4x", nullptr},
    };
    // Lookup tries each element of a name in turn until the rest of the path matches, so "a/b"
    // passes the first a, which holds only x, and finds "second". A trailing slash is ignored. For
    // "a/" the first a begins with an element, so its GetText is null and reads here as empty.
    for (const Case& c : cases) {
        TiXmlElement* found = XmlNode::FindElement(c.path, root->GetElement());
        if (std::wstring(c.path).empty()) {
            // An empty path returns the start element itself.
            EXPECT_EQ(found, root->GetElement());
        } else if (c.expectedText == nullptr) {
            EXPECT_EQ(found, nullptr) << WideToUtf8(c.path);
        } else {
            ASSERT_NE(found, nullptr) << WideToUtf8(c.path);
            // GetText can return null, which is compared as an empty string.
            EXPECT_EQ(std::string(found->GetText() ? found->GetText() : ""), c.expectedText);
        }
    }
    // A null start element gives null rather than failing.
    EXPECT_EQ(XmlNode::FindElement(L"a", nullptr), nullptr);
}

// Counts only the direct child elements with that name.
int CountChildren(TiXmlElement* element, const char* name) {
    int count = 0;
    for (TiXmlElement* child = element->FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name)) {
        ++count;
    }
    return count;
}

TEST(XmlNodeTest, AddChildNeverReusesWhileWriteXmlValueDoes) {
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateDocument(L"root", root);
    RefCounterPtr<XmlNode> added;
    // AddChild builds the whole path anew on each call, so two calls give two a elements with one
    // b each. added holds the b from the second call.
    root->AddChild(L"a/b", added);
    root->AddChild(L"a/b", added);
    EXPECT_EQ(CountChildren(root->GetElement(), "a"), 2);
    // The path joins the element names from the document root with '/'.
    EXPECT_EQ(added->GetPath(), L"root/a/b");

    RefCounterPtr<XmlNode> other;
    XmlFactory::CreateDocument(L"root", other);
    // WriteXmlValue finds the existing a/b and overwrites its text, so one a and one b remain,
    // holding 7.
    WriteXmlValue(*other, L"a/b", 1);
    WriteXmlValue(*other, L"a/b", 7);
    EXPECT_EQ(CountChildren(other->GetElement(), "a"), 1);
    EXPECT_EQ(CountChildren(other->GetElement()->FirstChildElement("a"), "b"), 1);
    EXPECT_EQ(ReadXmlValue(*other, L"a/b", 0), 7);
}

// Save writes value into a Value child, and Load requires that child back through
// ReadRequiredXmlValue.
class Counter : public XmlSerializable {
public:
    explicit Counter(int initial) : value(initial) {}
    void Save(XmlNode& node) override { WriteXmlValue(node, L"Value", value); }
    void Load(XmlNode& node) override { value = ReadRequiredXmlValue<int>(node, L"Value"); }
    int value;
};

TEST(XmlNodeTest, SaveChildReplacesFirstAndAppendsAtTheEnd) {
    const auto root = ParseXml("<r><item><Value>1</Value></item><other/></r>");
    Counter counter(5);
    // SaveChild removes the existing item and appends the new one after other. The order changes,
    // but one item remains.
    root->SaveChild(L"item", counter);
    TiXmlElement* first = root->GetElement()->FirstChildElement();
    EXPECT_EQ(first->ValueStr(), "other");
    EXPECT_EQ(first->NextSiblingElement()->ValueStr(), "item");
    EXPECT_EQ(CountChildren(root->GetElement(), "item"), 1);

    Counter loaded(0);
    // LoadChild reads back the 5 just saved.
    root->LoadChild(L"item", loaded);
    EXPECT_EQ(loaded.value, 5);
}

TEST(XmlNodeTest, SaveChildWithNestedPathReusesParents) {
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateDocument(L"root", root);
    // Each save replaces the Counter inside the same State element. After three saves one of each
    // remains, holding 3.
    for (int i = 1; i <= 3; ++i) {
        Counter counter(i);
        root->SaveChild(L"State/Counter", counter);
    }
    EXPECT_EQ(CountChildren(root->GetElement(), "State"), 1);
    EXPECT_EQ(CountChildren(root->GetElement()->FirstChildElement("State"), "Counter"), 1);
    Counter loaded(0);
    root->LoadChild(L"State/Counter", loaded);
    EXPECT_EQ(loaded.value, 3);
}

TEST(XmlNodeTest, LoadChildOfMissingElementNamesThePath) {
    const auto root = ParseXml("<game><level/></game>");
    RefCounterPtr<XmlNode> level;
    ASSERT_TRUE(root->GetChild(L"level", level));
    Counter counter(0);
    // The error names the path of the node asked, game/level, and then the missing child.
    EXPECT_EQ(ThrownMessage([&] { level->LoadChild(L"Clock", counter); }),
              L"XML node error: game/level. Missing or invalid child: Clock");
}

TEST(XmlNodeTest, GetTextKeepsMarkupOfElementChildren) {
    const auto root = ParseXml("<t a=\"1\">x<y k=\"v\">z<!-- note --></y>w</t>");
    // Attributes and comments are left out while an element child keeps its tags, so the content
    // of t reads "x<y>z</y>w".
    EXPECT_EQ(root->GetText(), L"x<y>z</y>w");
    EXPECT_EQ(root->GetChildText(L"y", L"d"), L"z");
    bool usedDefault = false;
    // A missing child gives the default and sets the flag.
    EXPECT_EQ(root->GetChildText(L"q", L"d", &usedDefault), L"d");
    EXPECT_TRUE(usedDefault);
}

TEST(XmlNodeTest, TextsAreUtf8InsideAndWideOutside) {
    const auto root = ParseXml("<t><Grüße>Straße €</Grüße></t>");
    // Names and texts are kept as UTF-8 in the tree and converted on each read and write, so the
    // written ë is stored as two bytes.
    EXPECT_EQ(root->GetChildText(L"Grüße", L""), L"Straße €");
    RefCounterPtr<XmlNode> created;
    XmlFactory::CreateDocument(L"r", created);
    WriteXmlValue(*created, L"Name", std::wstring(L"Zoë"));
    EXPECT_STREQ(created->GetElement()->FirstChildElement("Name")->GetText(), "Zo\xc3\xab");
}

TEST(XmlNodeTest, RequiredValuesRaiseTheMissingChildError) {
    const auto root = ParseXml("<cfg><Width>12</Width><Bad>abc</Bad><Big>9000000000</Big></cfg>");
    // 9000000000 does not fit in 32 bits, so this read checks that an int64 comes back whole.
    EXPECT_EQ(ReadRequiredXmlValue<int>(*root, L"Width"), 12);
    EXPECT_EQ(ReadRequiredXmlValue<std::int64_t>(*root, L"Big"), 9000000000LL);
    EXPECT_EQ(ThrownMessage([&] { ReadRequiredXmlValue<int>(*root, L"Height"); }),
              L"XML node error: cfg. Missing or invalid child: Height");
    // Text that does not parse raises the same error as a missing child.
    EXPECT_EQ(ThrownMessage([&] { ReadRequiredXmlValue<double>(*root, L"Bad"); }),
              L"XML node error: cfg. Missing or invalid child: Bad");
}

TEST(XmlNodeTest, TypedReadsFallBackToTheirDefaults) {
    const auto root = ParseXml("<cfg><N>12abc</N><F>2.5</F><B>True</B><X>abc</X><E a=\"7\" b=\"1\" c=\"q\"/></cfg>");
    bool usedDefault = true;
    // Only a leading number must parse: "12abc" gives 12 with the default unused, while "abc"
    // falls back to 3.
    EXPECT_EQ(ReadXmlValue(*root, L"N", 0, &usedDefault), 12);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(ReadXmlValue(*root, L"X", 3, &usedDefault), 3);
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(ReadXmlValue(*root, L"Missing", 4), 4);
    EXPECT_FLOAT_EQ(ReadXmlValue(*root, L"F", 0.0F), 2.5F);
    // "True" with a capital letter reads as true.
    EXPECT_TRUE(ReadXmlValue(*root, L"B", false));

    RefCounterPtr<XmlNode> e;
    ASSERT_TRUE(root->GetChild(L"E", e));
    // An attribute that does not parse and one that is missing both give the default. "1" reads as
    // true for a bool.
    EXPECT_EQ(GetAttributeValue(*e, L"a", 0), 7);
    EXPECT_EQ(GetAttributeValue(*e, L"c", 9), 9);
    EXPECT_EQ(GetAttributeValue(*e, L"zz", 9), 9);
    EXPECT_TRUE(GetAttributeValue(*e, L"b", false));
    EXPECT_TRUE(GetAttributeValue(*e, L"zz", true));
    EXPECT_TRUE(e->HasAttributes());
}

TEST(XmlNodeTest, NavigationSkipsNonElementNodes) {
    const auto root = ParseXml("<r>text<!-- c --><a/>more<b/></r>");
    // Text and comment nodes are skipped, so a and b are the only children visited.
    RefCounterPtr<XmlNode> child = root->GetFirstChild();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetName(), L"a");
    child = child->GetNextSibling();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetName(), L"b");
    EXPECT_FALSE(child->GetNextSibling());

    RefCounterPtr<XmlNode> parent;
    ASSERT_TRUE(child->GetParent(parent));
    EXPECT_EQ(parent->GetName(), L"r");
    // The root's parent is the document, not an element, so GetParent fails.
    EXPECT_FALSE(parent->GetParent(parent)); // the document is no element
}

TEST(XmlNodeTest, HasOnlyElementChildrenTellsGroupsFromTexts) {
    const auto root = ParseXml("<r><g><EN>x</EN><DE>y</DE></g><t>text</t><m>a<b/></m><e/></r>");
    struct Case {
        const wchar_t* path;
        bool expected;
    } const cases[] = {{L"g", true}, {L"t", false}, {L"m", false}, {L"e", false}};
    for (const Case& c : cases) {
        RefCounterPtr<XmlNode> node;
        ASSERT_TRUE(root->GetChild(c.path, node));
        EXPECT_EQ(node->HasOnlyElementChildren(), c.expected) << WideToUtf8(c.path);
    }
}

TEST(XmlNodeTest, HandlesKeepTheirDocumentAlive) {
    RefCounterPtr<XmlNode> leaf;
    {
        auto root = ParseXml("<r><a><b>kept</b></a></r>");
        // The leaf handle counts a reference to the document, so it stays valid after root goes
        // out of scope.
        ASSERT_TRUE(root->GetChild(L"a/b", leaf));
    }
    // The root handle is gone; the leaf's counted reference holds the document.
    EXPECT_EQ(leaf->GetText(), L"kept");
    EXPECT_EQ(leaf->GetPath(), L"r/a/b");
    leaf.Reset(); // frees the document; LeakSanitizer reports it otherwise
}

} // namespace
} // namespace vux
