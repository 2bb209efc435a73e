// Tests of settings: loading nodes, layers, children, typed readers, type defaults, preprocessors, cache
#include <gtest/gtest.h>

#include "core/ResourceDataSource.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "core/SettingsNode.h"
#include "core/XmlResourceCache.h"
#include "core/testing/DataFixture.h"

namespace vux {
namespace {

using bayvane::test::TempFolder;
using test::ThrownMessage;

// A data directory with the two settings files and a cache over it.
class SettingsTest : public ::testing::Test {
protected:
    // Writes four files under xml/: framework.xml and project.xml with the settings used below,
    // broken.xml which does not parse, and other.xml whose root element is not named "other". The
    // source is built for language "EN" over the folder, the cache reads through the source, and
    // m_cell points at the cache.
    SettingsTest() {
        m_data.Write("xml/framework.xml",
                     "<framework>"
                     "  <Company>Bay</Company>"
                     "  <TScreen><Width>800</Width><Height>600</Height><Color>FF000080</Color></TScreen>"
                     "  <TButton><Sound>click</Sound><Width>10</Width><Height>11</Height><Depth>1</Depth></TButton>"
                     "  <Screens><Language><Width>640</Width></Language></Screens>"
                     "</framework>");
        m_data.Write("xml/project.xml",
                     "<project>"
                     "  <TScreen><Width>1024</Width></TScreen>"
                     "  <TButton><Width>20</Width><Height>21</Height></TButton>"
                     "  <Screens><City>"
                     "    <Title>City</Title>"
                     "    <TButton>"
                     "      <TButton><Width>30</Width></TButton>"
                     "      <OkButton><Caption>OK</Caption></OkButton>"
                     "    </TButton>"
                     "    <TText><Label><Text>x</Text></Label></TText>"
                     "  </City></Screens>"
                     "  <Values><Int>12abc</Int><Bad>abc</Bad><Float>2.5</Float><Big>9000000000</Big>"
                     "    <Flag>1</Flag><Pair>1.5, 2</Pair><Triple>1,2,3</Triple><Color>00FF00</Color></Values>"
                     "  <List><a/><b hidden=\"1\"/><c/><d hidden=\"0\"/></List>"
                     "</project>");
        m_data.Write("xml/broken.xml", "<broken><unclosed></broken>");
        m_data.Write("xml/other.xml", "<notother/>");
        m_source = std::make_unique<ResourceDataSource>(L"EN", m_data.Wide());
        m_cache = std::make_unique<XmlResourceCache>(*m_source);
        m_cell.cache = m_cache.get();
    }

    // The first segment of a path selects the file xml/<segment>.xml, as the error messages below
    // show, and the remaining segments walk down its elements.
    RefCounterPtr<SettingsNode> Load(const std::wstring& path) {
        RefCounterPtr<SettingsNode> node;
        LoadSettingsNode(m_cell, path, node);
        return node;
    }

