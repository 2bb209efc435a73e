// Tests of building types: availability, rounding, key checks, file errors, defaults, predicates, pictures
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "model/base/EnumNames.h"
#include "model/content/BuildingPredicates.h"
#include "model/testing/ModelTest.h"

namespace CityCore {
namespace {

// Each test writes its own data files and reads them through BuildingInfoFactory; cases that write
// a new file call ResetWorld first.
class BuildingInfoTest : public test::ModelTest {
protected:
    // A buildings file with one valid small lodging changed by `extra`
    // (replacing the keys it names) and without the key `without`.
    static std::string File(const std::string& extra, const std::string& without = "", int startYear = 1920,
                            const std::string& sizes = "<S><SizeType>small</SizeType></S>") {
        (void)startYear;
        // The keys of a valid small lodging; a key is dropped when without names it or when extra
        // holds its opening tag, so a key given in extra replaces the default instead of appearing
        // twice.
        const std::pair<const char*, const char*> keys[] = {
            {"InternalName", "hut"},  {"BuildingCategory", "lodging"},
            {"AvailableDecade", "1"}, {"BuildingSizeType", "small"},
            {"BuildingSizeX", "1"},   {"BuildingSizeY", "1"},
            {"ElementPath", "hut"},   {"BuildFrames", "3"},
        };
        std::string building = "<Building>";
        for (const auto& [key, value] : keys) {
            if (without == key || extra.find(std::string("<") + key + ">") != std::string::npos) continue;
            building += std::string("<") + key + ">" + value + "</" + key + ">";
        }
        // The keys in extra go at the end of the building, after the kept defaults.
        building += extra + "</Building>";
        // The building's size type must appear as a SizeType among the sizes records, or loading
        // fails at file level.
        return "<buildings_info><Paths><PathToElements>E</PathToElements><PathToChoiceButtons>C</PathToChoiceButtons>"
               "</Paths><Buildings>" +
               building + "</Buildings><BuildingSizes>" + sizes + "</BuildingSizes><ActorPositions/></buildings_info>";
    }

    void UseStartYear(int year) {
        // Writes a single level with the given start year; decade numbers in the availability
        // cases are counted from it.
        WriteDataFile("xml/levels.xml", "<levels><StartYear>" + std::to_string(year) +
                                            "</StartYear><level><LevelIndex>1</LevelIndex>"
                                            "<GuestsGoalType>AMOUNT</GuestsGoalType><GuestsGoal>1</GuestsGoal>"
                                            "<BankAccountGoalType>AMOUNT</BankAccountGoalType>"
                                            "<BankAccountGoal>1</BankAccountGoal><Attractivity>20</Attractivity>"
                                            "<LevelDuration>1</LevelDuration></level></levels>");
    }

    // Returns the message of the vux::Exception that GetAll throws, or "(no error)" when the file
    // loads.
    std::wstring LoadError(const std::string& file) {
        WriteDataFile("xml/buildings_info.xml", file);
        try {
            BuildingInfoFactory::Instance().GetAll();
        } catch (const vux::Exception& error) {
            return error.GetMessage();
        }
        return L"(no error)";
    }

