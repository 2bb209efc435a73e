// Tests of project document reading: edge cases, a German locale, the symbol table and the handlers
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/HashString.h"
#include "base/PropertySchema.h"
#include "base/cUnhasher.h"
#include "files/cKestProject.h"
#include "files/cMemoryReader.h"
#include "files/cXmlProjectReader.h"
#include "files/cXmlPropertyHandler.h"
#include "files/cXmlReader.h"
#include "testing/LocaleGuard.h"
#include "testing/MessageCapture.h"

namespace {

using Kest::cKestProject;
using Kest::cPropertySet;
using Kest::HashString;

// One patch "P" with the given inner elements.
std::string Doc(const std::string& inner) {
    // Name and PlayerType are stored as properties too, so a patch with no other content has Size
    // 2 (see the unknown-elements case).
    return "<Project><Name>Proj</Name><PropertySet><Name>P</Name><PlayerType>LoopBox</PlayerType>" + inner +
           "</PropertySet></Project>";
}

// Bundles the parsed project with the messages raised while parsing, so each check can look at
// both.
struct Loaded {
    cKestProject project;
    std::vector<std::string> messages;

    // When P is missing, returns a shared static empty set. Checks then see their defaults instead
    // of dereferencing a null pointer.
    const cPropertySet& Patch(const char* name = "P") const {
        static const cPropertySet sNone;
        cPropertySet* patch = nullptr;
        return project.FindPatch(HashString(name), patch) == 0 ? *patch : sNone;
    }
    // Existence check only; unlike Patch it has no fallback set.
    bool Has(const char* name) const {
        cPropertySet* patch = nullptr;
        return project.FindPatch(HashString(name), patch) == 0;
    }
};

// The label serves both as the printed parameter and as the source of the generated test name.
struct XmlCase {
    const char* label;
    std::string document;
    std::function<void(const Loaded&)> check;
};

// gtest finds this PrintTo through argument-dependent lookup and prints the label instead of the
// raw struct bytes.
void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.label; }

// These hashes are computed during static initialisation, before the schema is registered, so they
// must not depend on it.
const std::uint32_t kVolume = HashString("Volume");
const std::uint32_t kLive = HashString("Live");
const std::uint32_t kSteps = HashString("Steps");

// With -1 as the default, a missing or refused value shows up as -1.
float FloatOf(const Loaded& l, const char* key) { return l.Patch().GetFloat(HashString(key), -1.0f); }