    // Members are destroyed in reverse order, so the cache goes before the source it reads from,
    // and the folder goes last.
    TempFolder m_data;
    std::unique_ptr<ResourceDataSource> m_source;
    std::unique_ptr<XmlResourceCache> m_cache;
    XmlResourceCacheRef m_cell;
};

TEST_F(SettingsTest, LoadingNodesAndTheirErrors) {
    EXPECT_EQ(Load(L"framework")->GetValue(L"Company", L""), L"Bay");
    EXPECT_EQ(Load(L"project/Screens/City")->GetPath(), L"project/Screens/City");
    // A missing element in an existing file, a file whose root has another name, and a missing
    // file each produce their own message.
    EXPECT_EQ(ThrownMessage([&] { Load(L"project/Screens/Town"); }),
              L"Cannot find XML node \"project/Screens/Town\" in XML resource \"xml/project.xml\".");
    EXPECT_EQ(ThrownMessage([&] { Load(L"other/x"); }),
              L"Cannot find XML node \"other/x\" in XML resource \"xml/other.xml\".");
    EXPECT_EQ(ThrownMessage([&] { Load(L"missing/x"); }), L"Resource is not found or invalid \"xml/missing.xml\".");

    RefCounterPtr<SettingsNode> node;
    // The Try form returns false instead of throwing, both for a missing file and for a missing
    // node, and it leaves node empty.
    EXPECT_FALSE(TryLoadSettingsNode(m_cell, L"missing/x", node));
    EXPECT_FALSE(TryLoadSettingsNode(m_cell, L"project/Nothing", node));
    EXPECT_FALSE(node);
    // A file that exists but does not parse is an error even for the probe.
    EXPECT_EQ(ThrownMessage([&] {
                  TryLoadSettingsNode(m_cell, L"broken", node);
              }).rfind(L"Error parsing XML. Stream \"" + m_data.Wide() + L"/xml/broken.xml\"", 0),
              0U);
}

TEST_F(SettingsTest, MissingRootIsAnEmptyNode) {
    // Unlike Load, a missing root gives an empty node: every lookup falls back to its default,
    // children and enumeration are empty, and a required read throws with an empty path in its
    // message.
    RefCounterPtr<SettingsNode> root = GetSettingsRoot(m_cell, L"nothing");
    ASSERT_TRUE(root);
    bool usedDefault = false;
    EXPECT_EQ(root->GetValue(L"Width", L"7", &usedDefault), L"7");
    EXPECT_TRUE(usedDefault);
    RefCounterPtr<SettingsNode> child;
    EXPECT_FALSE(root->GetChild(L"Width", true, child));
    RefCounterPtr<SettingsNode> item;
    EXPECT_FALSE(root->GetEnumerator()->Next(item));
    EXPECT_EQ(root->GetEnumerator()->GetCount(), 0);
    EXPECT_EQ(ThrownMessage([&] { root->GetRequiredValue(L"Width"); }),
              L"XML node error: . Missing or invalid child: Width");
    // Any settings path works, not only a root.
    EXPECT_EQ(GetSettingsRoot(m_cell, L"project/Screens/City")->GetValue(L"Title", L""), L"City");
    RefCounterPtr<XmlNode> layer;
    // A path that cannot be found gives a node with no layers at all.
    EXPECT_FALSE(GetSettingsRoot(m_cell, L"project/Screens/Town")->GetFirstLayer(layer));
}

TEST_F(SettingsTest, LayersGiveValuesInOrder) {
    // A node built from a list of nodes stacks their layers in list order; a lookup takes the
    // first layer that has the key, otherwise the default.
    RefCounterPtr<SettingsNode> node(new SettingsNode(
        std::vector<RefCounterPtr<SettingsNode>>{Load(L"project/TButton"), Load(L"framework/TButton")}));
    ASSERT_EQ(node->GetLayers().size(), 2U);
    struct Case {
        const wchar_t* key;
        const wchar_t* expected;
        bool usedDefault;
    } const cases[] = {
        {L"Width", L"20", false},    // first layer wins
        {L"Sound", L"click", false}, // only the second has it
        {L"Color", L"def", true},
    };
    for (const Case& c : cases) {
        // usedDefault starts as the opposite of the expected value, so the check proves that
        // GetValue writes the flag in both cases.
        bool usedDefault = !c.usedDefault;
        EXPECT_EQ(node->GetValue(c.key, L"def", &usedDefault), c.expected);
        EXPECT_EQ(usedDefault, c.usedDefault);
    }
    // The name and the path come from the first layer.
    EXPECT_EQ(node->GetName(), L"TButton");
    EXPECT_EQ(node->GetPath(), L"project/TButton");
    // An empty key reads the node's own text.
    EXPECT_EQ(Load(L"project/Screens/City/Title")->GetValue(L"", L"none"), L"City");
}

TEST_F(SettingsTest, ChildrenFromFirstOrAnyLayer) {
    RefCounterPtr<SettingsNode> node(
        new SettingsNode(std::vector<RefCounterPtr<SettingsNode>>{Load(L"project"), Load(L"framework")}));
    RefCounterPtr<SettingsNode> child;
    // With false, only the first layer is searched; Company exists only in framework, so it takes
    // true, and the child then has a single layer. TScreen exists in both files, so its child gets
    // both layers and reads Height from framework.
    EXPECT_FALSE(node->GetChild(L"Company", false, child));
    ASSERT_TRUE(node->GetChild(L"Company", true, child));
    EXPECT_EQ(child->GetLayers().size(), 1U);
    EXPECT_EQ(child->GetValue(L"", L""), L"Bay");
    ASSERT_TRUE(node->GetChild(L"TScreen", false, child));
    EXPECT_EQ(child->GetLayers().size(), 2U);
    EXPECT_EQ(child->GetValue(L"Height", L""), L"600");
    // The child's parent is the node it was requested from.
    EXPECT_EQ(child->GetParent(), node.Get());
}

TEST_F(SettingsTest, TypedReaders) {
    RefCounterPtr<SettingsNode> values = Load(L"project/Values");
    bool usedDefault = false;
    // "12abc" reads as 12, so trailing characters after the leading digits are ignored; "abc"
    // gives the default and sets usedDefault.
    EXPECT_EQ(ReadSettingValue(*values, L"Int", 0, &usedDefault), 12);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(ReadSettingValue(*values, L"Bad", 5, &usedDefault), 5);
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(ReadSettingValue(*values, L"Missing", 6, &usedDefault), 6);
    EXPECT_TRUE(usedDefault);
    EXPECT_FLOAT_EQ(ReadSettingValue(*values, L"Float", 0.0F), 2.5F);
    // 9000000000 does not fit in 32 bits, so the 64-bit reader is named explicitly.
    EXPECT_EQ(ReadSettingValue<std::int64_t>(*values, L"Big", 0), 9000000000LL);
    EXPECT_TRUE(ReadSettingValue(*values, L"Flag", false));
    EXPECT_FALSE(ReadSettingValue(*values, L"Bad", true)); // read, but not "true"
    // Six hex digits give r 0, g 255 and alpha 255, so the missing alpha is read as opaque.
    const Color green = ReadSettingValue(*values, L"Color", Color{});
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.a, 255);