    vux::RefCounterPtr<BuildingInfo> LoadHut(const std::string& file) {
        WriteDataFile("xml/buildings_info.xml", file);
        return BuildingInfoFactory::Instance().GetInfo(L"hut");
    }
};

TEST_F(BuildingInfoTest, AvailabilityDecade) {
    struct Case {
        int startYear;
        const char* value; // null: key left out
        int year;          // 0: the type fails
    };
    // Traced: with start 1920, decade number 3 gives 1920 + 2 * 10 = 1940 and 1 gives 1920; 1955
    // is taken as the year itself; 0, an absent key, INT_MIN and 1915, a year before 1920, all
    // fail. With start 1925, decade 1 is 1920, before the start year, and fails, while decade 2 is
    // 1930.
    const Case cases[] = {{1920, "3", 1940}, {1920, "1955", 1955}, {1920, nullptr, 0},
                          {1920, "0", 0},    {1920, "1915", 0},    {1925, "1", 0},
                          {1925, "2", 1930}, {1920, "1", 1920},    {1920, "-2147483648", 0}};
    for (const Case& c : cases) {
        // Every case writes a fresh file, so the world is reset before each one.
        ResetWorld();
        UseStartYear(c.startYear);
        const std::string extra = c.value ? std::string("<AvailableDecade>") + c.value + "</AvailableDecade>" : "";
        const std::string file = File(extra, c.value ? "" : "AvailableDecade");
        if (c.year == 0) {
            EXPECT_EQ(L"'hut' building: missing or invalid node 'AvailableDecade'.", LoadError(file))
                << c.startYear << " " << (c.value ? c.value : "absent");
        } else {
            EXPECT_EQ(c.year, LoadHut(file)->AvailableDecade) << c.startYear << " " << c.value;
        }
    }
}

TEST_F(BuildingInfoTest, MoneyIsRoundedHalfUp) {
    struct Case {
        const char* text;
        std::int64_t amount;
    };
    for (const Case& c :
         {Case{"199.5", 200}, Case{"-0.4", 0}, Case{"10.49", 10}, Case{"7", 7}, Case{"abc", 0}, Case{"3e3", 3000}}) {
        ResetWorld();
        auto hut = LoadHut(File(std::string("<BuildingCost>") + c.text + "</BuildingCost>"));
        EXPECT_EQ(c.amount, hut->build.BuildingCost) << c.text;
    }
    // Half up means toward positive infinity, not away from zero: -2.5 gives -2, while -0.6 still
    // gives -1.
    EXPECT_EQ(-2, RoundMoney(-2.5));
    EXPECT_EQ(-1, RoundMoney(-0.6));
}

TEST_F(BuildingInfoTest, EachCheckNamesItsKey) {
    struct Case {
        std::string extra;
        std::string without;
        const char* key;
    };
    // NeedGuests and Rent are only checked for leisure and RelaxCapacity and Cost only for
    // recreation, so those cases switch the category first; with aging on, a missing StartAging or
    // AgingPeriod is the error, and "1" counts as on; 1e300 is outside the money range;
    // UpgradePossible without UpgradeWithBuilding fails on the latter.
    const Case cases[] = {
        {"<BuildingCategory>all-inclusive</BuildingCategory>", "", "BuildingCategory"},
        {"", "BuildingCategory", "BuildingCategory"},
        {"<BuildingSizeType>huge</BuildingSizeType>", "", "BuildingSizeType"},
        {"", "BuildingSizeX", "BuildingSizeX"},
        {"<BuildingSizeX>0</BuildingSizeX>", "", "BuildingSizeX"},
        {"<BuildingSizeY>-1</BuildingSizeY>", "", "BuildingSizeY"},
        {"", "ElementPath", "ElementPath"},
        {"<Capacity>-1</Capacity>", "", "Capacity"},
        {"<CapacityIncome>-1</CapacityIncome>", "", "CapacityIncome"},
        {"<BuildingCategory>leisure</BuildingCategory><NeedGuests>-1</NeedGuests>", "", "NeedGuests"},
        {"<BuildingCategory>leisure</BuildingCategory><Rent>-3</Rent>", "", "Rent"},
        {"<BuildingCategory>recreation</BuildingCategory><RelaxCapacity>-1</RelaxCapacity>", "", "RelaxCapacity"},
        {"<BuildingCategory>recreation</BuildingCategory><Cost>-1</Cost>", "", "Cost"},
        {"<AgingPossible>true</AgingPossible><AgingPeriod>4</AgingPeriod>", "", "StartAging"},
        {"<AgingPossible>1</AgingPossible><StartAging>2</StartAging>", "", "AgingPeriod"},
        {"<BuildingCost>-1</BuildingCost>", "", "BuildingCost"},
        {"<BuildingCost>1e300</BuildingCost>", "", "BuildingCost"},
        {"", "BuildFrames", "BuildFrames"},
        // Counts are bounded above too: a strip of billions of frames, a type of
        // billions of cells or an aging far past the last level is damage.
        {"<BuildingSizeX>2147483647</BuildingSizeX>", "", "BuildingSizeX"},
        {"<BuildingSizeY>1001</BuildingSizeY>", "", "BuildingSizeY"},
        {"<BuildFrames>0</BuildFrames>", "", "BuildFrames"},
        {"<BuildFrames>-2147483648</BuildFrames>", "", "BuildFrames"},
        {"<BuildFrames>1001</BuildFrames>", "", "BuildFrames"},
        {"<FancyAnimationFrames>2147483647</FancyAnimationFrames>", "", "FancyAnimationFrames"},
        {"<AgingPossible>true</AgingPossible><StartAging>2147483647</StartAging><AgingPeriod>4</AgingPeriod>", "",
         "StartAging"},
        {"<AgingPossible>true</AgingPossible><StartAging>2</StartAging><AgingPeriod>2147483647</AgingPeriod>", "",
         "AgingPeriod"},
        {"<DemolishCost>-1</DemolishCost>", "", "DemolishCost"},
        {"<UpgradeCost>-1</UpgradeCost>", "", "UpgradeCost"},
        {"<UpgradePossible>true</UpgradePossible>", "", "UpgradeWithBuilding"},
        {"<PaintCost>-1</PaintCost>", "", "PaintCost"},
        {"<CleanCost>-1</CleanCost>", "", "CleanCost"},
        {"<CleanOverdueCost>-1</CleanOverdueCost>", "", "CleanOverdueCost"},
        {"<DeliveryCost>-1</DeliveryCost>", "", "DeliveryCost"},
        {"<DeliveryOverdueCost>-1</DeliveryOverdueCost>", "", "DeliveryOverdueCost"},
        {"<RepairCost>-1</RepairCost>", "", "RepairCost"},
        {"<RepairOverdueCost>-1</RepairOverdueCost>", "", "RepairOverdueCost"},
    };
    // Each bad value must be reported by the building's own message naming exactly that key.
    for (const Case& c : cases) {
        ResetWorld();
        EXPECT_EQ(L"'hut' building: missing or invalid node '" + Widen(c.key) + L"'.",
                  LoadError(File(c.extra, c.without)))
            << c.extra << " without " << c.without;
    }
}

// Errors found before a building is identified, or outside the building list, use the XML-path
// message instead of the building message.
TEST_F(BuildingInfoTest, FileLevelErrors) {
    EXPECT_EQ(L"XML node error: buildings_info/Buildings/Building. Missing or invalid child: InternalName",
              LoadError(File("", "InternalName")));
    ResetWorld();
    // No BuildingSizes record has the SizeType large, so the lookup by size type fails.
    EXPECT_EQ(L"XML node error: buildings_info/BuildingSizes. Missing or invalid child: BuildingSize/SizeType/large",
              LoadError(File("<BuildingSizeType>large</BuildingSizeType>")));
    ResetWorld();
    EXPECT_EQ(L"XML node error: buildings_info. Missing or invalid child: Paths",
              LoadError("<buildings_info><Buildings/><BuildingSizes/><ActorPositions/></buildings_info>"));
    ResetWorld();
    // An empty PathToChoiceButtons counts as missing.
    EXPECT_EQ(L"XML node error: buildings_info/Paths. Missing or invalid child: PathToChoiceButtons",
              LoadError("<buildings_info><Paths><PathToElements>E</PathToElements><PathToChoiceButtons/></Paths>"
                        "<Buildings/><BuildingSizes/><ActorPositions/></buildings_info>"));
}

TEST_F(BuildingInfoTest, AFailingFileIsNeverHalfRead) {
    // The good cottage comes before the bad hut: it must not be served alone.
    WriteDataFile("xml/buildings_info.xml",
                  File("<Capacity>-5</Capacity>")
                      .insert(File("").find("<Buildings>") + 11,
                              "<Building><InternalName>good</InternalName>"
                              "<BuildingCategory>leisure</BuildingCategory>"
                              "<AvailableDecade>1</AvailableDecade>"
                              "<BuildingSizeType>small</BuildingSizeType>"
                              "<BuildingSizeX>1</BuildingSizeX><BuildingSizeY>1</BuildingSizeY>"
                              "<ElementPath>g</ElementPath><BuildFrames>1</BuildFrames>"
                              "</Building>"));
    BuildingInfoFactory& factory = BuildingInfoFactory::Instance();
    // The second attempt fails the same way, so the failed load left no partial list behind for a
    // later lookup to serve.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            vux::RefCounterPtr<BuildingInfo> info;
            factory.FindInfo(L"good", info);
            ADD_FAILURE() << "attempt " << attempt;
        } catch (const vux::Exception& error) {
            EXPECT_EQ(L"'hut' building: missing or invalid node 'Capacity'.", error.GetMessage());
        }
    }
}

