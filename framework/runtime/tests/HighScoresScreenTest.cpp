// The high-scores screen: rows cloned from the layout's templates, default records padding the stored table by
// rank, rows left with their number only, the required layout parts, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/PlayerManager.h"
#include "core/testing/UserDataSandbox.h"
#include "display/testing/ImageFixtures.h"
#include "display/window/KeyboardInput.h"
#include "runtime/engine/LayoutTypes.h"
#include "runtime/standard/HighScoresDescription.h"
#include "runtime/standard/HighScoresScreen.h"
#include "screens/core/ScreenManager.h"
#include "screens/testing/FrameHarness.h"
#include "screens/testing/LayoutFixture.h"
#include "screens/tobjects/TButton.h"
#include "screens/tobjects/TObjectLookup.h"

namespace vux {
namespace {

// The layout Build uses by default; the other layouts below sit beside it under framework/Screens.
constexpr const wchar_t* kPath = L"framework/Screens/HighScores";

// The templates of a layout: position, name and the value texts of the columns.
std::string Templates(int columns) {
    // Positions, names and values sit at y 100, 102 and 104, so each column's drift by its own
    // offset shows. Column j from 1 up is named Values plus j, at x 300 + 100 * j; Templates(2)
    // adds Values1 at 400,106.
    std::string xml =
        "<TText><Positions><Source>fixed</Source><Width>30</Width><Position>10,100</Position></Positions>"
        "<Names><Source>fixed</Source><Width>100</Width><Position>50,102</Position></Names>"
        "<Values><Source>fixed</Source><Width>80</Width><Position>200,104</Position></Values>";
    for (int j = 1; j < columns; ++j)
        xml += "<Values" + std::to_string(j) + "><Source>fixed</Source><Width>80</Width><Position>" +
               std::to_string(300 + 100 * j) + ",106</Position></Values" + std::to_string(j) + ">";
    return xml + "<Title><Source>fixed</Source><Text>Best</Text></Title></TText>";
}

// Two buttons, so that clicking one that is not Close can be checked; both use gfx/button, whose
// image the fixture writes.
const std::string kButtons =
    "<TButton><Close><Source>gfx/button</Source><Position>10,10</Position></Close>"
    "<Other><Source>gfx/button</Source><Position>100,10</Position></Other></TButton>";

// Points first, then minutes; ten default records out of rank order, one with a blank item, Name4 without a text.
const std::string kLayouts =
    "<framework><Screens>"
    "<HighScores><TableSize>10</TableSize><Type>points, minutes</Type>"
    "<OffsetPositions>20</OffsetPositions><OffsetNames>25.5</OffsetNames>"
    "<DefaultValues><Value1>50, 120</Value1><Value2>90, 60</Value2><Value3>70,,30</Value3><Value4>10, 5</Value4>"
    "<Value5>100, 200</Value5><Value6>60, 1</Value6><Value7>40, 2</Value7><Value8>30, 3</Value8>"
    "<Value9>20, 4</Value9><Value10>80, 6</Value10></DefaultValues>" +
    Templates(2) + kButtons +
    "</HighScores>"
    // Four rows, one column, two default records, one of them skipped.
    "<Few><TableSize>4</TableSize><OffsetPositions>10</OffsetPositions>"
    "<DefaultValues><Value1>5</Value1><Value3>7</Value3></DefaultValues>" +
    Templates(1) +
    "</Few>"
    "<None><TableSize>3</TableSize><OffsetPositions>10</OffsetPositions>" +
    Templates(1) +
    "</None>"
    "<One><TableSize>1</TableSize><OffsetPositions>10</OffsetPositions>"
    "<DefaultValues><Value1>3</Value1></DefaultValues>" +
    Templates(1) +
    "</One>"
    "<NoOffset><OffsetPositions>many</OffsetPositions>" +
    Templates(1) +
    "</NoOffset>"
    "<NoSecondColumn><Type>points,seconds</Type><OffsetPositions>10</OffsetPositions>" +
    Templates(1) +
    "</NoSecondColumn>"
    "</Screens></framework>";

// Names are taken by the default value's index, not by rank: with no Name4, Value4 (10) shows as
// "Default", and in Few, Value1 (5) is Kim while Value3 (7), having no name, is "Default".
const char* const kTexts =
    "<framework><PointsDivider>,</PointsDivider><Screens><HighScores><DefaultNames>"
    "<Name1><EN>Ada</EN></Name1><Name2><EN>Bo</EN></Name2><Name3><EN>Cy</EN></Name3><Name5><EN>Eve</EN></Name5>"
    "<Name6><EN>Fay</EN></Name6><Name7><EN>Gus</EN></Name7><Name8><EN>Hal</EN></Name8><Name9><EN>Ivy</EN></Name9>"
    "<Name10><EN>Jo</EN></Name10>"
    "</DefaultNames></HighScores><Few><DefaultNames><Name1><EN>Kim</EN></Name1></DefaultNames></Few></Screens>"
    "</framework>";

std::string TextOf(const RefCounterPtr<TText>& text) { return WideToUtf8(text->GetText()->GetText()); }

// The per-user data in a folder of its own; a base, so that it outlives the layouts' screens and singletons.
class SandboxHolder {
protected:
    // A base is constructed before LayoutFixture and destroyed after it, so the sandbox is in
    // place for the fixture's whole life.
    test::UserDataSandbox m_sandbox;
};

class HighScoresScreenTest : public SandboxHolder, public test::LayoutFixture {
protected:
    // The manager runs on the harness's pump, so screen changes advance only when a test waits on
    // them.
    HighScoresScreenTest() : m_harness(*m_context, 1.0 / 60.0) {
        RegisterLayoutTypes();
        WriteXml("framework.xml", kLayouts);
        WriteXml("text_framework.xml", kTexts);
        m_program.Write("data/gfx/button_s.png", test::EncodePng(*test::MakePatternImage(40, 20, PixelRGB)));
        m_manager = new ScreenManager(*m_context, m_harness.Pump());
    }
    // The screen is released before the manager shuts down, so no screen remains shown while it
    // does.
    ~HighScoresScreenTest() override {
        m_scores = nullptr;
        m_manager->Shutdown();
        m_manager = nullptr;
    }

