// Tests of the levels file: validation messages, derived goals, ordering, start year, reload failures
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "model/base/EnumNames.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

class LevelDescriptionTest : public test::ModelTest {
protected:
    // A valid level n whose keys can be replaced or removed one by one.
    static std::string Level(int n, const std::string& extra, const std::string& without = "") {
        // Default values that together parse as a valid level.
        const std::pair<const char*, std::string> keys[] = {
            {"LevelIndex", std::to_string(n)},
            {"GuestsGoalType", "AMOUNT"},
            {"GuestsGoal", "10"},
            {"BankAccountGoalType", "AMOUNT"},
            {"BankAccountGoal", "100"},
            {"Attractivity", "40"},
            {"LevelDuration", "5"},
        };
        std::string xml = "<level>";
        for (const auto& [key, value] : keys) {
            // A default is dropped when named by without or when extra already opens that tag, so
            // extra replaces it rather than doubling it. For example, Level(2,
            // "<GuestsGoal>0</GuestsGoal>") keeps six defaults and appends the new GuestsGoal at
            // the end.
            if (without == key || extra.find(std::string("<") + key + ">") != std::string::npos) continue;
            xml += std::string("<") + key + ">" + value + "</" + key + ">";
        }
        return xml + extra + "</level>";
    }

    // Returns the message of a vux::Exception, or "(no error)" so that a case that parses shows up
    // in the failed comparison; other exception types propagate.
    std::wstring ParseError(const std::string& levelXml) {
        try {
            ParseLevelDescription(*ParseXml(levelXml), L"levels");
        } catch (const vux::Exception& error) {
            return error.GetMessage();
        }
        return L"(no error)";
    }

    // Any parse exception propagates and fails the calling test.
    vux::RefCounterPtr<LevelDescription> Parse(const std::string& levelXml) {
        return ParseLevelDescription(*ParseXml(levelXml), L"levels");
    }
};

// The first two cases fail before a readable level index, so their messages carry no "Level n:"
// prefix. Level 1 refuses PERCENT and STABLE goals and a missing Attractivity, which level 2
// accepts. A missing type node reports "missing node", while a missing BankAccountGoal or
// Attractivity reports an empty invalid value. UsePrevLevelDuration true is echoed as 1.
TEST_F(LevelDescriptionTest, ValidationMessages) {
    struct Case {
        std::string xml;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"<level><GuestsGoalType>AMOUNT</GuestsGoalType></level>",
         L"XML node error: level. Missing or invalid child: LevelIndex"},
        {"<level><LevelIndex>x</LevelIndex></level>", L"Invalid LevelIndex=x."},
        {Level(0, ""), L"Level 0: invalid LevelIndex=0."},
        {Level(2, "", "GuestsGoalType"), L"Level 2: missing node GuestsGoalType."},
        {Level(2, "<GuestsGoalType>DAILY+PERCENT</GuestsGoalType>"), L"Level 2: invalid GuestsGoalType=DAILY+PERCENT."},
        {Level(1, "<GuestsGoalType>PERCENT</GuestsGoalType>"), L"Level 1: invalid GuestsGoalType=PERCENT."},
        {Level(2, "<GuestsGoal>0</GuestsGoal>"), L"Level 2: invalid GuestsGoal=0."},
        {Level(2, "<GuestsGoalLimit>-1</GuestsGoalLimit>"), L"Level 2: invalid GuestsGoalLimit=-1."},
        {Level(2, "", "BankAccountGoalType"), L"Level 2: missing node BankAccountGoalType."},
        {Level(2, "<BankAccountGoalType>MORE</BankAccountGoalType>"), L"Level 2: invalid BankAccountGoalType=MORE."},
        {Level(1, "<BankAccountGoalType>STABLE</BankAccountGoalType>"),
         L"Level 1: invalid BankAccountGoalType=STABLE."},
        {Level(2, "", "BankAccountGoal"), L"Level 2: invalid BankAccountGoal=."},
        {Level(2, "<Attractivity>many</Attractivity>"), L"Level 2: invalid Attractivity=many."},
        {Level(1, "<Attractivity>STABLE</Attractivity>"), L"Level 1: invalid Attractivity=STABLE."},
        {Level(1, "", "Attractivity"), L"Level 1: invalid Attractivity=."},
        {Level(2, "<DailyIncomeType>ALWAYS</DailyIncomeType>"), L"Level 2: invalid DailyIncomeType=ALWAYS."},
        {Level(2, "<DailyIncomeType>PERCENT</DailyIncomeType><DailyIncome>-5</DailyIncome>"),
         L"Level 2: invalid DailyIncome=-5."},
        {Level(1, "<UsePrevLevelDuration>true</UsePrevLevelDuration>"), L"Level 1: invalid UsePrevLevelDuration=1."},
        {Level(2, "<LevelDuration>0</LevelDuration>"), L"Level 2: invalid LevelDuration=0."},
        {Level(3, "<TodoList><Task><TaskScript>BUILD 1 lodging</TaskScript></Task></TodoList>"),
         L"Level 3: Level 3: missing 'Id' node."},
        {Level(3, "<TodoList><Task><Id></Id></Task></TodoList>"), L"Level 3: Level 3: empty 'Id' node."},
        {Level(4, "<TodoList><Task><Id>T1</Id><TaskScript></TaskScript></Task></TodoList>"),
         L"Level 4: Level 4 todo task T1: missing or empty task script."},
    };
    // Streams the input XML so a failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(c.message, ParseError(c.xml)) << c.xml;
}

