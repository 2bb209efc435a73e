// Tests of text tables by language, their errors, grouped numbers, points and money
#include <gtest/gtest.h>

#include <limits>

#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/TextResources.h"
#include "core/TextTable.h"
#include "core/XmlResourceCache.h"
#include "core/testing/DataFixture.h"

namespace vux {
namespace {

using bayvane::test::TempFolder;
using test::ThrownMessage;

// A child holding language elements gives one text per language. An element with direct text
// serves every language. Nested ids join the element names with '/'.
const char kFrameworkTexts[] =
    "<FrameworkTexts>"
    "  <Menu><EN>Menu</EN><DE>Menü</DE>"
    "    <Play><EN>Play</EN><DE>Spielen</DE></Play>"
    "  </Menu>"
    "  <Title>Bayvane</Title>"
    "  <Hint>Press <b>Space</b> to go on</Hint>"
    "  <OnlyGerman><DE>Nur deutsch</DE></OnlyGerman>"
    "  <Empty/>"
    "  <Title>Bayvane Resort</Title>"
    "</FrameworkTexts>";

// Each test writes the framework table into a fresh temporary data folder before the source and
// cache are built over it.
class TextTableTest : public ::testing::Test {
protected:
    TextTableTest() {
        m_data.Write("xml/text_framework.xml", kFrameworkTexts);
        m_source = std::make_unique<ResourceDataSource>(L"", m_data.Wide());
        m_cache = std::make_unique<XmlResourceCache>(*m_source);
    }
    // The folder is declared first and the cache last, so destruction runs cache, source, folder,
    // and the cache goes before the source it was built on.
    TempFolder m_data;
    std::unique_ptr<ResourceDataSource> m_source;
    std::unique_ptr<XmlResourceCache> m_cache;
};

TEST_F(TextTableTest, TablesFollowTheLanguage) {
    struct Case {
        const wchar_t* language;
        const wchar_t* id;
        const wchar_t* expected;
    } const cases[] = {
        {L"EN", L"Menu", L"Menu"},
        {L"DE", L"Menu", L"Menü"},
        {L"EN", L"Menu/Play", L"Play"},
        {L"DE", L"Menu/Play", L"Spielen"},
        {L"EN", L"Title", L"Bayvane Resort"}, // a later entry replaces an earlier one
        {L"DE", L"Title", L"Bayvane Resort"},
        {L"EN", L"Hint", L"Press<b>Space</b>to go on"},
        {L"EN", L"OnlyGerman", L"?OnlyGerman?"},
        {L"DE", L"OnlyGerman", L"Nur deutsch"},
        {L"EN", L"Empty", L""},
        {L"EN", L"Foo", L"?Foo?"},
        {L"EN", L"Menu/EN", L"?Menu/EN?"},
    };
    // Blanks next to the inline element are dropped, so the Hint reads "Press<b>Space</b>to go
    // on". A missing language or an unknown id gives the id wrapped in question marks. Language
    // elements such as "EN" are not ids, so "Menu/EN" is not found.
    for (const Case& c : cases) {
        TextResources texts(c.language, *m_cache);
        EXPECT_EQ(LookupText(texts.GetTable(L"framework"), c.id), c.expected)
            << WideToUtf8(c.language) << " " << WideToUtf8(c.id);
    }
    TextResources texts(L"EN", *m_cache);
    // found starts true to show that the lookup itself clears it on a miss.
    bool found = true;
    EXPECT_EQ(LookupText(texts.GetFrameworkTable(), L"Foo", &found), L"?Foo?");
    EXPECT_FALSE(found);
    LookupText(texts.GetFrameworkTable(), L"Title", &found);
    EXPECT_TRUE(found);
    // Table names ignore letter case and a built table is kept, so both calls return one object.
    EXPECT_EQ(&texts.GetTable(L"FRAMEWORK"), &texts.GetFrameworkTable());
}

TEST_F(TextTableTest, ErrorsOfTables) {
    TextResources noLanguage(L"", *m_cache);
    // Without a language no table is built, even one whose file exists.
    EXPECT_EQ(ThrownMessage([&] { noLanguage.GetTable(L"framework"); }), L"Text resource language is not selected.");
    TextResources texts(L"EN", *m_cache);
    // A table name maps to the file xml/text_<name>.xml, and a missing file is reported under that
    // path.
    EXPECT_EQ(ThrownMessage([&] { texts.GetTable(L"levels"); }),
              L"Resource is not found or invalid \"xml/text_levels.xml\".");
}

TEST_F(TextTableTest, ForgettingOneTableKeepsTheOthers) {
    // The project table is built from this first content before both files are rewritten below.
    m_data.Write("xml/text_project.xml", "<t><Goal><EN>Guests</EN></Goal></t>");
    TextResources texts(L"EN", *m_cache);
    const TextTable& framework = texts.GetFrameworkTable();
    ASSERT_EQ(LookupText(texts.GetProjectTable(), L"Goal"), L"Guests");

    m_data.Write("xml/text_project.xml", "<t><Goal><EN>Money</EN></Goal></t>");
    m_data.Write("xml/text_framework.xml", "<t><Title>Changed</Title></t>");
    // Any letter case names the same table.
    EXPECT_TRUE(texts.Forget(L"PROJECT"));
    // Forget returns true only when it dropped a built table, so a second call and a never-built
    // name both give false.
    EXPECT_FALSE(texts.Forget(L"project")) << "nothing built any more";
    EXPECT_FALSE(texts.Forget(L"levels"));
    EXPECT_EQ(LookupText(texts.GetProjectTable(), L"Goal"), L"Money") << "read from the file again";
    // The framework table stays the same object and keeps its old Title although its file was
    // rewritten; only a forgotten table reads its file again.
    EXPECT_EQ(&texts.GetFrameworkTable(), &framework);
    EXPECT_EQ(LookupText(texts.GetFrameworkTable(), L"Title"), L"Bayvane Resort") << "the other table stays";
}

TEST(FormatGroupedNumberTest, GroupsOfThree) {
    // Digits are grouped by threes from the right, and a minus sign stays outside the groups.
    struct Case {
        std::int64_t value;
        const wchar_t* separator;
        const wchar_t* expected;
    } const cases[] = {
        {1234567, L" ", L"1 234 567"},
        {-1005, L" ", L"-1 005"},
        {999, L" ", L"999"},
        {1000000, L" ", L"1 000 000"},
        {0, L" ", L"0"},
        {-999, L".", L"-999"},
        {1000, L"", L"1000"},
        {std::numeric_limits<std::int64_t>::max(), L",", L"9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), L",", L"-9,223,372,036,854,775,808"},
    };
    // An empty separator leaves the digits ungrouped. The int64 minimum has no positive
    // counterpart, and it is still grouped in full.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGroupedNumber(c.value, c.separator), c.expected) << c.value;
    }
}

using MoneyTest = test::ProgramFolderTest;

TEST_F(MoneyTest, PointsAndMoneyUseTheFrameworkTexts) {
    // This file has neither PointsDivider nor Money, so the default forms below apply.
    m_program.Write("xml/text_framework.xml", "<t><Other>x</Other></t>");
    ResourceLoader& loader = ResourceLoader::Instance();
    // Formatting reads the framework table, so it throws until the loader has a language.
    EXPECT_EQ(ThrownMessage([] { FormatPoints(1); }), L"Text resource language is not selected.");
    loader.SetLanguageId(L"EN");
    EXPECT_EQ(FormatPoints(1234567), L"1 234 567"); // blank without "PointsDivider"
    EXPECT_EQ(FormatMoney(1500, true), L"$+1 500");
    // With the sign flag set a positive amount gets '+' and zero gets none. The default form puts
    // '$' before the grouped number.
    EXPECT_EQ(FormatMoney(0, true), L"$0");
    EXPECT_EQ(FormatMoney(-1500, true), L"$-1 500");
    EXPECT_EQ(FormatMoney(1500, false), L"$1 500");

    m_program.Write("xml/text_framework.xml",
                    "<t><PointsDivider><EN>,</EN><DE>.</DE></PointsDivider>"
                    "<Money><EN>{money} $</EN><DE>{money} € ({money})</DE></Money></t>");
    // The texts written above take effect after this language change. Every "{money}" in the
    // template is replaced, and each copy carries the sign.
    loader.SetLanguageId(L"DE");
    EXPECT_EQ(FormatPoints(-1234567), L"-1.234.567");
    EXPECT_EQ(FormatMoney(2500, true), L"+2.500 € (+2.500)");
    loader.SetLanguageId(L"EN");
    // Switching back to EN picks the comma divider and the English template, without a sign when
    // the flag is false.
    EXPECT_EQ(FormatMoney(2500, false), L"2,500 $");
}

TEST_F(MoneyTest, AreaTextsThroughTheLoader) {
    m_program.Write("xml/text_project.xml", "<t><Goal><EN>Guests</EN></Goal></t>");
    m_program.Write("xml/text_levels.xml", "<t><Level1><Tip><EN>Build</EN></Tip></Level1></t>");
    ResourceLoader::Instance().SetLanguageId(L"EN");
    EXPECT_EQ(GetProjectText(L"Goal"), L"Guests");
    bool found = false;
    // GetAreaText names the table and then the path inside it, and sets found the same way
    // LookupText does.
    EXPECT_EQ(GetAreaText(L"levels", L"Level1/Tip", &found), L"Build");
    EXPECT_TRUE(found);
    EXPECT_EQ(GetAreaText(L"levels", L"Level2/Tip", &found), L"?Level2/Tip?");
    EXPECT_FALSE(found);
}

} // namespace
} // namespace vux