TEST_F(BuildingInfoTest, FieldsOfTheFixtureTypes) {
    BuildingInfoFactory& factory = BuildingInfoFactory::Instance();
    vux::RefCounterPtr<BuildingInfo> cottage = factory.GetInfo(L"cottage");
    EXPECT_EQ(CategoryLodging, cottage->BuildingCategory);
    EXPECT_EQ(1920, cottage->AvailableDecade);
    EXPECT_EQ(200, cottage->build.BuildingCost);
    EXPECT_EQ(5, cottage->economy.CapacityIncome); // 4.5 rounds up
    EXPECT_EQ(4.0f, cottage->build.BuildTime);
    EXPECT_EQ(2.0f, cottage->demolish.DemolishTime);
    EXPECT_EQ(3.0f, cottage->paint.PaintTime);
    EXPECT_EQ(1.5f, cottage->click.ManageTime);
    EXPECT_EQ(12.0f, cottage->click.WaitTime); // global setting
    EXPECT_TRUE(cottage->build.CanBuildOnLand);
    EXPECT_FALSE(cottage->build.CanBuildOnBeach);
    EXPECT_EQ(0.5f, cottage->build.Build.x);
    EXPECT_EQ(1.5f, cottage->build.Build.y);
    EXPECT_EQ(1.0f, cottage->paint.Paint.x);
    EXPECT_EQ(0.0f, cottage->click.Clean.x); // malformed: (0, -1)
    EXPECT_EQ(-1.0f, cottage->click.Clean.y);
    EXPECT_EQ(-1.0f, cottage->demolish.Demolish.y); // absent: (0, -1)
    // build.owner points back to the type that holds it.
    EXPECT_EQ(cottage.Get(), cottage->build.owner);

    vux::RefCounterPtr<BuildingInfo> villa = factory.GetInfo(L"villa");
    EXPECT_EQ(8.0f, villa->build.BuildTime);
    EXPECT_EQ(5.0f, villa->demolish.DemolishTime); // size record without the key
    EXPECT_EQ(0.0f, villa->paint.PaintTime);       // not paintable

    vux::RefCounterPtr<BuildingInfo> kiosk = factory.GetInfo(L"kiosk");
    EXPECT_EQ(-1, kiosk->economy.Capacity); // economy checks only apply to the own category
    EXPECT_EQ(1930, kiosk->AvailableDecade);

    try {
        // GetInfo throws for an unknown id, while FindInfo reports a miss with false.
        factory.GetInfo(L"castle");
        ADD_FAILURE();
    } catch (const vux::Exception& error) {
        EXPECT_EQ(L"Building info with specified id was not found. Id = castle", error.GetMessage());
    }
    vux::RefCounterPtr<BuildingInfo> kept = kiosk;
    // On a miss FindInfo leaves its out argument as it was, as the next check shows.
    EXPECT_FALSE(factory.FindInfo(L"Cottage", kept)); // case-sensitive
    EXPECT_EQ(kiosk, kept);
}