    EXPECT_FLOAT_EQ(ReadRequiredSettingValue<float>(*values, L"Float"), 2.5F);
    EXPECT_EQ(ThrownMessage([&] { ReadRequiredSettingValue<float>(*values, L"Bad"); }),
              L"XML node error: project/Values. Missing or invalid child: Bad");
    // "1.5, 2" gives 1.5 and 2, so a blank after the comma is allowed; three values, a single
    // value or a missing key all throw the same message.
    const auto pair = ReadRequiredFloatPair(*values, L"Pair");
    EXPECT_FLOAT_EQ(pair.first, 1.5F);
    EXPECT_FLOAT_EQ(pair.second, 2.0F);
    for (const wchar_t* key : {L"Triple", L"Float", L"Nope"}) {
        EXPECT_EQ(ThrownMessage([&] { ReadRequiredFloatPair(*values, key); }),
                  std::wstring(L"XML node error: project/Values. Missing or invalid child: ") + key);
    }
}

TEST_F(SettingsTest, TypeDefaultsOfTObjects) {
    // OkButton sits inside an element named TButton, so it gets four layers: its own, that
    // element's inner TButton, project/TButton and framework/TButton. Width, Height and Depth then
    // come from layers 1, 2 and 3.
    RefCounterPtr<SettingsNode> ok = Load(L"project/Screens/City/TButton/OkButton");
    ApplyTypeDefaults(m_cell, *ok);
    ASSERT_EQ(ok->GetLayers().size(), 4U);
    EXPECT_EQ(ok->GetLayers()[1]->GetPath(), L"project/Screens/City/TButton/TButton");
    EXPECT_EQ(ok->GetLayers()[2]->GetPath(), L"project/TButton");
    EXPECT_EQ(ok->GetLayers()[3]->GetPath(), L"framework/TButton");
    EXPECT_EQ(ok->GetValue(L"Width", L""), L"30");
    EXPECT_EQ(ok->GetValue(L"Height", L""), L"21");
    EXPECT_EQ(ok->GetValue(L"Depth", L""), L"1");

    // Absent defaults are skipped.
    RefCounterPtr<SettingsNode> label = Load(L"project/Screens/City/TText/Label");
    // No TText element exists inside City's TText, in project or in framework, so only the node's
    // own layer remains.
    ApplyTypeDefaults(m_cell, *label);
    EXPECT_EQ(label->GetLayers().size(), 1U);

    RefCounterPtr<SettingsNode> frameworkButton = Load(L"framework/TButton");
    ApplyTypeDefaults(m_cell, *frameworkButton); // type "framework": nothing to add
    EXPECT_EQ(frameworkButton->GetLayers().size(), 1U);
}

TEST_F(SettingsTest, LayoutNodes) {
    RefCounterPtr<SettingsNode> city;
    // City gets three layers: its own, project/TScreen and framework/TScreen. Width 1024 comes
    // from project and Height 600 from framework.
    LoadLayoutNode(m_cell, L"project/Screens/City", L"TScreen", city);
    ASSERT_EQ(city->GetLayers().size(), 3U);
    EXPECT_EQ(city->GetValue(L"Width", L""), L"1024");
    EXPECT_EQ(city->GetValue(L"Height", L""), L"600");

    RefCounterPtr<SettingsNode> language;
    LoadLayoutNode(m_cell, L"framework/Screens/Language", L"TScreen", language);
    ASSERT_EQ(language->GetLayers().size(), 2U); // no second framework layer
    // Width 640 comes from the node's own layer, ahead of the 800 in framework/TScreen.
    EXPECT_EQ(language->GetValue(L"Width", L""), L"640");

    RefCounterPtr<SettingsNode> popup;
    // No TPopup exists anywhere, so only the node's own layer remains; a path that does not exist
    // still throws.
    LoadLayoutNode(m_cell, L"project/Screens/City", L"TPopup", popup);
    EXPECT_EQ(popup->GetLayers().size(), 1U);
    EXPECT_EQ(ThrownMessage([&] { LoadLayoutNode(m_cell, L"project/Popups/Nope", L"TPopup", popup); }),
              L"Cannot find XML node \"project/Popups/Nope\" in XML resource \"xml/project.xml\".");
}

// Records each child it is asked to filter and drops those with hidden="1"; it prefixes rewritten
// text with the value element's state attribute in angle brackets and counts the rewrites.
class RecordingPreprocessor : public SettingsNodePreprocessor {
public:
    bool Filter(XmlNode& child) override {
        filtered.push_back(child.GetName());
        return child.GetAttribute(L"hidden", L"0") != L"1";
    }
    void Rewrite(XmlNode& /*firstLayer*/, XmlNode& valueElement, std::wstring& text) override {
        ++rewrites;
        text = L"<" + valueElement.GetAttribute(L"state", L"") + L">" + text;
    }
    std::vector<std::wstring> filtered;
    int rewrites = 0;
};

TEST_F(SettingsTest, PreprocessorFiltersAndRewritesOnlyElementsWithAttributes) {
    RefCounterPtr<SettingsNode> list = Load(L"project/List");
    RefCounterPtr<RecordingPreprocessor> preprocessor(new RecordingPreprocessor);
    list->SetPreprocessor(preprocessor.Get());

    RefCounterPtr<SettingsNodeEnumerator> enumerator = list->GetEnumerator();
    // The count is 4 although only three children are yielded, so GetCount counts children before
    // filtering.
    EXPECT_EQ(enumerator->GetCount(), 4);
    std::wstring names;
    RefCounterPtr<SettingsNode> item;
    while (enumerator->Next(item)) {
        names += item->GetName();
        EXPECT_EQ(item->FindPreprocessor(), preprocessor.Get()); // inherited
    }
    EXPECT_EQ(names, L"acd");
    // Only b and d, which carry attributes, reach Filter; a and c are taken without being asked.
    EXPECT_EQ(preprocessor->filtered, (std::vector<std::wstring>{L"b", L"d"}));

    // This file is written after the cache is already in use; it has not been read yet, so the
    // cache loads it fresh.
    m_data.Write("xml/states.xml",
                 "<states><Plain><Text>p</Text></Plain>"
                 "<Marked state=\"on\"><Text>m</Text></Marked>"
                 "<Inner><Text state=\"x\">i</Text></Inner></states>");
    RefCounterPtr<SettingsNode> states = Load(L"states");
    states->SetPreprocessor(preprocessor.Get());
    RefCounterPtr<SettingsNode> child;
    ASSERT_TRUE(states->GetChild(L"Plain", true, child));
    // Neither Plain nor its Text has attributes, so no rewrite happens.
    EXPECT_EQ(child->GetValue(L"Text", L""), L"p");
    EXPECT_EQ(preprocessor->rewrites, 0);
    ASSERT_TRUE(states->GetChild(L"Marked", true, child));
    // The prefix is empty because Rewrite reads state from the value element Text, which has none,
    // not from Marked.
    EXPECT_EQ(child->GetValue(L"Text", L""), L"<>m"); // the first layer has attributes
    ASSERT_TRUE(states->GetChild(L"Inner", true, child));
    EXPECT_EQ(child->GetValue(L"Text", L""), L"<x>i"); // the value element has them
    EXPECT_EQ(preprocessor->rewrites, 2);

    // Without a preprocessor every child is taken.
    RefCounterPtr<SettingsNode> bare = Load(L"project/List");
    int count = 0;
    for (auto e = bare->GetEnumerator(); e->Next(item);) {
        ++count;
    }
    EXPECT_EQ(count, 4);
}

TEST_F(SettingsTest, CopiesShareLayersAndPreprocessor) {
    RefCounterPtr<SettingsNode> original = Load(L"project/TButton");
    RefCounterPtr<RecordingPreprocessor> preprocessor(new RecordingPreprocessor);
    original->SetPreprocessor(preprocessor.Get());
    // The copy shares the same layer objects and the preprocessor, but appending a layer to the
    // copy leaves the original's list unchanged.
    RefCounterPtr<SettingsNode> copy(new SettingsNode(*original));
    EXPECT_EQ(copy->GetLayers()[0], original->GetLayers()[0]);
    EXPECT_EQ(copy->FindPreprocessor(), preprocessor.Get());
    copy->AppendLayer(Load(L"framework/TButton")->GetLayers()[0]);
    EXPECT_EQ(copy->GetValue(L"Sound", L""), L"click");
    EXPECT_EQ(original->GetValue(L"Sound", L"none"), L"none");
}

TEST_F(SettingsTest, NodesKeepTheirDocumentsAfterTheCacheGoes) {
    RefCounterPtr<SettingsNode> node = Load(L"project/Screens/City");
    // The node keeps its documents alive itself: even after the cache is destroyed and the cell is
    // cleared, its values still read.
    m_cache.reset();
    m_cell.cache = nullptr;
    EXPECT_EQ(node->GetValue(L"Title", L""), L"City");
}

TEST_F(SettingsTest, CacheReadsEachFileOnce) {
    RefCounterPtr<SettingsNode> first = Load(L"project/Screens/City");
    // After the first load, rewriting the file does not change what this cache returns; a fresh
    // cache over the same source reads the new text.
    m_data.Write("xml/project.xml", "<project><Screens><City><Title>Changed</Title></City></Screens></project>");
    EXPECT_EQ(Load(L"project/Screens/City")->GetValue(L"Title", L""), L"City");
    XmlResourceCache fresh(*m_source);
    XmlResourceCacheRef freshCell{&fresh};
    RefCounterPtr<SettingsNode> reread;
    LoadSettingsNode(freshCell, L"project/Screens/City", reread);
    EXPECT_EQ(reread->GetValue(L"Title", L""), L"Changed");
}

} // namespace
} // namespace vux