// The six values come out rounded down to a multiple of 20 and then held within 20 to 100: 55
// gives 40, 79.9 gives 60, 10 and -40 give 20, 130 gives 100.
TEST_F(LevelDescriptionTest, DerivedGoals) {
    struct Case {
        const char* text;
        float goal;
    };
    for (const Case& c : {Case{"55", 40.0f}, Case{"10", 20.0f}, Case{"130", 100.0f}, Case{"100", 100.0f},
                          Case{"-40", 20.0f}, Case{"79.9", 60.0f}}) {
        auto level = Parse(Level(2, std::string("<Attractivity>") + c.text + "</Attractivity>"));
        EXPECT_EQ(c.goal, level->Attractivity) << c.text;
        EXPECT_FALSE(level->AttractivityStable);
    }
    // STABLE, or no Attractivity node at all on level 2, marks the goal as stable.
    EXPECT_TRUE(Parse(Level(2, "<Attractivity>STABLE</Attractivity>"))->AttractivityStable);
    EXPECT_TRUE(Parse(Level(2, "", "Attractivity"))->AttractivityStable);

    // Without daily-income nodes the defaults are no goal, value 100 and the stable type.
    auto none = Parse(Level(2, ""));
    EXPECT_FALSE(none->HasDailyIncome);
    EXPECT_EQ(100.0f, none->DailyIncome);
    EXPECT_EQ(LevelDescription::kDailyIncomeStable, none->DailyIncomeType);

    // A STABLE daily income has a goal but ignores its own value, leaving 100 in place of the
    // given 70.
    auto stable = Parse(Level(2, "<DailyIncomeType>STABLE</DailyIncomeType><DailyIncome>70</DailyIncome>"));
    EXPECT_TRUE(stable->HasDailyIncome);
    EXPECT_EQ(100.0f, stable->DailyIncome);

    auto percent = Parse(Level(2, "<DailyIncomeType>PERCENT</DailyIncomeType><DailyIncome>115</DailyIncome>"));
    EXPECT_TRUE(percent->HasDailyIncome);
    EXPECT_EQ(LevelDescription::kDailyIncomePercent, percent->DailyIncomeType);
    EXPECT_EQ(115.0f, percent->DailyIncome);

    // The first level has no daily-income goal, whatever it says.
    auto first = Parse(Level(1, "<DailyIncomeType>PERCENT</DailyIncomeType><DailyIncome>-1</DailyIncome>"));
    EXPECT_FALSE(first->HasDailyIncome);

    // GuestsGoal 0 passes here under STABLE, while the same 0 is refused under the default AMOUNT
    // type in the validation table. Boolean nodes accept True and 1. An absent
    // HurricaneNeedGuestsPercent reads false, and an absent BuildingLicense reads 5.
    auto plain = Parse(Level(2,
                             "<GuestsGoalType>STABLE</GuestsGoalType><GuestsGoal>0</GuestsGoal>"
                             "<Hurricane>True</Hurricane><HurricaneTiles>4</HurricaneTiles>"
                             "<HurricaneCapacityPercent>1</HurricaneCapacityPercent>"
                             "<HurricaneStartDelay>12.5</HurricaneStartDelay>"));
    EXPECT_EQ(GoalStable, plain->GuestsGoalType);
    EXPECT_TRUE(plain->Hurricane);
    EXPECT_EQ(4, plain->hurricane.HurricaneTiles);
    EXPECT_TRUE(plain->hurricane.HurricaneCapacityPercent);
    EXPECT_FALSE(plain->hurricane.HurricaneNeedGuestsPercent);
    EXPECT_EQ(12.5f, plain->hurricane.HurricaneStartDelay);
    EXPECT_EQ(5, plain->BuildingLicense);
}