std::vector<XmlCase> Cases() {
    return {
        {"byte-order mark", "\xEF\xBB\xBF" + Doc("<Volume>0.5</Volume>"),
         [](const Loaded& l) { EXPECT_EQ(l.Patch().GetFloat(kVolume, 0), 0.5f); }},
        {"float", Doc("<Volume>0.5</Volume><Pan>  0.25</Pan><Pitch>1e-1</Pitch>"),
         [](const Loaded& l) {
             // The schema makes Volume a float. Leading spaces in "  0.25" are accepted, and
             // "1e-1" reads as 0.1f.
             EXPECT_EQ(l.Patch().Get(kVolume).GetKind(), Kest::kKindFloat);
             EXPECT_EQ(FloatOf(l, "Volume"), 0.5f);
             EXPECT_EQ(FloatOf(l, "Pan"), 0.25f);
             EXPECT_EQ(FloatOf(l, "Pitch"), 0.1f);
         }},
        // Numbers are read whole: anything else keeps the default, with a message naming the property.
        {"float text abc", Doc("<Volume>abc</Volume>"),
         [](const Loaded& l) {
             // The refused text leaves the caller's default of -1, and exactly one message names
             // both the property and the text.
             EXPECT_EQ(l.Patch().GetFloat(kVolume, -1), -1.0f);
             ASSERT_EQ(l.messages.size(), 1u);
             EXPECT_NE(l.messages[0].find("Property 'Volume' is not a finite number: 'abc'"), std::string::npos);
         }},
        {"float NaN and infinity", Doc("<Volume>nan</Volume><Pan>-inf</Pan><Pitch>1e39</Pitch>"),
         [](const Loaded& l) {
             // NaN, negative infinity and 1e39 (beyond the float range) are each refused, with one
             // message per value, three in all.
             EXPECT_EQ(l.Patch().GetFloat(kVolume, -1), -1.0f);
             EXPECT_EQ(FloatOf(l, "Pan"), -1.0f);
             EXPECT_EQ(FloatOf(l, "Pitch"), -1.0f);
             EXPECT_EQ(l.messages.size(), 3u);
         }},
        {"float in hex", Doc("<Volume>0x10</Volume>"), [](const Loaded& l) { EXPECT_EQ(FloatOf(l, "Volume"), 16.0f); }},
        {"bool False", Doc("<Live>False</Live>"),
         [](const Loaded& l) { EXPECT_TRUE(l.Patch().GetBool(kLive, false)); }},
        {"bool empty", Doc("<Live></Live>"), [](const Loaded& l) { EXPECT_TRUE(l.Patch().GetBool(kLive, false)); }},
        {"bool 0", Doc("<Live>0</Live>"), [](const Loaded& l) { EXPECT_TRUE(l.Patch().GetBool(kLive, false)); }},
        {"bool false", Doc("<Live>false</Live>"),
         [](const Loaded& l) {
             // Of the four bool cases, only lowercase "false" gives false. "False", empty text and
             // "0" all read as true.
             EXPECT_EQ(l.Patch().Get(kLive).GetKind(), Kest::kKindBool);
             EXPECT_FALSE(l.Patch().GetBool(kLive, true));
         }},
        {"int 12abc", Doc("<Steps>12abc</Steps>"),
         [](const Loaded& l) {
             // Trailing characters after the digits reject the whole value, so "12abc" is not read
             // as 12.
             EXPECT_EQ(l.Patch().GetInt(kSteps, -1), -1);
             ASSERT_EQ(l.messages.size(), 1u);
             EXPECT_NE(l.messages[0].find("Property 'Steps' is not a whole number: '12abc'"), std::string::npos);
         }},
        {"int 1e38", Doc("<Steps>1e38</Steps>"), [](const Loaded& l) { EXPECT_EQ(l.Patch().GetInt(kSteps, -1), -1); }},
        {"int past 32 bits", Doc("<Steps>2147483648</Steps>"),
         [](const Loaded& l) { EXPECT_EQ(l.Patch().GetInt(kSteps, -1), -1); }},
        {"int 0x10 in hex, as floats read it", Doc("<Steps>0x10</Steps>"),
         [](const Loaded& l) { EXPECT_EQ(l.Patch().GetInt(kSteps, -1), 16); }},
        {"int 0xFFFFFFFF keeps its bits", Doc("<Steps>0xFFFFFFFF</Steps>"),
         [](const Loaded& l) { EXPECT_EQ(l.Patch().GetInt(kSteps, 0), -1); }},
        {"int negative", Doc("<Steps>-3</Steps>"), [](const Loaded& l) { EXPECT_EQ(l.Patch().GetInt(kSteps, 0), -3); }},
        {"string with hash",
         Doc("<ChildName>Sfx Bus</ChildName><OutputBusMixerChannel>0x483C88C6</OutputBusMixerChannel>"),
         [](const Loaded& l) {
             // A string property keeps both its text and the hash of that text. A value written as
             // "0x" + hex is stored as a hash as it stands, and the test expects it to equal
             // HashString("Master Bus").
             const Kest::tVariant& child = l.Patch().Get(HashString("ChildName"));
             EXPECT_EQ(child.GetKind(), Kest::kKindString);
             EXPECT_EQ(child.Text().Str(), "Sfx Bus");
             EXPECT_EQ(child.GetHash(), HashString("Sfx Bus"));
             EXPECT_EQ(l.Patch().Get(HashString("OutputBusMixerChannel")).GetHash(), HashString("Master Bus"));
         }},
        {"leading space stripped, trailing kept", Doc("<Url>\n   a.ogg \n</Url>"),
         [](const Loaded& l) { EXPECT_EQ(l.Patch().Get(HashString("Url")).Text().Str(), "a.ogg \n"); }},
        {"Property Key/Value",
         Doc("<Property><Key>Custom</Key><Value>x</Value></Property>"
             "<Property><Key>0x8CF0A0C0</Key><Value>0.5</Value></Property>"),
         [](const Loaded& l) {
             // A Property element always stores a string. Its Key may be a name or "0x" + hash,
             // and the hashed key here matches Volume.
             const Kest::tVariant& custom = l.Patch().Get(HashString("Custom"));
             EXPECT_EQ(custom.GetKind(), Kest::kKindString);
             EXPECT_EQ(custom.Text().Str(), "x");
             // a Property is a string even for a float key
             EXPECT_EQ(l.Patch().Get(kVolume).GetKind(), Kest::kKindString);
             EXPECT_EQ(l.Patch().Get(kVolume).Text().Str(), "0.5");
         }},
        {"same key twice: later wins",
         Doc("<Volume>0.5</Volume><Volume>0.75</Volume>"
             "<Property><Key>Custom</Key><Value>a</Value></Property>"
             "<Property><Key>Custom</Key><Value>b</Value></Property>"),
         [](const Loaded& l) {
             // Duplicate keys are not refused. Both schema elements and Property pairs overwrite,
             // so the last one read wins.
             EXPECT_EQ(FloatOf(l, "Volume"), 0.75f);
             EXPECT_EQ(l.Patch().Get(HashString("Custom")).Text().Str(), "b");
         }},
        {"unknown elements store nothing", Doc("<Whatever>1</Whatever><Nested><Deeper>2</Deeper></Nested>"),
         [](const Loaded& l) { EXPECT_EQ(l.Patch().Size(), 2u); }},
        {"schema key nested at any depth", Doc("<Group><Volume>0.5</Volume></Group>"),
         [](const Loaded& l) { EXPECT_EQ(FloatOf(l, "Volume"), 0.5f); }},
        {"string list sorted and unique",
         Doc("<SoundList><StringList><String>b</String><String>a</String><String>b</String>"
             "<String>  c</String></StringList></SoundList>"),
         [](const Loaded& l) {
             // The set sorts and removes duplicates. Leading spaces are stripped, so "  c" is
             // stored as "c".
             const Kest::cStringSet* set = l.Patch().Get(HashString("SoundList")).GetStringSet();
             ASSERT_NE(set, nullptr);
             std::vector<std::string> texts;
             for (const Kest::cString& s : *set) texts.push_back(s.Str());
             EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
         }},
        {"float map",
         Doc("<AutomationPoints><FloatMap>"
             "<FloatMapEntry><FloatMapKey>44100</FloatMapKey><FloatMapValue>1.0</FloatMapValue></FloatMapEntry>"
             "<FloatMapEntry><FloatMapKey>0</FloatMapKey><FloatMapValue>0.25</FloatMapValue></FloatMapEntry>"
             "<FloatMapEntry><FloatMapKey>-1</FloatMapKey><FloatMapValue>2</FloatMapValue></FloatMapEntry>"
             "<FloatMapEntry><FloatMapKey>7</FloatMapKey></FloatMapEntry>"
             "</FloatMap></AutomationPoints>"),
         [](const Loaded& l) {
             // Keys are unsigned 32-bit, so -1 becomes 0xFFFFFFFF and sorts after 44100. The entry
             // with key 7 and no value is dropped.
             const Kest::cFloatMap* map = l.Patch().Get(HashString("AutomationPoints")).GetFloatMap();
             ASSERT_NE(map, nullptr);
             std::vector<std::pair<std::uint32_t, float>> points(map->begin(), map->end());
             // a negative key sorts last; the entry without a value is skipped
             EXPECT_EQ(points, (std::vector<std::pair<std::uint32_t, float>>{
                                   {0u, 0.25f}, {44100u, 1.0f}, {0xFFFFFFFFu, 2.0f}}));
         }},
        {"two float maps under one parent: first stays",
         Doc("<AutomationPoints><FloatMap><FloatMapEntry><FloatMapKey>1</FloatMapKey><FloatMapValue>1</FloatMapValue>"
             "</FloatMapEntry></FloatMap><FloatMap><FloatMapEntry><FloatMapKey>2</FloatMapKey>"
             "<FloatMapValue>2</FloatMapValue></FloatMapEntry></FloatMap></AutomationPoints>"),
         [](const Loaded& l) {
             // Only the first FloatMap under AutomationPoints is kept. The second adds nothing, so
             // key 2 is missing.
             const Kest::cFloatMap* map = l.Patch().Get(HashString("AutomationPoints")).GetFloatMap();
             ASSERT_NE(map, nullptr);
             EXPECT_EQ(map->size(), 1u);
             EXPECT_EQ(map->count(1), 1u);
         }},
        {"list directly inside the set is ignored",
         Doc("<StringList><String>x</String></StringList><FloatMap><FloatMapEntry><FloatMapKey>1</FloatMapKey>"
             "<FloatMapValue>1</FloatMapValue></FloatMapEntry></FloatMap>"),
         [](const Loaded& l) {
             // Lists that sit directly in the set are dropped without a message, leaving only Name
             // and PlayerType.
             EXPECT_EQ(l.Patch().Size(), 2u);
             EXPECT_TRUE(l.messages.empty());
         }},
        {"duplicate patch",
         "<Project><PropertySet><Name>P</Name><PlayerType>LoopBox</PlayerType><Volume>0.5</Volume></PropertySet>"
         "<PropertySet><Name>P</Name><PlayerType>Mixer</PlayerType><Volume>0.1</Volume></PropertySet></Project>",
         [](const Loaded& l) {
             // The second P is refused with the exact message text, and the first P keeps its
             // Volume of 0.5.
             ASSERT_EQ(l.messages.size(), 1u);
             EXPECT_EQ(l.messages[0], "Duplicate Patch:\nA Patch with the name 'P' already exists");
             EXPECT_EQ(FloatOf(l, "Volume"), 0.5f);
         }},
        {"Patch wrapper",
         "<Project><Patch><PropertySet><Name>P</Name><PlayerType>Mixer</PlayerType></PropertySet></Patch></Project>",
         [](const Loaded& l) { EXPECT_TRUE(l.Has("P")); }},
        {"QueryDef is kept but never found",
         "<Project><QueryDef><PropertySet><Name>Q</Name><PlayerType>QueryDef</PlayerType></PropertySet></QueryDef>"
         "</Project>",
         [](const Loaded& l) {
             // QueryDef sets are stored in their own list, which FindPatch never searches.
             EXPECT_FALSE(l.Has("Q"));
             EXPECT_EQ(l.project.QueryDefinitions().size(), 1u);
         }},
        {"malformed document keeps earlier patches",
         "<Project><PropertySet><Name>A</Name><PlayerType>Mixer</PlayerType></PropertySet>"
         "<PropertySet><Name>B</Name><PlayerType>Mixer</PlayerType></Oops></PropertySet>"
         "<PropertySet><Name>C</Name><PlayerType>Mixer</PlayerType></PropertySet></Project>",
         [](const Loaded& l) {
             // Parsing stops at the mismatched end tag, so B and everything after it are lost.
             // Load still expects ReadProject to return 0.
             EXPECT_TRUE(l.Has("A"));
             EXPECT_FALSE(l.Has("B"));
             EXPECT_FALSE(l.Has("C"));
         }},
        {"text of 5000 bytes", Doc("<Caption>" + std::string(5000, 'x') + "</Caption>"),
         [](const Loaded& l) { EXPECT_EQ(l.Patch().Get(HashString("Caption")).Text().Length(), 5000u); }},
        {"unknown element outside any set",
         "<Project><Unknown>text<Inner>1</Inner></Unknown><PropertySet><Name>P</Name><PlayerType>Mixer</PlayerType>"
         "</PropertySet></Project>",
         [](const Loaded& l) {
             EXPECT_TRUE(l.Has("P"));
             EXPECT_TRUE(l.messages.empty());
         }},
        {"project name and settings",
         "<Project><Name>  Sounds</Name><PropertySet><Name>Project Settings</Name><PlayerType>ProjectSettings"
         "</PlayerType><LoadPriority>3</LoadPriority></PropertySet></Project>",
         [](const Loaded& l) {
             // Leading spaces are stripped from the project name. The ProjectSettings patch
             // supplies the load priority.
             EXPECT_EQ(l.project.GetName().Str(), "Sounds");
             ASSERT_NE(l.project.GetProjectSettings(), nullptr);
             EXPECT_EQ(l.project.GetLoadPriority(), 3);
         }},
        {"no project settings: priority 0", Doc(""),
         [](const Loaded& l) {
             // With no ProjectSettings patch, the priority falls back to 0.
             EXPECT_EQ(l.project.GetProjectSettings(), nullptr);
             EXPECT_EQ(l.project.GetLoadPriority(), 0);
         }},
        {"patch without a name is refused",
         "<Project><PropertySet><PlayerType>Mixer</PlayerType></PropertySet></Project>",
         [](const Loaded& l) {
             // A set with no Name is not added as a patch, and one message is raised.
             EXPECT_TRUE(l.project.Patches().empty());
             EXPECT_EQ(l.messages.size(), 1u);
         }},
        {"zero byte ends the document", Doc("<Volume>0.5</Volume>") + std::string(1, '\0') + "<garbage",
         [](const Loaded& l) { EXPECT_EQ(FloatOf(l, "Volume"), 0.5f); }},
        {"attributes are ignored",
         "<Project a=\"1\"><PropertySet b=\"2\"><Name c=\"3\">P</Name>"
         "<PlayerType>Mixer</PlayerType></PropertySet></Project>",
         [](const Loaded& l) { EXPECT_TRUE(l.Has("P")); }},
    };
}