TEST_F(BuildingInfoTest, LenientValuesAndSkippedElements) {
    auto hut =
        LoadHut(File("<CanBuildOnLand>yes</CanBuildOnLand><CanBuildOnBeach>True</CanBuildOnBeach>"
                     "<BuildSound>castle</BuildSound><DemolishPossible>1</DemolishPossible>"
                     "<UpgradeWithBuilding>hut2</UpgradeWithBuilding>")
                    .insert(File("").find("<Buildings>") + 11, "<building><InternalName>x</InternalName></building>"));
    // Boolean parsing: "yes" reads as false, while "True" and "1" read as true.
    EXPECT_FALSE(hut->build.CanBuildOnLand);
    EXPECT_TRUE(hut->build.CanBuildOnBeach);
    // An unknown sound name ends up as SoundHouse.
    EXPECT_EQ(SoundHouse, hut->build.BuildSound);
    EXPECT_TRUE(hut->demolish.DemolishPossible);
    // The lowercase building element is skipped, so only the hut is loaded.
    EXPECT_EQ(1u, BuildingInfoFactory::Instance().GetAll().size());

    // An upgrade name without the flag is kept for the old-type lookup.
    vux::RefCounterPtr<BuildingInfo> target;
    EXPECT_FALSE(hut->GetUpgradeInfo(target));
    EXPECT_EQ(L"hut2", GetUpgradeWithBuilding(hut->upgrade));
    BuildingInfoList old;
    BuildingInfoFactory::Instance().Select(old, BuildingOldPredicate(L"hut2"));
    // The hut is found as an old type of hut2 from the stored name alone.
    EXPECT_EQ(1u, old.size());
}