TEST_F(LevelDescriptionTest, OrderingDuplicatesAndNextLevels) {
    // The file lists levels 5, 2, 9 and a second 2, with a non-level node among them. The loader
    // keeps three levels sorted by index, skips the stray node and drops the later duplicate.
    WriteDataFile("xml/levels.xml", "<levels><StartYear>1925</StartYear>" + Level(5, "") +
                                        Level(2, "<BuildingLicense>7</BuildingLicense>") + "<notalevel/>" +
                                        Level(9, "") + Level(2, "<BuildingLicense>1</BuildingLicense>") + "</levels>");
    LevelDescriptionLoader& loader = LevelDescriptionsFactory::Instance().GetLoader();
    ASSERT_EQ(3u, loader.GetLevels().size());
    EXPECT_EQ(2, loader.GetLevels()[0]->LevelIndex);
    EXPECT_EQ(5, loader.GetLevels()[1]->LevelIndex);
    EXPECT_EQ(9, loader.GetLevels()[2]->LevelIndex);
    EXPECT_EQ(7, loader.FindLevel(2)->BuildingLicense); // the first level 2 wins
    // After 5 comes 9, an index of 0 leads to the first level 2, and after the last level 9 the
    // result is 0.
    EXPECT_EQ(9, loader.GetNextLevelIndex(5));
    EXPECT_EQ(2, loader.GetNextLevelIndex(0));
    EXPECT_EQ(0, loader.GetNextLevelIndex(9));
    EXPECT_EQ(2, loader.GetFirstLevelIndex());
    EXPECT_EQ(9, loader.GetLastLevelIndex());
    EXPECT_FALSE(loader.FindLevel(3));
    EXPECT_EQ(5, loader.FindLevelOfYear(1929)->LevelIndex);
    // Start year 1925 still gives 1920 as the start of decade 1, and the next decade adds ten
    // years.
    EXPECT_EQ(1925, loader.GetStartYear());
    EXPECT_EQ(1920, loader.GetDecadeStartYear(1));
    EXPECT_EQ(1930, loader.GetDecadeStartYear(2));
}

// A StartYear that is not a number falls back to 1920, and the decades match the 1925 case.
TEST_F(LevelDescriptionTest, StartYearDefaultsAndDecades) {
    WriteDataFile("xml/levels.xml", "<levels><StartYear>soon</StartYear>" + Level(1, "") + "</levels>");
    LevelDescriptionLoader& loader = LevelDescriptionsFactory::Instance().GetLoader();
    EXPECT_EQ(1920, loader.GetStartYear());
    EXPECT_EQ(1920, loader.GetDecadeStartYear(1));
    EXPECT_EQ(1930, loader.GetDecadeStartYear(2));
}