// The schema is registered once for the whole suite. Afterwards both the schema and the cUnhasher
// symbol table are cleared so later suites start empty.
class ProjectXml : public testing::TestWithParam<XmlCase> {
protected:
    static void SetUpTestSuite() { Kest::RegisterPropertySchema(); }
    static void TearDownTestSuite() {
        Kest::ClearPropertySchema();
        Kest::cUnhasher::Clear();
    }

    // The capture lives only for one load. Every case, including the malformed one, expects
    // ReadProject to return 0.
    static void Load(const std::string& document, Loaded& loaded) {
        Kest::test::MessageCapture capture;
        Kest::cMemoryReader reader(document);
        reader.Open();
        EXPECT_EQ(Kest::ReadProject(reader, loaded.project), 0);
        loaded.messages = capture.Messages();
    }
};

// Runs each table case under the default locale. The German-locale test below repeats the same
// checks.
TEST_P(ProjectXml, EdgeCase) {
    Loaded loaded;
    Load(GetParam().document, loaded);
    GetParam().check(loaded);
}

// Numbers in projects read the same whatever locale the game switched to.
TEST_P(ProjectXml, EdgeCaseUnderGermanLocale) {
    // In German the decimal separator is a comma, so a parser that followed the locale would
    // misread "0.5". If UseGerman fails, the test stops instead of quietly running under the
    // default locale.
    bayvane::test::LocaleGuard locale;
    ASSERT_TRUE(locale.UseGerman());
    Loaded loaded;
    Load(GetParam().document, loaded);
    GetParam().check(loaded);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectXml, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<XmlCase>& caseInfo) {
                             // Each character that isn't a letter or digit becomes '_', so "int
                             // 0x10 in hex, as floats read it" becomes
                             // "int_0x10_in_hex__as_floats_read_it". Labels must stay distinct
                             // after this mapping. The cast to unsigned char keeps isalnum defined
                             // for bytes above 127.
                             std::string name;
                             for (const char* p = caseInfo.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(ProjectXmlNames, PatchNamesReachTheSymbolTable) {
    Kest::cUnhasher::Clear();
    Kest::RegisterPropertySchema();
    Kest::cMemoryReader reader(Doc(""));
    cKestProject project;
    Kest::ReadProject(reader, project);
    // Reading a patch records its name, so its hash can be turned back into "P".
    EXPECT_EQ(Kest::cUnhasher::NameOf(HashString("P")).Str(), "P");
    Kest::ClearPropertySchema();
    Kest::cUnhasher::Clear();
}

// Names written as "0x" + hash are not well-formed XML, so these are reached
// by driving the handlers the way the parser would.
TEST(ProjectXmlHandlers, KeysWrittenAsTheirHash) {
    // The schema must be registered here as well, because this test is outside the fixture that
    // registers it.
    Kest::RegisterPropertySchema();
    Kest::cXmlReader xml;
    cPropertySet set;
    Kest::cXmlPropertyHandler handler(xml, set);
    xml.AddHandler(&handler);
    // Stands in for one parsed element: start, text, end, in the order the parser would call them.
    auto element = [&](const char* name, const char* text) {
        xml.OnStartElement(name, nullptr);
        xml.OnCharacterData(text, static_cast<int>(std::strlen(text)));
        xml.OnEndElement(name);
    };
    // The set element is opened first so that the elements that follow are inside a property set.
    xml.OnStartElement("PropertySet", nullptr);
    // A key given by hash still gets its type from the schema, so Steps is an int, and its hex
    // text "0x10" reads as 16.
    element("0x107B7C84", "0x10"); // "Steps", in hex
    element("0x8CF0A0C0", "0.5");  // "Volume"
    EXPECT_EQ(set.Get(kSteps).GetKind(), Kest::kKindInt);
    EXPECT_EQ(set.GetInt(kSteps, -1), 16);
    EXPECT_EQ(set.GetFloat(kVolume, -1), 0.5f);
    // Empty text has no number, so the earlier value of 16 is kept.
    element("0x107B7C84", ""); // no number: the value read before stays
    EXPECT_EQ(set.GetInt(kSteps, -1), 16);
    Kest::ClearPropertySchema();
    Kest::cUnhasher::Clear();
}

// A handler pushed inside an element receives everything within it; the
// element's own end goes to the handler below.
TEST(ProjectXmlHandlers, PushedHandlerSeesItsElementsOnly) {
    // Records each start and end it sees. On reaching "Push" it pushes its child handler, which
    // then receives the events inside that element.
    struct Recorder : Kest::cIXmlHandler {
        std::vector<std::string> events;
        Kest::cXmlReader* reader = nullptr;
        Recorder* child = nullptr;
        void StartElement(const char* name, const char**) override {
            events.push_back(std::string("+") + name);
            if (child && std::strcmp(name, "Push") == 0) reader->AddHandler(child);
        }
        void EndElement(const char* name) override { events.push_back(std::string("-") + name); }
        void CharacterData(const char*, int) override {}
    };
    Kest::cXmlReader xml;
    Recorder top, inner;
    top.reader = &xml;
    top.child = &inner;
    xml.AddHandler(&top);
    // Trace: top sees +R and +Push and pushes inner. Inner then receives A, B and C with their
    // ends. "-Push" goes back to top, then D. R's own end goes to no handler, because it pops top.
    Kest::cMemoryReader reader("<R><Push><A/><B><C/></B></Push><D/></R>");
    xml.Parse(reader);
    // The root's end pops the first handler itself, leaving nobody to tell.
    EXPECT_EQ(top.events, (std::vector<std::string>{"+R", "+Push", "-Push", "+D", "-D"}));
    // After the whole document, the reader's depth is back to 0.
    EXPECT_EQ(xml.Depth(), 0u);
    EXPECT_EQ(inner.events, (std::vector<std::string>{"+A", "-A", "+B", "+C", "-C", "-B"}));
    EXPECT_TRUE(xml.WasWellFormed());
}

} // namespace