    // m_scores keeps the new screen alive, so the returned reference holds until the next Build or
    // teardown.
    HighScoresScreen& Build(const std::wstring& path = kPath) {
        m_scores = new HighScoresScreen(*m_context, path, LoadProgress());
        return *m_scores;
    }

    // "position name value value…" for every row, rows joined by " | ".
    static std::string Rows(const HighScoresScreen& screen) {
        std::string rows;
        for (std::size_t k = 0; k < screen.GetPositionTexts().size(); ++k) {
            if (!rows.empty()) rows += " | ";
            rows += TextOf(screen.GetPositionTexts()[k]) + " " + TextOf(screen.GetNameTexts()[k]);
            for (const HighScoresScreen::Texts& column : screen.GetValueTexts()) rows += " " + TextOf(column[k]);
        }
        return rows;
    }

    RefCounterPtr<ScreenManager> m_manager;
    test::FrameHarness m_harness;
    RefCounterPtr<HighScoresScreen> m_scores;
};

// Rows follow the first value, highest first: Value5 (100) ranks 1 and Value4 (10) ranks 10; in
// the minutes column 200 shows as 3:20 and 120 as 2:00.
TEST_F(HighScoresScreenTest, TenDefaultRecordsShowSortedByRank) {
    HighScoresScreen& screen = Build();
    EXPECT_EQ(screen.GetTableSize(), 10);
    EXPECT_EQ(screen.GetColumnCount(), 2u);
    EXPECT_EQ(Rows(screen),
              "1 Eve 100 3:20 | 2 Bo 90 1:00 | 3 Jo 80 0:06 | 4 Cy 70 0:30 | 5 Fay 60 0:01 | 6 Ada 50 2:00 | "
              "7 Gus 40 0:02 | 8 Hal 30 0:03 | 9 Ivy 20 0:04 | 10 Default 10 0:05");
    // "70,,30" parses to two values, the blank item dropped.
    EXPECT_EQ(screen.GetDefaultRecords()[2].Values, (std::vector<std::int64_t>{70, 30})) << "the blank item skipped";
    EXPECT_FALSE(PlayerDataExists(PlayerManager::Instance().GetDefaultPlayer()->GetPlayerData(), L"HighScores"))
        << "defaults are never stored";
}

// Row r stands (r - 1) offsets below the template, each column by its own offset; the templates end up behind the
// layout's other objects, followed by the clones, column by column.
TEST_F(HighScoresScreenTest, RowsAreClonedBelowTheTemplates) {
    // Index 0 of each vector is the template itself, since r = 0 gives its own position; the tenth
    // name, for example, stands at 102 + 25.5 * 9 = 331.5.
    HighScoresScreen& screen = Build();
    EXPECT_FLOAT_EQ(screen.GetOffsetPositions(), 20.0f);
    EXPECT_FLOAT_EQ(screen.GetOffsetNames(), 25.5f);
    // The layout gives no points offset, so the positions' 20 is used.
    EXPECT_FLOAT_EQ(screen.GetOffsetPoints(), 20.0f) << "the positions' offset by default";
    ASSERT_EQ(screen.GetPositionTexts().size(), 10u);
    const auto at = [](const RefCounterPtr<TText>& text) { return text->GetText()->GetPlacement().Position; };
    for (std::size_t r = 0; r < 10; ++r) {
        const float step = static_cast<float>(r);
        EXPECT_FLOAT_EQ(at(screen.GetPositionTexts()[r]).x, 10.0f);
        EXPECT_FLOAT_EQ(at(screen.GetPositionTexts()[r]).y, 100.0f + 20.0f * step);
        EXPECT_FLOAT_EQ(at(screen.GetNameTexts()[r]).y, 102.0f + 25.5f * step);
        EXPECT_FLOAT_EQ(at(screen.GetValueTexts()[0][r]).y, 104.0f + 20.0f * step);
        EXPECT_FLOAT_EQ(at(screen.GetValueTexts()[1][r]).x, 400.0f);
        EXPECT_FLOAT_EQ(at(screen.GetValueTexts()[1][r]).y, 106.0f + 20.0f * step);
    }
    const TObjectList::Objects& objects = screen.GetTObjectList().GetObjects();
    // Three objects precede the texts, hence the offset 3 in the order check below.
    ASSERT_EQ(objects.size(), 2u + 1u + 40u) << "two buttons, the title and four columns of ten";
    std::vector<TObject*> expected;
    for (const auto& text : screen.GetPositionTexts()) expected.push_back(text.Get());
    for (const auto& text : screen.GetNameTexts()) expected.push_back(text.Get());
    for (const auto& column : screen.GetValueTexts())
        for (const auto& text : column) expected.push_back(text.Get());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(objects[3 + i].Get(), expected[i]) << i;
}

// Three stored records take the defaults 6 down to 0; all merge by rank: a default that ties with a stored record goes
// above it, one equal to it under the same name is dropped and the last row shows only its number.
TEST_F(HighScoresScreenTest, StoredRecordsAndDefaultsMergeByRank) {
    // As the rows show, only the first seven defaults by index (Value1 to Value7) join the three
    // stored records; Ada's stored 50, 120 equals her default and is dropped, giving nine records
    // and an empty tenth row, and Fay's default 60 stands above Yul's stored 60.
    const HighScoresDescription description(kPath);
    description.AddRecord({L"Zed", {85, 10}});
    description.AddRecord({L"Ada", {50, 120}});
    description.AddRecord({L"Yul", {60, 1}});
    HighScoresScreen& screen = Build();
    EXPECT_EQ(Rows(screen),
              "1 Eve 100 3:20 | 2 Bo 90 1:00 | 3 Zed 85 0:10 | 4 Cy 70 0:30 | 5 Fay 60 0:01 | 6 Yul 60 0:01 | "
              "7 Ada 50 2:00 | 8 Gus 40 0:02 | 9 Default 10 0:05 | 10   ");

    // Shown again after a game added a record: it takes its place.
    description.AddRecord({L"New", {95, 0}});
    // Shown again the way a waiting show would, so the rows are rebuilt from the table as it now
    // is.
    m_manager->ShowScreen(&screen, false, 0.0);
    screen.Show(false);
    m_manager->WaitTransitions();
    // The first 30 characters cover just the first two rows.
    EXPECT_EQ(Rows(screen).substr(0, 30), "1 Eve 100 3:20 | 2 New 95 0:00");
    // With four stored records, six defaults (Value1 to Value6) remain, less Ada's duplicate: 4 +
    // 6 - 1 = 9.
    EXPECT_EQ(screen.GetTable()->GetRecordCount(), 9u) << "four stored, six defaults, Ada's once";
}

// Few has four rows from two defaults sorted 7 over 5, None has no defaults at all, and One has a
// single row.
TEST_F(HighScoresScreenTest, RowsWithoutARecordShowTheirNumberOnly) {
    struct Case {
        const wchar_t* path;
        const char* rows;
    } const cases[] = {
        {L"framework/Screens/Few", "1 Default 7 | 2 Kim 5 | 3   | 4  "},
        {L"framework/Screens/None", "1   | 2   | 3  "},
        {L"framework/Screens/One", "1 Default 3"},
    };
    for (const Case& c : cases) {
        HighScoresScreen& screen = Build(c.path);
        EXPECT_EQ(Rows(screen), c.rows) << WideToUtf8(c.path);
        // A refresh must fill the same rows again, not duplicate or shift them.
        screen.Refresh();
        EXPECT_EQ(Rows(screen), c.rows) << WideToUtf8(c.path) << " again";
    }
    // One's four objects are its three templates and the title; it has no buttons and, with one
    // row, no clones.
    EXPECT_EQ(Build(L"framework/Screens/One").GetTObjectList().GetObjects().size(), 4u) << "no clones for one row";
}

// "many" is not a number, so OffsetPositions counts as missing or invalid.
TEST_F(HighScoresScreenTest, MissingOffsetOrTemplateRaises) {
    try {
        Build(L"framework/Screens/NoOffset");
        ADD_FAILURE() << "built without its offset";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(),
                  L"XML node error: framework/Screens/NoOffset. Missing or invalid child: OffsetPositions");
    }
    // A two-column type with only one column of templates fails, naming the missing Values1.
    try {
        Build(L"framework/Screens/NoSecondColumn");
        ADD_FAILURE() << "built without the second column's template";
    } catch (const Exception& e) {
        EXPECT_NE(e.GetMessage().find(L"Values1"), std::wstring::npos) << WideToUtf8(e.GetMessage());
    }
}

TEST_F(HighScoresScreenTest, EscapeAndCloseHideOtherButtonsDoNothing) {
    HighScoresScreen& screen = Build();
    const auto show = [&] {
        m_manager->ShowScreen(&screen, false, 0.0);
        // As a waiting show does, without its loop.
        screen.Show(false);
        m_manager->WaitTransitions();
        ASSERT_TRUE(screen.IsShown());
    };
    show();
    // Enter and the Other button leave the screen shown; only Escape hides it.
    screen.KeyDown(m_context->GetWindow().GetKeyboardInput(), KeyCodeEnter);
    EXPECT_TRUE(screen.IsShown());
    screen.Click(RequireTObject<TButton>(screen.GetTObjectList(), L"Other").Get());
    EXPECT_TRUE(screen.IsShown());
    screen.KeyDown(m_context->GetWindow().GetKeyboardInput(), KeyCodeEscape);
    EXPECT_FALSE(screen.IsShown());

    // Another screen is shown first, so the high-scores screen is then shown anew before Close is
    // tried.
    m_manager->ShowScreen(m_screen.Get(), false, 0.0);
    m_manager->WaitTransitions();
    show();
    screen.Click(RequireTObject<TButton>(screen.GetTObjectList(), L"Close").Get());
    EXPECT_FALSE(screen.IsShown());
}

} // namespace
} // namespace vux