// The test starts from a levels file whose last level is 3, as the assertion requires.
TEST_F(LevelDescriptionTest, FailedReloadKeepsTheLevels) {
    LevelDescriptionLoader& loader = LevelDescriptionsFactory::Instance().GetLoader();
    ASSERT_EQ(3, loader.GetLastLevelIndex());
    // Level 0 is invalid, so the reload throws. The old levels 1 to 3 stay as they were, and
    // neither 7 nor 4 is taken in.
    WriteDataFile("xml/levels.xml", "<levels>" + Level(7, "") + Level(4, "") + Level(0, "") + "</levels>");
    EXPECT_THROW(loader.Reload(), vux::Exception);
    EXPECT_EQ(1, loader.GetFirstLevelIndex());
    EXPECT_EQ(3, loader.GetLastLevelIndex());
    EXPECT_EQ(2, loader.GetNextLevelIndex(1));

    // A valid file then replaces the levels completely, sorted as 4 and 7.
    WriteDataFile("xml/levels.xml", "<levels>" + Level(7, "") + Level(4, "") + "</levels>");
    loader.Reload();
    EXPECT_EQ(4, loader.GetFirstLevelIndex());
    EXPECT_EQ(7, loader.GetLastLevelIndex());
}

// When the first load throws, no instance is kept, so a later Instance call loads again and picks
// up the corrected file.
TEST_F(LevelDescriptionTest, FirstLoadFailureLeavesNoSingleton) {
    WriteDataFile("xml/levels.xml", "<levels>" + Level(0, "") + "</levels>");
    EXPECT_THROW(LevelDescriptionsFactory::Instance(), vux::Exception);
    EXPECT_FALSE(LevelDescriptionsFactory::IsCreated());
    WriteDataFile("xml/levels.xml", "<levels>" + Level(1, "") + "</levels>");
    EXPECT_EQ(1, LevelDescriptionsFactory::Instance().GetLoader().GetLastLevelIndex());
}

// The message names the locator without the .xml extension; ADD_FAILURE fires if no exception is
// thrown.
TEST_F(LevelDescriptionTest, MissingFileNamesTheLocator) {
    RemoveDataFile("xml/levels.xml");
    try {
        LevelDescriptionsFactory::Instance();
        ADD_FAILURE();
    } catch (const vux::Exception& error) {
        EXPECT_EQ(L"Resource is not found or invalid \"xml/levels\".", error.GetMessage());
    }
}

TEST_F(LevelDescriptionTest, TodoTextsResolveInTheLevelsArea) {
    const LevelDescriptionLoader& loader = LevelDescriptionsFactory::Instance().GetLoader();
    const auto& todo = loader.FindLevel(1)->TodoList;
    ASSERT_EQ(1u, todo.size());
    EXPECT_EQ(L"T1", todo[0]->Id);
    EXPECT_EQ(L"2 lodging", todo[0]->TaskScript);
    EXPECT_EQ(1, todo[0]->level);
    EXPECT_EQ(L"level_1/TodoTask_T1/TaskTip", todo[0]->GetTextId(L"TaskTip"));
    EXPECT_EQ(L"Build two lodgings", todo[0]->GetTipText());
    EXPECT_EQ(L"Tap the build menu", todo[0]->GetTutorText());

    // A copy with the tutor turned off yields an empty tutor text. An Id with no text makes the
    // tip show its own text id between question marks.
    vux::RefCounterPtr<TodoTaskInfo> silent(new TodoTaskInfo(*todo[0]));
    silent->UseTaskTutor = false;
    silent->Id = L"T9";
    EXPECT_EQ(L"", silent->GetTutorText());
    EXPECT_EQ(L"?level_1/TodoTask_T9/TaskTip?", silent->GetTipText());
}

// Accepts only text that is a whole int from start to end; trailing letters, an empty string, a
// decimal point and a value past the int range all fail. value starts at 0 here, so the 0 after
// each failure does not show whether it was written.
TEST(ParseWholeIntTest, OnlyWholeTexts) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int value;
    };
    for (const Case& c : {Case{L"12", true, 12}, Case{L"-3", true, -3}, Case{L"12abc", false, 0}, Case{L"", false, 0},
                          Case{L"1.5", false, 0}, Case{L"99999999999", false, 0}}) {
        int value = 0;
        EXPECT_EQ(c.ok, ParseWholeInt(c.text, value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

} // namespace
} // namespace CityCore