TEST_F(BuildingInfoTest, ZeroTimesFallBackToDefaults) {
    WriteDataFile("xml/project.xml",
                  "<project><GameParameters><ClickManagement><WaitTime>-1</WaitTime>"
                  "</ClickManagement></GameParameters></project>");
    // A time of 0, a negative time or nan falls back to 5 s, while ManageTime 2 is kept; the
    // project's WaitTime of -1 falls back to 10. PaintTime gets the default here because
    // PaintPossible is set; the villa, not paintable, keeps 0.
    auto hut = LoadHut(File("<PaintPossible>true</PaintPossible>", "", 1920,
                            "<S><SizeType>small</SizeType><BuildTime>0</BuildTime><DemolishTime>-3</DemolishTime>"
                            "<PaintTime>nan</PaintTime><ManageTime>2</ManageTime></S>"));
    EXPECT_EQ(5.0f, hut->build.BuildTime);
    EXPECT_EQ(5.0f, hut->demolish.DemolishTime);
    EXPECT_EQ(5.0f, hut->paint.PaintTime);
    EXPECT_EQ(2.0f, hut->click.ManageTime);
    EXPECT_EQ(10.0f, hut->click.WaitTime);
}

TEST_F(BuildingInfoTest, PredicatesFollowFileOrder) {
    BuildingInfoFactory& factory = BuildingInfoFactory::Instance();
    BuildingInfoList lodgings;
    // Selection keeps file order, cottage before villa.
    EXPECT_EQ(3, factory.Select(lodgings, BuildingCategoryPredicate(CategoryLodging)));
    ASSERT_EQ(2u, lodgings.size());
    EXPECT_EQ(L"cottage", lodgings[0]->InternalName);
    EXPECT_EQ(L"villa", lodgings[1]->InternalName);

    BuildingInfoList decade1, decade2, all;
    factory.Select(decade1, BuildingForDecadePredicate(1));
    factory.Select(decade2, BuildingForDecadePredicate(2));
    factory.Select(all, BuildingCategoryPredicate(CategoryAll));
    ASSERT_EQ(1u, decade1.size());
    EXPECT_EQ(L"cottage", decade1[0]->InternalName);
    // Decade 2 spans 1930 to 1940: the villa's 1935 falls inside and the kiosk's decade number 2
    // maps to 1930; both appear in file order.
    ASSERT_EQ(2u, decade2.size()); // 1935, and decade number 2
    EXPECT_EQ(L"villa", decade2[0]->InternalName);
    EXPECT_EQ(L"kiosk", decade2[1]->InternalName);
    // CategoryAll matches no type, so it does not act as a wildcard in selection.
    EXPECT_TRUE(all.empty());

    vux::RefCounterPtr<BuildingInfo> first;
    EXPECT_TRUE(factory.FindFirst(BuildingCategoryPredicate(CategoryLeisure), first));
    // FindFirst returns the first match in file order, which is the kiosk.
    EXPECT_EQ(L"kiosk", first->InternalName);
    EXPECT_TRUE(factory.FindFirst(BuildingNewPredicate(L"villa"), first));
    BuildingInfoList olds;
    factory.Select(olds, BuildingOldPredicate(L"villa"));
    ASSERT_EQ(1u, olds.size());
    // The cottage is the only type whose upgrade is the villa.
    EXPECT_EQ(L"cottage", olds[0]->InternalName);

    CategoryStatisticsOperation lodgingStats, leisureStats;
    factory.ForEachMatching(BuildingCategoryPredicate(CategoryLodging), lodgingStats);
    factory.ForEachMatching(BuildingCategoryPredicate(CategoryLeisure), leisureStats);
    // The operation gathers flags over all matched types: some lodging can be upgraded and
    // painted, no leisure type can.
    EXPECT_TRUE(lodgingStats.UpgradePossible);
    EXPECT_TRUE(lodgingStats.PaintPossible);
    EXPECT_FALSE(leisureStats.UpgradePossible);
    EXPECT_FALSE(leisureStats.PaintPossible);

    vux::RefCounterPtr<BuildingInfo> upgrade;
    EXPECT_TRUE(factory.GetInfo(L"cottage")->GetUpgradeInfo(upgrade));
    EXPECT_EQ(L"villa", upgrade->InternalName);
    // The upgrade opens with the target's year: the villa is available from 1935, so 1934 is too
    // early.
    EXPECT_FALSE(factory.GetInfo(L"cottage")->IsUpgradeAvailable(1934));
    EXPECT_TRUE(factory.GetInfo(L"cottage")->IsUpgradeAvailable(1935));
}

TEST_F(BuildingInfoTest, DecadeBoundsWithAnOddStartYear) {
    UseStartYear(1925);
    const BuildingForDecadePredicate decade1(1);
    // Decade bounds fall on whole decades: a start year of 1925 puts decade 1 from 1920 up to
    // 1930.
    EXPECT_EQ(1920, decade1.GetLowerYear());
    EXPECT_EQ(1930, decade1.GetUpperYear());
}

TEST_F(BuildingInfoTest, PictureNames) {
    vux::RefCounterPtr<BuildingInfo> cottage = BuildingInfoFactory::Instance().GetInfo(L"cottage");
    struct Case {
        std::wstring actual;
        const wchar_t* expected;
    };
    // Button names use project/Buttons and the others project/Buildings with the element path; a
    // color adds its suffix and ColorNone adds none; the villa's display name comes back as its
    // text key wrapped in question marks.
    const Case cases[] = {
        {cottage->GetChoiceButtonPath(), L"project/Buttons/cottage"},
        {cottage->GetElementResourcePath(), L"project/Buildings/cottage"},
        {cottage->GetColoredElementName(ColorYellow), L"project/Buildings/cottage_yellow"},
        {cottage->GetColoredElementName(ColorPurple), L"project/Buildings/cottage_purple"},
        {cottage->GetColoredElementName(ColorNone), L"project/Buildings/cottage"},
        {cottage->GetBuildAnimationName(), L"project/Buildings/cottage_build"},
        {cottage->GetFancyAnimationName(), L"project/Buildings/cottage_smoke"},
        {cottage->GetDisplayName(), L"Cottage"},
        {BuildingInfoFactory::Instance().GetInfo(L"villa")->GetDisplayName(), L"?Buildings/Villa?"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.actual);
}

} // namespace
} // namespace CityCore
